/*
 * Tests exporting from the feeder. The job copies the feeder's instruments and shares its
 * recordings. An export whose thread cannot start ends its process with the reason. A finished
 * render reaches the export mailbox, and a failed one keeps its own text.
 */
#include "playback/feeder_export.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "playback/feeder_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "processes/process_list.hpp"

namespace morvalet::feeder {
namespace {

using plan::testing::hash_of;
using plan::testing::r;
using testing::Feeder;
using testing::some_audio;

std::shared_ptr<processes::Process> export_process() {
    return std::make_shared<processes::Process>(processes::ProcessLabel{"process-exporting", {}},
                                                processes::ProcessFlags{true, true});
}

// The loop range of an empty song renders silence quickly.
message::Export loop_export(std::filesystem::path destination, std::shared_ptr<processes::Process> process) {
    plan::testing::Song song;
    // The loop range gives the export a span to render even though the song has no clips; without
    // it the render fails, as the last test shows.
    song.record.loop_range = {r(0), r(1)};
    return message::Export{std::move(destination), std::make_unique<model::ProjectRecord>(song.record),
                           std::move(process), ExportOptions{.loop_range = true}};
}

TEST(FeederExport, TheJobIsASnapshotOfWhatTheFeederHolds) {
    Feeder feeder;
    auto& state = feeder.state;
    state.tables.instruments[9].release_level = 0.5f;
    // Touching instrument 2 creates a default entry, so the job holds two instruments.
    state.tables.instruments[2];
    auto audio = some_audio();
    state.engine_samples[40] = audio;
    state.engine_samples[7] = some_audio();
    state.tables.stretch_modes[hash_of(3)] = plan::StretchMode::Rhythmic;
    state.store_folder = "/songs/a/objects";

    ExportJob job = export_job_of(state, loop_export("/out/a.wav", nullptr));
    EXPECT_EQ(job.request.path, std::filesystem::path("/out/a.wav"));
    EXPECT_TRUE(job.request.loop_range);
    EXPECT_FALSE(job.request.stems);
    // The instruments and recordings come out in ascending key order: 2 before 9, and 7 before 40.
    ASSERT_EQ(job.request.instruments.size(), 2u);
    EXPECT_EQ(job.request.instruments[0].number, 2u);
    EXPECT_EQ(job.request.instruments[1].number, 9u);
    EXPECT_EQ(job.request.instruments[1].instrument->release_level, 0.5f);
    // The feeder may change its own instruments while the export runs.
    state.tables.instruments[9].release_level = 0.25f;
    // The job's copy keeps 0.5 after the feeder's own entry has changed to 0.25.
    EXPECT_EQ(job.request.instruments[1].instrument->release_level, 0.5f);
    ASSERT_EQ(job.request.recordings.size(), 2u);
    EXPECT_EQ(job.request.recordings[0].key, 7u);
    EXPECT_EQ(job.request.recordings[1].key, 40u);
    EXPECT_EQ(job.request.recordings[1].audio, audio);  // shared, not copied
    ASSERT_EQ(job.request.stretch_modes.size(), 1u);
    EXPECT_EQ(job.request.stretch_modes[0].mode, plan::StretchMode::Rhythmic);
    EXPECT_EQ(job.results, state.mailboxes.export_results);
    // No host program: nothing of the plug-ins goes along.
    EXPECT_FALSE(job.request.plugins);

    // Once a host program is set, the plug-in setting carries the host and the store folder.
    state.plugin_host = "/usr/lib/morvalet/morvalet-plugin-host";
    job = export_job_of(state, loop_export("/out/a.wav", nullptr));
    ASSERT_TRUE(job.request.plugins);
    EXPECT_EQ(job.request.plugins->host, *state.plugin_host);
    EXPECT_EQ(job.request.plugins->store_folder, state.store_folder);
}

TEST(FeederExport, AnExportThatCannotStartEndsItsProcessWithTheReason) {
    Feeder feeder;
    // The test's starter refuses, so handle_export falls back to thread_failure_reason, which has
    // no failure recorded.
    feeder.threads_start = false;
    auto process = export_process();
    handle_message(feeder.state, loop_export("/out/a.wav", process));
    EXPECT_TRUE(process->ended());
    // The outcome is describe(FeederError) wrapped around the fallback reason's message.
    EXPECT_EQ(process->outcome(), "no thread to run it on: Resource temporarily unavailable");
    // Handling an export does not ask for a rebuild.
    EXPECT_FALSE(feeder.state.rebuild_needed);
}

TEST(FeederExport, TheReportReachesTheStudioAndAFailureKeepsItsText) {
    base::testing::TemporaryFolder folder;
    Feeder feeder;
    auto process = export_process();
    handle_message(feeder.state, loop_export(folder.path() / "Song.wav", process));
    // Only the thread's name is recorded here; the body waits until run_bodies.
    EXPECT_EQ(feeder.started, std::vector<std::string>{"export"});
    feeder.run_bodies();
    auto reports = feeder.state.mailboxes.export_results->take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].path, folder.path() / "Song.wav");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Song.wav"));
    EXPECT_TRUE(process->ended());
    // A render that succeeds leaves no outcome text. export_job's own finish(nullopt) runs only
    // when the render has not ended the process itself.
    EXPECT_EQ(process->outcome(), std::nullopt);

    // A render that fails ends the process with its own text, which the job
    // leaves alone, and reports nothing.
    process = export_process();
    message::Export nothing = loop_export(folder.path() / "Empty.wav", process);
    // Without the loop range, the song has no clips to render, so the render fails.
    nothing.options.loop_range = false;
    handle_message(feeder.state, std::move(nothing));
    feeder.run_bodies();
    EXPECT_TRUE(feeder.state.mailboxes.export_results->take().empty());
    EXPECT_TRUE(process->ended());
    EXPECT_EQ(process->outcome(), "there is nothing to export: the project has no clips");
}

}  // namespace
}  // namespace morvalet::feeder
