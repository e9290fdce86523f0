// A full-HD frame on the GPU: 20,000 quads of 8 to 200 px (a quarter
// rounded, clips varied) and 5,000 glyphs from a warm atlas; upload, draw
// and wait, without read-back. The clear-only and one-quad frames give the
// device's floor. Each runs on Vulkan and on OpenGL ES (software drivers by
// default; LP_NUM_THREADS sets their threads).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "render/gpu/busy_scene_for_benchmarks.hpp"
#include "render/gpu/gles_device.hpp"
#include "render/gpu/renderer.hpp"

namespace morvalet::render {
namespace {

enum class Backend { Vulkan, Gles };

struct Setup {
    std::shared_ptr<graphics::Device> device;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<graphics::TextureView> target;
};

Setup make_setup(Backend backend) {
    Setup made;
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    auto device = backend == Backend::Vulkan ? graphics::open_device() : graphics::open_gles_device();
    if (!device) {
        std::fprintf(stderr, "%s\n", graphics::describe(device.error()).c_str());
        std::exit(1);
    }
    made.device = *device;
    made.renderer = std::move(*Renderer::create(made.device, graphics::TextureFormat::Rgba8Unorm));
    auto texture = made.device->create_texture({"frame", 1920, 1080, 1, 1, 1, graphics::TextureFormat::Rgba8Unorm,
                                                graphics::usage::render_attachment | graphics::usage::copy_source});
    made.target = *made.device->create_view(*texture);
    return made;
}

Setup& setup(Backend backend) {
    static Setup vulkan = make_setup(Backend::Vulkan);
    if (backend == Backend::Vulkan) return vulkan;
    static Setup gles = make_setup(Backend::Gles);
    return gles;
}

void run(benchmark::State& state, Backend backend, const std::function<void(Painter&)>& draw) {
    Setup& s = setup(backend);
    if (!s.renderer->draw_frame(*s.target, 1920, 1080, 1, draw)) state.SkipWithError("the frame failed");
    std::uint64_t before = s.renderer->uploaded_bytes;
    for (auto _ : state) {
        // Every frame is finished before the next: GL would otherwise queue
        // frames behind the measurement.
        if (!s.renderer->draw_frame(*s.target, 1920, 1080, 1, draw) || !s.device->wait_idle())
            state.SkipWithError("the frame failed");
    }
    state.counters["instances"] = static_cast<double>(s.renderer->instances.size());
    state.counters["uploaded_bytes_per_frame"] =
        static_cast<double>(s.renderer->uploaded_bytes - before) / static_cast<double>(state.iterations());
}

void BM_BusyFrame(benchmark::State& state, Backend backend) { run(state, backend, benchmarks::busy_frame); }
void BM_ClearOnlyFrame(benchmark::State& state, Backend backend) { run(state, backend, {}); }
void BM_FullScreenQuad(benchmark::State& state, Backend backend) {
    run(state, backend, [](Painter& p) { p.fill_rect({0, 0, 1920, 1080}, {0.1f, 0.1f, 0.1f, 1}, 0); });
}

BENCHMARK_CAPTURE(BM_BusyFrame, vulkan, Backend::Vulkan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ClearOnlyFrame, vulkan, Backend::Vulkan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenQuad, vulkan, Backend::Vulkan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BusyFrame, gles, Backend::Gles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ClearOnlyFrame, gles, Backend::Gles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenQuad, gles, Backend::Gles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvalet::render
