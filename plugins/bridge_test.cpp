/*
 * Drives Bridge against a fake run host, where the plug-in path's stem picks the fake's behaviour.
 * The tests check the exact failure texts, the order of answers, how unasked reports reach the
 * event queue and log lines the journal, recovery after late or lost answers, crash handling, and
 * how shutting down ends a host that stays. The helpers build a launch, start a bridge that is
 * expected to succeed, count this process's region files and poll for a status, each poll bounded
 * by the hang deadline. Several tests give an ask a limit of three hang deadlines and then require
 * it to end within one, which shows the failure came at once and not after waiting.
 */
#include "plugins/bridge.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <thread>

#include <fmt/format.h>

#include "base/hang_deadline_for_tests.hpp"
#include "plugins/protocol/region_words.hpp"
#include "plugins/testing_for_tests.hpp"

namespace morvalet::bridge {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The behaviour becomes the stem of the fake path, so "normal" gives "/fake/normal.clap". Block
// 256 and rate 48000 are nonzero, so start gets past its check of the delay. The load limit
// defaults to the hang deadline.
BridgeLaunch launch_of(const std::string& behaviour,
                       std::chrono::nanoseconds load_limit = base::testing::hang_deadline()) {
    BridgeLaunch launch;
    launch.host_program = plugins_testing::fake("fake-run-host.py");
    launch.plugin_path = "/fake/" + behaviour + ".clap";
    launch.plugin_id = "fake.synth";
    launch.load_limit = load_limit;
    launch.block = 256;
    launch.rate = 48000;
    return launch;
}

// A failed start is recorded with its error text, but the helper returns null rather than
// aborting, so each caller follows with ASSERT_TRUE.
std::shared_ptr<Bridge> started(const std::string& behaviour) {
    auto bridge = Bridge::start(launch_of(behaviour));
    EXPECT_TRUE(bridge) << behaviour << ": " << (bridge ? "" : describe(bridge.error()));
    return bridge ? std::move(*bridge) : nullptr;
}

// This process's region files.
std::size_t region_files() {
    std::size_t count = 0;
    // Only names starting with "morvalet-plugin-<pid>-" count, so region files of other processes
    // in the same folder never enter the count.
    const std::string prefix = fmt::format("morvalet-plugin-{}-", ::getpid());
    for (const auto& entry : fs::directory_iterator(region_folder()))
        if (entry.path().filename().native().starts_with(prefix)) ++count;
    return count;
}

// Waits for the readers of ended hosts to let go.
std::size_t region_files_after_readers() {
    // A region file goes only once the reply reader lets go too, which can trail the bridge's end.
    // So this polls every 5ms up to the hang deadline and returns whatever count is left then.
    const auto until = base::testing::hang_deadline_from_now();
    while (region_files() > 0 && Clock::now() < until) std::this_thread::sleep_for(5ms);
    return region_files();
}

// The bridge's status once it has one; none at the hang deadline.
std::optional<std::string> status_soon(Bridge& bridge) {
    const auto until = base::testing::hang_deadline_from_now();
    std::optional<std::string> status;
    while (!(status = bridge.status()) && Clock::now() < until) std::this_thread::sleep_for(2ms);
    return status;
}

TEST(Bridge, StartFailuresHaveTheirTexts) {
    struct Case {
        BridgeLaunch launch;
        std::string text;
    };
    // One launch names a host program that does not exist. The other has a block of zero, which
    // start refuses with the delay text.
    BridgeLaunch missing = launch_of("normal");
    missing.host_program = "/nonexistent/morvalet-plugin-host";
    BridgeLaunch no_block = launch_of("normal");
    no_block.block = 0;
    // Each case pairs a launch with its whole expected text. The "never-answer" case gets a 200ms
    // load limit, so the time-out case ends quickly.
    const Case cases[] = {
        {no_block, "The bridge to the plugin could not be made: the delay of a bridge covers at least one block."},
        {missing, "The plugin host could not be started: No such file or directory (os error 2)."},
        {launch_of("crash-on-load"), "The plugin could not be loaded. The plugin crashed (its process ended with code 3)."},
        {launch_of("never-answer", 200ms), "The plugin took too long to load and was stopped."},
        {launch_of("fail-load"), "The plugin could not be opened."},
        {launch_of("other-kind"), "The plugin host answered something else than what was asked."},
    };
    for (const Case& c : cases) {
        const auto bridge = Bridge::start(c.launch);
        ASSERT_FALSE(bridge) << c.text;
        EXPECT_EQ(describe(bridge.error()), c.text);
    }
    // Even failed starts must leave no region file behind once their readers have ended.
    EXPECT_EQ(region_files_after_readers(), 0u);
}

TEST(Bridge, AnswersAsksInOrder) {
    auto bridge = started("normal");
    ASSERT_TRUE(bridge);
    const LoadedPlugin& loaded = bridge->loaded();
    EXPECT_EQ(loaded.descriptor.name, "Fake Synth");
    EXPECT_EQ(loaded.latency, 16u);
    EXPECT_TRUE(loaded.stateful);
    EXPECT_FALSE(loaded.sidechain);
    // The sorted lookup maps identifier 2 to position 1 and identifier 9 to position 0, so
    // parameter 9 comes first in `parameters`. Identifier 3 is absent and gives none.
    EXPECT_EQ(loaded.position_of(2), 1u);
    EXPECT_EQ(loaded.position_of(9), 0u);
    EXPECT_EQ(loaded.position_of(3), std::nullopt);
    // The state word, read through this side's mapping, shows that the host is serving after the
    // load.
    EXPECT_EQ(region_words::load(bridge->shared()->region.words(), region_words::state), region_words::serving);

    const auto texts = bridge->knob_texts(9, {0.5, -3.0}, base::testing::hang_deadline());
    ASSERT_TRUE(texts) << describe(texts.error());
    // There is one answer per asked value, in the order asked: 0.5 gives "0.5" and -3.0 gives
    // "-3".
    EXPECT_EQ(*texts, (std::vector<std::optional<std::string>>{"0.5", "-3"}));
    // An empty list of values gets an empty answer, not an error.
    EXPECT_EQ(*bridge->knob_texts(9, {}, base::testing::hang_deadline()), std::vector<std::optional<std::string>>{});
    EXPECT_EQ(*bridge->save_state(base::testing::hang_deadline()), (std::vector<std::uint8_t>{10, 27, 255}));
    // The revision is read before the load so the test can require a rise of exactly one from a
    // single successful load_state.
    const std::uint64_t revision = bridge->shared()->state_revision.load();
    ASSERT_TRUE(bridge->load_state(std::vector<std::uint8_t>{1, 2}, base::testing::hang_deadline()));
    EXPECT_EQ(bridge->shared()->state_revision.load(), revision + 1);
    const auto other = bridge->ask({protocol::Request::HideWindow{}}, base::testing::hang_deadline());
    ASSERT_FALSE(other);
    // The error text comes from the fake host's own answer to a request it does not handle.
    EXPECT_EQ(describe(other.error()), "Not in this fake.");
    EXPECT_EQ(bridge->status(), std::nullopt);
}

TEST(Bridge, RefusesAnswersOfTheWrongShape) {
    const std::string other = "The plugin host answered something else than what was asked.";
    const std::string damaged = "The plugin's state arrived damaged.";
    // Both behaviours answer the knob ask with a reply of the wrong shape, and each is refused
    // with the generic text.
    for (const auto& [behaviour, text] : {std::pair<std::string, std::string>{"short-knobs", other}, {"state-for-knobs", other}}) {
        auto bridge = started(behaviour);
        ASSERT_TRUE(bridge);
        const auto texts = bridge->knob_texts(9, {0.0, 1.0}, base::testing::hang_deadline());
        ASSERT_FALSE(texts) << behaviour;
        EXPECT_EQ(describe(texts.error()), text) << behaviour;
    }
    // Both behaviours answer a save with state bytes that fail as damaged.
    for (const char* behaviour : {"odd-state", "zz-state"}) {
        auto bridge = started(behaviour);
        ASSERT_TRUE(bridge);
        const auto state = bridge->save_state(base::testing::hang_deadline());
        ASSERT_FALSE(state) << behaviour;
        EXPECT_EQ(describe(state.error()), damaged) << behaviour;
    }
    auto empty = started("empty-state");
    ASSERT_TRUE(empty);
    // An empty state is a valid answer and comes back as an empty vector.
    EXPECT_EQ(*empty->save_state(base::testing::hang_deadline()), std::vector<std::uint8_t>{});
}

TEST(Bridge, UnaskedRepliesGoToTheQueueAndLogLinesToTheJournal) {
    auto bridge = started("moved-during-knobs");
    ASSERT_TRUE(bridge);
    EXPECT_EQ(*bridge->knob_texts(9, {1.0}, base::testing::hang_deadline()), std::vector<std::optional<std::string>>{"1"});
    // The reports that arrived while the knob ask waited are queued in the order they came, and
    // the ask still gets its own answer. A second take finds the queue empty.
    EXPECT_EQ(bridge->take_events(),
              (std::vector<PluginEvent>{{1, 9, 0.25}, {0, 9, 0.0}, {3, 0, 0.0}, {4, 0, 0.0}}));
    EXPECT_TRUE(bridge->take_events().empty());

    // Reports nobody takes keep only the newest 4096.
    auto busy = started("many-moves");
    ASSERT_TRUE(busy);
    EXPECT_EQ(*busy->knob_texts(9, {1.0}, base::testing::hang_deadline()), std::vector<std::optional<std::string>>{"1"});
    const auto kept = busy->take_events();
    ASSERT_EQ(kept.size(), SharedState::kept_events);
    // Out of reports whose values run up to 4999, the first one kept has the value 904 (5000 −
    // 4096). This shows the oldest reports were dropped first.
    EXPECT_EQ(kept.front(), (PluginEvent{1, 9, 5000.0 - 4096}));
    EXPECT_EQ(kept.back(), (PluginEvent{1, 9, 4999.0}));

    auto chatty = started("log-line");
    ASSERT_TRUE(chatty);
    const std::size_t before = plugins_testing::journal_count(" I plugin: a plain log line from the plugin\n");
    EXPECT_EQ(*chatty->save_state(base::testing::hang_deadline()), (std::vector<std::uint8_t>{10, 27, 255}));
    EXPECT_TRUE(chatty->load_state({}, base::testing::hang_deadline()));
    EXPECT_EQ(plugins_testing::journal_count(" I plugin: a plain log line from the plugin\n"), before + 2);
    EXPECT_EQ(chatty->shared()->output_lines->lines().back(), "a plain log line from the plugin");
}

TEST(Bridge, AReplyThatCameTooLateAnswersNoLaterAsk) {
    auto bridge = started("late-save");
    ASSERT_TRUE(bridge);
    // The 100ms limit runs out before the fake's save answer arrives. The answer that comes later
    // must not be taken as the reply to the next ask, which gets its own refusal.
    const auto saved = bridge->save_state(100ms);
    ASSERT_FALSE(saved);
    EXPECT_EQ(describe(saved.error()), "The plugin did not answer in time.");
    const auto loaded = bridge->load_state(std::vector<std::uint8_t>{1}, base::testing::hang_deadline());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(describe(loaded.error()), "The state was refused.");
}

// A request holding a number that is not finite is not sent: the ask fails
// at once, and the next one gets its own answer, not a stray one.
TEST(Bridge, AnAskWithANumberThatIsNotFiniteFailsAtOnceAndTheNextIsAnswered) {
    auto bridge = started("normal");
    ASSERT_TRUE(bridge);
    // Had it been sent and waited for, the ask would take three times the
    // hang deadline.
    const auto start = Clock::now();
    // A NaN among the values is refused before anything is sent. With a limit of three hang
    // deadlines, any waiting would break the bound checked below.
    const auto refused = bridge->knob_texts(9, {0.5, std::numeric_limits<double>::quiet_NaN()}, 3 * base::testing::hang_deadline());
    ASSERT_FALSE(refused);
    EXPECT_EQ(describe(refused.error()), "The plugin was asked about a number that is not finite.");
    EXPECT_LT(Clock::now() - start, base::testing::hang_deadline()) << "not waited for";
    const auto texts = bridge->knob_texts(9, {0.5}, base::testing::hang_deadline());
    ASSERT_TRUE(texts) << describe(texts.error());
    EXPECT_EQ(*texts, (std::vector<std::optional<std::string>>{"0.5"}));
    // The save after that also gets its own answer, so the refused ask left nothing behind to
    // shift later answers.
    EXPECT_EQ(*bridge->save_state(base::testing::hang_deadline()), (std::vector<std::uint8_t>{10, 27, 255}));
}

// The host maps the region while it loads; the file's name goes as soon as
// the load is answered, so a program killed while its plug-ins play leaves
// no file behind. The mapping stays valid for its holders.
TEST(Bridge, TheRegionFileGoesOnceThePluginIsLoaded) {
    auto bridge = started("normal");
    ASSERT_TRUE(bridge);
    const std::string path = bridge->shared()->region.path();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(region_files(), 0u);
    // Holding the shared state keeps the mapping alive after the file's name is gone, so the
    // host's word can still be read after the bridge is reset.
    const std::shared_ptr<SharedState> still_held = bridge->shared();
    EXPECT_EQ(region_words::load(still_held->region.words(), region_words::state), region_words::serving)
        << "the host's word, through the mapping";
    bridge.reset();
    // Letting go of the last bridge leaves the state word as stopped.
    EXPECT_EQ(region_words::load(still_held->region.words(), region_words::state), region_words::stopped);
}

// A host that never answers one ask (its answer lost on the way) costs that
// ask alone: every later one gets its own answer in its own time.
TEST(Bridge, AnAskWhoseAnswerIsLostCostsOnlyItself) {
    auto bridge = started("lose-first-save");
    ASSERT_TRUE(bridge);
    const auto lost = bridge->save_state(200ms);
    ASSERT_FALSE(lost);
    EXPECT_EQ(describe(lost.error()), "The plugin did not answer in time.");
    // Three rounds alternate a save and a knob ask. A one-off shift in answers would give a save a
    // knob answer or the reverse.
    for (int round = 0; round < 3; ++round) {
        const auto saved = bridge->save_state(base::testing::hang_deadline());
        ASSERT_TRUE(saved) << round << ": " << describe(saved.error());
        EXPECT_EQ(*saved, (std::vector<std::uint8_t>{10, 27, 255})) << round;
        const auto texts = bridge->knob_texts(9, {0.5}, base::testing::hang_deadline());
        ASSERT_TRUE(texts) << round << ": " << describe(texts.error());
        EXPECT_EQ(*texts, (std::vector<std::optional<std::string>>{"0.5"})) << round;
    }
    EXPECT_EQ(bridge->status(), std::nullopt);
}

TEST(Bridge, ACrashEndsEveryAskAndLeavesOneReport) {
    const std::size_t reports = plugins_testing::crash_report_count();
    auto bridge = started("crash-soon");
    ASSERT_TRUE(bridge);
    const std::string end = "The plugin crashed (its process ended with code 3).";
    // The status appears on its own once the host crashes, before any ask is made.
    EXPECT_EQ(status_soon(*bridge), end);
    // Waited for, the ask would take three times the hang deadline.
    const auto start = Clock::now();
    const auto texts = bridge->knob_texts(9, {1.0}, 3 * base::testing::hang_deadline());
    ASSERT_FALSE(texts);
    EXPECT_EQ(describe(texts.error()), end);
    EXPECT_LT(Clock::now() - start, base::testing::hang_deadline()) << "at once";
    EXPECT_EQ(region_words::load(bridge->shared()->region.words(), region_words::state), region_words::stopped);
    // The crash report is counted after the bridge is dropped: exactly one report and one journal
    // line, naming the plug-in, its identifier and its standard.
    bridge.reset();
    EXPECT_EQ(plugins_testing::crash_report_count(), reports + 1);
    const auto named = plugins_testing::reports_naming("Fake Synth");
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.back().crashed.ended, end);
    EXPECT_EQ(named.back().crashed.plugin.identifier, "fake.synth");
    EXPECT_EQ(named.back().crashed.plugin.standard, "clap");
    EXPECT_EQ(plugins_testing::journal_count(" E plugin host: Fake Synth ended: " + end + "\n"), 1u);
    EXPECT_EQ(region_files_after_readers(), 0u);
}

TEST(Bridge, ShuttingDownKillsAHostThatStaysWithoutAReport) {
    const std::size_t reports = plugins_testing::crash_report_count();
    // With either behaviour the host is still there after quit. Dropping the bridge waits out the
    // 500ms quit_wait and then kills it; the 450ms floor allows for clock slack.
    for (const char* behaviour : {"ignore-quit", "close-stdout"}) {
        auto bridge = started(behaviour);
        ASSERT_TRUE(bridge);
        const auto start = Clock::now();
        bridge.reset();  // the last holder: shut down
        const auto took = Clock::now() - start;
        // It waits out the half second given to quit, and no host that
        // stays keeps it longer than a hang.
        EXPECT_GE(took, 450ms) << behaviour;
        EXPECT_LT(took, base::testing::hang_deadline()) << behaviour;
        EXPECT_EQ(region_files_after_readers(), 0u) << behaviour;
    }
    // Killing a host at shutdown writes no crash report.
    EXPECT_EQ(plugins_testing::crash_report_count(), reports);
}

TEST(Bridge, AsksAfterTheHostEndedFailAtOnce) {
    auto bridge = started("normal");
    ASSERT_TRUE(bridge);
    // After a plain shut_down the status gives the ordinary end text. A later ask fails with that
    // same text without waiting for its limit.
    bridge->shut_down();
    EXPECT_EQ(status_soon(*bridge), "The plugin's process ended.");
    const auto reply = bridge->ask({protocol::Request::SaveState{}}, base::testing::hang_deadline());
    ASSERT_FALSE(reply);
    EXPECT_EQ(describe(reply.error()), "The plugin's process ended.");
}

}  // namespace
}  // namespace morvalet::bridge
