/*
 * Checks that a RenderedChannel starts silent and never brings back cut-off samples when
 * lengthened. It also checks that samples survive a move of its pages, and that a size that cannot
 * be counted gives ENOMEM and leaves the channel unchanged.
 */
#include "playback/rendered_channel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace morvalet::offline {
namespace {

TEST(RenderedChannel, StartsSilentAndLengthensWithSilenceOnly) {
    auto channel = RenderedChannel::zeroed(5000);
    ASSERT_TRUE(channel.has_value());
    ASSERT_EQ(channel->size(), 5000u);
    EXPECT_TRUE(std::ranges::all_of(*channel, [](float s) { return s == 0.0f; }));
    std::ranges::fill(*channel, 0.5f);

    // What a shortening cut off does not come back.
    channel->shorten(1000);
    // 3000 frames fit in the pages that zeroed(5000) mapped, so only the memset clears the old 0.5
    // values past 1000.
    ASSERT_TRUE(channel->lengthen(3000).has_value());
    EXPECT_EQ((*channel)[999], 0.5f);
    EXPECT_TRUE(std::all_of(channel->begin() + 1000, channel->end(), [](float s) { return s == 0.0f; }));

    // Past the pages it has, the samples so far move along.
    ASSERT_TRUE(channel->lengthen(1 << 20).has_value());
    EXPECT_EQ(channel->size(), 1u << 20);
    EXPECT_EQ((*channel)[0], 0.5f);
    EXPECT_TRUE(std::all_of(channel->begin() + 1000, channel->end(), [](float s) { return s == 0.0f; }));

    RenderedChannel moved = std::move(*channel);
    EXPECT_EQ(moved.size(), 1u << 20);
    EXPECT_TRUE(channel->empty());
}

TEST(RenderedChannel, MemoryThatCannotBeHadIsAFailure) {
    EXPECT_TRUE(RenderedChannel::zeroed(0).has_value());
    // Half the largest size_t, times four bytes, cannot be counted, so the failure comes before
    // any mapping is asked for.
    const auto too_many = RenderedChannel::zeroed(std::numeric_limits<std::size_t>::max() / 2);
    ASSERT_FALSE(too_many.has_value());
    EXPECT_EQ(too_many.error(), ENOMEM);

    auto channel = RenderedChannel::zeroed(10);
    ASSERT_TRUE(channel.has_value());
    EXPECT_EQ(channel->lengthen(std::numeric_limits<std::size_t>::max() / 2).error(), ENOMEM);
    EXPECT_EQ(channel->size(), 10u);
}

}  // namespace
}  // namespace morvalet::offline
