#pragma once
// The studio window's graphics: the GPU opened in two background steps
// (the instance before the event loop, the device once the window exists),
// the window's drawing surface with its swap chain, one frame drawn and
// presented per redraw, and a full reopening after a lost device. The
// window handler owns one GraphicsState and calls it on the main thread
// only; the main thread never waits on an opening job.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vulkan/vulkan_core.h>

#include "render/geometry.hpp"
#include "render/gpu/gles_device.hpp"
#include "render/gpu/graphics.hpp"

namespace morvalet::render {
class Renderer;
struct KeptFrame;
}
namespace morvalet::graphics {
class VulkanInstance;
}
namespace morvalet::window_shell {
class Window;
}
namespace morvalet::studio {
class StudioUi;
}

namespace morvalet::graphics {

using Clock = std::chrono::steady_clock;

// Which backends the GPU layer may try, read from MORVALET_GRAPHICS_BACKENDS
// (a comma-separated list of "vulkan" and "gl"; unset or empty: both).
struct Backends {
    bool vulkan = true;
    bool gl = true;
};
Backends backends_from_environment();

// The GPU layer's instance: Vulkan with every window-system surface
// extension the loader offers (the window does not exist yet when it is
// made), and the backends allowed.
struct GpuInstance {
    Backends backends;
    std::shared_ptr<VulkanInstance> vulkan;  // none when Vulkan is not allowed or no driver answered
    std::string vulkan_failure;              // why there is no Vulkan instance
};

// Makes the instance as the GPU layer's settings and the environment say.
std::shared_ptr<GpuInstance> make_gpu_instance(Backends backends = backends_from_environment());

enum class Backend : std::uint8_t { Vulkan, Gl };

// An opened adapter's device (which holds its queue) and how it was
// described in the journal: name, then backend and device type in
// parentheses, e.g. "llvmpipe (LLVM 15.0.6, 256 bits) (Vulkan, Cpu, the
// software fallback)".
struct OpenedDevice {
    std::shared_ptr<Device> device;
    std::string description;
    bool software = false;
    Backend backend = Backend::Vulkan;
};

// The handles EGL makes a window surface from: the window's Xlib display
// and its id, or its wl_display and wl_egl_window.
struct NativeWindow {
    void* display = nullptr;
    std::uintptr_t window = 0;
    EglPlatform platform = EglPlatform::X11;
};

// What a window offers each backend to draw on: its Vulkan surface (or why
// there is none), and the handles EGL draws through when OpenGL ES may be
// tried. The device job owns the Vulkan surface and destroys it when the
// device chosen does not draw with Vulkan.
struct WindowSurface {
    VkSurfaceKHR vulkan = VK_NULL_HANDLE;
    std::string vulkan_refusal;  // why `vulkan` is missing
    std::optional<NativeWindow> gl;
};

// Two attempts: a hardware adapter, then the software fallback, each trying
// Vulkan before OpenGL ES; with a window only adapters that present to it
// count (`window` null: offscreen). The failure is the message
// "graphics-none" in `language` ("en" when empty) with every reason joined
// by "; ".
std::expected<OpenedDevice, std::string> open_device(const GpuInstance& instance, const WindowSurface* window,
                                                     std::string_view language);

// Watches what the GPU layer reports of a device: a lost device raises the
// shared flag, other errors reach the journal (the first 20 only).
class DeviceWatch {
public:
    // "the graphics device was lost (Unknown): …" for a lost device; other
    // errors counted and, while fewer than 20 came before, journalled.
    void report(const GpuError& error);
    // Marks the device lost without a line (a lost surface).
    void mark_lost() { lost_->store(true); }
    bool lost() const { return lost_->load(); }
    std::shared_ptr<std::atomic<bool>> lost_flag() const { return lost_; }

private:
    std::shared_ptr<std::atomic<bool>> lost_ = std::make_shared<std::atomic<bool>>(false);
    std::atomic<std::uint32_t> errors_{0};
};
std::shared_ptr<DeviceWatch> watch_device(const Device& device);

// How the window's surface is configured; a zero side becomes 1.
struct SurfaceConfiguration {
    TextureFormat format = TextureFormat::Bgra8Unorm;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint32_t maximum_frame_latency = 2;
};
SurfaceConfiguration surface_configuration(TextureFormat format, std::uint32_t width, std::uint32_t height);

// "bgra8unorm" when offered, else "rgba8unorm", else the first format
// offered; none for an empty list.
std::optional<TextureFormat> choose_surface_format(const std::vector<TextureFormat>& offered);

enum class SurfaceStatus : std::uint8_t { Optimal, Suboptimal, Outdated, Lost, Timeout, Hidden, Other };

// The texture of one frame, when the surface gave one.
struct SurfaceTexture {
    SurfaceStatus status = SurfaceStatus::Other;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<TextureView> view;  // its default view, kept with the swap chain
    // What the image still shows of the frame last drawn into it, when the
    // surface keeps its images' pixels between frames; none when every
    // frame is drawn whole.
    std::shared_ptr<render::KeptFrame> kept;
};

// A drawing surface with its swap chain (the window's, or a stand-in in
// tests).
class Surface {
public:
    virtual ~Surface() = default;
    virtual std::vector<TextureFormat> formats() const = 0;
    virtual GpuResult<void> configure(const SurfaceConfiguration& configuration) = 0;
    virtual SurfaceTexture acquire() = 0;
    // Presents the texture acquire gave last.
    virtual GpuResult<void> present() = 0;
};

// A Vulkan surface of the window on `device`, which
// must have been opened for it. Owns the surface handle from here on.
std::expected<std::unique_ptr<Surface>, std::string> make_vulkan_surface(const GpuInstance& instance,
                                                                         std::shared_ptr<Device> device,
                                                                         VkSurfaceKHR surface);
// The window surface of an OpenGL ES device opened on a window: it draws
// into the window's own framebuffer, presents by swapping buffers, and
// waits for the display through the swap interval.
std::expected<std::unique_ptr<Surface>, std::string> make_gles_surface(std::shared_ptr<Device> device);

// The opened graphics of the window.
struct Graphics {
    std::shared_ptr<GpuInstance> instance;
    OpenedDevice adapter;
    std::unique_ptr<Surface> surface;
    SurfaceConfiguration configuration;
    TextureFormat format = TextureFormat::Bgra8Unorm;
    std::unique_ptr<render::Renderer> renderer;
    std::shared_ptr<DeviceWatch> watch;

    Graphics();
    ~Graphics();
    Graphics(Graphics&&) noexcept;
    Graphics& operator=(Graphics&&) noexcept;
};

// What a window surface is made from: the window's own maker by default
// (Window::create_vulkan_surface); tests may give their own.
using SurfaceMaker = std::function<std::expected<VkSurfaceKHR, std::string>(VkInstance)>;

// The device job's work, on its thread: the device, its watch, the surface
// format and the renderer; the failure texts of the opening otherwise.
std::expected<Graphics, std::string> open_on_surface(std::shared_ptr<GpuInstance> instance, WindowSurface surface,
                                                     std::string_view language);

enum class OpeningStep : std::uint8_t { WaitingForInstance, OpeningDevice, Idle };

// What one poll of the opening came to.
struct PollOutcome {
    enum class Kind : std::uint8_t { Nothing, Installed, Failed };
    Kind kind = Kind::Nothing;
    std::string failure;  // for Failed: the start-up failure text
};

// Frame-rate and memory readouts, for the transport bar.
struct FrameReadings {
    std::optional<std::uint32_t> frames_per_second;
    std::optional<std::uint64_t> memory;
};

// The start measurement's frame data, kept by the window handler; see
// start_measurement.hpp.
struct StartMeasurement;

class GraphicsState {
public:
    // Starts the instance job on a thread "graphics-opening"; run_studio
    // calls it before the event loop exists. `language` names the language
    // of the failure texts ("en" when empty).
    static GraphicsState start_opening(std::string language = {});

    GraphicsState();
    ~GraphicsState();
    GraphicsState(GraphicsState&&) noexcept;
    GraphicsState& operator=(GraphicsState&&) noexcept;

    // The window exists from now on; the 10 s rule counts from `made`.
    void window_made(Clock::time_point made);

    // Advances the opening by at most one answer, never waiting. Installed:
    // the Graphics is in place and its surface configured for the window's
    // inner size; the caller lays the views out and asks for a redraw.
    // Failed: the text is also kept as failure().
    PollOutcome poll(window_shell::Window& window, const SurfaceMaker& make_surface = {});

    // True while a job of the opening is under way.
    bool opening_under_way() const;
    OpeningStep step() const;
    bool window_shown() const { return window_shown_; }
    // When no frame showed the window within 10 s of its making: shows it,
    // with the warning line "the window is shown before its first frame".
    void show_window_if_late(window_shell::Window& window, Clock::time_point now);

    // A resize: the configuration follows (a zero side becomes 1) and the
    // surface is configured again.
    void resized(std::uint32_t width, std::uint32_t height);

    // Drops the Graphics and starts the opening again ("making the
    // graphics again"); the window stays shown.
    void rebuild();

    Graphics* graphics() { return graphics_ ? graphics_.get() : nullptr; }
    const std::optional<std::string>& failure() const { return failure_; }
    const FrameReadings& readings() const { return readings_; }
    std::optional<Clock::time_point> first_frame() const { return first_frame_; }
    // The text-input area the views left in the last frame (logical px).
    const std::optional<render::Rect>& text_input_area() const { return text_input_area_; }

    // Hands a Graphics in directly, as a finished device job would: for
    // tests with stand-in surfaces.
    void install(Graphics graphics);

    struct Opening;  // the job in progress, if any

private:
    friend struct FrameSteps;
    std::unique_ptr<Opening> opening_;
    std::unique_ptr<Graphics> graphics_;
    std::string language_;
    std::optional<std::string> failure_;
    std::optional<Clock::time_point> window_made_;
    bool window_shown_ = false;

    // The frame-rate count.
    std::uint32_t frames_counted_ = 0;
    Clock::time_point rate_instant_ = Clock::now();
    FrameReadings readings_;
    std::optional<Clock::time_point> first_frame_;
    std::optional<render::Rect> text_input_area_;
};

// What one call of render_frame did.
enum class FrameOutcome : std::uint8_t {
    Presented,   // drawn and presented
    Skipped,     // no Graphics, a refused surface texture, or nothing to draw on
    Reconfigured,  // an outdated surface was configured again; a redraw was asked for
    Rebuilding,  // the device was lost; the opening started again
};

// One frame: the views paint (StudioUi::draw_frame), their actions are
// performed, the renderer uploads and draws in one pass, the frame is
// presented; the first presented frame shows the window. `start` is the
// instant main began (the timing marks count from it), `t` the seconds
// since it. With `measurement`, the frame times and the first-frame line
// are kept there.
FrameOutcome render_frame(GraphicsState& state, studio::StudioUi& ui, window_shell::Window& window, double t,
                          Clock::time_point start, StartMeasurement* measurement = nullptr);

// The scale of the interface setting when it lies from 0.9 to 1.5 on a step
// of 0.05 (within 0.001), else 1.
double effective_interface_scale(double setting);
// The window's scale factor times the effective interface scale; 1 when
// that is not a finite number above 0.
double scale_in_force(double window_scale, double interface_scale_setting);

// The resident memory of this process from /proc/self/statm, in bytes.
std::optional<std::uint64_t> memory_in_use();
// The same from the text of a statm file: the second field, in 4096-byte
// pages (a leading "+", then digits only, no overflow).
std::optional<std::uint64_t> memory_from_statm(std::string_view text);

}  // namespace morvalet::graphics
