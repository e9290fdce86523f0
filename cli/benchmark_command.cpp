/*
 * Runs the benchmark subcommand and builds its report as one string. benchmark_songs builds the
 * made test songs from a SongPlan and runs four stages in a fixed order: clocked runs, unclocked
 * runs, edit latency, then per-device timings. Each stage appends to the shared report and
 * advances one shared Progress, and the first failure stops the rest. benchmark_project opens one
 * project, opens its instrument library and plugins only when the song uses them, and prepares the
 * song. It then plays the song at each block size and measures one edit. Progress writes to
 * standard error only, and only when that is a terminal.
 */
#include "cli/benchmark_command.hpp"

#include <unistd.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "cli/instruments.hpp"
#include "cli/opening.hpp"
#include "cli/plugins.hpp"
#include "document/home/home_folders.hpp"
#include "playback/benchmark/report.hpp"
#include "playback/benchmark/runs.hpp"
#include "playback/benchmark/test_songs.hpp"
#include "playback/plan/instrument_numbers.hpp"
#include "playback/plan/keys.hpp"
#include "playback/render/render_project.hpp"
#include "plugins/catalogue.hpp"

namespace morvalet::cli {

namespace {

using benchmark::Settings;

// The one block size, in frames, used for the songs that are not played at every block size, and
// for the unclocked timings.
constexpr std::uint64_t breakdown_block = 128;
// How many edits edit_latency makes for each song it measures.
constexpr int edit_tries = 5;

// Only what the command line gave overrides the defaults of Settings. An empty --block list keeps
// the default block sizes, and a missing --seconds keeps the default length. The plugin id is
// copied whether or not it is set.
Settings settings_of(const Options& options) {
    Settings settings;
    if (!options.blocks.empty()) settings.block_sizes = options.blocks;
    if (options.seconds) settings.seconds = *options.seconds;
    settings.plugin_id = options.plugin;
    return settings;
}

// While standard error is a terminal, which run of how many is going on,
// rewritten in place and cleared before the report is printed.
class Progress {
public:
    // Whether to show anything is decided once, here. When standard error is redirected, show()
    // writes nothing for the whole run.
    explicit Progress(std::size_t runs) : runs_(runs), shown_(::isatty(STDERR_FILENO) == 1) {}
    // Returns to the start of the line and erases it, so the last "run N of M" is gone before the
    // report appears. This also happens when a stage returns early with a failure; the terminal
    // test expects standard error to end with exactly this sequence.
    ~Progress() { show("\r\x1b[K"); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The count goes up before it is shown, so the first call shows "run 1 of N". Callers call
    // next() just before each run, so the line names the run now going on.
    void next() {
        ++done_;
        show(fmt::format("\r\x1b[Krun {} of {}", done_, runs_));
    }

private:
    void show(const std::string& text) const {
        if (!shown_) return;
        // A line that cannot be shown is not worth a failure.
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    }

    std::size_t runs_;
    std::size_t done_ = 0;
    bool shown_;
};

// Every format other than vst3 maps to clap.
model::PluginFormat model_format(protocol::PluginFormat format) {
    return format == protocol::PluginFormat::vst3 ? model::PluginFormat::vst3 : model::PluginFormat::clap;
}

// Scans the usable plugins in catalogue order and takes the first whose id matches. An instrument
// is refused, because each test song needs an effect on every track. Only the identity fields are
// copied, not the setup.
base::Result<model::PluginIdentity, std::string> find_plugin(const PluginSetup& setup, const std::string& id) {
    for (const catalogue::UsablePlugin& usable : catalogue::usable_plugins(setup.catalogue)) {
        const protocol::PluginDescriptor& found = usable.descriptor;
        if (found.id != id) continue;
        if (found.instrument)
            return base::fail(fmt::format("{} is an instrument; the benchmark adds an effect to each track", id));
        model::PluginIdentity identity;
        identity.format = model_format(found.format);
        identity.id = found.id;
        identity.name = found.name;
        identity.vendor = found.vendor;
        identity.version = found.version;
        return identity;
    }
    return base::fail(fmt::format("no installed plugin has the id {}", id));
}

using Failure = std::string;

// Plays the five made songs against the clock. Small, medium and large are played at every
// configured block size; the sparse and fader songs are played only at breakdown_block. With
// --block 64 that is 3 runs at 64 and 2 at 128, which is 3·1+2 of the Progress total. play_run
// appends its row to the report itself; the collected records then feed one breakdown at the end.
base::Status<Failure> clocked_runs(std::string& report, const Settings& settings, const SongPlan& plan,
                                   const std::optional<PluginSetup>& setup,
                                   const std::optional<model::PluginIdentity>& plugin, Progress& progress) {
    // The number of tracks, how many of them play, whether the fader moves, and whether the song
    // is played at every block size.
    struct Song {
        std::uint32_t tracks, playing;
        bool fader;
        bool every_block;
    };
    const Song songs[] = {{plan.small, plan.small, false, true},
                          {plan.medium, plan.medium, false, true},
                          {plan.large, plan.large, false, true},
                          {plan.sparse, plan.sparse_playing, false, false},
                          {plan.fader, plan.fader, true, false}};
    std::vector<benchmark::RunRecord> records;
    for (const Song& s : songs) {
        auto built = benchmark::build_test_song({s.tracks, s.playing, s.fader, plugin});
        // A song that fails to build ends the whole benchmark. The rows already appended are
        // dropped with the report by benchmark_songs.
        if (!built) return base::fail(std::move(built.error()));
        const std::vector<std::uint64_t> blocks =
            s.every_block ? settings.block_sizes : std::vector<std::uint64_t>{breakdown_block};
        for (const std::uint64_t block : blocks) {
            progress.next();
            auto record = benchmark::play_run(report, built->label, benchmark::playable(built->song.history, setup),
                                              block, settings.seconds);
            // A play error is turned into text with debug_form so it can be returned as a Failure.
            if (!record) return base::fail(exporting::debug_form(record.error()));
            records.push_back(std::move(*record));
        }
    }
    report += benchmark::write_breakdown(records);
    return {};
}

// Makes three runs, one each for the small, medium and large songs, always at breakdown_block.
// Each run is timed with time_without_clock and gives one row.
base::Status<Failure> unclocked_runs(std::string& report, const Settings& settings, const SongPlan& plan,
                                     const std::optional<PluginSetup>& setup,
                                     const std::optional<model::PluginIdentity>& plugin, Progress& progress) {
    report += "\nThe same songs on one core with no clock (the work of a block):\n";
    for (const std::uint32_t tracks : {plan.small, plan.medium, plan.large}) {
        auto built = benchmark::build_test_song({tracks, tracks, false, plugin});
        if (!built) return base::fail(std::move(built.error()));
        progress.next();
        auto taken = benchmark::time_without_clock(benchmark::playable(built->song.history, setup), breakdown_block,
                                                   settings.seconds);
        if (!taken) return base::fail(exporting::debug_form(taken.error()));
        report += benchmark::unclocked_row(built->label, *taken, settings.seconds);
    }
    return {};
}

// Makes one run for each entry of plan.edit_sizes. Only building a song can fail here;
// edit_latency returns its figure directly.
base::Status<Failure> edit_runs(std::string& report, const SongPlan& plan, const std::optional<PluginSetup>& setup,
                                const std::optional<model::PluginIdentity>& plugin, Progress& progress) {
    report += "\nAn edit, from the key to the sound (the song compiled and built):\n";
    for (const std::uint32_t tracks : plan.edit_sizes) {
        auto built = benchmark::build_test_song({tracks, tracks, false, plugin});
        if (!built) return base::fail(std::move(built.error()));
        progress.next();
        report += benchmark::edit_row(built->label,
                                      benchmark::edit_latency(benchmark::playable(built->song.history, setup), edit_tries));
    }
    return {};
}

double speed_of(benchmark::Duration taken, double seconds) {
    if (taken.count() <= 0) return std::numeric_limits<double>::infinity();
    return seconds / (static_cast<double>(taken.count()) / 1e9);
}

// First times the synth song alone as a baseline, then the same song with each of the 11 effects.
// That is 12 Progress steps. An effect's share is its time beyond the baseline, as a percentage of
// the rendered seconds. For example, 0.3 s against a 0.2 s baseline over 10 s gives 1%.
base::Status<Failure> device_runs(std::string& report, double seconds, Progress& progress) {
    report += "\nEach device on one core, rendering ten seconds with no clock:\n";
    progress.next();
    auto synth = benchmark::time_device_song(std::nullopt, seconds);
    if (!synth) return base::fail(std::move(synth.error()));
    report += benchmark::device_row("a synth playing chords", speed_of(*synth, seconds), std::nullopt);
    using model::DeviceKind;
    const std::pair<DeviceKind, const char*> effects[] = {
        {DeviceKind::reverb, "reverb"},   {DeviceKind::equalizer, "equalizer"}, {DeviceKind::compressor, "compressor"},
        {DeviceKind::gate, "gate"},       {DeviceKind::limiter, "limiter"},     {DeviceKind::delay, "delay"},
        {DeviceKind::filter, "filter"},   {DeviceKind::drive, "drive"},         {DeviceKind::chorus, "chorus"},
        {DeviceKind::utility, "utility"}, {DeviceKind::ducker, "ducker"}};
    for (const auto& [kind, name] : effects) {
        progress.next();
        auto taken = benchmark::time_device_song(kind, seconds);
        if (!taken) return base::fail(std::move(taken.error()));
        const double share = static_cast<double>((*taken - *synth).count()) / 1e9 / seconds * 100.0;
        report += benchmark::device_row(fmt::format("… with {}", name), speed_of(*taken, seconds), share);
    }
    return {};
}

}  // namespace

// The scratch folder is held by ScratchFolder for the whole call; the tests expect no scratch
// folder to be left afterwards.
Outcome benchmark_songs(const Options& options, const SongPlan& plan) {
    auto scratch_path = document::new_scratch_path();
    if (!scratch_path) return Outcome::failure("a temporary folder: " + scratch_path.error().text);
    ScratchFolder scratch(std::move(*scratch_path));
    const Settings settings = settings_of(options);

    std::optional<PluginSetup> setup;
    std::optional<model::PluginIdentity> plugin;
    // Plugins are opened only when --plugin names one, with the scratch folder as their store.
    // setup and plugin are set together, so either both are present or neither is.
    if (settings.plugin_id) {
        auto opened = open_plugins(options, scratch.path());
        if (!opened) return Outcome::failure(std::move(opened.error()));
        auto found = find_plugin(*opened, *settings.plugin_id);
        if (!found) return Outcome::failure(std::move(found.error()));
        setup = std::move(*opened);
        plugin = std::move(*found);
    }

    std::string report = "Playing as the studio plays: each block against its deadline.\n";
    report += benchmark::column_header();
    // The stages run inside a lambda so that MORVALET_CHECK can return early from it. Progress is
    // destroyed, clearing its line, before the report is handed on.
    base::Status<Failure> done = [&]() -> base::Status<Failure> {
        // The total must equal the number of next() calls, so that the last line reads "N of N".
        // It counts 3 per block size plus 2 clocked runs, 3 unclocked, 3 edits and 12 device
        // timings. With one block size that is 23.
        Progress progress(3 * settings.block_sizes.size() + 2 + 3 + 3 + 12);
        MORVALET_CHECK(clocked_runs(report, settings, plan, setup, plugin, progress));
        MORVALET_CHECK(unclocked_runs(report, settings, plan, setup, plugin, progress));
        MORVALET_CHECK(edit_runs(report, plan, setup, plugin, progress));
        return device_runs(report, plan.device_seconds, progress);
    }();
    // On failure only the error text is returned; the report built so far is dropped.
    if (!done) return Outcome::failure(std::move(done.error()));
    return Outcome::report(std::move(report));
}

// Refuses --plugin, because a project already names its own plugins.
Outcome benchmark_project(const Options& options, const std::string& project) {
    if (options.plugin) return Outcome::failure("--plugin is for the made songs; a project plays its own plugins");
    const Settings settings = settings_of(options);
    auto opened = open_project(options, project);
    if (!opened) return Outcome::failure(std::move(opened.error()));
    // The scratch folder of a single-file project goes with it, also after
    // a failure.
    struct Release {
        OpenedProject& project;
        ~Release() { drop_project(project); }
    } release{*opened};

    // A song without sampled instruments needs no library, nor a home folder.
    std::optional<instruments::Library> library;
    // The library is opened only when the song uses sampled instruments. Without them, no home
    // folder is needed either.
    if (!plan::instrument_numbers(opened->song).empty()) {
        auto opened_library = open_library(options);
        if (!opened_library) return Outcome::failure(std::move(opened_library.error()));
        library = std::move(*opened_library);
    }
    std::optional<PluginSetup> setup;
    // Plugins are opened only when the song has plugins, with the project's own store folder.
    if (song_has_plugins(opened->song)) {
        auto plugins = open_plugins(options, opened->store_folder);
        if (!plugins) return Outcome::failure(std::move(plugins.error()));
        setup = std::move(*plugins);
    }
    // When no library was opened, prepare_song is given a null library.
    auto prepared = render::prepare_song(opened->song, opened->store_folder, library ? &*library : nullptr);
    if (!prepared) return Outcome::failure("not played: " + prepared.error());

    // The recordings and instruments start empty and are filled from the prepared song below.
    benchmark::PlayableSong song{opened->song, std::move(setup), {}, {}};
    // Recordings are keyed by recording_source of their hash.
    for (auto& [hash, audio] : prepared->recordings) song.recordings.push_back({plan::recording_source(hash), audio});
    // Instrument sample ids have the top bit set, recording keys never.
    for (auto& [id, audio] : prepared->samples) song.recordings.push_back({id, audio});
    for (auto& [number, instrument] : prepared->instruments) song.instruments.push_back({number, instrument});

    std::string report = benchmark::column_header();
    std::vector<benchmark::RunRecord> records;
    {
        // One step per block size plus one for the edit. Two --block values show "run 3 of 3".
        Progress progress(settings.block_sizes.size() + 1);
        for (const std::uint64_t block : settings.block_sizes) {
            progress.next();
            // Every row has the same label. A block size given twice is played twice.
            auto record = benchmark::play_run(report, "the project", song, block, settings.seconds);
            if (!record) return Outcome::failure(exporting::debug_form(record.error()));
            records.push_back(std::move(*record));
        }
        report += benchmark::write_breakdown(records);
        progress.next();
        const auto latency = benchmark::edit_latency(song, edit_tries);
        // The latency is counted in nanoseconds and shown in milliseconds with one decimal:
        // 12,345,678 becomes "12.3 ms".
        report += fmt::format("\nan edit reaches the sound in {:.1f} ms\n", static_cast<double>(latency.count()) / 1e6);
    }
    return Outcome::report(std::move(report));
}

}  // namespace morvalet::cli
