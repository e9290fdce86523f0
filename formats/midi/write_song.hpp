#pragma once
// Writes parts of notes in whole ticks as one Standard MIDI File of format 1:
// a tempo track, then one track per part. A pure function of its input.
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "formats/midi/write_error.hpp"

namespace morvalet::midi_file {

inline constexpr std::uint16_t ticks_per_quarter = 960;
// The tempo track takes one of the 65,535 tracks a file can count.
inline constexpr std::size_t max_parts = 65534;

struct MidiNote {
    std::uint32_t start = 0;   // ticks from the song start
    std::uint32_t length = 0;  // ticks; 0 writes nothing
    std::uint8_t key = 60;
    std::uint8_t velocity = 100;
    friend bool operator==(const MidiNote&, const MidiNote&) = default;
};

struct MidiPart {
    std::string name;             // written as its UTF-8 bytes
    std::vector<MidiNote> notes;  // in any order
    friend bool operator==(const MidiPart&, const MidiPart&) = default;
};

struct MidiTempoChange {
    std::uint32_t tick = 0;
    double tempo = 120;  // beats per minute
    friend bool operator==(const MidiTempoChange&, const MidiTempoChange&) = default;
};

// `changes` must lie after tick 0 in strictly rising ticks; `denominator`
// is the beat's note value (2, 4, 8 or 16 from a song). On failure no bytes
// are returned.
base::Result<std::vector<std::uint8_t>, MidiWriteError> write_song(
    const std::vector<MidiPart>& parts, const std::vector<MidiTempoChange>& changes,
    std::uint8_t numerator, double starting_tempo, std::uint8_t denominator);

}  // namespace morvalet::midi_file
