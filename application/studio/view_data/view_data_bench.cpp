// The per-frame view data builders on a large song: 200 tracks, 20
// equalisers on the device panel (10 on the shown track, 10 on the master)
// and a meter snapshot whose tables are full (64 meters, 256 loads, 128
// track levels). The transport and devices data together should take at
// most 0.2 ms a frame on one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/view_data/status_view_data.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/audio_output.hpp"
#include "playback/instrument_fixture_for_tests.hpp"
#include "playback/instrument_library.hpp"
#include "playback/plan/keys.hpp"
#include "views/view_model/devices_view_data.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/plugin_choices.hpp"
#include "views/view_model/processes_view_data.hpp"
#include "views/view_model/projects_lists.hpp"

namespace {

using namespace morvalet;

// Shared setup for both benchmarks; `ready` stays false when the output cannot open, and the
// benchmarks then skip.
struct LargeStudio {
    studio::testing::StudioFixture fixture;
    std::unique_ptr<studio::Studio> studio;
    bool ready = false;

    LargeStudio() {
        fixture.with_output = true;
        fixture.devices->devices = {{{"default", "Default Audio Device"}, 2, true}};
        studio = fixture.open();
        studio::Studio& s = *studio;
        if (!audio::open_output(*s.output)) return;
        // Counts the fixture's own tracks, adding only until 200 exist.
        while (s.song()->tracks.size() < 200)
            s.apply_edit(command::edit::AddTrack{std::nullopt, command::Placement::last(), "Track",
                                                 model::InstrumentSettings{model::InstrumentSettings::Synth{}}});
        // The shown track is the one named "Keys"; without one, `shown` keeps the default id.
        model::ObjectId shown{};
        for (const auto& [id, track] : s.song()->tracks)
            if (track.name == "Keys") shown = id;
        const model::DeviceKind kinds[] = {model::DeviceKind::equalizer, model::DeviceKind::compressor};
        // Twenty devices each on the shown track and the master, alternating equaliser and
        // compressor, so each gets ten equalisers.
        for (const model::ObjectId track : {shown, s.song()->master})
            for (int i = 0; i < 20; ++i)
                s.apply_edit(command::edit::AddDevice{track, command::Placement::last(),
                                                      static_cast<std::uint8_t>(kinds[i % 2]), {}});
        s.shown_track = shown;
        s.settings.technical_details = true;

        // The snapshot is filled in directly, so no engine report is needed.
        audio::MeterSnapshot& snapshot = s.output->output->snapshot;
        std::uint32_t levels = 0;
        for (const auto& [id, track] : s.song()->tracks) {
            // Stops at the table's capacity.
            if (levels == audio::most_track_peaks) break;
            snapshot.track_peaks[levels++] = {plan::track_key(id), 0.5f, 0.5f};
        }
        snapshot.track_peak_count = levels;
        const std::uint64_t key = plan::track_key(shown);
        for (std::uint32_t i = 0; i < audio::most_meters; ++i)
            snapshot.meters[i] = {engine::MeteredKind::track_device, key + (i % 2), i / 2, -3.0f};
        snapshot.meter_count = audio::most_meters;
        for (std::uint32_t i = 0; i < audio::most_loads; ++i)
            snapshot.loads[i] = {engine::MeteredKind::track_device, key + (i % 4), i / 4, 0.01f};
        snapshot.load_count = audio::most_loads;
        // Kind 1 with the shown track's key, in the form `target_of` builds for a track effect.
        snapshot.selection = {1, key, 2};
        // Playing, so `transport_view_data` also runs its position extrapolation.
        snapshot.playing = true;
        snapshot.position = 16.0;
        snapshot.momentary = -14.0f;
        ready = true;
    }
};

void BM_DevicesTransportViewData(benchmark::State& state) {
    LargeStudio large;
    if (!large.ready) {
        state.SkipWithError("no output");
        return;
    }
    std::size_t curves = 0;
    for (auto _ : state) {
        // Both builders run each iteration; `curves` keeps the last count as a counter.
        const studio::DevicesViewData devices = large.studio->devices_view_data();
        const studio::TransportViewData transport = large.studio->transport_view_data();
        curves = devices.equalizer_curves.size();
        benchmark::DoNotOptimize(devices);
        benchmark::DoNotOptimize(transport);
    }
    state.counters["curves"] = static_cast<double>(curves);
}

// Besides the large song: 300 listed projects, 100 catalogue entries, 500
// plug-ins and 40 processes. Every per-frame builder together should take
// at most 0.5 ms a frame on one core. The loop is marked by two look-ups of
// a file that does not exist, so that a run under
// `strace -f -e trace=%file` shows whether anything between them touched a
// file.
void BM_GatherViewData(benchmark::State& state) {
    LargeStudio large;
    if (!large.ready) {
        state.SkipWithError("no output");
        return;
    }
    studio::Studio& s = *large.studio;
    std::vector<studio::ListedProject> listed;
    for (int i = 0; i < 300; ++i) {
        document::ProjectSummary summary;
        // Distinct folders and names; the modified seconds step by 60 per entry.
        summary.folder = large.fixture.folder / "projects" / ("song " + std::to_string(i));
        summary.name = "Song " + std::to_string(i);
        summary.modified = {static_cast<std::int64_t>(1'700'000'000 + i * 60), 0};
        summary.size = 1000000;
        listed.push_back({summary});
    }
    s.known_projects = std::move(listed);

    std::vector<instruments::testing::Entry> entries;
    for (std::uint32_t i = 1; i <= 100; ++i) entries.push_back({i, "instrument-" + std::to_string(i), std::nullopt});
    // Written and opened before the timed loop, so this file work falls outside the strace
    // markers.
    instruments::testing::write_file(large.fixture.folder / "instruments" / "catalog.json",
                                     instruments::testing::catalogue_text(entries));
    s.instruments = instruments::Library::open(large.fixture.folder / "instruments", std::nullopt, s.processes);

    // 50 files of 10 descriptors make 500 plug-ins; names alternate between the two prefixes, and
    // only the first of each file has its last field set.
    for (int file = 0; file < 50; ++file) {
        std::vector<protocol::PluginDescriptor> found;
        for (int i = 0; i < 10; ++i)
            found.push_back({protocol::PluginFormat::clap, "org.example." + std::to_string(file) + "." + std::to_string(i),
                             (i % 2 ? "Échos " : "delay ") + std::to_string(file * 10 + i), "Example", "1.0",
                             i == 0});
        s.plugins.push_back({"/plugins/" + std::to_string(file) + ".clap", 1, 1,
                             protocol::ScanOutcome{protocol::ScanOutcome::Plugins{std::move(found)}}});
    }
    for (int i = 0; i < 40; ++i) {
        auto started = processes::ProcessList::start(
            s.processes, {"process-loading-instrument", {{"instrument", std::to_string(i + 1)}}}, {true, true, true, true});
        // Every fourth process, 10 of the 40, reports progress.
        if (i % 4 == 0) started.process->set_progress(0.5f);
    }

    std::size_t shown = 0;
    ::access("/morvalet-gather-loop-begins", F_OK);
    // Every builder runs between the two marker look-ups.
    for (auto _ : state) {
        const auto transport = s.transport_view_data();
        const auto devices = s.devices_view_data();
        const auto processes = s.list_processes();
        const auto instruments = s.list_instruments();
        const auto plugins = s.list_plugins();
        const auto plugin_states = s.output_view_data();
        const auto projects = s.projects_view_data();
        // Summed row counts; `projects` being empty counts as 0.
        shown = processes.size() + instruments.size() + plugins.size() + (projects ? projects->size() : 0);
        benchmark::DoNotOptimize(transport);
        benchmark::DoNotOptimize(devices);
        benchmark::DoNotOptimize(plugin_states);
    }
    ::access("/morvalet-gather-loop-ends", F_OK);
    state.counters["rows"] = static_cast<double>(shown);
}

}  // namespace

// Both registered in microseconds.
BENCHMARK(BM_GatherViewData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DevicesTransportViewData)->Unit(benchmark::kMicrosecond);
