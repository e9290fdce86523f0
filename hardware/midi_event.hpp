#pragma once
// What one raw MIDI message means to the studio.
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace morvalet::hardware {

namespace midi_event {
struct NoteOn {
    std::uint8_t channel = 0;
    std::int32_t pitch = 0;  // cents: key × 100
    std::uint8_t velocity = 0;  // 1–127
    friend bool operator==(const NoteOn&, const NoteOn&) = default;
};
struct NoteOff {
    std::uint8_t channel = 0;
    std::int32_t pitch = 0;
    friend bool operator==(const NoteOff&, const NoteOff&) = default;
};
struct Sustain {
    std::uint8_t channel = 0;
    bool down = false;
    friend bool operator==(const Sustain&, const Sustain&) = default;
};
struct AllNotesOff {
    std::uint8_t channel = 0;
    friend bool operator==(const AllNotesOff&, const AllNotesOff&) = default;
};
struct PitchBend {
    std::uint8_t channel = 0;
    std::int16_t value = 0;  // −8192 to 8191, 0 at rest
    friend bool operator==(const PitchBend&, const PitchBend&) = default;
};
struct ControlChange {
    std::uint8_t channel = 0;
    std::uint8_t controller = 0;
    std::uint8_t value = 0;
    friend bool operator==(const ControlChange&, const ControlChange&) = default;
};
}  // namespace midi_event

using MidiEvent = std::variant<midi_event::NoteOn, midi_event::NoteOff, midi_event::Sustain,
                               midi_event::AllNotesOff, midi_event::PitchBend, midi_event::ControlChange>;

// The event of one raw message, or nothing for a message the studio does not
// play (system messages, stray data bytes, program changes, …).
std::optional<MidiEvent> decode_midi(std::span<const std::uint8_t> bytes);

}  // namespace morvalet::hardware
