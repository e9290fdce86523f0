// The words of divergences and of the objects they are about.
#include "versioning/words.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "model/instrument_settings.hpp"
#include "versioning/quoted_words.hpp"
#include "versioning/small_values.hpp"

namespace morvalet::versioning {
namespace {

using command::FieldKind;
using model::ObjectId;
using model::ProjectRecord;

// Looks the clip up in the song's clips. An id the song no longer holds gets "a deleted clip"
// instead of failing.
std::string clip_words(const ProjectRecord& state, ObjectId clip) {
    const auto found = state.clips.find(clip);
    return found != state.clips.end() ? "clip " + curly_quoted(found->second.name) : "a deleted clip";
}

// Unlike the clip and track words, a missing marker is named plainly as "a marker", with no word
// about deletion.
std::string marker_words(const ProjectRecord& state, ObjectId marker) {
    const auto found = state.markers.find(marker);
    return found != state.markers.end() ? "marker " + curly_quoted(found->second.name) : "a marker";
}

// The tempo as the shortest decimal that reads back to the same double, in
// plain notation: 120, 87.5, never 1.2e+02.
std::string exact_tempo_words(double tempo) {
    // Infinity and NaN have no fixed-point form, so they go to number_words, which spells them out
    // ("infinity", "not a number").
    if (!std::isfinite(tempo)) return number_words(tempo);
    char buffer[400];  // the largest double takes 309 digits
    // Unlike number_words, nothing is rounded here: 87.125 stays "87.125", where number_words
    // would give "87.12".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, tempo, std::chars_format::fixed);
    // Should to_chars still report an error, the rounded number words are used rather than a
    // cut-off string.
    if (error != std::errc()) return number_words(tempo);
    return std::string(buffer, end);
}

// Names a tempo change by its tempo: slow_down at 87.5 gives "the change to 87.5 BPM". An id not
// in the tempo map gives "a tempo change".
std::string tempo_change_words(const ProjectRecord& state, ObjectId change) {
    const auto& changes = state.tempo_map.tempo_changes;
    const auto found = changes.find(change);
    if (found == changes.end()) return "a tempo change";
    return "the change to " + exact_tempo_words(found->second.tempo) + " BPM";
}

std::string parameter_subject(const ProjectRecord& state, const command::Field& field) {
    // Hyphens in the parameter's text become blanks, so a builtin "low-cut" reads "low cut". A
    // field with no parameter set reads "a parameter". The device part has its own fallback, "a
    // removed device".
    const std::string parameter = field.parameter ? hyphens_to_blanks(field.parameter->text()) : "a parameter";
    return parameter + " of " + device_words(state, field.object);
}

}  // namespace

// Needs only the track map, not the whole song. Its fallback is "a deleted track".
std::string track_words(const std::map<ObjectId, model::TrackRecord>& tracks, ObjectId track) {
    const auto found = tracks.find(track);
    return found != tracks.end() ? "track " + curly_quoted(found->second.name) : "a deleted track";
}

std::string device_kind_words(const model::DeviceRecord& device) {
    using model::DeviceKind;
    // Each kind maps to a fixed phrase except the sampler and the plugin, whose words depend on
    // the record's own data.
    switch (device.kind) {
        case DeviceKind::synth: return "the synth";
        case DeviceKind::drums: return "the drums";
        case DeviceKind::sampler: {
            // A sampler is named by its chosen instrument when the builtin "instrument" parameter
            // holds a choice whose text instrument_number_from_text accepts. For example, "12"
            // gives "instrument 12".
            const auto found = device.parameters.find(model::ParameterName::builtin("instrument"));
            if (found != device.parameters.end()) {
                // as_choice yields null for a value that is not a choice, so a numeric 12 still
                // falls through to "the sampler".
                if (const std::string* choice = found->second.as_choice()) {
                    if (const auto number = model::instrument_number_from_text(*choice))
                        return "instrument " + std::to_string(*number);
                }
            }
            // Reached when the parameter is missing, is not a choice, or has text that is not
            // accepted as an instrument number.
            return "the sampler";
        }
        case DeviceKind::reverb: return "the reverb";
        case DeviceKind::equalizer: return "the EQ";
        case DeviceKind::compressor: return "the compressor";
        case DeviceKind::ducker: return "the ducker";
        case DeviceKind::gate: return "the gate";
        case DeviceKind::limiter: return "the limiter";
        case DeviceKind::delay: return "the delay";
        case DeviceKind::filter: return "the filter";
        case DeviceKind::drive: return "the drive";
        case DeviceKind::chorus: return "the chorus";
        case DeviceKind::utility: return "the utility";
        // A plugin is named by its quoted identity name alone, with no "the". A device without an
        // identity is "the plugin".
        case DeviceKind::plugin: return device.plugin ? curly_quoted(device.plugin->name) : "the plugin";
    }
    // Reached only for a kind value outside the enumerators listed above.
    return "a device";
}

// The track part is looked up separately, so a device whose track is gone reads "… on a deleted
// track".
std::string device_words(const ProjectRecord& state, ObjectId device) {
    const auto found = state.devices.find(device);
    if (found == state.devices.end()) return "a removed device";
    return device_kind_words(found->second) + " on " + track_words(state.tracks, found->second.track);
}

// The lambdas defer each lookup, so a field searches only the map its kind needs. field.object is
// read as a track, device, clip or tempo change id depending on the kind.
std::string field_subject(const ProjectRecord& state, const command::Field& field) {
    const auto track = [&] { return track_words(state.tracks, field.object); };
    const auto device = [&] { return device_words(state, field.object); };
    const auto clip = [&] { return clip_words(state, field.object); };
    const auto tempo_change = [&] { return tempo_change_words(state, field.object); };
    switch (field.kind) {
        case FieldKind::project_name: return "the project's name";
        case FieldKind::project_note: return "the note to self";
        case FieldKind::tempo: return "the tempo";
        case FieldKind::time_signature: return "the time signature";
        case FieldKind::loop_range: return "the loop";
        case FieldKind::loop_enabled: return "looping";
        case FieldKind::metronome: return "the metronome";
        case FieldKind::swing: return "the swing";
        case FieldKind::key: return "the key";
        case FieldKind::track_name: return "name of " + track();
        case FieldKind::track_color: return "colour of " + track();
        case FieldKind::track_volume: return "volume of " + track();
        case FieldKind::track_pan: return "pan of " + track();
        case FieldKind::track_muted: return "mute of " + track();
        case FieldKind::track_soloed: return "solo of " + track();
        case FieldKind::track_place: return "place of " + track();
        // Parameter fields also carry the parameter name, so they are built by parameter_subject
        // rather than by a prefix.
        case FieldKind::device_parameter: return parameter_subject(state, field);
        case FieldKind::device_enabled: return "bypass of " + device();
        case FieldKind::device_state: return "settings of " + device();
        case FieldKind::device_face: return "knobs shown for " + device();
        case FieldKind::device_place: return "place of " + device();
        case FieldKind::clip_start: return "start of " + clip();
        case FieldKind::clip_length: return "length of " + clip();
        case FieldKind::clip_content_offset: return "left edge of " + clip();
        case FieldKind::clip_name: return "name of " + clip();
        case FieldKind::clip_track: return "track of " + clip();
        // Notes, sends, markers and recordings get fixed phrases that never look up field.object,
        // even when the song still holds the object.
        case FieldKind::note_start: return "a note's start";
        case FieldKind::note_pitch: return "a note's pitch";
        case FieldKind::note_length: return "a note's length";
        case FieldKind::note_velocity: return "a note's velocity";
        case FieldKind::send_level: return "a send's level";
        case FieldKind::marker_name: return "a marker's name";
        case FieldKind::marker_position: return "where a marker is";
        case FieldKind::tempo_change_position: return "where " + tempo_change() + " is";
        case FieldKind::tempo_change_tempo: return "the tempo of " + tempo_change();
        case FieldKind::clip_fade_in: return "fade in of " + clip();
        case FieldKind::clip_fade_out: return "fade out of " + clip();
        case FieldKind::audio_gain: return "a recording's level";
        case FieldKind::audio_following: return "how a recording follows the tempo";
        case FieldKind::audio_tempo: return "a recording's own tempo";
        case FieldKind::audio_transposition: return "a recording's pitch";
        case FieldKind::audio_reversed: return "a recording's direction";
    }
    // Reached only for a kind value outside the enumerators listed above.
    return "a setting";
}

// Both values are worded against the same state, so positions and track names in either follow the
// song in use. The subject may be a fallback while both values are still shown in full.
DivergenceWords value_divergence_words(const ProjectRecord& state, const command::Field& field,
                                       const command::FieldValue& kept, const command::FieldValue& other) {
    return {DivergenceWords::Value{field_subject(state, field), value_words(state, kept), value_words(state, other)}};
}

DivergenceWords deletion_divergence_words(const ProjectRecord& state, DeletedKind kind, ObjectId named) {
    // Content, notes and sends are named by fixed phrases and ignore `named`.
    const auto subject = [&]() -> std::string {
        switch (kind) {
            case DeletedKind::track: return track_words(state.tracks, named);
            case DeletedKind::clip: return clip_words(state, named);
            case DeletedKind::content: return "the notes of a clip";
            case DeletedKind::note: return "a note";
            case DeletedKind::send: return "a send";
            case DeletedKind::marker: return marker_words(state, named);
            case DeletedKind::tempo_change: return tempo_change_words(state, named);
            case DeletedKind::device: return device_words(state, named);
            case DeletedKind::point:
                // A track's own volume and pan curves are kept under the track's id.
                if (state.tracks.contains(named)) return "an automation point of " + track_words(state.tracks, named);
                // Any id not among the tracks is read as a device, so an id held by neither gives
                // "an automation point of a removed device".
                return "an automation point of " + device_words(state, named);
        }
        // Reached only for a kind value outside the enumerators listed above.
        return "an object";
    };
    // The lambda runs once here, and its result becomes the only member of the Deletion words.
    return {DivergenceWords::Deletion{subject()}};
}

DivergenceWords instrument_divergence_words(const ProjectRecord& state, const model::DeviceRecord& other,
                                            ObjectId track, ObjectId kept_device) {
    // The kept instrument is looked up by id and may be absent, giving "none". The other
    // instrument arrives as a whole record and is worded without any lookup, so it need not be in
    // `state`.
    const auto kept = state.devices.find(kept_device);
    return {DivergenceWords::Instrument{track_words(state.tracks, track),
                                        kept != state.devices.end() ? device_kind_words(kept->second) : "none",
                                        device_kind_words(other)}};
}

// Idea orders its members name, kept, count, so the arguments are placed in that order rather than
// the order they are passed in. The name is moved in.
DivergenceWords idea_divergence_words(std::string name, std::uint64_t later_edit_count, bool kept) {
    return {DivergenceWords::Idea{std::move(name), kept, later_edit_count}};
}

}  // namespace morvalet::versioning
