/*
 * Tests for ReverbKernel that check the parameter ranges, blueprint building, the coefficients
 * worked out from decay and brightness, the measured tail decay, the dry/wet mix, exact silence
 * and resting, hostile inputs and sample rates, block splitting, a fixed output digest, take-over
 * and reset. Most tests go through Rig, which applies the settings, lets the 20 ms mix glide
 * finish on silence and then resets the network, so each test starts from an empty room at the
 * chosen mix. Checks compare the kernel's public state() against values recomputed here from the
 * same formulas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "devices/blueprint.hpp"
#include "devices/drum_kit_kernel.hpp"
#include "devices/effect_signals_for_tests.hpp"
#include "devices/reverb_blueprint.hpp"
#include "devices/reverb_kernel.hpp"

namespace morvalet::devices {
namespace reverb_test {

// At this rate the mix ramp is nearest(0.02 × 48000) = 960 frames and each pre-delay buffer holds
// nearest(0.28 × 48000) + 4 = 13444 samples.
constexpr std::uint32_t rate = 48000;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// Kept here as a separate list so that the line delays are checked against values the kernel does
// not supply.
constexpr double line_base_ms[] = {31.3, 37.9, 41.1, 47.3, 53.1, 59.9, 67.3, 73.7};

KernelValue number(double value) { return KernelValue::of_number(value); }

struct Stereo {
    std::vector<float> left, right;
};

// A reverb with its settings applied and its mix ramp run to the end, fed
// with blocks the way the engine feeds an effect.
struct Rig {
    // Each set_parameter recomputes the coefficients; the mix is set last. The 1000 silent frames
    // outlast the 960-frame glide: while the ramp is not idle resting() is false, so the network
    // runs and the mix advances. reset() then zeroes the network but leaves the mix where it is.
    explicit Rig(double mix, double decay = 1.8, double pre_delay = 0.02, double brightness = 0.5)
        : kernel(rate) {
        context.sample_rate = rate;
        EXPECT_TRUE(kernel.set_parameter(302, number(decay)));
        EXPECT_TRUE(kernel.set_parameter(303, number(pre_delay)));
        EXPECT_TRUE(kernel.set_parameter(304, number(brightness)));
        EXPECT_TRUE(kernel.set_parameter(301, number(mix)));
        run(silence(1000));
        kernel.reset();
    }

    static Stereo silence(std::size_t frames) {
        return {std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    }
    static Stereo impulse(std::size_t frames, float height = 1.0f) {
        Stereo s = silence(frames);
        s.left[0] = s.right[0] = height;
        return s;
    }

    Stereo run(Stereo signal) {
        // The kernel writes into the vectors in place, so the returned copy holds the output.
        ProcessContext process{signal.left, signal.right, {}, context, std::nullopt};
        kernel.process(process);
        return signal;
    }
    // The same frames in calls of `chunk`.
    Stereo run_in(Stereo signal, std::size_t chunk) {
        for (std::size_t start = 0; start < signal.left.size(); start += chunk) {
            // The last call gets whatever frames remain, possibly fewer than `chunk`.
            const std::size_t n = std::min(chunk, signal.left.size() - start);
            ProcessContext process{std::span(signal.left).subspan(start, n),
                                   std::span(signal.right).subspan(start, n), {}, context, std::nullopt};
            kernel.process(process);
        }
        return signal;
    }

    ReverbKernel kernel;
    EventContext context;
};

double peak(const std::vector<float>& signal) {
    double p = 0.0;
    for (float x : signal) p = std::max(p, std::fabs(double(x)));
    return p;
}

bool finite(const Stereo& s) {
    const auto ok = [](float x) { return std::isfinite(x); };
    return std::ranges::all_of(s.left, ok) && std::ranges::all_of(s.right, ok);
}

// `signal` through a band-pass of about a third of an octave around `hz`.
std::vector<float> band(const std::vector<float>& signal, double hz) {
    // A band-pass biquad with unit peak gain; a1, a2 and b0 are already divided by a0, and with b1
    // = 0 and b2 = −b0 only x − x2 enters the numerator.
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * 4.0);  // Q 4
    const double a0 = 1.0 + alpha, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    const double b0 = alpha / a0;
    std::vector<float> out(signal.size());
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double x = signal[i];
        const double y = b0 * (x - x2) - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        out[i] = static_cast<float>(y);
    }
    return out;
}

// The time the energy of an impulse response takes to fall by 60 dB,
// measured on its backward-integrated energy between −10 and −30 dB, past
// the early reflections.
double decay_time(const std::vector<float>& response) {
    // remaining[i] is the energy from frame i to the end; the extra slot stays 0, so the backward
    // sum starts from nothing.
    std::vector<double> remaining(response.size() + 1, 0.0);
    for (std::size_t i = response.size(); i-- > 0;)
        remaining[i] = remaining[i + 1] + double(response[i]) * response[i];
    const double total = remaining[0];
    // Finds the first frame whose remaining energy has fallen to `db` below the total; for −10 dB
    // the level is total × 0.1. The result is in seconds.
    const auto when = [&](double db) {
        const double level = total * std::pow(10.0, db / 10.0);
        std::size_t i = 0;
        while (i < response.size() && remaining[i] > level) ++i;
        return static_cast<double>(i) / rate;
    };
    // The 20 dB between −10 and −30 dB, times 3, extrapolates to the 60 dB fall.
    return 3.0 * (when(-30.0) - when(-10.0));
}

TEST(ReverbParameters, AcceptsEachSettingInItsRangeAndRefusesTheRest) {
    ReverbKernel kernel(rate);
    EXPECT_EQ(kernel.decay(), 1.8);
    EXPECT_EQ(kernel.pre_delay(), 0.02);
    EXPECT_EQ(kernel.brightness(), 0.5);
    EXPECT_EQ(kernel.state().mix.current(), 0.0f);
    EXPECT_EQ(kernel.state().mix.target(), 0.0f);
    // A fresh kernel has an idle mix at 0 and an empty network, so it counts as resting.
    EXPECT_TRUE(kernel.resting());

    struct Case {
        std::uint32_t number;
        double low, high;
    };
    // Each bound is accepted; since the high one comes last, the kernel ends with decay 8,
    // pre-delay 0.2, brightness 1 and a mix target of 1.
    for (const Case& c : {Case{301, 0.0, 1.0}, Case{302, 0.1, 8.0}, Case{303, 0.0, 0.2}, Case{304, 0.0, 1.0}}) {
        SCOPED_TRACE(c.number);
        EXPECT_TRUE(kernel.set_parameter(c.number, number(c.low)));
        EXPECT_TRUE(kernel.set_parameter(c.number, number(c.high)));
    }
    // A snapshot taken after the valid settings, so the refused values below can be shown to
    // change nothing.
    const ReverbState before = kernel.state();
    const struct {
        std::uint32_t number;
        KernelValue value;
    } refused[] = {
        {302, number(0.09)}, {302, number(8.01)}, {303, number(0.25)}, {303, number(-0.001)},
        {304, number(1.01)}, {301, number(-0.1)}, {301, number(1.1)},  {301, number(nan)},
        {302, number(inf)},  {303, number(nan)},  {304, number(-inf)}, {302, KernelValue::of_choice(1)},
        {301, KernelValue::of_toggle(true)},      {305, number(0.5)},  {201, number(0.5)},
    };
    // Refused are values just outside each range, NaN and infinities, values that are not numbers,
    // and unknown parameter numbers.
    for (const auto& r : refused) EXPECT_FALSE(kernel.set_parameter(r.number, r.value)) << r.number;
    EXPECT_EQ(kernel.decay(), 8.0);
    EXPECT_EQ(kernel.pre_delay(), 0.2);
    EXPECT_EQ(kernel.brightness(), 1.0);
    // Unchanged delays and tap offsets show that no refused value reached compute_coefficients.
    EXPECT_EQ(kernel.state().line_delay, before.line_delay);
    EXPECT_EQ(kernel.state().tap_offsets, before.tap_offsets);
    EXPECT_EQ(kernel.state().mix.target(), 1.0f);
    // A refused mix does not restart the glide either.
    EXPECT_EQ(kernel.state().mix.remaining(), before.mix.remaining());
}

TEST(ReverbBlueprint, BuildsReverbsWithTheFourSettings) {
    const PlannedDevice device = new_reverb_device({3.0, 0.05, 0.4f, 0.25f});
    // Devices with different settings share one blueprint; the settings travel separately.
    EXPECT_EQ(device.blueprint, new_reverb_device({}).blueprint);
    EXPECT_EQ(debug_text(*device.blueprint), "ReverbBlueprint");
    ASSERT_EQ(device.settings.size(), 4u);
    EXPECT_EQ(device.settings[0].number, 301u);
    EXPECT_EQ(device.settings[3].number, 304u);
    std::unique_ptr<Kernel> kernel = instantiate(device, rate, 256);
    const ReverbKernel* reverb = same_type_as<ReverbKernel>(*kernel);
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->decay(), 3.0);
    EXPECT_EQ(reverb->pre_delay(), 0.05);
    EXPECT_EQ(reverb->brightness(), 0.25);
    EXPECT_EQ(reverb->state().mix.target(), 0.4f);
    EXPECT_EQ(reverb->state().mix.current(), 0.0f);  // fades in over 20 ms
    // 960 frames is the 20 ms glide at 48 kHz.
    EXPECT_EQ(reverb->state().mix.remaining(), 960u);
    EXPECT_EQ(kernel->latency(), 0);
    EXPECT_FALSE(kernel->meter().has_value());
}

TEST(ReverbCoefficients, DecaySetsTheRoomSizeAndEachLinesFall) {
    // size = clamp(decay / 5 + 0.7, 0.7, 1.6): 0.1 gives 0.72, 1.8 gives 1.06, and 8.0 gives 2.3,
    // clamped to 1.6.
    for (const auto& [decay, size] : {std::pair{0.1, 0.72}, {1.8, 1.06}, {8.0, 1.6}}) {
        SCOPED_TRACE(decay);
        ReverbKernel kernel(rate);
        ASSERT_TRUE(kernel.set_parameter(302, number(decay)));
        const ReverbState& s = kernel.state();
        for (std::size_t j = 0; j < reverb_line_count; ++j) {
            EXPECT_NEAR(s.line_delay[j], line_base_ms[j] * size / 1000.0 * rate, 1e-9);
            // The longest delay, modulation included, fits its line.
            EXPECT_LT(s.line_delay[j] + 0.0006 * rate + 1.0, double(s.lines[j].size()));
        }
        // 960 is the default 0.02 s pre-delay at 48 kHz.
        EXPECT_EQ(s.tap_offsets[0], 960u + static_cast<std::size_t>(std::round(7.1 * size / 1000.0 * rate)));
        // Even the latest tap at the largest room stays inside the pre-delay buffer.
        EXPECT_LT(s.tap_offsets.back(), s.pre_delay[0].size());
    }
}

// Each damped line falls by exactly 60 dB per decay at 700 Hz and by 60 dB
// per (0.2 + 0.6 × brightness) × decay at 8000 Hz, unless holding the low
// frequencies below unity gain forbids that much damping.
TEST(ReverbCoefficients, BrightnessSetsTheHighFrequencyDecay) {
    // The response of one line's gain and one-pole damping, y = l × y_prev + g × v, at `hz`:
    // line_gain / |1 − l·e^(−jω)|.
    const auto magnitude = [](const ReverbState& s, std::size_t j, double hz) {
        const double c = std::cos(2.0 * std::numbers::pi * hz / rate);
        const double l = s.damping[j];
        return s.line_gain[j] / std::sqrt(1.0 + l * l - 2.0 * l * c);
    };
    for (double brightness : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(brightness);
        ReverbKernel kernel(rate);
        ASSERT_TRUE(kernel.set_parameter(302, number(2.0)));
        ASSERT_TRUE(kernel.set_parameter(304, number(brightness)));
        const ReverbState& s = kernel.state();
        int exact = 0;
        for (std::size_t j = 0; j < reverb_line_count; ++j) {
            const double seconds = s.line_delay[j] / rate;
            const double low = std::pow(10.0, -3.0 * seconds / 2.0);
            const double high = std::pow(10.0, -3.0 * seconds / ((0.2 + 0.6 * brightness) * 2.0));
            // Exact at 700 Hz because the kernel scales line_gain by |1 − l·e^(−jω)| at that
            // frequency, cancelling the damping there.
            EXPECT_NEAR(magnitude(s, j, 700.0), low, 1e-12);
            EXPECT_GE(magnitude(s, j, 8000.0), high - 1e-12);
            // At 0 Hz the response is line_gain / (1 − l); keeping it below 1 keeps the feedback
            // loop from growing.
            EXPECT_LT(magnitude(s, j, 0.0), 1.0);  // stable at every frequency
            exact += std::fabs(magnitude(s, j, 8000.0) - high) < 1e-9;
        }
        // At least one line reaches the high-frequency target exactly, so the damping limit does
        // not apply to every line.
        EXPECT_GT(exact, 0);
    }
}

// Measured in a band around 700 Hz, where every line falls by exactly 60 dB
// per decay; around 8000 Hz the tail dies sooner the darker the reverb.
TEST(ReverbTail, TheTailFallsSixtyDecibelsInTheDecayTime) {
    for (double decay : {0.5, 1.8, 4.0}) {
        SCOPED_TRACE(decay);
        std::array<double, 2> highs{};
        for (double brightness : {0.0, 1.0}) {
            // Mix 1 and no pre-delay, so the output is wet only and the tail starts at once.
            Rig rig(1.0, decay, 0.0, brightness);
            // An impulse lasting 1.5 decay times, long enough for the −30 dB point.
            const Stereo out = rig.run(Rig::impulse(static_cast<std::size_t>(decay * 1.5 * rate)));
            EXPECT_TRUE(finite(out));
            for (const std::vector<float>* side : {&out.left, &out.right})
                EXPECT_NEAR(decay_time(band(*side, 700.0)), decay, 0.1 * decay) << brightness;
            // Index 0 holds the darkest reverb, index 1 the brightest.
            highs[brightness > 0.0] = decay_time(band(out.left, 8000.0));
        }
        EXPECT_LT(highs[0], 0.9 * highs[1]);
        EXPECT_LT(highs[1], 0.9 * decay);
        if (decay > 1.0) {
            // With brightness 0 the highs are meant to fall 60 dB in 0.2 × decay.
            EXPECT_LT(highs[0], 0.3 * decay);
        }
    }
}

// With pre-delay P and the first taps at 7.1 and 8.3 ms (scaled by the
// room size), the first wet sample is the first tap through the high-pass.
TEST(ReverbMix, DryAndWetMeetAtTheMixAndEarlyTapsFollowThePreDelay) {
    // The same high-pass coefficient the kernel computes at this rate.
    const double r = std::exp(-2.0 * std::numbers::pi * 120.0 / rate);
    for (double pre_delay : {0.0, 0.05}) {
        SCOPED_TRACE(pre_delay);
        Rig rig(0.25, 1.8, pre_delay);
        // The positions the next frame's line writes will land on.
        const std::array<std::size_t, reverb_line_count> writes = rig.kernel.state().line_write;
        Stereo first = Rig::impulse(1, 0.5f);
        first.right[0] = 0.25f;
        rig.run(first);
        // The lines are fed the pre-delayed input: with no pre-delay, the
        // input of this very frame (even lines left, odd lines right).
        for (std::size_t j = 0; j < reverb_line_count; ++j)
            EXPECT_EQ(rig.kernel.state().lines[j][writes[j]],
                      pre_delay == 0.0 ? (j % 2 == 0 ? 0.35f * 0.5f : 0.35f * 0.25f) : 0.0f) << j;
        rig.kernel.reset();
        const Stereo out = rig.run(Rig::impulse(8000, 0.5f));
        const std::size_t left_tap = rig.kernel.state().tap_offsets[0];
        const std::size_t right_tap = rig.kernel.state().tap_offsets[6];
        // 7.1 ms × 1.06 at 48 kHz is 361.248, so 361 frames; with 0.05 s of pre-delay the tap is
        // 2400 + 361 = 2761.
        EXPECT_EQ(left_tap, std::size_t(std::round(pre_delay * rate)) + std::size_t(std::round(7.1e-3 * 1.06 * rate)));
        // 0.75 is 1 − mix.
        EXPECT_EQ(out.left[0], 0.75f * 0.5f);  // dry only: the wet path has not started
        EXPECT_EQ(out.right[0], 0.75f * 0.5f);
        for (std::size_t i = 1; i < left_tap; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
        for (std::size_t i = 1; i < right_tap; ++i) ASSERT_EQ(out.right[i], 0.0f) << i;
        // At the tap frame the dry input is 0 and early_left = 0.42 × 0.5, held_left is still 0,
        // so wet = 0.5 × early and the high-pass's first output is r × wet, which is then scaled
        // by the 0.25 mix.
        EXPECT_NEAR(out.left[left_tap], 0.25 * r * 0.5 * 0.42 * 0.5, 1e-7);
        EXPECT_NEAR(out.right[right_tap], 0.25 * r * 0.5 * 0.4 * 0.5, 1e-7);
    }
}

TEST(ReverbMix, MixZeroPassesTheInputExactlyAndForgetsTheTail) {
    Rig rig(0.5);
    Stereo signal = Rig::silence(4800);
    for (std::size_t i = 0; i < signal.left.size(); ++i) {
        signal.left[i] = std::sin(0.01f * i) * 0.7f;
        signal.right[i] = std::cos(0.013f * i) * 0.3f;
    }
    rig.run(signal);
    ASSERT_TRUE(rig.kernel.state().active);
    ASSERT_TRUE(rig.kernel.set_parameter(301, number(0.0)));
    // Once both the current and target mix are 0, the next call clears the network because it is
    // active, and returns.
    rig.run(Rig::silence(960));  // the 20 ms glide to dry
    // The output must be bit-identical to the input, not just close.
    EXPECT_EQ(rig.run(signal).left, signal.left);
    EXPECT_EQ(rig.run(signal).right, signal.right);
    EXPECT_FALSE(rig.kernel.state().active);
    EXPECT_TRUE(rig.kernel.resting());

    // Raised again, the reverb starts from silence, not from the old tail.
    ASSERT_TRUE(rig.kernel.set_parameter(301, number(1.0)));
    // The glide back to wet runs on silent input; wet output from an empty network is 0, so every
    // frame is exactly 0.
    const Stereo after = rig.run(Rig::silence(4800));
    EXPECT_EQ(peak(after.left), 0.0);
    EXPECT_EQ(peak(after.right), 0.0);
}

TEST(ReverbTail, SilenceAfterABurstEndsInExactZerosAndThenRests) {
    Rig rig(1.0, 0.3);
    Stereo burst = Rig::silence(480);
    // A repeating ramp of seven steps from −0.4 up to about 0.457, identical on both sides.
    for (std::size_t i = 0; i < burst.left.size(); ++i) burst.left[i] = burst.right[i] = (i % 7) / 7.0f - 0.4f;
    rig.run(burst);
    // The tail rings on past the pre-delay buffer's length.
    const Stereo tail = rig.run(Rig::silence(rig.kernel.state().pre_delay[0].size()));
    EXPECT_GT(std::fabs(tail.left.back()), 0.0f);
    EXPECT_FALSE(rig.kernel.resting());
    std::size_t calls = 0;
    // Capped at 1000 calls so a tail that never reaches exact zeros ends the loop.
    while (!rig.kernel.resting() && calls < 1000) {
        rig.run(Rig::silence(512));
        ++calls;
    }
    ASSERT_TRUE(rig.kernel.resting()) << "the tail never reached exact silence";
    EXPECT_LT(calls, 400u);  // 0.3 s of decay reach 1e-15 within about 4 s
    const double phase = rig.kernel.state().modulation_phase;
    const Stereo quiet = rig.run(Rig::silence(512));
    EXPECT_EQ(peak(quiet.left) + peak(quiet.right), 0.0);
    // While resting, the phase still advances by n × 0.37 / rate, so the modulation picks up where
    // it would have been.
    EXPECT_NEAR(rig.kernel.state().modulation_phase, phase + 512 * 0.37 / rate, 1e-12);
    // Sound wakes it at once.
    EXPECT_GT(peak(rig.run(Rig::impulse(4800)).left), 0.0);
}

TEST(ReverbSamples, ExtremeAndNonFiniteInputsGiveFiniteOutput) {
    for (double decay : {0.1, 8.0}) {
        SCOPED_TRACE(decay);
        Rig rig(1.0, decay, 0.0, 1.0);
        Stereo wild = Rig::silence(4800);
        // Float extremes, NaN, both infinities, a denormal and one ordinary value, cycled with the
        // right channel three steps ahead of the left.
        const float values[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 1e-40f, 0.5f};
        for (std::size_t i = 0; i < wild.left.size(); ++i) {
            wild.left[i] = values[i % 7];
            wild.right[i] = values[(i + 3) % 7];
        }
        EXPECT_TRUE(finite(rig.run(wild)));
        // A full second of silence lets whatever entered the network ring out, and every output
        // sample must stay finite.
        EXPECT_TRUE(finite(rig.run(Rig::silence(48000))));
        // And it still reverberates normally afterwards.
        rig.kernel.reset();
        const Stereo out = rig.run(Rig::impulse(9600));
        EXPECT_TRUE(finite(out));
        EXPECT_GT(peak(out.left), 0.0);
        EXPECT_LT(peak(out.left), 1.0);
    }
}

TEST(ReverbSamples, EveryRateBuildsAStableReverb) {
    // 0 is held at 1 Hz by the constructor; at 700 the 700 Hz damping frequency equals the rate
    // and at 1400 it is half of it; the others span low to high rates.
    for (std::uint32_t r : {0u, 1u, 700u, 1400u, 8000u, 22050u, 192000u}) {
        SCOPED_TRACE(r);
        ReverbKernel kernel(r);
        ASSERT_TRUE(kernel.set_parameter(302, number(8.0)));
        ASSERT_TRUE(kernel.set_parameter(304, number(0.0)));
        // The largest decay, darkest tone and longest pre-delay, the settings that stress the
        // coefficients most.
        ASSERT_TRUE(kernel.set_parameter(303, number(0.2)));
        ASSERT_TRUE(kernel.set_parameter(301, number(1.0)));
        for (std::size_t j = 0; j < reverb_line_count; ++j) {
            EXPECT_GE(kernel.state().damping[j], 0.0);
            EXPECT_LT(kernel.state().damping[j], 1.0);
            EXPECT_LT(kernel.state().line_gain[j], 1.0);
        }
        Stereo signal = Rig::impulse(9600);
        EventContext context;
        ProcessContext process{signal.left, signal.right, {}, context, std::nullopt};
        kernel.process(process);
        EXPECT_TRUE(finite(signal));
        EXPECT_LT(peak(signal.left), 2.0);
    }
}

TEST(ReverbProcess, SplittingABlockChangesNothing) {
    Stereo signal = Rig::silence(6000);
    // The left channel starts with a stepped ramp and the right carries the same values in reverse
    // order.
    for (std::size_t i = 0; i < 300; ++i) signal.left[i] = signal.right[299 - i] = float(i % 13) / 13.0f - 0.5f;
    Rig whole(0.6, 1.0, 0.01);
    // Set after Rig has settled, so a glide from 0.6 to 0.8 runs inside the frames and splitting
    // has to cross it.
    ASSERT_TRUE(whole.kernel.set_parameter(301, number(0.8)));  // a glide inside the frames
    const Stereo expected = whole.run(signal);
    // Splitting into single frames, odd sizes and powers of two must give bit-identical output.
    for (std::size_t chunk : {1u, 17u, 32u, 256u}) {
        SCOPED_TRACE(chunk);
        Rig split(0.6, 1.0, 0.01);
        ASSERT_TRUE(split.kernel.set_parameter(301, number(0.8)));
        const Stereo got = split.run_in(signal, chunk);
        for (std::size_t i = 0; i < signal.left.size(); ++i) {
            ASSERT_EQ(got.left[i], expected.left[i]) << i;
            ASSERT_EQ(got.right[i], expected.right[i]) << i;
        }
    }
}

// The exact output, for changes that must not alter a single sample: a
// varied programme through rooms from the smallest to the largest, with the
// settings changed part way and blocks of two sizes.
TEST(ReverbProcess, OutputKeepsItsDigest) {
    struct Case {
        double mix, decay, pre_delay, brightness;
        double later_decay, later_pre_delay;
        std::size_t chunk;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {0.3, 1.8, 0.02, 0.5, 1.8, 0.02, 256, 16041455568325815961u},
        {1.0, 8.0, 0.2, 1.0, 0.1, 0.0, 256, 13058776719647054470u},
        {0.6, 0.1, 0.0, 0.0, 4.0, 0.13, 100, 8561554214625720035u},
    };
    // 60000 frames, 1.25 s, of which the first third runs with the first settings.
    const std::size_t n = 5 * rate / 4;
    for (const Case& c : cases) {
        Rig rig(c.mix, c.decay, c.pre_delay, c.brightness);
        const testing::Stereo programme = testing::varied_programme(rate, n);
        Stereo first{{programme.left.begin(), programme.left.begin() + n / 3},
                     {programme.right.begin(), programme.right.begin() + n / 3}};
        Stereo rest{{programme.left.begin() + n / 3, programme.left.end()},
                    {programme.right.begin() + n / 3, programme.right.end()}};
        first = rig.run_in(first, c.chunk);
        // Changing decay and pre-delay mid-stream recomputes the delays and taps while the buffers
        // and their contents stay as they are.
        ASSERT_TRUE(rig.kernel.set_parameter(302, number(c.later_decay)));
        ASSERT_TRUE(rig.kernel.set_parameter(303, number(c.later_pre_delay)));
        rest = rig.run_in(rest, c.chunk);
        testing::Stereo out;
        out.left = first.left;
        out.right = first.right;
        out.left.insert(out.left.end(), rest.left.begin(), rest.left.end());
        out.right.insert(out.right.end(), rest.right.begin(), rest.right.end());
        EXPECT_EQ(testing::digest(out), c.digest) << c.decay << " " << c.pre_delay;
    }
}

TEST(ReverbProcess, WritesOnlyBelowTheShorterChannel) {
    Rig rig(1.0);
    // The left channel has 64 frames and the right 40.
    std::vector<float> left(64, 1.0f), right(40, 1.0f);
    ProcessContext process{left, right, {}, rig.context, std::nullopt};
    rig.kernel.process(process);
    // Only the first 40 left frames are processed; the rest keep their input.
    for (std::size_t i = 40; i < 64; ++i) EXPECT_EQ(left[i], 1.0f);
    // With mix 1 the first frame's output is the wet signal, which is 0 before the first tap, so
    // it differs from the 1.0 input.
    EXPECT_NE(left[0], 1.0f);
}

// Taking over a ringing reverb is the same as that reverb going on with the
// new reverb's settings: the tail continues and the mix glides over 20 ms.
TEST(ReverbKernelState, TakeOverContinuesTheTailAndGlidesToItsOwnMix) {
    // Two identical reverbs fed the same burst; the reference keeps its own state, while the
    // other's is taken over.
    Rig old(0.3, 1.8), reference(0.3, 1.8);
    const Stereo burst = Rig::impulse(2400);
    old.run(burst);
    reference.run(burst);

    DrumKitKernel drums(rate);
    // Take-over is refused between different kernel types, both ways, without touching either.
    EXPECT_FALSE(old.kernel.take_over(drums));
    EXPECT_FALSE(drums.take_over(old.kernel));

    Rig fresh(0.8, 2.5, 0.03, 0.9);
    EXPECT_TRUE(fresh.kernel.take_over(old.kernel));
    EXPECT_EQ(fresh.kernel.decay(), 2.5);
    EXPECT_EQ(fresh.kernel.pre_delay(), 0.03);
    // The current mix of 0.3 came across in the swapped state; the target of 0.8 and the fresh
    // 960-frame glide are the new kernel's own.
    EXPECT_EQ(fresh.kernel.state().mix.current(), 0.3f);
    EXPECT_EQ(fresh.kernel.state().mix.target(), 0.8f);
    EXPECT_EQ(fresh.kernel.state().mix.remaining(), 960u);
    EXPECT_TRUE(old.kernel.resting());  // it holds the fresh reverb's silent state now

    // The same settings given to the reference; setting the mix last starts its own glide from 0.3
    // to 0.8 over 960 frames, matching the take-over.
    for (const auto& [n, v] : {std::pair{302u, 2.5}, {303u, 0.03}, {304u, 0.9}, {301u, 0.8}})
        ASSERT_TRUE(reference.kernel.set_parameter(n, number(v)));
    const Stereo a = fresh.run(Rig::silence(4800)), b = reference.run(Rig::silence(4800));
    // The continued tail must match sample for sample.
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_GT(peak(a.left), 0.0);
}

TEST(ReverbKernelState, ResetSilencesAndKeepsSettingsAndPositions) {
    Rig rig(1.0, 3.0, 0.1, 0.2);
    rig.run(Rig::impulse(3000));
    const ReverbState before = rig.kernel.state();
    rig.kernel.reset();
    const ReverbState& s = rig.kernel.state();
    EXPECT_TRUE(rig.kernel.resting());
    EXPECT_FALSE(s.active);
    // reset() zeroes the contents but keeps the write positions and the modulation phase.
    EXPECT_EQ(s.line_write, before.line_write);
    EXPECT_EQ(s.pre_delay_write, before.pre_delay_write);
    EXPECT_EQ(s.modulation_phase, before.modulation_phase);
    EXPECT_EQ(rig.kernel.decay(), 3.0);
    EXPECT_EQ(s.mix.target(), 1.0f);
    // Silence after reset gives exactly silent output, so nothing of the impulse remains.
    EXPECT_EQ(peak(rig.run(Rig::silence(4800)).left), 0.0);
}

}  // namespace
}  // namespace morvalet::devices
