#pragma once
// Played notes as the studio takes them in: MIDI input events become the
// studio's note events, and note events become what a note take or the
// played-notes buffer keeps.
#include <optional>

#include "engine/messages.hpp"
#include "playback/midi_inputs.hpp"
#include "playback/note_take.hpp"
#include "views/view_model/note_event.hpp"

namespace morvalet::studio {

// A MIDI input event as a note event stamped `at`; a bend is a controller
// value in semitones.
NoteEvent note_event_from_midi(const midi::NoteInputEvent& event, note_take::Instant at);

// The engine message that sounds the event on the track with engine key
// `track_key`; none for an event that plays nothing.
std::optional<engine::EngineMessage> engine_message_for(const NoteEvent& event, std::uint64_t track_key);

// The event as a take or the played-notes buffer keeps it: note on, note
// off and pedal; anything else is of kind Other.
note_take::PlayedEvent played_event(const NoteEvent& event, note_take::Instant at);

// How long a preview note sounds.
inline constexpr double preview_seconds = 0.3;

}  // namespace morvalet::studio
