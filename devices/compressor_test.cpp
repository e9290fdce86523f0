/*
 * Unit tests for the compressor kernel that drive it only through numbered parameters,
 * whole-buffer runs, sidechain runs and direct process calls, then check its output, envelope and
 * meter. The tests use 501 for threshold, 502 ratio, 503 attack, 504 release, 505 makeup, 506 mix
 * and 507 the detector's low cut. Most expectations are derived from gain_reduction_db with knee
 * 6, the default that no parameter sets. Two tests pin exact output through digests, so any change
 * to a single sample shows up as a mismatch.
 */
#include "devices/compressor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "devices/sidechain_for_tests.hpp"

namespace morvalet::devices::compressor {
namespace {

using testing::Stereo;

constexpr std::uint32_t rate = 48000;

// The failure message names both the parameter number and the value that was refused.
void set(CompressorKernel& kernel, std::uint32_t number, double value) {
    ASSERT_TRUE(kernel.set_parameter(number, KernelValue::of_number(value)))
        << number << " " << value;
}

// A bitwise compare rather than ==, so a negative zero or a changed NaN pattern counts as a
// difference.
bool identical(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(Compressor, GainReductionFollowsTheSoftKnee) {
    struct Case {
        double over, ratio, knee, expected;
    };
    // Worked numbers for the knee region, where the reduction is (1/ratio − 1)·(over +
    // knee/2)²/(2·knee): at over 0, ratio 3 and knee 6 this is −2/3·9/12 = −0.5 dB. Above the knee
    // it is (1/ratio − 1)·over, so 12 dB over at ratio 3 gives −8 and 20 dB over at ratio 100
    // gives −0.99·20 = −19.8.
    const Case cases[] = {
        {-3.0, 3.0, 6.0, 0.0},                       // at the knee's lower edge
        {0.0, 3.0, 6.0, -(2.0 / 3.0) * 9.0 / 12.0},  // −0.5 dB at the threshold
        {12.0, 3.0, 6.0, -8.0},                      // above the knee: straight slope
        {3.0, 3.0, 6.0, -(2.0 / 3.0) * 3.0},         // the knee's upper edge meets the slope
        {10.0, 1.0, 6.0, 0.0},                       // ratio 1 never compresses
        {20.0, 100.0, 6.0, -19.8},
        {0.0, 4.0, 0.0, 0.0},  // hard knee, exactly at the threshold
        {1.0, 4.0, 0.0, -0.75},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gain_reduction_db(c.over, c.ratio, c.knee), c.expected, 1e-12)
            << c.over << " " << c.ratio << " " << c.knee;
    }
}

// A steady sine with an instant attack and the slowest release: the envelope
// sits at the reduction of the sine's peak, and so does the output's level.
TEST(Compressor, SteadySinesAreReducedByTheRatio) {
    struct Case {
        double level, threshold, ratio, makeup;
    };
    const Case cases[] = {
        {-6.0, -18.0, 3.0, 0.0},    {-6.0, -18.0, 10.0, 0.0}, {-12.0, -30.0, 2.0, 6.0},
        {-3.0, -40.0, 100.0, 12.0}, {-18.0, -18.0, 3.0, 0.0},
    };
    for (const Case& c : cases) {
        // Attack 2e-5 and release 5 are the shortest and longest values the parameters accept.
        CompressorKernel kernel(rate, 256);
        set(kernel, 501, c.threshold);
        set(kernel, 502, c.ratio);
        set(kernel, 503, 2e-5);
        set(kernel, 504, 5.0);
        set(kernel, 505, c.makeup);
        kernel.reset();
        // Half a second of signal is 24000 frames; only the last 0.1 s (4800 frames) is measured,
        // which keeps the envelope's rise out of the reading.
        const std::size_t n = rate / 2;
        const double amplitude = testing::amplitude_of_db(c.level);
        Stereo signal(testing::sine(1000, rate, n, amplitude),
                      testing::sine(1000, rate, n, amplitude));
        testing::run(kernel, signal);
        // The last case sits exactly at the threshold, so only the soft knee reduces it, by −0.5
        // dB.
        const double reduction = gain_reduction_db(c.level - c.threshold, c.ratio, 6.0);
        const auto last = std::span<const float>(signal.left).last(rate / 10);
        const double out_db = testing::to_db(testing::amplitude_at(last, 1000, rate));
        EXPECT_NEAR(out_db, c.level + reduction + c.makeup, 0.1) << c.level << " " << c.ratio;
        EXPECT_NEAR(*kernel.meter(), reduction, 0.1) << c.level << " " << c.ratio;
        // Identical input on both channels must give identical output.
        EXPECT_EQ(signal.left, signal.right);
    }
}

// A step of a steady level moves the envelope by 1 − 1/e of the way in one
// attack time, and back by the same share in one release time.
TEST(Compressor, AttackAndReleaseTimes) {
    struct Case {
        double attack, release;
    };
    for (const Case c : {Case{0.01, 0.12}, Case{0.001, 0.5}, Case{0.05, 0.02}}) {
        CompressorKernel kernel(rate, 64);
        set(kernel, 503, c.attack);
        set(kernel, 504, c.release);
        // With the default threshold of −18 dB, a −6 dB level is 12 dB over, giving −8 dB of
        // reduction; one attack time later the envelope should be about −8·(1 − 1/e) ≈ −5.06 dB.
        const double level = -6.0;
        const double reduction = gain_reduction_db(level + 18.0, 3.0, 6.0);
        // At 48 kHz an attack of 0.01 s is 480 frames; the third case has a release shorter than
        // its attack.
        const auto attack_samples = static_cast<std::size_t>(c.attack * rate);
        Stereo loud(attack_samples, testing::amplitude_of_db(level));
        testing::run(kernel, loud, 64);
        EXPECT_NEAR(kernel.state().envelope, reduction * (1.0 - std::exp(-1.0)), 0.01) << c.attack;

        CompressorKernel settled(rate, 64);
        set(settled, 503, c.attack);
        set(settled, 504, c.release);
        // One second of the same level is 20 or more attack times for every case, enough to reach
        // the full reduction to within 1e-6.
        Stereo held(rate, testing::amplitude_of_db(level));
        testing::run(settled, held, 64);
        ASSERT_NEAR(settled.state().envelope, reduction, 1e-6);
        const auto release_samples = static_cast<std::size_t>(c.release * rate);
        // −60 dB is far below the knee, so the envelope heads back to 0 and should sit near −8/e ≈
        // −2.94 dB after one release time.
        Stereo quiet(release_samples, testing::amplitude_of_db(-60.0));
        testing::run(settled, quiet, 64);
        EXPECT_NEAR(settled.state().envelope, reduction * std::exp(-1.0), 0.01) << c.release;
    }
}

TEST(Compressor, UnityGainLeavesSamplesExactAndSilenceUntouched) {
    CompressorKernel kernel(rate, 256);
    // At −40 dB both sines lie below the knee's lower edge at −21 dB, so no reduction is applied
    // and the samples must come back bit for bit.
    Stereo quiet(testing::sine(440, rate, 1024, 0.01),
                 testing::sine(330, rate, 1024, 0.01));  // −40 dB
    const Stereo before = quiet;
    testing::run(kernel, quiet);
    EXPECT_TRUE(identical(quiet.left, before.left));
    EXPECT_TRUE(identical(quiet.right, before.right));

    // After a loud passage the envelope has settled back; a silent block is
    // then skipped and the meter keeps its reading.
    Stereo loud(4800, 0.9f);
    testing::run(kernel, loud);
    // A constant 0.9 is about −0.9 dB, nearly 17 dB over the threshold, so the meter must show
    // more than 1 dB of reduction.
    const float reading = *kernel.meter();
    ASSERT_LT(reading, -1.0f);
    kernel.reset();
    EXPECT_EQ(*kernel.meter(), 0.0f);
    Stereo silent(256, 0.0f);
    // signbit, unlike ==, can tell −0.0 from 0.0, which is how this check sees whether the sample
    // was written.
    silent.left[10] = -0.0f;
    testing::run(kernel, silent);
    EXPECT_TRUE(std::signbit(silent.left[10]));  // not rewritten
    // A NaN is not silence: it is read as 0 and written as 0.
    Stereo with_nan(256, 0.0f);
    with_nan.right[3] = std::numeric_limits<float>::quiet_NaN();
    testing::run(kernel, with_nan);
    EXPECT_EQ(with_nan.right[3], 0.0f);
}

TEST(Compressor, ListensToTheSidechainWhenGiven) {
    CompressorKernel kernel(rate, 256);
    set(kernel, 503, 2e-5);
    kernel.reset();
    // The input alone would never be compressed; the 0.5 sidechain (about −6.02 dB, nearly 12 dB
    // over) must set the gain, about −8 dB at ratio 3.
    Stereo signal(4800, 0.01f);  // −40 dB, far below the threshold
    const Stereo side(4800, 0.5f);
    testing::run_with_sidechain(kernel, signal, side);
    const double reduction = gain_reduction_db(testing::to_db(0.5) + 18.0, 3.0, 6.0);
    // With makeup at 0 and a full wet mix, the ratio of the output to the 0.01 input is the
    // applied gain.
    EXPECT_NEAR(testing::to_db(signal.left.back() / 0.01), reduction, 1e-3);
    EXPECT_NEAR(*kernel.meter(), reduction, 1e-3);

    // A short sidechain bounds the block: frames past it are left alone.
    CompressorKernel short_side(rate, 256);
    Stereo block(64, 0.5f);
    const Stereo side_half(32, 0.0f);
    // The 64-frame block is paired with a 32-frame sidechain, so frame 40 lies past the
    // sidechain's end.
    testing::run_with_sidechain(short_side, block, side_half, 64);
    EXPECT_EQ(block.left[40], 0.5f);
}

TEST(Compressor, LowCutKeepsBassOutOfTheDetector) {
    auto reduction_of = [](double low_cut) {
        CompressorKernel kernel(rate, 256);
        set(kernel, 507, low_cut);
        // A 30 Hz sine at 0.7 is about −3.1 dB, roughly 15 dB over the threshold, so without a low
        // cut it must pull the meter below −4 dB.
        Stereo bass(testing::sine(30, rate, rate, 0.7), testing::sine(30, rate, rate, 0.7));
        testing::run(kernel, bass);
        return *kernel.meter();
    };
    // 20 is the low cut's off value; a 500 Hz high-pass removes most of the 30 Hz tone from the
    // detector, so that reading must be shallower than a tenth of the unfiltered one.
    const float off = reduction_of(20.0);
    const float on = reduction_of(500.0);
    EXPECT_LT(off, -4.0f);
    EXPECT_GT(on, off / 10.0f);

    CompressorKernel kernel(rate, 256);
    set(kernel, 507, 20.5);
    EXPECT_EQ(kernel.settings().low_cut, 20.5);
    EXPECT_TRUE(kernel.state().high_pass.on);
    set(kernel, 507, 20.0);
    EXPECT_FALSE(kernel.settings().low_cut.has_value());
    EXPECT_FALSE(kernel.state().high_pass.on);
}

TEST(Compressor, MixBlendsTheDryInput) {
    // Threshold −40 and ratio 20 compress a 0.8 sine by more than 30 dB, yet mix 0 must still pass
    // the input through unchanged.
    CompressorKernel kernel(rate, 256);
    set(kernel, 501, -40.0);
    set(kernel, 502, 20.0);
    set(kernel, 506, 0.0);
    kernel.reset();
    Stereo signal(testing::sine(220, rate, 2048, 0.8), testing::sine(220, rate, 2048, 0.8));
    const Stereo before = signal;
    testing::run(kernel, signal);
    EXPECT_TRUE(identical(signal.left, before.left));
    EXPECT_LT(*kernel.meter(), -10.0f);  // it still measures
}

// The exact output, for changes that must not alter a single sample: the
// defaults, fast and slow times, a deep threshold with makeup gliding, the
// detector's low cut, a half-wet mix and a sidechain.
TEST(Compressor, OutputKeepsItsDigest) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, double>> settings;
        bool sidechain;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {"defaults", {}, false, 5825569346981635788u},
        {"fast and deep", {{501, -40.0}, {502, 8.0}, {503, 2e-5}, {504, 0.005}, {505, 6.0}}, false, 2479041034524526721u},
        {"slow with a low cut", {{501, -30.0}, {503, 0.3}, {504, 2.0}, {507, 300.0}, {505, -3.0}}, false, 10861307881927319428u},
        {"half wet", {{501, -24.0}, {506, 0.5}}, false, 12778736284457580770u},
        {"sidechain", {{501, -35.0}, {502, 20.0}}, true, 15521237945953603223u},
    };
    // 60000 frames, a second and a quarter at 48 kHz.
    const std::size_t n = 5 * rate / 4;
    for (const Case& c : cases) {
        CompressorKernel kernel(rate, 256);
        for (const auto& [number, value] : c.settings) set(kernel, number, value);
        Stereo signal = testing::varied_programme(rate, n);
        if (c.sidechain) {
            // Slow 3 Hz and 5 Hz sines as the sidechain make the detector rise and fall many times
            // over the run.
            const Stereo side(testing::sine(3, rate, n, 0.8), testing::sine(5, rate, n, 0.4));
            testing::run_with_sidechain(kernel, signal, side);
        } else {
            testing::run(kernel, signal);
        }
        // Update a digest only when a change of output is intended.
        EXPECT_EQ(testing::digest(signal), c.digest) << c.name;
    }
}

// The exact output when the engine cuts the programme into calls of every
// length from 1 to 300 frames and automation moves the settings between
// them: thresholds and ratios that put the detector under, inside and above
// the knee, the fastest and slowest times, makeup and mix gliding, and the
// low cut switching on and off; once on the input, once on a sidechain.
TEST(Compressor, UnevenCallsWithMovingSettingsKeepTheirDigest) {
    struct Case {
        bool sidechain;
        std::uint64_t digest;
    };
    const Case cases[] = {{false, 8860133857092380406u}, {true, 6586763197028094257u}};
    const std::size_t n = 3 * rate;
    for (const Case& c : cases) {
        // A block limit of 300 matches the longest call the loop below can make.
        CompressorKernel kernel(rate, 300);
        Stereo signal = testing::varied_programme(rate, n);
        const Stereo side(testing::sine(2, rate, n, 0.9), testing::sine(7, rate, n, 0.2));
        // A fixed xorshift seed repeats the same call lengths and setting changes on every run, so
        // the digest can stay stable.
        std::uint32_t x = 0x2545f491u;
        const auto next = [&x](std::uint32_t below) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return x % below;
        };
        EventContext events;
        for (std::size_t at = 0; at < n;) {
            // Lengths run from 1 to 300 frames, clipped so the last call ends exactly at n.
            const std::size_t count = std::min<std::size_t>(1 + next(300), n - at);
            // Cases 6 to 9 change nothing, so four draws in ten leave the settings as they are for
            // the next call.
            switch (next(10)) {
                case 0:
                    (void)kernel.set_parameter(501, KernelValue::of_number(-1.0 * next(60)));
                    break;
                case 1:
                    (void)kernel.set_parameter(502, KernelValue::of_number(1.0 + next(40) / 2.0));
                    break;
                case 2:
                    (void)kernel.set_parameter(
                        503,
                        KernelValue::of_number(next(3) == 0 ? 2e-5 : next(300) / 1000.0 + 1e-4));
                    (void)kernel.set_parameter(504,
                                               KernelValue::of_number(0.005 + next(2000) / 1000.0));
                    break;
                case 3:
                    (void)kernel.set_parameter(
                        505, KernelValue::of_number(static_cast<double>(next(37)) - 12.0));
                    break;
                case 4:
                    (void)kernel.set_parameter(506, KernelValue::of_number(next(11) / 10.0));
                    break;
                case 5:
                    (void)kernel.set_parameter(
                        507, KernelValue::of_number(next(2) == 0 ? 20.0 : 20.5 + next(480)));
                    break;
                default:
                    break;
            }
            ProcessContext context{std::span(signal.left).subspan(at, count),
                                   std::span(signal.right).subspan(at, count),
                                   {},
                                   events,
                                   std::nullopt};
            if (c.sidechain)
                context.sidechain = Sidechain{std::span(side.left).subspan(at, count),
                                              std::span(side.right).subspan(at, count)};
            kernel.process(context);
            at += count;
        }
        EXPECT_EQ(testing::digest(signal), c.digest) << (c.sidechain ? "sidechain" : "input");
    }
}

TEST(Compressor, AcceptsOnlyItsRanges) {
    struct Case {
        std::uint32_t number;
        KernelValue value;
        bool accepted;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each range is probed at an accepted edge and just beyond it; a choice value offered for a
    // number parameter and the unknown numbers 508 and 601 must also be refused, as must NaN and
    // infinity.
    const Case cases[] = {
        {501, KernelValue::of_number(-80.0), true},  {501, KernelValue::of_number(0.1), false},
        {502, KernelValue::of_number(1.0), true},    {502, KernelValue::of_number(0.99), false},
        {502, KernelValue::of_number(100.0), true},  {502, KernelValue::of_number(100.5), false},
        {503, KernelValue::of_number(2e-5), true},   {503, KernelValue::of_number(1e-5), false},
        {504, KernelValue::of_number(5.0), true},    {504, KernelValue::of_number(0.004), false},
        {505, KernelValue::of_number(-24.0), true},  {505, KernelValue::of_number(24.5), false},
        {506, KernelValue::of_number(1.0), true},    {506, KernelValue::of_number(-0.01), false},
        {507, KernelValue::of_number(500.0), true},  {507, KernelValue::of_number(19.9), false},
        {507, KernelValue::of_number(501.0), false}, {507, KernelValue::of_number(infinity), false},
        {502, KernelValue::of_number(nan), false},   {501, KernelValue::of_choice(0), false},
        {508, KernelValue::of_number(0.0), false},   {601, KernelValue::of_number(1.0), false},
    };
    for (const Case& c : cases) {
        CompressorKernel kernel(rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.number, c.value), c.accepted)
            << c.number << " " << c.value.number;
        if (!c.accepted) {
            // A refused value must leave nothing behind: the settings match a fresh kernel's byte
            // for byte, and neither the makeup ramp nor the mix ramp has started moving.
            EXPECT_EQ(std::memcmp(&kernel.settings(), &CompressorKernel(rate, 64).settings(),
                                  sizeof(CompressorSettings)),
                      0);
            EXPECT_TRUE(kernel.state().makeup.is_idle() && kernel.state().mix.mix().is_idle());
        }
    }
}

TEST(Compressor, TakeOverKeepsTheEnvelopeAndGlidesTheMakeup) {
    CompressorKernel old_kernel(rate, 256);
    set(old_kernel, 505, 12.0);
    // The loud run settles the old kernel's envelope well below −1 dB, so carrying it over is
    // visible.
    old_kernel.reset();
    Stereo loud(4800, 0.9f);
    testing::run(old_kernel, loud);
    const double envelope = old_kernel.state().envelope;
    ASSERT_LT(envelope, -1.0);

    CompressorKernel kernel(rate, 256);
    ASSERT_TRUE(kernel.take_over(old_kernel));
    EXPECT_EQ(kernel.state().envelope, envelope);
    // The new kernel keeps its own makeup setting of 0 but glides there from the old 12 dB over
    // 480 frames, 10 ms at 48 kHz.
    EXPECT_EQ(kernel.state().makeup.current(), 12.0f);
    EXPECT_EQ(kernel.state().makeup.target(), 0.0f);
    EXPECT_EQ(kernel.state().makeup.remaining(), 480u);
    EXPECT_EQ(kernel.settings().makeup, 0.0f);
}

TEST(Compressor, BlueprintBuildsItsKernel) {
    const SharedBlueprint blueprint = make_effect_blueprint<CompressorKernel>();
    EXPECT_EQ(debug_text(*blueprint), "devices::compressor::CompressorKernel");
    std::unique_ptr<Kernel> kernel =
        instantiate({{{KernelValue::of_number(-30.0), 501}}, blueprint}, rate, 128);
    auto* compressor = same_type_as<CompressorKernel>(*kernel);
    ASSERT_NE(compressor, nullptr);
    EXPECT_EQ(compressor->settings().threshold, -30.0f);
    // The compressor must report no latency.
    EXPECT_EQ(kernel->latency(), 0);
}

}  // namespace
}  // namespace morvalet::devices::compressor
