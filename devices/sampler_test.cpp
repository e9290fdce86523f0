/*
 * Exercises the sampler kernel end to end: zone choice by pitch and velocity, instrument equality
 * and blueprint identity, gain and resampling, fades for replayed, choked, stolen and all-off
 * voices, piano dampers with release recordings and pedal noises, sequenced notes and auditions,
 * bends, take-over, reset and who owns a recording's last share. Most tests build a Rig, put
 * recordings into its TestSamples, send live events through note_event and block-relative timed
 * events through process, then read the output buffers and the kernel's fixed array of voices.
 * Pointers into that array stay valid between calls, so a test can keep a voice and watch it
 * change. Two tests fold every output bit into a digest so that any change to the voice arithmetic
 * shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "devices/blueprint.hpp"
#include "devices/blueprint_format.hpp"
#include "devices/kernels_for_tests.hpp"
#include "devices/sampler_blueprint.hpp"
#include "devices/sampler_kernel.hpp"
#include "devices/samples_for_tests.hpp"
#include "devices/synth_blueprint.hpp"

namespace morvalet::devices {
namespace sampler_test {

// Fade lengths below are counted in frames at this rate: 60 ms is 2880 frames, 25 ms is 1200, 6 ms
// is 288 and 80 ms is 3840.
constexpr std::uint32_t rate = 48000;
// Used as the end of every note-off built by timed_off, which has no end of its own.
constexpr double inf = std::numeric_limits<double>::infinity();
// Used both to make instruments unequal to themselves and as a bend the kernel must ignore.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

using testing::steady_recording;
using testing::TestSamples;

// Pitches are in cents, so 6000 is key 60; the defaults give a zone the whole velocity range at
// unity gain.
SampleZone zone(SampleId sample, std::int32_t root, std::int32_t lowest, std::int32_t highest,
                float lowest_velocity = 0.0f, float highest_velocity = 1.0f, float gain = 1.0f) {
    return {sample, root, lowest, highest, lowest_velocity, highest_velocity, gain};
}

// Arguments are placed in the aggregate's field order: fixed length, frame, id, end, a zero field,
// pitch, velocity, kind. Giving a fixed length makes the note an audition in the tests below, and
// `end` is the value for_each_sounding_note reports back for it.
TimedNoteEvent timed_on(std::uint64_t frame, std::uint64_t id, std::int32_t pitch, float velocity = 1.0f,
                        std::optional<std::uint32_t> fixed_length = std::nullopt, double end = 8.0) {
    return {fixed_length, frame, id, end, 0, pitch, velocity, TimedNoteEventKind::note_on};
}
// A note-off carries no pitch or velocity; the kernel finds the note by its id alone.
TimedNoteEvent timed_off(std::uint64_t frame, std::uint64_t id) {
    return {std::nullopt, frame, id, inf, 0, 0, 0.0f, TimedNoteEventKind::note_off};
}

// A sampler with its engine context and buffers cleared before every call,
// as the engine clears them before an instrument renders.
struct Rig {
    // `max_block` must be at least the longest run; the default of 256 covers every block the
    // tests pass. context.samples points at this rig's own member, so a Rig must not be moved once
    // built.
    explicit Rig(SampledInstrument instrument, std::size_t max_block = 256)
        : kernel(std::make_shared<const SampledInstrument>(std::move(instrument)), rate, max_block) {
        context.samples = &samples;
        context.sample_rate = rate;
    }

    struct Output {
        std::vector<float> left, right;
    };
    // Both buffers are fresh zeros on every call, so each value written comes from the kernel
    // alone; event frames count from the start of this call.
    Output run_both(std::size_t frames, std::vector<TimedNoteEvent> events = {}) {
        Output out{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
        ProcessContext process{out.left, out.right, events, context, std::nullopt};
        kernel.process(process);
        return out;
    }
    // Most recordings here are mono, so the left side alone is enough to check.
    std::vector<float> run(std::size_t frames, std::vector<TimedNoteEvent> events = {}) {
        return run_both(frames, std::move(events)).left;
    }
    void live(const NoteEvent& event) { kernel.note_event(event, context); }
    const SamplerVoice& voice(std::size_t i) const { return kernel.voices()[i]; }
    // A voice becomes idle on its own when its recording or its fade ends, so this count shows
    // whether voices freed themselves within a run.
    std::size_t busy_voices() const {
        return std::ranges::count_if(kernel.voices(), [](const SamplerVoice& v) { return !v.is_idle(); });
    }
    // Searches in array order, so the lowest-numbered matching voice wins when several match.
    const SamplerVoice* find_voice(auto predicate) const {
        for (const SamplerVoice& v : kernel.voices())
            if (!v.is_idle() && predicate(v)) return &v;
        return nullptr;
    }

    // Declared before the kernel and the context so that both the kernel's construction and
    // context.samples find it already built.
    TestSamples samples;
    SamplerKernel kernel;
    EventContext context;
};

// Recording 1 over every key, at its own level for every velocity (a layer
// without a velocity span).
SampledInstrument one_zone(Articulation articulation = {Articulation::Sustained{0.5}}) {
    // The velocity span 1.0 to 1.0 has no width, and the default articulation releases over half a
    // second.
    SampledInstrument instrument;
    instrument.zones = {zone(1, 6000, 0, 12700, 1.0f, 1.0f)};
    instrument.articulation = articulation;
    return instrument;
}

// Largest absolute value over [from, min(to, size)); the default `to` runs to the end, and an
// empty range gives 0.
double peak(const std::vector<float>& signal, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double p = 0.0;
    for (std::size_t i = from; i < std::min(to, signal.size()); ++i) p = std::max(p, std::fabs(double(signal[i])));
    return p;
}

// Every field is first given a value, so each change alters exactly one field; a changed
// instrument must differ from the base, and any without a NaN must also equal its own copy.
TEST(SampledInstrument, EqualFieldByFieldAndNeverWithANaN) {
    SampledInstrument base = one_zone();
    base.choke_groups = {{4200, 4600}};
    base.release_zones = {zone(9, 6000, 0, 12700)};
    base.pedal_up = {5};
    base.release_level = 0.5f;
    EXPECT_EQ(base, base);

    struct Change {
        const char* what;
        void (*apply)(SampledInstrument&);
    };
    const Change changes[] = {
        {"zone sample", [](SampledInstrument& i) { i.zones[0].sample = 2; }},
        {"zone gain NaN", [](SampledInstrument& i) { i.zones[0].gain = nan; }},
        {"zone velocity", [](SampledInstrument& i) { i.zones[0].highest_velocity = 0.9f; }},
        {"mapping", [](SampledInstrument& i) { i.pitch_mapping = PitchMapping::Exact; }},
        {"articulation tag", [](SampledInstrument& i) { i.articulation = {Articulation::Decaying{0.5}}; }},
        {"articulation payload", [](SampledInstrument& i) { i.articulation = {Articulation::Sustained{0.6}}; }},
        {"release NaN", [](SampledInstrument& i) { i.articulation = {Articulation::Sustained{std::nan("")}}; }},
        {"choke pitch", [](SampledInstrument& i) { i.choke_groups[0][1] = 4700; }},
        {"release zone", [](SampledInstrument& i) { i.release_zones[0].root = 6100; }},
        {"pedal up", [](SampledInstrument& i) { i.pedal_up.push_back(6); }},
        {"pedal down", [](SampledInstrument& i) { i.pedal_down.push_back(6); }},
        {"release level NaN", [](SampledInstrument& i) { i.release_level = nan; }},
        {"pedal noise level", [](SampledInstrument& i) { i.pedal_noise_level = 0.1f; }},
    };
    for (const Change& change : changes) {
        SampledInstrument changed = base;
        change.apply(changed);
        EXPECT_NE(changed, base) << change.what;
        if (changed != changed) continue;  // a NaN is not even equal to itself
        SampledInstrument copy = changed;
        EXPECT_EQ(copy, changed) << change.what;
    }
}

// A sampler blueprint takes no settings, prints every instrument field, defaults included, and
// counts as the same type only when the instruments compare equal or are one and the same object.
TEST(SamplerBlueprint, PlannedWithoutSettingsAndTheSameTypeOnlyForAnEqualInstrument) {
    SampledInstrument instrument = one_zone({Articulation::Piano{8900}});
    instrument.pitch_mapping = PitchMapping::Exact;
    instrument.choke_groups = {{4200, 4600}};
    instrument.pedal_up = {5, 6};
    instrument.release_level = 0.25f;

    const PlannedDevice device = SamplerBlueprint::create(instrument);
    EXPECT_TRUE(device.settings.empty());
    ASSERT_TRUE(device.blueprint);
    // The expected text spells out defaults such as the empty release zones and the zero pedal
    // noise level, so a new field changes this string.
    EXPECT_EQ(fmt::format("{}", *device.blueprint),
              "SamplerBlueprint { instrument: SampledInstrument { zones: [SampleZone { sample: 1, root: 6000, "
              "lowest: 0, highest: 12700, lowest_velocity: 1, highest_velocity: 1, gain: 1 }], pitch_mapping: "
              "Exact, articulation: Piano { first_undamped: 8900 }, choke_groups: [[4200, 4600]], "
              "release_zones: [], pedal_down: [], pedal_up: [5, 6], release_level: 0.25, "
              "pedal_noise_level: 0 } }");

    const PlannedDevice equal = SamplerBlueprint::create(instrument);
    EXPECT_TRUE(device.blueprint->same_type(*equal.blueprint));
    EXPECT_TRUE(device.blueprint->same_type(*device.blueprint));
    // One changed field is enough to make the type differ.
    instrument.release_level = 0.5f;
    EXPECT_FALSE(device.blueprint->same_type(*SamplerBlueprint::create(instrument).blueprint));
    // The synth comparison is checked both ways, so neither side may assume the other blueprint is
    // a sampler.
    EXPECT_FALSE(device.blueprint->same_type(*new_synth_device({}).blueprint));
    EXPECT_FALSE(new_synth_device({}).blueprint->same_type(*device.blueprint));
    // An instrument with a NaN gain is unequal to its copy, yet the same
    // shared instrument is always the same type.
    instrument.zones[0].gain = nan;
    const PlannedDevice odd = SamplerBlueprint::create(instrument);
    EXPECT_TRUE(odd.blueprint->same_type(*odd.blueprint));
    // A blueprint built afresh from the same NaN instrument holds a separate copy, and equality
    // fails on the NaN.
    EXPECT_FALSE(odd.blueprint->same_type(*SamplerBlueprint::create(instrument).blueprint));

    // Each pitch mapping's name must read back as the same text it was picked from.
    for (const char* text : {"Nearest", "Exact"}) {
        const PitchMapping mapping = std::string_view(text) == "Exact" ? PitchMapping::Exact : PitchMapping::Nearest;
        EXPECT_STREQ(pitch_mapping_name(mapping), text);
    }
    EXPECT_STREQ(articulation_name({Articulation::Sustained{1.0}}), "Sustained");
    EXPECT_NE(debug_text(one_zone({Articulation::Decaying{1.5}})).find("articulation: Decaying { release: 1.5 }"),
              std::string::npos);
    EXPECT_NE(debug_text(one_zone({Articulation::OneShot{}})).find("articulation: OneShot,"), std::string::npos);

    // Built with its defaults: no parameter is taken.
    std::unique_ptr<Kernel> kernel = instantiate(device, rate, 128);
    // Every parameter number and every kind of value is turned down, including numbers that other
    // devices may use.
    for (KernelValue value : {KernelValue::of_number(1.0), KernelValue::of_choice(0), KernelValue::of_toggle(true)})
        for (std::uint32_t number : {0u, 1u, 101u, 201u})
            EXPECT_FALSE(kernel->set_parameter(number, value));
}

// Exact needs the pitch inside a zone's inclusive range; Nearest picks the zone fewest keys away,
// and the first one listed on a tie. Velocity then chooses among the zones that share a pitch
// range.
TEST(SamplerZones, PitchThenVelocityDecideWhichRecordingPlays) {
    const SampleZone low = zone(1, 6000, 5900, 6100, 0.0f, 0.5f);
    const SampleZone loud = zone(2, 6000, 5900, 6100, 0.5f, 1.0f);
    const SampleZone high = zone(3, 6500, 6400, 6600);
    const SampleZone also_high = zone(4, 6500, 6400, 6600);
    struct Case {
        PitchMapping mapping;
        std::vector<SampleZone> zones;
        std::int32_t pitch;
        float velocity;
        SampleId expected;  // 0: silent
    };
    // For the two split layers, 0.5 lies 0.2 above the soft layer's top of 0.3 and only 0.1 below
    // the loud layer's bottom of 0.6, so the loud one plays; at 0.4 the distances are 0.1 and 0.2,
    // so the soft one does.
    const Case cases[] = {
        {PitchMapping::Exact, {low, high}, 6250, 0.5f, 0},      // between two sampled keys
        {PitchMapping::Exact, {low, high}, 6100, 0.2f, 1},      // the range is inclusive
        {PitchMapping::Nearest, {low, high}, 6200, 0.2f, 1},    // 1 key from low, 2 from high
        {PitchMapping::Nearest, {low, high}, 6300, 0.2f, 3},    // 1 key from high
        {PitchMapping::Nearest, {low, zone(5, 6400, 6300, 6500)}, 6200, 0.2f, 1},  // a tie: the first
        {PitchMapping::Nearest, {high, also_high}, 6500, 0.5f, 3},
        {PitchMapping::Exact, {low, loud}, 6000, 0.9f, 2},      // velocity picks the layer
        {PitchMapping::Exact, {low, loud}, 6000, 0.1f, 1},
        {PitchMapping::Exact, {zone(1, 6000, 5900, 6100, 0.0f, 0.3f), zone(2, 6000, 5900, 6100, 0.6f, 1.0f)},
         6000, 0.5f, 2},                                         // nearer the loud layer
        {PitchMapping::Exact, {zone(1, 6000, 5900, 6100, 0.0f, 0.3f), zone(2, 6000, 5900, 6100, 0.6f, 1.0f)},
         6000, 0.4f, 1},
        {PitchMapping::Nearest, {}, 6000, 0.5f, 0},              // no zones
        {PitchMapping::Exact, {}, 6000, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SampledInstrument instrument;
        instrument.zones = c.zones;
        instrument.pitch_mapping = c.mapping;
        const SampleZone* chosen = choose_zone(instrument, c.pitch, c.velocity);
        // A null zone is mapped to 0, the table's mark for silence; sample ids here start at 1.
        EXPECT_EQ(chosen ? chosen->sample : 0, c.expected) << c.pitch << " at " << c.velocity;
    }
}

// Recordings shorter than four frames never sound, and neither does an id missing from the samples
// or an instrument without zones.
TEST(SamplerZones, MissingOrTinyRecordingsAndEmptyInstrumentsAreSilent) {
    struct Case {
        const char* what;
        std::size_t frames;  // 0: not in the samples at all
        bool zones;
        bool sounds;
    };
    const Case cases[] = {
        {"missing", 0, true, false},
        {"three frames", 3, true, false},
        {"four frames", 4, true, true},
        {"no zones", 480, false, false},
    };
    for (const Case& c : cases) {
        SampledInstrument instrument = one_zone();
        if (!c.zones) instrument.zones.clear();
        Rig rig(instrument);
        // With zero frames the id is never put, so the kernel's lookup finds nothing at all.
        if (c.frames > 0) rig.samples.put(1, steady_recording(c.frames));
        rig.live(NoteEvent::note_on(6000, 1.0f));
        const std::vector<float> out = rig.run(64);
        EXPECT_EQ(peak(out) > 0.0, c.sounds) << c.what;
        // A four-frame recording sounds but ends inside the 64 frames, freeing its voice, so a
        // busy voice is expected only when the recording outlasts the run.
        EXPECT_EQ(rig.busy_voices() > 0, c.sounds && c.frames > 64) << c.what;
    }
}

// Within the span 0.2 to 0.6 the middle velocity 0.4 gives 0 dB and the ends give ±2.5 dB, while
// velocities outside the span are held at the nearer end. At 0.6 the expected value is 0.5 × 0.8 ×
// 10^(2.5/20) ≈ 0.533.
TEST(SamplerSound, VelocityMovesWithinItsLayerByTwoAndAHalfDecibels) {
    SampledInstrument instrument = one_zone();
    instrument.zones = {zone(1, 6000, 0, 12700, 0.2f, 0.6f, 0.8f)};
    for (auto [velocity, db] : {std::pair{0.2f, -2.5}, {0.4f, 0.0}, {0.6f, 2.5}, {0.1f, -2.5}, {0.9f, 2.5}}) {
        Rig rig(instrument);
        rig.samples.put(1, steady_recording(4800, 0.5f));
        rig.live(NoteEvent::note_on(6000, velocity));
        const std::vector<float> out = rig.run(100);
        EXPECT_NEAR(out[10], 0.5 * 0.8 * std::pow(10.0, db / 20.0), 1e-6) << velocity;
    }
}

// The rate ratio is the recording's rate over the output rate times the pitch step: 44100/48000 ×
// 2^(700/1200) ≈ 0.919 × 1.498 ≈ 1.377. Because the right side is the negated left, every output
// frame shows whether the two channels stay apart and in place.
TEST(SamplerSound, PlaysARecordingAtItsPitchFromEitherChannelLayout) {
    // A 1 kHz stereo recording whose right side is the left's negative,
    // played a fifth above its root.
    const auto stereo = testing::float_recording(48000, 2, [](std::size_t c, std::size_t i) {
        const double s = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 44100.0);
        return c == 0 ? s : -s;
    }, 44100);
    Rig rig(one_zone());
    rig.samples.put(1, stereo);
    rig.live(NoteEvent::note_on(6700, 1.0f));
    const auto out = rig.run_both(4800);
    // Compared exactly, so the ratio must be computed as this expression.
    EXPECT_EQ(rig.voice(0).ratio, 44100.0 * std::exp2(700.0 / 1200.0) / 48000.0);
    int crossings = 0;
    for (std::size_t i = 1; i < out.left.size(); ++i) {
        if (out.left[i - 1] < 0.0f && out.left[i] >= 0.0f) ++crossings;
        ASSERT_NEAR(out.left[i], -out.right[i], 1e-6);
    }
    // 1 kHz × 2^(7/12) for 0.1 s.
    EXPECT_NEAR(crossings, 149.8, 1.5);
    // The first 100 frames are skipped, and at full velocity with unity gain the recording's 0.5
    // amplitude comes out unchanged.
    EXPECT_NEAR(peak(out.left, 100), 0.5, 1e-3);
}

// The 16-bit copy of the same data must sound within 2^-15, about one 16-bit step, of the float
// one. The pitch offset and the bend put read positions between frames, so this also covers
// interpolation.
TEST(SamplerSound, SixteenBitAndFloatDataOfOneRecordingSoundAlike) {
    const auto floats = testing::float_recording(9600, 2, [](std::size_t c, std::size_t i) {
        return 0.9 * std::sin(0.05 * static_cast<double>(i) + static_cast<double>(c));
    });
    const auto shorts = testing::as_int16(*floats);
    std::vector<std::vector<float>> outputs;
    for (const auto& recording : {floats, shorts}) {
        Rig rig(one_zone());
        rig.samples.put(1, recording);
        rig.live(NoteEvent::note_on(6000 + 317, 1.0f));  // between the recording's frames
        rig.live(NoteEvent::pitch_bend(-1.5f));
        auto out = rig.run_both(4000);
        // Right is appended to left so that one loop compares both channels.
        out.left.insert(out.left.end(), out.right.begin(), out.right.end());
        outputs.push_back(out.left);
    }
    EXPECT_GT(peak(outputs[0]), 0.8);
    for (std::size_t i = 0; i < outputs[0].size(); ++i)
        ASSERT_NEAR(outputs[0][i], outputs[1][i], std::ldexp(1.0, -15)) << i;
}

// A 100-frame recording still gives its level at output frame 98, is silent from frame 99 on, and
// frees its voice within the same run.
TEST(SamplerSound, ARecordingThatEndsBeforeItsReleaseStopsAtItsLastFrame) {
    Rig rig(one_zone());
    rig.samples.put(1, steady_recording(100));
    rig.live(NoteEvent::note_on(6000, 1.0f));
    const std::vector<float> out = rig.run(200);
    EXPECT_NEAR(out[98], 0.5f, 1e-6);
    EXPECT_EQ(peak(out, 99), 0.0);
    EXPECT_EQ(rig.busy_voices(), 0u);
}

// Playing a held key again fades the old voice linearly over 2880 frames while the new note takes
// the next voice; the second live note gets id 2.
TEST(SamplerVoices, ReplayingAHeldKeyFadesTheOldNoteOverSixtyMilliseconds) {
    Rig rig(one_zone());
    rig.samples.put(1, steady_recording(48000));
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.run(100);
    rig.live(NoteEvent::note_on(6000, 1.0f));
    EXPECT_EQ(rig.voice(0).stage, SamplerStage::fading);
    EXPECT_DOUBLE_EQ(rig.voice(0).fade_step, 1.0 / 2880.0);
    EXPECT_EQ(rig.voice(1).stage, SamplerStage::playing);
    EXPECT_EQ(rig.voice(1).note_id, 2u);
    // Both sound while the old note fades: 0.5 + 0.5 × (1 − 1/2880), then
    // the old one is gone after 2880 frames.
    const std::vector<float> out = rig.run(3000);
    // The old voice's first step is taken before the first frame is written, so frame 0 already
    // holds 0.5 × (1 − 1/2880) from it, plus 0.5 from the new note.
    EXPECT_NEAR(out[0], 0.5 + 0.5 * (1.0 - 1.0 / 2880.0), 1e-6);
    EXPECT_NEAR(out[2900], 0.5, 1e-6);
    EXPECT_TRUE(rig.voice(0).is_idle());
}

// Keys 42 and 46 form one choke group: a closed hat ends a sounding open hat with a 1200-frame
// fade, while replaying the open hat leaves both voices playing.
TEST(SamplerVoices, AClosedHatChokesTheOpenHatButTheOpenHatNeverChokesItself) {
    SampledInstrument kit;
    kit.articulation = {Articulation::OneShot{}};
    kit.zones = {zone(1, 4200, 4200, 4200), zone(2, 4600, 4600, 4600)};
    kit.choke_groups = {{4200, 4600}};
    kit.pitch_mapping = PitchMapping::Exact;
    // Each rig is returned in a unique_ptr, so its address, and with it context.samples, stays
    // fixed.
    auto rig = [&] {
        auto r = std::make_unique<Rig>(kit);
        r->samples.put(1, steady_recording(48000));
        r->samples.put(2, steady_recording(48000));
        return r;
    };

    auto closing = rig();
    closing->live(NoteEvent::note_on(4600, 1.0f));
    closing->run(10);
    closing->live(NoteEvent::note_on(4200, 1.0f));
    EXPECT_EQ(closing->voice(0).stage, SamplerStage::fading);
    EXPECT_DOUBLE_EQ(closing->voice(0).fade_step, 1.0 / 1200.0);  // 25 ms
    EXPECT_EQ(closing->voice(1).stage, SamplerStage::playing);

    auto reopening = rig();
    reopening->live(NoteEvent::note_on(4600, 1.0f));
    reopening->run(10);
    reopening->live(NoteEvent::note_on(4600, 1.0f));
    EXPECT_EQ(reopening->voice(0).stage, SamplerStage::playing);  // one-shots ring on
    EXPECT_EQ(reopening->voice(1).stage, SamplerStage::playing);
}

// A piano whose keys from 89 up have no dampers, with one release recording
// and pedal noises.
SampledInstrument piano() {
    // Keys from 89 up have no dampers. The release zone has gain 0.8 and release recordings play
    // at half level, while each pedal noise plays sample 8 or 9 at level 0.3.
    SampledInstrument instrument = one_zone({Articulation::Piano{8900}});
    instrument.release_zones = {zone(7, 6000, 0, 12700, 0.0f, 1.0f, 0.8f)};
    instrument.release_level = 0.5f;
    instrument.pedal_down = {8};
    instrument.pedal_up = {9};
    instrument.pedal_noise_level = 0.3f;
    return instrument;
}

// The note recording lasts 2 s, so notes never run out during a test; the release and noise
// recordings last 0.1 s.
void add_piano_samples(TestSamples& samples) {
    samples.put(1, steady_recording(96000, 0.5f));
    samples.put(7, steady_recording(4800, 0.25f));
    samples.put(8, steady_recording(4800, 0.1f));
    samples.put(9, steady_recording(4800, 0.1f));
}

// After note-off, key 95 lies above the first undamped key and keeps playing, while key 60
// releases; both still start a release recording.
TEST(SamplerPiano, UndampedKeysRingOnAndDampedKeysReleaseByTheirKey) {
    Rig rig(piano());
    add_piano_samples(rig.samples);
    rig.live(NoteEvent::note_on(9500, 0.6f));
    rig.live(NoteEvent::note_on(6000, 0.6f));
    rig.run(9600);  // past the first 0.15 s: the peaks are settled
    rig.live(NoteEvent::note_off(9500));
    rig.live(NoteEvent::note_off(6000));

    EXPECT_EQ(rig.voice(0).stage, SamplerStage::playing);  // key 95 rings on
    EXPECT_EQ(rig.voice(1).stage, SamplerStage::releasing);
    EXPECT_NEAR(*release_time(piano().articulation, 60), 0.2263, 5e-5);
    // The expression comes to about 0.2263 s, the same release time as release_time gives for key
    // 60.
    EXPECT_DOUBLE_EQ(rig.voice(1).release_coefficient,
                     sampler_release_coefficient(0.45 * std::pow(0.26666666666666666, 0.52), rate));
    const SamplerVoice* undamped = rig.find_voice([](const SamplerVoice& v) { return v.release_recording && v.key == 95; });
    const SamplerVoice* damped = rig.find_voice([](const SamplerVoice& v) { return v.release_recording && v.key == 60; });
    ASSERT_TRUE(undamped && damped);
    // Velocity 0.6 gives 0.25 + 0.75 × 0.6 = 0.7, times release level 0.5 and zone gain 0.8, so
    // 0.28; the undamped key's release plays at 0.35 of that, 0.098.
    const double full = 1.0 * (0.25 + 0.75 * 0.6) * 0.5 * 0.8;
    EXPECT_NEAR(damped->gain, full, 1e-6);
    EXPECT_NEAR(undamped->gain, 0.35 * full, 1e-6);
    // The release zone's root is 6000, and key 95 sits 3500 cents above it, which sets the ratio.
    EXPECT_DOUBLE_EQ(undamped->ratio, std::exp2(3500.0 / 1200.0));

    // Alone, key 60 falls by 60 dB over its release time.
    Rig alone(one_zone({Articulation::Piano{8900}}));
    add_piano_samples(alone.samples);
    alone.live(NoteEvent::note_on(6000, 0.6f));
    alone.run(100);
    alone.live(NoteEvent::note_off(6000));
    const std::vector<float> out = alone.run(24000);
    // After the release time the level is 0.001 of 0.5, a 60 dB fall, at frame 0.2263 × 48000 ≈
    // 10862.
    EXPECT_NEAR(out[static_cast<std::size_t>(0.2263 * rate)], 0.5 * 0.001, 1e-6);
}

// Pressing the pedal plays a noise voice with no key at the pedal noise level. A key let go while
// the pedal is down keeps sounding and gets no release recording until the pedal rises.
TEST(SamplerPiano, PedalUpLetsGoWithAHalfLevelReleaseAndItsNoise) {
    Rig rig(piano());
    add_piano_samples(rig.samples);
    rig.live(NoteEvent::sustain_pedal(true));
    const SamplerVoice* down_noise = rig.find_voice([](const SamplerVoice& v) { return v.release_recording; });
    ASSERT_TRUE(down_noise);
    EXPECT_FALSE(down_noise->has_key);
    EXPECT_FLOAT_EQ(down_noise->gain, 0.3f);
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.run(9600);
    rig.live(NoteEvent::note_off(6000));
    rig.run(100);
    const SamplerVoice* note = rig.find_voice([](const SamplerVoice& v) { return !v.release_recording; });
    ASSERT_TRUE(note);
    EXPECT_EQ(note->stage, SamplerStage::playing);
    EXPECT_TRUE(note->held_by_pedal);
    EXPECT_EQ(rig.find_voice([](const SamplerVoice& v) { return v.release_recording && v.has_key; }), nullptr);

    rig.live(NoteEvent::sustain_pedal(false));
    EXPECT_EQ(note->stage, SamplerStage::releasing);
    EXPECT_FALSE(note->held_by_pedal);
    const SamplerVoice* release =
        rig.find_voice([](const SamplerVoice& v) { return v.release_recording && v.has_key && v.key == 60; });
    ASSERT_TRUE(release);
    // Released by the pedal, the release recording is halved again: 1.0 × 0.5 × 0.5 × 0.8 = 0.2,
    // against 0.4 for a key let go directly.
    EXPECT_NEAR(release->gain, 1.0 * 1.0 * 0.5 * 0.5 * 0.8, 1e-6);
    const SamplerVoice* up_noise = rig.find_voice([](const SamplerVoice& v) { return v.release_recording && !v.has_key; });
    ASSERT_TRUE(up_noise);
    EXPECT_FLOAT_EQ(up_noise->gain, 0.3f);
    // The shared noise state must match a fresh one advanced twice, so the events in this test
    // draw exactly two values in all.
    EXPECT_EQ(rig.context.noise_state, [] {
        EventContext fresh;
        fresh.next_noise();
        return fresh.next_noise();
    }());
}

// An audition releases from its very first frame over twice the articulation's release, here 1 s,
// so it has fallen 60 dB by frame 48000, and it is never reported as a sounding note.
TEST(SamplerSequencedNotes, AnAuditionReleasesAtOnceOverTwiceTheReleaseTime) {
    Rig rig(one_zone({Articulation::Sustained{0.5}}));
    rig.samples.put(1, steady_recording(96000, 0.5f));
    const std::vector<float> out = rig.run(60000, {timed_on(0, 0, 6000, 1.0f, 4800u)});
    EXPECT_DOUBLE_EQ(rig.voice(0).release_coefficient, sampler_release_coefficient(1.0, rate));
    EXPECT_NEAR(out[48000], 0.5 * 0.001, 1e-6);
    bool reported = false;
    rig.kernel.for_each_sounding_note([&](std::uint64_t, double) { reported = true; });
    EXPECT_FALSE(reported);
}

// 96 notes on keys 20 to 115 fill every voice. The 97th takes voice 0 while it is still loud and
// first fades it over 288 frames; its note-off at frame 50 arrives before the fade ends, so it is
// stored as pending_release.
TEST(SamplerVoices, AVoiceStolenWhileLoudFadesOverSixMillisecondsAndAnEarlyNoteOffReleasesItsNewNote) {
    Rig rig(one_zone({Articulation::Sustained{0.5}}));
    rig.samples.put(1, steady_recording(96000, 0.5f));
    std::vector<TimedNoteEvent> notes;
    for (std::uint64_t i = 0; i < sampler_voice_count; ++i) notes.push_back(timed_on(0, i + 1, 2000 + 100 * static_cast<std::int32_t>(i)));
    rig.run(10, notes);
    ASSERT_EQ(rig.busy_voices(), sampler_voice_count);

    rig.run(100, {timed_on(0, 500, 1000, 0.5f), timed_off(50, 500)});
    const SamplerVoice& stolen = rig.voice(0);
    EXPECT_EQ(stolen.note_id, 500u);
    EXPECT_EQ(stolen.stage, SamplerStage::fading);
    EXPECT_DOUBLE_EQ(stolen.fade_step, 1.0 / 288.0);
    ASSERT_TRUE(stolen.pending_release.has_value());
    std::vector<std::uint64_t> reported;
    rig.kernel.for_each_sounding_note([&](std::uint64_t id, double) { reported.push_back(id); });
    // A note whose release is already pending is not reported, although its sound has not started
    // yet.
    EXPECT_EQ(std::ranges::count(reported, 500u), 0);  // released already

    // After 300 frames in all, past the 288-frame fade, the new note on key 10 has started and its
    // stored release has begun at the articulation's own 0.5 s.
    rig.run(200);
    EXPECT_EQ(stolen.stage, SamplerStage::releasing);
    EXPECT_EQ(stolen.key, 10u);
    EXPECT_DOUBLE_EQ(stolen.release_coefficient, sampler_release_coefficient(0.5, rate));
    EXPECT_LT(stolen.level, 1.0);
}

// When an audition needs a stolen voice, its doubled release of 1 s is stored alongside the
// pending start, and it begins releasing once the fade ends.
TEST(SamplerSequencedNotes, AnAuditionOnAStolenVoiceReleasesAsItStarts) {
    Rig rig(one_zone({Articulation::Sustained{0.5}}));
    rig.samples.put(1, steady_recording(96000, 0.5f));
    std::vector<TimedNoteEvent> notes;
    for (std::uint64_t i = 0; i < sampler_voice_count; ++i)
        notes.push_back(timed_on(0, i + 1, 2000 + 100 * static_cast<std::int32_t>(i)));
    rig.run(10, notes);
    rig.run(10, {timed_on(0, 0, 1000, 1.0f, 4800u)});
    const SamplerVoice& stolen = rig.voice(0);
    ASSERT_TRUE(stolen.pending_start.has_value());
    EXPECT_EQ(stolen.pending_release, std::optional<double>(1.0));
    rig.run(400);
    EXPECT_EQ(stolen.stage, SamplerStage::releasing);
    EXPECT_DOUBLE_EQ(stolen.release_coefficient, sampler_release_coefficient(1.0, rate));
}

TEST(SamplerPiano, AKeyLetGoAtOnceGivesItsReleaseAtFullLevel) {
    // Before the first peaks are folded there is no initial peak to
    // compare with: the note is still at its initial level.
    Rig rig(piano());
    add_piano_samples(rig.samples);
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.run(10);
    rig.live(NoteEvent::note_off(6000));
    const SamplerVoice* release = rig.find_voice([](const SamplerVoice& v) { return v.release_recording; });
    ASSERT_TRUE(release);
    EXPECT_NEAR(release->gain, 1.0 * 1.0 * 0.5 * 0.8, 1e-6);
    const std::vector<float> out = rig.run(100);
    for (float x : out) ASSERT_TRUE(std::isfinite(x));
}

// Only note 11 is reported with its end of 4.5; note 12 is an audition and note 13 was let go at
// frame 50. Note 13 on key 64 still plays its release recording.
TEST(SamplerSequencedNotes, SoundingNotesAreReportedWithTheirEnds) {
    SampledInstrument instrument = piano();
    Rig rig(instrument);
    add_piano_samples(rig.samples);
    rig.run(100, {timed_on(0, 11, 6000, 1.0f, std::nullopt, 4.5), timed_on(0, 12, 6200, 1.0f, 480u),
                  timed_on(0, 13, 6400, 1.0f, std::nullopt, 6.0), timed_off(50, 13)});
    std::vector<std::pair<std::uint64_t, double>> reported;
    rig.kernel.for_each_sounding_note([&](std::uint64_t id, double end) { reported.emplace_back(id, end); });
    EXPECT_EQ(reported, (std::vector<std::pair<std::uint64_t, double>>{{11, 4.5}}));
    // Its release recording plays, but is no sequenced note.
    EXPECT_TRUE(rig.find_voice([](const SamplerVoice& v) { return v.release_recording && v.key == 64; }));

    // Ending the sequenced notes leaves none to report.
    rig.live(NoteEvent::end_sequenced_notes());
    reported.clear();
    rig.kernel.for_each_sounding_note([&](std::uint64_t id, double end) { reported.emplace_back(id, end); });
    EXPECT_TRUE(reported.empty());
}

// Playing the same events in chunks of 1, 17, 32 or 256 frames, with frames shifted into each
// chunk, must match the single 2400-frame call within 1e-5. More notes than voices are played, so
// steals, fades and pending note-offs run across chunk boundaries.
TEST(SamplerSequencedNotes, SplittingABlockChangesNothing) {
    SampledInstrument instrument = piano();
    instrument.zones.push_back(zone(2, 3000, 0, 4000, 0.0f, 0.5f, 0.7f));
    instrument.choke_groups = {{6000, 6300}};
    const auto sine = testing::float_recording(30000, 2, [](std::size_t c, std::size_t i) {
        return 0.4 * std::sin(0.031 * static_cast<double>(i) * (1.0 + 0.1 * static_cast<double>(c)));
    }, 44100);
    std::vector<TimedNoteEvent> events = {
        timed_on(0, 1, 6000),       timed_on(3, 2, 6700, 0.7f, 900u), timed_on(40, 3, 7200, 0.3f),
        timed_on(41, 4, 6300),      timed_off(500, 1),                timed_on(700, 5, 3500, 0.2f),
        timed_off(1000, 3),         timed_on(1100, 6, 9500),          timed_off(1150, 6),
    };
    // Enough notes to take loud voices: their fades and early note offs
    // cross call boundaries.
    for (std::uint64_t i = 0; i < 100; ++i)
        events.push_back(timed_on(1200 + 3 * i, 100 + i, 4000 + 37 * static_cast<std::int32_t>(i), 0.9f));
    events.push_back(timed_off(1520, 100));
    events.push_back(timed_off(1530, 198));
    // A stable sort keeps events that share a frame in the order they were added.
    std::ranges::stable_sort(events, {}, &TimedNoteEvent::frame);
    const std::size_t total = 2400;
    // Each rig is built the same way, bent 3 semitones before any note, so only the chunking
    // differs between runs.
    auto prepared = [&] {
        auto rig = std::make_unique<Rig>(instrument);
        add_piano_samples(rig->samples);
        rig->samples.put(2, sine);
        rig->samples.put(1, sine);
        rig->live(NoteEvent::pitch_bend(3.0f));
        return rig;
    };
    auto whole = prepared();
    const auto expected = whole->run_both(total, events);

    for (std::size_t size : {1u, 17u, 32u, 256u}) {
        auto split = prepared();
        std::vector<float> left, right;
        for (std::size_t start = 0; start < total; start += size) {
            // 2400 is not a multiple of 17 or 256, so their last chunk is shorter.
            const std::size_t n = std::min(size, total - start);
            std::vector<TimedNoteEvent> inside;
            for (TimedNoteEvent e : events) {
                // Only events inside this chunk are kept, with their frames made relative to its
                // start.
                if (e.frame < start || e.frame >= start + n) continue;
                e.frame -= start;
                inside.push_back(e);
            }
            const auto part = split->run_both(n, inside);
            left.insert(left.end(), part.left.begin(), part.left.end());
            right.insert(right.end(), part.right.begin(), part.right.end());
        }
        ASSERT_EQ(left.size(), expected.left.size());
        for (std::size_t i = 0; i < total; ++i) {
            ASSERT_NEAR(left[i], expected.left[i], 1e-5) << size << " at " << i;
            ASSERT_NEAR(right[i], expected.right[i], 1e-5) << size << " at " << i;
        }
    }
    // A peak above 1.0 shows that many voices were sounding together.
    EXPECT_GT(peak(expected.left, 1500), 1.0);
}

// A recording whose output bits a test fixes, with the digest it must give.
struct DigestCase {
    std::size_t channels;
    bool sixteen_bit;
    std::uint64_t digest;
};

// Two partials, the upper one sweeping, in half a second: short enough that
// the highest keys run off its end.
std::shared_ptr<const SampleData> digest_recording(const DigestCase& c) {
    // 24000 frames, half a second; channel 1's lower partial sits 0.7 Hz higher, so the two
    // channels differ.
    const auto floats = testing::float_recording(rate / 2, c.channels, [](std::size_t channel, std::size_t i) {
        const double t = static_cast<double>(i) / rate;
        return 0.4 * std::sin(2.0 * std::numbers::pi * (261.63 + 0.7 * static_cast<double>(channel)) * t) +
               0.1 * std::sin(2.0 * std::numbers::pi * 523.25 * t * t);
    });
    return c.sixteen_bit ? testing::as_int16(*floats) : floats;
}

// FNV-1a over the bits of a float.
void fold(std::uint64_t& digest, float value) {
    // The 32 bits of each float are xored in and then multiplied by the 64-bit FNV prime, so every
    // bit of every frame affects the result.
    digest = (digest ^ std::bit_cast<std::uint32_t>(value)) * 0x100000001b3u;
}

// The bits of many gliding voices over 16-bit and float recordings of one and
// two channels, some reaching their recording's end: a faster interpolation
// must give exactly these.
TEST(SamplerSound, GlidingVoicesGiveTheSameBits) {
    // Fixed expected digests: any change to the voice arithmetic, however small, changes them.
    const DigestCase cases[] = {
        {1, true, 9737075842905816639u},
        {2, true, 10484702536623684866u},
        {1, false, 5920107881774362981u},
        {2, false, 650706572651408366u},
    };
    constexpr std::size_t block = 256;
    for (const auto& c : cases) {
        TestSamples samples;
        samples.put(1, digest_recording(c));
        SampledInstrument instrument;
        for (std::int32_t octave = 0; octave < 4; ++octave) {
            // Four zones, one octave each from key 40; for octave 0 the range is 4000 to 5199 with
            // the root at 4600.
            const std::int32_t low = (40 + 12 * octave) * 100;
            instrument.zones.push_back({1, low + 600, low, low + 1199, 0.0f, 1.0f, 0.5f});
        }
        instrument.articulation = {Articulation::Sustained{0.4}};
        SamplerKernel kernel(std::make_shared<const SampledInstrument>(instrument), rate, block);
        EventContext context;
        context.samples = &samples;
        context.sample_rate = rate;
        // 48 notes on keys 40 to 87, one per key, fit within the 96 voices, so nothing is stolen.
        for (std::int32_t i = 0; i < 48; ++i) kernel.note_event(NoteEvent::note_on((40 + i) * 100, 0.8f), context);
        std::vector<float> left(block), right(block);
        std::uint64_t digest = 0xcbf29ce484222325u;
        // 48000 / 256 gives 187 blocks, almost a second, longer than the half-second recording, so
        // the highest keys run past its end.
        for (std::size_t b = 0; b < rate / block; ++b) {
            // The bend flips between +1 and −1 every block, so the glide never settles.
            kernel.note_event(NoteEvent::pitch_bend(b % 2 == 0 ? 1.0f : -1.0f), context);
            if (b == 100)
                for (std::int32_t i = 0; i < 48; i += 3) kernel.note_event(NoteEvent::note_off((40 + i) * 100), context);
            std::fill(left.begin(), left.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            ProcessContext process{left, right, {}, context, std::nullopt};
            kernel.process(process);
            for (std::size_t k = 0; k < block; ++k) {
                fold(digest, left[k]);
                fold(digest, right[k]);
            }
        }
        EXPECT_EQ(digest, c.digest) << c.channels << " channels, " << (c.sixteen_bit ? "16-bit" : "float");
    }
}

// The bits of voices that end every other way: stolen while loud (a fade,
// then the note waiting for it), replayed, released inside a block, all
// let go at once, and rendered where the right side is shorter than the
// left, so that only part of the block is written.
TEST(SamplerSound, FadedStolenAndCutShortVoicesGiveTheSameBits) {
    const DigestCase cases[] = {
        {1, true, 11374920568591546805u},
        {2, false, 12364425519489226989u},
    };
    constexpr std::size_t block = 256;
    for (const auto& c : cases) {
        SampledInstrument instrument;
        // Nine one-octave zones from key 20 cover every key the notes below use.
        for (std::int32_t octave = 0; octave < 9; ++octave) {
            const std::int32_t low = (20 + 12 * octave) * 100;
            instrument.zones.push_back({1, low + 600, low, low + 1199, 0.0f, 1.0f, 0.5f});
        }
        instrument.articulation = {Articulation::Sustained{0.05}};
        Rig rig(instrument, block);
        rig.samples.put(1, digest_recording(c));
        std::uint64_t id = 1;
        std::uint64_t digest = 0xcbf29ce484222325u;
        for (std::size_t b = 0; b < 120; ++b) {
            rig.live(NoteEvent::pitch_bend(b % 3 == 0 ? 2.0f : -0.5f));
            std::vector<TimedNoteEvent> events;
            // Three blocks of 36 notes give 108 notes for 96 voices, so the last ones steal voices
            // that are still loud.
            if (b < 3)  // 108 notes: the last ones take loud voices
                for (std::int32_t k = 0; k < 36; ++k)
                    events.push_back(timed_on(7 * k, id++, (24 + 36 * static_cast<std::int32_t>(b) + k) * 100, 0.7f));
            if (b == 10)  // keys played again fade their old notes
                for (std::int32_t k = 0; k < 12; ++k) events.push_back(timed_on(13 + 5 * k, id++, (30 + k) * 100));
            if (b == 20)
                for (std::uint64_t k = 1; k < 60; k += 2) events.push_back(timed_off(3 * k, k));
            // An audition of 3000 frames, longer than one block.
            if (b == 30) events.push_back(timed_on(101, id++, 6000, 0.5f, 3000u));
            if (b == 35)
                for (std::int32_t k = 0; k < 10; ++k) rig.live(NoteEvent::note_on((50 + 3 * k) * 100, 0.9f));
            if (b == 40) rig.live(NoteEvent::all_live_notes_off());
            if (b == 60) rig.live(NoteEvent::end_sequenced_notes());
            // Every fourth block the right buffer is 37 frames shorter than the left.
            std::vector<float> left(block, 0.0f), right(b % 4 == 1 ? block - 37 : block, 0.0f);
            ProcessContext process{left, right, events, rig.context, std::nullopt};
            rig.kernel.process(process);
            for (const float v : left) fold(digest, v);
            for (const float v : right) fold(digest, v);
        }
        EXPECT_EQ(digest, c.digest) << c.channels << " channels, " << (c.sixteen_bit ? "16-bit" : "float");
    }
}

// Pitches outside 0 to 12700 start nothing; bends of 25 and NaN are ignored, so the factor stays
// 1.0. A bend of 12 glides the factor to 2.0, within 2e^-5 after 1200 frames and within 1e-9 after
// 4800 more.
TEST(SamplerLiveNotes, BendsGlideAndOddKeysAndBendsAreIgnored) {
    Rig rig(one_zone());
    rig.samples.put(1, steady_recording(48000));
    rig.live(NoteEvent::note_on(12800, 1.0f));
    rig.live(NoteEvent::note_on(-1, 1.0f));
    EXPECT_EQ(rig.busy_voices(), 0u);
    rig.live(NoteEvent::pitch_bend(25.0f));
    rig.live(NoteEvent::pitch_bend(nan));
    rig.run(10);
    EXPECT_EQ(rig.kernel.pitch_factor(), 1.0);
    rig.live(NoteEvent::pitch_bend(12.0f));
    rig.run(1200);  // 25 ms: five glide time constants
    EXPECT_NEAR(rig.kernel.pitch_factor(), 2.0, 2.0 * std::exp(-5.0));
    rig.run(4800);
    EXPECT_NEAR(rig.kernel.pitch_factor(), 2.0, 1e-9);
}

// All-live-notes-off fades only live voices, over 3840 frames, while the sequenced note keeps
// playing.
TEST(SamplerLiveNotes, AllLiveNotesOffFadesLiveVoicesOverEightyMilliseconds) {
    Rig rig(one_zone());
    rig.samples.put(1, steady_recording(48000));
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.run(10, {timed_on(0, 40, 6500)});
    rig.live(NoteEvent::all_live_notes_off());
    EXPECT_EQ(rig.voice(0).stage, SamplerStage::fading);
    EXPECT_DOUBLE_EQ(rig.voice(0).fade_step, 1.0 / 3840.0);
    EXPECT_EQ(rig.voice(1).stage, SamplerStage::playing);  // sequenced
}

// Taking over moves the sounding voices and the pedal state out of the old kernel, leaving its
// voices idle. A kernel of another type is refused.
TEST(SamplerKernelState, TakeOverCarriesSoundingVoicesWithTheirOwnRecordings) {
    Rig old_rig(one_zone());
    old_rig.samples.put(1, steady_recording(48000, 0.5f));
    old_rig.live(NoteEvent::sustain_pedal(true));
    old_rig.live(NoteEvent::note_on(6000, 1.0f));
    old_rig.run(100);
    // The new instrument plays other recordings; the held note keeps its own.
    SampledInstrument other = one_zone();
    other.zones[0].sample = 2;
    SamplerKernel kernel(std::make_shared<const SampledInstrument>(other), rate, 256);
    EXPECT_TRUE(kernel.take_over(old_rig.kernel));
    EXPECT_TRUE(old_rig.kernel.voices()[0].is_idle());
    testing::BareInstrument bare;
    EXPECT_FALSE(kernel.take_over(bare));

    std::vector<float> left(64, 0.0f), right(64, 0.0f);
    ProcessContext process{left, right, {}, old_rig.context, std::nullopt};
    kernel.process(process);
    // The carried note still plays sample 1 at 0.5, although the new instrument's zone names
    // sample 2.
    EXPECT_NEAR(left[63], 0.5f, 1e-6);
    // The pedal came along: the key let go now stays held.
    kernel.note_event(NoteEvent::note_off(6000), old_rig.context);
    EXPECT_TRUE(kernel.voices()[0].held_by_pedal);
    EXPECT_EQ(&kernel.instrument(), &kernel.instrument());
    EXPECT_EQ(kernel.instrument().zones[0].sample, 2u);

    // Reset clears every voice and the pedal, so the following pedal-up finds nothing held and the
    // next block is silent.
    kernel.reset();
    EXPECT_TRUE(std::ranges::all_of(kernel.voices(), [](const SamplerVoice& v) {
        return v.is_idle() && !v.sample && !v.pending_start && v.note_id == 0 && !v.held_by_pedal;
    }));
    kernel.note_event(NoteEvent::sustain_pedal(false), old_rig.context);  // the pedal was cleared: no change
    std::ranges::fill(left, 0.0f);
    kernel.process(process);
    EXPECT_EQ(peak(left), 0.0);
}

// The voice holds its own share of the recording, so it plays on after the recording leaves the
// samples, and it drops that share once the recording ends.
TEST(SamplerShares, VoicesPlayOnAfterTheEngineLetsGoAndNeverDropTheLastShare) {
    Rig rig(one_zone());
    rig.samples.put(1, steady_recording(4800, 0.5f));
    rig.live(NoteEvent::note_on(6000, 1.0f));
    rig.run(100);
    // The engine removes the recording and hands its share to the feeder,
    // which keeps it while a voice still plays it.
    const std::shared_ptr<const SampleData> feeder = rig.samples.remove(1);
    // Two shares: the feeder's and the playing voice's.
    ASSERT_EQ(feeder.use_count(), 2);
    const std::vector<float> out = rig.run(200);
    EXPECT_NEAR(out[199], 0.5f, 1e-6);
    // The lookup now fails, so no second voice starts.
    rig.live(NoteEvent::note_on(6200, 1.0f));  // no longer in the samples: silent
    EXPECT_EQ(rig.busy_voices(), 1u);
    rig.run(4800);
    EXPECT_EQ(rig.busy_voices(), 0u);
    // With the voice idle the feeder holds the only share, so the recording is freed outside the
    // audio thread.
    EXPECT_EQ(feeder.use_count(), 1);  // the voice let go; the feeder frees it
}

#ifndef NDEBUG
// Only in debug builds: if the voice holds the last share when its 480-frame recording ends inside
// process, the kernel stops with a message containing "last share".
TEST(SamplerSharesDeathTest, DroppingTheLastShareOnTheAudioThreadStops) {
    EXPECT_DEATH(
        {
            Rig rig(one_zone());
            rig.samples.put(1, steady_recording(480, 0.5f));
            rig.live(NoteEvent::note_on(6000, 1.0f));
            (void)rig.samples.remove(1);  // nobody keeps it
            rig.run(960);
        },
        "last share");
}
#endif

}  // namespace
}  // namespace morvalet::devices
