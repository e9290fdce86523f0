/*
 * Applies one engine message at a time: apply_message visits the EngineMessage variant with Apply,
 * which has one handler per alternative. Each handler changes the Engine in place and returns a
 * Disposal holding whatever it displaced or refused, so replaced states, note lists, mix vectors
 * and audio shares leave the engine through the return value. The transport handlers share anchor,
 * frames_since_anchor and playing, and each one ends by recomputing every track's next_note from
 * current_position through seek_tracks. Messages that name a track resolve its id with index_of
 * and are dropped when the id is unknown.
 */
#include "engine/messages.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/block.hpp"
#include "engine/install.hpp"

namespace morvalet::engine {

namespace {

// A position from a message: not finite (a zero denominator, say) gives 0,
// so the transport never runs at an infinite beat.
double beats_of(units::RationalParts parts) {
    // Both parts are divided as doubles, so beats(5, 2) gives 2.5, while a zero denominator gives
    // an infinity or a NaN, both of which fall to 0 on the next line.
    const double beats =
        static_cast<double>(parts.numerator) / static_cast<double>(parts.denominator);
    return std::isfinite(beats) ? beats : 0.0;
}

// Play and Locate clamp their position, so Play at -2 beats starts at 0. PlayAndRecord clamps only
// its record start, not the start minus the count-in.
double clamped_at_zero(double beats) { return std::max(beats, 0.0); }

// Returns nothing both for an id missing from track_map and for an entry that points past the end
// of tracks, so a map out of step with the track vector never yields an index out of range.
std::optional<std::size_t> index_of(const Engine& engine, std::uint64_t id) {
    const auto found = engine.track_map.find(id);
    if (found == engine.track_map.end() || found->second >= engine.tracks.size())
        return std::nullopt;
    return found->second;
}

// Forwards every change to the kernel in list order.
void apply_changes(devices::Kernel& kernel, const std::vector<ParameterChange>& changes) {
    for (const ParameterChange& change : changes) kernel.set_parameter(change.number, change.value);
}

// Pairs device i with list i only up to the shorter of the two: with three devices and two lists,
// the third device is left as it is, and lists beyond the chain are ignored.
void apply_chain_changes(std::vector<KernelPointer>& chain,
                         const std::vector<std::vector<ParameterChange>>& lists) {
    const std::size_t count = std::min(chain.size(), lists.size());
    for (std::size_t i = 0; i < count; ++i) apply_changes(*chain[i], lists[i]);
}

// Sends the end of sequenced notes to every track that has an instrument; tracks without one are
// passed over. Play, PlayAndRecord, Stop and Locate all call this before they move or halt the
// clock.
void end_song_notes(Engine& engine) {
    for (EngineTrack& track : engine.tracks) {
        if (track.instrument)
            track.instrument->note_event(LiveEvent::end_sequenced_notes(), engine.note_context);
    }
}

// Any running stop fade is cancelled, so a play that arrives mid-fade starts without it.
// seek_tracks reads current_position, so the anchor and the zeroed frame count must be set before
// the call.
void start_playing(Engine& engine, double position) {
    engine.anchor = position;
    engine.frames_since_anchor = 0;
    engine.playing = true;
    engine.stop_fade.running = false;
    engine.stop_fade.frames_left = 0;
    engine.automation_resync = true;
    seek_tracks(engine);
    engine.loudness.reset();
}

// Each send names a receiving track. The loop searches every routing step for that track's strip
// and retargets only the send inputs whose producer is this track's strip; a send with no matching
// input changes nothing. A non-finite level is set as 0.
void set_send_levels(Engine& engine, const TrackUpdate& update) {
    using routing::NodeRole;
    const NodeRole sender{NodeRole::Kind::Strip, update.track};
    for (const SendLevel& send : update.sends) {
        const float level = std::isfinite(send.level) ? send.level : 0.0f;
        const NodeRole receiver{NodeRole::Kind::Strip, send.target};
        for (routing::RoutingStep& step : engine.routing.steps) {
            if (!(step.identity == receiver)) continue;
            for (routing::RoutingInput& input : step.inputs) {
                if (input.send && input.producer == sender) input.gain.set_target(level);
            }
        }
    }
}

// A non-finite master gain leaves the current target as it is. The whole update, vectors included,
// goes back as SpentMix whether or not any track matched.
Disposal mix_update(Engine& engine, message::MixUpdate update) {
    if (std::isfinite(update.master_gain)) engine.master_gain.set_target(update.master_gain);
    apply_chain_changes(engine.master_devices, update.master_devices);
    for (const TrackUpdate& change : update.tracks) {
        // With no tracks, no id can match, so the remaining lookups are skipped.
        if (engine.tracks.empty()) break;
        const auto index = index_of(engine, change.track);
        if (!index) continue;
        EngineTrack& track = engine.tracks[*index];
        track.gain = change.gain;
        track.pan = change.pan;
        track.audible = change.audible;
        // ramp_to_targets runs after gain, pan and audible are all stored, so the new targets are
        // set from all three together.
        ramp_to_targets(track);
        if (track.instrument) apply_changes(*track.instrument, change.instrument);
        apply_chain_changes(track.devices, change.devices);
        set_send_levels(engine, change);
    }
    return disposal::SpentMix{std::move(update)};
}

// partition_point needs notes sorted by start. It counts the notes that start strictly before the
// position: for starts 0, 2 and 2.5 it gives 1 at position 2 and 2 at position 2.25.
std::size_t notes_before(const std::vector<EngineNote>& notes, double position) {
    const auto first = std::partition_point(
        notes.begin(), notes.end(), [&](const EngineNote& note) { return note.start < position; });
    return static_cast<std::size_t>(first - notes.begin());
}

// With no list it returns Nothing. The position is read once, before any swap, so every track
// seeks against the same beat.
Disposal replace_contents(Engine& engine, message::ReplaceContents message) {
    if (!message.contents) return disposal::Nothing{};
    const double position = current_position(engine);
    for (TrackContents& entry : *message.contents) {
        if (engine.tracks.empty()) break;
        const auto index = index_of(engine, entry.track);
        if (!index) continue;
        EngineTrack& track = engine.tracks[*index];
        // After the swap the message's entry holds the track's old notes and clips, which return
        // in Contents. Entries for unknown tracks keep their new data and go back in the same
        // list.
        std::swap(track.notes, entry.notes);
        std::swap(track.clips, entry.clips);
        track.next_note = notes_before(track.notes, position);
    }
    return disposal::Contents{std::move(message.contents)};
}

// When the table is full, a new id is refused and its audio comes straight back. An id that is
// already present is still replaced, and the old share is returned. When nothing was replaced, it
// returns Nothing.
Disposal put_audio(Engine& engine, message::PutAudio message) {
    SharedAudioTable& table = engine.shared_audio;
    if (table.size() >= SharedAudioTable::most_entries && !table.contains(message.id)) {
        return disposal::Audio{std::move(message.audio)};
    }
    SharedAudio replaced = table.put(message.id, std::move(message.audio));
    if (!replaced) return disposal::Nothing{};
    return disposal::Audio{std::move(replaced)};
}

// An audition is dropped when the track is unknown, has no instrument, or when most_auditions are
// already pending.
Disposal audition(Engine& engine, const message::Audition& message) {
    const auto index = index_of(engine, message.track);
    if (!index || !engine.tracks[*index].instrument || engine.auditions.size() >= most_auditions) {
        return disposal::Nothing{};
    }
    // The duration is in seconds: 0.3 s at 48000 Hz rounds to 14400 frames.
    const double frames = std::round(message.duration * engine.sample_rate);
    std::uint32_t length = 1;
    // These comparisons guard the cast. A count at or above the uint32 maximum saturates to it,
    // while zero, negative and NaN durations, and anything of at most one frame, keep the minimum
    // length of 1.
    if (frames >= 4294967295.0) {
        length = 4294967295u;
    } else if (frames > 1.0) {
        length = static_cast<std::uint32_t>(frames);
    }
    engine.auditions.push_back({message.track, message.pitch, message.velocity, length});
    return disposal::Nothing{};
}

// Kinds -1 and 5 match on kind alone, kind 1 also compares first and second, and every other kind
// compares first only. For example, {1, 3, 0} and {1, 3, 1} differ.
bool same_selection(const MeterSelection& a, const MeterSelection& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == -1 || a.kind == 5) return true;
    if (a.kind == 1) return a.first == b.first && a.second == b.second;
    return a.first == b.first;
}

// Returns the analyser to its empty state: a zero ring, a fresh write position and hop countdown,
// and every level at the floor. Because at_floor is set, reduce_to_bands reports the floor until
// new audio arrives.
void reset_analyser(spectrum::Analyser& analyser) {
    std::fill(analyser.ring.begin(), analyser.ring.end(), 0.0);
    analyser.write_at = 0;
    analyser.countdown = analyser.hop;
    std::fill(analyser.levels.begin(), analyser.levels.end(), spectrum::Analyser::floor_db);
    analyser.quiet_run = analyser.size();
    analyser.at_floor = true;
}

// Each handler takes its message by non-const reference, so owning members such as state, contents
// and audio can be moved out into the engine or into the Disposal.
struct Apply {
    Engine& engine;

    Disposal operator()(message::InstallState& m) {
        return install_state(engine, std::move(m.state));
    }
    Disposal operator()(message::MixUpdate& m) { return mix_update(engine, std::move(m)); }
    Disposal operator()(message::ReplaceContents& m) {
        return replace_contents(engine, std::move(m));
    }
    // awaited_song holds back the clock until a state of that song is installed, and any count-in
    // from an earlier PlayAndRecord is cancelled.
    Disposal operator()(message::Play& m) {
        engine.awaited_song = m.song;
        engine.count_in_active = false;
        end_song_notes(engine);
        start_playing(engine, clamped_at_zero(beats_of(m.position)));
        return disposal::Nothing{};
    }
    // The start can lie before zero. With record_start 1 and a count-in of 4, the anchor is -3 and
    // count_in_end is 1.
    Disposal operator()(message::PlayAndRecord& m) {
        const double record_start = clamped_at_zero(beats_of(m.record_start));
        const double length = beats_of(m.count_in);
        // A negative count-in becomes zero, and so does a non-finite one, because beats_of already
        // turned that into 0.
        const double count_in = length > 0.0 ? length : 0.0;
        engine.awaited_song = m.song;
        engine.count_in_active = count_in > 0.0;
        engine.count_in_end = record_start;
        end_song_notes(engine);
        start_playing(engine, record_start - count_in);
        return disposal::Nothing{};
    }
    Disposal operator()(message::Stop&) {
        engine.count_in_active = false;
        // A play still waiting for its song made no sound to fade out.
        if (transport_running(engine)) {
            engine.stop_fade = {engine.stop_fade_length, engine.anchor, engine.frames_since_anchor,
                                true};
        }
        engine.playing = false;
        end_song_notes(engine);
        // Automation is applied once at the stopped position.
        apply_automation(engine, false, current_position(engine));
        return disposal::Nothing{};
    }
    // playing is left as it is, so a stopped engine stays stopped at the new anchor. Unlike
    // start_playing, Locate resets neither the stop fade nor the loudness.
    Disposal operator()(message::Locate& m) {
        engine.count_in_active = false;
        end_song_notes(engine);
        engine.anchor = clamped_at_zero(beats_of(m.position));
        engine.frames_since_anchor = 0;
        engine.automation_resync = true;
        seek_tracks(engine);
        return disposal::Nothing{};
    }
    Disposal operator()(message::PutAudio& m) { return put_audio(engine, std::move(m)); }
    // An unknown id returns Nothing.
    Disposal operator()(message::RemoveAudio& m) {
        SharedAudio removed = engine.shared_audio.remove(m.id);
        if (!removed) return disposal::Nothing{};
        return disposal::Audio{std::move(removed)};
    }
    Disposal operator()(message::Audition& m) { return audition(engine, m); }
    Disposal operator()(message::NoteOn& m) {
        deliver_live_event(engine, m.track, LiveEvent::note_on(m.pitch, m.velocity));
        return disposal::Nothing{};
    }
    Disposal operator()(message::NoteOff& m) {
        deliver_live_event(engine, m.track, LiveEvent::note_off(m.pitch));
        return disposal::Nothing{};
    }
    Disposal operator()(message::Sustain& m) {
        deliver_live_event(engine, m.track, LiveEvent::sustain_pedal(m.down));
        return disposal::Nothing{};
    }
    Disposal operator()(message::PitchBend& m) {
        deliver_live_event(engine, m.track, LiveEvent::pitch_bend(m.bend));
        return disposal::Nothing{};
    }
    Disposal operator()(message::AllNotesOff& m) {
        deliver_live_event(engine, m.track, LiveEvent::all_live_notes_off());
        return disposal::Nothing{};
    }
    Disposal operator()(message::ArmTrack& m) {
        // When present is false, arming is cleared whatever track the message names.
        engine.armed_track = m.present ? std::optional<std::uint64_t>(m.track) : std::nullopt;
        return disposal::Nothing{};
    }
    Disposal operator()(message::SetMono& m) {
        engine.mono = m.mono;
        return disposal::Nothing{};
    }
    Disposal operator()(message::ResetClipCount&) {
        engine.clip_count = 0;
        engine.clipping_now = false;
        return disposal::Nothing{};
    }
    Disposal operator()(message::SelectMeterSource& m) {
        // The device spectrum is cleared only when the selection really changes, so resending the
        // same selection keeps its accumulated levels.
        if (!same_selection(engine.meter_selection, m.selection) && engine.device_spectrum) {
            reset_analyser(*engine.device_spectrum);
        }
        engine.meter_selection = m.selection;
        return disposal::Nothing{};
    }
};

}  // namespace

Disposal apply_message(Engine& engine, EngineMessage message) {
    // Exactly one Apply handler runs per message, chosen by the active alternative.
    return std::visit(Apply{engine}, message);
}

void deliver_live_event(Engine& engine, std::uint64_t track, const LiveEvent& event) {
    const auto index = index_of(engine, track);
    // Unknown tracks and tracks without an instrument ignore the event silently.
    if (!index || !engine.tracks[*index].instrument) return;
    engine.tracks[*index].instrument->note_event(event, engine.note_context);
}

double seek_tracks(Engine& engine) {
    const double position = current_position(engine);
    // Each track is searched by binary search over its notes, which must be sorted by start.
    for (EngineTrack& track : engine.tracks) track.next_note = notes_before(track.notes, position);
    return position;
}

void drop_shared_buffer(SharedAudio audio) { audio.reset(); }

}  // namespace morvalet::engine
