#pragma once
// Reads a Standard MIDI File of format 0, 1 or 2 into its notes, programme
// changes, the three controllers a project keeps, names and the counts of
// what a project cannot hold. Tolerant of damage: a broken track keeps what
// was read before the fault and the file is marked cut short. A pure
// function of the bytes; every list it builds is bounded.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace morvalet::midi_file {

inline constexpr std::uint64_t most_file_bytes = std::uint64_t{256} << 20;
inline constexpr std::size_t most_sounding_notes = 65536;  // per track
inline constexpr std::size_t most_notes = 1000000;         // per file
inline constexpr std::size_t most_meta_events = 100000;    // of each kind, per file
inline constexpr std::size_t most_track_events = 200000;   // of each kind, per track
inline constexpr std::size_t text_bytes_used = 256;

struct MidiTempoEvent {
    std::uint64_t tick = 0;
    std::uint32_t microseconds = 500000;  // per quarter note
    friend bool operator==(const MidiTempoEvent&, const MidiTempoEvent&) = default;
};

struct MidiSignatureEvent {
    std::uint64_t tick = 0;
    std::uint32_t denominator = 4;  // the note value
    std::uint8_t numerator = 4;
    friend bool operator==(const MidiSignatureEvent&, const MidiSignatureEvent&) = default;
};

struct MidiMarker {
    std::string text;  // cleaned, never empty
    std::uint64_t tick = 0;
    friend bool operator==(const MidiMarker&, const MidiMarker&) = default;
};

struct MidiFileNote {
    std::uint64_t start = 0;
    std::uint64_t length = 1;  // at least 1
    std::uint8_t channel = 0;
    std::uint8_t key = 60;
    std::uint8_t velocity = 100;  // of the note-on
    friend bool operator==(const MidiFileNote&, const MidiFileNote&) = default;
};

struct MidiProgramChange {
    std::uint64_t tick = 0;
    std::uint8_t channel = 0;
    std::uint8_t program = 0;
    friend bool operator==(const MidiProgramChange&, const MidiProgramChange&) = default;
};

struct MidiControlEvent {
    std::uint64_t tick = 0;
    std::uint8_t channel = 0;
    std::uint8_t controller = 7;  // 7 volume, 10 pan or 64 sustain pedal
    std::uint8_t value = 0;
    friend bool operator==(const MidiControlEvent&, const MidiControlEvent&) = default;
};

struct MidiTrack {
    std::vector<MidiFileNote> notes;  // in the order they ended, then those closed at the end
    std::vector<MidiProgramChange> programs;
    std::vector<MidiControlEvent> controls;
    std::optional<std::string> name;
    std::optional<std::string> instrument;
    std::set<std::uint8_t> controller_channels;  // channels where another controller moved
    std::uint32_t expression_events = 0;         // pressure and pitch bend, held at its maximum
    std::uint32_t lyrics = 0;                    // held at its maximum
    friend bool operator==(const MidiTrack&, const MidiTrack&) = default;
};

struct MidiFile {
    std::vector<MidiTempoEvent> tempo_events;          // sorted by tick, stable
    std::vector<MidiSignatureEvent> signature_events;  // sorted by tick, stable
    std::vector<MidiMarker> markers;                   // sorted by tick, stable
    std::vector<MidiTrack> tracks;                     // in file order
    std::uint64_t system_exclusive_messages = 0;       // other than universal non-real-time ones
    std::uint32_t division = 960;                      // ticks per quarter note
    std::uint32_t notes_without_end = 0;               // held at its maximum
    std::uint16_t format = 1;
    bool cut_short = false;
    friend bool operator==(const MidiFile&, const MidiFile&) = default;
};

enum class MidiReadError : std::uint8_t {
    NotMidi,     // shorter than 4 bytes or not beginning with "MThd"
    Unreadable,  // the header cannot be used, or no track chunk was found
    TooLarge,    // more than the limits above
};

base::Result<MidiFile, MidiReadError> read_file(std::span<const std::uint8_t> bytes);

// The text of a name, marker or cue point: its first 256 bytes as UTF-8 (a
// character cut off at their end dropped), else as Latin-1, without control
// characters and trimmed; none when nothing is left.
std::optional<std::string> read_text(std::span<const std::uint8_t> data);

}  // namespace morvalet::midi_file
