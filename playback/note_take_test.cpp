/*
 * Tests for turning played keyboard events into take notes and clips. Each step advances a
 * TakeClock to its position, under an optional loop, and the position advance_clock returns is
 * passed to record_event on the clock's take. wrapped_round_loop decides when a step back counts
 * as a wrap round the loop. close_held_notes, finish and make_clip turn what was recorded into
 * whole-bar clips.
 */
#include "playback/note_take.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace morvalet::note_take {
namespace {

using rational::exact;
using Kind = PlayedEvent::Kind;

Rational beats(std::int64_t numerator, std::uint64_t denominator = 1) { return exact(numerator, denominator); }

// Velocity 1.0 is expected to record as 127.
PlayedEvent on(std::int32_t key, float velocity = 1.0f) { return {Kind::NoteOn, key, velocity, false, {}, {}}; }
PlayedEvent off(std::int32_t key) { return {Kind::NoteOff, key, 0, false, {}, {}}; }
PlayedEvent pedal(bool down) { return {Kind::Pedal, 0, 0, down, {}, {}}; }
// Only moves the clock, as the studio does once per pass while recording.
PlayedEvent tick() { return {Kind::Other, 0, 0, false, {}, {}}; }

// A wrap needs the previous position inside the loop, its end included, and a step back of more
// than half the loop's length. From 31/4 to 17/4 in the loop from 4 to 8, the step is 7/2, which
// is more than 2, so it wraps; from 6 to 4 it is exactly 2, so it does not.
TEST(WrappedRoundLoop, JumpsBackByMoreThanHalfTheLoopFromInsideIt) {
    struct Case {
        Rational previous, current, start, end;
        bool wraps;
    };
    // The last case steps back by most + 2, which overflows std::int64_t.
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::vector<Case> cases = {
        {beats(31, 4), beats(17, 4), beats(4), beats(8), true},
        {beats(7), beats(6), beats(4), beats(8), false},
        {beats(6), beats(4), beats(4), beats(8), false},  // exactly half
        {beats(8), beats(4), beats(4), beats(8), true},
        {beats(9), beats(4), beats(4), beats(8), false},  // from outside the loop
        {beats(5), beats(5), beats(4), beats(8), false},
        {beats(5), beats(6), beats(4), beats(8), false},
        {beats(4), beats(3), beats(4), beats(4), true},  // an empty loop
        {beats(4), beats(-1000), beats(4), beats(4), true},
        // The step back does not fit a Rational: no wrap, although it would be one.
        {beats(most), beats(-2), beats(0), beats(most), false},
    };
    // The streamed positions name the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(wrapped_round_loop(c.previous, c.current, c.start, c.end), c.wraps)
            << rational::to_beats(c.previous) << " to " << rational::to_beats(c.current);
}

struct Step {
    Rational at;
    PlayedEvent event;
};

// still_sounding is the count of held plus sustained notes left once every step has run.
TEST(NoteTake, TurnsEventsIntoNotes) {
    struct Case {
        std::string name;
        std::optional<LoopRange> loop;
        std::vector<Step> steps;
        std::vector<TakeNote> notes;
        std::size_t still_sounding = 0;
    };
    const LoopRange two_bars{beats(0), beats(8)};
    const std::vector<Case> cases = {
        {"on and off together", {}, {{beats(2), on(6000)}, {beats(2), off(6000)}}, {{beats(2), beats(1, 960), 6000, 127}}},
        {"velocity rounds half away from zero, from 1 to 127",
         {},
         {{beats(0), on(6000, 0.5f)},
          {beats(0), on(6200, 0.0f)},
          {beats(0), on(6400, std::numeric_limits<float>::quiet_NaN())},
          {beats(0), on(6500, 2.0f)},
          {beats(1), off(6000)},
          {beats(1), off(6200)},
          {beats(1), off(6400)},
          {beats(1), off(6500)}},
         {{beats(0), beats(1), 6000, 64},
          {beats(0), beats(1), 6200, 1},
          {beats(0), beats(1), 6400, 1},
          {beats(0), beats(1), 6500, 127}}},
        {"a key struck twice ends the first note at the second",
         {},
         {{beats(0), on(6000)}, {beats(1), on(6000)}, {beats(2), off(6000)}},
         {{beats(0), beats(1), 6000, 127}, {beats(1), beats(1), 6000, 127}}},
        {"the pedal holds a released key",
         {},
         {{beats(0), pedal(true)}, {beats(1), on(6000)}, {beats(2), off(6000)}, {beats(3), pedal(false)}},
         {{beats(1), beats(2), 6000, 127}}},
        {"a sustained key struck again ends at the strike",
         {},
         {{beats(0), pedal(true)},
          {beats(1), on(6000)},
          {beats(2), off(6000)},
          {beats(3), on(6000)},
          {beats(4), off(6000)},
          {beats(5), pedal(false)}},
         {{beats(1), beats(2), 6000, 127}, {beats(3), beats(2), 6000, 127}}},
        {"a note off without its note on changes nothing",
         {},
         {{beats(0), off(6000)}, {beats(1), pedal(false)}},
         {}},
        {"a key held across the loop's end is split there",
         two_bars,
         {{beats(6), on(6000)}, {beats(79, 10), tick()}, {beats(1, 5), tick()}, {beats(1), off(6000)}},
         {{beats(6), beats(2), 6000, 127}, {beats(0), beats(1), 6000, 127}}},
        {"a sustained key is split by the loop too",
         two_bars,
         {{beats(5), pedal(true)}, {beats(6), on(6000)}, {beats(7), off(6000)}, {beats(1, 2), tick()}},
         {{beats(6), beats(2), 6000, 127}},
         1},
        {"a wobble back under 1/16 beat changes nothing",
         {},
         {{beats(2), on(6000)}, {beats(5, 2), tick()}, {beats(49, 20), off(6000)}},
         {{beats(2), beats(1, 2), 6000, 127}}},
        {"a larger step back ends the held notes at the last position",
         two_bars,
         {{beats(2), on(6000)}, {beats(3), on(6400)}, {beats(5, 2), off(6000)}, {beats(3), off(6400)}},
         {{beats(2), beats(1), 6000, 127}, {beats(3), beats(1, 960), 6400, 127}}},
    };
    for (const auto& c : cases) {
        TakeClock clock;
        for (const auto& step : c.steps) record_event(clock.take, advance_clock(clock, step.at, c.loop), step.event);
        EXPECT_EQ(clock.take.notes, c.notes) << c.name;
        // dropped counts notes past max_take_notes, and no case reaches that.
        EXPECT_EQ(clock.take.held.size() + clock.take.sustained.size(), c.still_sounding) << c.name;
        EXPECT_EQ(clock.take.dropped, 0u) << c.name;
    }
}

// The loop makes max_take_notes + 1 notes, so only the last one is dropped and the one at
// max_take_notes - 1 is kept last.
TEST(NoteTake, CountsNotesBeyondTheLimitAsDropped) {
    NoteTake take;
    for (std::size_t i = 0; i <= max_take_notes; ++i) {
        record_event(take, beats(static_cast<std::int64_t>(i)), on(6000));
        record_event(take, beats(static_cast<std::int64_t>(i)), off(6000));
    }
    EXPECT_EQ(take.notes.size(), max_take_notes);
    EXPECT_EQ(take.dropped, 1u);
    EXPECT_EQ(take.notes.back().start, beats(static_cast<std::int64_t>(max_take_notes) - 1));
}

// The key 6400 is released under the pedal and so is sustained, while 6000 and 6200 are still
// held. The held notes come out first, 6000 before 6200 although struck later, and closing leaves
// the pedal down.
TEST(NoteTake, ClosingEndsHeldThenSustainedNotesAndKeepsThePedal) {
    NoteTake take;
    record_event(take, beats(0), pedal(true));
    record_event(take, beats(0), on(6400));
    record_event(take, beats(1), off(6400));
    record_event(take, beats(1), on(6200));
    record_event(take, beats(1), on(6000));
    close_held_notes(take, beats(3));
    const std::vector<TakeNote> expected = {
        {beats(1), beats(2), 6000, 127}, {beats(1), beats(2), 6200, 127}, {beats(0), beats(3), 6400, 127}};
    EXPECT_EQ(take.notes, expected);
    EXPECT_TRUE(take.held.empty());
    EXPECT_TRUE(take.sustained.empty());
    EXPECT_TRUE(take.pedal_down);
}

// With bars of 4 beats, notes from 21/4 and the stop at 39/4 give a clip from bar 4 to 12, length
// 8, with note starts relative to it (21/4 - 4 = 5/4).
TEST(NoteTake, FinishingMakesAClipOfWholeBars) {
    const model::ObjectId track{1, 7};
    NoteTakeRecording recording{{}, {}, track};
    TakeClock& clock = recording.clock;
    record_event(clock.take, advance_clock(clock, beats(21, 4), {}), on(6400));
    record_event(clock.take, advance_clock(clock, beats(21, 4), {}), on(6000));
    record_event(clock.take, advance_clock(clock, beats(6), {}), off(6400));
    const auto clip = finish(recording, beats(39, 4), {}, beats(4));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->track, track);
    EXPECT_EQ(clip->start, beats(4));
    EXPECT_EQ(clip->length, beats(8));
    // Equal starts go by pitch; the held note ends at the stop.
    const std::vector<TakeNote> expected = {{beats(5, 4), beats(9, 2), 6000, 127}, {beats(5, 4), beats(3, 4), 6400, 127}};
    EXPECT_EQ(clip->notes, expected);
}

// Notes within beats 0 to 4 give a single bar, sorted by start, so the note at 1/2 comes first.
TEST(MakeClip, OneBarForNotesWithinTheFirstAndNoneWhereNoClipFits) {
    const std::vector<TakeNote> first_bar = {{beats(3), beats(1, 2), 6000, 90}, {beats(1, 2), beats(1), 6200, 90}};
    const auto clip = make_clip(first_bar, {}, beats(4));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->start, beats(0));
    EXPECT_EQ(clip->length, beats(4));
    EXPECT_EQ(clip->notes.front().pitch, 6200);

    // No clip results for no notes, a zero bar, a negative start, or an end past the std::int64_t
    // range.
    EXPECT_FALSE(make_clip({}, {}, beats(4)));
    EXPECT_FALSE(make_clip(first_bar, {}, beats(0)));
    EXPECT_FALSE(make_clip({{beats(-1), beats(1), 6000, 90}}, {}, beats(4)));
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    EXPECT_FALSE(make_clip({{beats(most - 1), beats(2), 6000, 90}}, {}, beats(4)));
    EXPECT_FALSE(relative_notes(first_bar, std::nullopt));
}

}  // namespace
}  // namespace morvalet::note_take
