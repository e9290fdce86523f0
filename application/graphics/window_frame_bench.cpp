// The studio window's frame on each backend, side by side: the busy
// full-HD scene (20,000 quads, 5,000 glyphs) drawn into one window of an X
// server and presented, over Vulkan and over OpenGL ES (on this machine's
// drivers, software ones where there is no GPU; LP_NUM_THREADS sets their
// threads). Without DISPLAY the benchmark starts an Xvfb of its own.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "application/graphics/graphics_state.hpp"
#include "platform/window/window_shell.hpp"
#include "render/gpu/busy_scene_for_benchmarks.hpp"
#include "render/gpu/renderer.hpp"

extern char** environ;

namespace morvalet::graphics {
namespace {

// An Xvfb of the benchmark's own, on a display it picks itself, ended with
// the program.
class OwnXServer {
public:
    OwnXServer() {
        int ends[2];
        if (::pipe(ends) != 0) return;
        std::string fd = std::to_string(ends[1]);
        const char* arguments[] = {"Xvfb",  "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen",
                                   "0",     "1920x1080x24", nullptr};
        if (::posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
            pid_ = -1;
        ::close(ends[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        ::close(ends[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~OwnXServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct WindowFrames {
    std::unique_ptr<OwnXServer> server;
    std::unique_ptr<window_shell::EventLoop> loop;
    std::shared_ptr<window_shell::Window> window;
};

[[noreturn]] void give_up(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

WindowFrames& window_frames() {
    static WindowFrames made = [] {
        WindowFrames frames;
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            frames.server = std::make_unique<OwnXServer>();
            if (frames.server->display().empty()) give_up("no X server: DISPLAY is not set and Xvfb did not start");
            ::setenv("DISPLAY", frames.server->display().c_str(), 1);
        }
        auto loop = window_shell::EventLoop::create();
        if (!loop) give_up(window_shell::describe(loop.error()));
        frames.loop = std::move(*loop);
        window_shell::WindowAttributes attributes;
        attributes.title = "window frame benchmark";
        attributes.logical_width = 1920;
        attributes.logical_height = 1080;
        auto window = frames.loop->create_window(attributes);
        if (!window) give_up(window_shell::describe(window.error()));
        frames.window = std::move(*window);
        return frames;
    }();
    return made;
}

// The window's graphics opened over `backend` alone, as the studio opens
// them; each backend's in turn, since one window takes one at a time.
std::unique_ptr<GraphicsState>& graphics_on(const char* backend) {
    static std::string open_backend;
    static std::unique_ptr<GraphicsState> state;
    if (open_backend == backend && state) return state;
    state.reset();
    WindowFrames& frames = window_frames();
    ::setenv("MORVALET_GRAPHICS_BACKENDS", backend, 1);
    state = std::make_unique<GraphicsState>(GraphicsState::start_opening("en"));
    state->window_made(Clock::now());
    auto give_up_at = Clock::now() + std::chrono::seconds(60);
    while (!state->graphics()) {
        auto outcome = state->poll(*frames.window);
        if (outcome.kind == PollOutcome::Kind::Failed) give_up(outcome.failure);
        if (Clock::now() > give_up_at) give_up(std::string("the graphics over ") + backend + " did not open");
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    ::unsetenv("MORVALET_GRAPHICS_BACKENDS");
    open_backend = backend;
    return state;
}

// One frame as the window draws it: acquire, paint, draw, present, and wait
// until the GPU is done, so that no backend queues frames behind the clock.
bool window_frame(Graphics& graphics) {
    SurfaceTexture acquired = graphics.surface->acquire();
    if (!acquired.texture) return false;
    const auto& target = acquired.texture->descriptor;
    auto drawn = graphics.renderer->draw_frame(*acquired.view, target.width, target.height, 1.0f,
                                               render::benchmarks::busy_frame);
    return drawn && graphics.surface->present() && graphics.adapter.device->wait_idle();
}

void BM_WindowFrame(benchmark::State& state, const char* backend) {
    Graphics& graphics = *graphics_on(backend)->graphics();
    state.SetLabel(graphics.adapter.description);
    if (!window_frame(graphics)) state.SkipWithError("the frame failed");
    for (auto _ : state)
        if (!window_frame(graphics)) state.SkipWithError("the frame failed");
    state.counters["instances"] = static_cast<double>(graphics.renderer->instances.size());
}

BENCHMARK_CAPTURE(BM_WindowFrame, vulkan, "vulkan")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowFrame, gl, "gl")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvalet::graphics
