#pragma once
// The OpenGL ES 3.0 backend of the GPU layer, over EGL. The window's EGL
// surface is made by the window code; this opens the offscreen form, an EGL
// context without a window (Mesa's software renderer serves where there is
// no GPU), whose targets are framebuffer objects read back with
// read_back_texture.
#include <memory>
#include <optional>
#include <string>

#include "render/gpu/graphics.hpp"

namespace morvalet::graphics {

// The device is used by one thread at a time; its GL context becomes
// current on whichever thread calls it next, once the thread before has
// let go of it with release_gles_context.
GpuResult<std::shared_ptr<Device>> open_gles_device();

// Leaves the device's context current on no thread. Nothing for devices of
// other backends.
void release_gles_context(Device& device);

// The label OpenGL keeps for a buffer, texture, sampler or pipeline of this
// backend; none for other objects or where the driver offers no debug
// labels. For tests and GPU debuggers.
std::optional<std::string> gles_object_label(const GpuObject& object);

}  // namespace morvalet::graphics
