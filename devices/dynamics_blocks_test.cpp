// What every dynamics effect and the equaliser share as kernels: the
// blueprint's latency, the same output however a stretch is split into
// process calls, and finite output from samples that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "devices/dynamics_effects_for_tests.hpp"
#include "devices/effect_signals_for_tests.hpp"

namespace morvalet::devices {
namespace {

// These fixed values are shared by the split and non-finite tests.
constexpr std::uint32_t rate = 48000;
constexpr std::size_t max_block = 256;

// Noise that swells from quiet to loud, on the track and on the sidechain.
testing::Stereo swelling_noise(std::size_t n, std::uint32_t seed) {
    testing::Stereo out(n);
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The level ramps linearly from 0 at the first frame to (n−1)/n at the last.
        const float level = static_cast<float>(i) / static_cast<float>(n);
        // A 32-bit xorshift step mapped to [−0.5, 0.5), then doubled to [−1, 1) and scaled by the
        // ramp. The right channel is half the left, inverted.
        out.left[i] = (static_cast<float>(x) / 4294967296.0f - 0.5f) * 2.0f * level;
        out.right[i] = out.left[i] * -0.5f;
    }
    return out;
}

std::unique_ptr<Kernel> build(const testing::DynamicsEffect& effect) {
    // Each listed change must be accepted; a refused one fails the test but the kernel is still
    // returned.
    std::unique_ptr<Kernel> kernel = instantiate({{}, effect.blueprint}, rate, max_block);
    for (const ParameterSetting& s : effect.changes) {
        EXPECT_TRUE(kernel->set_parameter(s.number, s.value)) << s.number;
    }
    return kernel;
}

// A split of 0 cycles through block sizes 1, 17, 32 and 256. Any other split is used as a fixed
// size, and the last block is cut to what remains of the 4000 frames.
testing::Stereo run_split(Kernel& kernel, std::size_t split, const testing::Stereo& side) {
    testing::Stereo signal = swelling_noise(4000, 99);
    EventContext events;
    const std::size_t n = signal.left.size();
    const std::size_t sizes[] = {1, 17, 32, max_block};
    std::size_t turn = 0;
    for (std::size_t at = 0; at < n;) {
        const std::size_t size = split == 0 ? sizes[turn++ % 4] : split;
        const std::size_t count = std::min(size, n - at);
        ProcessContext context{std::span(signal.left).subspan(at, count),
                               std::span(signal.right).subspan(at, count),
                               {},
                               events,
                               Sidechain{std::span(side.left).subspan(at, count),
                                         std::span(side.right).subspan(at, count)}};
        kernel.process(context);
        at += count;
    }
    return signal;
}

TEST(DynamicsKernels, OutputDoesNotDependOnHowTheBlockIsSplit) {
    const testing::Stereo side = swelling_noise(4000, 7);
    for (const testing::DynamicsEffect& effect : testing::dynamics_effects()) {
        const std::string name = debug_text(*effect.blueprint);
        std::unique_ptr<Kernel> whole = build(effect);
        // The kernel's reported latency must match what the effect list declares.
        EXPECT_EQ(whole->latency(), effect.latency) << name;
        const testing::Stereo reference = run_split(*whole, max_block, side);
        // Guards against a reference that is near silent, which would make the comparison pass
        // trivially.
        ASSERT_GT(testing::peak(reference.left), 0.01) << name;
        for (std::size_t split : {std::size_t{1}, std::size_t{17}, std::size_t{0}}) {
            std::unique_ptr<Kernel> kernel = build(effect);
            // A fresh kernel for each split, so no state carries over from the reference run.
            const testing::Stereo out = run_split(*kernel, split, side);
            for (std::size_t i = 0; i < out.left.size(); ++i) {
                // A tolerance of 1e-6 allows rounding differences only; smoothed state must carry
                // across block boundaries exactly.
                ASSERT_NEAR(out.left[i], reference.left[i], 1e-6)
                    << name << " split " << split << " at " << i;
                ASSERT_NEAR(out.right[i], reference.right[i], 1e-6)
                    << name << " split " << split << " at " << i;
            }
        }
    }
}

TEST(DynamicsKernels, SamplesThatAreNotFiniteComeOutFinite) {
    const float odd[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()};
    for (const testing::DynamicsEffect& effect : testing::dynamics_effects()) {
        std::unique_ptr<Kernel> kernel = build(effect);
        testing::Stereo signal = swelling_noise(2048, 3);
        testing::Stereo side = swelling_noise(2048, 5);
        // Every 97th frame gets one of the four odd values. The sidechain's right channel gets the
        // next one in turn, so track and sidechain are hit with different values at the same
        // frame.
        for (std::size_t i = 0; i < 2048; i += 97) {
            signal.left[i] = odd[i % 4];
            side.right[i] = odd[(i + 1) % 4];
        }
        EventContext events;
        // 2048 is eight blocks of 256, so each subspan stays in range.
        for (std::size_t at = 0; at < 2048; at += max_block) {
            ProcessContext context{std::span(signal.left).subspan(at, max_block),
                                   std::span(signal.right).subspan(at, max_block),
                                   {},
                                   events,
                                   Sidechain{std::span(side.left).subspan(at, max_block),
                                             std::span(side.right).subspan(at, max_block)}};
            kernel->process(context);
        }
        const std::string name = debug_text(*effect.blueprint);
        for (std::size_t i = 0; i < 2048; ++i) {
            ASSERT_TRUE(std::isfinite(signal.left[i]) && std::isfinite(signal.right[i]))
                << name << " at " << i;
        }
        // Kernels that report no meter reading are skipped; a reading, when present, must be
        // finite too.
        if (const std::optional<float> reading = kernel->meter()) {
            EXPECT_TRUE(std::isfinite(*reading)) << name;
        }
    }
}

}  // namespace
}  // namespace morvalet::devices
