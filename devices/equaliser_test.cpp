/*
 * Checks the equaliser's drawn curve against exact values and analog formulas, and checks that a
 * sine through the kernel shows the same level as the curve. Parameters are set by number through
 * set(), which asserts that each one is accepted. reset() is called wherever a test needs the
 * bands settled without a glide. Further tests follow the slot state through glides, crossfades
 * and take-over, pin the whole output to stored digests, and check which parameter values are
 * refused.
 */
#include "devices/equaliser.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "devices/sidechain_for_tests.hpp"

namespace morvalet::devices::equalizer {
namespace {

using testing::Stereo;

constexpr std::uint32_t rate = 48000;

// Numbers run 400 + 10·(band − 1) + p, where p is 1 for on, 2 for shape, 3 for frequency, 4 for
// gain and 5 for width. So band 3's gain is 424 and band 6's frequency is 453.
std::uint32_t number(std::size_t band, std::uint32_t p) {
    return static_cast<std::uint32_t>(400 + 10 * (band - 1) + p);
}

void set(EqualizerKernel& kernel, std::size_t band, std::uint32_t p, KernelValue value) {
    ASSERT_TRUE(kernel.set_parameter(number(band, p), value)) << band << " " << p;
}

// Each band keeps its default frequency, width and shape, so a test switches on only the band it
// sets.
EqualizerSettings all_off() {
    EqualizerSettings s;
    for (EqualizerBandSettings& band : s.bands) band.on = false;
    return s;
}

// The level change at `frequency` when a sine passes through `kernel`.
double measured_db(EqualizerKernel& kernel, double frequency) {
    // The signal lasts half a second, 24000 samples. periods counts the whole periods in a quarter
    // second, and length is their span in samples. At 1000 Hz that is 250 periods, the whole
    // 12000-sample second half. At 30 Hz it is floor(7.5) = 7 periods, or 11200 samples.
    const std::size_t n = rate / 2;
    Stereo signal(testing::sine(frequency, rate, n, 0.25), testing::sine(frequency, rate, n, 0.25));
    testing::run(kernel, signal);
    // A whole number of periods from the settled second half.
    const auto periods = static_cast<std::size_t>(std::floor(frequency * 0.25));
    const auto length = static_cast<std::size_t>(std::lround(periods * rate / frequency));
    const auto tail = std::span<const float>(signal.left).last(length);
    return testing::to_db(testing::amplitude_at(tail, frequency, rate) / 0.25);
}

// The default bells and shelves have 0 dB gain and the low cut is off, so every band is a
// pass-through. memcmp therefore demands identical bits, and the curve must be exactly 0 dB.
TEST(Equalizer, DefaultsPassTheSignalBitForBit) {
    EqualizerKernel kernel(rate, 256);
    Stereo signal(testing::sine(440, rate, 2048, 0.8), testing::sine(3000, rate, 2048, 0.3));
    const Stereo before = signal;
    testing::run(kernel, signal);
    EXPECT_EQ(std::memcmp(signal.left.data(), before.left.data(), 2048 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(signal.right.data(), before.right.data(), 2048 * sizeof(float)), 0);
    for (double f : {20.0, 120.0, 1000.0, 15000.0})
        EXPECT_EQ(response_db(EqualizerSettings{}, rate, f), 0.0f);
    for (double f : {20.0, 5000.0}) EXPECT_EQ(response_db(all_off(), rate, f), 0.0f);
}

// The response at the band's own frequency is the analog one; a sine through
// the kernel shows the same response as the curve.
TEST(Equalizer, BandResponsesAtChosenFrequencies) {
    struct Case {
        const char* name;
        Shape shape;
        double frequency, gain, width, at, expected_db, tolerance;
    };
    // The response is read at `at`. The cuts follow a fourth-order Butterworth: −10·log10 2 ≈
    // −3.0103 dB at the corner, and −10·log10(1 + 2⁸) ≈ −24.1 dB an octave away. A shelf at its
    // corner sits at half its gain.
    const Case cases[] = {
        {"bell at its centre", Shape::bell, 1000.0, 6.0, 1.5, 1000.0, 6.0, 1e-6},
        {"cut bell at its centre", Shape::bell, 1000.0, -9.0, 0.5, 1000.0, -9.0, 1e-6},
        {"bell at the lowest frequency", Shape::bell, 20.0, 6.0, 1.0, 20.0, 6.0, 1e-4},
        {"bell far away", Shape::bell, 1000.0, 6.0, 1.0, 100.0, 0.0, 0.1},
        {"bell near Nyquist", Shape::bell, 18000.0, 12.0, 1.0, 18000.0, 12.0, 1e-6},
        {"low shelf below", Shape::low_shelf, 300.0, 6.0, 1.5, 20.0, 6.0, 0.05},
        {"low shelf at its corner", Shape::low_shelf, 300.0, 6.0, 1.5, 300.0, 3.0, 1e-6},
        {"low shelf above", Shape::low_shelf, 300.0, -6.0, 1.5, 8000.0, 0.0, 0.05},
        {"high shelf above", Shape::high_shelf, 1000.0, 6.0, 1.5, 15000.0, 6.0, 0.05},
        {"high shelf at its corner", Shape::high_shelf, 1000.0, -6.0, 1.5, 1000.0, -3.0, 1e-6},
        {"high shelf below", Shape::high_shelf, 1000.0, 6.0, 1.5, 50.0, 0.0, 0.05},
        {"low cut at its corner", Shape::low_cut, 30.0, 0.0, 1.5, 30.0, -3.0103, 1e-3},
        {"low cut an octave down", Shape::low_cut, 400.0, 0.0, 1.5, 200.0, -24.1, 0.1},
        {"high cut at its corner", Shape::high_cut, 2000.0, 0.0, 1.5, 2000.0, -3.0103, 1e-3},
        {"high cut an octave up", Shape::high_cut, 2000.0, 0.0, 1.5, 4000.0, -24.1, 0.2},
    };
    for (const Case& c : cases) {
        EqualizerSettings settings = all_off();
        settings.bands[2] = {c.frequency, c.width, static_cast<std::uint32_t>(c.shape),
                             static_cast<float>(c.gain), true};
        const double curve = response_db(settings, rate, c.at);
        EXPECT_NEAR(curve, c.expected_db, c.tolerance) << c.name;

        // Every band is switched off first, so only band 3 shapes the sound. reset() then jumps to
        // the requested state, so the measurement sees no glide; the measured level must match the
        // curve to within 0.02 dB.
        EqualizerKernel kernel(rate, 256);
        for (std::size_t band = 1; band <= 6; ++band)
            set(kernel, band, 1, KernelValue::of_toggle(false));
        set(kernel, 3, 2, KernelValue::of_choice(static_cast<std::uint32_t>(c.shape)));
        set(kernel, 3, 3, KernelValue::of_number(c.frequency));
        set(kernel, 3, 4, KernelValue::of_number(c.gain));
        set(kernel, 3, 5, KernelValue::of_number(c.width));
        set(kernel, 3, 1, KernelValue::of_toggle(true));
        kernel.reset();
        EXPECT_NEAR(measured_db(kernel, c.at), curve, 0.02) << c.name;
    }
}

// Between the matched points the digital bands follow their analog
// prototypes closely, up to near Nyquist.
TEST(Equalizer, BandsFollowTheirAnalogPrototypes) {
    const double g = std::pow(10.0, 9.0 / 20.0);
    // q_of_width(1.0) ≈ 1.414. bell(w) is the analog squared-magnitude ratio in dB at w = f/1000;
    // at w = 1 it equals 20·log10 g, the full 9 dB.
    const double q = q_of_width(1.0);
    const auto bell = [&](double w) {
        const double d = (1.0 - w * w) * (1.0 - w * w);
        return 10.0 * std::log10((d + w * w * g / (q * q)) / (d + w * w / (q * q * g)));
    };
    const double a = std::sqrt(g);
    const auto low_shelf = [&](double w) {
        const double w2 = w * w;
        const double damping = a * w2 / (q * q);
        return 10.0 * std::log10(a * a * ((a - w2) * (a - w2) + damping) /
                                 ((1.0 - a * w2) * (1.0 - a * w2) + damping));
    };
    // Fourth-order Butterworth.
    const auto high_cut = [](double w) { return -10.0 * std::log10(1.0 + std::pow(w, 8.0)); };
    const auto low_cut = [](double w) { return -10.0 * std::log10(1.0 + std::pow(w, -8.0)); };
    for (const Shape shape : {Shape::bell, Shape::low_shelf, Shape::high_cut, Shape::low_cut}) {
        EqualizerSettings settings = all_off();
        // Cuts take no gain, so the 9 dB only affects the bell and the shelf.
        settings.bands[2] = {1000.0, 1.0, static_cast<std::uint32_t>(shape), 9.0f, true};
        for (double f : {50.0, 300.0, 700.0, 1400.0, 3000.0, 8000.0, 16000.0}) {
            const double w = f / 1000.0;
            const double analog = shape == Shape::bell        ? bell(w)
                                  : shape == Shape::low_shelf ? low_shelf(w)
                                  : shape == Shape::high_cut  ? high_cut(w)
                                                              : low_cut(w);
            // Deep in a cut's stop band the digital slope runs a little steeper.
            const double tolerance = (f <= 8000.0 ? 0.05 : 0.3) + 0.015 * std::fabs(analog);
            EXPECT_NEAR(response_db(settings, rate, f), analog, tolerance)
                << static_cast<int>(shape) << " at " << f;
        }
    }
}

TEST(Equalizer, OppositeBellsCancel) {
    EqualizerSettings settings = all_off();
    // The −6 dB bell is the exact inverse of the +6 dB bell at the same frequency and width, so
    // the product is 1 up to rounding.
    settings.bands[2] = {700.0, 2.0, 0, 6.0f, true};
    settings.bands[3] = {700.0, 2.0, 0, -6.0f, true};
    for (double f : {20.0, 300.0, 700.0, 2000.0, 20000.0}) {
        EXPECT_NEAR(response_db(settings, rate, f), 0.0, 1e-5) << f;
    }
    // By default, band 3 sits at 400 Hz and band 4 at 1500 Hz, both 1.5 octaves wide. Moving band
    // 4 to 400 Hz with the opposite gain makes the pair cancel sample by sample. Only the left
    // channel, the 523 Hz tone, is compared.
    EqualizerKernel kernel(rate, 256);
    set(kernel, 3, 4, KernelValue::of_number(6.0));
    set(kernel, 4, 3, KernelValue::of_number(400.0));
    set(kernel, 4, 4, KernelValue::of_number(-6.0));
    kernel.reset();
    Stereo signal(testing::sine(523, rate, 4096, 0.5), testing::sine(61, rate, 4096, 0.5));
    const Stereo before = signal;
    testing::run(kernel, signal);
    for (std::size_t i = 0; i < 4096; ++i) ASSERT_NEAR(signal.left[i], before.left[i], 1e-5) << i;
}

TEST(Equalizer, GainGlidesWithCoefficientsEveryEightSamples) {
    EqualizerKernel kernel(rate, 256);
    set(kernel, 3, 4, KernelValue::of_number(6.0));
    const BandSlot& slot = kernel.state().slot(2);
    EXPECT_TRUE(slot.ramping);
    Stereo one(1, 0.5f);
    double last_b0 = slot.design.sections[0].b0;
    std::vector<std::size_t> changes;
    // One sample per call shows each redesign at its own index, and b0 may change only on
    // multiples of 8. The last change comes at 960, which is 20 ms at 48 kHz and the end of the
    // gain glide. After it the band rests at 6 dB at its 400 Hz centre.
    for (std::size_t i = 0; i < 1100; ++i) {
        testing::run(kernel, one, 1);
        if (slot.design.sections[0].b0 != last_b0) changes.push_back(i);
        last_b0 = slot.design.sections[0].b0;
    }
    ASSERT_FALSE(changes.empty());
    for (std::size_t i : changes) EXPECT_EQ(i % 8, 0u) << i;
    EXPECT_EQ(changes.back(), 960u);  // the glide's end, on the grid
    EXPECT_FALSE(slot.ramping);
    EXPECT_NEAR(kernel.state().slot_response_db(2, 400.0), 6.0, 1e-6);
}

TEST(Equalizer, ShapeChangeCrossfadesThroughTheDrySignal) {
    EqualizerKernel kernel(rate, 64);
    set(kernel, 3, 4, KernelValue::of_number(-24.0));
    set(kernel, 3, 5, KernelValue::of_number(0.5));
    kernel.reset();
    set(kernel, 3, 2, KernelValue::of_choice(static_cast<std::uint32_t>(Shape::low_shelf)));
    const BandSlot& slot = kernel.state().slot(2);
    EXPECT_EQ(slot.pending.kind, static_cast<std::uint8_t>(SectionKind::low_shelf));
    EXPECT_EQ(slot.design_kind, static_cast<std::uint8_t>(SectionKind::peak));

    // A 400 Hz tone, which the deep bell removed and the shelf at 400 Hz
    // halves: the dry signal fills the gap, so it never falls silent.
    const std::size_t n = 3000;
    Stereo signal(testing::sine(400, rate, n, 0.5), testing::sine(400, rate, n, 0.5));
    testing::run(kernel, signal, 64);
    EXPECT_EQ(slot.design_kind, static_cast<std::uint8_t>(SectionKind::low_shelf));
    EXPECT_EQ(slot.pending.kind, kind_off);
    EXPECT_EQ(slot.mix.current(), 1.0f);
    // Every 240-sample window from 240 to 2760 must peak above 0.01. The dry signal fills in while
    // the band fades out, so the tone never drops out. Near 960 samples the band has faded, and
    // the dry amplitude of 0.5 shows through.
    for (std::size_t at = 240; at + 240 <= n; at += 240) {
        EXPECT_GT(testing::peak(std::span<const float>(signal.left).subspan(at, 240)), 0.01) << at;
    }
    // Faded out by 960 samples, faded in by 1920.
    EXPECT_NEAR(
        testing::amplitude_at(std::span<const float>(signal.left).subspan(840, 240), 400, rate),
        0.5, 0.1);
}

TEST(Equalizer, SwitchingBackOnBeforeTheFadeEndsGlidesWithoutASwap) {
    EqualizerKernel kernel(rate, 64);
    set(kernel, 4, 4, KernelValue::of_number(12.0));
    kernel.reset();
    set(kernel, 4, 1, KernelValue::of_toggle(false));
    const BandSlot& slot = kernel.state().slot(3);
    Stereo signal(480, 0.1f);
    testing::run(kernel, signal);
    EXPECT_NEAR(slot.mix.current(), 0.5f, 0.01f);
    set(kernel, 4, 1, KernelValue::of_toggle(true));
    EXPECT_EQ(slot.pending.kind, kind_off);
    EXPECT_EQ(slot.mix.target(), 1.0f);
    EXPECT_NEAR(slot.mix.current(), 0.5f, 0.01f);

    // Off to the end: the slot goes quiet and is skipped from then on.
    set(kernel, 4, 1, KernelValue::of_toggle(false));
    // 2000 samples is longer than the fade, so mix reaches exactly 0 and the request stays
    // kind_off.
    Stereo longer(2000, 0.1f);
    testing::run(kernel, longer);
    EXPECT_EQ(slot.mix.current(), 0.0f);
    EXPECT_EQ(slot.requested.kind, kind_off);
}

TEST(Equalizer, SilentBlocksOfSettledBandsAreLeftUntouched) {
    EqualizerKernel kernel(rate, 64);
    set(kernel, 2, 4, KernelValue::of_number(6.0));
    kernel.reset();
    Stereo silent(64, 0.0f);
    // A −0.0 that keeps its sign shows the settled band passed over the silent block instead of
    // filtering it.
    silent.left[5] = -0.0f;
    testing::run(kernel, silent);
    EXPECT_TRUE(std::signbit(silent.left[5]));
    // A NaN is not silence; it is read as 0.
    silent.right[9] = std::numeric_limits<float>::quiet_NaN();
    testing::run(kernel, silent);
    EXPECT_EQ(silent.right[9], 0.0f);
}

// The exact output, for changes that must not alter a single sample: still
// bands of each shape, glides, shape changes and switching off and on in
// the middle of the programme, in blocks of two sizes.
TEST(Equalizer, OutputKeepsItsDigest) {
    struct Change {
        std::size_t band;
        std::uint32_t p;
        KernelValue value;
    };
    struct Case {
        const char* name;
        std::vector<Change> first, later;
        std::size_t block;
        std::uint64_t digest;
    };
    const auto number = [](double v) { return KernelValue::of_number(v); };
    const auto shape = [](Shape s) { return KernelValue::of_choice(static_cast<std::uint32_t>(s)); };
    const auto toggle = [](bool on) { return KernelValue::of_toggle(on); };
    const Case cases[] = {
        {"defaults", {}, {}, 256, 14376529846870466938u},
        {"every shape",
         {{1, 1, toggle(true)}, {1, 3, number(80.0)}, {2, 4, number(5.0)}, {3, 4, number(-9.0)},
          {3, 5, number(0.5)}, {4, 4, number(12.0)}, {4, 3, number(2500.0)}, {5, 2, shape(Shape::high_cut)},
          {5, 3, number(9000.0)}, {6, 4, number(-4.0)}},
         {},
         256,
         14349381547376068776u},
        {"glides and swaps",
         {{2, 4, number(5.0)}, {4, 4, number(-6.0)}},
         {{2, 4, number(-3.0)}, {2, 3, number(300.0)}, {4, 2, shape(Shape::low_cut)}, {3, 4, number(7.0)},
          {6, 1, toggle(false)}, {1, 1, toggle(true)}},
         100,
         13117997673445830017u},
        {"back to flat", {{3, 4, number(9.0)}, {5, 4, number(-12.0)}}, {{3, 4, number(0.0)}, {5, 1, toggle(false)}},
         256, 16121800186615929787u},
    };
    // 60000 samples is 1.25 s. With 256-sample blocks, the last block holds 60000 − 234·256 = 96
    // samples, taken through the min below.
    const std::size_t n = 5 * rate / 4;
    for (const Case& c : cases) {
        EqualizerKernel kernel(rate, 256);
        for (const Change& change : c.first) set(kernel, change.band, change.p, change.value);
        Stereo signal = testing::varied_programme(rate, n);
        EventContext events;
        for (std::size_t at = 0; at < n; at += c.block) {
            // The changes in `later` land at block 90, during the programme. That is sample 23040
            // with 256-sample blocks and sample 9000 with 100-sample blocks.
            if (at / c.block == 90)
                for (const Change& change : c.later) set(kernel, change.band, change.p, change.value);
            const std::size_t count = std::min(c.block, n - at);
            ProcessContext context{std::span(signal.left).subspan(at, count),
                                   std::span(signal.right).subspan(at, count), {}, events, std::nullopt};
            kernel.process(context);
        }
        EXPECT_EQ(testing::digest(signal), c.digest) << c.name;
    }
}

TEST(Equalizer, AcceptsOnlyItsRanges) {
    struct Case {
        std::uint32_t rate;
        std::uint32_t number;
        KernelValue value;
        bool accepted;
    };
    // Accepted ranges are frequency 20..20000 Hz and at most 0.49·rate (15680 Hz at 32 kHz), gain
    // ±24 dB, width 0.1..4 octaves and shape choices 0..4. A value of the wrong kind, a NaN and a
    // p of 6 are refused.
    const Case cases[] = {
        {rate, 401, KernelValue::of_toggle(true), true},
        {rate, 401, KernelValue::of_number(1.0), false},
        {rate, 402, KernelValue::of_choice(4), true},
        {rate, 402, KernelValue::of_choice(5), false},
        {rate, 403, KernelValue::of_number(20.0), true},
        {rate, 403, KernelValue::of_number(19.0), false},
        {rate, 453, KernelValue::of_number(20000.0), true},
        {rate, 453, KernelValue::of_number(20001.0), false},
        {rate, 414, KernelValue::of_number(-24.0), true},
        {rate, 414, KernelValue::of_number(24.5), false},
        {rate, 425, KernelValue::of_number(0.1), true},
        {rate, 425, KernelValue::of_number(4.0), true},
        {rate, 425, KernelValue::of_number(4.5), false},
        {rate, 445, KernelValue::of_number(std::numeric_limits<double>::quiet_NaN()), false},
        {rate, 406, KernelValue::of_number(1.0), false},
        {rate, 456, KernelValue::of_toggle(true), false},
        {32000, 453, KernelValue::of_number(15680.0), true},
        {32000, 453, KernelValue::of_number(15700.0), false},
    };
    for (const Case& c : cases) {
        EqualizerKernel kernel(c.rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.number, c.value), c.accepted) << c.rate << " " << c.number;
        if (!c.accepted) {
            // (number − 401)/10 gives the band's slot; for example, 453 gives 5. A refused value
            // must not have started a glide.
            EXPECT_FALSE(kernel.state().slot((c.number - 401) / 10 % 8).ramping);
        }
    }
    // At 16 kHz the default high shelf lies above 0.49 · rate: nothing is
    // accepted until that band is brought down.
    EqualizerKernel slow(16000, 64);
    // At 16 kHz the limit is 0.49 · 16000 = 7840 Hz, below the default 10000 Hz. Validity covers
    // every band, so even band 4's gain (434) is refused while band 6's frequency (453) lies above
    // the limit.
    EXPECT_FALSE(slow.set_parameter(434, KernelValue::of_number(3.0)));
    EXPECT_TRUE(slow.set_parameter(453, KernelValue::of_number(6000.0)));
    EXPECT_TRUE(slow.set_parameter(434, KernelValue::of_number(3.0)));
}

TEST(Equalizer, TakeOverGlidesFromTheReplacedKernelsBands) {
    EqualizerKernel old_kernel(rate, 64);
    set(old_kernel, 3, 4, KernelValue::of_number(-12.0));
    old_kernel.reset();
    Stereo signal(testing::sine(400, rate, 256, 0.5), testing::sine(400, rate, 256, 0.5));
    testing::run(old_kernel, signal);

    // The old kernel settled band 3 at −12 dB and filtered 256 samples. The new kernel, built with
    // defaults, starts from the old gain and the old memories and glides to its own 0 dB, while
    // its settings already report 0.
    EqualizerKernel kernel(rate, 64);
    ASSERT_TRUE(kernel.take_over(old_kernel));
    const BandSlot& slot = kernel.state().slot(2);
    EXPECT_EQ(slot.gain.current(), -12.0f);
    EXPECT_EQ(slot.gain.target(), 0.0f);
    EXPECT_TRUE(slot.ramping);
    EXPECT_NE(slot.memories[0][0][0], 0.0);  // the filter memories came along
    EXPECT_EQ(kernel.settings().equalizer.bands[2].gain, 0.0f);
    EXPECT_EQ(debug_text(*make_effect_blueprint<EqualizerKernel>()),
              "devices::equalizer::EqualizerKernel");
}

}  // namespace
}  // namespace morvalet::devices::equalizer
