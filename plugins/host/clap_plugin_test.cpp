// Loading the test CLAP plug-ins in the real host and asking them what the
// studio asks.
#include "plugins/host/clap_plugin.hpp"

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "plugins/host/host_for_tests.hpp"
#include "plugins/host/load_plugin.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {
namespace {

using protocol::Reply;
using protocol::Request;

// Each test gets a fresh folder, and SetUp points the plug-in journal into it and creates a region
// there. Every ask() then starts its own host process, so each ask is a separate load from
// scratch.
class ClapLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("MORVALET_TEST_PLUGIN_JOURNAL", (folder_ / "journal.txt").c_str(), 1);
        auto region = bridge::Region::create_in(folder_.path().string(), 256, 256);
        // If the region cannot be made, the test stops here with the region's own error text.
        ASSERT_TRUE(region.has_value()) << region.error().text;
        region_.emplace(std::move(*region));
    }
    // Unset so that later tests in this same process do not write into a folder that is gone.
    void TearDown() override { ::unsetenv("MORVALET_TEST_PLUGIN_JOURNAL"); }

    // Builds a Load for a plug-in id in a module from the test plug-in folder. Rate, block and
    // module take defaults unless given. The region path is always this fixture's region, so every
    // load serves the region the test can later inspect.
    Request load(const std::string& id, double rate = 48000.0, std::uint32_t block = 256,
                 const std::string& module = "test-plugins.clap") const {
        return {Request::Load{protocol::PluginFormat::clap, std::string(MORVALET_TEST_CLAP_FOLDER) + "/" + module, id,
                              rate, block, region_->path()}};
    }

    // The host's replies to `requests`, each line also judged by jq.
    std::vector<Reply> ask(const std::vector<Request>& requests) const {
        // All requests go as one input to a single host run, so every request after the load
        // reaches the same instance, and the run ends when the input ends or at a quit.
        std::string input;
        for (const auto& request : requests) input += protocol::write_request(request).value();
        const auto run = plugin_host_testing::run_host({"run"}, input);
        EXPECT_TRUE(run.status.success()) << run.error;
        std::vector<Reply> replies;
        // A line that fails to parse is reported and skipped rather than stopping the loop. The
        // size assertions in the tests then catch any line that went missing.
        for (const auto& line : plugin_host_testing::lines_of(run.output)) {
            // jq writes 12.0 as 12, so it judges the line's form, not its text.
            EXPECT_FALSE(plugin_host_testing::jq_compact(line).starts_with("jq refused")) << line;
            auto reply = protocol::read_reply(line);
            if (!reply) {
                ADD_FAILURE() << "not a reply: " << line;
                continue;
            }
            replies.push_back(std::move(*reply));
        }
        return replies;
    }

    // The steps the module noted, as "what kind" words.
    std::string journal() const {
        std::ifstream in(folder_ / "journal.txt");
        std::string steps, what, detail;
        while (in >> what >> detail) steps += (steps.empty() ? "" : " ") + what;
        return steps;
    }

    base::testing::TemporaryFolder folder_;
    std::optional<bridge::Region> region_;
};

Reply failed(std::string reason) { return {Reply::Failed{std::move(reason)}}; }
Reply state(std::string text) { return {Reply::State{std::move(text)}}; }
Reply done() { return {Reply::Done{}}; }

// The double's 8 bytes are taken in memory order and turned into state text. The gain's saved
// state is compared against this for 0.0 and -6.0.
std::string state_of(double value) {
    std::uint8_t bytes[8];
    std::memcpy(bytes, &value, 8);
    return protocol::state_text(bytes);
}

// The second load is refused, and the host goes on serving the first instance for every later
// request.
TEST_F(ClapLoading, TheGainLoadsAndAnswersForItsStateTextsAndWindow) {
    const auto replies = ask({
        load("org.morvalet.test.gain"),
        load("org.morvalet.test.tone"),
        {Request::SaveState{}},
        {Request::LoadState{state_of(-6.0)}},
        {Request::SaveState{}},
        {Request::LoadState{""}},
        {Request::KnobTexts{7, {0.0, -60.0, 3.5}}},
        {Request::KnobTexts{7, {}}},
        {Request::ShowWindow{"Gain", 2.0, 77}},
        {Request::HideWindow{}},
        {Request::Quit{}},
    });
    // Eleven requests bring ten replies: quit is not answered.
    ASSERT_EQ(replies.size(), 10u);
    Reply::Loaded expected;
    expected.descriptor = {protocol::PluginFormat::clap, "org.morvalet.test.gain", "Test Gain", "Morvalet Tests",
                           "1.0.0", false};
    expected.parameters = {{7, "Gain", "Main/\xef\xbf\xbd", -60.0, 12.0, 0.0, false, true, false}};
    expected.values = {0.0};
    expected.latency = 0;
    expected.stateful = true;
    expected.windowed = true;
    expected.sidechain = true;  // two input ports
    EXPECT_EQ(replies[0], Reply{expected});
    EXPECT_EQ(replies[1], failed("This process already holds a plugin."));
    // A fresh gain saves 0.0. After loading -6.0, the next save gives -6.0 back, so the state
    // really went into the plug-in.
    EXPECT_EQ(replies[2], state(state_of(0.0)));
    EXPECT_EQ(replies[3], done());
    EXPECT_EQ(replies[4], state(state_of(-6.0)));
    // The empty state text is refused by the plug-in, and the failure carries its own reason.
    EXPECT_EQ(replies[5], failed("The plugin refused the saved state."));
    // One text per asked value, in order. The plug-in gives no text for -60.0, so that slot alone
    // is empty.
    EXPECT_EQ(replies[6], (Reply{Reply::KnobTexts{{"0.0 dB", std::nullopt, "3.5 dB"}}}));
    EXPECT_EQ(replies[7], (Reply{Reply::KnobTexts{}}));
    // The gain claims a window, but it cannot open one in this environment; showing it fails with
    // its own reason.
    EXPECT_EQ(replies[8], failed("The plugin cannot open its window on its own on this system."));
    EXPECT_EQ(replies[9], done());
    // Released newest first, the entry last.
    EXPECT_EQ(journal(), "init create activate deactivate destroy deinit");
}

// Four requests bring five replies. After the second show, the plug-in reports its window closed
// without being asked.
TEST_F(ClapLoading, AboveIsPassedWholeWhileNoScaleOrTitleThatCannotBeGivenIs) {
    const auto replies = ask({
        load("org.morvalet.test.windowed"),
        {Request::ShowWindow{std::string("A\0B", 3), 0.0, std::uint64_t{1} << 32}},
        {Request::HideWindow{}},
        {Request::ShowWindow{"Gain", -1.0, std::nullopt}},
    });
    // The extra, fifth reply answers no request.
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[1], done());
    EXPECT_EQ(replies[2], done());
    EXPECT_EQ(replies[3], done());
    EXPECT_EQ(replies[4], Reply{Reply::WindowClosed{}});
    // The GUI made anew after hiding hears the title, and no scale either time.
    EXPECT_EQ(journal(),
              "init create activate gui-create gui-above-2^32 gui-show gui-hide gui-destroy gui-create gui-title "
              "gui-show gui-destroy deactivate destroy deinit");
}

// A hide with nothing shown is simply done. A second show while the window is shown only shows it
// again: the journal has a single gui-create, and neither the second title nor the second scale
// reaches the plug-in.
TEST_F(ClapLoading, AWindowIsMadeOnceShownAgainAndLetGoWhenThePersonClosesIt) {
    const auto replies = ask({
        load("org.morvalet.test.windowed"),
        {Request::HideWindow{}},
        {Request::ShowWindow{"Gain", 2.0, 77}},
        {Request::ShowWindow{"Other", 3.0, 5}},
        {Request::HideWindow{}},
    });
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_TRUE(std::holds_alternative<Reply::Loaded>(replies[0].value));
    EXPECT_EQ(replies[1], done()) << "hiding what is not shown";
    EXPECT_EQ(replies[2], done());
    EXPECT_EQ(replies[3], done());
    // The second show made the plug-in report its window closed.
    EXPECT_EQ(replies[4], Reply{Reply::WindowClosed{}});
    // No gui-hide appears after the closure: the window was already let go when the plug-in
    // reported it closed.
    EXPECT_EQ(replies[5], done());
    EXPECT_EQ(journal(),
              "init create activate gui-create gui-scale-2 gui-above-77 gui-title gui-show gui-show gui-destroy "
              "deactivate destroy deinit");
}

// The journal is removed before each case, so a case's steps stand alone. Bad rates and blocks
// fail before the module is opened, which is why their journal is empty. Identity faults end after
// init, while refusals to start or activate also undo create.
TEST_F(ClapLoading, EachFailedStepUndoesWhatCameBefore) {
    struct Case {
        Request request;
        std::string reason;
        std::string journal;
    };
    const std::vector<Case> cases = {
        {load("org.morvalet.test.gain", 0.0), "The plugin was asked for at a rate or block size that cannot be.", ""},
        {load("org.morvalet.test.gain", -1.0), "The plugin was asked for at a rate or block size that cannot be.", ""},
        {load("org.morvalet.test.gain", 48000.0, 0), "The plugin was asked for at a rate or block size that cannot be.",
         ""},
        {load(std::string("org.morvalet.test.gain\0x", 24)), "The plugin's identity is not text.", "init deinit"},
        {load("org.morvalet.test.none"), "The file does not hold that plugin.", "init deinit"},
        {load("org.morvalet.test.init-refused"), "The plugin refused to start.", "init create destroy deinit"},
        {load("org.morvalet.test.no-activate"), "The plugin could not be made ready at this rate.",
         "init create destroy deinit"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder_ / "journal.txt");
        const auto replies = ask({c.request});
        ASSERT_EQ(replies.size(), 1u) << c.reason;
        EXPECT_EQ(replies[0], failed(c.reason));
        EXPECT_EQ(journal(), c.journal) << c.reason;
    }

    // A region that is missing, or a file that is not one.
    {
        // Made in its own block, so the file is closed and written before the host reads it.
        std::ofstream(folder_ / "not-a-region") << "MRVPLUG0 and then nothing a region holds";
    }
    for (const char* name : {"missing", "not-a-region"}) {
        Request no_region = load("org.morvalet.test.gain");
        std::get<Request::Load>(no_region.value).region = (folder_ / name).string();
        std::filesystem::remove(folder_ / "journal.txt");
        const auto replies = ask({no_region});
        ASSERT_EQ(replies.size(), 1u);
        const auto* reason = std::get_if<Reply::Failed>(&replies[0].value);
        ASSERT_NE(reason, nullptr);
        EXPECT_TRUE(reason->reason.starts_with("The bridge to the studio could not be opened: ")) << reason->reason;
        EXPECT_TRUE(reason->reason.ends_with(".")) << reason->reason;
        // A region that cannot be opened still undoes the instance the load had created.
        EXPECT_EQ(journal(), "init create destroy deinit") << name;
    }
}

// A rate of 0.5 passes the load's checks, but the audio thread cannot be scheduled by it. The host
// notes this on its error stream, still answers loaded, and the region's state word reads serving.
TEST_F(ClapLoading, ARateNoSchedulerTakesIsReportedAndTheAudioThreadServesOn) {
    // The quit is added as a raw line after the written request.
    std::string input = protocol::write_request(load("org.morvalet.test.gain", 0.5)).value() + "\"quit\"\n";
    const auto run = plugin_host_testing::run_host({"run"}, input);
    EXPECT_TRUE(run.status.success());
    ASSERT_TRUE(run.output.starts_with("{\"loaded\":")) << run.output;
    EXPECT_NE(run.error.find("the audio thread kept its ordinary priority: the block or the rate is not a number a "
                             "thread can be scheduled by\n"),
              std::string::npos)
        << run.error;
    EXPECT_EQ(bridge::region_words::load(region_->words(), bridge::region_words::state),
              bridge::region_words::serving);
}

// A bound that is not a number is written as null, which no reader takes:
// the studio's own time limit then ends the load.
TEST_F(ClapLoading, ANotANumberBoundMakesTheLoadedLineUnreadable) {
    const auto run = plugin_host_testing::run_host(
        {"run"}, protocol::write_request(load("org.morvalet.test.nan-bound")).value() + "\"quit\"\n");
    EXPECT_TRUE(run.status.success());
    const auto lines = plugin_host_testing::lines_of(run.output);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"maximum\":null"), std::string::npos) << lines[0];
    // The line is refused by the reply reader, yet jq accepts it, so the line is well-formed JSON
    // that only the reader rejects.
    EXPECT_FALSE(protocol::read_reply(lines[0]).has_value());
    EXPECT_FALSE(plugin_host_testing::jq_compact(lines[0]).starts_with("jq refused"));
}

TEST_F(ClapLoading, RatesNoLineCanCarryAreRefusedBeforeAnythingOpens) {
    for (double rate : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // Called in this process, without a host run. An empty journal shows the module was never
        // initialised.
        const auto outcome = load_plugin(std::get<Request::Load>(load("org.morvalet.test.gain", rate).value));
        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(outcome.error().reason, "The plugin was asked for at a rate or block size that cannot be.");
    }
    EXPECT_EQ(journal(), "");
}

// A read-only parameter is the plug-in's display: listed as hidden, so the
// studio offers no knob for it, and the latency is the one the plug-in reports.
TEST_F(ClapLoading, AReadOnlyMeterIsHiddenAndALatencyIsReported) {
    // The meter and the delay live in a second module file, picked by the load's last argument.
    const auto meter = ask({load("org.morvalet.test.meter", 48000.0, 256, "test-effects.clap")});
    ASSERT_EQ(meter.size(), 1u);
    const auto* loaded = std::get_if<Reply::Loaded>(&meter[0].value);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->parameters.size(), 2u);
    EXPECT_EQ(loaded->parameters[0].name, "Gain");
    EXPECT_FALSE(loaded->parameters[0].hidden);
    EXPECT_EQ(loaded->parameters[1].name, "Gain Reduction");
    EXPECT_TRUE(loaded->parameters[1].hidden);

    const auto delay = ask({load("org.morvalet.test.delay", 48000.0, 256, "test-effects.clap")});
    ASSERT_EQ(delay.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(delay[0].value));
    EXPECT_EQ(std::get<Reply::Loaded>(delay[0].value).latency, 480u);
}

// With no extensions at all, state and window requests fail with their own reasons. Knob texts
// still answer one empty slot per asked value, even for a parameter the plug-in never listed.
TEST_F(ClapLoading, TheInstrumentWithoutExtensionsAndAnEmptySave) {
    const auto tone = ask({load("org.morvalet.test.tone"),
                           {Request::SaveState{}},
                           {Request::LoadState{"00"}},
                           {Request::ShowWindow{"Tone", 1.0, std::nullopt}},
                           {Request::KnobTexts{1, {0.5}}}});
    ASSERT_EQ(tone.size(), 5u);
    const auto* loaded = std::get_if<Reply::Loaded>(&tone[0].value);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->descriptor.instrument);
    EXPECT_TRUE(loaded->parameters.empty());
    EXPECT_EQ(loaded->latency, 0u);
    EXPECT_FALSE(loaded->stateful);
    EXPECT_FALSE(loaded->windowed);
    EXPECT_FALSE(loaded->sidechain);
    EXPECT_EQ(tone[1], failed("The plugin keeps no state."));
    EXPECT_EQ(tone[2], failed("The plugin keeps no state."));
    EXPECT_EQ(tone[3], failed("The plugin has no window of its own."));
    EXPECT_EQ(tone[4], (Reply{Reply::KnobTexts{{std::nullopt}}}));

    // A plug-in whose save writes nothing gives an empty state text, not a failure.
    EXPECT_EQ(ask({load("org.morvalet.test.empty-save"), {Request::SaveState{}}})[1], state(""));
}

}  // namespace
}  // namespace morvalet::plugin_host
