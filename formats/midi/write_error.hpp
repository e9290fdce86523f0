#pragma once
// Why a song's notes could not be written as a Standard MIDI File.
#include <cstdint>
#include <string_view>

namespace morvalet::midi_file {

enum class MidiWriteError : std::uint8_t {
    TooManyParts,  // the track count is 16 bits and the tempo track takes one
    OutOfRange,    // a key above 127, or a velocity of 0 or above 127
    Tempo,         // a tempo with no valid tempo event, or changes not in rising ticks after 0
    Signature,     // a denominator that is not a power of two
};

// The kind's name, as the file job shows it after "the notes cannot be
// written as MIDI: ".
std::string_view describe(MidiWriteError error);

}  // namespace morvalet::midi_file
