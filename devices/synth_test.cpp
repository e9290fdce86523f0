/*
 * Tests SynthKernel through a Rig that pairs a kernel with its EventContext and renders each call
 * into freshly zeroed stereo buffers. Live NoteEvents go straight to the kernel between calls,
 * while TimedNoteEvents ride along inside a process call at a frame offset. Helpers measure pitch
 * from zero crossings and level from peaks. The tests check parameter limits, presets, pitch,
 * envelopes, voice stealing, live and sequenced note handling, take_over and reset. Two long
 * digest tests fix the exact sample bits for every available lane form, so all forms must render
 * bit for bit alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "devices/blueprint.hpp"
#include "devices/kernels_for_tests.hpp"
#include "devices/output_digest_for_tests.hpp"
#include "devices/synth_blueprint.hpp"
#include "devices/synth_kernel.hpp"
#include "dsp/lane_form.hpp"
#include "model/instrument_settings.hpp"

namespace morvalet::devices {
namespace synth_test {

// Used both for the kernels and for turning periods into hertz in zero_crossing_frequency.
constexpr std::uint32_t rate = 48000;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Wraps a double as the numeric KernelValue that set_parameter takes.
KernelValue number(double value) { return KernelValue::of_number(value); }

// A synth with its engine context and buffers cleared before every call, as
// the engine clears them before an instrument renders.
struct Rig {
    // The kernel is copied in, so a Rig built from another Rig's kernel then plays on
    // independently. The context's rate is kept equal to the kernel's.
    explicit Rig(SynthKernel k = SynthKernel(rate)) : kernel(k) { context.sample_rate = rate; }

    // Buffers are fresh and zero on every call, so the result holds only what this one process
    // call added. The events are taken by value because ProcessContext refers to them for the
    // call.
    std::vector<float> run(std::size_t frames, std::vector<TimedNoteEvent> events = {}) {
        std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
        ProcessContext process{left, right, events, context, std::nullopt};
        kernel.process(process);
        EXPECT_EQ(left, right);  // mono, added equally to both sides
        return left;
    }
    // Applied immediately rather than at a frame, so tests can read voice state right after a live
    // event without rendering.
    void live(const NoteEvent& event) { kernel.note_event(event, context); }
    const SynthVoice& voice(std::size_t i) const { return kernel.voices()[i]; }
    // Counts the voices that are not idle.
    std::size_t busy_voices() const {
        return std::ranges::count_if(kernel.voices(),
                                     [](const SynthVoice& v) { return !v.is_idle(); });
    }

    SynthKernel kernel;
    EventContext context;
};

// Pitch is in cents, 100 per key, so 6900 is 440 Hz. fixed_length makes the note end by itself
// after that many frames. end is the value for_each_sounding_note later reports. The velocity is
// 1.
TimedNoteEvent timed_on(std::uint64_t frame, std::uint64_t id, std::int32_t pitch,
                        std::optional<std::uint32_t> fixed_length = std::nullopt,
                        double end = 8.0) {
    return {fixed_length, frame, id, end, 0, pitch, 1.0f, TimedNoteEventKind::note_on};
}
// A note off matches by id only, so pitch and velocity are left at zero.
TimedNoteEvent timed_off(std::uint64_t frame, std::uint64_t id) {
    TimedNoteEvent event{std::nullopt, frame, id, inf, 0, 0, 0.0f, TimedNoteEventKind::note_off};
    return event;
}

// The fundamental of a steady signal, from its rising zero crossings
// (interpolated between samples).
double zero_crossing_frequency(const std::vector<float>& signal, std::size_t from) {
    // first and last hold the interpolated positions of the first and last rising crossings seen.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < signal.size(); ++i) {
        // A rising crossing is a negative sample followed by a non-negative one.
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f) {
            // Linear interpolation between the two samples. With s0 = −0.2 and s1 = 0.6 the
            // fraction is 0.2 / 0.8 = 0.25, so the crossing lies a quarter sample past i − 1.
            const double at =
                static_cast<double>(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (crossings == 0) first = at;
            last = at;
            ++crossings;
        }
    }
    // With fewer than two crossings there is no whole period; the result 0 then fails any
    // frequency expectation.
    if (crossings < 2) return 0.0;
    // crossings − 1 whole periods span last − first samples. For example, 11 crossings spread over
    // 1090.9 samples give 10 · 48000 / 1090.9 ≈ 440 Hz.
    return (crossings - 1) * static_cast<double>(rate) / (last - first);
}

// The largest absolute sample in [from, min(to, size)). The default to reaches the end, and a from
// past the end gives 0.
double peak(const std::vector<float>& signal, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double p = 0.0;
    for (std::size_t i = from; i < std::min(to, signal.size()); ++i)
        p = std::max(p, std::fabs(double(signal[i])));
    return p;
}

// Sets the waveform (101) and a 20000 Hz cutoff (102), so the filter leaves the fundamental alone
// for pitch measurements. It uses EXPECT because an ASSERT cannot return a value.
SynthKernel bright(SynthWaveform waveform) {
    SynthKernel kernel(rate);
    EXPECT_TRUE(
        kernel.set_parameter(101, KernelValue::of_choice(static_cast<std::uint32_t>(waveform))));
    EXPECT_TRUE(kernel.set_parameter(102, number(20000)));
    return kernel;
}

TEST(SynthParameters, DefaultsAndWhatEachNumberAccepts) {
    SynthKernel kernel(rate);
    // A fresh kernel starts at the default-constructed SynthParameters.
    EXPECT_EQ(kernel.parameters(), SynthParameters{});
    EXPECT_EQ(kernel.parameters().cutoff, 2000.0);
    EXPECT_EQ(kernel.parameters().sustain, 1.0f);

    struct Case {
        std::uint32_t number;
        KernelValue value;
        bool accepted;
    };
    // Each case runs on its own fresh kernel. 101 takes only choices, up to 3. 102 needs a
    // positive finite number. 103 stays in 0 to 1. 104 stays within ±120000. 105 and 106 refuse
    // negatives. 107 stays in 0 to 1. 110 must be a non-negative number that fits a float. Numbers
    // 100 and 111 are refused.
    const Case cases[] = {
        {101, KernelValue::of_choice(3), true},
        {101, KernelValue::of_choice(4), false},
        {101, number(1), false},
        {102, number(0), false},
        {102, number(1e9), true},
        {102, number(inf), false},
        {102, number(nan), false},
        {102, KernelValue::of_choice(1), false},
        {103, number(1.0), true},
        {103, number(1.001), false},
        {103, number(-0.01), false},
        {104, number(-120000), true},
        {104, number(120000.5), false},
        {105, number(0), true},
        {105, number(-1e-9), false},
        {106, number(-1), false},
        {107, number(0), true},
        {107, number(1.5), false},
        {108, number(1e6), true},
        {109, number(120001), false},
        {110, number(0), true},
        {110, number(-0.001), false},
        {110, number(1e39), false},  // too large to keep as a 32-bit float
        {110, KernelValue::of_toggle(true), false},
        {100, number(1), false},
        {111, number(1), false},
    };
    for (const Case& c : cases) {
        SynthKernel k(rate);
        const SynthParameters before = k.parameters();
        EXPECT_EQ(k.set_parameter(c.number, c.value), c.accepted)
            << c.number << " " << c.value.number;
        // A refused value must leave every parameter as it was, not just the one named.
        if (!c.accepted) {
            EXPECT_EQ(k.parameters(), before) << c.number;
        }
    }

    // Cents are kept whole, halves away from zero.
    ASSERT_TRUE(kernel.set_parameter(104, number(2.5)));
    // These two settings go to the kernel made at the top, not to a per-case kernel.
    ASSERT_TRUE(kernel.set_parameter(109, number(-2.5)));
    EXPECT_EQ(kernel.parameters().filter_envelope, 3);
    EXPECT_EQ(kernel.parameters().detune, -3);
}

TEST(SynthBlueprint, BuildsSynthsFromEveryPreset) {
    // Empty settings build the first device, whose blueprint later devices must share.
    const PlannedDevice first = new_synth_device({});
    EXPECT_EQ(debug_text(*first.blueprint), "SynthBlueprint");
    EXPECT_FALSE(first.blueprint->same_type(testing::BareBlueprint()));

    for (const model::SynthPreset& preset : model::synth_presets()) {
        // The preset's filter envelope in octaves becomes whole cents; for example, 1.5 octaves
        // gives 1800.
        const SynthSettings settings{
            preset.cutoff,
            preset.attack,
            preset.decay,
            preset.release,
            preset.resonance,
            static_cast<std::int32_t>(std::round(preset.filter_envelope_octaves * 1200)),
            preset.sustain,
            preset.detune,
            preset.level,
            static_cast<std::uint8_t>(preset.waveform)};
        const PlannedDevice device = new_synth_device(settings);
        EXPECT_EQ(device.blueprint, first.blueprint);  // one shared blueprint
        // Each planned setting must be accepted by the kernel the shared blueprint builds.
        std::unique_ptr<Kernel> built = device.blueprint->build(rate, 256);
        for (const ParameterSetting& setting : device.settings)
            EXPECT_TRUE(built->set_parameter(setting.number, setting.value))
                << preset.id << " " << setting.number;

        // The test relies on the blueprint building a SynthKernel. The built kernel is copied into
        // the Rig.
        Rig rig(*static_cast<SynthKernel*>(built.get()));
        EXPECT_EQ(rig.kernel.parameters().level, preset.level);
        EXPECT_EQ(static_cast<std::uint8_t>(rig.kernel.parameters().waveform), settings.waveform);
        // Keys 48 and 64 held for half a second. A peak between 0.01 and 1.5 means each preset is
        // audible without running away.
        const std::vector<float> out = rig.run(24000, {timed_on(0, 1, 4800), timed_on(0, 2, 6400)});
        EXPECT_GT(peak(out), 0.01) << preset.id;
        EXPECT_LT(peak(out), 1.5) << preset.id;
    }
}

TEST(SynthSound, EachWaveformSoundsAtItsNotesPitch) {
    struct Case {
        SynthWaveform waveform;
        std::int32_t pitch;
        double frequency;
    };
    // 6900 cents is 440 Hz, and every 1200 cents doubles it. So 4500, two octaves lower, is 110
    // Hz, and 8100 is 880 Hz.
    const Case cases[] = {
        {SynthWaveform::sine, 6900, 440.0},
        {SynthWaveform::saw, 4500, 110.0},
        {SynthWaveform::square, 5700, 220.0},
        {SynthWaveform::triangle, 8100, 880.0},
        {SynthWaveform::sine, 6950, 440.0 * std::exp2(50.0 / 1200.0)},  // a quarter tone up
    };
    for (const Case& c : cases) {
        Rig rig(bright(c.waveform));
        rig.live(NoteEvent::note_on(c.pitch, 1.0f));
        const std::vector<float> out = rig.run(24000);
        // Measurement starts at frame 2400 (50 ms) to skip the attack. The tolerance is 0.1% of
        // the expected frequency.
        EXPECT_NEAR(zero_crossing_frequency(out, 2400), c.frequency, c.frequency * 1e-3)
            << static_cast<int>(c.waveform) << " " << c.pitch;
    }
}

TEST(SynthSound, DetuneSpreadsTheOscillatorsSymmetrically) {
    // synth_increments gives the per-sample phase steps of the two oscillators. Without detune
    // both are 440 / 48000.
    const SynthIncrements even = synth_increments(6900, 0, rate);
    EXPECT_DOUBLE_EQ(even.upper, 440.0 / rate);
    EXPECT_DOUBLE_EQ(even.lower, 440.0 / rate);
    // A 100-cent detune is split evenly: +50 cents on upper and −50 on lower.
    const SynthIncrements spread = synth_increments(6900, 100, rate);
    EXPECT_DOUBLE_EQ(spread.upper / even.upper, std::exp2(50.0 / 1200.0));
    EXPECT_DOUBLE_EQ(even.lower / spread.lower, std::exp2(50.0 / 1200.0));
    // Far above the rate the increments stop short of the Nyquist frequency.
    EXPECT_EQ(synth_increments(15000, 0, rate).upper, 0.49);
}

TEST(SynthSound, FilterFrequencyStopsAtFortyFivePercentOfTheRate) {
    for (const SynthWaveform waveform : {SynthWaveform::saw, SynthWaveform::square,
                                         SynthWaveform::triangle, SynthWaveform::sine}) {
        // 21600 Hz is the limit at 48000 Hz: a cutoff far above it sounds
        // exactly like one at it, and one below does not.
        auto render = [&](double cutoff) {
            // A fresh rig for every render, so two renders can be compared sample for sample.
            Rig rig(bright(waveform));
            EXPECT_TRUE(rig.kernel.set_parameter(102, number(cutoff)));
            // Resonance 1.0 is the largest value 103 accepts, the hardest case for stability at
            // the limit.
            EXPECT_TRUE(rig.kernel.set_parameter(103, number(1.0)));
            return rig.run(4800, {timed_on(0, 1, 9000), timed_on(0, 2, 10500)});
        };
        // 21600 Hz is 0.45 · 48000.
        const std::vector<float> at_limit = render(21600);
        // Exact equality means the cutoff is clamped before anything that would let 1e7 and 21600
        // differ.
        EXPECT_EQ(render(1e7), at_limit);
        EXPECT_NE(render(20000), at_limit);
        EXPECT_TRUE(std::ranges::all_of(at_limit, [](float x) { return std::isfinite(x); }));
        EXPECT_LT(peak(at_limit), 2.0);
    }
}

TEST(SynthSound, LevelZeroIsSilentAndLevelScalesTheOutput) {
    auto render = [](double level) {
        Rig rig;
        EXPECT_TRUE(rig.kernel.set_parameter(110, number(level)));
        rig.live(NoteEvent::note_on(6000, 0.7f));
        // 2000 frames is enough for the attack to reach audible level.
        return rig.run(2000);
    };
    const std::vector<float> unit = render(1.0), twice = render(2.0);
    EXPECT_EQ(peak(render(0.0)), 0.0);
    EXPECT_GT(peak(unit), 0.01);
    // Level scales the output linearly, so 2 gives twice the sample of 1 within float tolerance.
    for (std::size_t i = 0; i < unit.size(); ++i) EXPECT_FLOAT_EQ(twice[i], 2.0f * unit[i]);
}

TEST(SynthEnvelope, ZeroTimesNeitherDivideByZeroNorHang) {
    Rig rig;
    // Attack, decay and release all zero.
    for (std::uint32_t n : {105u, 106u, 108u}) ASSERT_TRUE(rig.kernel.set_parameter(n, number(0)));
    ASSERT_TRUE(rig.kernel.set_parameter(107, number(0.5)));
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.run(1);
    EXPECT_EQ(rig.voice(0).level, 1.0);  // attack 0: full level on the first frame
    rig.run(200);                        // a time constant of 1 ms / 3 for the decay
    EXPECT_EQ(rig.voice(0).stage, SynthStage::sustain);
    // Exactly 0.5, so the decay lands on the sustain level itself, not merely near it.
    EXPECT_EQ(rig.voice(0).level, 0.5);
    rig.live(NoteEvent::note_off(6000));
    // Release 0: the tail must end the voice within 200 frames and stay finite.
    const std::vector<float> tail = rig.run(200);
    EXPECT_TRUE(rig.voice(0).is_idle());
    EXPECT_TRUE(std::ranges::all_of(tail, [](float x) { return std::isfinite(x); }));
}

TEST(SynthEnvelope, ReleaseFadesToIdle) {
    Rig rig;
    // A release of 0.1 s, that is, a time constant of 1/30 s.
    ASSERT_TRUE(rig.kernel.set_parameter(108, number(0.1)));
    rig.live(NoteEvent::note_on(6000, 1.0f));
    const std::vector<float> held = rig.run(4800);
    rig.live(NoteEvent::note_off(6000));
    EXPECT_EQ(rig.voice(0).stage, SynthStage::release);
    const std::vector<float> tail = rig.run(4800);
    // Three time constants per release time: about −26 dB after 0.1 s, and
    // the voice is free once it falls below 0.0001.
    EXPECT_LT(peak(tail, 4000), 0.1 * peak(held, 2400));
    // The first 10 ms of the tail still exceeds half the held peak, so the release fades rather
    // than cuts.
    EXPECT_GT(peak(tail, 0, 480), 0.5 * peak(held, 2400));
    EXPECT_EQ(rig.voice(0).stage, SynthStage::release);
    // ln(10000) ≈ 9.21 time constants is about 0.307 s, or 14736 frames. The 4800 + 12000 frames
    // rendered cover that.
    rig.run(12000);  // 9.2 time constants of 1/30 s take it from 1 to 0.0001
    EXPECT_TRUE(rig.voice(0).is_idle());
    // An idle voice carries note id 0.
    EXPECT_EQ(rig.voice(0).note_id, 0u);
}

TEST(SynthVoices, SeventeenthNoteTakesTheOldestVoiceAfterAShortFade) {
    Rig rig;
    // Sixteen live notes take ids 1 to 16 and fill the voices in order.
    for (int i = 0; i < 16; ++i) rig.live(NoteEvent::note_on(4800 + 100 * i, 1.0f));
    rig.run(960);  // all at full level
    EXPECT_EQ(rig.busy_voices(), 16u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(rig.voice(i).note_id, i + 1);

    // The stolen voice takes the new id at once but first fades the old sound.
    rig.live(NoteEvent::note_on(7000, 1.0f));
    EXPECT_EQ(rig.voice(0).note_id, 17u);
    EXPECT_EQ(rig.voice(0).stage, SynthStage::fade);
    // 3 ms at 48000 Hz is 144 frames. After 140 the voice is still fading; after 148 it is in
    // attack.
    rig.run(140);  // 3 ms is 144 frames
    EXPECT_EQ(rig.voice(0).stage, SynthStage::fade);
    rig.run(8);
    EXPECT_EQ(rig.voice(0).stage, SynthStage::attack);
    // Only once the fade ends does the voice's oscillator take the new note's increment.
    EXPECT_DOUBLE_EQ(rig.voice(0).increment1, synth_increments(7000, 0, rate).upper);
    for (std::size_t i = 1; i < 16; ++i) EXPECT_EQ(rig.voice(i).note_id, i + 1);

    // An eighteenth takes the next oldest, voice 1.
    rig.live(NoteEvent::note_on(7100, 1.0f));
    // Voice 1 is now the oldest, since voice 0 was restarted.
    EXPECT_EQ(rig.voice(1).note_id, 18u);
}

TEST(SynthLiveNotes, RetriggeredKeyEndsOnlyItsNewestNoteOnNoteOff) {
    Rig rig;
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.live(NoteEvent::note_on(6400, 1.0f));
    rig.run(480);
    // Pitches 6000 to 6099 share key 60, as this retrigger and the note off at 6099 show.
    // Replaying a held key releases its earlier note.
    rig.live(NoteEvent::note_on(6050, 1.0f));  // key 60 again
    EXPECT_EQ(rig.voice(0).stage, SynthStage::release);
    EXPECT_EQ(rig.voice(2).note_id, 3u);
    rig.run(480);
    // Only the newest note of key 60, on voice 2, is released.
    rig.live(NoteEvent::note_off(6099));
    EXPECT_EQ(rig.voice(2).stage, SynthStage::release);
    EXPECT_NE(rig.voice(1).stage, SynthStage::release);  // key 64 still held
    // Keys outside 0 to 127 are not played live and take no note id.
    rig.live(NoteEvent::note_on(12800, 1.0f));
    rig.live(NoteEvent::note_on(-1, 1.0f));
    rig.live(NoteEvent::note_off(-1));
    // next_note_id counts the ids handed out: three notes give 3. The refused keys leave it
    // unchanged.
    EXPECT_EQ(rig.context.next_note_id, 3u);
    EXPECT_EQ(rig.busy_voices(), 3u);
}

TEST(SynthLiveNotes, SustainPedalHoldsReleasedKeysUntilItLifts) {
    Rig rig;
    rig.live(NoteEvent::sustain_pedal(true));
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.live(NoteEvent::note_on(6200, 1.0f));
    rig.run(480);
    rig.live(NoteEvent::note_off(6000));
    // A second pedal down changes nothing and must not release the let-go key.
    rig.live(NoteEvent::sustain_pedal(true));  // no change
    rig.run(4800);
    // A key let go under the pedal stays in sustain.
    EXPECT_EQ(rig.voice(0).stage, SynthStage::sustain);
    EXPECT_GT(peak(rig.run(480)), 0.05);

    rig.live(NoteEvent::sustain_pedal(false));
    // Pedal up releases only the keys already let go; key 62 is still down.
    EXPECT_EQ(rig.voice(0).stage, SynthStage::release);
    EXPECT_EQ(rig.voice(1).stage, SynthStage::sustain);  // still held down
    rig.live(NoteEvent::note_off(6200));
    EXPECT_EQ(rig.voice(1).stage, SynthStage::release);
}

TEST(SynthLiveNotes, PitchBendGlidesToItsFactorAndIgnoresOutOfRangeBends) {
    Rig rig(bright(SynthWaveform::sine));
    rig.live(NoteEvent::note_on(6900, 1.0f));
    rig.run(4800);
    // A bend of 12 semitones targets a pitch factor of 2.
    rig.live(NoteEvent::pitch_bend(12.0f));
    rig.run(480);  // 10 ms: two time constants of the 5 ms glide
    // The factor glides from 1 toward 2. After two time constants it has covered 1 − e^−2 of the
    // way, giving 2 − e^−2 ≈ 1.865.
    EXPECT_NEAR(rig.kernel.pitch_factor(), 2.0 - std::exp(-2.0), 1e-6);
    EXPECT_NEAR(zero_crossing_frequency(rig.run(9600), 2400), 880.0, 0.5);

    // Bends beyond ±24 semitones, NaN and infinity are each ignored.
    for (float ignored : {25.0f, -24.5f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()})
        rig.live(NoteEvent::pitch_bend(ignored));
    rig.run(4800);
    // The ignored bends left the target at 2, and after 100 ms the factor sits exactly on it.
    EXPECT_EQ(rig.kernel.pitch_factor(), 2.0);

    // −24 semitones is a factor of 1/4: 440 Hz becomes 110 Hz.
    rig.live(NoteEvent::pitch_bend(-24.0f));
    EXPECT_NEAR(zero_crossing_frequency(rig.run(24000), 4800), 110.0, 0.2);
}

TEST(SynthLiveNotes, AHighNoteBentTwoOctavesUpStaysBounded) {
    Rig rig(bright(SynthWaveform::saw));
    rig.live(NoteEvent::pitch_bend(24.0f));
    rig.live(NoteEvent::note_on(12700, 1.0f));  // about 12.5 kHz, bent to 50 kHz
    const std::vector<float> out = rig.run(9600);
    // The phase stays wrapped into [0, 1) even though the bent frequency lies above the rate.
    EXPECT_LT(rig.voice(0).phase1, 1.0);
    EXPECT_GE(rig.voice(0).phase1, 0.0);
    EXPECT_LT(peak(out), 1.0);
}

TEST(SynthSequencedNotes, NotesStartAndEndAtTheirFrames) {
    Rig rig;
    // A note on at frame 100 and its note off at frame 200, both inside one 256-frame call.
    std::vector<float> out = rig.run(256, {timed_on(100, 7, 6000), timed_off(200, 7)});
    EXPECT_EQ(peak(out, 0, 100), 0.0);
    // Sound begins within four frames of the note's frame.
    EXPECT_GT(peak(out, 100, 104), 0.0);
    EXPECT_EQ(rig.voice(0).stage, SynthStage::release);

    // Events past the block's end are applied at its end; a note off for
    // id 0 ends nothing.
    Rig late;
    // The note on at frame 1000 lies past this 64-frame call, so it starts at the end: nothing
    // sounds, yet the voice is in attack.
    out = late.run(64, {timed_on(1000, 9, 6000), timed_off(64, 0)});
    EXPECT_EQ(peak(out), 0.0);
    EXPECT_EQ(late.voice(0).stage, SynthStage::attack);
}

TEST(SynthSequencedNotes, SoundingNotesAreReportedWithTheirEnds) {
    Rig rig;
    rig.live(NoteEvent::note_on(6000, 1.0f));  // live: not reported
    // Note 40 is sequenced with end 3.5. Note 41, with a length of 4800, starts at frame 10.
    rig.run(64, {timed_on(0, 40, 6200, std::nullopt, 3.5), timed_on(10, 41, 6400, 4800u)});
    std::vector<std::pair<std::uint64_t, double>> seen;
    auto collect = [&] {
        seen.clear();
        rig.kernel.for_each_sounding_note(
            [&](std::uint64_t id, double end) { seen.emplace_back(id, end); });
        return seen;
    };
    // Only note 40 is reported: neither the live note nor the one with a length of its own.
    EXPECT_EQ(collect(), (std::vector<std::pair<std::uint64_t, double>>{{40, 3.5}}));

    // The auditioned note ends by itself after its 4800 frames.
    rig.run(4800 - 64 + 10);
    EXPECT_NE(rig.voice(2).stage, SynthStage::release);
    rig.run(1);
    EXPECT_EQ(rig.voice(2).stage, SynthStage::release);

    // Ending sequenced notes leaves the live note alone, and the other way round.
    rig.live(NoteEvent::end_sequenced_notes());
    // Voice 1 held note 40.
    EXPECT_EQ(rig.voice(1).stage, SynthStage::release);
    EXPECT_EQ(rig.voice(0).stage, SynthStage::sustain);
    EXPECT_TRUE(collect().empty());
    rig.run(16, {timed_on(0, 50, 6500)});
    // all_live_notes_off releases live voice 0 but leaves sequenced note 50 reported.
    rig.live(NoteEvent::all_live_notes_off());
    EXPECT_EQ(rig.voice(0).stage, SynthStage::release);
    EXPECT_EQ(collect().size(), 1u);
    // The same ending sent as a timed event at frame 8.
    rig.run(16, {{std::nullopt, 8, 0, inf, 0, 0, 0.0f, TimedNoteEventKind::end_all_sequenced}});
    EXPECT_TRUE(collect().empty());
}

TEST(SynthSequencedNotes, StolenVoiceKeepsItsNewNoteWhenTheOldLengthRunsOut) {
    Rig rig;
    // 480 of the note's 600 frames pass, leaving 120.
    rig.run(480, {timed_on(0, 1, 6000, 600u)});  // auditioned, 120 frames left
    // Rewinding the counter makes the sixteen live notes take ids 2 to 17. The first fifteen fill
    // voices 1 to 15, and id 17 steals voice 0 from the auditioned note.
    rig.context.next_note_id = 1;
    for (int i = 1; i < 17; ++i) rig.live(NoteEvent::note_on(6100 + 100 * i, 1.0f));
    EXPECT_EQ(rig.voice(0).stage, SynthStage::fade);
    EXPECT_EQ(rig.voice(0).note_id, 17u);
    // The old note's 120 frames run out during this call. The voice must neither release the new
    // note nor keep the old length.
    rig.run(480);
    EXPECT_EQ(rig.voice(0).note_id, 17u);
    EXPECT_NE(rig.voice(0).stage, SynthStage::release);
    EXPECT_FALSE(rig.voice(0).fixed_length.has_value());
}

TEST(SynthSequencedNotes, LiveKeyWithoutANoteLeavesAnAuditionedNoteOfIdZero) {
    Rig rig;
    // An auditioned note that happens to have id 0.
    rig.run(64, {timed_on(0, 0, 6000, 48000u)});
    rig.live(NoteEvent::note_on(6200, 1.0f));
    // Key 60 has no live note, so this note off must not match the auditioned note by its id 0.
    rig.live(NoteEvent::note_off(6000));
    EXPECT_EQ(rig.voice(0).stage, SynthStage::attack);
}

TEST(SynthSequencedNotes, SplittingABlockChangesNothing) {
    std::vector<TimedNoteEvent> events = {
        timed_on(0, 1, 6000), timed_on(3, 2, 6700, 900u), timed_on(40, 3, 7200),
        timed_off(500, 1),    timed_on(700, 4, 5500),     timed_off(1000, 3),
    };
    // Every voice busy, then a soft note that takes the oldest: its fade
    // ends inside a call, where the new note must sound at its own velocity.
    for (std::uint64_t i = 0; i < 14; ++i)
        events.push_back(timed_on(50 + i, 10 + i, 4000 + 100 * static_cast<std::int32_t>(i)));
    // The soft note arrives with every voice busy, so it steals, and its fade ends partway through
    // some slice sizes.
    TimedNoteEvent soft = timed_on(100, 40, 7900);
    soft.velocity = 0.05f;
    events.push_back(soft);
    // The stable sort keeps same-frame events in the order they were pushed.
    std::ranges::stable_sort(events, {}, &TimedNoteEvent::frame);
    const std::size_t total = 1200;
    // Both rigs start with the same settings and bend, so only the slicing differs.
    auto prepared = [] {
        Rig rig;
        EXPECT_TRUE(rig.kernel.set_parameter(104, number(2400)));
        EXPECT_TRUE(rig.kernel.set_parameter(107, number(0.4)));
        EXPECT_TRUE(rig.kernel.set_parameter(103, number(0.6)));
        rig.live(NoteEvent::pitch_bend(3.0f));
        return rig;
    };
    Rig whole = prepared();
    const std::vector<float> expected = whole.run(total, events);

    for (std::size_t size : {1u, 17u, 32u, 256u}) {
        Rig split = prepared();
        std::vector<float> out;
        // Each slice gets only the events inside it, with frames made relative to the slice start.
        for (std::size_t start = 0; start < total; start += size) {
            const std::size_t n = std::min(size, total - start);
            std::vector<TimedNoteEvent> inside;
            for (TimedNoteEvent e : events) {
                if (e.frame < start || e.frame >= start + n) continue;
                e.frame -= start;
                inside.push_back(e);
            }
            const std::vector<float> part = split.run(n, inside);
            out.insert(out.end(), part.begin(), part.end());
        }
        ASSERT_EQ(out.size(), expected.size());
        for (std::size_t i = 0; i < total; ++i)
            ASSERT_NEAR(out[i], expected[i], 1e-6) << size << " at " << i;
    }
}

TEST(SynthVoices, AStolenVoiceSoundsItsNewNoteAsLoudAsAnIdleVoiceWould) {
    auto prepared = [] {
        Rig rig;
        EXPECT_TRUE(rig.kernel.set_parameter(101, KernelValue::of_choice(3)));  // sine
        EXPECT_TRUE(rig.kernel.set_parameter(102, number(20000)));
        // Release 0, so the note offs silence the other voices at once.
        EXPECT_TRUE(rig.kernel.set_parameter(108, number(0.0)));
        return rig;
    };
    TimedNoteEvent soft = timed_on(0, 40, 6900);
    soft.velocity = 0.3f;

    Rig stealing = prepared();
    std::vector<TimedNoteEvent> busy;
    for (std::uint64_t i = 0; i < 16; ++i)
        busy.push_back(timed_on(0, i + 1, 4000 + 100 * static_cast<std::int32_t>(i)));
    stealing.run(480, busy);
    // The soft note takes voice 0; the others end at once, so that after
    // the fade only the soft note sounds, rendered in one long call.
    std::vector<TimedNoteEvent> then = {soft};
    // Ids 2 to 16 sit on voices 1 to 15; voice 0's id 1 was taken by the soft note.
    for (std::uint64_t i = 2; i <= 16; ++i) then.push_back(timed_off(0, i));
    const std::vector<float> stolen = stealing.run(4800, then);

    Rig idle = prepared();
    const std::vector<float> fresh = idle.run(4800, {soft});
    // 3 ms of fade, then the same note: compare the settled peaks.
    EXPECT_NEAR(peak(stolen, 2400), peak(fresh, 2400), 1e-3 * peak(fresh, 2400));
    EXPECT_GT(peak(fresh, 2400), 0.05);
}

TEST(SynthSequencedNotes, WritesOnlyBelowTheShorterChannel) {
    SynthKernel kernel(rate);
    EventContext context;
    // The right channel is half the length of the left.
    std::vector<float> left(64, 0.0f), right(32, 0.0f);
    const std::vector<TimedNoteEvent> events = {timed_on(0, 1, 6000)};
    ProcessContext process{left, right, events, context, std::nullopt};
    kernel.process(process);
    EXPECT_GT(peak(left, 0, 32), 0.0);
    // Nothing is written to left past the shorter channel's 32 frames.
    EXPECT_EQ(peak(left, 32), 0.0);
}

TEST(SynthVoices, OddVelocitiesStayFinite) {
    Rig rig;
    // A NaN velocity live and 1e30 sequenced; the output must stay finite and below 1.
    rig.live(NoteEvent::note_on(6000, std::numeric_limits<float>::quiet_NaN()));
    TimedNoteEvent loud = timed_on(0, 90, 6500);
    loud.velocity = 1e30f;
    const std::vector<float> out = rig.run(2400, {loud});
    EXPECT_TRUE(std::ranges::all_of(out, [](float x) { return std::isfinite(x); }));
    EXPECT_LT(peak(out), 1.0);
}

TEST(SynthKernelState, TakeOverKeepsVoicesAndUsesTheNewParameters) {
    Rig old;
    old.live(NoteEvent::sustain_pedal(true));
    old.live(NoteEvent::note_on(6000, 1.0f));
    old.live(NoteEvent::pitch_bend(2.0f));
    old.run(480, {timed_on(0, 70, 6700)});

    testing::BareInstrument bare;
    // take_over from another kind of instrument is refused and disturbs neither side.
    EXPECT_FALSE(old.kernel.take_over(bare));
    EXPECT_EQ(old.busy_voices(), 2u);
    EXPECT_EQ(bare.processed, 0u);

    // A copy that keeps playing as the old kernel would, for comparison.
    Rig reference(old.kernel);  // the old kernel left playing as it was
    Rig fresh;
    // The level is set before take_over, which keeps the fresh kernel's own parameters.
    ASSERT_TRUE(fresh.kernel.set_parameter(110, number(0.5)));
    EXPECT_TRUE(fresh.kernel.take_over(old.kernel));
    // The context is copied too, so both rigs continue from the same EventContext.
    fresh.context = old.context;
    EXPECT_EQ(fresh.kernel.parameters().level, 0.5f);
    EXPECT_EQ(fresh.busy_voices(), 2u);
    EXPECT_EQ(fresh.kernel.pitch_factor(), reference.kernel.pitch_factor());

    const std::vector<float> a = fresh.run(480), b = reference.run(480);
    // The voices continue identically, so the output is exactly the reference scaled by the new
    // level of 0.5.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_FLOAT_EQ(a[i], 0.5f * b[i]) << i;
    int reported = 0;
    // Sequenced note 70 is still reported after the move.
    fresh.kernel.for_each_sounding_note([&](std::uint64_t id, double) { reported += id == 70; });
    EXPECT_EQ(reported, 1);

    // The held key and the pedal came along: the key's note still ends on
    // pedal up.
    fresh.live(NoteEvent::note_off(6000));
    EXPECT_EQ(fresh.voice(0).stage, SynthStage::sustain);
    fresh.live(NoteEvent::sustain_pedal(false));
    EXPECT_EQ(fresh.voice(0).stage, SynthStage::release);
}

TEST(SynthKernelState, ResetSilencesAndKeepsParametersAndBend) {
    Rig rig;
    ASSERT_TRUE(rig.kernel.set_parameter(102, number(900)));
    rig.live(NoteEvent::sustain_pedal(true));
    rig.live(NoteEvent::pitch_bend(-5.0f));
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.run(4800, {timed_on(0, 70, 6700)});
    const double factor = rig.kernel.pitch_factor();
    // Reset silences every voice and lifts the pedal, but keeps the parameters and the pitch
    // factor.
    rig.kernel.reset();
    EXPECT_EQ(rig.busy_voices(), 0u);
    EXPECT_EQ(rig.kernel.parameters().cutoff, 900.0);
    EXPECT_EQ(rig.kernel.pitch_factor(), factor);
    EXPECT_EQ(peak(rig.run(480)), 0.0);
    // The pedal was lifted: a new note ends on its note off.
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.live(NoteEvent::note_off(6000));
    EXPECT_EQ(rig.voice(0).stage, SynthStage::release);
}

// The exact output of busy passages fixed as digests of the sample bits, so
// that a faster voice is known to sound the same: notes start, steal voices,
// fade, release and end by themselves mid-block, under every waveform, with
// and without a bend gliding.
TEST(SynthSound, BusyPassagesKeepTheirExactOutput) {
    // Each case sets the waveform, filter envelope, resonance, detune, envelope times and bend,
    // paired with its expected digest.
    struct Case {
        SynthWaveform waveform;
        double envelope_cents, resonance, detune, attack, decay, sustain, release, bend;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {SynthWaveform::saw, 2640, 0.3, 6, 0.004, 0.25, 0.5, 0.08, 0.0, 6011749420222033033u},
        {SynthWaveform::square, 1440, 0.3, 7, 0.01, 0.3, 0.7, 0.15, 2.0, 6292525468075862253u},
        {SynthWaveform::triangle, 1800, 0.12, 5, 0.004, 1.2, 0.25, 0.35, 0.0,
         13979220693121920897u},
        {SynthWaveform::sine, 0, 0.0, 0, 0.006, 0.3, 0.9, 0.1, -7.0, 8634296132403449917u},
        {SynthWaveform::saw, -1200, 0.95, 22, 0.0, 0.0, 0.75, 0.0, 0.0, 10276017490878711687u},
    };
    // 300 calls of 256 frames: 76800 frames, or 1.6 s.
    constexpr std::size_t block = 256;
    // Every lane form must reach the same digest, so all forms must agree bit for bit.
    for (const dsp::LaneForm form : dsp::available_lane_forms())
        for (const Case& c : cases) {
            Rig rig(SynthKernel(rate, form));
            ASSERT_TRUE(rig.kernel.set_parameter(
                101, KernelValue::of_choice(static_cast<std::uint32_t>(c.waveform))));
            ASSERT_TRUE(rig.kernel.set_parameter(102, number(700)));
            ASSERT_TRUE(rig.kernel.set_parameter(103, number(c.resonance)));
            ASSERT_TRUE(rig.kernel.set_parameter(104, number(c.envelope_cents)));
            ASSERT_TRUE(rig.kernel.set_parameter(105, number(c.attack)));
            ASSERT_TRUE(rig.kernel.set_parameter(106, number(c.decay)));
            ASSERT_TRUE(rig.kernel.set_parameter(107, number(c.sustain)));
            ASSERT_TRUE(rig.kernel.set_parameter(108, number(c.release)));
            ASSERT_TRUE(rig.kernel.set_parameter(109, number(c.detune)));
            ASSERT_TRUE(rig.kernel.set_parameter(110, number(1.24)));
            // Key 36 is pressed and let go under the pedal, so it holds on until the pedal lifts
            // at call 120.
            rig.live(NoteEvent::sustain_pedal(true));
            rig.live(NoteEvent::note_on(3600, 0.9f));
            rig.live(NoteEvent::note_off(3600));
            std::uint64_t digest = testing::empty_output_digest;
            std::uint64_t id = 100;
            for (std::size_t b = 0; b < 300; ++b) {
                // The bend starts at call 40 and returns to zero at call 200.
                if (b == 40 && c.bend != 0.0)
                    rig.live(NoteEvent::pitch_bend(static_cast<float>(c.bend)));
                if (b == 120) rig.live(NoteEvent::sustain_pedal(false));
                if (b == 200) rig.live(NoteEvent::pitch_bend(0.0f));
                std::vector<TimedNoteEvent> events;
                // A note every 150 frames, some with a length of their own, the
                // others let go 2400 frames later; more than sixteen overlap.
                for (std::size_t f = 0; f < block; ++f) {
                    const std::size_t at = b * block + f;
                    // A note every 150 frames until frame 60000, 400 in all, with ids 100 + n.
                    if (at % 150 == 0 && at < 60000) {
                        const auto n = static_cast<std::int32_t>(at / 150);
                        // Every third note has its own length; for example, n = 3 gives 1000 + 37
                        // · 3 = 1111 frames.
                        const std::optional<std::uint32_t> length =
                            n % 3 == 0 ? std::optional<std::uint32_t>(
                                             1000u + 37u * static_cast<std::uint32_t>(n % 50))
                                       : std::nullopt;
                        TimedNoteEvent on = timed_on(f, id + static_cast<std::uint64_t>(n),
                                                     3000 + 100 * ((n * 7) % 61), length);
                        // For n = 1 the velocity is 0.2 + 0.8 · 0.3 = 0.44.
                        on.velocity = 0.2f + 0.8f * static_cast<float>((n * 13) % 10) / 10.0f;
                        events.push_back(on);
                    }
                    // Notes without a length get their note off 2400 frames after their onset,
                    // under the same id.
                    if (at >= 2400 && (at - 2400) % 150 == 0 && (at - 2400) / 150 % 3 != 0)
                        events.push_back(timed_off(f, id + (at - 2400) / 150));
                }
                std::vector<float> left(block, 0.0f), right(block, 0.0f);
                ProcessContext process{left, right, events, rig.context, std::nullopt};
                rig.kernel.process(process);
                // Every call folds both channels into the one digest, so any difference in any
                // call changes it.
                testing::fold_output(digest, left, right);
            }
            EXPECT_EQ(digest, c.digest)
                << "waveform " << static_cast<int>(c.waveform) << ", detune " << c.detune << ", "
                << dsp::lane_form_name(form);
        }
}

// The exact output under what the engine does to a synth in a real song:
// calls of every length from 1 to 300 frames, notes and note offs anywhere
// inside them, automation moving the settings between calls, and voices
// starting, stealing, restarting after their fade, ending by themselves and
// falling silent in the middle of calls, high notes bent against the limit
// of their increments, velocities outside 0 to 1, and now and then a right
// channel shorter than the left. Each case draws its own schedule.
TEST(SynthSound, UnevenCallsWithMovingSettingsKeepTheirExactOutput) {
    // `crowd` bounds the timed events of a call; from one call to the next
    // anything from one voice to all sixteen sound.
    struct Case {
        // seed starts the schedule; crowd bounds the events per call.
        std::uint32_t seed, crowd;
        std::uint64_t digest;
    };
    const Case cases[] = {{1, 2, 7234773193205584257u},
                          {2, 3, 11886976459410582309u},
                          {3, 4, 1784535910866786061u},
                          {4, 4, 14278007077138515763u}};
    for (const dsp::LaneForm form : dsp::available_lane_forms())
        for (const Case& c : cases) {
            // A 32-bit xorshift generator. Every draw moves the schedule, so reordering or adding
            // next() calls changes the digests.
            std::uint32_t x = c.seed * 2654435761u;
            const auto next = [&x](std::uint32_t below) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                return x % below;
            };
            Rig rig(SynthKernel(rate, form));
            std::uint64_t digest = testing::empty_output_digest;
            std::uint64_t id = 1000;
            std::vector<std::uint64_t> sounding;
            std::vector<std::int32_t> held;
            for (std::size_t call = 0; call < 1500; ++call) {
                // Calls last 1 to 300 frames.
                const std::size_t frames = 1 + next(300);
                // Twelve choices: 9 and 10 both let a key go, and 11 changes nothing.
                switch (next(12)) {
                    case 0:
                        (void)rig.kernel.set_parameter(101, KernelValue::of_choice(next(4)));
                        break;
                    case 1:
                        (void)rig.kernel.set_parameter(102, number(30.0 + next(19000)));
                        break;
                    case 2:
                        (void)rig.kernel.set_parameter(103, number(next(101) / 100.0));
                        (void)rig.kernel.set_parameter(109, number(next(60)));
                        break;
                    case 3:
                        (void)rig.kernel.set_parameter(
                            104, number(static_cast<double>(next(9600)) - 2400.0));
                        break;
                    case 4:
                        (void)rig.kernel.set_parameter(
                            105, number(next(5) == 0 ? 0.0 : next(200) / 1000.0));
                        (void)rig.kernel.set_parameter(106, number(next(800) / 1000.0));
                        (void)rig.kernel.set_parameter(107, number(next(11) / 10.0));
                        (void)rig.kernel.set_parameter(
                            108, number(next(6) == 0 ? 0.0 : next(600) / 1000.0));
                        break;
                    case 5:
                        (void)rig.kernel.set_parameter(110, number(0.3 + next(150) / 100.0));
                        break;
                    case 6:
                        // Bends from −24 to +24 semitones, all inside the accepted range.
                        rig.live(NoteEvent::pitch_bend(static_cast<float>(next(49)) - 24.0f));
                        break;
                    case 7: {
                        // Whole keys from 24 to 119.
                        const auto pitch = static_cast<std::int32_t>(2400 + 100 * next(96));
                        rig.live(NoteEvent::note_on(
                            pitch, next(8) == 0 ? 1.7f : 0.1f * static_cast<float>(next(11))));
                        held.push_back(pitch);
                        break;
                    }
                    case 9:
                    case 10:
                        if (!held.empty()) {
                            // held works as a queue: the oldest key pressed is let go first.
                            rig.live(NoteEvent::note_off(held.front()));
                            held.erase(held.begin());
                        }
                        break;
                    case 8:
                        rig.live(NoteEvent::sustain_pedal(next(2) == 0));
                        break;
                    default:
                        break;
                }
                std::vector<TimedNoteEvent> events;
                std::uint64_t at = 0;
                // Up to crowd − 1 events. Their frames never decrease and are capped at frames, so
                // an event can fall at the call's end.
                for (std::uint32_t e = next(c.crowd); e > 0; --e) {
                    at = std::min<std::uint64_t>(frames,
                                                 at + next(static_cast<std::uint32_t>(frames)));
                    // Half the time, when any are sounding, a random sounding note is ended
                    // instead of a new one started.
                    if (!sounding.empty() && next(2) == 0) {
                        const std::size_t which = next(static_cast<std::uint32_t>(sounding.size()));
                        events.push_back(timed_off(at, sounding[which]));
                        sounding.erase(sounding.begin() + static_cast<std::ptrdiff_t>(which));
                        continue;
                    }
                    // One note in five has a length of 0 to 2999 frames. It is not added to
                    // sounding, since it ends by itself.
                    const bool audition = next(5) == 0;
                    TimedNoteEvent on = timed_on(
                        at, ++id, static_cast<std::int32_t>(1200 + 97 * next(110)),
                        audition ? std::optional<std::uint32_t>(next(3000)) : std::nullopt);
                    // One note in ten has velocity −0.5, below 0.
                    on.velocity = next(10) == 0 ? -0.5f : 0.05f * static_cast<float>(next(21));
                    events.push_back(on);
                    if (!audition) sounding.push_back(id);
                }
                // One call in 40 ends all sequenced notes at the last event's frame. sounding is
                // not cleared, so later note offs may name notes already ended.
                if (next(40) == 0)
                    events.push_back({std::nullopt, at, 0, inf, 0, 0, 0.0f,
                                      TimedNoteEventKind::end_all_sequenced});
                std::vector<float> left(frames, 0.0f),
                    right(next(20) == 0 ? frames / 2 : frames, 0.0f);
                ProcessContext process{left, right, events, rig.context, std::nullopt};
                rig.kernel.process(process);
                testing::fold_output(digest, left, right);
            }
            EXPECT_EQ(digest, c.digest) << "seed " << c.seed << ", " << dsp::lane_form_name(form);
        }
}

}  // namespace synth_test
}  // namespace morvalet::devices
