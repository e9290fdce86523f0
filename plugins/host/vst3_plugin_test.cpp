// VST3 instances through the real host program and the studio's bridge,
// with the test VST3 module; and the state blob's reader on its own.
#include "base/hang_deadline_for_tests.hpp"
#include "plugins/host/vst3_plugin.hpp"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "base/allocation_counter_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "plugins/host/host_for_tests.hpp"
#include "plugins/host/load_plugin.hpp"
#include "plugins/bridge.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {
namespace vst3_plugin_test {

namespace words = bridge::region_words;
using namespace std::chrono_literals;

// The test module's class ids as the 32 hex digits a load request names; parse_vst3_class_id reads
// them in pairs into the 16 bytes the factory's createInstance takes.
constexpr const char* gain_id = "0A1B2C3D4E5F60718293A4B5C6D7E8F9";
constexpr const char* self_controlled_id = "5E1FC0DE000000000000000000000001";
constexpr const char* no_controller_id = "ABCDEF01000000000000000000000002";
constexpr const char* instrument_id = "1A570000000000000000000000000003";
constexpr const char* endless_id = "E7D1E550000000000000000000000004";
constexpr const char* sidechain_id = "5C000000000000000000000000000005";

// By default, SIGPIPE ends the whole test program when something writes to a pipe that has no
// reader. Ignoring it makes such a write return an error that a test can see. The lambda runs
// during static initialization, so the signal is ignored before any test starts.
const bool sigpipe_ignored = [] {
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}();

// Runs the real host program on the test VST3 library with one class id, at 48000 Hz and `block`
// frames per block. When the load is refused, the error in the result carries the host's text,
// which the failure cases search.
bridge::BridgeResult<std::shared_ptr<bridge::Bridge>> start(const std::string& id, std::uint64_t block = 256) {
    bridge::BridgeLaunch launch;
    launch.host_program = MORVALET_PLUGIN_HOST_PROGRAM;
    launch.plugin_path = MORVALET_TEST_VST3_LIBRARY;
    launch.plugin_id = id;
    launch.block = block;
    launch.rate = 48000;
    launch.format = protocol::PluginFormat::vst3;
    return bridge::Bridge::start(launch);
}

// Polls the region's state word every 200 microseconds until the host marks it serving or the hang
// deadline passes. On timeout it returns without failing, and the exchanges that follow then meet
// a region that is not yet served.
void wait_until_served(bridge::Region& region) {
    const auto give_up = base::testing::hang_deadline_from_now();
    while (words::load(region.words(), words::state) != words::serving && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(200us);
}

// Narrows each int to one byte, so character literals such as 'M' and numbers up to 255 can be
// mixed in one list.
std::vector<std::uint8_t> bytes_of(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

TEST(Vst3StateBlob, SplitsWhatItMadeAndRefusesDamagedBlobs) {
    const auto component = bytes_of({1, 2, 3});
    const auto controller = bytes_of({9, 8});
    const auto blob = make_vst3_state_blob(component, controller);
    // The mark, N = 3 as eight little-endian bytes, the three component bytes, then the two
    // controller bytes: 4 + 8 + 3 + 2 = 17 bytes.
    EXPECT_EQ(blob, bytes_of({'M', 'R', 'V', '3', 3, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 9, 8}));
    const auto parts = split_vst3_state_blob(blob);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(std::vector(parts->component.begin(), parts->component.end()), component);
    EXPECT_EQ(std::vector(parts->controller.begin(), parts->controller.end()), controller);

    // Each blob must be refused: empty; 11 bytes, one short of the 12-byte header; another mark; N
    // = 2 with one byte left. The last two are lengths where 12 + N overflows 64 bits. For
    // example, N = 2^64 - 12 makes 12 + N exactly 2^64, which wraps to 0 and would pass a plain
    // "12 + N <= size" check.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        bytes_of({'M', 'R', 'V', '3', 0, 0, 0, 0, 0, 0, 0}),                    // 11 bytes
        bytes_of({'M', 'R', 'V', '2', 0, 0, 0, 0, 0, 0, 0, 0}),                 // another mark
        bytes_of({'M', 'R', 'V', '3', 2, 0, 0, 0, 0, 0, 0, 0, 7}),              // N one above what is there
        bytes_of({'M', 'R', 'V', '3', 255, 255, 255, 255, 255, 255, 255, 255, 7}),  // N = 2^64 - 1 wraps 12 + N
        bytes_of({'M', 'R', 'V', '3', 244, 255, 255, 255, 255, 255, 255, 255, 7}),  // 12 + N wraps to 0
    };
    // The index in the message tells which damaged blob was accepted.
    for (std::size_t i = 0; i < damaged.size(); ++i) EXPECT_FALSE(split_vst3_state_blob(damaged[i])) << i;
}

TEST(Vst3ClassIdText, ReadsThirtyTwoHexDigitsOnly) {
    // Byte 0 comes from the first two digits (0x0A) and byte 15 from the last two (0xF9), so pairs
    // are read in order; lower-case digits are read as well.
    const auto uid = parse_vst3_class_id(gain_id);
    ASSERT_TRUE(uid.has_value());
    EXPECT_EQ(uid->bytes[0], 0x0A);
    EXPECT_EQ(uid->bytes[15], 0xF9);
    EXPECT_TRUE(parse_vst3_class_id("0a1b2c3d4e5f60718293a4b5c6d7e8f9"));
    // Refused: 31 digits, 34 digits, a non-hex 'G' in the last place, empty text, and a leading
    // '+' that a sign-accepting number parser would take.
    for (const char* bad : {"0A1B2C3D4E5F60718293A4B5C6D7E8F", "0A1B2C3D4E5F60718293A4B5C6D7E8F9AA",
                            "0A1B2C3D4E5F60718293A4B5C6D7E8FG", "", "+A1B2C3D4E5F60718293A4B5C6D7E8F9"})
        EXPECT_FALSE(parse_vst3_class_id(bad)) << bad;
}

TEST(Vst3ParameterHiding, FlagsAndMidiControllerStandInsAreHidden) {
    struct Case {
        std::int32_t flags;
        std::u16string title;
        bool hidden;
    };
    // Read-only, hidden and program-change flags each hide a parameter; list and bypass do not.
    // Only titles that start with "MIDI CC " (trailing space included) are hidden. So "MIDI CC"
    // without the space stays shown, and "MIDI CC " with no number after it is still hidden.
    const Case cases[] = {
        {vst3::ParameterInfo::kCanAutomate, u"Gain", false},
        {vst3::ParameterInfo::kIsReadOnly, u"Meter", true},
        {vst3::ParameterInfo::kIsHidden, u"Secret", true},
        {vst3::ParameterInfo::kIsProgramChange, u"Program", true},
        {vst3::ParameterInfo::kIsList | vst3::ParameterInfo::kIsBypass, u"Bypass", false},
        {0, u"MIDI CC 7", true},
        {0, u"MIDI CC", false},
        {0, u"MIDI CC ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(vst3_parameter_is_hidden(c.flags, c.title), c.hidden);
}

TEST(Vst3Load, TheGainAndTheControllerKindsReportWhatTheyAre) {
    auto gain = start(gain_id);
    ASSERT_TRUE(gain.has_value()) << bridge::describe(gain.error());
    const bridge::LoadedPlugin& loaded = (*gain)->loaded();
    EXPECT_EQ(loaded.descriptor.id, gain_id);
    EXPECT_EQ(loaded.descriptor.name, "Test VST3 Gain");
    EXPECT_EQ(loaded.descriptor.format, protocol::PluginFormat::vst3);
    ASSERT_EQ(loaded.parameters.size(), 5u);
    EXPECT_EQ(loaded.latency, 0u);
    // The stand-in for a MIDI controller is hidden; the bare title is not,
    // and its default of 2.5 is brought into 0 to 1.
    EXPECT_EQ(loaded.parameters[1].name, "MIDI CC 7");
    EXPECT_TRUE(loaded.parameters[1].hidden);
    EXPECT_TRUE(loaded.parameters[1].stepped);
    EXPECT_EQ(loaded.parameters[1].steps, 127u);
    EXPECT_EQ(loaded.parameters[0].steps, 0u);
    EXPECT_EQ(loaded.parameters[2].name, "MIDI CC");
    EXPECT_FALSE(loaded.parameters[2].hidden);
    EXPECT_EQ(loaded.parameters[2].default_value, 1.0);
    EXPECT_EQ(loaded.parameters[0].id, 0u);
    EXPECT_EQ(loaded.parameters[0].name, "Gain");
    EXPECT_EQ(loaded.parameters[0].maximum, 1.0);
    EXPECT_TRUE(loaded.parameters[0].automatable);
    EXPECT_FALSE(loaded.parameters[0].stepped);
    EXPECT_FALSE(loaded.parameters[0].hidden);
    EXPECT_EQ(loaded.values[0], 1.0);
    EXPECT_TRUE(loaded.windowed);
    EXPECT_TRUE(loaded.stateful);
    EXPECT_FALSE(loaded.sidechain);
    // One parameter and several values give one text per value, in the same order.
    auto texts = (*gain)->knob_texts(0, {0.5, 0.25}, base::testing::hang_deadline());
    ASSERT_TRUE(texts.has_value()) << bridge::describe(texts.error());
    // The value's text with the unit the plug-in tells beside it.
    EXPECT_EQ(*texts, (std::vector<std::optional<std::string>>{"50 %", "25 %"}));
    // A parameter id the plug-in lacks gives an absent text per value, not an error.
    auto none = (*gain)->knob_texts(99, {0.5}, base::testing::hang_deadline());
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(*none, (std::vector<std::optional<std::string>>{std::nullopt}));

    // A component that is its own controller still reports its parameter and a window.
    auto self = start(self_controlled_id);
    ASSERT_TRUE(self.has_value()) << bridge::describe(self.error());
    EXPECT_EQ((*self)->loaded().parameters.size(), 1u);
    EXPECT_EQ((*self)->loaded().latency, 0u);
    EXPECT_TRUE((*self)->loaded().windowed);

    // Without a controller there are no parameters, no window and no texts, yet the plug-in is
    // stateful, since the component alone can save.
    auto bare = start(no_controller_id);
    ASSERT_TRUE(bare.has_value()) << bridge::describe(bare.error());
    EXPECT_TRUE(bare.value()->loaded().parameters.empty());
    EXPECT_FALSE(bare.value()->loaded().windowed);
    EXPECT_TRUE(bare.value()->loaded().stateful);
    auto bare_texts = (*bare)->knob_texts(0, {0.5}, base::testing::hang_deadline());
    ASSERT_TRUE(bare_texts.has_value());
    EXPECT_EQ(*bare_texts, (std::vector<std::optional<std::string>>{std::nullopt}));

    auto instrument = start(instrument_id);
    ASSERT_TRUE(instrument.has_value()) << bridge::describe(instrument.error());
    EXPECT_TRUE(instrument.value()->loaded().descriptor.instrument);
    EXPECT_FALSE(instrument.value()->loaded().sidechain);
}

TEST(Vst3Load, AnIdTheFileDoesNotListOrCannotReadFails) {
    // The lower-case id is one parse_vst3_class_id accepts, and the 31-digit one it refuses. Both
    // give the same message, so an unlisted id and an unreadable one fail alike.
    const std::pair<std::string, std::string> cases[] = {
        {"0a1b2c3d4e5f60718293a4b5c6d7e8f9", "The file no longer holds this plugin."},
        {"0A1B2C3D4E5F60718293A4B5C6D7E8F", "The file no longer holds this plugin."},
    };
    for (const auto& [id, text] : cases) {
        auto started = start(id);
        ASSERT_FALSE(started.has_value()) << id;
        EXPECT_NE(bridge::describe(started.error()).find(text), std::string::npos) << bridge::describe(started.error());
    }
}

TEST(Vst3State, SavingThenLoadingRestoresTheGain) {
    auto started = start(gain_id);
    ASSERT_TRUE(started.has_value()) << bridge::describe(started.error());
    bridge::Bridge& plugin = **started;
    auto saved = plugin.save_state(base::testing::hang_deadline());
    ASSERT_TRUE(saved.has_value()) << bridge::describe(saved.error());
    // The gain's component keeps one double; the separate controller one more.
    ASSERT_EQ(saved->size(), 12u + 8u + 8u);
    EXPECT_EQ(std::string(saved->begin(), saved->begin() + 4), "MRV3");
    // Byte 4 is the low byte of N = 8, the component's one double.
    EXPECT_EQ((*saved)[4], 8);

    // Writes 0.5 into the component's double, just after the 12-byte header. Saving again must
    // give the changed blob back byte for byte, so both parts round-trip.
    auto changed = *saved;
    const double half = 0.5;
    std::memcpy(changed.data() + 12, &half, sizeof half);
    ASSERT_TRUE(plugin.load_state(changed, base::testing::hang_deadline()).has_value());
    auto again = plugin.save_state(base::testing::hang_deadline());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, changed);

    // Empty, 11 zero bytes (short of the header) and a length whose 12 + N overflows all get the
    // same damaged-state message.
    for (const auto& damaged : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(11, 0),
                                bytes_of({'M', 'R', 'V', '3', 255, 255, 255, 255, 255, 255, 255, 255, 7})}) {
        auto refused = plugin.load_state(damaged, base::testing::hang_deadline());
        ASSERT_FALSE(refused.has_value());
        EXPECT_NE(bridge::describe(refused.error()).find("The saved state is damaged."), std::string::npos)
            << bridge::describe(refused.error());
    }

    auto self = start(self_controlled_id);
    ASSERT_TRUE(self.has_value());
    // The self-controlled class saves only its component part.
    auto own = (*self)->save_state(base::testing::hang_deadline());
    ASSERT_TRUE(own.has_value());
    // A component that is its own controller saves no controller part.
    EXPECT_EQ(own->size(), 12u + 8u);
}

TEST(Vst3Audio, TheGainPlaysOneBlockLateAndFollowsItsParameter) {
    constexpr std::uint64_t block = 256;
    auto started = start(gain_id, block);
    ASSERT_TRUE(started.has_value()) << bridge::describe(started.error());
    std::shared_ptr<bridge::Bridge> plugin = std::move(*started);
    bridge::Region& region = plugin->shared()->region;
    wait_until_served(region);

    // Holds the previous block's input: each exchange returns the previous input times the gain.
    std::vector<float> previous(block, 0.0f);
    for (int k = 0; k < 6; ++k) {
        // The event goes in before exchange 3, so it rides with block 3's input. That block's
        // output comes back at exchange 4, which is why the factor changes from k = 4.
        if (k == 3) {
            ASSERT_TRUE(region.push_event(0, {words::parameter_value, 0, std::bit_cast<std::uint64_t>(0.25), 0}));
        }
        std::vector<float> left(block), right(block), sent(block);
        for (std::uint64_t i = 0; i < block; ++i) {
            // The ramp 0.001 * (k * 256 + i + 1) makes every frame distinct and none zero. The
            // right channel is its negation, which shows the channels are neither swapped nor
            // mixed.
            sent[i] = left[i] = 0.001f * static_cast<float>(k * block + i + 1);
            right[i] = -left[i];
        }
        auto outcome = region.exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, false);
        ASSERT_EQ(outcome.value(), bridge::ExchangeOutcome::processed);
        // Frame k of the input is frame k + 256 of the output.
        const float factor = k >= 4 ? 0.25f : 1.0f;
        for (std::uint64_t i = 0; i < block; ++i) {
            ASSERT_FLOAT_EQ(left[i], previous[i] * factor) << k << " " << i;
            ASSERT_FLOAT_EQ(right[i], -previous[i] * factor) << k << " " << i;
        }
        previous = sent;
    }
    // A tail of none: the plug-in turns quiet only after a second of
    // silent input, 188 blocks of 256 frames at 48000 Hz (the host is one
    // block behind the last exchange).
    for (int k = 0; k < 189; ++k) {
        std::vector<float> left(block, 0.0f), right(block, 0.0f);
        ASSERT_EQ(region.exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, false).value(),
                  bridge::ExchangeOutcome::processed);
        // Three exchanges before the end the position still says sounding; after all 189 it does
        // not.
        if (k == 186) {
            EXPECT_EQ(words::load(region.words(), words::quiet_position), words::sounding);
        }
    }
    EXPECT_NE(words::load(region.words(), words::quiet_position), words::sounding);
}

// The gain takes one value per call, as many plug-ins do; values the song
// sets within a block still hold from their frames, since the call is cut
// there, and a block without one is run in a single call.
TEST(Vst3Audio, AValueWithinABlockHoldsFromItsFrame) {
    constexpr std::uint64_t block = 256;
    auto started = start(gain_id, block);
    ASSERT_TRUE(started.has_value()) << bridge::describe(started.error());
    std::shared_ptr<bridge::Bridge> plugin = std::move(*started);
    bridge::Region& region = plugin->shared()->region;
    wait_until_served(region);

    std::vector<float> output;
    for (int k = 0; k < 3; ++k) {
        if (k == 0) {
            // Values at frames 32 and 100 of block 0 cut its call into frames 0-31, 32-99 and
            // 100-255.
            ASSERT_TRUE(region.push_event(32, {words::parameter_value, 0, std::bit_cast<std::uint64_t>(0.5), 0}));
            ASSERT_TRUE(region.push_event(100, {words::parameter_value, 0, std::bit_cast<std::uint64_t>(0.25), 0}));
        }
        std::vector<float> left(block, 1.0f), right(block, 1.0f);
        ASSERT_EQ(region.exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, false).value(),
                  bridge::ExchangeOutcome::processed);
        output.insert(output.end(), left.begin(), left.end());
    }
    // One block late: frame f of the first block is frame 256 + f here.
    for (std::size_t f = 0; f < block; ++f) {
        // Frames before 32 keep the starting gain of 1.0.
        const float expected = f < 32 ? 1.0f : f < 100 ? 0.5f : 0.25f;
        ASSERT_EQ(output[block + f], expected) << f;
        // Block 1 carries no event, so it runs in one call at the last value, 0.25.
        ASSERT_EQ(output[2 * block + f], 0.25f) << f;
    }
}

// Runs one block of a constant input through the region and gives the
// left and right of its last output frame.
std::pair<float, float> exchange_constant(bridge::Region& region, float input) {
    // 256 frames matches start's default block, which each caller uses.
    std::vector<float> left(256, input), right(256, input);
    auto outcome = region.exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, false);
    EXPECT_EQ(outcome.value(), bridge::ExchangeOutcome::processed);
    return {left.back(), right.back()};
}

TEST(Vst3Audio, EditsOfThePluginsOwnAndMappedControllersReachTheProcessor) {
    auto started = start(gain_id);
    ASSERT_TRUE(started.has_value()) << bridge::describe(started.error());
    std::shared_ptr<bridge::Bridge> plugin = std::move(*started);
    bridge::Region& region = plugin->shared()->region;
    wait_until_served(region);
    (void)exchange_constant(region, 1.0f);
    EXPECT_EQ(exchange_constant(region, 1.0f).first, 1.0f);

    // A controller part of 0.25 makes the test controller edit the gain, as
    // its editor would: the studio sees the move, the processor applies it.
    auto saved = plugin->save_state(base::testing::hang_deadline());
    ASSERT_TRUE(saved.has_value());
    const double quarter = 0.25;
    // Offset 20 is the controller part: the 12-byte header plus the component's one 8-byte double.
    std::memcpy(saved->data() + 20, &quarter, sizeof quarter);
    ASSERT_TRUE(plugin->load_state(*saved, base::testing::hang_deadline()).has_value());
    const auto give_up = base::testing::hang_deadline_from_now();
    std::vector<bridge::PluginEvent> events;
    // Gathers events until one of kind 2 arrives or the hang deadline passes, sleeping 1 ms
    // between takes.
    while (std::chrono::steady_clock::now() < give_up &&
           std::none_of(events.begin(), events.end(), [](const auto& e) { return e.kind == 2; })) {
        auto more = plugin->take_events();
        events.insert(events.end(), more.begin(), more.end());
        std::this_thread::sleep_for(1ms);
    }
    // Three events for parameter 0, in order, the middle one carrying 0.25.
    EXPECT_EQ(events, (std::vector<bridge::PluginEvent>{{0, 0, 0.0}, {1, 0, 0.25}, {2, 0, 0.0}}));
    (void)exchange_constant(region, 1.0f);
    EXPECT_EQ(exchange_constant(region, 1.0f).first, 0.25f);

    // The pedal up, then a bend of one semitone, land in the parameters the
    // controller mapped them to.
    ASSERT_TRUE(region.push_event(0, {words::sustain_pedal, 0, 0, 0}));
    (void)exchange_constant(region, 1.0f);
    EXPECT_EQ(exchange_constant(region, 1.0f).first, 0.0f);
    ASSERT_TRUE(region.push_event(0, {words::pitch_bend, 0, std::bit_cast<std::uint64_t>(1.0), 0}));
    (void)exchange_constant(region, 1.0f);
    // The bend comes out as a gain of 0.75 through the parameter the controller mapped it to.
    EXPECT_EQ(exchange_constant(region, 1.0f).first, 0.75f);
}

TEST(Vst3Audio, AnAuxiliarySecondInputIsTheSideChain) {
    auto started = start(sidechain_id);
    ASSERT_TRUE(started.has_value()) << bridge::describe(started.error());
    EXPECT_TRUE((*started)->loaded().sidechain);
    bridge::Region& region = (*started)->shared()->region;
    wait_until_served(region);
    // The mono side-chain bus takes the average of the side-chain pair.
    const std::vector<float> side_left(256, 0.2f), side_right(256, 0.4f);
    // Two exchanges, since the second returns the output of the first block.
    for (int k = 0; k < 2; ++k) {
        std::vector<float> left(256, 0.5f), right(256, -0.5f);
        auto outcome = region.exchange_block(left, right, bridge::SidechainInput{side_left, side_right}, base::testing::hang_deadline(),
                                             false, false);
        ASSERT_EQ(outcome.value(), bridge::ExchangeOutcome::processed);
        if (k == 1) {
            // The side-chain mean is (0.2 + 0.4) / 2 = 0.3, added to each main channel: 0.5 + 0.3
            // = 0.8 and -0.5 + 0.3 = -0.2.
            EXPECT_FLOAT_EQ(left.back(), 0.8f);
            EXPECT_FLOAT_EQ(right.back(), -0.2f);
        }
    }
}

TEST(Vst3Audio, AnEndlessTailNeverTurnsQuiet) {
    auto started = start(endless_id);
    ASSERT_TRUE(started.has_value()) << bridge::describe(started.error());
    bridge::Region& region = (*started)->shared()->region;
    wait_until_served(region);
    (void)exchange_constant(region, 0.5f);
    // One sounding block, then four silent ones, yet the quiet position stays at sounding.
    for (int k = 0; k < 4; ++k) (void)exchange_constant(region, 0.0f);
    EXPECT_EQ(words::load(region.words(), words::quiet_position), words::sounding);
}

// The envelope follower built as VST3 (with no tail) and as CLAP, each
// through its own bridge, played a tone, half a second of exact silence and
// the tone again, with the studio skipping what it may: both put out the
// same samples, as the envelope decayed over the whole silence in both.
TEST(Vst3Audio, AnEffectWithNoTailIsRunThroughSilenceAsItsClapBuildIs) {
    constexpr std::uint64_t block = 256;
    // The envelope follower's VST3 class id; the CLAP build is loaded by its own id below.
    auto vst3 = start("E0E10000000000000000000000000007", block);
    ASSERT_TRUE(vst3.has_value()) << bridge::describe(vst3.error());
    auto clap = bridge::Bridge::start(
        plugin_host_testing::clap_launch("test-effects.clap", "org.morvalet.test.envelope", block));
    ASSERT_TRUE(clap.has_value()) << bridge::describe(clap.error());
    bridge::Region& first = (*vst3)->shared()->region;
    bridge::Region& second = (*clap)->shared()->region;
    wait_until_served(first);
    wait_until_served(second);

    // 0.5 s of tone, 0.5 s of silence, 0.25 s of tone.
    for (int k = 0; k < 94 + 94 + 47; ++k) {
        std::vector<float> left(block), right(block);
        const bool silent = k >= 94 && k < 188;
        for (std::uint64_t i = 0; i < block; ++i)
            left[i] = right[i] = silent ? 0.0f : 0.5f * std::sin(0.05f * static_cast<float>(k * block + i));
        // Copies, so both bridges get identical input and the outputs can be compared exactly.
        std::vector<float> other_left = left, other_right = right;
        (void)first.exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, true);
        (void)second.exchange_block(other_left, other_right, std::nullopt, base::testing::hang_deadline(), false, true);
        for (std::uint64_t i = 0; i < block; ++i) {
            ASSERT_EQ(left[i], other_left[i]) << k << " " << i;
            ASSERT_EQ(right[i], other_right[i]) << k << " " << i;
        }
    }
    // The VST3 bridge returned no block late over the whole run.
    EXPECT_EQ(words::load(first.words(), words::late_blocks), 0u);
}

TEST(Vst3Audio, NotesReachTheInstrumentAndKeysAbove127ArePassedOver) {
    auto started = start(instrument_id);
    ASSERT_TRUE(started.has_value()) << bridge::describe(started.error());
    bridge::Region& region = (*started)->shared()->region;
    wait_until_served(region);
    ASSERT_TRUE(region.push_event(0, {words::note_on, 60, std::bit_cast<std::uint64_t>(0.8), 1}));
    // Key 200 is above 127, so its note-on and note-off are both passed over.
    ASSERT_TRUE(region.push_event(0, {words::note_on, 200, std::bit_cast<std::uint64_t>(0.8), 2}));
    ASSERT_TRUE(region.push_event(0, {words::note_off, 200, 0, 2}));
    (void)exchange_constant(region, 0.0f);
    const auto [key, count] = exchange_constant(region, 0.0f);
    // The test instrument reads 0.060 for key 60 and 0.001 for a single note: only key 60 reached
    // it.
    EXPECT_FLOAT_EQ(key, 0.060f);
    EXPECT_FLOAT_EQ(count, 0.001f);
    // All notes off releases the one held key.
    ASSERT_TRUE(region.push_event(0, {words::all_notes_off, 0, 0, 0}));
    (void)exchange_constant(region, 0.0f);
    EXPECT_FLOAT_EQ(exchange_constant(region, 0.0f).second, 0.002f);
}

TEST(Vst3Audio, AChunkWithNotesParametersAndEditsAllocatesNothing) {
    // Builds the instrument in this process, without the host program, so the allocation counter
    // sees the audio code itself.
    auto module = open_vst3_module(MORVALET_TEST_VST3_LIBRARY);
    ASSERT_TRUE(module.has_value());
    const auto cid = parse_vst3_class_id(instrument_id);
    vst3::TUID class_id;
    std::memcpy(class_id, cid->bytes, 16);
    void* made = nullptr;
    ASSERT_EQ(module->factory().createInstance(class_id, vst3::uid_bytes(vst3::IComponent_iid), &made), vst3::kResultOk);
    auto component = vst3::Reference<vst3::IComponent>::adopt(static_cast<vst3::IComponent*>(made));
    auto context = vst3::HostContext::make();
    ASSERT_EQ(component->initialize(static_cast<vst3::IHostApplication*>(context.get())), vst3::kResultOk);

    constexpr std::uint32_t block = 64;
    Vst3AudioSide side;
    side.block = block;
    side.processor = vst3::query<vst3::IAudioProcessor>(component.get(), vst3::IAudioProcessor_iid);
    ASSERT_TRUE(side.processor);
    side.context = context.get();
    side.outputs.resize(1);
    // One output bus of two channels, each `block` zeroed samples; the record lends the plug-in
    // their pointer array.
    side.outputs[0].channels.assign(2, std::vector<float>(block, 0.0f));
    for (auto& channel : side.outputs[0].channels) side.outputs[0].pointers.push_back(channel.data());
    side.output_records.resize(1);
    side.output_records[0].numChannels = 2;
    side.output_records[0].channelBuffers32 = side.outputs[0].pointers.data();
    // The event list has room for vst3_event_slots events, and taken_edits is reserved for 256
    // edits, all before any chunk runs.
    side.events = vst3::EventList::make(vst3_event_slots);
    side.changes = vst3::ParameterChanges::make();
    side.taken_edits.reserve(256);
    // Maps pitch bend onto parameter 5.
    side.bend = {true, 5};
    ChunkBuffers buffers{std::vector<float>(block), std::vector<float>(block), std::vector<float>(block),
                         std::vector<float>(block)};

    Vst3ChunkRunner runner(side);
    (void)runner.run(buffers, block);
    for (int chunk = 0; chunk < 3; ++chunk) {
        // Queues 20 edits on parameters 0 to 2 through the host context before the scope. The run
        // inside the scope must take them without allocating.
        for (int i = 0; i < 20; ++i) (void)context->performEdit(static_cast<vst3::ParamID>(i % 3), 0.5);
        base::testing::AllocationScope scope;
        // 300 note-ons at offsets up to 63, with keys up to 259, so some are above 127; together
        // they fill far more of the chunk than usual.
        for (std::uint32_t key = 0; key < 300; ++key)
            (void)runner.translate(key % block, words::note_on, key % 260, 0.5, key);
        // 300 values for distinct parameter ids, each needing its own queue in the changes.
        for (std::uint32_t id = 0; id < 300; ++id)
            (void)runner.translate(0, words::parameter_value, 0, 0.5, id);
        (void)runner.translate(3, words::pitch_bend, 0, 9.0, 0);
        (void)runner.translate(4, words::all_notes_off, 0, 0.0, 0);
        (void)runner.run(buffers, block);
        EXPECT_EQ(scope.count(), base::testing::no_allocations) << "chunk " << chunk;
    }
    // Switches processing off. The side's processor reference is dropped before the component is
    // terminated.
    runner.leave();
    side.processor.reset();
    (void)component->terminate();
}

// Loads in this process, with the module's journal in a temporary folder.
class Vst3Release : public ::testing::Test {
protected:
    // The test module writes each call it receives into the journal named here; TearDown removes
    // the variable again.
    void SetUp() override { ::setenv("MORVALET_TEST_PLUGIN_JOURNAL", journal_path().c_str(), 1); }
    void TearDown() override { ::unsetenv("MORVALET_TEST_PLUGIN_JOURNAL"); }
    std::string journal_path() const { return (folder_.path() / "journal.txt").string(); }
    std::string journal() const {
        std::ifstream in(journal_path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    protocol::Request::Load request(std::string region) const {
        // A gain load at 48000 Hz with blocks of 256 frames, on the region at `region`.
        return {protocol::PluginFormat::vst3, MORVALET_TEST_VST3_LIBRARY, gain_id, 48000.0, 256, std::move(region)};
    }
    base::testing::TemporaryFolder folder_;
};

TEST_F(Vst3Release, AReleaseAndAFailedLoadUndoTheSetUpNewestFirst) {
    auto region = bridge::Region::create_in(folder_.path().string(), 256, 256);
    ASSERT_TRUE(region.has_value());
    auto loaded = load_plugin(request(region->path()));
    ASSERT_TRUE(loaded.has_value()) << describe(loaded.error());
    // Releasing the plugin journals the teardown, newest step first, which matches the
    // destructor's order.
    loaded->plugin.reset();
    EXPECT_EQ(journal(),
              "entry\ncomponent initialize\ncontroller initialize\ncontroller handler set\ncomponent on\n"
              "component off\ncomponent disconnect\ncontroller disconnect\ncontroller handler cleared\n"
              "controller terminate\ncomponent terminate\nexit\n");

    // Removes the journal, so the failed load's entries stand alone.
    std::filesystem::remove(journal_path());
    // The region path names no file, so the load fails after the controller's handler is set. The
    // component was never switched on, so the journal shows neither "component on" nor "component
    // off".
    auto failed = load_plugin(request((folder_.path() / "no-region").string()));
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(describe(failed.error()).starts_with("The bridge to the studio could not be opened: "))
        << describe(failed.error());
    EXPECT_EQ(journal(),
              "entry\ncomponent initialize\ncontroller initialize\ncontroller handler set\n"
              "component disconnect\ncontroller disconnect\ncontroller handler cleared\n"
              "controller terminate\ncomponent terminate\nexit\n");
}

}  // namespace
}  // namespace morvalet::plugin_host
