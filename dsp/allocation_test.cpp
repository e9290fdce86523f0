// The signal blocks run on the audio thread: once made, they must never
// allocate. A counting global operator new watches them.
#include <gtest/gtest.h>

#include "base/allocation_counter_for_tests.hpp"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "dsp/delay_line.hpp"
#include "dsp/dry_wet_mix.hpp"
#include "dsp/ramp.hpp"

using morvalet::base::testing::allocations;

namespace morvalet::dsp {
namespace {

TEST(AudioThreadAllocations, BlocksAllocateNothingOnceMade) {
    DryWetMix mix(48000, 256, 32);
    delay::DelayLine line(100);
    Ramp ramp(0.0f, 480);
    std::vector<float> left(256, 0.5f), right(256, -0.5f), out(256);

    const long before = allocations.load();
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
    EXPECT_EQ(allocations.load(), before);

    DryWetMix other(44100, 256, 32);
    const long made_other = allocations.load();
    EXPECT_GT(made_other, before);  // the counter does see allocations
    std::swap(mix, other);          // how a kernel hands its running state over
    EXPECT_EQ(allocations.load(), made_other);
}

}  // namespace
}  // namespace morvalet::dsp
