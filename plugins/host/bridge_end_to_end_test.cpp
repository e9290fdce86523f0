// The studio's own bridge against the real host: what the engine hears.
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "plugins/bridge.hpp"
#include "plugins/host/host_for_tests.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {
namespace {

namespace words = bridge::region_words;

TEST(BridgeEndToEnd, TheGainPlaysOneBlockLateAndQuitLeavesNothingBehind) {
    constexpr std::uint64_t block = 256;
    auto started =
        bridge::Bridge::start(plugin_host_testing::clap_launch("test-plugins.clap", "org.morvalet.test.gain", block));
    ASSERT_TRUE(started.has_value());
    std::shared_ptr<bridge::Bridge> plugin = std::move(*started);
    ASSERT_EQ(plugin->loaded().parameters.size(), 1u);
    bridge::Region& region = plugin->shared()->region;
    const std::string region_path = region.path();
    const pid_t host = plugin->shared()->child.pid();

    const auto give_up = base::testing::hang_deadline_from_now();
    while (words::load(region.words(), words::state) != words::serving && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::microseconds(200));

    const float down = static_cast<float>(std::pow(10.0, -6.0 / 20.0));
    std::vector<float> previous(block, 0.0f);
    for (int k = 0; k < 8; ++k) {
        if (k == 4) {
            ASSERT_TRUE(region.push_event(0, {words::parameter_value, 0, std::bit_cast<std::uint64_t>(-6.0), 7}));
        }
        std::vector<float> left(block), right(block), sent(block);
        for (std::uint64_t i = 0; i < block; ++i) sent[i] = left[i] = right[i] = std::sin(0.01f * (k * block + i));
        auto outcome = region.exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, false);
        ASSERT_EQ(outcome.value(), bridge::ExchangeOutcome::processed);
        // Frame k of the input is frame k + 256 of the output.
        const float factor = k >= 5 ? down : 1.0f;
        for (std::uint64_t i = 0; i < block; ++i) ASSERT_FLOAT_EQ(left[i], previous[i] * factor) << k << " " << i;
        previous = sent;
    }

    // The host mapped the region while it loaded; its name went then.
    EXPECT_FALSE(std::filesystem::exists(region_path));
    plugin.reset();
    EXPECT_NE(::kill(host, 0), 0) << "the host process is gone";
}

// A state of 4 MiB (a sampler's, say) crosses the pipes whole both ways, and
// the bridge answers the asks after it: the plug-in checks every byte of
// what it is given back, and refuses one that changed.
TEST(BridgeEndToEnd, AStateOfMegabytesIsSavedAndRestored) {
    auto started = bridge::Bridge::start(
        plugin_host_testing::clap_launch("test-plugins.clap", "org.morvalet.test.big-state", 256));
    ASSERT_TRUE(started.has_value()) << started.error().text;
    const std::shared_ptr<bridge::Bridge> plugin = std::move(*started);

    const auto saved = plugin->save_state(base::testing::hang_deadline());
    ASSERT_TRUE(saved.has_value()) << saved.error().text;
    EXPECT_EQ(saved->size(), sizeof(double) + (std::size_t{4} << 20));
    const auto restored = plugin->load_state(*saved, base::testing::hang_deadline());
    EXPECT_TRUE(restored.has_value()) << restored.error().text;

    std::vector<std::uint8_t> changed = *saved;
    changed[changed.size() / 2] ^= 1;
    const auto refused = plugin->load_state(changed, base::testing::hang_deadline());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text, "The plugin refused the saved state.");

    const auto texts = plugin->knob_texts(7, {-6.0}, base::testing::hang_deadline());
    ASSERT_TRUE(texts.has_value()) << texts.error().text;
    EXPECT_EQ(*texts, (std::vector<std::optional<std::string>>{"-6.0 dB"}));
}

// An answer longer than the bridge takes fails its own ask, with a text
// that says so, and only that one: each later ask gets its own answer.
TEST(BridgeEndToEnd, AnAnswerBeyondTheBoundFailsOnlyItsOwnAsk) {
    auto launch = plugin_host_testing::clap_launch("test-plugins.clap", "org.morvalet.test.big-state", 256);
    // {"state":{"state":"…"}} holds a state of at most 1 MiB in this.
    launch.longest_reply = (std::size_t{1} << 21) + 22;
    auto started = bridge::Bridge::start(launch);
    ASSERT_TRUE(started.has_value()) << started.error().text;
    const std::shared_ptr<bridge::Bridge> plugin = std::move(*started);

    for (int round = 0; round < 2; ++round) {
        const auto saved = plugin->save_state(base::testing::hang_deadline());
        ASSERT_FALSE(saved.has_value()) << round;
        // The 8 bytes of the gain and the 4 MiB after them.
        EXPECT_EQ(saved.error().text, "The plugin's state is too large to keep: it holds 5 MiB, and at most 1 MiB "
                                      "are kept.")
            << round;
        const auto texts = plugin->knob_texts(7, {0.0, -60.0}, base::testing::hang_deadline());
        ASSERT_TRUE(texts.has_value()) << round << ": " << texts.error().text;
        EXPECT_EQ(*texts, (std::vector<std::optional<std::string>>{"0.0 dB", std::nullopt})) << round;
    }
    EXPECT_EQ(plugin->status(), std::nullopt);
}

// What one plug-in answered and played, from its start to its end.
struct Conversation {
    std::vector<std::optional<std::string>> texts;
    std::vector<std::uint8_t> state;
    bool state_taken_back = false;
    std::vector<float> played;
    friend bool operator==(const Conversation&, const Conversation&) = default;
};

Conversation converse(const bridge::BridgeLaunch& launch, double value) {
    Conversation said;
    auto started = bridge::Bridge::start(launch);
    EXPECT_TRUE(started.has_value()) << started.error().text;
    if (!started) return said;
    const std::shared_ptr<bridge::Bridge> plugin = std::move(*started);
    if (plugin->loaded().parameters.empty()) return said;
    const std::uint32_t parameter = plugin->loaded().parameters.front().id;
    if (auto texts = plugin->knob_texts(parameter, {value, 0.0}, base::testing::hang_deadline())) said.texts = *texts;
    if (auto state = plugin->save_state(base::testing::hang_deadline())) said.state = *state;
    said.state_taken_back = plugin->load_state(said.state, base::testing::hang_deadline()).has_value();
    bridge::Region& region = plugin->shared()->region;
    const auto give_up = base::testing::hang_deadline_from_now();
    while (words::load(region.words(), words::state) != words::serving && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (int k = 0; k < 6; ++k) {
        std::vector<float> left(launch.block), right(launch.block);
        for (std::uint64_t i = 0; i < launch.block; ++i) left[i] = right[i] = std::sin(0.01f * (k * launch.block + i));
        const auto outcome =
            region.exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, false);
        EXPECT_EQ(outcome.value(), bridge::ExchangeOutcome::processed) << k;
        said.played.insert(said.played.end(), left.begin(), left.end());
    }
    EXPECT_EQ(plugin->status(), std::nullopt);
    return said;
}

// A plug-in that prints on standard output, without line feeds, when it is
// opened, made, switched on (from a thread of its own too) and in every
// block answers and plays exactly as it does when it keeps quiet.
TEST(BridgeEndToEnd, APluginThatPrintsAnswersAndPlaysAsAQuietOne) {
    bridge::BridgeLaunch vst3 = plugin_host_testing::clap_launch("", "0A1B2C3D4E5F60718293A4B5C6D7E8F9", 128);
    vst3.plugin_path = std::filesystem::path(MORVALET_TEST_VST3_LIBRARY).parent_path().parent_path().parent_path();
    vst3.format = protocol::PluginFormat::vst3;
    struct Case {
        const char* what;
        bridge::BridgeLaunch launch;
    };
    const Case cases[] = {
        {"clap", plugin_host_testing::clap_launch("test-plugins.clap", "org.morvalet.test.gain", 128)},
        {"vst3", vst3},
    };
    for (const Case& c : cases) {
        ::unsetenv("MORVALET_TEST_CHATTER");
        const Conversation quiet = converse(c.launch, 0.25);
        ::setenv("MORVALET_TEST_CHATTER", "1", 1);
        const Conversation chatty = converse(c.launch, 0.25);
        ::unsetenv("MORVALET_TEST_CHATTER");
        EXPECT_FALSE(quiet.state.empty()) << c.what;
        EXPECT_TRUE(quiet.state_taken_back) << c.what;
        EXPECT_EQ(quiet.texts.size(), 2u) << c.what;
        EXPECT_EQ(quiet.played.size(), 6u * 128) << c.what;
        EXPECT_EQ(chatty, quiet) << c.what;
    }
}

// The largest state a song may hold goes to the plug-in and comes back
// whole; one byte more is refused with its size, before it crosses.
TEST(BridgeEndToEnd, TheLargestStateIsRestoredAndSavedAndALargerOneIsRefusedByItsSize) {
    const auto launch = plugin_host_testing::clap_launch("test-plugins.clap", "org.morvalet.test.big-state", 256);
    // The state is the gain's eight bytes and the pattern after them.
    const std::uint64_t pattern = protocol::largest_state - sizeof(double);
    {
        ::setenv("MORVALET_TEST_STATE_BYTES", std::to_string(pattern).c_str(), 1);
        auto started = bridge::Bridge::start(launch);
        ::unsetenv("MORVALET_TEST_STATE_BYTES");
        ASSERT_TRUE(started.has_value()) << started.error().text;
        const std::shared_ptr<bridge::Bridge> plugin = std::move(*started);
        // The first save knows nothing of the size to come: waited for as
        // long as a hang takes.
        const auto saved = plugin->save_state(10 * base::testing::hang_deadline());
        ASSERT_TRUE(saved.has_value()) << saved.error().text;
        ASSERT_EQ(saved->size(), protocol::largest_state);
        // The limits the studio gives: the time a state of this size takes
        // is added to them.
        const auto restored = plugin->load_state(*saved, std::chrono::seconds(10));
        EXPECT_TRUE(restored.has_value()) << restored.error().text;
        const auto again = plugin->save_state(std::chrono::seconds(10));
        ASSERT_TRUE(again.has_value()) << again.error().text;
        EXPECT_TRUE(*again == *saved);

        std::vector<std::uint8_t> larger = *saved;
        larger.push_back(0);
        const auto refused = plugin->load_state(larger, std::chrono::seconds(10));
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().text,
                  "The saved state is too large to give to the plugin: it holds 257 MiB, and at most 256 MiB are "
                  "given.");
        EXPECT_EQ(plugin->status(), std::nullopt);
    }
    ::setenv("MORVALET_TEST_STATE_BYTES", std::to_string(pattern + 1).c_str(), 1);
    auto started = bridge::Bridge::start(launch);
    ::unsetenv("MORVALET_TEST_STATE_BYTES");
    ASSERT_TRUE(started.has_value()) << started.error().text;
    const auto refused = (*started)->save_state(std::chrono::seconds(10));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text,
              "The plugin's state is too large to keep: it holds 257 MiB, and at most 256 MiB are kept.");
    const auto texts = (*started)->knob_texts(7, {0.0}, base::testing::hang_deadline());
    EXPECT_TRUE(texts.has_value()) << "the plug-in goes on: " << texts.error().text;
}

}  // namespace
}  // namespace morvalet::plugin_host
