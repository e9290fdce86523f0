/*
 * Runs from_channels over each layout. The three failures must give their enum value and its
 * wording, and the valid layouts must keep the format, rate, frame count and channels exactly.
 */
#include "playback/sample_buffer.hpp"

#include <gtest/gtest.h>

namespace morvalet::playback {
namespace {

TEST(FromChannels, HoldsOneOrTwoEqualChannelsAndNamesEveryOtherLayout) {
    using Channels = std::vector<std::vector<float>>;
    struct Case {
        Channels channels;
        std::optional<ChannelLayoutError> error;
        const char* text;
    };
    // The last case is one empty channel, which is accepted with zero frames.
    const Case cases[] = {
        {{}, ChannelLayoutError::NoChannels, "it has no channels"},
        {{{1}, {2}, {3}}, ChannelLayoutError::TooManyChannels, "it has more than two channels"},
        {{{1, 2}, {3}}, ChannelLayoutError::UnequalChannels, "its channels are of different lengths"},
        {{{1, 2, 3}}, std::nullopt, ""},
        {{{1, 2}, {3, 4}}, std::nullopt, ""},
        {{{}}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        auto made = from_channels(44100, c.channels);
        if (c.error) {
            ASSERT_FALSE(made);
            EXPECT_EQ(made.error(), *c.error);
            EXPECT_EQ(describe(made.error()), c.text);
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(made->format, devices::SampleFormat::float32);
        EXPECT_EQ(made->frames, c.channels[0].size());
        EXPECT_EQ(made->rate, 44100u);
        // The channels come back equal to what was passed, neither resampled nor reordered.
        EXPECT_EQ(made->float_channels, c.channels);
    }
}

}  // namespace
}  // namespace morvalet::playback
