/*
 * Opens the window's graphics in two background jobs that GraphicsState::poll drives from the main
 * thread. start_opening runs the instance job. When poll finds its answer, it makes the window's
 * surfaces on the main thread and starts the device job, which runs open_on_surface to open a
 * device, wrap the surface, choose a format and build the renderer. Each job sends one answer
 * through a OneAnswer channel held in the Opening, and poll takes at most one answer per call, so
 * the steps go WaitingForInstance, OpeningDevice, then Idle. A failure resets the Opening to Idle
 * and keeps its text as failure().
 */
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <vulkan/vulkan.h>

#include "application/graphics/graphics_state.hpp"
#include "application/graphics/one_answer.hpp"
#include "application/graphics/start_measurement.hpp"
#include "base/thread_name.hpp"
#include "diagnostics/journal.hpp"
#include "platform/window/window_shell.hpp"
#include "processes/process_list.hpp"
#include "render/gpu/gles_device.hpp"
#include "render/gpu/renderer.hpp"
#include "render/gpu/vulkan_device.hpp"

namespace morvalet::graphics {

using InstanceAnswer = std::expected<std::shared_ptr<GpuInstance>, std::string>;
using DeviceAnswer = std::expected<Graphics, std::string>;

// Only the channel of the current step is kept; each carries the single answer of one job.
struct GraphicsState::Opening {
    OpeningStep step = OpeningStep::Idle;
    std::shared_ptr<OneAnswer<InstanceAnswer>> instance;
    std::shared_ptr<OneAnswer<DeviceAnswer>> device;
};

namespace graphics_opening {

// The opening jobs' own process list: their rows are never shown.
const std::shared_ptr<processes::ProcessList>& opening_processes() {
    static const auto list = std::make_shared<processes::ProcessList>();
    return list;
}

// Runs `body` with the sending end on a detached thread "graphics-opening";
// a thread that cannot be started answers the failure itself.
template <class T, class Body>
void start_job(const std::shared_ptr<OneAnswer<T>>& channel, Body body) {
    // The process row is started before the thread so that a failed thread start can still finish
    // it.
    auto process = processes::ProcessList::start(opening_processes(), {"graphics-opening", {}}, {}).process;
    typename OneAnswer<T>::Sender sender(channel);
    try {
        // The thread owns the sender, the body and a reference to the process row; it sends the
        // body's answer and then marks the row finished.
        std::thread([sender = std::move(sender), body = std::move(body), process]() mutable {
            base::name_this_thread("graphics-opening");
            sender.send(body());
            process->finish(std::nullopt);
        }).detach();
    } catch (const std::system_error& error) {
        typename OneAnswer<T>::Sender failed(channel);
        failed.send(std::unexpected(fmt::format("no thread to run it on: {}", error.what())));
        process->finish(std::nullopt);
    }
}

std::unique_ptr<GraphicsState::Opening> instance_opening() {
    auto opening = std::make_unique<GraphicsState::Opening>();
    opening->step = OpeningStep::WaitingForInstance;
    opening->instance = std::make_shared<OneAnswer<InstanceAnswer>>();
    // make_gpu_instance reports a missing Vulkan inside the instance, so this job answers with a
    // value rather than a failure text.
    start_job(opening->instance, [] {
        auto started = Clock::now();
        auto instance = make_gpu_instance();
        write_timing_mark("instance made", Clock::now() - started);
        return InstanceAnswer(std::move(instance));
    });
    return opening;
}

// The window's surfaces for the backends allowed, made on the main thread
// (the window's handles are used there only); a refusal only when no
// backend has one.
std::expected<WindowSurface, std::string> window_surface(const GpuInstance& instance, window_shell::Window& window,
                                                         const SurfaceMaker& make_surface) {
    WindowSurface surface;
    std::vector<std::string> refusals;
    if (instance.vulkan) {
        // A maker given by a test takes the place of the window's own.
        auto made = make_surface ? make_surface(instance.vulkan->handle())
                                 : window.create_vulkan_surface(instance.vulkan->handle());
        if (made) surface.vulkan = *made;
        else surface.vulkan_refusal = made.error();
    } else {
        surface.vulkan_refusal = instance.vulkan_failure;
    }
    // A failed Vulkan surface still succeeds overall when OpenGL ES is allowed and the window has
    // a display. Without a display, both reasons are joined, as in "<vulkan reason>; the window
    // has no display for OpenGL ES".
    if (surface.vulkan == VK_NULL_HANDLE) refusals.push_back(surface.vulkan_refusal);
    if (instance.backends.gl) {
        // The EGL platform follows the window: Wayland for a Wayland window, X11 otherwise.
        if (window.native_display() != nullptr)
            surface.gl = NativeWindow{window.native_display(), window.native_window(),
                                      window.native_platform() == window_shell::NativePlatform::Wayland
                                          ? EglPlatform::Wayland
                                          : EglPlatform::X11};
        else
            refusals.push_back("the window has no display for OpenGL ES");
    }
    if (surface.vulkan == VK_NULL_HANDLE && !surface.gl)
        return std::unexpected(fmt::format("{}", fmt::join(refusals, "; ")));
    return surface;
}

}  // namespace graphics_opening

Graphics::Graphics() = default;
Graphics::~Graphics() = default;
Graphics::Graphics(Graphics&&) noexcept = default;
Graphics& Graphics::operator=(Graphics&&) noexcept = default;

SurfaceConfiguration surface_configuration(TextureFormat format, std::uint32_t width, std::uint32_t height) {
    // A zero side becomes 1, so (0, 600) gives 1×600, always with a frame latency of 2.
    return {format, width == 0 ? 1u : width, height == 0 ? 1u : height, 2};
}

std::optional<TextureFormat> choose_surface_format(const std::vector<TextureFormat>& offered) {
    // The preference order decides first and the order offered second: [rgba8unorm, bgra8unorm]
    // gives bgra8unorm, and a list with neither gives its first entry.
    for (TextureFormat wanted : {TextureFormat::Bgra8Unorm, TextureFormat::Rgba8Unorm})
        for (TextureFormat format : offered)
            if (format == wanted) return format;
    if (offered.empty()) return std::nullopt;
    return offered.front();
}

std::expected<Graphics, std::string> open_on_surface(std::shared_ptr<GpuInstance> instance, WindowSurface surface,
                                                     std::string_view language) {
    auto started = Clock::now();
    auto opened = open_device(*instance, &surface, language);
    // The window's Vulkan surface goes with a device that does not draw
    // through it.
    if ((!opened || opened->backend != Backend::Vulkan) && instance->vulkan && surface.vulkan != VK_NULL_HANDLE) {
        vkDestroySurfaceKHR(instance->vulkan->handle(), surface.vulkan, nullptr);
        surface.vulkan = VK_NULL_HANDLE;
    }
    if (!opened) return std::unexpected(opened.error());
    write_timing_mark("device opened", Clock::now() - started);
    Graphics graphics;
    graphics.instance = instance;
    graphics.watch = watch_device(*opened->device);
    // For Vulkan, the surface handle passes to the new Surface, which owns it from here on.
    auto made = opened->backend == Backend::Vulkan ? make_vulkan_surface(*instance, opened->device, surface.vulkan)
                                                   : make_gles_surface(opened->device);
    // Each failure from here returns only a text, and the partly filled Graphics is destroyed on
    // return.
    if (!made) return std::unexpected(made.error());
    graphics.surface = std::move(*made);
    auto format = choose_surface_format(graphics.surface->formats());
    if (!format) return std::unexpected(std::string("the surface supports no formats"));
    graphics.format = *format;
    auto pipeline_started = Clock::now();
    auto renderer = render::Renderer::create(opened->device, *format);
    if (!renderer) return std::unexpected(describe(renderer.error()));
    write_timing_mark("drawing pipeline made", Clock::now() - pipeline_started);
    // The main thread draws from here on: this thread lets go of an OpenGL
    // ES context, which can be current on one thread only.
    release_gles_context(*opened->device);
    graphics.renderer = std::move(*renderer);
    // The opened device is moved in last because the steps above still read it.
    graphics.adapter = std::move(*opened);
    return graphics;
}

GraphicsState::GraphicsState() = default;
GraphicsState::~GraphicsState() = default;
GraphicsState::GraphicsState(GraphicsState&&) noexcept = default;
GraphicsState& GraphicsState::operator=(GraphicsState&&) noexcept = default;

GraphicsState GraphicsState::start_opening(std::string language) {
    GraphicsState state;
    state.language_ = std::move(language);
    state.opening_ = graphics_opening::instance_opening();
    return state;
}

void GraphicsState::window_made(Clock::time_point made) { window_made_ = made; }

bool GraphicsState::opening_under_way() const { return opening_ && opening_->step != OpeningStep::Idle; }

OpeningStep GraphicsState::step() const { return opening_ ? opening_->step : OpeningStep::Idle; }

PollOutcome GraphicsState::poll(window_shell::Window& window, const SurfaceMaker& make_surface) {
    if (!opening_) return {};
    // A failure drops both channels and idles the opening; the text stays in failure_, and a later
    // success does not clear it.
    auto fail = [&](std::string text) {
        opening_->step = OpeningStep::Idle;
        opening_->instance.reset();
        opening_->device.reset();
        failure_ = text;
        return PollOutcome{PollOutcome::Kind::Failed, std::move(text)};
    };
    switch (opening_->step) {
    case OpeningStep::Idle: return {};
    case OpeningStep::WaitingForInstance: {
        std::optional<InstanceAnswer> answer;
        auto state = opening_->instance->try_take(answer);
        // Waiting returns at once, so the main thread never blocks on a job.
        if (state == OneAnswer<InstanceAnswer>::State::Waiting) return {};
        if (state == OneAnswer<InstanceAnswer>::State::Gone) return fail("it stopped unexpectedly");
        if (!*answer) return fail(answer->error());
        std::shared_ptr<GpuInstance> instance = std::move(**answer);
        // The surfaces are made here on the main thread; only then is the instance channel dropped
        // and the device job started.
        auto surface = graphics_opening::window_surface(*instance, window, make_surface);
        if (!surface) return fail(fmt::format("no surface: {}", surface.error()));
        opening_->instance.reset();
        opening_->device = std::make_shared<OneAnswer<DeviceAnswer>>();
        opening_->step = OpeningStep::OpeningDevice;
        graphics_opening::start_job(opening_->device,
                                    [instance, surface = std::move(*surface), language = language_] {
                                        return open_on_surface(instance, surface, language);
                                    });
        return {};
    }
    case OpeningStep::OpeningDevice: {
        std::optional<DeviceAnswer> answer;
        auto state = opening_->device->try_take(answer);
        if (state == OneAnswer<DeviceAnswer>::State::Waiting) return {};
        if (state == OneAnswer<DeviceAnswer>::State::Gone) return fail("it stopped unexpectedly");
        if (!*answer) return fail(answer->error());
        // The size is read when the device answers, so a resize during the device job is already
        // covered.
        auto size = window.inner_size();
        Graphics graphics = std::move(**answer);
        graphics.configuration = surface_configuration(graphics.format, size.width, size.height);
        // A configuration error is only reported; the Graphics is installed anyway, and a
        // DeviceLost report makes the next frame rebuild.
        if (auto configured = graphics.surface->configure(graphics.configuration); !configured)
            graphics.watch->report(configured.error());
        opening_->device.reset();
        opening_->step = OpeningStep::Idle;
        graphics_ = std::make_unique<Graphics>(std::move(graphics));
        window.request_redraw();
        return {PollOutcome::Kind::Installed, {}};
    }
    }
    return {};
}

void GraphicsState::install(Graphics graphics) {
    graphics_ = std::make_unique<Graphics>(std::move(graphics));
    // A job still running may answer into its channel, but poll returns early once the step is
    // Idle.
    if (opening_) opening_->step = OpeningStep::Idle;
}

void GraphicsState::show_window_if_late(window_shell::Window& window, Clock::time_point now) {
    // This does nothing once the window is shown, before window_made is called, or within 10 s of
    // it; after that it shows the window once, even with no graphics.
    if (window_shown_ || !window_made_ || now - *window_made_ < std::chrono::seconds(10)) return;
    window_shown_ = true;
    journal::write_line(journal::Level::Warning, "start", "the window is shown before its first frame");
    window.set_visible(true);
}

void GraphicsState::resized(std::uint32_t width, std::uint32_t height) {
    if (!graphics_) return;
    graphics_->configuration = surface_configuration(graphics_->format, width, height);
    // As in poll, a failed configure is reported, not returned.
    if (auto configured = graphics_->surface->configure(graphics_->configuration); !configured)
        graphics_->watch->report(configured.error());
}

void GraphicsState::rebuild() {
    // Without a Graphics this returns at once, so an opening already under way is not restarted.
    if (!graphics_) return;
    graphics_.reset();
    journal::write_line(journal::Level::Warning, "graphics", "making the graphics again");
    // window_shown_ stays true, so the reopened graphics do not show the window again.
    opening_ = graphics_opening::instance_opening();
}

}  // namespace morvalet::graphics
