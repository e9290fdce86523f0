/*
 * Turns played input into sound and, when it counts, into a record. MIDI input events become note
 * events. Each note event is sent to the output engine as a message for its track and then goes
 * either into the running note take or into the played-notes buffer. poll_midi_input drains the
 * MIDI input and feeds every event through play_note_event, all stamped with the one instant of
 * that poll. play_note_event opens the output first, so an event is neither sounded nor kept when
 * the output cannot open. A take keeps only on, off and pedal events on its own track that arrive
 * after it started and have a position.
 */
#include "application/studio/transport/note_input.hpp"

#include "application/studio/record/studio.hpp"
#include "application/studio/transport/take_finishing.hpp"
#include "playback/audio_output.hpp"
#include "playback/plan/keys.hpp"
#include "playback/played_history.hpp"

namespace morvalet::studio {

namespace note_input {

// A pedal value this high or higher holds the notes, as MIDI has it.
constexpr std::uint8_t pedal_down_from = 64;

// Only these three kinds can enter a take; previews and controller bends sound but are never
// recorded.
bool is_take_event(NoteEvent::Kind kind) {
    return kind == NoteEvent::Kind::On || kind == NoteEvent::Kind::Off || kind == NoteEvent::Kind::Pedal;
}

}  // namespace note_input

NoteEvent note_event_from_midi(const midi::NoteInputEvent& event, note_take::Instant at) {
    // A negative note number is clamped to pitch 0 before the unsigned cast, so it cannot wrap
    // round to a huge pitch.
    const auto pitch = static_cast<std::uint32_t>(event.note < 0 ? 0 : event.note);
    NoteEvent made;
    switch (event.kind) {
        case midi::NoteInputEvent::Kind::NoteOn:
            made = NoteEvent::on(pitch, event.velocity, event.track);
            break;
        case midi::NoteInputEvent::Kind::NoteOff:
            made = NoteEvent::off(pitch, event.track);
            break;
        case midi::NoteInputEvent::Kind::Pedal:
            made = NoteEvent::pedal(event.down, event.track);
            break;
        case midi::NoteInputEvent::Kind::Bend:
            // The semitones go in the fourth field, which engine_message_for reads back as the
            // bend value; pitch, velocity and byte value stay 0.
            made = NoteEvent{NoteEvent::Kind::Controller, 0, 0, event.semitones, 0, event.track, std::nullopt};
            break;
    }
    // Every kind, the bend built without a time included, is stamped with the given instant.
    made.time = at;
    return made;
}

std::optional<engine::EngineMessage> engine_message_for(const NoteEvent& event, std::uint64_t track_key) {
    namespace m = engine::message;
    const auto pitch = static_cast<std::int32_t>(event.pitch);
    switch (event.kind) {
        case NoteEvent::Kind::Preview:
            // A preview is an audition of fixed length preview_seconds, so it needs no matching
            // note off.
            return m::Audition{track_key, preview_seconds, pitch, event.velocity};
        case NoteEvent::Kind::On:
            return m::NoteOn{track_key, pitch, event.velocity};
        case NoteEvent::Kind::Off:
            return m::NoteOff{track_key, pitch};
        case NoteEvent::Kind::Pedal:
            // The pedal's byte value counts as held at 64 or more and as released below that.
            return m::Sustain{track_key, event.byte_value >= note_input::pedal_down_from};
        case NoteEvent::Kind::Controller:
            return m::PitchBend{track_key, event.value};
        // Nothing falls out of the switch to give no message, which makes play_note_event drop the
        // event.
        case NoteEvent::Kind::Nothing:
            break;
    }
    return std::nullopt;
}

note_take::PlayedEvent played_event(const NoteEvent& event, note_take::Instant at) {
    using Kind = note_take::PlayedEvent::Kind;
    note_take::PlayedEvent played;
    // Preview and Controller both become Other, which is_take_event keeps out of a take anyway.
    played.kind = event.kind == NoteEvent::Kind::On      ? Kind::NoteOn
                  : event.kind == NoteEvent::Kind::Off   ? Kind::NoteOff
                  : event.kind == NoteEvent::Kind::Pedal ? Kind::Pedal
                                                         : Kind::Other;
    played.key = static_cast<std::int32_t>(event.pitch);
    played.velocity = event.velocity;
    // pedal_down is derived from the byte value for every kind, not only for pedal events.
    played.pedal_down = event.byte_value >= note_input::pedal_down_from;
    played.track = event.track;
    played.arrived = at;
    return played;
}

// Returns whether the panels have something new: true when events arrived, otherwise whether the
// port names or the last error changed during the poll; false without a MIDI input.
bool Studio::poll_midi_input(std::optional<model::ObjectId> track) {
    if (!midi_input) return false;
    // The port list and last error are read before and after polling, so a change shows up even
    // when no event arrived.
    const auto state = [this] { return std::pair(midi::port_names(*midi_input), midi_input->last_error); };
    const auto before = state();
    const Instant now = clocks.monotonic();
    const std::vector<midi::NoteInputEvent> events =
        midi::poll(*midi_input, midi::NoteTarget{track.has_value(), track.value_or(model::ObjectId{})}, now);
    if (!events.empty()) {
        // All events of one poll get the same instant, so they are placed at one position.
        for (const midi::NoteInputEvent& event : events) play_note_event(note_event_from_midi(event, now));
        return true;
    }
    return state() != before;
}

void Studio::play_note_event(const NoteEvent& event) {
    // A failure keeps its text in the output for the panels to show.
    if (!open_output_at_playhead()) return;
    // An event of kind Nothing has no engine message and stops here, before anything is kept.
    std::optional<engine::EngineMessage> message = engine_message_for(event, plan::track_key(event.track));
    if (!message) return;
    audio::send_message(*output, std::move(*message));

    // An event without its own time counts as arriving now; a MIDI event keeps its poll instant.
    const Instant at = event.time.value_or(clocks.monotonic());
    const std::optional<units::Rational> position = position_now(at);
    const model::ProjectRecord* current = song();
    // Without a song there is no loop range for the take clock to fold into.
    const std::optional<note_take::LoopRange> loop = current ? take_loop(*current) : std::nullopt;
    const note_take::PlayedEvent played = played_event(event, at);

    if (note_take) {
        // Events from before the take started, from another track or without a position are
        // sounded but not recorded, and the take still keeps them out of the played-notes buffer.
        if (note_input::is_take_event(event.kind) && position && at >= note_take->started &&
            event.track == note_take->track) {
            // The take clock moves to the heard position, folded by the loop, and gives the
            // position the event is placed at.
            const units::Rational placed = note_take::advance_clock(note_take->clock, *position, loop);
            note_take::record_event(note_take->clock.take, placed, played);
        }
        return;
    }
    // A transport that stands still keeps no position with the played note, even when one could be
    // estimated.
    const bool playing = output->output && output->output->snapshot.playing;
    note_take::remember_played(played_notes, played,
                               note_take::PlayheadSnapshot{playing, playing ? position : std::nullopt});
}

}  // namespace morvalet::studio
