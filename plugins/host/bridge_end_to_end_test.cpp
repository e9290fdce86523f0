// The studio's own bridge against the real host: what the engine hears.
#include <signal.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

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

    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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
        auto outcome = region.exchange_block(left, right, std::nullopt, std::chrono::seconds(10), false, false);
        ASSERT_EQ(outcome.value(), bridge::ExchangeOutcome::processed);
        // Frame k of the input is frame k + 256 of the output.
        const float factor = k >= 5 ? down : 1.0f;
        for (std::uint64_t i = 0; i < block; ++i) ASSERT_FLOAT_EQ(left[i], previous[i] * factor) << k << " " << i;
        previous = sent;
    }

    plugin.reset();
    // The reply reader lets go of the region a moment after the host ended.
    const auto wait_until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::filesystem::exists(region_path) && std::chrono::steady_clock::now() < wait_until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(std::filesystem::exists(region_path));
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

    const auto saved = plugin->save_state(std::chrono::seconds(10));
    ASSERT_TRUE(saved.has_value()) << saved.error().text;
    EXPECT_EQ(saved->size(), sizeof(double) + (std::size_t{4} << 20));
    const auto restored = plugin->load_state(*saved, std::chrono::seconds(10));
    EXPECT_TRUE(restored.has_value()) << restored.error().text;

    std::vector<std::uint8_t> changed = *saved;
    changed[changed.size() / 2] ^= 1;
    const auto refused = plugin->load_state(changed, std::chrono::seconds(10));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text, "The plugin refused the saved state.");

    const auto texts = plugin->knob_texts(7, {-6.0}, std::chrono::seconds(10));
    ASSERT_TRUE(texts.has_value()) << texts.error().text;
    EXPECT_EQ(*texts, (std::vector<std::optional<std::string>>{"-6.0 dB"}));
}

// An answer longer than the bridge takes fails its own ask, with a text
// that says so, and only that one: each later ask gets its own answer.
TEST(BridgeEndToEnd, AnAnswerBeyondTheBoundFailsOnlyItsOwnAsk) {
    auto launch = plugin_host_testing::clap_launch("test-plugins.clap", "org.morvalet.test.big-state", 256);
    launch.longest_reply = std::size_t{1} << 20;
    auto started = bridge::Bridge::start(launch);
    ASSERT_TRUE(started.has_value()) << started.error().text;
    const std::shared_ptr<bridge::Bridge> plugin = std::move(*started);

    for (int round = 0; round < 2; ++round) {
        const auto saved = plugin->save_state(std::chrono::seconds(10));
        ASSERT_FALSE(saved.has_value()) << round;
        // {"state":{"state":"…"}} around two digits for each of the 8 + 4 MiB bytes.
        EXPECT_EQ(saved.error().text, "The plugin's answer was too long to take (8388646 bytes, at most 1048576 are "
                                      "taken).")
            << round;
        const auto texts = plugin->knob_texts(7, {0.0, -60.0}, std::chrono::seconds(10));
        ASSERT_TRUE(texts.has_value()) << round << ": " << texts.error().text;
        EXPECT_EQ(*texts, (std::vector<std::optional<std::string>>{"0.0 dB", std::nullopt})) << round;
    }
    EXPECT_EQ(plugin->status(), std::nullopt);
}

}  // namespace
}  // namespace morvalet::plugin_host
