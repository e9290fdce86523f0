/*
 * Decodes one raw channel message into a MidiEvent. It rejects input of fewer than three bytes,
 * system or data first bytes, and any later byte with its top bit set. It then picks the event by
 * the status byte's high nibble, and bytes past the third are ignored.
 */
#include "hardware/midi_event.hpp"

#include <algorithm>

namespace morvalet::hardware {

std::optional<MidiEvent> decode_midi(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const std::uint8_t status = bytes[0];
    if (status < 0x80 || status >= 0xF0) return std::nullopt;
    // Every byte after the status byte is checked, even those past the third, so a trailing status
    // byte rejects the whole message.
    if (std::any_of(bytes.begin() + 1, bytes.end(), [](std::uint8_t b) { return b >= 0x80; })) return std::nullopt;
    // Two-byte messages, such as program change and channel pressure, end here.
    if (bytes.size() < 3) return std::nullopt;

    const std::uint8_t channel = status & 0x0F;
    const std::uint8_t first = bytes[1];
    const std::uint8_t second = bytes[2];
    // Pitch in cents: key 60 gives 6000.
    const std::int32_t pitch = std::int32_t{first} * 100;
    switch (status & 0xF0) {
        case 0x80:
            return midi_event::NoteOff{channel, pitch};
        case 0x90:
            if (second == 0) return midi_event::NoteOff{channel, pitch};
            return midi_event::NoteOn{channel, pitch, second};
        case 0xB0:
            if (first == 64) return midi_event::Sustain{channel, second >= 64};
            // Controllers 120 and 123 both become AllNotesOff.
            if (first == 120 || first == 123) return midi_event::AllNotesOff{channel};
            return midi_event::ControlChange{channel, first, second};
        case 0xE0:
            // Low 7 bits come first: 0x00, 0x40 gives 64 × 128 + 0 − 8192 = 0, and 0x7F, 0x7F
            // gives 8191.
            return midi_event::PitchBend{channel, static_cast<std::int16_t>(second * 128 + first - 8192)};
        default:
            return std::nullopt;
    }
}

}  // namespace morvalet::hardware
