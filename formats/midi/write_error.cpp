/*
 * Maps each MIDI write error to its enumerator's name as text.
 */
#include "formats/midi/write_error.hpp"

#include "base/panic.hpp"

namespace morvalet::midi_file {

std::string_view describe(MidiWriteError error) {
    switch (error) {
        case MidiWriteError::TooManyParts:
            return "TooManyParts";
        case MidiWriteError::OutOfRange:
            return "OutOfRange";
        case MidiWriteError::Tempo:
            return "Tempo";
        case MidiWriteError::Signature:
            return "Signature";
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    base::panic("unknown MIDI write error");
}

}  // namespace morvalet::midi_file
