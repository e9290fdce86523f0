/*
 * Walks one limiter through the spacing rule, the four-per-window rule and the trimming of old
 * times.
 */
#include "presence/update_limiter.hpp"

#include <gtest/gtest.h>

TEST(UpdateLimiter, SpacesRequestsAndKeepsFourInAnyWindow) {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    morvalet::presence::UpdateLimiter limiter;
    EXPECT_EQ(limiter.wait(seconds(0)), seconds(0));
    limiter.record(seconds(0));
    // Spacing: 0 s + 1 s − 0.3 s leaves 700 ms.
    EXPECT_EQ(limiter.wait(milliseconds(300)), milliseconds(700)) << "a second apart";
    EXPECT_EQ(limiter.wait(seconds(1)), seconds(0));
    limiter.record(seconds(1));
    limiter.record(seconds(2));
    limiter.record(seconds(3));
    // A fifth waits until 20 s after the first of the four.
    EXPECT_EQ(limiter.wait(seconds(4)), seconds(16));
    EXPECT_EQ(limiter.wait(seconds(20)), seconds(0));
    limiter.record(seconds(20));
    // At 21 s only the times 2, 3 and 20 are within the window, three of four.
    EXPECT_EQ(limiter.wait(seconds(21)), seconds(0)) << "the window slid past the first";
    limiter.record(seconds(21));
    limiter.record(seconds(22));
    EXPECT_EQ(limiter.wait(seconds(23)), seconds(0));
    limiter.record(seconds(23));
    // Times 3 to 23 leave four within the window; the fourth back is 20 s, so 20 + 20 − 23.5 =
    // 16.5 s, longer than the 0.5 s spacing.
    EXPECT_EQ(limiter.wait(milliseconds(23'500)), milliseconds(16'500));
    // Only the newest 2 × 4 = 8 times stay: 112 s to 119 s.
    for (int i = 0; i < 20; ++i) limiter.record(seconds(100 + i));
    EXPECT_EQ(limiter.request_times.size(), 8u);
    EXPECT_EQ(limiter.request_times.front(), seconds(112));
}
