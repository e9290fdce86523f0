/*
 * Checks choose_stream_config case by case against a table of devices, requests and device default
 * rates, then the texts of its refusals and of the device error makers.
 */
#include "hardware/stream_config.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "hardware/device_error.hpp"

namespace morvalet::hardware {
namespace {

// Fields in SupportedConfig's order: channels, rate range, then the optional buffer range.
SupportedConfig config(std::uint16_t channels, std::uint32_t low, std::uint32_t high,
                       std::optional<FrameRange> buffers = std::nullopt) {
    return {channels, low, high, buffers};
}

// Always the system default device; the arguments run in a different order from StreamRequest's
// fields, which are device, buffer, preferred rate, channels.
StreamRequest request(std::uint16_t channels, std::uint32_t preferred = 0,
                      std::optional<std::uint32_t> buffer = std::nullopt) {
    return {std::nullopt, buffer, preferred, channels};
}

struct Case {
    const char* what;
    std::vector<SupportedConfig> supported;
    StreamRequest request;
    std::optional<std::uint32_t> default_rate;
    // Results written as {index, rate} leave buffer_size empty, so they also check that no buffer
    // size was set.
    StreamConfig expected;
};

TEST(ChooseStreamConfig, PicksTheRateAndBufferOfTheFirstFittingCandidate) {
    // Traced cases: 96000 is outside 8000–48000, so the default 44100 wins; 88200 misses the first
    // range and lands in the second, though the third holds it too; in the mono case index 1
    // counts the mono configuration, since it points into the whole list; an inverted buffer range
    // 1024–64 clamps 16 up to 64.
    const std::vector<Case> cases = {
        {"48000 when no preference and no default", {config(2, 44100, 96000)}, request(2), std::nullopt, {0, 48000}},
        {"the device's default rate", {config(2, 44100, 96000)}, request(2), 44100, {0, 44100}},
        {"a device of one rate", {config(2, 44100, 44100)}, request(2), std::nullopt, {0, 44100}},
        {"the preferred rate beats the default", {config(2, 8000, 192000)}, request(2, 96000), 44100, {0, 96000}},
        {"the default when the preference is out of range", {config(2, 8000, 48000)}, request(2, 96000), 44100,
         {0, 44100}},
        {"other channel counts are no candidates", {config(1, 8000, 192000), config(2, 22050, 22050)}, request(2),
         std::nullopt, {1, 22050}},
        {"the first candidate containing the preference",
         {config(2, 8000, 22050), config(2, 32000, 96000), config(2, 8000, 192000)}, request(2, 88200), std::nullopt,
         {1, 88200}},
        {"the nearest clamped rate to the preference",
         {config(2, 8000, 22050), config(2, 96000, 192000)}, request(2, 80000), std::nullopt, {1, 96000}},
        {"the first on a tie", {config(2, 47000, 47000), config(2, 49000, 49000)}, request(2), std::nullopt,
         {0, 47000}},
        {"a fixed buffer clamped into the range", {config(2, 48000, 48000, FrameRange{64, 1024})},
         request(2, 0, 4096), std::nullopt, {0, 48000, 1024}},
        {"a fixed buffer inside the range", {config(2, 48000, 48000, FrameRange{64, 1024})}, request(2, 0, 256),
         std::nullopt, {0, 48000, 256}},
        {"the layer's default buffer without a range", {config(2, 48000, 48000)}, request(2, 0, 256),
         std::nullopt, {0, 48000}},
        {"an inverted rate range is read between its ends", {config(2, 96000, 44100)}, request(2), std::nullopt,
         {0, 48000}},
        {"an inverted buffer range is read between its ends", {config(2, 48000, 48000, FrameRange{1024, 64})},
         request(2, 0, 16), std::nullopt, {0, 48000, 64}},
    };
    for (const auto& c : cases) {
        auto chosen = choose_stream_config(c.supported, c.request, c.default_rate);
        // ASSERT stops at the first case with no result and prints its reason.
        ASSERT_TRUE(chosen) << c.what << ": " << chosen.error();
        EXPECT_EQ(*chosen, c.expected) << c.what << ": got " << chosen->supported_index << " at "
                                       << chosen->sample_rate;
    }
}

TEST(ChooseStreamConfig, GivesTheReasonItCannotRun) {
    auto mono_only = choose_stream_config(std::vector{config(1, 8000, 96000), config(1, 44100, 44100)},
                                          request(2), std::nullopt);
    ASSERT_FALSE(mono_only);
    // The expected text is the chooser's reason after the lead that describe gives an unsupported
    // error.
    EXPECT_EQ(describe(unsupported(mono_only.error())),
              "the device cannot run this way: no 2-channel floating-point format");

    // An empty list has no candidates either.
    EXPECT_EQ(choose_stream_config({}, request(1), std::nullopt).error(), "no 1-channel floating-point format");
    // No preference or default, and 48000 is outside 0–0, so the nearest clamped rate is 0.
    EXPECT_EQ(choose_stream_config(std::vector{config(2, 0, 0)}, request(2), std::nullopt).error(),
              "the device reports a rate of zero");
}

// Each maker's description quotes its argument inside a fixed sentence.
TEST(DeviceError, Texts) {
    EXPECT_EQ(describe(no_device()), "no device is connected");
    EXPECT_EQ(describe(device_gone("hw:3,0")), "the device hw:3,0 is no longer connected");
    EXPECT_EQ(describe(system_problem("MIDI support could not be initialized")),
              "the system reported a problem: MIDI support could not be initialized");
}

}  // namespace
}  // namespace morvalet::hardware
