#include "views/mixer/meter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvalet::mixer {
namespace meter_test {

TEST(ChannelMeter, FallsAt26DbASecondAndHoldsThePeakForASecond) {
    struct Step {
        float peak;
        double now;
        float level_db;
        float peak_db;
    };
    const float half = 20 * std::log10(0.5f);    // −6.02 dB
    const float quiet = 20 * std::log10(0.05f);  // −26.02 dB
    const Step steps[] = {
        {0.5f, 10.0, half, half},              // the first update falls nothing
        {0.0f, 10.5, half - 13, half},         // the peak holds
        {0.0f, 11.0, half - 26, half},         // still, at exactly one second
        {0.0f, 11.5, half - 39, half - 13},    // then falls with the level
        {0.0f, 12.5, -60, half - 39},          // the level stops at the floor
        {0.1f, 12.6, -20, -20},
        {0.05f, 13.7, quiet, quiet},           // a falling peak never drops below the level
        {0.0f, 13.6, quiet, quiet},            // a clock going back falls nothing
    };
    ChannelMeter meter;
    for (const Step& step : steps) {
        meter.update(step.peak, step.now);
        EXPECT_NEAR(meter.level_db, step.level_db, 1e-3) << step.now;
        EXPECT_NEAR(meter.peak_db, step.peak_db, 1e-3) << step.now;
    }
    EXPECT_FALSE(meter.over);
}

TEST(ChannelMeter, OverOnlyAboveZeroDbAndBadReadingsAtTheFloor) {
    ChannelMeter meter;
    meter.update(1.0f, 0);
    EXPECT_FALSE(meter.over);
    EXPECT_EQ(meter.level_db, 0);
    meter.update(1.001f, 0.1);
    EXPECT_TRUE(meter.over);
    meter.update(0.0f, 10);
    EXPECT_TRUE(meter.over);  // kept until forgotten elsewhere

    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.5f,
                      std::numeric_limits<float>::denorm_min(), 0.0f})
        EXPECT_EQ(amplitude_db(bad), meter_floor_db) << bad;
    EXPECT_EQ(amplitude_db(1e-6f), meter_floor_db);  // −120 dB, limited
}

}  // namespace meter_test
}  // namespace morvalet::mixer
