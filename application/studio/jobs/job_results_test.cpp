/*
 * Tests the job results pass on a studio fixture whose monotonic clock each test sets by hand.
 * They check the step order and each timed step just before its wait, at its wait and with the
 * clock stepped back. Other tests cover file dialog answers, the socket probe on real unix sockets
 * in a temporary folder, and instrument release against an attached feeder. Tests that wait on
 * background loads poll under a hang deadline with short sleeps.
 */
#include "application/studio/jobs/job_results.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "model/project.hpp"
#include "playback/instrument_fixture_for_tests.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::studio {
namespace job_results_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A studio whose monotonic clock the test moves.
struct ClockedStudio {
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio;
    // Starts an hour past the clock's zero, so tests can set instants before it.
    Instant now = Instant{} + 1h;
    explicit ClockedStudio(bool with_project = true) {
        fixture.with_project = with_project;
        studio = fixture.open();
        // The lambda holds this object's address, so a ClockedStudio must stay where it was made.
        studio->clocks.monotonic = [this] { return now; };
    }
};

// A unix socket bound at `path` and listening, closed with the object (its
// file stays behind, as a client's that ended does).
struct BoundSocket {
    int descriptor = -1;
    explicit BoundSocket(const fs::path& path) {
        descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string text = path.string();
        text.copy(address.sun_path, sizeof address.sun_path - 1);
        // bound is true only when both bind and listen worked. Tests assert it before relying on
        // the socket.
        bound = ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(descriptor, 4) == 0;
    }
    // Closing ends the listening but leaves the file in place, so later connects to that path are
    // refused.
    ~BoundSocket() { ::close(descriptor); }
    bool bound = false;
};

TEST(JobResultsPass, RunsItsStepsInOrderEveryPass) {
    ClockedStudio clocked;
    std::vector<int> log;
    clocked.studio->on_job_step = [&log](int step) { log.push_back(step); };
    std::vector<int> expected;
    // The two passes are an hour apart, so every timer is due in the second one. Both passes still
    // log steps 1 to 22, step 13 included.
    for (int pass = 0; pass < 2; ++pass)
        for (int step = 1; step <= 22; ++step) expected.push_back(step);
    clocked.studio->handle_job_results();
    clocked.now += 1h;
    clocked.studio->handle_job_results();
    EXPECT_EQ(log, expected);
}

TEST(JobResultsPass, TimersCountWholeSecondsAndNeverFireForAFutureInstant) {
    const Instant since = Instant{} + 1h;
    struct Case {
        std::chrono::milliseconds after;
        std::chrono::seconds wait;
        bool due;
    };
    // Each pair sits just before a wait and at it: 29.9 s floors to 29 s, short of 30. A negative
    // difference is never due, even with a zero wait, while zero against zero is due.
    const std::vector<Case> cases{
        {29'900ms, 30s, false}, {30'000ms, 30s, true},   {119'999ms, 120s, false}, {120'000ms, 120s, true},
        {19'900ms, 20s, false}, {20'000ms, 20s, true},   {1'999ms, 2s, false},     {2'000ms, 2s, true},
        {-1ms, 0s, false},      {-1'000'000ms, 2s, false}, {0ms, 0s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.count());
        EXPECT_EQ(whole_seconds_passed(since + c.after, since, c.wait), c.due);
    }
}

TEST(JobResultsPass, StatusStaysFreshFor20SecondsAndIsClearedWithOneRedraw) {
    ClockedStudio clocked;
    Studio& studio = *clocked.studio;
    studio.handle_job_results();  // settle what opening left
    const Instant pushed = clocked.now;
    studio.push_status("saved");
    studio.last_status_at = pushed + 5s;  // pushed "in the future": not due
    clocked.now = pushed + 4s;
    EXPECT_FALSE(studio.expire_status());
    studio.last_status_at = pushed;
    // 19.9 s floors to 19 whole seconds, which is under the 20 s of freshness.
    clocked.now = pushed + 19'900ms;
    studio.handle_job_results();
    EXPECT_EQ(studio.last_status_at, pushed);
    clocked.now = pushed + 20s;
    // At 20 s the pass clears the status and asks for a redraw.
    EXPECT_TRUE(studio.handle_job_results());
    EXPECT_FALSE(studio.last_status_at.has_value());
    EXPECT_FALSE(studio.expire_status()) << "cleared once";
}

TEST(JobResultsPass, TwoTapsThenTwoQuietSecondsCloseTheGestureAsOneTransaction) {
    ClockedStudio clocked;
    Studio& studio = *clocked.studio;
    const auto transactions = [&] { return versioning::line_in_use(*studio.history()).session.transactions.size(); };
    // The tempo is set first, so the undo at the end has a known value to return to.
    ASSERT_TRUE(studio.apply_edit(command::edit::SetTempo{100}));
    const std::size_t before = transactions();
    const double tempo_before = studio.song()->tempo_map.tempo;
    studio.tap_tempo();
    clocked.now += 500ms;
    // Two taps 500 ms apart give 60 / 0.5 = 120 beats a minute, which is checked once the gesture
    // closes.
    studio.tap_tempo();
    ASSERT_TRUE(studio.tap_gesture_open);
    const Instant last = clocked.now;

    // 1.999 s after the last tap is one whole second, which is short of the two-second quiet wait.
    clocked.now = last + 1'999ms;
    EXPECT_FALSE(studio.close_quiet_tap());
    clocked.now = last - 1s;  // the clock went back: not due
    EXPECT_FALSE(studio.close_quiet_tap());
    EXPECT_TRUE(studio.tap_gesture_open);

    clocked.now = last + 2s;
    EXPECT_TRUE(studio.handle_job_results());
    EXPECT_FALSE(studio.tap_gesture_open);
    EXPECT_TRUE(studio.taps.empty());
    // The gesture lands as a single transaction, so one undo goes back to the tempo set above.
    EXPECT_EQ(transactions(), before + 1);
    EXPECT_DOUBLE_EQ(studio.song()->tempo_map.tempo, 120);
    studio.undo();
    EXPECT_DOUBLE_EQ(studio.song()->tempo_map.tempo, tempo_before);
}

TEST(JobResultsPass, FileDialogAnswersAlwaysEmptyThePendingDialog) {
    using Paths = std::vector<fs::path>;
    enum class Way { paths, failure_text, sender_dropped, asked_to_stop };
    // Each way of ending a dialog is tried on a fresh channel and a fresh studio.
    for (const Way way : {Way::paths, Way::failure_text, Way::sender_dropped, Way::asked_to_stop}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto [sender, receiver] = ring::make_channel<FileDialogAnswer>();
        // The dialog gets its own process so a stop can be requested of it. Its two other fields
        // stay at their defaults.
        PendingFileDialog dialog{FileDialogJob{std::move(receiver), std::make_shared<processes::Process>(processes::ProcessLabel{}, processes::ProcessFlags{})}, {}, {}};
        EXPECT_EQ(receive_file_dialog_answer(dialog), std::nullopt) << "still open";
        switch (way) {
            case Way::paths: sender.send(FileDialogAnswer{Paths{"/music/a.wav", "/music/b.wav"}, std::nullopt}); break;
            case Way::failure_text: sender.send(FileDialogAnswer::failed("no file chooser is running")); break;
            // Moving the sender into a local that ends with the block drops it without sending
            // anything.
            case Way::sender_dropped: { auto gone = std::move(sender); } break;
            case Way::asked_to_stop:
                sender.send(FileDialogAnswer{Paths{"/music/ignored.wav"}, std::nullopt});
                // The answer is already queued, but the stop request makes it read as nothing
                // chosen.
                dialog.job.process->request_stop();
                break;
        }
        ClockedStudio clocked;
        clocked.studio->file_dialog.emplace(std::move(dialog));
        FileDialogAnswer expected;
        if (way == Way::paths) expected.chosen = Paths{"/music/a.wav", "/music/b.wav"};
        if (way == Way::failure_text) expected = FileDialogAnswer::failed("no file chooser is running");
        // The dropped sender and the stopped dialog both expect a default answer, with nothing
        // chosen and no failure.
        EXPECT_EQ(receive_file_dialog_answer(*clocked.studio->file_dialog), expected);
        // The answer was taken: one more for the pass to take. A stopped
        // dialog or a vanished sender read as nothing chosen again.
        if (way == Way::paths) sender.send(FileDialogAnswer{});
        if (way == Way::failure_text) sender.send(FileDialogAnswer::failed("it could not be shown"));
        // The step returns true whenever it takes an answer, and it empties the pending dialog in
        // all four ways.
        EXPECT_TRUE(clocked.studio->take_file_dialog_answer());
        EXPECT_FALSE(clocked.studio->file_dialog.has_value());
        // A chooser that could not be run says why.
        if (way == Way::failure_text) {
            EXPECT_EQ(clocked.studio->status.back(), "No file chooser could be opened: it could not be shown");
        }
    }
}

TEST(JobResultsPass, PresenceOfferScansForARealSocketAtMostEvery30Seconds) {
    base::testing::TemporaryFolder runtime;
    // The socket path stays empty until a socket is bound there further down.
    const fs::path socket_path = runtime / "chat-ipc-0";
    { std::ofstream(runtime / "chat-ipc-1") << "not a socket"; }
    // The link points at nothing, so lstat sees a link and not a socket.
    fs::create_symlink(runtime / "nowhere", runtime / "chat-ipc-2");
    const std::vector<fs::path> candidates{runtime / "missing", runtime / "chat-ipc-1", runtime / "chat-ipc-2",
                                           socket_path};
    EXPECT_FALSE(any_socket_among(candidates)) << "a regular file, a dangling link, a missing path";
    {
        BoundSocket stale(runtime / "chat-ipc-3");
        ASSERT_TRUE(stale.bound);
        // A socket that is bound and listening takes the connect, so the probe says yes.
        EXPECT_TRUE(any_socket_among({runtime / "chat-ipc-3"}));
    }
    EXPECT_FALSE(any_socket_among({runtime / "chat-ipc-3"})) << "a socket file nobody listens behind";

    // No project open: no scan at all.
    {
        ClockedStudio closed(false);
        closed.studio->project_open = false;
        closed.studio->presence_sockets.paths = candidates;
        EXPECT_FALSE(closed.studio->offer_presence());
        EXPECT_FALSE(closed.studio->presence_sockets.examined.has_value());
    }

    ClockedStudio clocked;
    Studio& studio = *clocked.studio;
    studio.project_open = true;
    studio.presence_sockets.paths = candidates;
    // The first call scans at once because nothing was examined yet. Nothing is found, so nothing
    // flips.
    EXPECT_FALSE(studio.offer_presence());
    EXPECT_EQ(studio.presence_sockets.examined, clocked.now);

    BoundSocket socket(socket_path);
    ASSERT_TRUE(socket.bound);
    const Instant scanned = clocked.now;
    // 29.9 s after the scan is 29 whole seconds, so no rescan runs to see the new socket.
    clocked.now = scanned + 29'900ms;
    EXPECT_FALSE(studio.offer_presence()) << "not yet scanned again";
    clocked.now = scanned - 10s;
    EXPECT_FALSE(studio.offer_presence()) << "an instant in the future is not due";
    clocked.now = scanned + 30s;
    // At 30 s the rescan finds the listening socket and the offer flips to visible.
    EXPECT_TRUE(studio.offer_presence()) << "found: the offer shows";
    EXPECT_TRUE(studio.presence_offer_visible);
    EXPECT_FALSE(studio.offer_presence()) << "no flip, no redraw";

    // Found stays found; the offer goes when it is answered.
    fs::remove(socket_path);
    // A found socket is never rescanned, so removing its file changes nothing, even an hour later.
    clocked.now += 1h;
    EXPECT_FALSE(studio.offer_presence());
    EXPECT_TRUE(studio.presence_offer_visible);
    studio.settings.discord_offer_answered = true;
    // Answering the offer hides it, which is a flip, while found stays true.
    EXPECT_TRUE(studio.offer_presence());
    EXPECT_FALSE(studio.presence_offer_visible);
    EXPECT_TRUE(studio.presence_sockets.found);
}

TEST(JobResultsPass, IdleInstrumentsAreReleasedAfter120WholeSeconds) {
    ClockedStudio clocked;
    Studio& studio = *clocked.studio;
    studio.instruments.emplace(instruments::Library::open(std::nullopt, std::nullopt, studio.processes));
    auto feeder = testing::attach_feeder(studio);
    // Instruments 4 and 9 are loaded, so releasing them has something to take out of the wanted
    // set.
    studio.instruments->load_reporting(4, studio.output->feeder.sender());
    studio.instruments->load_reporting(9, studio.output->feeder.sender());
    ASSERT_TRUE(studio.instruments->wanted().contains(4));
    const Instant idle_since = clocked.now;
    // Instrument 4 is idle since the start, 9 since fifty seconds later and 12 since an hour
    // later, so each one falls due at a different instant.
    studio.idle_instruments = {{4, idle_since}, {9, idle_since + 50s}, {12, idle_since + 1h}};

    clocked.now = idle_since + 119s;
    EXPECT_FALSE(studio.release_idle_instruments());
    EXPECT_EQ(studio.idle_instruments.size(), 3u);
    // At 120 s only instrument 4 has been idle long enough, since 9 has only 70 s.
    clocked.now = idle_since + 120s;
    EXPECT_FALSE(studio.release_idle_instruments()) << "releasing never asks for a redraw";
    EXPECT_FALSE(studio.instruments->wanted().contains(4));
    EXPECT_TRUE(studio.instruments->wanted().contains(9));
    EXPECT_EQ(studio.idle_instruments.size(), 2u);
    EXPECT_FALSE(studio.idle_instruments.contains(4));
    // Nothing of 4 was with the playback: nothing to tell the feeder.
    EXPECT_FALSE(feeder.requests.try_receive().has_value());

    // Without an output the release still happens in the library.
    studio.output.reset();
    // At 170 s instrument 9 has been idle for 120 s and goes through a sender with no receiver.
    // Instrument 12's idle time is still ahead of the clock.
    clocked.now = idle_since + 170s;
    studio.release_idle_instruments();
    EXPECT_FALSE(studio.idle_instruments.contains(9));
    EXPECT_TRUE(studio.idle_instruments.contains(12));
}

TEST(JobResultsPass, CatalogueIsPolledAgainOnlyAfter30WholeSeconds) {
    base::testing::TemporaryFolder folder;
    fs::create_directories(folder / "source");
    ClockedStudio clocked;
    Studio& studio = *clocked.studio;
    studio.instruments.emplace(instruments::Library::open(
        folder / "instruments", settings::InstrumentSource{settings::InstrumentSource::Folder{(folder / "source").string()}},
        studio.processes));
    auto feeder = testing::attach_feeder(studio);
    studio.instruments->load_reporting(7, studio.output->feeder.sender());
    // The source has no catalogue: the fetch fails and the library wants a
    // retry. Loads running make every pass ask for a redraw.
    const auto deadline = base::testing::hang_deadline_from_now();
    // Polls until the loads end or the hang deadline passes. Every call in between must ask for a
    // redraw.
    while (studio.instruments->has_pending() && std::chrono::steady_clock::now() < deadline) {
        EXPECT_TRUE(studio.keep_instruments_moving());
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(studio.instruments->has_pending());
    ASSERT_TRUE(studio.instruments->wants_retry());
    // The poll time is set to now, so the 30 s wait counts from this instant.
    studio.last_catalogue_poll = clocked.now;
    EXPECT_FALSE(studio.keep_instruments_moving()) << "nothing running, nothing changed";

    const Instant polled = clocked.now;
    // Neither 29.9 s after the poll nor 5 s before it is due, so no fetch starts and the poll time
    // stays as it was.
    for (const std::chrono::milliseconds at : {29'900ms, -5'000ms}) {
        clocked.now = polled + at;
        studio.keep_instruments_moving();
        EXPECT_EQ(studio.last_catalogue_poll, polled);
        EXPECT_FALSE(studio.instruments->has_pending());
    }
    clocked.now = polled + 30s;
    // At 30 s the retry starts a fetch, which is pending, so the step asks for a redraw.
    EXPECT_TRUE(studio.keep_instruments_moving()) << "the new fetch runs";
    EXPECT_EQ(studio.last_catalogue_poll, clocked.now);
}

TEST(JobResultsPass, PresenceIsHandedTheSongAndTheSettingsEveryPass) {
    ClockedStudio clocked;
    Studio& studio = *clocked.studio;
    ASSERT_TRUE(studio.apply_edit(command::edit::SetTempo{97.5}));
    studio.settings.show_activity_in_discord = true;
    studio.settings.show_project_in_discord = false;
    auto& updates = clocked.fixture.window_services.presence_updates;
    // Cleared after the setup, so only the single pass below is counted.
    updates.clear();
    studio.handle_job_results();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].with_client);
    EXPECT_EQ(updates[0].name, studio.song()->name);
    EXPECT_EQ(updates[0].inputs.tempo, 97.5);
    EXPECT_EQ(updates[0].inputs.key, studio.song()->key);
    EXPECT_TRUE(updates[0].inputs.show_activity);
    EXPECT_FALSE(updates[0].inputs.show_project);
    EXPECT_TRUE(updates[0].inputs.project_open);

    // On the start screen the presence still hears, with no project open.
    ClockedStudio closed(false);
    auto& closed_updates = closed.fixture.window_services.presence_updates;
    // The presence services fail and the presence is dropped, so the update is sent with no
    // client.
    closed.fixture.presence_services.fails = true;
    closed.studio->presence.reset();
    closed_updates.clear();
    closed.studio->handle_job_results();
    ASSERT_EQ(closed_updates.size(), 1u);
    EXPECT_FALSE(closed_updates[0].with_client);
    EXPECT_FALSE(closed_updates[0].inputs.project_open);
    // Without a song the presence inputs keep an empty name.
    EXPECT_EQ(closed_updates[0].name, "");
}

TEST(JobResultsPass, AnAnnouncementEqualToTheShownOneIsKeptAndAsksNoRedraw) {
    namespace ann = announcements;
    ClockedStudio clocked;
    Studio& studio = *clocked.studio;
    auto& services = clocked.fixture.announcement_services;
    studio.settings.show_notices = true;
    ann::Notice notice;
    notice.id = "end-of-support-for-the-oldest-systems";  // longer than a short string keeps in place
    notice.severity = ann::Severity::important;
    notice.title = {{"en", "Support ends"}};
    services.to_show = ann::Announcement{ann::announcement::Notice{notice}};

    const int taken = services.results_taken;
    studio.handle_job_results();
    EXPECT_EQ(services.results_taken, taken + 1) << "results are taken every pass";
    ASSERT_TRUE(studio.announcement_shown.has_value());
    const std::string* kept_id = &std::get<ann::announcement::Notice>(*studio.announcement_shown).notice.id;
    // Points at the id's heap bytes. A replaced state would carry bytes allocated somewhere else.
    const char* kept_bytes = kept_id->data();

    // The services hand back an equal notice, so the step keeps the shown state and returns false.
    EXPECT_FALSE(studio.update_announcements());
    EXPECT_EQ(std::get<ann::announcement::Notice>(*studio.announcement_shown).notice.id.data(), kept_bytes)
        << "an equal state is not put in place of the shown one";

    // A different one replaces it; turning both settings off shows none.
    services.to_show = ann::Announcement{ann::announcement::Newer{}};
    studio.update_announcements();
    EXPECT_TRUE(std::holds_alternative<ann::announcement::Newer>(*studio.announcement_shown));
    studio.settings.show_notices = false;
    studio.settings.check_for_updates = false;
    // With notices and update checks both off, the chosen state is empty.
    studio.update_announcements();
    EXPECT_FALSE(studio.announcement_shown.has_value());
}

TEST(JobResultsPass, AnIdleInstrumentStillLoadingIsReleasedOnceItsLoadEnds) {
    base::testing::TemporaryFolder folder;
    using instruments::testing::catalogue_text;
    using instruments::testing::make_bundle;
    using instruments::testing::write_file;
    const fs::path source = folder / "source";
    // The catalogue lists instrument 7 as a bundle in the source folder, so it can be installed.
    write_file(source / "catalog.json",
               catalogue_text({{7, "felt-piano", make_bundle("felt-piano", source / "felt-piano.tar.zst", 48)}}));
    ClockedStudio clocked;
    Studio& studio = *clocked.studio;
    studio.instruments.emplace(instruments::Library::open(
        folder / "instruments", settings::InstrumentSource{settings::InstrumentSource::Folder{source.string()}},
        studio.processes));
    auto feeder = testing::attach_feeder(studio);
    // Refreshes until no load is pending or the hang deadline passes, and returns whether the
    // loads ended.
    const auto settle = [&] {
        const auto deadline = base::testing::hang_deadline_from_now();
        while (studio.instruments->has_pending() && std::chrono::steady_clock::now() < deadline) {
            studio.instruments->refresh();
            std::this_thread::sleep_for(2ms);
        }
        return !studio.instruments->has_pending();
    };
    // Drains the feeder's requests. A removal of 7 adds one and a removal of any other number adds
    // 100, so a stray removal shows as a large count.
    const auto removals = [&] {
        int count = 0;
        while (auto message = feeder.requests.try_receive())
            if (const auto* removed = std::get_if<feeder::message::InstrumentRemoved>(&*message))
                count += removed->number == 7 ? 1 : 100;
        return count;
    };
    // Installed and loaded once, then let go: the next load reads the
    // installed instrument at once.
    studio.instruments->load_reporting(7, studio.output->feeder.sender());
    ASSERT_TRUE(settle());
    ASSERT_TRUE(studio.instruments->is_installed(7));
    ASSERT_TRUE(studio.instruments->release(7, studio.output->feeder.sender()));
    EXPECT_EQ(removals(), 1);

    studio.instruments->load_reporting(7, studio.output->feeder.sender());
    ASSERT_TRUE(studio.instruments->loading(7));
    // Idle since 120 s ago, so the release is already due on the first try.
    studio.idle_instruments = {{7, clocked.now - 120s}};
    // The release fails while the load runs, so the idle entry stays, yet the instrument has
    // already left the wanted set.
    EXPECT_FALSE(studio.release_idle_instruments());
    EXPECT_TRUE(studio.idle_instruments.contains(7)) << "kept while the load runs";
    EXPECT_FALSE(studio.instruments->wanted().contains(7)) << "out of the song's set at once";
    EXPECT_EQ(removals(), 0);

    const auto deadline = base::testing::hang_deadline_from_now();
    bool loads_were_drawn = true;
    // Passes run until the idle entry goes. Any pass that began with a load pending but returned
    // false marks the test failed.
    while (studio.idle_instruments.contains(7) && std::chrono::steady_clock::now() < deadline) {
        const bool pending = studio.instruments->has_pending();
        const bool redraw = studio.handle_job_results();
        if (pending && !redraw) loads_were_drawn = false;
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(studio.idle_instruments.contains(7));
    EXPECT_TRUE(loads_were_drawn) << "every pass with a load running asks for a redraw";
    // Exactly one removal reaches the feeder, even though the release was first asked for before
    // the load ended.
    EXPECT_EQ(removals(), 1) << "one release request";
    studio.handle_job_results();
    // A later pass sends no second removal.
    EXPECT_EQ(removals(), 0);
}

}  // namespace job_results_test
}  // namespace morvalet::studio
