#pragma once
// Notes played live become clip notes here: the recorder pairs note-ons with
// note-offs and honours the sustain pedal, the take's clock keeps positions
// moving forward across loop wraps, and a finished take becomes a clip that
// starts and ends on bar lines. Every position is exact: beats as Rational,
// with checked arithmetic; an overflow gives no clip, never a stop.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "model/object_id.hpp"
#include "units/rational.hpp"

namespace morvalet::note_take {

using units::Rational;
using Instant = std::chrono::steady_clock::time_point;

// The most notes one take keeps; the rest are counted in `dropped`.
inline constexpr std::size_t max_take_notes = 50000;

// One event as an input delivered it. `key` is the note's pitch in cents,
// the unit of the song's notes.
struct PlayedEvent {
    enum class Kind : std::uint8_t { NoteOn, NoteOff, Pedal, Other };
    Kind kind = Kind::Other;
    std::int32_t key = 0;
    float velocity = 0;      // 0 to 1, note on only
    bool pedal_down = false;  // pedal only
    model::ObjectId track{};
    Instant arrived{};
    friend bool operator==(const PlayedEvent&, const PlayedEvent&) = default;
};

struct TakeNote {
    Rational start;
    Rational length;  // always positive
    std::int32_t pitch = 0;
    std::uint8_t velocity = 1;  // 1 to 127
    friend bool operator==(const TakeNote&, const TakeNote&) = default;
};

// A key that is down, or released while the pedal holds it.
struct SoundingKey {
    Rational start;
    std::uint8_t velocity = 1;
    friend bool operator==(const SoundingKey&, const SoundingKey&) = default;
};

struct NoteTake {
    std::vector<TakeNote> notes;  // at most max_take_notes
    std::map<std::int32_t, SoundingKey> held;
    std::map<std::int32_t, SoundingKey> sustained;
    std::uint64_t dropped = 0;
    bool pedal_down = false;
};

// The position of the last event placed in the take, and the take.
struct TakeClock {
    std::optional<Rational> last;
    NoteTake take;
};

struct LoopRange {
    Rational start;
    Rational end;
};

// What the studio keeps while it records notes onto an armed track.
struct NoteTakeRecording {
    TakeClock clock;
    Instant started{};
    model::ObjectId track{};
};

// A finished take or capture: notes sorted by start, then pitch, relative to
// the clip's start; start and length in whole bars.
struct NoteClip {
    std::vector<TakeNote> notes;
    model::ObjectId track{};
    Rational start;
    Rational length;
    friend bool operator==(const NoteClip&, const NoteClip&) = default;
};

// Whether playback moving from `previous` to `current` went round the loop:
// it was inside [start, end] and jumped back by more than half the loop's
// length. False wherever the exact arithmetic overflows.
bool wrapped_round_loop(Rational previous, Rational current, Rational loop_start, Rational loop_end);

// Appends one note ending at `end`; a length that is not positive or does not
// fit becomes 1/960 beat. A full take counts the note as dropped.
void finish_note(NoteTake& take, std::int32_t key, Rational start, std::uint8_t velocity, Rational end);

void record_event(NoteTake& take, Rational position, const PlayedEvent& event);

// Ends every held note, then every sustained one, in key order, at
// `position`; the pedal stays as it is.
void close_held_notes(NoteTake& take, Rational position);

// The position to place the next event at: a loop wrap splits the sounding
// notes at the loop's ends, a wobble back of at most 1/16 beat is ignored,
// and a larger step back (a seek) ends the sounding notes where they were.
Rational advance_clock(TakeClock& clock, Rational position, const std::optional<LoopRange>& loop);

std::optional<std::vector<TakeNote>> relative_notes(const std::vector<TakeNote>& notes,
                                                    std::optional<Rational> clip_start);

// None for no notes, a bar that is not positive, a clip before the song's
// start or any overflow.
std::optional<NoteClip> make_clip(std::vector<TakeNote> notes, model::ObjectId track, Rational bar_length);

std::optional<NoteClip> finish(NoteTakeRecording& recording, Rational stop_position,
                               const std::optional<LoopRange>& loop, Rational bar_length);

}  // namespace morvalet::note_take
