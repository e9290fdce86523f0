// What every built effect shares: its blueprint, latency and meter, the
// independence of its output from how the engine splits blocks, and its
// handling of samples that are not finite.
#include "devices/effect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "devices/blueprint.hpp"
#include "devices/built_effects_for_tests.hpp"
#include "devices/effect_signals_for_tests.hpp"

namespace morvalet::devices {
namespace effect_test {

using testing::Stereo;

// Every kernel in these tests is built at this rate. The two-second recovery signal below is
// 2·rate = 96000 frames.
constexpr std::uint32_t rate = 48000;

// Builds a kernel and applies the entry's settings in order. A refused setting is reported, but
// the kernel is still returned and the test goes on.
std::unique_ptr<Kernel> build_changed(const testing::BuiltEffect& effect, std::size_t max_block) {
    std::unique_ptr<Kernel> kernel = effect.blueprint->build(rate, max_block);
    for (const ParameterSetting& s : effect.changes)
        EXPECT_TRUE(kernel->set_parameter(s.number, s.value));
    return kernel;
}

// Noise, so every frequency is in play.
Stereo noise(std::size_t n, std::uint32_t seed) {
    // A 32-bit xorshift sequence started from `seed`. A seed of 0 stays 0 and gives a constant
    // −0.5 on both channels.
    Stereo signal(n);
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The left channel scales the whole 32-bit state into −0.5..0.5. The right channel takes
        // 16 bits starting at bit 7, so the two channels differ.
        signal.left[i] = static_cast<float>(x) / 4294967296.0f - 0.5f;
        signal.right[i] = static_cast<float>(x >> 7 & 0xffff) / 65536.0f - 0.5f;
    }
    return signal;
}

// The blueprint's debug text must equal the kernel type name, and the latency must match the
// entry. Every listed effect must have no meter.
TEST(BuiltEffects, BlueprintsNameTheirKernelsAndReportLatencyWithoutMeters) {
    const std::vector<testing::BuiltEffect> effects = testing::built_effects();
    for (const testing::BuiltEffect& effect : effects) {
        const std::string name(describe_effect(effect.kind).kernel_type_name);
        EXPECT_EQ(debug_text(*effect.blueprint), name);
        std::unique_ptr<Kernel> kernel = effect.blueprint->build(rate, 128);
        EXPECT_EQ(kernel->latency(), effect.latency) << name;
        EXPECT_FALSE(kernel->meter().has_value()) << name;
        EXPECT_FALSE(describe_effect(effect.kind).has_meter);
        for (const testing::BuiltEffect& other : effects) {
            // Sameness is by address, so two entries of one effect type in the list would make
            // this check fail.
            const bool same = &other == &effect;
            EXPECT_EQ(effect.blueprint->same_type(*other.blueprint), same);
            std::unique_ptr<Kernel> other_kernel = other.blueprint->build(rate, 128);
            // take_over may succeed only with a kernel of the same effect. On success it swaps
            // states, so `kernel` then runs on the state of `other_kernel`.
            EXPECT_EQ(kernel->take_over(*other_kernel), same) << name;
        }
    }
}

// The same 2048 frames of noise run once in 512-frame blocks and once in blocks of cycling sizes.
// The two outputs must agree within 1e-6.
TEST(BuiltEffects, OutputDoesNotDependOnHowTheBlockIsSplit) {
    constexpr std::size_t max_block = 512;
    for (const testing::BuiltEffect& effect : testing::built_effects()) {
        Stereo whole = noise(4 * max_block, 7);
        Stereo split = whole;
        std::unique_ptr<Kernel> one = build_changed(effect, max_block);
        std::unique_ptr<Kernel> pieces = build_changed(effect, max_block);
        testing::run(*one, whole, max_block);

        EventContext events;
        // The sizes cycle 1, 17, 32, 512. Three full cycles cover 1686 frames, the next three
        // calls reach 1736, and the final call is cut to the 312 frames left.
        const std::size_t sizes[] = {1, 17, 32, max_block};
        for (std::size_t at = 0, call = 0; at < split.left.size(); ++call) {
            const std::size_t count = std::min(sizes[call % 4], split.left.size() - at);
            ProcessContext context{std::span(split.left).subspan(at, count),
                                   std::span(split.right).subspan(at, count),
                                   {},
                                   events,
                                   std::nullopt};
            pieces->process(context);
            at += count;
        }
        for (std::size_t i = 0; i < whole.left.size(); ++i) {
            // The tolerance allows for rounding only. Any state that depends on where a block
            // starts would show up here.
            ASSERT_NEAR(split.left[i], whole.left[i], 1e-6)
                << debug_text(*effect.blueprint) << " " << i;
            ASSERT_NEAR(split.right[i], whole.right[i], 1e-6)
                << debug_text(*effect.blueprint) << " " << i;
        }
    }
}

// Non-finite input samples must act exactly like zeros. The results are compared bit for bit with
// ASSERT_EQ, so an output NaN would also fail.
TEST(BuiltEffects, SamplesThatAreNotFiniteAreReadAsZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const testing::BuiltEffect& effect : testing::built_effects()) {
        const std::string name = debug_text(*effect.blueprint);
        Stereo clean = noise(3000, 11);
        Stereo poisoned = clean;
        // Every 37th frame from 5 is poisoned on the left, and the frame after it on the right.
        // The clean copy gets 0 at the same places.
        for (std::size_t i = 5; i < clean.left.size(); i += 37) {
            // The kind of bad value depends on i mod 3. For example, i = 5 gives −inf, i = 42
            // gives NaN and i = 79 gives +inf.
            const float bad = i % 3 == 0 ? nan : (i % 3 == 1 ? inf : -inf);
            poisoned.left[i] = bad;
            poisoned.right[i + 1] = bad;
            clean.left[i] = 0.0f;
            clean.right[i + 1] = 0.0f;
        }
        std::unique_ptr<Kernel> a = build_changed(effect, 256);
        std::unique_ptr<Kernel> b = build_changed(effect, 256);
        testing::run(*a, clean);
        testing::run(*b, poisoned);
        for (std::size_t i = 0; i < clean.left.size(); ++i) {
            ASSERT_EQ(poisoned.left[i], clean.left[i]) << name << " " << i;
            ASSERT_EQ(poisoned.right[i], clean.right[i]) << name << " " << i;
        }

        // The largest floats stay within the 64-bit arithmetic; whatever
        // overflows on the way out is written as 0, and nothing sticks.
        Stereo loud(2000, std::numeric_limits<float>::max());
        // The right channel alternates between the largest positive and negative floats, so it
        // swings across the full range on every frame.
        for (std::size_t i = 1; i < loud.left.size(); i += 2)
            loud.right[i] = -std::numeric_limits<float>::max();
        // Kernel `a` keeps its state from the clean run, so the overload hits a kernel that is
        // already in use.
        testing::run(*a, loud);
        // Two seconds of ordinary noise after the overload. These frames must come out finite.
        Stereo after = noise(2 * rate, 3);
        testing::run(*a, after);
        for (const std::vector<float>* channel :
             {&loud.left, &loud.right, &after.left, &after.right}) {
            for (float x : *channel) ASSERT_TRUE(std::isfinite(x)) << name;
        }
        // Sound in the last 1000 frames shows that the overload left no state stuck at silence.
        EXPECT_GT(testing::peak(std::span<const float>(after.left).last(1000)), 0.0) << name;
    }
}

}  // namespace
}  // namespace morvalet::devices
