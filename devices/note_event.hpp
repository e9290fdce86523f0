#pragma once
// The notes that reach instruments: live events from the keyboard and MIDI
// input between blocks, and sequenced events placed inside a block.
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

namespace morvalet::devices {

// Pitches are signed cents with 6900 for the A at 440 Hz (key × 100).
inline constexpr std::int32_t key_of_pitch(std::int32_t pitch) {
    // Rounds towards minus infinity: pitch −1 is key −1, not key 0.
    const std::int32_t key = pitch / 100;
    return (pitch % 100 < 0) ? key - 1 : key;
}

// The key of a pitch when it may be played live (0 to 127), else none.
inline constexpr std::optional<std::uint8_t> live_key(std::int32_t pitch) {
    const std::int32_t key = key_of_pitch(pitch);
    if (key < 0 || key > 127) return std::nullopt;
    return static_cast<std::uint8_t>(key);
}

enum class NoteEventKind : std::uint8_t {
    note_on = 0,
    note_off = 1,
    sustain_pedal = 2,
    pitch_bend = 3,
    all_live_notes_off = 4,
    end_sequenced_notes = 5,  // the transport started, stopped or jumped
};

// A live event. `value` holds 32 bits: the pitch in cents for note on and
// note off, the bend in semitones (a float) for pitch bend.
struct NoteEvent {
    NoteEventKind kind = NoteEventKind::all_live_notes_off;
    bool pedal_down = false;
    std::uint32_t value = 0;
    float velocity = 0.0f;

    std::int32_t pitch() const { return std::bit_cast<std::int32_t>(value); }
    float bend() const { return std::bit_cast<float>(value); }

    static NoteEvent note_on(std::int32_t pitch, float velocity) {
        return {NoteEventKind::note_on, false, std::bit_cast<std::uint32_t>(pitch), velocity};
    }
    static NoteEvent note_off(std::int32_t pitch) {
        return {NoteEventKind::note_off, false, std::bit_cast<std::uint32_t>(pitch), 0.0f};
    }
    static NoteEvent sustain_pedal(bool down) { return {NoteEventKind::sustain_pedal, down, 0, 0.0f}; }
    static NoteEvent pitch_bend(float semitones) {
        return {NoteEventKind::pitch_bend, false, std::bit_cast<std::uint32_t>(semitones), 0.0f};
    }
    static NoteEvent all_live_notes_off() { return {NoteEventKind::all_live_notes_off, false, 0, 0.0f}; }
    static NoteEvent end_sequenced_notes() { return {NoteEventKind::end_sequenced_notes, false, 0, 0.0f}; }
};

enum class TimedNoteEventKind : std::uint8_t {
    note_off = 0,         // the voices of one note id
    end_all_sequenced = 1,  // written at a loop jump
    note_on = 2,
};

// A sequenced event within one block.
struct TimedNoteEvent {
    // A note that ends by itself after this many frames (auditioned notes).
    std::optional<std::uint32_t> fixed_length;
    std::uint64_t frame = 0;  // offset within the block
    std::uint64_t note_id = 0;
    // The note's end on the song's timeline; +infinity when it has none.
    double end = std::numeric_limits<double>::infinity();
    std::uint32_t order = 0;  // position in the track's list
    std::int32_t pitch = 0;
    float velocity = 0.0f;
    TimedNoteEventKind kind = TimedNoteEventKind::note_on;
};

// The engine holds at most this many sequenced events per track and block.
inline constexpr std::size_t max_timed_events_per_block = 1024;

}  // namespace morvalet::devices
