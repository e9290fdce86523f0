// The signal blocks run on the audio thread: once made, they must never
// allocate or free. The allocation counter watches them.
#include <gtest/gtest.h>

#include <vector>

#include "base/allocation_counter_for_tests.hpp"

#include "dsp/delay_line.hpp"
#include "dsp/dry_wet_mix.hpp"
#include "dsp/ramp.hpp"

using morvalet::base::testing::AllocationScope;
using morvalet::base::testing::no_allocations;

namespace morvalet::dsp {
namespace {

TEST(AudioThreadAllocations, BlocksAllocateNothingOnceMade) {
    DryWetMix mix(48000, 256, 32);
    delay::DelayLine line(100);
    Ramp ramp(0.0f, 480);
    std::vector<float> left(256, 0.5f), right(256, -0.5f), out(256);

    AllocationScope scope;
    for (int block = 0; block < 4; ++block) {
        mix.set_mix(block % 2 ? 0.3f : 1.0f);
        mix.capture(left, right);
        mix.apply(left, right);
        line.push_block(left, out);
        ramp.set_target(static_cast<float>(block));
        for (int i = 0; i < 256; ++i) ramp.next();
    }
    mix.clear();
    line.clear();
    EXPECT_EQ(scope.count(), no_allocations);

    DryWetMix other(44100, 256, 32);
    const auto made_other = scope.count();
    EXPECT_GT(made_other.allocations, 0);  // the counter does see allocations
    std::swap(mix, other);                 // how a kernel hands its running state over
    EXPECT_EQ(scope.count(), made_other);
}

}  // namespace
}  // namespace morvalet::dsp
