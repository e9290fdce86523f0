/*
 * Checks the scheduling and conclusion rules case by case, then the host that carries a
 * synchronisation run's questions over a channel to a thread standing in for the studio's, then
 * CloudAccountServices end to end against a scripted fake service, a held transport and a fake
 * keyring on a private bus. Background results only arrive when the studio-side methods are called
 * again, so each test polls handle_account_results or receive_job_results inside eventually until
 * the awaited state shows. Tests that touch the keyring set the session bus address first and
 * unset it at the end.
 */
#include "application/account/account_services.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "base/temporary_folder_for_tests.hpp"
#include "cloud/fake_keyring_for_tests.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "cloud/token_store.hpp"
#include "platform/paths/application.hpp"
#include "platform/process/private_bus_for_tests.hpp"

namespace morvalet::cloud {
namespace account_services_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each case isolates one rule: an empty schedule is due because nothing holds it back, the 30- and
// 5-second bounds are inclusive, a recent change beats the 30-second rule, a person's ask
// overrides the waiting time while a plain ask does not, and the waiting time outranks an old
// change.
TEST(SyncSchedule, StartsARunByTheFirstRuleThatApplies) {
    // One instant serves every case, so the exact boundaries at 30 and 5 seconds are not shifted
    // by a second clock reading.
    const studio::Instant now = Clock::now();
    struct Case {
        SyncSchedule schedule;
        bool due;
        const char* why;
    };
    const Case cases[] = {
        {{}, true, "never ran"},
        {{.last_run_ended = now - 29s}, false, "ran 29 seconds ago"},
        {{.last_run_ended = now - 30s}, true, "ran 30 seconds ago"},
        {{.changed_at = now - 4500ms, .last_run_ended = now - 1s}, false, "changed 4.5 seconds ago"},
        {{.changed_at = now - 5s, .last_run_ended = now - 1s}, true, "changed 5 seconds ago"},
        {{.requested = true, .not_before = now + 10s}, false, "asked while waiting"},
        {{.requested = true, .requested_by_person = true, .not_before = now + 10s}, true, "the person asked"},
        {{.not_before = now + 10s, .changed_at = now - 50s}, false, "waiting after a failure"},
        {{.requested = true, .last_run_ended = now}, true, "asked"},
    };
    // The why text is streamed into the failure message so a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(sync_run_due(c.schedule, now), c.due) << c.why;
}

TEST(SyncConclusion, TurnsFailuresIntoPausesAndWaits) {
    // A run without a failure concludes as completed and copies its counts: received 2 stays
    // received, edits_sent 3 becomes sent, and asked_by_person true becomes asked_with_sync_now.
    SyncOutcome outcome;
    outcome.received = 2;
    outcome.edits_sent = 3;
    const SyncConclusion done = conclude_sync_run(outcome, true);
    ASSERT_TRUE(done.report);
    EXPECT_EQ(done.report->outcome, studio::SyncRunOutcome::completed);
    EXPECT_EQ(done.report->received, 2U);
    EXPECT_EQ(done.report->sent, 3U);
    EXPECT_TRUE(done.report->asked_with_sync_now);

    outcome.failure = CloudError::of(CloudError::Kind::Unreachable, "refused");
    // An unreachable service is retried after 60 seconds.
    EXPECT_EQ(conclude_sync_run(outcome, false).wait, 60s);
    outcome.failure = CloudError::of(CloudError::Kind::LeftAlone);
    // The service's own waiting time, however long.
    for (const std::uint64_t seconds : {90ULL, 172'800ULL, 40ULL * 365 * 86'400}) {
        // The LeftAlone count is taken as whole seconds; forty years, 1,261,440,000 seconds, still
        // fits exactly.
        outcome.failure->count = seconds;
        EXPECT_EQ(conclude_sync_run(outcome, false).wait, std::chrono::seconds(seconds));
    }
    // A count too large for std::chrono::seconds saturates at its maximum rather than wrapping
    // into a short or negative wait.
    outcome.failure->count = UINT64_MAX;
    EXPECT_EQ(conclude_sync_run(outcome, false).wait, std::chrono::seconds::max());
    outcome.failure = CloudError::of(CloudError::Kind::NotSignedIn);
    // A service that no longer knows this device reports device_removed rather than a pause.
    EXPECT_EQ(conclude_sync_run(outcome, false).report->outcome, studio::SyncRunOutcome::device_removed);
    outcome.failure = CloudError::of(CloudError::Kind::NoSuchProject);
    // A project gone from the service stops keeping, pauses with Gone and waits 600 seconds.
    const SyncConclusion gone = conclude_sync_run(outcome, false);
    EXPECT_TRUE(gone.stop_keeping);
    EXPECT_TRUE(gone.pause && std::holds_alternative<studio::sync_pause::Gone>(*gone.pause));
    EXPECT_EQ(gone.wait, 600s);
    outcome.failure = CloudError::of(CloudError::Kind::Stopped);
    // A run told to stop yields no report at all, so nothing is shown for it.
    EXPECT_FALSE(conclude_sync_run(outcome, false).report);

    // A run without a thread is tried again in a minute, not paused.
    SyncOutcome unstarted;
    // failed_with without a failure stands for a run that never started.
    unstarted.failed_with = "no thread to run it on: Resource temporarily unavailable";
    const SyncConclusion again = conclude_sync_run(unstarted, true);
    EXPECT_EQ(again.wait, 60s);
    EXPECT_FALSE(again.pause);
    ASSERT_TRUE(again.report);
    EXPECT_EQ(again.report->outcome, studio::SyncRunOutcome::offline);
}

TEST(StudioSyncHost, AsksTheStudiosThreadAndWaitsForItsAnswers) {
    // The receiver stays on the test's side and plays the studio; the host only holds the sender
    // and the shared stop flag.
    auto [sender, receiver] = ring::make_channel<SyncRequest>();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    StudioSyncHost host("/projects/p", "id", 4, sender, stop);
    EXPECT_EQ(host.creator(), 4U);
    std::thread studio([&receiver] {
        // Exactly three requests are answered, one per host call below, after which the thread
        // returns; it also returns if the channel yields nothing.
        for (int answered = 0; answered < 3;) {
            auto request = receiver.receive();
            if (!request) return;
            ++answered;
            // if constexpr picks the reply by the request's type; the last branch is the merge
            // request and echoes the pulled cursor, so 8 makes the round trip.
            std::visit(
                [](auto& asked) {
                    using Asked = std::decay_t<decltype(asked)>;
                    if constexpr (std::is_same_v<Asked, SyncRequest::ProjectName>) {
                        asked.reply.send(std::string("Song"));
                    } else if constexpr (std::is_same_v<Asked, SyncRequest::Unsent>) {
                        asked.reply.send(UnsentHistory{});
                    } else {
                        MergeOutcome outcome;
                        outcome.cursor = asked.pulled.cursor;
                        asked.reply.send(outcome);
                    }
                },
                request->asked);
        }
    });
    // Each call blocks until the studio thread has replied.
    EXPECT_EQ(host.project_name(), "Song");
    EXPECT_TRUE(host.unsent_history({}).transactions.empty());
    PulledHistory pulled;
    pulled.cursor = 8;
    auto merged = host.take_pulled_history(std::move(pulled));
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(merged->cursor, 8U);
    // Joined before the flag is set, so nobody is left to answer.
    studio.join();
    // No answer comes once the project's synchronisation is told to stop.
    stop->store(true);
    // With stop set the host answers for itself: the fallback name and a Stopped error for the
    // merge.
    EXPECT_EQ(host.project_name(), "Untitled");
    EXPECT_EQ(host.take_pulled_history({}).error().kind, CloudError::Kind::Stopped);
}

// Polls `done` for up to ten seconds.
template <class Done>
bool eventually(Done done) {
    // done is checked before each sleep, so a condition already true returns at once; false comes
    // only after 1000 failed checks.
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(CloudAccountServices, AskForTheAccountsPlanAndProjectsOnJobs) {
    testing::FakeService service;
    // Answers are served in order: the summary, the project list, then a 401 for the later summary
    // ask.
    service.script(R"([{"status":200,"body":"{\"email\":\"me@example.org\",\"state\":\"read-only\",\"readOnlyUntil\":\"2027\"}"},
                       {"status":200,"body":"{\"projects\":[{\"id\":\"p\",\"name\":\"Song\",\"bytes\":3}]}"},
                       {"status":401}])");
    CloudAccountServices services;
    auto account = services.new_account();
    account->account_address = service.address();
    account->sync_address = service.address();
    account->sign_in.token = "token";
    account->sign_in.phase = studio::SignInPhase::connected;
    auto processes = std::make_shared<processes::ProcessList>();
    // forced asks regardless of when the summary was last asked.
    services.start_asking_account(*account, processes, true);
    ASSERT_TRUE(eventually([&] {
        // Results are only taken when this is called, so it is polled until the summary appears.
        services.handle_account_results(*account, processes);
        return account->sign_in.summary.has_value();
    }));
    EXPECT_EQ(account->sign_in.summary->email, "me@example.org");
    EXPECT_TRUE(std::holds_alternative<studio::account_plan::ReadOnly>(account->sign_in.summary->plan));

    studio::AccountProjectsSlot slot;
    const studio::CloudClient client{service.address(), std::string("token"), account->transport, account->pause};
    // No earlier list exists, so this ask is due at once.
    services.ask_account_if_due(slot, client, processes);
    ASSERT_TRUE(eventually([&] { return services.receive_job_results(slot); }));
    ASSERT_TRUE(slot.projects);
    EXPECT_EQ(slot.projects->at(0).name, "Song");
    EXPECT_EQ(slot.projects->at(0).bytes, 3U);

    // A summary answered with 401: this computer is no longer known, so it
    // is forgotten without telling the service.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/morvalet-test-bus", 1);
    // This ask meets the scripted 401; the bus address set above points nowhere, so the keyring
    // removal cannot reach the session's real keyring.
    services.start_asking_account(*account, processes, true);
    std::vector<studio::AccountEvent> events;
    ASSERT_TRUE(eventually([&] {
        events = services.handle_account_results(*account, processes);
        return !events.empty();
    }));
    // The token is dropped (changed), the connection ends (disconnected), and the trouble is shown
    // (changed).
    EXPECT_EQ(events, (std::vector{studio::AccountEvent::changed, studio::AccountEvent::disconnected,
                                   studio::AccountEvent::changed}));
    EXPECT_FALSE(account->sign_in.token);
    ASSERT_TRUE(account->sign_in.trouble);
    EXPECT_TRUE(std::holds_alternative<studio::account_trouble::Removed>(*account->sign_in.trouble));
    // Gives a stray forget request time to arrive before the requests are counted.
    std::this_thread::sleep_for(100ms);
    const auto seen = service.seen();
    // The token travels as a bearer Authorization header.
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer token");
    EXPECT_EQ(seen.size(), 3U) << "nobody is told to forget a token the service does not know";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// An answer that does not read ends the check: the plan is no longer shown
// as being checked, until a later ask brings a summary.
TEST(CloudAccountServices, ASummaryThatDoesNotReadEndsTheCheck) {
    testing::FakeService service;
    // The first body breaks off mid-object, so it cannot be read.
    service.script(R"([{"status":200,"body":"{\"email\":"},
                       {"status":200,"body":"{\"email\":\"me@example.org\",\"state\":\"none\"}"}])");
    CloudAccountServices services;
    auto account = services.new_account();
    account->account_address = service.address();
    account->sign_in.token = "token";
    account->sign_in.phase = studio::SignInPhase::connected;
    auto processes = std::make_shared<processes::ProcessList>();
    services.start_asking_account(*account, processes, true);
    std::vector<studio::AccountEvent> events;
    ASSERT_TRUE(eventually([&] {
        events = services.handle_account_results(*account, processes);
        return !events.empty();
    }));
    EXPECT_EQ(events, std::vector{studio::AccountEvent::changed});
    EXPECT_TRUE(account->sign_in.summary_failed);
    EXPECT_FALSE(account->sign_in.summary);
    // An unreadable summary marks summary_failed but does not disconnect.
    EXPECT_EQ(account->sign_in.phase, studio::SignInPhase::connected);

    // The next forced ask reads the second answer and clears the failed mark.
    services.start_asking_account(*account, processes, true);
    ASSERT_TRUE(eventually([&] {
        services.handle_account_results(*account, processes);
        return account->sign_in.summary.has_value();
    }));
    EXPECT_FALSE(account->sign_in.summary_failed);
}

// Takes the answer of the account ask that runs, and whether it changed
// the list.
bool take_projects_answer(CloudAccountServices& services, studio::AccountProjectsSlot& slot) {
    // changed keeps the last poll's value, which is the poll that took the answer, since polling
    // stops once no ask is running.
    bool changed = false;
    EXPECT_TRUE(eventually([&] {
        changed = services.receive_job_results(slot);
        return !services.asking_for_projects();
    }));
    return changed;
}

TEST(CloudAccountServices, TheProjectListIsAskedEveryMinuteAndChangesOnlyWhenItDiffers) {
    testing::FakeService service;
    const std::string song = R"({\"id\":\"p\",\"name\":\"Song\",\"createdAt\":\"2026-03-01\",\"bytes\":3,\"cursor\":4})";
    const std::string renamed = R"({\"id\":\"p\",\"name\":\"Tune\",\"createdAt\":\"2026-03-01\",\"bytes\":3,\"cursor\":4})";
    const std::string pushed = R"({\"id\":\"p\",\"name\":\"Tune\",\"createdAt\":\"2026-03-01\",\"bytes\":3,\"cursor\":5})";
    const auto listed = [](const std::string& project) {
        return R"({"status":200,"body":"{\"projects\":[)" + project + R"(]}"})";
    };
    // Six answers: the same list twice, a rename, a cursor move, a 403, then the moved list again.
    service.script("[" + listed(song) + "," + listed(song) + "," + listed(renamed) + "," + listed(pushed) +
                   R"(,{"status":403,"body":"{\"error\":\"forbidden\"}"},)" + listed(pushed) + "]");
    Clock::time_point now = Clock::now();
    // The services read now through this lambda, so ask_at moves time forward without waiting.
    CloudAccountServices services([&now] { return now; });
    auto processes = std::make_shared<processes::ProcessList>();
    const studio::CloudClient client{service.address(), std::string("token"), service.network(), service.pause};
    studio::AccountProjectsSlot slot;
    const auto ask_at = [&](std::chrono::seconds after) {
        now += after;
        services.ask_account_if_due(slot, client, processes);
    };

    ask_at(0s);
    // Listing the projects gets no row in the process list.
    EXPECT_TRUE(processes->rows().empty()) << "the ask is never listed";
    EXPECT_TRUE(take_projects_answer(services, slot)) << "the first list";
    ASSERT_TRUE(slot.projects);
    ASSERT_EQ(slot.projects->size(), 1u);
    const studio::RemoteProject first = slot.projects->front();
    EXPECT_EQ(first.created_at, "2026-03-01");
    EXPECT_EQ(first.cursor, 4u);

    // 59 seconds after the first ask is not yet due; one more second makes it 60.
    ask_at(59s);
    EXPECT_FALSE(services.asking_for_projects()) << "not yet a minute";
    ask_at(1s);
    // An equal list leaves the slot's value as it was and reports no change.
    EXPECT_FALSE(take_projects_answer(services, slot)) << "the same list again";
    EXPECT_EQ(slot.projects->front(), first);
    ask_at(60s);
    EXPECT_TRUE(take_projects_answer(services, slot)) << "renamed";
    EXPECT_EQ(slot.projects->front().name, "Tune");
    ask_at(60s);
    // A cursor moving from 4 to 5 alone counts as a change.
    EXPECT_TRUE(take_projects_answer(services, slot)) << "only its cursor moved";
    EXPECT_EQ(slot.projects->front().cursor, 5u);

    // A failed ask shows nothing and keeps the list; the next one still
    // waits its minute.
    ask_at(60s);
    // The 403 changes nothing and leaves the cursor-5 list in place.
    EXPECT_FALSE(take_projects_answer(services, slot));
    EXPECT_EQ(slot.projects->front().cursor, 5u);
    // The minute counts from the failed ask too, so one second later nothing is asked.
    ask_at(1s);
    EXPECT_FALSE(services.asking_for_projects());
    ask_at(59s);
    EXPECT_FALSE(take_projects_answer(services, slot));
    // One request per scripted answer: none of the calls that were not due reached the service.
    EXPECT_EQ(service.seen().size(), 6u);
}

// A service that answers nothing until it is let go, then cannot be
// reached: the download's thread is surely still at work when it is
// cancelled.
class HeldTransport final : public network::Transport {
public:
    // Each request is counted and wakes waiters, then blocks until release, and then fails as
    // unreachable.
    network::Result<network::HttpAnswer> send(const network::Exchange&) override {
        std::unique_lock lock(mutex_);
        ++sent_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        return std::unexpected(network::NetworkError::unreachable("let go"));
    }
    // Returns once some thread has entered send, so the caller knows the download is mid-request.
    void wait_for_a_request() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return sent_ > 0; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    // Guards sent_ and released_; changed_ signals both a new request and the release.
    std::mutex mutex_;
    std::condition_variable changed_;
    int sent_ = 0;
    bool released_ = false;
};

TEST(CloudAccountServices, ADownloadCancelledFromTheProcessListGivesNoOutcome) {
    CloudAccountServices services;
    auto processes = std::make_shared<processes::ProcessList>();
    auto transport = std::make_shared<HeldTransport>();
    const studio::CloudClient client{"https://sync.example", std::string("token"), transport,
                                     std::make_shared<testing::RecordingPause>()};
    const base::testing::TemporaryFolder projects_folder;
    studio::AccountProjectsSlot slot;
    const studio::RemoteProject project{"0123456789abcdef0123456789abcdef", "Song", 3, std::nullopt, 0};
    // The first start claims the one download slot.
    ASSERT_EQ(services.start_project_download(slot, client, project, projects_folder.path(), 7, processes),
              studio::DownloadStart::started);
    // A second start while the first runs is refused, not queued.
    EXPECT_EQ(services.start_project_download(slot, client, project, projects_folder.path(), 7, processes),
              studio::DownloadStart::another_running)
        << "one at a time";
    // Cancelling only after the request is held ensures the thread is still running when the
    // cancel lands.
    transport->wait_for_a_request();
    EXPECT_FALSE(services.receive_job_result(slot).has_value()) << "still running";
    const auto rows = processes->rows();
    ASSERT_EQ(rows.size(), 1u);
    // The cancel goes through the process list, as the person would do it.
    ASSERT_TRUE(processes->request_cancel(rows[0].id));
    EXPECT_TRUE(processes->rows().empty()) << "its row goes at once";

    // The cancel leaves the slot with no download and reports no outcome.
    EXPECT_FALSE(services.receive_job_result(slot).has_value());
    EXPECT_FALSE(slot.download.has_value());
    // Whatever the thread ends with, nothing is reported afterwards.
    transport->release();
    // Once the thread ends, its unreachable result is still not reported.
    ASSERT_TRUE(eventually([&] { return rows[0].process->ended(); }));
    EXPECT_FALSE(services.receive_job_result(slot).has_value());
    // No project is made; only its partial folder stays, for a later bring
    // to take up from.
    EXPECT_FALSE(std::filesystem::exists(projects_folder.path() / project.id)) << "no project is made";
    // Any entry left in the folder must be the partial one.
    for (const auto& entry : std::filesystem::directory_iterator(projects_folder.path()))
        EXPECT_EQ(entry.path().filename(), project.id + ".partial");
}

TEST(CloudAccountServices, ConnectWithTheTokenInTheKeyringAndForgetIt) {
    system_appearance::testing::PrivateBus bus;
    testing::FakeKeyring keyring(bus.address());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    // The token is written through a store on the same private bus before the services start.
    TokenStore store(std::string(paths::application_identifier), bus.address());
    ASSERT_TRUE(store.write_token("kept-token"));

    testing::FakeService service;
    // Only one answer is scripted: the summary asked for on connecting.
    service.script(R"([{"status":200,"body":"{}"}])");
    CloudAccountServices services;
    auto account = services.new_account();
    account->account_address = service.address();
    auto processes = std::make_shared<processes::ProcessList>();
    // The phase changes at once; the token itself is read on a job.
    services.start_opening_keeper(*account, processes);
    EXPECT_EQ(account->sign_in.phase, studio::SignInPhase::opening_keeper);
    std::vector<studio::AccountEvent> events;
    ASSERT_TRUE(eventually([&] {
        events = services.handle_account_results(*account, processes);
        return !events.empty();
    }));
    // connected comes first among the events.
    EXPECT_EQ(events.front(), studio::AccountEvent::connected);
    EXPECT_EQ(account->sign_in.token, "kept-token");
    EXPECT_EQ(account->sign_in.phase, studio::SignInPhase::connected);

    // Signing out is immediate; the keyring removal and the service request follow on a job.
    events = services.start_forgetting_token(*account, processes, account->sign_in.token);
    EXPECT_EQ(events, (std::vector{studio::AccountEvent::changed, studio::AccountEvent::disconnected}));
    EXPECT_FALSE(account->sign_in.token);
    ASSERT_TRUE(eventually([&] {
        // A read that succeeds and holds no token means the entry was removed.
        auto read = store.read_token();
        return read && !read->has_value();
    }));
    // The summary was asked for at once on connecting; the service is told
    // to forget this device with the kept token.
    const auto deleted = [&]() -> std::optional<testing::SeenRequest> {
        for (const testing::SeenRequest& request : service.seen())
            if (request.method == "DELETE") return request;
        return std::nullopt;
    };
    ASSERT_TRUE(eventually([&] { return deleted().has_value(); }));
    EXPECT_EQ(deleted()->path, "/api/devices/self");
    EXPECT_EQ(deleted()->header("Authorization"), "Bearer kept-token");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace account_services_test
}  // namespace morvalet::cloud
