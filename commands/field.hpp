#pragma once
// A Field names one editable value: of the song itself, or of one object.
// It is a small value (the parameter name is held inline) that is copied and
// compared freely.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/object_id.hpp"
#include "model/parameter_name.hpp"

namespace morvalet::command {

using model::ObjectId;
using model::ParameterName;

enum class FieldKind : std::uint8_t {
    // The song's own values; they carry no object.
    project_name,
    project_note,
    tempo,
    time_signature,
    loop_range,
    loop_enabled,
    metronome,
    swing,
    key,
    // Track fields.
    track_name,
    track_color,
    track_volume,
    track_pan,
    track_muted,
    track_soloed,
    track_place,
    // Device fields; device_parameter also names the parameter.
    device_parameter,
    device_enabled,
    device_state,
    device_face,
    device_place,
    // Clip fields.
    clip_start,
    clip_length,
    clip_content_offset,
    clip_name,
    clip_track,
    // Note fields: the notes content and the note.
    note_start,
    note_pitch,
    note_length,
    note_velocity,
    send_level,
    marker_name,
    marker_position,
    tempo_change_position,
    tempo_change_tempo,
    clip_fade_in,
    clip_fade_out,
    // Fields of an audio content.
    audio_gain,
    audio_following,
    audio_tempo,
    audio_transposition,
    audio_reversed,
};

inline constexpr std::size_t field_kind_count = 42;

// The stored names, by kind number.
inline constexpr std::array<std::string_view, field_kind_count> field_kind_names = {
    "project-name",
    "project-note",
    "tempo",
    "time-signature",
    "loop-range",
    "loop-enabled",
    "metronome",
    "swing",
    "key",
    "track-name",
    "track-color",
    "track-volume",
    "track-pan",
    "track-muted",
    "track-soloed",
    "track-place",
    "device-parameter",
    "device-enabled",
    "device-state",
    "device-face",
    "device-place",
    "clip-start",
    "clip-length",
    "clip-content-offset",
    "clip-name",
    "clip-track",
    "note-start",
    "note-pitch",
    "note-length",
    "note-velocity",
    "send-level",
    "marker-name",
    "marker-position",
    "tempo-change-position",
    "tempo-change-tempo",
    "clip-fade-in",
    "clip-fade-out",
    "audio-gain",
    "audio-following",
    "audio-tempo",
    "audio-transposition",
    "audio-reversed",
};

constexpr bool is_song_field(FieldKind kind) { return kind <= FieldKind::key; }
constexpr bool is_note_field(FieldKind kind) {
    return kind >= FieldKind::note_start && kind <= FieldKind::note_velocity;
}

struct Field {
    FieldKind kind = FieldKind::project_name;
    ObjectId object{};  // the object; for a note field, the notes content
    ObjectId note{};    // note fields only
    std::optional<ParameterName> parameter;  // device_parameter only

    static Field song(FieldKind kind) { return {kind, {}, {}, std::nullopt}; }
    // Any field whose object is named by one id.
    static Field of(FieldKind kind, ObjectId object) { return {kind, object, {}, std::nullopt}; }
    static Field device_parameter(ObjectId device, ParameterName name) {
        return {FieldKind::device_parameter, device, {}, name};
    }
    static Field of_note(FieldKind kind, ObjectId content, ObjectId note) {
        return {kind, content, note, std::nullopt};
    }

    friend bool operator==(const Field&, const Field&) = default;
};

inline std::string_view field_name(FieldKind kind) {
    auto const index = static_cast<std::size_t>(kind);
    return index < field_kind_names.size() ? field_kind_names[index] : std::string_view{};
}

}  // namespace morvalet::command
