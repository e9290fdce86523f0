// Offline rendering speed of a dense song against fluidsynth playing the
// same notes from a Standard MIDI file, both on one core. Each reports a
// real-time factor: seconds of song made per second of wall-clock time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "base/benchmark_measures.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/opening.hpp"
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
    state.SetLabel(morvalet::bench::outside_label("fluidsynth", "render_dense_song"));
}

}  // namespace

BENCHMARK(render_dense_song)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(fluidsynth_same_notes)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
