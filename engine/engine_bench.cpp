#include <benchmark/benchmark.h>

#include <tuple>
#include <vector>

#include "devices/effect_kernel.hpp"
#include "devices/kernels_for_tests.hpp"
#include "engine/block.hpp"
#include "engine/build_state.hpp"
#include "engine/engine_for_tests.hpp"
#include "engine/messages.hpp"
#include "engine/plan_for_tests.hpp"
#include "engine/read_meters.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::engine {
namespace {

// A song of 64 tracks, each a clip through one effect, with a note lane on
// every track: one 256-frame block as the audio callback renders it, plain
// and with automation (cut into 32-frame sub-blocks).
void fill(Engine& engine, bool automated) {
    std::vector<EngineTrack> tracks;
    for (std::uint64_t j = 0; j < 64; ++j) {
        std::vector<KernelPointer> chain;
        chain.push_back(
            devices::make_effect_blueprint<devices::testing::GainKernel>()->build(48000, 256));
        EngineTrack track = testing::make_track(
            j + 1, std::make_unique<testing::RecordingInstrument>(), std::move(chain), 0.5f, 0.1f);
        AudioClip clip;
        clip.end = 1e6;
        clip.audio_id = 1;
        track.clips.push_back(clip);
        for (int i = 0; i < 1000; ++i) track.notes.push_back({i * 0.5, i * 0.5 + 0.25, 6000, 0.5f});
        tracks.push_back(std::move(track));
    }
    testing::install_tracks(engine, std::move(tracks));
    auto audio = std::make_shared<devices::SampleData>();
    audio->float_channels = {std::vector<float>(48000 * 60, 0.1f)};
    audio->frames = 48000 * 60;
    audio->rate = 48000;
    engine.shared_audio.put(1, audio);
    if (automated) {
        engine.automation.push_back(
            {std::nullopt, AutomationKind::track_volume, 3, 0, {{0.0, -6.0}, {400.0, 0.0}}, 0});
    }
    testing::start_playing(engine, 0.0);
}

void render_blocks(benchmark::State& state) {
    Engine engine(48000, 256);
    fill(engine, state.range(0) != 0);
    std::vector<float> left(256), right(256);
    for (auto _ : state) {
        // The instruments' logs fill up; keep them from growing the work.
        for (EngineTrack& track : engine.tracks) {
            auto& instrument = static_cast<testing::RecordingInstrument&>(*track.instrument);
            instrument.events.clear();
            instrument.calls.clear();
            instrument.parameters.clear();
        }
        benchmark::DoNotOptimize(process_block(engine, left, right));
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(render_blocks)->Arg(0)->Arg(1);

// A mixing song as the state builder makes it: `groups` groups of a group
// track and 7 children, every child sending to one aux track, 4 trivial
// effects per track, and in each group one child listening to a sibling
// through a sidechain and one child 16 frames late. With 16 groups that is
// 129 tracks.
struct SongShape {
    std::size_t groups = 16;
    bool notes = false;       // 8 note starts per beat on every child
    bool automation = false;  // one volume lane: 32-frame sub-blocks
    bool metronome = false;
};

plan::PlaybackPlan mixing_song(const SongShape& shape) {
    plan::PlaybackPlan song;
    song.metronome = shape.metronome;
    constexpr std::uint64_t aux = 1;
    const auto effects = [](std::int64_t latency) {
        std::vector<plan::DeviceSpec> chain;
        for (int i = 0; i < 4; ++i)
            chain.push_back(testing::test_effect({.latency = i == 0 ? latency : 0}));
        return chain;
    };
    song.tracks.push_back(testing::track_plan(aux, std::nullopt, effects(0)));
    const auto instrument =
        testing::device_of([] { return std::make_unique<devices::testing::BareInstrument>(); });
    for (std::uint64_t g = 0; g < shape.groups; ++g) {
        const std::uint64_t group = 100 + g * 8;
        song.tracks.push_back(testing::track_plan(group, std::nullopt, effects(0)));
        for (std::uint64_t c = 1; c < 8; ++c) {
            plan::TrackPlan child =
                testing::track_plan(group + c, instrument, effects(c == 1 ? 16 : 0));
            child.parent = group;
            child.sends = {{aux, 0.3f}};
            if (c == 2) child.sidechains = {{0, group + 3}};
            if (shape.notes) {
                for (std::int64_t n = 0; n < 8 * 400; ++n) {
                    child.notes.push_back({units::Rational::from_reduced(n, 8),
                                           units::Rational::from_reduced(2 * n + 1, 16), 6000,
                                           0.5f});
                }
            }
            song.tracks.push_back(std::move(child));
        }
    }
    if (shape.automation) {
        song.automation.push_back(
            {plan::automation_target::TrackVolume{102},
             0,
             {{units::Rational::whole(0), -6.0}, {units::Rational::whole(400), 0.0}},
             std::nullopt});
    }
    return song;
}

// Load of one core: CPU time per second of audio rendered.
benchmark::Counter load_counter(std::size_t frames) {
    return benchmark::Counter(
        static_cast<double>(frames) / 48000.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 256-frame blocks at 48 kHz with the meters read after every block.
void render_mixing_song(benchmark::State& state, SongShape shape) {
    Engine engine(48000, 256);
    std::ignore = apply_message(
        engine, message::InstallState{routing::build_engine_state(mixing_song(shape), 48000, 256)});
    std::ignore = apply_message(engine, message::Play{{0, 1}});
    std::vector<float> left(256), right(256);
    for (auto _ : state) {
        benchmark::DoNotOptimize(process_block(engine, left, right));
        benchmark::DoNotOptimize(read_meters(engine));
    }
    state.counters["load"] = load_counter(256);
}
BENCHMARK_CAPTURE(render_mixing_song, plain, SongShape{});
BENCHMARK_CAPTURE(render_mixing_song, automated, SongShape{.automation = true});
BENCHMARK_CAPTURE(render_mixing_song, notes_and_metronome,
                  SongShape{.notes = true, .metronome = true});

// Installing a fresh build of the same song over the playing one: only the
// message on the audio thread is timed.
void install_mixing_song(benchmark::State& state) {
    const SongShape shape{.groups = static_cast<std::size_t>(state.range(0))};
    const plan::PlaybackPlan song = mixing_song(shape);
    Engine engine(48000, 256);
    std::ignore =
        apply_message(engine, message::InstallState{routing::build_engine_state(song, 48000, 256)});
    for (auto _ : state) {
        state.PauseTiming();
        EngineMessage install =
            message::InstallState{routing::build_engine_state(song, 48000, 256)};
        state.ResumeTiming();
        Disposal old = apply_message(engine, std::move(install));
        state.PauseTiming();
        old = disposal::Nothing{};
        state.ResumeTiming();
    }
    state.counters["tracks"] = static_cast<double>(engine.tracks.size());
}
BENCHMARK(install_mixing_song)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void build_mixing_song(benchmark::State& state) {
    const plan::PlaybackPlan song = mixing_song({});
    for (auto _ : state) {
        state.PauseTiming();
        plan::PlaybackPlan copy = song;
        state.ResumeTiming();
        auto built = routing::build_engine_state(std::move(copy), 48000, 2048);
        state.PauseTiming();
        built.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(build_mixing_song)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalet::engine
