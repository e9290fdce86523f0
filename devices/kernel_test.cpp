/*
 * Checks the shared kernel rules using the test kernels: the base-class defaults, blueprint type
 * comparison and formatting, instantiate applying a device's settings in order, and the effect
 * frame's handling of parameters, glides, reset, take-over and non-finite input. Most cases build
 * a GainKernel, whose gain accepts 0 to 4, and then inspect its settings() and state().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "devices/blueprint.hpp"
#include "devices/blueprint_format.hpp"
#include "devices/kernels_for_tests.hpp"

namespace morvalet::devices {
namespace {

using testing::BareBlueprint;
using testing::BareInstrument;
using testing::GainKernel;
using testing::GainSettings;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Both channels start filled with one value. context() points at these vectors, so a Buffers must
// outlive any context made from it.
struct Buffers {
    explicit Buffers(std::size_t n, float value = 1.0f) : left(n, value), right(n, value) {}
    ProcessContext context() { return ProcessContext{left, right, {}, events, std::nullopt}; }
    std::vector<float> left, right;
    EventContext events;
};

TEST(Kernel, DefaultsAnswerNothingAndIgnoreEvents) {
    BareInstrument kernel;
    EXPECT_EQ(kernel.latency(), 0);
    EXPECT_FALSE(kernel.set_parameter(101, KernelValue::of_number(1.0)));
    EXPECT_FALSE(kernel.meter().has_value());
    EXPECT_EQ(kernel.reported_time(), std::chrono::nanoseconds::zero());
    EventContext context;
    kernel.note_event(NoteEvent::note_on(6000, 1.0f), context);
    // The default note_event hands out no note id, and the default visit below calls nothing.
    EXPECT_EQ(context.next_note_id, 0u);
    int visits = 0;
    kernel.for_each_sounding_note([&](std::uint64_t, double) { ++visits; });
    EXPECT_EQ(visits, 0);
}

TEST(Blueprint, SameTypeComparesConcreteTypesOnly) {
    const SharedBlueprint gain_a = make_effect_blueprint<GainKernel>();
    const SharedBlueprint gain_b = make_effect_blueprint<GainKernel>();
    const SharedBlueprint bare = std::make_shared<const BareBlueprint>();
    EXPECT_TRUE(gain_a->same_type(*gain_b));
    EXPECT_FALSE(gain_a->same_type(*bare));
    EXPECT_FALSE(bare->same_type(*gain_a));
    // The gain test kernel formats as the utility kernel, the effect kind it declares, rather than
    // by its own class name.
    EXPECT_EQ(debug_text(*gain_a), "devices::utility::UtilityKernel");
    EXPECT_EQ(debug_text(*bare), "BareBlueprint");
    // The name is right-aligned in 15 columns, so the 13-character name gets two leading spaces.
    EXPECT_EQ(fmt::format("[{:>15}]", *bare), "[  BareBlueprint]");
}

TEST(Instantiate, AppliesSettingsInOrderAndIgnoresRefusals) {
    // Settings are applied one by one in list order. 9.0 lies outside gain's 0–4 and is refused
    // without stopping the rest, and of the two choices for 3 the later one, 0, is kept.
    const PlannedDevice device{{{KernelValue::of_number(2.0), 1},
                                {KernelValue::of_number(9.0), 1},  // out of range: 2 stays
                                {KernelValue::of_toggle(true), 2},
                                {KernelValue::of_choice(1), 3},
                                {KernelValue::of_choice(0), 3}},
                               make_effect_blueprint<GainKernel>()};
    auto kernel = instantiate(device, 48000, 64);
    auto* gain = same_type_as<GainKernel>(*kernel);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->settings().gain, 2.0);
    EXPECT_TRUE(gain->settings().invert);
    EXPECT_EQ(gain->settings().curve, 0u);  // the later setting wins
}

TEST(Instantiate, EmptySettingsGiveTheDefaultsAtRest) {
    auto kernel = instantiate({{}, make_effect_blueprint<GainKernel>()}, 48000, 64);
    auto* gain = same_type_as<GainKernel>(*kernel);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->settings().gain, 1.0);
    EXPECT_TRUE(gain->state().gain.is_idle());
    EXPECT_EQ(gain->state().gain.current(), 1.0f);  // built at rest, not gliding up from 0
    EXPECT_EQ(gain->state().rate, 48000u);
    // Latency 3 matches GainKernel's three-sample dry delay line.
    EXPECT_EQ(gain->latency(), 3);
}

TEST(EffectParameters, AcceptsOnlyValidValuesOfTheRightKind) {
    struct Case {
        std::uint32_t number;
        KernelValue value;
        bool accepted;
    };
    // Kind 7 matches no KernelValueKind and is refused like any mismatched kind.
    const Case cases[] = {
        {1, KernelValue::of_number(0.0), true},
        {1, KernelValue::of_number(4.0), true},          // ranges are inclusive
        {1, KernelValue::of_number(4.0000001), false},
        {1, KernelValue::of_number(-0.5), false},
        {1, KernelValue::of_choice(1), false},          // a choice where a number is wanted
        {1, KernelValue::of_toggle(true), false},
        {2, KernelValue::of_toggle(true), true},
        {2, KernelValue::of_number(1.0), false},         // a number where a toggle is wanted
        {3, KernelValue::of_choice(2), true},
        {3, KernelValue::of_choice(3), false},
        {3, KernelValue::of_number(1.0), false},
        {4, KernelValue::of_number(1.00000001), true},   // 1.0 once narrowed to 32 bits
        {4, KernelValue::of_number(1.0001), false},
        {99, KernelValue::of_number(1.0), false},        // not this kernel's number
        {0, KernelValue::of_toggle(false), false},
        {1, KernelValue{static_cast<KernelValueKind>(7), false, 0, 1.0}, false},
    };
    for (const Case& c : cases) {
        GainKernel kernel(48000, 64);
        const GainSettings before = kernel.settings();
        const float target_before = kernel.state().gain.target();
        EXPECT_EQ(kernel.set_parameter(c.number, c.value), c.accepted) << c.number << " " << c.value.number;
        // A refused value must leave every setting, the ramp target and the ramp's rest untouched,
        // so validation must come before anything is applied.
        if (!c.accepted) {
            EXPECT_EQ(kernel.settings().gain, before.gain);
            EXPECT_EQ(kernel.settings().invert, before.invert);
            EXPECT_EQ(kernel.settings().curve, before.curve);
            EXPECT_EQ(kernel.settings().mix, before.mix);
            EXPECT_EQ(kernel.state().gain.target(), target_before);
            EXPECT_TRUE(kernel.state().gain.is_idle());
        }
    }
}

TEST(EffectParameters, NonFiniteNumbersAreRefusedForEveryNumber) {
    GainKernel kernel(48000, 64);
    // Numbers 0 and 99 are not the kernel's, and 2 and 3 expect other kinds, yet infinities and
    // NaN are refused for every one of them as well.
    for (std::uint32_t number : {0u, 1u, 2u, 3u, 4u, 99u}) {
        for (double value : {inf, -inf, nan}) {
            EXPECT_FALSE(kernel.set_parameter(number, KernelValue::of_number(value))) << number;
        }
    }
    EXPECT_EQ(kernel.settings().gain, 1.0);
}

TEST(EffectKernel, AcceptedSettingGlidesToItsTarget) {
    GainKernel kernel(1000, 64);  // ramp of 10 samples
    ASSERT_TRUE(kernel.set_parameter(1, KernelValue::of_number(2.0)));
    Buffers b(20);
    ProcessContext context = b.context();
    kernel.process(context);
    // A 10-frame ramp from 1 to 2 steps by 0.1 per frame. With inputs of 1 the output equals the
    // gain: 1.1 at frame 0 and 2.0 from frame 9 on.
    EXPECT_FLOAT_EQ(b.left[0], 1.1f);
    EXPECT_EQ(b.left[9], 2.0f);
    EXPECT_EQ(b.left[19], 2.0f);
    ASSERT_TRUE(kernel.meter().has_value());
    EXPECT_GT(*kernel.meter(), 0.0f);
}

TEST(EffectKernel, ResetSilencesAndKeepsSettings) {
    GainKernel kernel(1000, 64);
    ASSERT_TRUE(kernel.set_parameter(1, KernelValue::of_number(3.0)));
    Buffers b(4);
    ProcessContext context = b.context();
    kernel.process(context);
    // After 4 frames of a 10-frame glide, reset settles the ramp on 3 rather than continuing the
    // glide, zeroes the envelope and meter, and keeps the setting.
    kernel.reset();
    EXPECT_EQ(kernel.settings().gain, 3.0);
    EXPECT_TRUE(kernel.state().gain.is_idle());
    EXPECT_EQ(kernel.state().gain.current(), 3.0f);
    EXPECT_EQ(kernel.state().envelope, 0.0);
    EXPECT_EQ(kernel.meter(), 0.0f);
}

TEST(EffectKernel, TakeOverOfAnotherTypeChangesNeither) {
    GainKernel gain(48000, 64);
    ASSERT_TRUE(gain.set_parameter(1, KernelValue::of_number(2.5)));
    BareInstrument bare;
    bare.processed = 7;
    // Take-over fails in both directions between different concrete types; afterwards the counter
    // is still 7 and the gain is still gliding towards 2.5.
    EXPECT_FALSE(gain.take_over(bare));
    EXPECT_FALSE(bare.take_over(gain));
    EXPECT_EQ(bare.processed, 7u);
    EXPECT_EQ(gain.settings().gain, 2.5);
    EXPECT_FALSE(gain.state().gain.is_idle());  // still gliding as before
}

TEST(EffectKernel, TakeOverKeepsOwnSettingsAndGlidesFromTheOldValue) {
    GainKernel old_kernel(1000, 64);
    ASSERT_TRUE(old_kernel.set_parameter(1, KernelValue::of_number(3.0)));
    old_kernel.reset();  // at rest at 3
    Buffers b(8);
    ProcessContext context = b.context();
    old_kernel.process(context);  // fills its envelope and dry delay
    const double old_envelope = old_kernel.state().envelope;

    GainKernel new_kernel(44100, 64);
    ASSERT_TRUE(new_kernel.set_parameter(1, KernelValue::of_number(0.5)));
    // The moved state keeps the old rate, so the ramp is re-aimed from the old current value 3
    // towards the new 0.5 over 10 frames, the length at 1000 Hz, not 441 at 44100.
    ASSERT_TRUE(new_kernel.take_over(old_kernel));
    EXPECT_EQ(new_kernel.settings().gain, 0.5);
    EXPECT_EQ(new_kernel.state().envelope, old_envelope);
    EXPECT_EQ(new_kernel.state().rate, 1000u);  // the running state keeps the rate it was built for
    EXPECT_EQ(new_kernel.state().gain.current(), 3.0f);
    EXPECT_EQ(new_kernel.state().gain.target(), 0.5f);
    EXPECT_EQ(new_kernel.state().gain.remaining(), 10u);

    // The old kernel's dry delay moved over: its first outputs are the
    // samples the old kernel wrote, not the zeros of a fresh line.
    Buffers next(3, 0.0f);
    ProcessContext next_context = next.context();
    new_kernel.process(next_context);
    // scratch receives what leaves the three-sample dry line, so its first value comes from
    // samples the old kernel pushed.
    EXPECT_NE(new_kernel.state().scratch[0], 0.0f);
}

TEST(EffectKernel, NonFiniteInputIsReadAsZero) {
    GainKernel kernel(48000, 8);
    Buffers b(4);
    b.left[1] = std::numeric_limits<float>::infinity();
    b.right[2] = std::nanf("");
    ProcessContext context = b.context();
    kernel.process(context);
    // Gain 1 passes finite samples unchanged; the infinite and NaN samples come out as 0, each on
    // its own channel only.
    EXPECT_EQ(b.left, (std::vector<float>{1, 0, 1, 1}));
    EXPECT_EQ(b.right, (std::vector<float>{1, 1, 0, 1}));
}

}  // namespace
}  // namespace morvalet::devices
