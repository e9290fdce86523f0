/*
 * Tests the drum kit kernel through Rig, which owns a kernel and an EventContext and processes
 * freshly zeroed buffers on every call. Hits arrive either as timed events within a block, built
 * by hit(), or as live note events; both carry pitch_of(key) = key × 100. The checks cover the
 * decay and tone settings, sound lengths derived from the decay, silent keys, velocity scaling and
 * clamping, closed-hat chokes and voice stealing. They also cover filter coefficients, ignored
 * note offs, noise seeded by hit count, block splitting, odd sample rates, take_over, reset and a
 * digest of exact output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "devices/blueprint.hpp"
#include "devices/drum_kit_blueprint.hpp"
#include "devices/drum_kit_kernel.hpp"
#include "devices/output_digest_for_tests.hpp"
#include "devices/synth_kernel.hpp"

namespace morvalet::devices {
namespace drum_kit_test {

// At 48 kHz the 4 ms choke fade is 192 frames.
constexpr std::uint32_t rate = 48000;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

KernelValue number(double value) { return KernelValue::of_number(value); }

// Pitches run 100 per key, so key 36 is 3600. Pitches 12800 and −1 lie outside keys 0 to 127 and
// are dropped.
std::int32_t pitch_of(int key) { return key * 100; }

// A note-on at `frame` within the block with note id `id`; the other fields are the same for every
// hit.
TimedNoteEvent hit(std::uint64_t frame, std::uint64_t id, int key, float velocity = 1.0f) {
    return {std::nullopt, frame, id, 8.0, 0, pitch_of(key), velocity, TimedNoteEventKind::note_on};
}

// A drum kit with its engine context; the buffers are cleared before every
// call, as the engine clears them before an instrument renders.
struct Rig {
    // A rate of 0 is passed through unchanged; the kernel itself raises it to 1.
    explicit Rig(std::uint32_t r = rate) : kernel(r) { context.sample_rate = r; }

    // Every call gets new zeroed buffers, so each output holds only what this call added. The kit
    // adds the same mono sample to both sides, and the left == right check enforces that on every
    // run.
    std::vector<float> run(std::size_t frames, std::vector<TimedNoteEvent> events = {}) {
        std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
        ProcessContext process{left, right, events, context, std::nullopt};
        kernel.process(process);
        EXPECT_EQ(left, right);  // mono, added equally to both sides
        return left;
    }
    void live(const NoteEvent& event) { kernel.note_event(event, context); }
    std::size_t busy_voices() const {
        return std::ranges::count_if(kernel.voices(), [](const DrumVoice& v) { return v.active; });
    }

    DrumKitKernel kernel;
    EventContext context;
};

// Largest magnitude over [from, to), clipped to the signal's length; 0 for an empty range.
double peak(const std::vector<float>& signal, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double p = 0.0;
    for (std::size_t i = from; i < std::min(to, signal.size()); ++i)
        p = std::max(p, std::fabs(double(signal[i])));
    return p;
}

// Index of the last nonzero sample, or −1 when all are zero. Counting down with i-- > 0 still
// tests index 0 without wrapping.
std::ptrdiff_t last_sounding(const std::vector<float>& signal) {
    for (std::size_t i = signal.size(); i-- > 0;)
        if (signal[i] != 0.0f) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Both settings start at 0.5 and take numbers from 0 to 1. NaN, infinities, values just outside
// the range, and choice or toggle values are refused, as is any number other than 201 and 202.
// Refusals keep the last accepted values.
TEST(DrumKitParameters, DecayAndToneTakeNumbersFromZeroToOne) {
    DrumKitKernel kernel(rate);
    EXPECT_EQ(kernel.decay(), 0.5f);
    EXPECT_EQ(kernel.tone(), 0.5f);
    EXPECT_TRUE(kernel.set_parameter(201, number(0.0)));
    EXPECT_TRUE(kernel.set_parameter(202, number(1.0)));
    EXPECT_EQ(kernel.decay(), 0.0f);
    EXPECT_EQ(kernel.tone(), 1.0f);
    for (const KernelValue& bad : {number(nan), number(inf), number(-0.01), number(1.01),
                                   KernelValue::of_choice(1), KernelValue::of_toggle(true)}) {
        EXPECT_FALSE(kernel.set_parameter(201, bad));
        EXPECT_FALSE(kernel.set_parameter(202, bad));
    }
    EXPECT_FALSE(kernel.set_parameter(203, number(0.5)));
    EXPECT_FALSE(kernel.set_parameter(101, number(0.5)));
    EXPECT_EQ(kernel.decay(), 0.0f);
    EXPECT_EQ(kernel.tone(), 1.0f);
}

// Every call returns the same shared blueprint object, and instantiate applies the planned
// settings 201 and 202 to the kernel it builds. A kit has no latency and no meter.
TEST(DrumKitBlueprint, BuildsKitsWithTheirSettings) {
    const SharedBlueprint blueprint = shared_drum_kit_blueprint();
    EXPECT_EQ(blueprint, shared_drum_kit_blueprint());
    EXPECT_EQ(debug_text(*blueprint), "DrumKitBlueprint");
    EXPECT_TRUE(blueprint->same_type(DrumKitBlueprint()));
    const PlannedDevice device{{{number(0.25), 201}, {number(0.75), 202}}, blueprint};
    std::unique_ptr<Kernel> kernel = instantiate(device, rate, 256);
    DrumKitKernel* kit = same_type_as<DrumKitKernel>(*kernel);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->decay(), 0.25f);
    EXPECT_EQ(kit->tone(), 0.75f);
    EXPECT_EQ(kit->latency(), 0);
    EXPECT_FALSE(kit->meter().has_value());
}

// Each sound starts at once on its key and ends when its length has passed:
// the last sounding frame is the last whose time since the hit does not
// exceed the length.
TEST(DrumKitSounds, EachDrumSoundsOnItsKeyAndEndsAfterItsLength) {
    struct Case {
        int key;
        double decay;
        double seconds;
    };
    // Lengths follow the decay setting d. Kick: 2.2 × (0.5d + 0.18), so 0.946 s at 0.5 and 0.396 s
    // at 0. Snare: 2 × (0.2d + 0.12). Clap: a fixed 0.5 s. Closed hat: 2.5 × (0.03d + 0.035), so
    // 0.125 s at 0.5. Open hat: 2.5 × (0.35d + 0.2).
    const Case cases[] = {
        {36, 0.5, 2.2 * 0.43}, {36, 0.0, 0.396},  {38, 0.5, 2 * 0.22},    {38, 1.0, 2 * 0.32},
        {39, 0.5, 0.5},        {42, 0.5, 0.125},  {42, 0.0, 0.0875},      {46, 0.5, 2.5 * 0.375},
        {46, 1.0, 2.5 * 0.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " decay " << c.decay);
        Rig rig;
        ASSERT_TRUE(rig.kernel.set_parameter(201, number(c.decay)));
        rig.live(NoteEvent::note_on(pitch_of(c.key), 1.0f));
        EXPECT_EQ(rig.busy_voices(), 1u);
        // A tenth of a second beyond the length, so the voice has ended within the run.
        const std::size_t length = static_cast<std::size_t>((c.seconds + 0.1) * rate);
        const std::vector<float> out = rig.run(length);
        EXPECT_EQ(rig.busy_voices(), 0u);
        // Loud within the first 10 ms, yet below 0.8: the full-velocity loudness factor is (0.8 +
        // 0.2) × 0.55 = 0.55.
        EXPECT_GT(peak(out, 0, 480), 0.05);
        EXPECT_LT(peak(out), 0.8);
        // The voice ends on the first frame whose time exceeds the length. The last sound
        // therefore falls within a frame of seconds × rate, 45408 for the kick at 0.5.
        EXPECT_NEAR(static_cast<double>(last_sounding(out)), c.seconds * rate, 1.0);
        // It decays: the last tenth is far quieter than the start.
        const auto tenth = static_cast<std::size_t>(c.seconds * rate * 0.9);
        EXPECT_LT(peak(out, tenth), 0.2 * peak(out, 0, tenth));
    }
}

// Keys 0 to 127 without a drum take a note id and advance the hit count but start nothing. Pitches
// outside that range are dropped before either happens. Nine live hits thus leave both the count
// and the next note id at 9, and of the three timed hits only key 44 counts.
TEST(DrumKitSounds, OtherKeysAreSilentButCountAsHits) {
    Rig rig;
    for (int key : {0, 35, 37, 40, 44, 45, 47, 60, 127}) rig.live(NoteEvent::note_on(pitch_of(key), 1.0f));
    EXPECT_EQ(rig.kernel.hit_count(), 9u);
    rig.live(NoteEvent::note_on(12800, 1.0f));  // key 128
    rig.live(NoteEvent::note_on(-1, 1.0f));     // key −1
    EXPECT_EQ(rig.kernel.hit_count(), 9u);
    EXPECT_EQ(rig.context.next_note_id, 9u);
    const std::vector<float> out = rig.run(4800, {hit(0, 50, 44), hit(10, 51, 128), hit(20, 52, -1)});
    EXPECT_EQ(peak(out), 0.0);
    EXPECT_EQ(rig.busy_voices(), 0u);
    EXPECT_EQ(rig.kernel.hit_count(), 10u);
}

TEST(DrumKitSounds, LouderHitsAreLouderAndOddVelocitiesStayBounded) {
    Rig soft, loud, odd;
    const std::vector<float> a = soft.run(4800, {hit(0, 1, 38, 0.0f)});
    const std::vector<float> b = loud.run(4800, {hit(0, 1, 38, 1.0f)});
    // Same noise, scaled by 0.2 against 1.0.
    for (std::size_t i = 0; i < a.size(); i += 97) EXPECT_NEAR(a[i] * 5.0, b[i], 1e-5);
    odd.live(NoteEvent::note_on(pitch_of(36), std::numeric_limits<float>::quiet_NaN()));
    // A NaN velocity becomes 0, 1e30 is clamped to 1 and −infinity to 0, so every sample stays
    // finite.
    const std::vector<float> c = odd.run(4800, {hit(0, 9, 46, 1e30f), hit(5, 10, 39, -inf)});
    EXPECT_TRUE(std::ranges::all_of(c, [](float x) { return std::isfinite(x); }));
    EXPECT_LT(peak(c), 1.0);
}

TEST(DrumKitChoke, ClosedHatFadesRingingOpenHatsOutOverFourMilliseconds) {
    Rig rig;
    // Open hats at frames 0 and 1 and a snare at 2 take voices 0, 1 and 2.
    rig.run(480, {hit(0, 1, 46), hit(1, 2, 46), hit(2, 3, 38)});
    ASSERT_EQ(rig.busy_voices(), 3u);
    // The closed hat takes voice 3 and chokes only the ringing open hats. The fade steps down
    // 1/192 per frame, and 100 frames have played since.
    rig.run(100, {hit(0, 4, 42)});
    const std::span<const DrumVoice, drum_voice_count> voices = rig.kernel.voices();
    EXPECT_TRUE(voices[0].choking && voices[1].choking);
    EXPECT_FALSE(voices[2].choking);  // the snare rings on
    EXPECT_FALSE(voices[3].choking);
    // After 100 steps the gain is 1 − 100/192, under the bound.
    EXPECT_LT(voices[0].choke_gain, 1.0 - 99.0 / 192.0 + 1e-9);
    rig.run(88);
    EXPECT_TRUE(voices[0].active);  // 188 of the fade's 192 frames
    // Eight more frames pass the 192nd step, where the gain reaches zero and both open hats end;
    // the snare and the closed hat go on.
    rig.run(8);
    EXPECT_FALSE(voices[0].active);
    EXPECT_FALSE(voices[1].active);
    EXPECT_TRUE(voices[2].active);
    EXPECT_TRUE(voices[3].active);

    // An open hat struck after the closed hat is not choked by it, and a
    // second closed hat leaves a choke already running as it is.
    Rig later;
    // The closed hat at frame 0 takes voice 0 and the open hat at frame 10 takes voice 1. A choke
    // starts only when a closed hat is struck, so the later open hat rings on.
    later.run(480, {hit(0, 1, 42), hit(10, 2, 46)});
    EXPECT_FALSE(later.kernel.voices()[1].choking);
    // This closed hat chokes voice 1, whose gain falls by 1/192 on each of the 10 frames.
    later.run(10, {hit(0, 3, 42)});
    const double gain = later.kernel.voices()[1].choke_gain;
    // The next closed hat finds voice 1 already choking and leaves its gain alone. One frame later
    // the gain is exactly one step lower, not back at 1.
    later.run(1, {hit(0, 4, 42)});
    EXPECT_DOUBLE_EQ(later.kernel.voices()[1].choke_gain, gain - 1.0 / 192.0);
}

TEST(DrumKitVoices, SeventeenthHitTakesTheVoiceWithTheSmallestNoteId) {
    Rig rig;
    std::vector<TimedNoteEvent> hits;
    // Sixteen kicks fill every voice with ids from 100 upward, except voice 5, whose id is 3.
    for (std::uint64_t i = 0; i < 16; ++i) hits.push_back(hit(i, i == 5 ? 3 : 100 + i, 36));
    // The seventeenth hit, at frame 20, finds no free voice and takes the one with the smallest
    // note id, voice 5. It then plays the remaining 80 frames of the block.
    hits.push_back(hit(20, 400, 38));
    rig.run(100, hits);
    EXPECT_EQ(rig.busy_voices(), 16u);
    EXPECT_EQ(rig.kernel.voices()[5].note_id, 400u);
    EXPECT_EQ(rig.kernel.voices()[5].key, 38);
    EXPECT_EQ(rig.kernel.voices()[5].frames_played, 80u);
    EXPECT_EQ(rig.kernel.voices()[0].note_id, 100u);
}

TEST(DrumKitFilter, ToneSetsTheFilterWithinFortyFivePercentOfTheRate) {
    DrumKitKernel kernel(rate);
    ASSERT_TRUE(kernel.set_parameter(202, number(1.0)));
    // With tone 1: snare 1800 + 4000 = 5800 Hz, clap 900 + 900 = 1800 Hz, hats 5000 + 4000 = 9000
    // Hz. The kick has no filter and reports 0.
    EXPECT_EQ(kernel.filter_frequency(38), 5800.0);
    EXPECT_EQ(kernel.filter_frequency(39), 1800.0);
    EXPECT_EQ(kernel.filter_frequency(42), 9000.0);
    EXPECT_EQ(kernel.filter_frequency(36), 0.0);
    // At 8 kHz the hats' 9000 Hz is capped at 0.45 × 8000 = 3600 Hz, keeping the tangent's
    // argument below a quarter turn.
    DrumKitKernel slow(8000);
    ASSERT_TRUE(slow.set_parameter(202, number(1.0)));
    EXPECT_EQ(slow.filter_frequency(42), 3600.0);
    EXPECT_EQ(slow.filter_frequency(46), 3600.0);

    Rig rig;
    ASSERT_TRUE(rig.kernel.set_parameter(202, number(1.0)));
    // The snare on voice 0 gets its coefficients from g = tan(π·5800/48000) and k = 2 − 1.94 ×
    // 0.2. The kick on voice 1 keeps the default coefficients, because trigger sets them only for
    // filtered keys.
    rig.run(10, {hit(0, 1, 38), hit(0, 2, 36)});
    const DrumVoice& snare = rig.kernel.voices()[0];
    const double g = std::tan(std::numbers::pi * 5800.0 / rate);
    EXPECT_DOUBLE_EQ(snare.k, 2.0 - 1.94 * static_cast<double>(0.2f));
    EXPECT_DOUBLE_EQ(snare.a1, 1.0 / ((snare.k + g) * g + 1.0));
    EXPECT_DOUBLE_EQ(snare.a3, g * g * snare.a1);
    const DrumVoice& kick = rig.kernel.voices()[1];  // the kick uses no filter
    EXPECT_EQ(kick.k, 2.0);
    EXPECT_EQ(kick.a1, 1.0);
    EXPECT_EQ(kick.ic1, 0.0);
}

// Sequenced note offs, the end of sequenced notes, and live note-off, pedal and all-off events
// change nothing. The same three hits give bit-identical output with or without them, in this
// block and in the next.
TEST(DrumKitNotes, NoteOffsAndEndingSequencedNotesLeaveDrumsRinging) {
    Rig plain, stopped;
    const std::vector<TimedNoteEvent> hits = {hit(0, 1, 36), hit(0, 2, 46), hit(3, 3, 39)};
    const std::vector<float> a = plain.run(2400, hits);
    std::vector<TimedNoteEvent> with_stops = hits;
    with_stops.push_back({std::nullopt, 100, 1, 8.0, 0, pitch_of(36), 0.0f, TimedNoteEventKind::note_off});
    with_stops.push_back({std::nullopt, 200, 0, 8.0, 0, 0, 0.0f, TimedNoteEventKind::end_all_sequenced});
    const std::vector<float> b = stopped.run(2400, with_stops);
    for (const NoteEvent& event : {NoteEvent::note_off(pitch_of(36)), NoteEvent::end_sequenced_notes(),
                                   NoteEvent::all_live_notes_off(), NoteEvent::sustain_pedal(true)})
        stopped.live(event);
    EXPECT_EQ(a, b);
    EXPECT_EQ(plain.run(2400), stopped.run(2400));
    // After 4800 frames (0.1 s) the kick, open hat and clap are all still ringing.
    EXPECT_EQ(stopped.busy_voices(), 3u);
    int reported = 0;
    stopped.kernel.for_each_sounding_note([&](std::uint64_t, double) { ++reported; });
    EXPECT_EQ(reported, 0);  // so the engine never schedules note offs for them
}

// The noise seed comes from the hit count alone. b uses other note ids and another next id yet
// matches a. c's one silent key-44 hit shifts every later seed and changes the output.
TEST(DrumKitNotes, TheNoiseDependsOnlyOnTheHitCount) {
    Rig a, b, c;
    const std::vector<TimedNoteEvent> hits = {hit(0, 7, 38), hit(30, 8, 42), hit(60, 9, 39)};
    b.context.next_note_id = 500;  // other note ids, same hits
    std::vector<TimedNoteEvent> other_ids = hits;
    for (TimedNoteEvent& event : other_ids) event.note_id += 1000;
    c.live(NoteEvent::note_on(pitch_of(44), 1.0f));  // one silent hit first
    c.run(10);
    const std::vector<float> first = a.run(4800, hits);
    EXPECT_EQ(first, b.run(4800, other_ids));
    EXPECT_NE(first, c.run(4800, hits));
}

// The 1024 frames are cut into chunks of 1, 17, 32 or 256, with each event moved into its chunk
// and rebased. The chunked output must match the whole-block output bit for bit. The decays' exact
// recomputation every 64 frames counts from each hit's start, not from block boundaries.
TEST(DrumKitProcess, SplittingABlockChangesNothing) {
    const std::vector<TimedNoteEvent> hits = {hit(0, 1, 36), hit(5, 2, 46), hit(40, 3, 38),
                                              hit(200, 4, 42), hit(201, 5, 39), hit(700, 6, 46)};
    Rig whole;
    const std::vector<float> expected = whole.run(1024, hits);
    for (std::size_t chunk : {1u, 17u, 32u, 256u}) {
        SCOPED_TRACE(chunk);
        Rig split;
        std::vector<float> got;
        for (std::size_t start = 0; start < expected.size(); start += chunk) {
            const std::size_t n = std::min(chunk, expected.size() - start);
            std::vector<TimedNoteEvent> inside;
            for (TimedNoteEvent event : hits) {
                if (event.frame < start || event.frame >= start + n) continue;
                event.frame -= start;
                inside.push_back(event);
            }
            const std::vector<float> part = split.run(n, inside);
            got.insert(got.end(), part.begin(), part.end());
        }
        EXPECT_EQ(got, expected);
    }
}

// The block is as long as the left channel, 64 frames, but writes stop at the right channel's 40.
TEST(DrumKitProcess, EventsPastTheBlockPlayAtItsEndAndWritesStopAtTheShorterChannel) {
    Rig rig, reference;
    std::vector<float> left(64, 0.0f), right(40, 0.0f);
    // Events are handled in list order. The kick at frame 10 takes voice 0. The snare at 1000 is
    // clamped to frame 64 and struck after the whole block is rendered, on voice 1. The closed hat
    // listed last, at frame 5, cannot go back and is also struck at 64, on voice 2.
    const std::vector<TimedNoteEvent> late = {hit(10, 1, 36), hit(1000, 2, 38), hit(5, 3, 42)};
    ProcessContext process{left, right, late, rig.context, std::nullopt};
    rig.kernel.process(process);
    EXPECT_EQ(rig.busy_voices(), 3u);
    // The snare was struck at the end of the block, after the closed hat
    // that was listed later but came no earlier.
    EXPECT_EQ(rig.kernel.voices()[1].frames_played, 0u);
    EXPECT_EQ(rig.kernel.voices()[2].frames_played, 0u);
    const std::vector<float> expected = reference.run(64, {hit(10, 1, 36)});
    // The first 40 samples of the right channel hold only the kick. Past 40 nothing is written,
    // although the kick still advances through frame 63.
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(right[i], expected[i]);
    for (std::size_t i = 40; i < 64; ++i) EXPECT_EQ(left[i], 0.0f);
}

TEST(DrumKitProcess, EveryRatePlaysBoundedHits) {
    // Rate 0 is raised to 1. At rates of 1 and 100 the filter frequency is limited to 0.45 × rate,
    // so the tangent stays finite and every sample stays bounded.
    for (std::uint32_t r : {0u, 1u, 100u, 8000u, 192000u}) {
        SCOPED_TRACE(r);
        Rig rig(r);
        ASSERT_TRUE(rig.kernel.set_parameter(202, number(1.0)));
        const std::vector<float> out =
            rig.run(4800, {hit(0, 1, 36), hit(1, 2, 38), hit(2, 3, 39), hit(3, 4, 46), hit(9, 5, 42)});
        EXPECT_TRUE(std::ranges::all_of(out, [](float x) { return std::isfinite(x); }));
        EXPECT_LT(peak(out), 2.0);
    }
}

TEST(DrumKitKernelState, TakeOverMovesRingingHitsAndKeepsItsOwnSettings) {
    Rig old, reference;
    const std::vector<TimedNoteEvent> hits = {hit(0, 1, 36), hit(10, 2, 46), hit(20, 3, 39)};
    old.run(960, hits);
    reference.run(960, hits);

    SynthKernel synth(rate);
    // take_over refuses a kernel of another type in either direction and leaves the kit's voices
    // where they were.
    EXPECT_FALSE(old.kernel.take_over(synth));
    EXPECT_FALSE(synth.take_over(old.kernel));
    EXPECT_EQ(old.busy_voices(), 3u);

    Rig fresh;
    ASSERT_TRUE(fresh.kernel.set_parameter(202, number(0.9)));
    // The fresh kit keeps its own tone but swaps in the old voices and continues the hit count.
    // The ringing hits keep the coefficients they were struck with, so the output matches the
    // reference despite tone 0.9.
    EXPECT_TRUE(fresh.kernel.take_over(old.kernel));
    EXPECT_EQ(fresh.kernel.tone(), 0.9f);
    EXPECT_EQ(fresh.kernel.hit_count(), 3u);
    EXPECT_EQ(fresh.busy_voices(), 3u);
    EXPECT_EQ(old.busy_voices(), 0u);
    EXPECT_EQ(fresh.run(2400), reference.run(2400));
    // The next hit is seeded as the old kernel's fourth would have been.
    fresh.kernel.set_parameter(202, number(0.5));
    EXPECT_EQ(fresh.run(2400, {hit(0, 4, 42)}), reference.run(2400, {hit(0, 4, 42)}));
}

TEST(DrumKitKernelState, ResetSilencesAndKeepsSettings) {
    Rig rig;
    ASSERT_TRUE(rig.kernel.set_parameter(201, number(0.2)));
    rig.run(480, {hit(0, 1, 36), hit(0, 2, 46)});
    // Reset ends every voice and clears its note id but keeps the decay setting, so the next run
    // is silent.
    rig.kernel.reset();
    EXPECT_EQ(rig.busy_voices(), 0u);
    EXPECT_TRUE(std::ranges::all_of(rig.kernel.voices(), [](const DrumVoice& v) { return v.note_id == 0; }));
    EXPECT_EQ(rig.kernel.decay(), 0.2f);
    EXPECT_EQ(peak(rig.run(480)), 0.0);
}

// The exact output of a busy pattern fixed as digests of the sample bits, so
// that a faster kit is known to sound the same: every key at several
// velocities, closed hats choking open ones, more hits than voices.
TEST(DrumKitSounds, BusyPatternsKeepTheirExactOutput) {
    struct Case {
        double decay, tone;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {0.5, 0.5, 1349555742403573743u}, {0.0, 1.0, 703608681392433709u}, {1.0, 0.0, 3243828913163332055u}};
    // 240 blocks of 256 frames, 61440 in all; hits stop after frame 50000.
    constexpr std::size_t block = 256;
    constexpr int keys[] = {36, 42, 38, 46, 39, 42, 44, 36, 46, 46, 38, 42};
    for (const Case& c : cases) {
        Rig rig;
        ASSERT_TRUE(rig.kernel.set_parameter(201, number(c.decay)));
        ASSERT_TRUE(rig.kernel.set_parameter(202, number(c.tone)));
        std::uint64_t digest = testing::empty_output_digest;
        std::uint64_t id = 1;
        for (std::size_t b = 0; b < 240; ++b) {
            std::vector<TimedNoteEvent> events;
            // A hit every 90 frames, two at once every 450.
            for (std::size_t f = 0; f < block; ++f) {
                const std::size_t at = b * block + f;
                if (at % 90 != 0 || at > 50000) continue;
                const std::size_t n = at / 90;
                // Velocity takes ten steps from 0.1 to 0.91 as (7n mod 10) runs over 0 to 9. Every
                // fifth hit adds a second one on keys[(5n + 3) mod 12].
                const float velocity = 0.1f + 0.9f * static_cast<float>((n * 7) % 10) / 10.0f;
                events.push_back(hit(f, id++, keys[n % std::size(keys)], velocity));
                if (n % 5 == 0) events.push_back(hit(f, id++, keys[(n * 5 + 3) % std::size(keys)], velocity));
            }
            std::vector<float> left(block, 0.0f), right(block, 0.0f);
            ProcessContext process{left, right, events, rig.context, std::nullopt};
            rig.kernel.process(process);
            // Each block's two channels are folded into the running digest.
            testing::fold_output(digest, left, right);
        }
        EXPECT_EQ(digest, c.digest) << "decay " << c.decay << ", tone " << c.tone;
    }
}

}  // namespace
}  // namespace morvalet::devices
