#pragma once
// The OpenGL ES 3.0 backend of the GPU layer, over EGL, in two forms: the
// offscreen one, an EGL context without a window (Mesa's software renderer
// serves where there is no GPU), whose targets are framebuffer objects read
// back with read_back_texture; and the window one, a context that draws
// into an X11 or Wayland window's EGL surface and presents by swapping its
// buffers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "render/gpu/graphics.hpp"

namespace morvalet::graphics {

// The device is used by one thread at a time; its GL context becomes
// current on whichever thread calls it next, once the thread before has
// let go of it with release_gles_context.
GpuResult<std::shared_ptr<Device>> open_gles_device();

// The window system of a window EGL draws into.
enum class EglPlatform : std::uint8_t { X11, Wayland };

// A device drawing into a window: on X11 the window id `window` of the Xlib
// display `display`, on Wayland the wl_egl_window* `window` of the
// wl_display* `display` (all stay the caller's). Its context is left current
// on the calling thread, like open_gles_device's.
GpuResult<std::shared_ptr<Device>> open_gles_window_device(EglPlatform platform, void* display, std::uintptr_t window);

// The window's own framebuffer as a texture of `width` × `height` pixels
// (rgba8unorm) to draw into, for a device opened on a window.
GpuResult<std::shared_ptr<Texture>> gles_window_texture(Device& device, std::uint32_t width, std::uint32_t height);
// How many display refreshes a presented frame waits for: 1 is vertical
// synchronisation.
GpuResult<void> gles_set_swap_interval(Device& device, int frames);
// Shows what was drawn into the window's framebuffer. A lost context or a
// window surface that no longer draws is a lost device.
GpuResult<void> gles_present(Device& device);

// What the driver calls itself (for example "llvmpipe (LLVM 15.0.6, 256
// bits)"); none for devices of other backends.
std::optional<std::string> gles_renderer_name(const Device& device);

// Leaves the device's context current on no thread. Nothing for devices of
// other backends.
void release_gles_context(Device& device);

// The label OpenGL keeps for a buffer, texture, sampler or pipeline of this
// backend; none for other objects or where the driver offers no debug
// labels. For tests and GPU debuggers.
std::optional<std::string> gles_object_label(const GpuObject& object);

}  // namespace morvalet::graphics
