#pragma once
// Turning one sequencer event back into the raw MIDI message it carries.
#include <optional>

#include "hardware/midi_event.hpp"

typedef struct snd_seq_event snd_seq_event_t;
typedef struct snd_midi_event snd_midi_event_t;

namespace morvalet::hardware {

// `parser` is made with room for a whole message and running status off, so
// every message begins with its status byte.
std::optional<MidiEvent> event_from_sequencer(snd_midi_event_t* parser, const snd_seq_event_t& event);

}  // namespace morvalet::hardware
