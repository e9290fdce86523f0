/*
 * Tests the feeder's plug-in message handlers by passing each message through handle_message to a
 * FeederState, then checking the plug-in table, the status mailbox, the notices and what a fake
 * job host wrote down. The PluginFeeder fixture ties every case to one device id. It seeds that
 * device's entry either as a default entry for a plug-in that is still starting, or as a running
 * entry around a job host made in a temporary folder. Notices are read after a pass. The window
 * tests also run the started thread bodies before reading the host's notes. Each test builds its
 * own fixture, so nothing carries from one test to the next.
 */
#include "playback/feeder_plugin_messages.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "playback/feeder_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plugin_jobs_for_tests.hpp"

namespace morvalet::feeder {
namespace {

using plan::testing::hash_of;
using playback_testing::host_noted;
using playback_testing::job_host;

struct PluginFeeder : testing::Feeder {
    base::testing::TemporaryFolder folder;
    // Every helper and every message in these tests uses this single id, so entry(), status() and
    // the handlers all refer to the same device.
    const model::ObjectId device{11};

    // Uses at, so it throws when the device has no entry; call it only after starting() or
    // running() has put one there.
    PluginEntry& entry() { return state.tables.plugins.at(device); }
    // A default-constructed entry is how these tests model a plug-in whose start job has not
    // reported yet.
    void starting() { state.tables.plugins[device] = PluginEntry{}; }
    // The behaviour string picks how the fake host acts, for example closing its own window or
    // failing to show one. The bridge is returned so a test can compare it with the one the entry
    // holds.
    std::shared_ptr<bridge::Bridge> running(const std::string& behaviour = "normal") {
        PluginEntry entry;
        entry.running = true;
        entry.bridge = job_host(folder.path(), behaviour);
        state.tables.plugins[device] = entry;
        return entry.bridge;
    }
    // The pass runs first so the notices the handlers produced are collected; std::exchange then
    // empties the list, so each call returns only the notices since the previous call.
    std::vector<std::string> notices() {
        pass();
        return std::exchange(kept_notices, {});
    }
    // A device missing from the status map gives nullopt, which lets a test tell a removed status
    // apart from a status of any kind.
    std::optional<PluginStatus> status() {
        auto statuses = state.mailboxes.plugin_status->read();
        auto found = statuses.find(device);
        if (found == statuses.end()) return std::nullopt;
        return found->second;
    }
};

// No entry was seeded, so the started bridge belongs to no starting plug-in. The handler lets it
// go, and the host quitting shows that; it still asks for a rebuild.
TEST(FeederPluginMessages, AStartForAnEntryNoLongerStartingReleasesTheBridge) {
    PluginFeeder feeder;
    auto bridge = job_host(feeder.folder.path(), "normal");
    ASSERT_TRUE(bridge);
    handle_message(feeder.state, message::PluginStarted{std::move(bridge), feeder.device});
    EXPECT_TRUE(feeder.state.rebuild_needed);
    EXPECT_TRUE(feeder.state.tables.plugins.empty());
    EXPECT_EQ(feeder.status(), std::nullopt);
    EXPECT_TRUE(playback_testing::host_quits(feeder.folder.path(), "normal"));
}

// A failed start marks the entry unavailable and gives a failed status and one notice. The restart
// then removes the entry, so the next build starts the plug-in fresh.
TEST(FeederPluginMessages, AFailedStartIsToldOnceAndARestartTriesAgain) {
    PluginFeeder feeder;
    feeder.starting();
    feeder.entry().given_state = hash_of(3);
    handle_message(feeder.state, message::PluginStarted{base::fail(std::string("The plugin fell over.")), feeder.device});
    EXPECT_TRUE(feeder.entry().unavailable);
    EXPECT_EQ(feeder.status(), (PluginStatus{PluginStatus::Kind::failed, "The plugin fell over."}));
    EXPECT_EQ(feeder.notices(),
              std::vector<std::string>{"A plugin could not be started. The plugin fell over. Its track plays without it."});

    // Cleared here so the following check shows that the restart itself asked for a rebuild.
    feeder.state.rebuild_needed = false;
    handle_message(feeder.state, message::RestartPlugin{feeder.device});
    EXPECT_TRUE(feeder.state.rebuild_needed);
    EXPECT_FALSE(feeder.state.tables.plugins.contains(feeder.device));
}

// A successful start keeps the given_state set before the start, so a later build does not give
// the same state again.
TEST(FeederPluginMessages, AStartedBridgeRunsAndARestartLeavesItRunning) {
    PluginFeeder feeder;
    feeder.starting();
    feeder.entry().given_state = hash_of(3);
    auto bridge = job_host(feeder.folder.path(), "normal");
    handle_message(feeder.state, message::PluginStarted{bridge, feeder.device});
    EXPECT_TRUE(feeder.entry().running);
    EXPECT_EQ(feeder.entry().bridge, bridge);
    EXPECT_EQ(feeder.entry().given_state, hash_of(3));
    EXPECT_EQ(feeder.status(), (PluginStatus{PluginStatus::Kind::running, {}}));

    // Cleared for the same reason as in the failed case; here the running entry survives the
    // restart and no notice is told.
    feeder.state.rebuild_needed = false;
    handle_message(feeder.state, message::RestartPlugin{feeder.device});
    EXPECT_TRUE(feeder.state.rebuild_needed);
    EXPECT_TRUE(feeder.entry().running);
    EXPECT_TRUE(feeder.notices().empty());
}

TEST(FeederPluginMessages, ACaptureIsHandedToTheStudioStoredOrNot) {
    PluginFeeder feeder;
    feeder.running();
    // capture_running marks a capture in progress; each PluginCaptured clears it, whether or not
    // storing the state failed.
    feeder.entry().capture_running = true;
    const ParameterValues values{{2, 0.5}};
    // When the message carries an error text, given_state stays empty and the studio receives the
    // captured values with no stored hash.
    handle_message(feeder.state,
                   message::PluginCaptured{values, hash_of(8), std::string("The disk is full."), feeder.device});
    EXPECT_FALSE(feeder.entry().capture_running);
    EXPECT_EQ(feeder.entry().given_state, std::nullopt);
    EXPECT_EQ(feeder.notices(),
              std::vector<std::string>{"What was changed in a plugin could not be kept whole: The disk is full."});

    feeder.entry().capture_running = true;
    // Without an error, the stored hash becomes given_state, so later builds see the plug-in as
    // already holding that state.
    handle_message(feeder.state, message::PluginCaptured{values, hash_of(8), std::nullopt, feeder.device});
    EXPECT_FALSE(feeder.entry().capture_running);
    EXPECT_EQ(feeder.entry().given_state, hash_of(8));
    EXPECT_FALSE(feeder.state.rebuild_needed);

    // take empties the mailbox; both captures are there, in the order they arrived.
    auto captured = feeder.state.mailboxes.captured_states->take();
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[0].stored, std::nullopt);
    EXPECT_EQ(captured[0].values, values);
    EXPECT_EQ(captured[1].stored, hash_of(8));
    EXPECT_EQ(captured[1].device, feeder.device);
}

TEST(FeederPluginMessages, AStateThatCouldNotBeGivenStopsThePlugin) {
    PluginFeeder feeder;
    feeder.running();
    // A load error on a running plug-in makes it unavailable, names it in the notice and lets its
    // host quit.
    handle_message(feeder.state, message::PluginStateLoaded{"The state was refused.", feeder.device});
    EXPECT_TRUE(feeder.entry().unavailable);
    const std::string told = "It could not be put back as the song has it: The state was refused.";
    EXPECT_EQ(feeder.status(), (PluginStatus{PluginStatus::Kind::failed, told}));
    EXPECT_EQ(feeder.notices(), std::vector<std::string>{"“Fake Synth” stopped. " + told + " Its track plays on without it."});
    EXPECT_TRUE(playback_testing::host_quits(feeder.folder.path(), "normal"));

    // For a plug-in that is still starting the text is dropped.
    feeder.starting();
    // The entry that was still starting is removed and nothing is told.
    handle_message(feeder.state, message::PluginStateLoaded{"late", feeder.device});
    EXPECT_FALSE(feeder.state.tables.plugins.contains(feeder.device));
    EXPECT_TRUE(feeder.notices().empty());
}

TEST(FeederPluginMessages, OnlyARunningPluginsWindowOpens) {
    PluginFeeder feeder;
    feeder.starting();
    // A default request to a starting plug-in tells nothing; the show request below gives the "not
    // running" notice, and no thread is started.
    handle_message(feeder.state, message::OpenPluginWindow{WindowRequest{}, feeder.device});
    EXPECT_TRUE(feeder.notices().empty());
    handle_message(feeder.state, message::OpenPluginWindow{WindowRequest{true, {}, "Fake Synth", 1.0}, feeder.device});
    EXPECT_EQ(feeder.notices(), std::vector<std::string>{"The plugin is not running, so its window cannot open."});
    EXPECT_TRUE(feeder.started.empty());

    feeder.running();
    // On a running plug-in the request starts a "plugin window" thread, and only running its body
    // makes the host act.
    handle_message(feeder.state, message::OpenPluginWindow{WindowRequest{true, {}, "Fake Synth", 1.0}, feeder.device});
    ASSERT_EQ(feeder.started, std::vector<std::string>{"plugin window"});
    feeder.run_bodies();
    EXPECT_EQ(host_noted(feeder.folder.path(), "normal"), "show-window\n");
    EXPECT_TRUE(feeder.notices().empty());
    EXPECT_FALSE(feeder.state.rebuild_needed);
}

// The window button sends a show each time: a window on screen is hidden,
// one the person closed, or that could not be shown, is shown again.
TEST(FeederPluginMessages, TheWindowButtonClosesAnOpenWindow) {
    const WindowRequest show{true, {}, "Fake Synth", 1.0};
    // Each press runs the thread body right away, so the host has acted before the next press
    // arrives.
    const auto press = [&](PluginFeeder& feeder) {
        handle_message(feeder.state, message::OpenPluginWindow{show, feeder.device});
        feeder.run_bodies();
    };
    {
        PluginFeeder feeder;
        feeder.running();
        press(feeder);
        press(feeder);
        press(feeder);
        // Three presses alternate show, hide and show while the window stays on screen.
        EXPECT_EQ(host_noted(feeder.folder.path(), "normal"), "show-window\nhide-window\nshow-window\n");
    }
    {
        PluginFeeder feeder;
        // This host closes its own window after showing it.
        feeder.running("closing-window");
        press(feeder);
        // The closing comes as an event, taken by a pass.
        EXPECT_TRUE(base::testing::eventually([&] {
            feeder.pass();
            return !feeder.entry().window_shown;
        }, std::chrono::milliseconds(10)));
        // Because window_shown was cleared by the event, this press shows the window again instead
        // of hiding it.
        press(feeder);
        EXPECT_EQ(host_noted(feeder.folder.path(), "closing-window"), "show-window\nshow-window\n");
    }
    {
        PluginFeeder feeder;
        feeder.running("no-window");
        // This host cannot show its window: one notice is given, and the next press tries showing
        // again.
        press(feeder);
        EXPECT_EQ(feeder.notices(), std::vector<std::string>{"The plugin could not show its window."});
        press(feeder);
        EXPECT_EQ(host_noted(feeder.folder.path(), "no-window"), "show-window\nshow-window\n");
    }
}

// A new catalogue drops only unavailable entries, so the next build can look those plug-ins up
// again; starting entries stay.
TEST(FeederPluginMessages, ANewCatalogueForgetsUnavailablePlugins) {
    PluginFeeder feeder;
    const model::ObjectId starting{1}, unavailable{2};
    feeder.state.tables.plugins[starting] = PluginEntry{};
    feeder.state.tables.plugins[unavailable].unavailable = true;
    handle_message(feeder.state, message::PluginCatalogue{std::make_unique<catalogue::Catalogue>(), "/usr/lib/host"});
    EXPECT_TRUE(feeder.state.plugin_catalogue);
    EXPECT_EQ(feeder.state.plugin_host, std::filesystem::path("/usr/lib/host"));
    EXPECT_TRUE(feeder.state.tables.plugins.contains(starting));
    EXPECT_FALSE(feeder.state.tables.plugins.contains(unavailable));
    EXPECT_TRUE(feeder.state.rebuild_needed);
}

}  // namespace
}  // namespace morvalet::feeder
