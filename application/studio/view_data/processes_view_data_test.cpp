/*
 * Tests the process panel's rows against the fixture's English messages: texts, kinds and progress
 * bars of job rows, the delay before an automatic sync shows, and instrument numbers turned into
 * names. It also tests the standing rows for instrument and catalogue trouble, a paused sync and
 * the last status, and the gigabyte and date texts they use. Each test opens a fresh studio from a
 * StudioFixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "playback/instrument_fixture_for_tests.hpp"
#include "playback/instrument_library.hpp"
#include "views/view_model/processes_view_data.hpp"

namespace morvalet::studio {
namespace processes_view_data_test {

using namespace std::chrono_literals;
using Failed = ProcessRowState::Failed;

// A studio whose opening job has finished, so that its process row, dropped
// once done, lists nothing of its own.
std::unique_ptr<Studio> settled(testing::StudioFixture& fixture) {
    // Collecting until the opening job is done removes its row, so every row a test sees comes
    // from that test.
    auto studio = fixture.open();
    testing::collect_until_done(*studio);
    return studio;
}

processes::ProcessList::Started start(Studio& studio, processes::ProcessLabel label) {
    // Every flag of the four is set for each started process.
    return processes::ProcessList::start(studio.processes, std::move(label), {true, true, true, true});
}

TEST(ProcessRows, TextsKindsAndProgress) {
    testing::StudioFixture fixture;
    auto studio = settled(fixture);
    const auto exported = start(*studio, {"process-exporting", {{"name", "Song"}, {"path", "/music/Song.wav"}}});
    // Finishing with no outcome counts as success.
    exported.process->finish(std::nullopt);
    const auto stopped = start(*studio, {"process-exporting", {{"name", "Song"}, {"path", "/music/Song.wav"}}});
    stopped.process->request_stop();
    stopped.process->finish_cancelled();
    const auto download = start(*studio, {"process-installing-instrument", {{"instrument", "12"}}});
    const auto saving = start(*studio, {"process-saving-take", {}});
    saving.process->set_progress(0.25f);
    const auto scan = start(*studio, {"process-scanning-plugins", {}});
    scan.process->finish(std::string("no host program"));

    // Rows come in the order the processes were started.
    const std::vector<ProcessRow> rows = studio->list_processes();
    ASSERT_EQ(rows.size(), 5u);
    // An export's bar is known even though it reported no progress. Its ended row cannot be
    // cancelled.
    EXPECT_EQ(rows[0], (ProcessRow{"Saved as /music/Song.wav", {ProcessRowState::Succeeded{}}, true, 0.0f, exported.id,
                                   false, ProcessKind::Exporting}));
    EXPECT_EQ(rows[1].text, "Export cancelled, nothing was saved");
    EXPECT_EQ(rows[1].state, ProcessRowState{ProcessRowState::Cancelled{}});
    // Unknown progress is an empty bar for a download, not no bar.
    EXPECT_EQ(rows[2], (ProcessRow{"Downloading 12", {ProcessRowState::Running{}}, true, 0.0f, download.id, true,
                                   ProcessKind::Instrument}));
    EXPECT_EQ(rows[3].kind, ProcessKind::Saving);
    // The saving row has a bar only because it reported 0.25.
    EXPECT_TRUE(rows[3].progress_known);
    EXPECT_EQ(rows[3].progress, 0.25f);
    EXPECT_EQ(rows[4].kind, ProcessKind::Other);
    EXPECT_FALSE(rows[4].progress_known);
    // A finish with an outcome is a failure, and an ended process cannot be cancelled.
    EXPECT_EQ(rows[4].state, (ProcessRowState{Failed{"no host program"}}));
    EXPECT_FALSE(rows[4].cancellable);
}

TEST(ProcessRows, AnAutomaticSyncShowsAfterOneAndAHalfSeconds) {
    struct Case {
        std::chrono::milliseconds age;
        bool asked;
        bool shown;
    };
    // 1400 ms is still hidden and 1500 ms shows, since the limit is exclusive. A sync the person
    // asked for shows at 0 ms.
    for (const Case c : {Case{1400ms, false, false}, Case{1500ms, false, true}, Case{0ms, true, true}}) {
        SCOPED_TRACE(c.age.count());
        testing::StudioFixture fixture;
        auto studio = settled(fixture);
        const auto run = start(*studio, {"process-synchronising", {{"name", "Song"}}});
        studio->sync.emplace();
        // The job is dated back by the case's age on the studio's own monotonic clock.
        studio->sync->job = SyncJob{run.process, run.id, studio->clocks.monotonic() - c.age, c.asked};
        EXPECT_EQ(studio->list_processes().size(), c.shown ? 1u : 0u);
    }
}

// A catalogue copy in which instrument 12 is "Grand".
std::string grand_catalogue() {
    std::string text = instruments::testing::catalogue_text({{12, "grand", std::nullopt}});
    const std::string unnamed = R"("name": "N")";
    // Renames the fixture's single entry by replacing its first name field.
    text.replace(text.find(unnamed), unnamed.size(), R"("name": "Grand")");
    return text;
}

TEST(ProcessLines, AnInstrumentArgumentOfDigitsBecomesItsName) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    instruments::testing::write_file(fixture.folder / "instruments" / "catalog.json", grand_catalogue());
    studio->instruments = instruments::Library::open(fixture.folder / "instruments", std::nullopt, studio->processes);
    ASSERT_EQ(studio->instruments->entries().size(), 1u);
    // Only a whole decimal naming a catalogue entry becomes the name. Zero, signs other than a
    // leading "+", trailing letters, overflow, a lone "+" and an unknown number stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "Loading Grand"},   {"+12", "Loading Grand"}, {"012", "Loading Grand"},
        {"0", "Loading 0"},        {"-12", "Loading -12"},   {"12a", "Loading 12a"},
        {"4294967296", "Loading 4294967296"}, {"+", "Loading +"}, {"7", "Loading 7"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(studio->process_lines({"process-loading-instrument", {{"instrument", value}}}), text) << value;
    // An id no bundle holds is the id.
    EXPECT_EQ(studio->process_lines({"process-no-such-message", {}}), "process-no-such-message");
}

TEST(StandingConditions, InstrumentsAndTheirCatalogue) {
    testing::StudioFixture fixture;
    auto studio = settled(fixture);
    model::ObjectId voice{};
    for (const auto& [id, track] : studio->song()->tracks)
        if (track.name == "Voice") voice = id;
    // Voice now plays sampled instrument 3, which makes the song need the catalogue.
    ASSERT_TRUE(studio->apply_edit(
        command::edit::ChangeInstrument{voice, model::InstrumentSettings{model::InstrumentSettings::Sampled{3}}}));

    // A catalogue only a newer program reads: both catalogue rows, in order.
    const auto folder = fixture.folder / "instruments";
    // A catalogue only a newer reader may read gives no entries. It raises both the offline row
    // and the newer row.
    instruments::testing::write_file(folder / "catalog.json",
                                     R"({"format": 2, "oldestReaderFormat": 2, "instruments": []})");
    studio->instruments = instruments::Library::open(folder, std::nullopt, studio->processes);
    auto rows = studio->list_processes();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (ProcessRow{"Instrument library offline", {Failed{""}}, false, 0.0f,
                                   catalogue_missing_row, false, ProcessKind::Other}));
    EXPECT_EQ(rows[1].id, catalogue_newer_row);
    EXPECT_EQ(rows[1].text, "The instrument library needs a newer Morvalet");

    // With no folder at all, only the missing-instruments row remains, and it has no detail.
    studio->instruments = instruments::Library::open(std::nullopt, std::nullopt, studio->processes);
    rows = studio->list_processes();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Instruments folder not found");
    // The title says it; no English note of the library's follows it.
    EXPECT_EQ(rows[0].state, (ProcessRowState{Failed{""}}));

    // Instrument 1 loads, 3 cannot be read, 4 cannot be fetched.
    base::testing::TemporaryFolder shelf;
    const auto kept = shelf / "instruments";
    instruments::testing::write_file(kept / "catalog.json",
                                     instruments::testing::catalogue_text(
                                         {{1, "small", std::nullopt},
                                          {3, "broken", std::nullopt},
                                          {4, "far", R"({"path": "far.tar.zst", "bytes": 10, "sha256": ")" +
                                                         std::string(64, '0') + "\"}"}}));
    instruments::testing::write_file(kept / "small" / "manifest.json", instruments::testing::manifest_of("small", 1));
    instruments::testing::write_file(kept / "small" / "n0.wav", instruments::testing::wav());
    instruments::testing::write_file(kept / "broken" / "manifest.json", "{");
    studio->instruments = instruments::Library::open(
        kept, instruments::InstrumentSource{instruments::InstrumentSource::Folder{(shelf / "gone").string()}},
        studio->processes);
    auto [playback, playback_end] = ring::make_channel<feeder::FeederMessage>();
    // Instrument 1 loads and gets no row, 3 fails to load, and 4 fails to install because its
    // source folder is missing.
    for (const std::uint32_t number : {1u, 3u, 4u}) studio->instruments->load_reporting(number, playback);
    base::testing::eventually([&] {
        studio->instruments->refresh();
        return !studio->instruments->has_pending();
    });
    studio->instruments->refresh();
    rows = studio->list_processes();
    // Now that the catalogue has entries, the catalogue rows are gone; only the two failures
    // remain.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, standing_row_ids + 1) << "3 comes second of the instruments begun";
    EXPECT_EQ(rows[0].text, "Loading N");
    ASSERT_TRUE(std::holds_alternative<Failed>(rows[0].state.value));
    EXPECT_TRUE(std::get<Failed>(rows[0].state.value).detail.starts_with("The instrument's files could not be read ("))
        << std::get<Failed>(rows[0].state.value).detail;
    EXPECT_EQ(rows[0].kind, ProcessKind::Instrument);
    // The failed installation is the first Failed one, so its id carries no offset.
    EXPECT_EQ(rows[1], (ProcessRow{"Downloading N", {Failed{"The instrument library cannot be reached"}}, false, 0.0f,
                                   installation_problem_rows, false, ProcessKind::Instrument}));
}

TEST(StandingConditions, PausedSyncAndTheLastStatus) {
    testing::StudioFixture fixture;
    auto studio = settled(fixture);
    studio->sync.emplace();
    // Used and allowed sizes in bytes, shown as 1.5 and 2.0 GB.
    studio->sync->pause = sync_pause::Full{1610612736, 2147483648};
    studio->push_status("Saved");
    auto rows = studio->list_processes();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Sync");
    EXPECT_EQ(rows[0].id, sync_paused_row);
    ASSERT_TRUE(std::holds_alternative<Failed>(rows[0].state.value));
    EXPECT_TRUE(std::get<Failed>(rows[0].state.value).detail.starts_with("Your cloud space is full: 1.5 GB of 2.0 GB."))
        << std::get<Failed>(rows[0].state.value).detail;
    EXPECT_EQ(rows[1], (ProcessRow{"Saved", {ProcessRowState::Succeeded{}}, false, 0.0f, last_status_row, false,
                                   ProcessKind::Other}));
    // A failure's message has no success mark; the next message may.
    studio->report_refusal(versioning::VersioningError{});
    rows = studio->list_processes();
    EXPECT_EQ(rows[1].state, (ProcessRowState{Failed{}})) << rows[1].text;
    studio->push_status("Saved");
    EXPECT_EQ(studio->list_processes()[1].state, (ProcessRowState{ProcessRowState::Succeeded{}}));

    studio->sync->pause = sync_pause::ReadOnly{"2026-05-01T00:00:00Z"};
    // Clearing last_status_at removes the status row, leaving only the paused-sync row.
    studio->last_status_at.reset();  // the job results pass does this after 20 s
    rows = studio->list_processes();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(std::get<Failed>(rows[0].state.value).detail.find("read-only until 2026-05-01.") != std::string::npos)
        << std::get<Failed>(rows[0].state.value).detail;
}

TEST(StandingConditions, GigabytesAndDates) {
    // Sizes are in units of 2^30 bytes with one decimal, cut rather than rounded: 1073741823 bytes
    // gives 0.9, not 1.0. The largest value still prints.
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {0, "0.0"},
        {1610612736, "1.5"},
        {2147483648, "2.0"},
        {1073741823, "0.9"},
        {std::numeric_limits<std::uint64_t>::max(), "17179869183.3"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(gigabytes_text(bytes), text) << bytes;
    // A timestamp is cut to its date part, while short or undated text is kept whole. The last two
    // cases pin how text with non-ASCII bytes is cut.
    const std::pair<const char*, const char*> dates[] = {
        {"2026-05-01T00:00:00Z", "2026-05-01"},
        {"2026-05-01", "2026-05-01"},
        {"soon", "soon"},
        {"2026-05-\xc3\xa9" "1 later", "2026-05-\xc3\xa9"},
        {"2026-05-0\xc3\xa9 later", "2026-05-0\xc3\xa9 later"},
    };
    for (const auto& [stamp, text] : dates) EXPECT_EQ(date_part(stamp), text) << stamp;
}

}  // namespace processes_view_data_test
}  // namespace morvalet::studio
