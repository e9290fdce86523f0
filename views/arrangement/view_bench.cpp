// One frame of a large arrangement on one core: 100 tracks, 2,000 clips of
// which half play recordings with overviews, 20 automation lanes, at
// 1920 × 1080, with a warm glyph cache at scale 1 and 2, and with the atlas
// emptied before every frame; then the same frame built, uploaded and drawn
// whole on the Vulkan device (software by default; LP_NUM_THREADS sets its
// threads), and the frames of playback, where the playhead moves on by a
// 60th of a second each frame and only what changed is drawn again: the
// frame a studio without a GPU must draw within 16 ms to play at 60 frames
// a second.
#include <benchmark/benchmark.h>

#include <chrono>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/benchmark_measures.hpp"
#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "render/gpu/renderer.hpp"
#include "render/painter.hpp"
#include "render/text_system.hpp"
#include "views/arrangement/view.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

// A whole number of beats as a Rational.
units::Rational beats(std::int64_t n) { return units::Rational::whole(n); }

// The project every benchmark draws. Each of the 100 tracks has 20 four-beat clips laid end to end
// from beat 0, so each track spans 80 beats. The ViewModel points into this struct's own members,
// so a copy would still point at the original's song and overviews.
struct LargeSong {
    model::ProjectRecord song;
    localization::Localizer localizer = localization::bundles_for_language("en");
    studio::ViewModel model;
    std::vector<studio::Peak> peaks;
    studio::AudioOverviews overviews;

    LargeSong() {
        model::IdAllocator ids{1, 1};
        song = *model::new_project(ids);
        std::uint64_t next = 1000;
        // Hands out ids {1, 1000}, {1, 1001} … in call order.
        auto fresh = [&] { return model::ObjectId{1, next++}; };
        // The same hash keys the audio reference and the overview stored at the end, so every
        // audio clip finds its waveform.
        model::ContentHash hash;
        hash.bytes[0] = 7;
        const model::ObjectId audio = fresh(), notes = fresh();
        model::AudioReferenceRecord reference;
        reference.recording = hash;
        reference.tempo = 120;
        song.contents.emplace(audio, model::ContentRecord{reference});
        model::NoteMap map;
        // Eight half-beat notes start every half beat (0, 0.5 … 3.5), filling exactly the four
        // beats of each note clip.
        for (int n = 0; n < 8; ++n) {
            const model::ObjectId note = fresh();
            map.emplace(note, model::NoteRecord{note, 6000 + n * 100, rational::exact(n, 2), rational::exact(1, 2), 100});
        }
        song.contents.emplace(notes, model::ContentRecord{map});

        std::optional<model::OrderKey> last;
        for (int t = 0; t < 100; ++t) {
            const model::ObjectId track = fresh();
            // Each key lies after the previous one, so tracks order as they are created.
            model::OrderKey order = order_key::between(last, std::nullopt);
            last = order;
            song.tracks.emplace(track, model::TrackRecord{track, song.master, order, "Track " + std::to_string(t),
                                                          static_cast<model::TrackColor>(t % 12), {}});
            for (int c = 0; c < 20; ++c) {
                const model::ObjectId clip = fresh();
                // Odd clips play the recording and even clips play notes: 10 audio clips per
                // track, 1,000 in all.
                song.clips.emplace(clip, *model::clip_new("Clip " + std::to_string(c), clip, track,
                                                          c % 2 ? audio : notes, beats(c * 4), beats(4)));
            }
            // Only the first 20 tracks get volume automation. Their eight points lie every 10
            // beats, rising by 5 from −30 to 5.
            if (t < 20) {
                model::AutomationTarget volume{track, model::ParameterName::builtin("volume")};
                for (int p = 0; p < 8; ++p) {
                    const model::ObjectId point = fresh();
                    song.automation[volume][point] = {point, beats(p * 10), -30.0 + p * 5};
                }
            }
        }
        studio::AudioOverview overview;
        overview.name = "Recording";
        overview.peaks_per_second = 100;
        overview.sample_rate = 48000;
        // 1,000 peaks at 100 per second make a ten-second recording whose level follows
        // |sin(0.02·i)|.
        for (int i = 0; i < 1000; ++i) {
            const float level = std::fabs(std::sin(static_cast<float>(i) * 0.02f));
            peaks.push_back({-level, level});
        }
        overview.peaks = peaks;
        model.project = &song;
        model.localizer = &localizer;
        model.theme = render::theme::builtin(render::ThemeSide::Dark);
        overviews[hash] = std::move(overview);
        model.audio_overviews = &overviews;
        // The playhead sits at beat 12, not playing, so follow_playhead only clears its memory.
        model.playback.position = 12;
    }
};

// A function-local static shared by all benchmarks, so a glyph cache warmed by one draw stays warm
// for later draws, and reset_atlas empties it for all of them.
render::TextSystem& text_system() {
    static render::TextSystem system;
    return system;
}

void frame(benchmark::State& state, float scale, bool cold) {
    LargeSong large;
    ArrangementView view;
    std::vector<render::Instance> instances;
    // clear() keeps the capacity, so timed draws reuse this storage instead of growing the vector.
    instances.reserve(1 << 16);
    // 1920 × 1080 logical px: the same view, twice as many physical pixels
    // at scale 2.
    const render::Rect rect{0, 0, 1920, 1080};
    auto draw = [&] {
        instances.clear();
        // The painter covers physical pixels while the view lays out the logical rect: at scale 2
        // that is 3840 × 2160.
        render::Painter painter{{0, 0, 1920 * scale, 1080 * scale}, instances, text_system(), scale, std::nullopt};
        view.draw(large.model, painter, rect);
    };
    draw();  // warms the glyph cache
    for (auto _ : state) {
        // The atlas is emptied with timing paused, so each timed draw pays for rasterizing its
        // glyphs again but not for the reset.
        if (cold) {
            state.PauseTiming();
            text_system().reset_atlas();
            state.ResumeTiming();
        }
        draw();
        benchmark::DoNotOptimize(instances.data());
    }
    // The count from the last draw, which is the same each iteration since nothing changes between
    // draws.
    state.counters["instances"] = static_cast<double>(instances.size());
}

struct GpuFrames {
    std::shared_ptr<graphics::Device> device;
    std::unique_ptr<render::Renderer> renderer;
    std::shared_ptr<graphics::TextureView> target;
};

// Opens the device, a renderer and a 1920 × 1080 RGBA8 target. On any failure it marks the
// benchmark skipped with the reason and returns nullopt, and the caller must then return.
std::optional<GpuFrames> open_gpu_frames(benchmark::State& state) {
    auto device = graphics::open_device();
    if (!device) {
        state.SkipWithError(graphics::describe(device.error()).c_str());
        return std::nullopt;
    }
    auto renderer = render::Renderer::create(*device, graphics::TextureFormat::Rgba8Unorm);
    auto texture = (*device)->create_texture({"frame", 1920, 1080, 1, 1, 1, graphics::TextureFormat::Rgba8Unorm,
                                              graphics::usage::render_attachment | graphics::usage::copy_source});
    if (!renderer || !texture) {
        state.SkipWithError("no renderer");
        return std::nullopt;
    }
    auto target = (*device)->create_view(*texture);
    if (!target) {
        state.SkipWithError("no target");
        return std::nullopt;
    }
    return GpuFrames{*device, std::move(*renderer), *target};
}

void BM_FrameOnTheGpu(benchmark::State& state) {
    auto gpu = open_gpu_frames(state);
    if (!gpu) return;
    LargeSong large;
    ArrangementView view;
    auto draw = [&](render::Painter& painter) { view.draw(large.model, painter, {0, 0, 1920, 1080}); };
    // An untimed first frame, which also fills the renderer's caches.
    if (!gpu->renderer->draw_frame(*gpu->target, 1920, 1080, 1, draw)) state.SkipWithError("the frame failed");
    // Waiting for the device after each frame makes the real time include the GPU's work, not just
    // its submission.
    for (auto _ : state)
        if (!gpu->renderer->draw_frame(*gpu->target, 1920, 1080, 1, draw) || !gpu->device->wait_idle())
            state.SkipWithError("the frame failed");
    state.counters["instances"] = static_cast<double>(gpu->renderer->instances.size());
    // instances is what the frame built, while drawn_instances is what the last frame actually
    // drew.
    state.counters["drawn_instances"] = static_cast<double>(gpu->renderer->last_frame.instances);
}

// Playing at 120 beats a minute: the playhead moves on by a 30th of a beat
// (0.73 px at this zoom) per frame, and back to the start of the stretch
// after 16 beats, before the page would turn.
void BM_PlaybackFrameOnTheGpu(benchmark::State& state) {
    auto gpu = open_gpu_frames(state);
    if (!gpu) return;
    LargeSong large;
    // Playing, so follow_playhead tracks the position each frame.
    large.model.playback.playing = true;
    ArrangementView view;
    auto draw = [&](render::Painter& painter) { view.draw(large.model, painter, {0, 0, 1920, 1080}); };
    // Passing the kept frame to every draw_frame lets the renderer compare against the previous
    // frame and redraw only what changed.
    render::KeptFrame kept;
    if (!gpu->renderer->draw_frame(*gpu->target, 1920, 1080, 1, draw, &kept)) state.SkipWithError("the frame failed");
    double seconds = 0, drawn = 0, pixels = 0;
    for (auto _ : state) {
        // Timed here as well, so the counters report the mean frame alongside the benchmark's own
        // time.
        const auto start = std::chrono::steady_clock::now();
        large.model.playback.position += 1.0 / 30;
        // The stretch from beat 12 to 28 is 16 beats, or 480 frames at a 30th of a beat each,
        // before it starts over.
        if (large.model.playback.position > 28) large.model.playback.position = 12;
        if (!gpu->renderer->draw_frame(*gpu->target, 1920, 1080, 1, draw, &kept) || !gpu->device->wait_idle())
            state.SkipWithError("the frame failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawn += static_cast<double>(gpu->renderer->last_frame.instances);
        pixels += static_cast<double>(gpu->renderer->last_frame.pixels);
    }
    // At least 1, so the divisions below stay defined when the benchmark was skipped before
    // iterating.
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["instances"] = static_cast<double>(gpu->renderer->instances.size());
    state.counters["drawn_instances"] = drawn / frames;
    // The mean share of the frame's pixels redrawn: 20,736 pixels a frame would read as 1 %.
    state.counters["drawn_percent"] = 100 * pixels / frames / (1920.0 * 1080.0);
    state.counters["frame_ms"] = 1000 * seconds / frames;
    // Labels the result against the 16 ms a frame at 60 frames a second allows.
    state.SetLabel(bench::goal_label("frame_ms", "<=", "16"));
}

void BM_FrameScale1(benchmark::State& state) { frame(state, 1, false); }
void BM_FrameScale2(benchmark::State& state) { frame(state, 2, false); }
void BM_FrameScale1ColdAtlas(benchmark::State& state) { frame(state, 1, true); }
BENCHMARK(BM_FrameScale1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameScale2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameScale1ColdAtlas)->Unit(benchmark::kMillisecond);
// Real time, because the GPU's work does not count as this thread's CPU time.
BENCHMARK(BM_FrameOnTheGpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaybackFrameOnTheGpu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvalet::arrangement
