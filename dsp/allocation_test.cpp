// The signal blocks run on the audio thread: once made, they must never
// allocate. A counting global operator new watches them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "dsp/delay_line.hpp"
#include "dsp/dry_wet_mix.hpp"
#include "dsp/ramp.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// g++ cannot see that these frees pair with the mallocs above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
