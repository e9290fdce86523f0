/*
 * Tests the studio's account pass and its reports against fixture services that log each call as a
 * string. Each test opens a studio through `testing::StudioFixture` and seeds the fixture's canned
 * results: account events, merges, sync reports and downloads. It then runs `follow_account` or a
 * report function and compares the logged calls, the new status lines, the saved settings or the
 * journal file. `open_connected` clears the log after opening, so only the calls of the step under
 * test are compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "application/studio/account/account_results.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "diagnostics/journal.hpp"

namespace morvalet::studio {
namespace account_results_test {

constexpr const char* sync_address = "https://sync.example";

// Reads the whole journal file as bytes; if the file cannot be opened, the result is an empty
// string.
std::string journal_text(const std::filesystem::path& folder) {
    std::ifstream in(folder / "journal.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A studio whose account knows the sync service and, when `token`, holds a
// device token; the log starts empty.
std::unique_ptr<Studio> open_connected(testing::StudioFixture& fixture, bool token = true) {
    auto studio = fixture.open();
    studio->account->sync_address = sync_address;
    if (token) {
        studio->account->sign_in.token = "device-token";
        studio->account->sign_in.phase = SignInPhase::connected;
    }
    // Drops the calls made while opening, so that expectations start from the pass under test.
    fixture.log->lines.clear();
    return studio;
}

// Statuses pushed since `before`, which is the status count taken before the action; `before` must
// not exceed the current count.
std::vector<std::string> new_statuses(const Studio& studio, std::size_t before) {
    return {studio.status.begin() + static_cast<std::ptrdiff_t>(before), studio.status.end()};
}

TEST(AccountResults, OnePassCallsTheAccountSideInOrder) {
    struct Case {
        const char* name;
        bool project;
        bool token;
        std::vector<std::string> calls;
    };
    // The song name is read from a separate fixture so the expected start_sync_when_due call can
    // name it.
    const std::string song_name = [] {
        testing::StudioFixture fixture;
        return fixture.open()->song()->name;
    }();
    // The two applied events are the two seeded ones, in seeding order. Without a token a project
    // still reaches start_sync_when_due with no client, while the start screen skips
    // ask_account_if_due altogether.
    const Case cases[] = {
        {"with a project",
         true,
         true,
         {"handle_account_results", "apply_account_event 0", "apply_account_event 2", "start_asking_account",
          "take_sync_results", "after_edit", "start_sync_when_due " + song_name + " https://sync.example device-token",
          "receive_job_results", "receive_job_result"}},
        {"with a project, not connected",
         true,
         false,
         {"handle_account_results", "apply_account_event 0", "apply_account_event 2", "start_asking_account",
          "take_sync_results", "after_edit", "start_sync_when_due " + song_name + " no client",
          "receive_job_results", "receive_job_result"}},
        {"on the start screen",
         false,
         true,
         {"handle_account_results", "apply_account_event 0", "apply_account_event 2", "start_asking_account",
          "ask_account_if_due https://sync.example device-token", "receive_job_results", "receive_job_result"}},
        {"on the start screen without a token the list is not asked for",
         false,
         false,
         {"handle_account_results", "apply_account_event 0", "apply_account_event 2", "start_asking_account",
          "receive_job_results", "receive_job_result"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        fixture.with_project = c.project;
        auto studio = open_connected(fixture, c.token);
        fixture.account_services.account_results = {{AccountEvent::connected, AccountEvent::changed}};
        // One merge makes take_sync_results answer true, which adds after_edit to the expected
        // calls.
        fixture.account_services.merges = {true};
        EXPECT_TRUE(studio->follow_account());
        EXPECT_EQ(fixture.log->taken(), c.calls);

        // A quiet pass asks for no redraw.
        fixture.log->lines.clear();
        // The seeded results were taken by the first pass, so the second has nothing to redraw but
        // still starts by handling account results.
        EXPECT_FALSE(studio->follow_account());
        EXPECT_EQ(fixture.log->taken().front(), "handle_account_results");
    }
}

TEST(AccountResults, ChangeTimeFollowsUnsavedEditsOfAProjectKeptInSync) {
    for (const bool keeping : {false, true}) {
        SCOPED_TRACE(keeping);
        testing::StudioFixture fixture;
        auto studio = open_connected(fixture);
        studio->sync = SyncState{};
        studio->sync->keeping = keeping;

        // Without edits, changed_at stays unset whether the project is kept in sync or not.
        EXPECT_FALSE(studio->follow_account());
        EXPECT_FALSE(studio->sync->changed_at) << "a saved project has not changed";

        // A rename leaves unsaved work, so only the kept project records the clock's time on the
        // next pass.
        ASSERT_TRUE(studio->apply_edit(command::edit::RenameProject{"Renamed"}));
        studio->follow_account();
        if (keeping)
            EXPECT_EQ(studio->sync->changed_at, studio->clocks.monotonic());
        else
            EXPECT_FALSE(studio->sync->changed_at);
    }
}

TEST(AccountResults, ReportsOfFinishedRuns) {
    struct Case {
        const char* name;
        SyncReport report;
        std::vector<std::string> statuses;
        bool forgotten = false;
    };
    // Each run was started while the song was named "Song".
    const auto run = [](SyncRunOutcome outcome, std::uint64_t received, std::uint64_t sent, bool asked) {
        SyncReport report{outcome, received, sent, 0, asked};
        report.name = "Song";
        return report;
    };
    const std::string removed =
        "This computer was removed from your account, so it is disconnected. Connect it again in Settings to "
        "carry on.";
    const std::string offline =
        "Morvalet cannot reach your account. Keep working: this project syncs when you are back online.";
    // Each case uses a fresh studio whose offline flag is clear, so even a scheduled offline run
    // is told. A failed run stays silent even when asked and with changes received.
    const Case cases[] = {
        {"nothing moved on the schedule", run(SyncRunOutcome::completed, 0, 0, false), {}},
        {"nothing moved when asked", run(SyncRunOutcome::completed, 0, 0, true), {"Song is up to date."}},
        {"one received", run(SyncRunOutcome::completed, 1, 0, false),
         {"Synced Song. Changes received: 1. Changes sent: none."}},
        {"some sent", run(SyncRunOutcome::completed, 0, 12, false),
         {"Synced Song. Changes received: none. Changes sent: 12."}},
        {"offline when asked", run(SyncRunOutcome::offline, 0, 0, true), {offline}},
        {"offline on the schedule, told once", run(SyncRunOutcome::offline, 0, 0, false), {offline}},
        {"device removed", run(SyncRunOutcome::device_removed, 0, 0, false), {removed}, true},
        {"a failure is silent", run(SyncRunOutcome::failed, 3, 0, true), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        fixture.settings.account_connected = true;
        auto studio = open_connected(fixture);
        // The rename after the run started shows that the messages use the report's name, not the
        // current one.
        ASSERT_TRUE(studio->apply_edit(command::edit::RenameProject{"Renamed since"}));
        studio->account->sign_in.summary = AccountSummary{"me@example.org", account_plan::None{}, 1, 2};
        // Forgetting yields one event, which should be applied right after start_forgetting_token
        // is logged.
        fixture.account_services.forgetting_events = {AccountEvent::disconnected};
        fixture.account_services.sync_reports = {c.report};
        fixture.log->lines.clear();
        const std::size_t before = studio->status.size();

        EXPECT_TRUE(studio->follow_account());
        EXPECT_EQ(new_statuses(*studio, before), c.statuses);
        const std::vector<std::string> log = fixture.log->taken();
        const auto forgetting = std::find(log.begin(), log.end(), "start_forgetting_token with a token");
        // Runs other than device_removed must leave the token, the setting and the saved settings
        // untouched.
        if (!c.forgotten) {
            EXPECT_EQ(forgetting, log.end());
            EXPECT_TRUE(fixture.home_services.saved_settings.empty());
            EXPECT_TRUE(studio->account->sign_in.token);
            continue;
        }
        // The service that refused the token is not told to forget it. The
        // forgetting's own events, then "changed", applied once the
        // computer is signed out and the setting saved.
        ASSERT_NE(forgetting, log.end());
        // Between the forgetting call and the last two job result calls, only the forgetting's
        // event and the appended changed event are applied, in that order.
        EXPECT_EQ(std::vector<std::string>(forgetting + 1, log.end() - 2),
                  (std::vector<std::string>{"apply_account_event 1", "apply_account_event 2"}));
        EXPECT_FALSE(studio->account->sign_in.token);
        EXPECT_FALSE(studio->account->sign_in.summary);
        EXPECT_EQ(studio->account->sign_in.phase, SignInPhase::not_connected);
        EXPECT_FALSE(studio->settings.account_connected);
        ASSERT_EQ(fixture.home_services.saved_settings.size(), 1u);
        EXPECT_FALSE(fixture.home_services.saved_settings[0].account_connected);
    }
}

TEST(AccountResults, AFailedSettingsSaveDoesNotStopTheForgetting) {
    testing::StudioFixture fixture;
    // With the save made to fail, the save's own problem message sits just before the removed
    // status. The token is still gone, and the pass still reaches its last call.
    fixture.home_services.save_failure = "Read-only file system";
    auto studio = open_connected(fixture);
    fixture.account_services.sync_reports = {SyncReport{SyncRunOutcome::device_removed, 0, 0, 0, false}};
    studio->follow_account();
    ASSERT_GE(studio->status.size(), 2u);
    EXPECT_EQ(studio->status[studio->status.size() - 2],
              "The settings could not be saved: Read-only file system");
    EXPECT_FALSE(studio->account->sign_in.token);
    EXPECT_EQ(fixture.log->taken().back(), "receive_job_result");
}

TEST(AccountResults, DivergencesAfterAMergeAreJournalled) {
    struct Case {
        SyncReport report;
        bool line;
    };
    // Divergences are journalled whenever something was received, even from a failed run; nothing
    // received or nothing diverged writes no line.
    const Case cases[] = {
        {{SyncRunOutcome::completed, 3, 1, 2, false}, true},
        {{SyncRunOutcome::failed, 3, 0, 2, false}, true},
        {{SyncRunOutcome::completed, 0, 1, 2, false}, false},
        {{SyncRunOutcome::completed, 3, 1, 0, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.received);
        testing::StudioFixture fixture;
        const auto journal = fixture.folder / "journal";
        ASSERT_TRUE(journal::open(journal, 64 << 20, 2));
        auto studio = open_connected(fixture);
        report_sync_run(*studio, c.report, "Song");
        const std::string text = journal_text(journal);
        EXPECT_EQ(text.find(" I synchronisation: 2 places diverged after a merge\n") != std::string::npos, c.line)
            << text;
        // find equal to rfind means the divergence line appears at most once.
        EXPECT_EQ(text.find("places diverged"), text.rfind("places diverged"));
    }
}

TEST(AccountResults, AnUnreachableAccountIsToldOnceAndJournalledWithItsReason) {
    testing::StudioFixture fixture;
    const auto journal = fixture.folder / "journal";
    ASSERT_TRUE(journal::open(journal, 64 << 20, 2));
    auto studio = open_connected(fixture);
    // The offline flag lives in the sync state; without one, every unasked offline run would be
    // told.
    studio->sync = SyncState{};
    const std::string offline =
        "Morvalet cannot reach your account. Keep working: this project syncs when you are back online.";
    // The sixth field is the failure text, which goes into the warning line.
    SyncReport unreachable{SyncRunOutcome::offline, 0, 0, 0, false, "the service cannot be reached"};
    report_sync_run(*studio, unreachable, "Song");
    ASSERT_EQ(studio->status.size(), 1u);
    EXPECT_EQ(studio->status.back(), offline);
    EXPECT_NE(journal_text(journal).find(" W synchronisation: the sync run of Song failed: the service cannot be reached\n"),
              std::string::npos)
        << journal_text(journal);
    // The retries a minute later say nothing more, until a run succeeds.
    report_sync_run(*studio, unreachable, "Song");
    EXPECT_EQ(studio->status.size(), 1u);
    // A completed run clears the flag, so the following unreachable run is told again.
    report_sync_run(*studio, {SyncRunOutcome::completed, 0, 0, 0, false, std::nullopt}, "Song");
    report_sync_run(*studio, unreachable, "Song");
    EXPECT_EQ(studio->status.size(), 2u);
    // Asking with sync now bypasses the flag, so the status count grows each time.
    unreachable.asked_with_sync_now = true;
    report_sync_run(*studio, unreachable, "Song");
    EXPECT_EQ(studio->status.size(), 3u) << "asked for, it is told each time";
}

TEST(AccountResults, FailedDownloadsSayWhy) {
    struct Case {
        std::uint8_t kind;
        std::optional<std::string> detail;
        std::string reason;
    };
    const std::string offline = "Morvalet cannot reach your account. Try again when you are online.";
    const std::string update = "It needs a newer Morvalet. Update Morvalet and try again.";
    const std::string other = "Something unexpected happened and nothing was kept. Try again.";
    const std::string disk = "The files could not be written on this computer. Check its free space and try again.";
    // Kinds are given as raw values cast to CloudErrorKind; many of them, including the largest,
    // are expected to reach the generic reason through the default branch.
    const Case cases[] = {
        {0, std::nullopt, offline},
        {2, std::nullopt, offline},
        {9, std::nullopt, offline},
        {1, std::nullopt, update},
        {16, "made with a newer Morvalet", update},
        {3, std::nullopt, "This computer was removed from your account. Connect it again in Settings."},
        {5, std::nullopt, "Your account has no plan. Choose one on your account page."},
        {10, std::nullopt, "It is no longer in your account."},
        {15, "a chunk does not match its hash", "The download arrived damaged, so none of it was kept. Try again."},
        {17, "disk full", disk + " (disk full)"},
        {17, std::nullopt, disk},
        {4, std::nullopt, other},
        {6, std::nullopt, other},
        {7, std::nullopt, other},
        {8, std::nullopt, other},
        {11, std::nullopt, other},
        {12, std::nullopt, other},
        {13, std::nullopt, other},
        {14, "it stopped unexpectedly", other},
        {18, std::nullopt, other},
        {21, std::nullopt, other},
        {40, std::nullopt, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        testing::StudioFixture fixture;
        fixture.with_project = false;
        fixture.settings.account_connected = true;
        auto studio = open_connected(fixture);
        // The fixture holds a single download outcome: a failure of the project named Demo.
        fixture.account_services.downloads = {
            download_outcome::Failed{static_cast<CloudErrorKind>(c.kind), c.detail, "Demo"}};
        const std::size_t before = studio->status.size();

        EXPECT_TRUE(studio->follow_account());
        EXPECT_EQ(new_statuses(*studio, before),
                  std::vector<std::string>{"Demo was not downloaded: " + c.reason});
        // Only a refusal of this computer forgets it, and without the
        // removed message: the reason says so.
        const bool forgotten = c.kind == 3;
        EXPECT_EQ(!studio->account->sign_in.token, forgotten);
        EXPECT_EQ(studio->settings.account_connected, !forgotten);
        EXPECT_EQ(fixture.home_services.saved_settings.size(), forgotten ? 1u : 0u);
    }
}

TEST(AccountResults, ADownloadedProjectJoinsTheListsAndOpens) {
    testing::StudioFixture fixture;
    fixture.with_project = false;
    auto studio = open_connected(fixture);
    // The folder is named by a remote id under the projects folder, as a downloaded project would
    // be.
    const std::filesystem::path folder = fixture.home_folders().projects / "remote-id";
    fixture.account_services.downloads = {download_outcome::Downloaded{folder, "Demo"}};
    // Thread names are cleared so only threads started by the report are compared: reading the
    // lists first, then opening the project.
    fixture.thread_names->clear();
    const std::size_t before = studio->status.size();

    EXPECT_TRUE(studio->follow_account());
    EXPECT_EQ(new_statuses(*studio, before), std::vector<std::string>{"Downloaded Demo."});
    EXPECT_EQ(*fixture.thread_names, (std::vector<std::string>{"process-reading-projects", "process-opening"}));
}

}  // namespace account_results_test
}  // namespace morvalet::studio
