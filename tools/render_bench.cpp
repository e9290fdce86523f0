// Offline rendering speed of a dense song against fluidsynth playing the
// same notes from a Standard MIDI file, both on one core. Each reports a
// real-time factor: seconds of song made per second of wall-clock time.
//
// Beside them, what bridging costs in a real render: a chain of four
// instances of the host's test gain against the same chain of built-in
// utilities, both passing a tone on as it is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/opening.hpp"
#include "plugins/catalogue.hpp"
#include "playback/render/render_project.hpp"
#include "tools/demo_project.hpp"


namespace {

namespace fs = std::filesystem;
using namespace morvalet;

constexpr std::uint32_t bars = 96;
constexpr double song_seconds = bars * 4 * 0.5;  // 4/4 at 120 beats per minute
constexpr const char* sound_font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

struct DenseSong {
    // One core: the first of those the program was started on, so that
    // `taskset -c N` chooses it. Children (fluidsynth) inherit the mask.
    morvalet::bench::OnCores one_core{1};
    base::testing::TemporaryFolder folder;
    cli::OpenedProject opened;

    DenseSong() {
        tools::SongRecipe recipe;
        recipe.bars = bars;
        recipe.dense = true;
        if (!tools::make_project(recipe, folder / "Dense", {.midi = folder / "dense.mid"})) std::abort();
        cli::Options options;
        options.home = (folder / "home").string();
        auto project = cli::open_project(options, (folder / "Dense").string());
        if (!project) std::abort();
        opened = std::move(*project);
    }
};

DenseSong& dense_song() {
    static DenseSong song;
    return song;
}

void render_dense_song(benchmark::State& state) {
    DenseSong& song = dense_song();
    for (auto _ : state) {
        auto report = render::render_project(song.opened.song, song.opened.store_folder, song.folder / "out.wav", {},
                                             std::nullopt, nullptr);
        if (!report) state.SkipWithError(render::describe(report.error()).c_str());
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(song_seconds, benchmark::Counter::kIsIterationInvariantRate);
}

void fluidsynth_same_notes(benchmark::State& state) {
    DenseSong& song = dense_song();
    if (!fs::exists(sound_font)) {
        state.SkipWithError("no General MIDI sound font (fluid-soundfont-gm)");
        return;
    }
    const std::string out = (song.folder / "fluidsynth.wav").string();
    const std::string midi = (song.folder / "dense.mid").string();
    std::vector<std::string> arguments{"fluidsynth", "-ni", "-q", "-F", out, "-r", "48000", "-O", "float",
                                       "-T", "wav", sound_font, midi};
    for (auto _ : state) {
        if (!morvalet::bench::run_program(arguments).succeeded) {
            state.SkipWithError("fluidsynth failed or could not be started");
            return;
        }
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(song_seconds, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(morvalet::bench::outside_label("fluidsynth", "render_dense_song", "0.5"));
}

// The chain's songs, each rendered short (one tone) and long: the
// difference of the two is what the added blocks cost, without the hosts'
// starting and ending, which every render pays once.
constexpr std::uint32_t chain_length = 4;
constexpr std::uint32_t long_repeats = 41;
constexpr double tone_seconds = 2.0;
constexpr double added_blocks = (long_repeats - 1) * tone_seconds * 48000.0 / 1024.0;

struct ChainSongs {
    base::testing::TemporaryFolder folder;
    cli::OpenedProject songs[2][2];  // [bridged][long]
    std::optional<offline::PluginSetting> plugins;

    ChainSongs() {
        for (int bridged = 0; bridged < 2; ++bridged) {
            for (int longer = 0; longer < 2; ++longer) {
                tools::SongRecipe recipe;
                recipe.chain = tools::SongRecipe::Chain{chain_length, bridged == 1, longer ? long_repeats : 1};
                const fs::path place = folder / ("chain" + std::to_string(bridged) + std::to_string(longer));
                if (!tools::make_project(recipe, place)) std::abort();
                cli::Options options;
                options.home = (folder / "home").string();
                auto project = cli::open_project(options, place.string());
                if (!project) std::abort();
                songs[bridged][longer] = std::move(*project);
            }
        }
        auto found = catalogue::refresh_with(MORVALET_PLUGIN_HOST_PROGRAM, std::nullopt, {MORVALET_TEST_CLAP_FOLDER});
        plugins = offline::PluginSetting{MORVALET_PLUGIN_HOST_PROGRAM, std::move(found), std::nullopt};
    }

    // Seconds of wall-clock time for one render.
    double render(bool bridged, bool longer) {
        const cli::OpenedProject& song = songs[bridged][longer];
        const auto start = std::chrono::steady_clock::now();
        auto report = render::render_project(song.song, song.store_folder, folder / "chain.wav", {},
                                             bridged ? plugins : std::nullopt, nullptr);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!report) return -1;
        return seconds;
    }

    // Microseconds per block of the chain, the median over `runs`.
    double block_us(bool bridged, int runs) {
        std::vector<double> costs;
        for (int i = 0; i < runs; ++i) {
            const double brief = render(bridged, false), whole = render(bridged, true);
            if (brief < 0 || whole < 0) return -1;
            costs.push_back((whole - brief) * 1e6 / added_blocks);
        }
        std::sort(costs.begin(), costs.end());
        return costs[costs.size() / 2];
    }
};

ChainSongs& chain_songs() {
    static ChainSongs songs;
    return songs;
}

void render_utility_chain(benchmark::State& state) {
    ChainSongs& songs = chain_songs();
    double block_us = 0;
    for (auto _ : state) block_us = songs.block_us(false, 5);
    if (block_us < 0) return state.SkipWithError("the chain of utilities could not be rendered");
    state.counters["block_us"] = block_us;
}

// Beside the utilities: the same chain bridged. `bridge_us` is what each
// instance adds to a block beyond a utility's work, which holds the test
// gain's own (a multiplication per sample, as little as a utility's).
void render_bridged_chain(benchmark::State& state) {
    ChainSongs& songs = chain_songs();
    double bridged = 0, built_in = 0;
    for (auto _ : state) {
        built_in = songs.block_us(false, 5);
        bridged = songs.block_us(true, 5);
    }
    if (bridged < 0 || built_in < 0) return state.SkipWithError("the chain of test gains could not be rendered");
    state.counters["block_us"] = bridged;
    state.counters["bridge_us"] = (bridged - built_in) / chain_length;
    state.SetLabel(morvalet::bench::goal_label("bridge_us", "<=", "10"));
}

}  // namespace

BENCHMARK(render_utility_chain)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(render_bridged_chain)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(render_dense_song)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(fluidsynth_same_notes)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
