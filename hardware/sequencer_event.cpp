#include "hardware/sequencer_event.hpp"

#include <alsa/asoundlib.h>

#include <array>
#include <cstdint>

namespace morvalet::hardware {

std::optional<MidiEvent> event_from_sequencer(snd_midi_event_t* parser, const snd_seq_event_t& event) {
    std::array<unsigned char, 16> bytes{};
    snd_midi_event_reset_decode(parser);
    // The sequencer's own notices (subscriptions, clients coming and going)
    // carry no MIDI bytes and decode to nothing.
    const long length = snd_midi_event_decode(parser, bytes.data(), bytes.size(), &event);
    if (length <= 0) return std::nullopt;
    return decode_midi(std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(length)));
}

}  // namespace morvalet::hardware
