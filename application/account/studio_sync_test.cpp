/*
 * Drives a real studio against `FakeService` and checks what the runs it starts send, merge and
 * record. `KeptProject` opens a studio with a kept cloud link, a token and a monotonic clock the
 * test sets by hand. `Remote` is a second `SyncHost` that answers from its own history on the
 * calling thread and pushes changes to the same service. The tests repeat studio passes through
 * `base::testing::eventually` and then inspect the service's seen requests, the cloud link on disk
 * and the studio's sync pause.
 */
#include <gtest/gtest.h>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "cloud/cloud_link.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "cloud/history_exchange.hpp"
#include "cloud/song_history_for_tests.hpp"
#include "application/account/account_services.hpp"
#include "cloud/synchronisation.hpp"
#include "document/project/project_lock.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::cloud {
namespace studio_sync_test {

using namespace std::chrono_literals;

// The test song with one tempo change on top, so there is an unsent edit whose request body holds
// "set-tempo".
versioning::History edited_song() {
    versioning::History history = testing::song_history(4);
    EXPECT_TRUE(versioning::perform_command(history, command::edit::SetTempo{101}, studio::testing::fixture_now_ms));
    return history;
}

TEST(StudioSynchronisation, SendsAKeptProjectsEditsWhenTheStudioAsksOnItsPasses) {
    studio::testing::StudioFixture fixture;
    testing::FakeService service;
    CloudAccountServices services;
    const std::filesystem::path song = fixture.folder.path() / "song";
    // Replaces the fixture's project with the edited song, created in the `song` folder that the
    // link below is written for.
    fixture.home_services.make = [&] {
        studio::HomePrepared made = fixture.prepared();
        made.project.open = document::OpenProject::create(
            std::make_unique<document::VersionedHistory>(edited_song()), song, made.processes);
        return made;
    };
    studio::StudioEnvironment environment = fixture.environment();
    environment.account = &services;
    auto opened = studio::Studio::open({}, environment);
    ASSERT_TRUE(opened.has_value());
    studio::Studio& studio = **opened;
    const std::string identity = studio.project.open->identity();
    // The link is written before the account has an address and token; only the passes below start
    // a run.
    CloudLink link = fresh_link(song, identity);
    link.keeping = true;
    ASSERT_TRUE(write_cloud_link(link));
    ASSERT_TRUE(studio.account);
    studio.account->sync_address = service.address();
    studio.account->sign_in.token = "token";

    const bool finished = base::testing::eventually([&] {
        studio.follow_account();
        // Done once a run has ended, which leaves the sync state without a job, and the service
        // has seen at least one request.
        return studio.sync && !studio.sync->job && !service.seen().empty();
    }, 10ms);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(studio.sync->keeping);
    EXPECT_FALSE(studio.sync->pause);
    const auto seen = service.seen();
    // The run's first request goes to this project's own path.
    EXPECT_EQ(seen.front().path, "/projects/" + identity);
    const bool posted = std::any_of(seen.begin(), seen.end(), [](const testing::SeenRequest& request) {
        return request.method == "POST" && request.body.find("set-tempo") != std::string::npos;
    });
    EXPECT_TRUE(posted);
    // After the run, the link on disk shows the project announced, nothing pending and the cursor
    // at 1.
    auto written = read_cloud_link(song, identity);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->announced);
    EXPECT_FALSE(written->pending);
    EXPECT_EQ(written->cursor, 1U);
}

// Another computer with the same song, which reaches the service through
// runs of its own.
class Remote final : public SyncHost {
public:
    Remote(std::filesystem::path folder, std::string identity) : folder_(std::move(folder)), identity_(std::move(identity)) {
        std::filesystem::create_directories(folder_);
        // A store is opened under the folder before any run, so each later run finds it.
        EXPECT_TRUE(store::Store::open(folder_ / "objects").has_value());
        history = testing::song_history(9);
    }
    std::filesystem::path project_folder() override { return folder_; }
    std::string project_identity() override { return identity_; }
    std::string project_name() override { return versioning::current_project(history).name; }
    std::uint64_t creator() override { return history.stored.creator; }
    UnsentHistory unsent_history(const Known& known) override { return collect_document_transactions(history, known); }
    // Merges straight into `history`, with no channel or waiting, unlike the studio's host.
    CloudResult<MergeOutcome> take_pulled_history(PulledHistory pulled) override {
        return merge_pulled_history(std::move(pulled), history, studio::testing::fixture_now_ms);
    }
    // One blocking run with the same token the studio uses, under a fresh process.
    SyncOutcome synchronise(const testing::FakeService& service) {
        processes::Process process{{}, {}};
        return run_synchronisation(service.client("token"), *this, process);
    }

    versioning::History history;

private:
    std::filesystem::path folder_;
    std::string identity_;
};

// A studio with a kept project open and this computer connected, its
// monotonic clock in the test's hands.
struct KeptProject {
    // With `saveable` false the project is made with `create` in a `song` folder, which the tests
    // use as a project that cannot be saved.
    explicit KeptProject(bool saveable) {
        fixture.home_services.make = [this, saveable] {
            studio::HomePrepared made = fixture.prepared();
            auto history = std::make_unique<document::VersionedHistory>(edited_song());
            made.project.open = saveable ? document::OpenProject::new_from_parts(std::move(history),
                                                                                  fixture.folder.path(), made.processes)
                                         : document::OpenProject::create(std::move(history),
                                                                         fixture.folder.path() / "song", made.processes);
            return made;
        };
        studio::StudioEnvironment environment = fixture.environment();
        environment.account = services.get();
        auto opened = studio::Studio::open({}, environment);
        EXPECT_TRUE(opened.has_value());
        studio = std::move(*opened);
        // Every pass reads `now`, so a test moves time only by changing that field.
        studio->clocks.monotonic = [this] { return now; };
        identity = studio->project.open->identity();
        // The link is written into the project's folder, so the folder is created first.
        std::filesystem::create_directories(studio->project.open->folder());
        CloudLink link = fresh_link(studio->project.open->folder(), identity);
        link.keeping = true;
        EXPECT_TRUE(write_cloud_link(link));
        studio->account->sync_address = service.address();
        studio->account->sign_in.token = "token";
    }

    // Passes of the loop until `done` holds; false when the hang deadline
    // passed first.
    bool passes_until(const std::function<bool()>& done, bool saving = true) {
        return base::testing::eventually([&] {
            // With `saving` off, no save is started or collected, so a test can stop on the pass
            // where a merge has only begun.
            studio->follow_account();
            if (saving) studio->keep_project_saved();
            return done();
        }, 10ms);
    }
    bool running() const { return studio->sync && studio->sync->job.has_value(); }
    // Counts requests for batches after a cursor; a higher count than before means another pull,
    // so another run, has happened.
    std::size_t pulls() const {
        std::size_t count = 0;
        for (const auto& request : service.seen())
            if (request.method == "GET" && request.path.find("/batches?after=") != std::string::npos) ++count;
        return count;
    }

    studio::testing::StudioFixture fixture;
    testing::FakeService service;
    // Held on the heap so a test can destroy the services apart from the studio.
    std::unique_ptr<CloudAccountServices> services = std::make_unique<CloudAccountServices>();
    std::unique_ptr<studio::Studio> studio;
    studio::Instant now = studio::Instant{} + std::chrono::hours(1);
    std::string identity;
};

// The remote pushes a rename; the studio merges it on a pass, answers the run only after the save
// is collected, and then starts another run.
TEST(StudioSynchronisation, MergesOnTheLoopAnswersOnceSavedAndAsksForTheNextRun) {
    KeptProject kept(true);
    Remote remote(kept.fixture.folder.path() / "remote", kept.identity);
    ASSERT_TRUE(versioning::perform_command(remote.history, command::edit::RenameProject{"From afar"},
                                            studio::testing::fixture_now_ms + 1000));
    ASSERT_FALSE(remote.synchronise(kept.service).failure);

    // The pass that merges does not wait for the save: it has only begun.
    bool merged = false;
    ASSERT_TRUE(kept.passes_until(
        [&] {
            if (kept.studio->song()->name != "From afar") return false;
            merged = true;
            return true;
        },
        false));
    ASSERT_TRUE(merged);
    EXPECT_TRUE(kept.studio->project.open->is_saving());
    EXPECT_TRUE(kept.running());
    // Once the save is collected the run has its answer, notes the pulled
    // cursor and ends; having received changes, it asks for another run,
    // which starts although the clock did not move.
    const std::size_t pulls = kept.pulls();
    // Passes now save, so the waiting answer is given and a further pull shows that the next run
    // began.
    ASSERT_TRUE(kept.passes_until([&] { return kept.pulls() > pulls; }));
    EXPECT_FALSE(kept.studio->project.open->unsaved_since());
    EXPECT_FALSE(kept.studio->sync->pause);
    EXPECT_GE(read_cloud_link(kept.studio->project.open->folder(), kept.identity)->cursor, 1U);
}

// A project that cannot be saved holds the merge answer until more than 60 seconds pass on the
// test's clock, and then the run ends with a disk pause.
TEST(StudioSynchronisation, TellsTheRunAProjectNotSavedWithinAMinute) {
    KeptProject kept(false);  // a project that cannot be saved
    Remote remote(kept.fixture.folder.path() / "remote", kept.identity);
    ASSERT_TRUE(versioning::perform_command(remote.history, command::edit::RenameProject{"From afar"},
                                            studio::testing::fixture_now_ms + 1000));
    ASSERT_FALSE(remote.synchronise(kept.service).failure);
    ASSERT_TRUE(kept.passes_until([&] { return kept.studio->song()->name == "From afar"; }));
    // At 60 seconds exactly the answer still waits.
    kept.now += 60s;
    // Twenty passes about 10 ms apart give the run time to react while the clock stays at exactly
    // 60 s.
    for (int pass = 0; pass < 20; ++pass) {
        kept.studio->follow_account();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(kept.running());
    // One millisecond past the minute releases the wait.
    kept.now += 1ms;
    ASSERT_TRUE(kept.passes_until([&] { return !kept.running(); }));
    ASSERT_TRUE(kept.studio->sync->pause);
    const auto* disk = std::get_if<studio::sync_pause::Disk>(&*kept.studio->sync->pause);
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->reason, "the project was not saved in time");
}

// With the project's lock held, its first save fails; the run ends with the save's own failure as
// the pause reason, and the cursor stays at 0.
TEST(StudioSynchronisation, TellsTheRunWhyTheProjectsLockCouldNotBeTaken) {
    KeptProject kept(true);
    // Someone else holds the project: its first save cannot take the lock.
    auto held = document::acquire_project_lock(kept.studio->project.open->folder());
    ASSERT_TRUE(held.has_value());
    Remote remote(kept.fixture.folder.path() / "remote", kept.identity);
    ASSERT_TRUE(versioning::perform_command(remote.history, command::edit::RenameProject{"From afar"},
                                            studio::testing::fixture_now_ms + 1000));
    ASSERT_FALSE(remote.synchronise(kept.service).failure);
    // Done only once the rename has been merged and the run has also ended.
    ASSERT_TRUE(kept.passes_until([&] { return kept.studio->song()->name == "From afar" && !kept.running(); }));
    ASSERT_TRUE(kept.studio->sync->pause);
    const auto* disk = std::get_if<studio::sync_pause::Disk>(&*kept.studio->sync->pause);
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->reason, kept.studio->project.open->last_failure());
    EXPECT_EQ(read_cloud_link(kept.studio->project.open->folder(), kept.identity)->cursor, 0U);
}

// The status line uses the name read when the run started, not a name given during the run.
TEST(StudioSynchronisation, NamesTheSongAsItWasNamedWhenTheRunStarted) {
    KeptProject kept(true);
    const std::string named = kept.studio->song()->name;
    kept.studio->follow_account();  // starts the run
    ASSERT_TRUE(kept.running());
    // Renamed while the run is still going, after it has asked for the name.
    ASSERT_TRUE(kept.studio->apply_edit(command::edit::RenameProject{"Renamed meanwhile"}));
    const std::size_t before = kept.studio->status.size();
    ASSERT_TRUE(kept.passes_until([&] { return !kept.running(); }));
    // The run adds exactly one status line.
    ASSERT_EQ(kept.studio->status.size(), before + 1);
    EXPECT_TRUE(kept.studio->status.back().starts_with("Synced " + named + ". Changes received: none."))
        << kept.studio->status.back();
}

// With no token no run starts; each case sets a plan and a pause, applies an account change and
// checks whether the pause was lifted.
TEST(StudioSynchronisation, ARenewedPlanLiftsThePauseItsEndMade) {
    KeptProject kept(false);
    kept.studio->account->sign_in.token.reset();  // no runs
    kept.studio->follow_account();
    ASSERT_TRUE(kept.studio->sync && kept.studio->sync->keeping);
    struct Case {
        studio::AccountPlan plan;
        studio::SyncPause pause;
        bool lifted;
    };
    // Only an active plan lifts a pause, and only the no-plan and read-only pauses; a limit pause
    // stays, and the other plans lift nothing.
    const Case cases[] = {
        {studio::account_plan::Active{}, studio::sync_pause::NoPlan{}, true},
        {studio::account_plan::Active{}, studio::sync_pause::ReadOnly{"2030-01-01"}, true},
        {studio::account_plan::Active{}, studio::sync_pause::Limit{}, false},
        {studio::account_plan::None{}, studio::sync_pause::NoPlan{}, false},
        {studio::account_plan::ReadOnly{}, studio::sync_pause::ReadOnly{}, false},
    };
    for (const Case& c : cases) {
        kept.studio->account->sign_in.summary = studio::AccountSummary{"a@b.example", c.plan, 0, 0};
        kept.studio->sync->pause = c.pause;
        kept.services->apply_account_event(*kept.studio, studio::AccountEvent::changed);
        // On a failure the message shows the pause's and the plan's variant indices.
        EXPECT_EQ(!kept.studio->sync->pause, c.lifted) << c.pause.index() << " " << c.plan.index();
    }
}

// The studio closes while the run waits for the project's name; the run must end without sending
// the "Untitled" fallback name.
TEST(StudioSynchronisation, NeverSendsTheStandInNameWhenTheStudioCloses) {
    auto kept = std::make_unique<KeptProject>(true);
    kept->studio->follow_account();  // starts the run, which asks for the name
    ASSERT_TRUE(kept->running());
    // Kept apart from the studio so the run's end can still be checked after the studio is gone.
    const auto process = kept->studio->sync->job->process;
    const testing::FakeService& service = kept->service;
    kept->studio.reset();
    // The services go with the studio: the question is never answered.
    kept->services.reset();
    // The result is not used; the assertion below checks the end itself.
    base::testing::eventually([&] { return process->ended(); });
    ASSERT_TRUE(process->ended());
    for (const auto& request : service.seen()) EXPECT_EQ(request.body.find("Untitled"), std::string::npos) << request.path;
}

}  // namespace studio_sync_test
}  // namespace morvalet::cloud
