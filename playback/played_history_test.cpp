/*
 * Tests phrase capture and history trimming on hand-built histories with fixed arrival instants,
 * comparing the clip's start, length and notes as exact rationals.
 */
#include "playback/played_history.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace morvalet::note_take {
namespace {

using namespace std::chrono_literals;
using rational::exact;
using Kind = PlayedEvent::Kind;

const model::ObjectId piano{1, 1};
const model::ObjectId bass{1, 2};
const Instant t0 = Instant{} + 1000s;

// Note-ons have full velocity 1.0f, which every expected note below shows as 127.
PlayedEvent on(std::int32_t key, Instant at, model::ObjectId track = piano) { return {Kind::NoteOn, key, 1.0f, false, track, at}; }
PlayedEvent off(std::int32_t key, Instant at, model::ObjectId track = piano) { return {Kind::NoteOff, key, 0, false, track, at}; }

const PlayheadSnapshot stopped{false, std::nullopt};
PlayheadSnapshot playing_at(Rational position) { return {true, position}; }

// Stopped transport at beat 10, 2 beats per second, 4/4.
std::optional<NoteClip> capture_while_stopped(const PlayedHistory& history) {
    // The first note-on lands at beat 10. With 4-beat bars the clip starts at 8, so note offsets
    // begin at 2.
    return capture_played(history, piano, exact(10, 1), 2.0, std::nullopt, exact(4, 1));
}

TEST(CapturePlayed, APhraseEndsAtAGapOfEightWholeSeconds) {
    struct Case {
        std::string name;
        std::chrono::nanoseconds gap;
        std::vector<TakeNote> notes;
        Rational start;
    };
    // With 8 s the truncated gap is 8, above 7, so only the 6200 phrase is taken. Its note-on
    // lands at 10 (offset 2), and its 0.25 s lasts half a beat.
    const std::vector<Case> cases = {
        {"8 s keeps what follows", 8s, {{exact(2, 1), exact(1, 2), 6200, 127}}, exact(8, 1)},
        // 2 beats per second: the second note starts 8.4 s after the first, at 26.8.
        {"7.9 s keeps both sides",
         7900ms,
         {{exact(2, 1), exact(1, 1), 6000, 127}, {exact(94, 5), exact(1, 2), 6200, 127}},
         exact(8, 1)},
    };
    for (const auto& c : cases) {
        PlayedHistory history;
        remember_played(history, on(6000, t0), stopped);
        remember_played(history, off(6000, t0 + 500ms), stopped);
        // Another track's notes inside the gap neither join nor split the phrase.
        remember_played(history, on(4800, t0 + 2s, bass), stopped);
        // The gap runs from the 6000 note-off, the last piano entry before this one; the bass
        // entry is filtered out before the walk back.
        remember_played(history, on(6200, t0 + 500ms + c.gap), stopped);
        remember_played(history, off(6200, t0 + 750ms + c.gap), stopped);
        const auto clip = capture_while_stopped(history);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->track, piano) << c.name;
        EXPECT_EQ(clip->start, c.start) << c.name;
        EXPECT_EQ(clip->notes, c.notes) << c.name;
    }
}

TEST(CapturePlayed, PlacesAPhrasePlayedWhileStoppedByElapsedTimeIn960ths) {
    PlayedHistory history;
    // A pedal before the first note-on is placed at the transport too.
    remember_played(history, {Kind::Pedal, 0, 0, true, piano, t0 - 1s}, stopped);
    remember_played(history, on(6000, t0), stopped);
    // 10 + 2 × 1.0014 beats is 11522.688 / 960, which rounds to 11523 / 960.
    remember_played(history, off(6000, t0 + 1001400us), stopped);
    remember_played(history, on(6400, t0 + 1001400us), stopped);  // still held at the end
    // Pedal up 1.5 s after the first note-on: 10 + 2 × 1.5 is beat 13.
    remember_played(history, {Kind::Pedal, 0, 0, false, piano, t0 + 1500ms}, stopped);
    const auto clip = capture_while_stopped(history);
    ASSERT_TRUE(clip);
    // Events run from 10 to 13, so the clip covers the bars from 8 to 16.
    EXPECT_EQ(clip->start, exact(8, 1));
    EXPECT_EQ(clip->length, exact(8, 1));
    // The pedal up at 13 ends the sustained note; the held one ends there too.
    const std::vector<TakeNote> expected = {{exact(2, 1), exact(3, 1), 6000, 127},
                                            {exact(1281, 320), exact(319, 320), 6400, 127}};
    // 6400 starts at 11523/960, which is 3843/960 = 1281/320 after beat 8. It ends at 13, that is
    // 957/960 = 319/320 later.
    EXPECT_EQ(clip->notes, expected);
}

TEST(CapturePlayed, KeepsTheSongPositionsOfAPhrasePlayedWhilePlaying) {
    PlayedHistory history;
    remember_played(history, on(7000, t0 - 1s), stopped);  // not playing: another phrase
    remember_played(history, on(6000, t0), playing_at(exact(20, 1)));
    remember_played(history, off(6000, t0 + 500ms), playing_at(exact(21, 1)));
    // Without a position the entry goes where the one before it went.
    remember_played(history, on(6200, t0 + 1s), {true, std::nullopt});
    remember_played(history, off(6200, t0 + 2s), playing_at(exact(22, 1)));
    // The switch from stopped to playing breaks the walk back. The transport position 5 is unused
    // because snapshots place everything.
    const auto clip = capture_played(history, piano, exact(5, 1), 2.0, std::nullopt, exact(4, 1));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->start, exact(20, 1));
    EXPECT_EQ(clip->length, exact(4, 1));
    // The positionless note-on reused 21, so 6200 spans 21 to 22, offset 1 from the start at 20.
    const std::vector<TakeNote> expected = {{exact(0, 1), exact(1, 1), 6000, 127}, {exact(1, 1), exact(1, 1), 6200, 127}};
    EXPECT_EQ(clip->notes, expected);
}

TEST(CapturePlayed, NothingWithoutANoteOnOrBeyondTheLastBeat) {
    PlayedHistory history;
    EXPECT_FALSE(capture_while_stopped(history));
    // A phrase with only a note-off has no note-on to start from.
    remember_played(history, off(6000, t0), stopped);
    EXPECT_FALSE(capture_while_stopped(history));
    // Another track's note-on does not count for piano.
    remember_played(history, on(6000, t0 + 1s, bass), stopped);
    EXPECT_FALSE(capture_while_stopped(history));

    remember_played(history, on(6000, t0 + 2s), stopped);
    remember_played(history, off(6000, t0 + 3s), stopped);
    // The piano note-off at t0 joins this phrase (gap 2 s) at the transport position. The later
    // note-off is 1 s after the note-on and lands at 9999998 + 2 = 10000000, the inclusive limit;
    // one beat further is refused.
    EXPECT_TRUE(capture_played(history, piano, exact(9999998, 1), 2.0, std::nullopt, exact(4, 1)));
    EXPECT_FALSE(capture_played(history, piano, exact(9999999, 1), 2.0, std::nullopt, exact(4, 1)));
}

TEST(RememberPlayed, ForgetsEventsOlderThanTenMinutesOnceANewerOneArrives) {
    PlayedHistory history;
    // Kinds other than note-on, note-off and pedal are never kept.
    remember_played(history, {Kind::Other, 0, 0, false, piano, t0}, stopped);
    EXPECT_TRUE(history.empty());
    remember_played(history, on(6000, t0), stopped);
    remember_played(history, off(6000, t0 + 600s), stopped);
    EXPECT_EQ(history.size(), 2u);  // exactly 600 s is kept
    // This arrival makes the first note-on 600.001 s old, so it alone is dropped.
    remember_played(history, on(6200, t0 + 600s + 1ms), stopped);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.front().event, off(6000, t0 + 600s));
}

TEST(RememberPlayed, KeepsTheNewestEntriesUpToTheLimit) {
    PlayedHistory history;
    // One entry over the limit pushes out the oldest, key 0.
    for (std::size_t i = 0; i <= max_history_entries; ++i)
        remember_played(history, on(static_cast<std::int32_t>(i), t0), stopped);
    ASSERT_EQ(history.size(), max_history_entries);
    EXPECT_EQ(history.front().event.key, 1);
}

}  // namespace
}  // namespace morvalet::note_take
