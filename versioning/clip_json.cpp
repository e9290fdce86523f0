/*
 * Reads and writes clips, notes, audio references and clip content as JSON. Each reader parses
 * named fields through a static field table, then applies the song's rules, reporting a broken
 * rule as a reader failure. Writers leave out fields holding their default, and the readers fill
 * those defaults back in, so written text reads back to the same record. Content is a tagged
 * variant, Notes as a list or Audio as an object.
 */
#include "versioning/clip_json.hpp"

#include <cmath>
#include <vector>

#include "model/song_rules.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/rule_texts.hpp"
#include "versioning/shared_readers.hpp"
#include "versioning/small_values.hpp"

namespace morvalet::versioning {

namespace {

// Tag index 0 is Notes and 1 is Audio; the reader depends on this order.
constexpr std::string_view content_names[] = {"Notes", "Audio"};

json::Result<std::uint8_t> read_velocity(json::Reader& reader) {
    auto velocity = reader.read_u8();
    // Velocity must be 1 to 127; a failed read passes through unchanged.
    if (velocity && (*velocity < 1 || *velocity > 127)) return reader.fail(rule_text::velocity);
    return velocity;
}

bool is_zero(units::Rational value) { return value == units::Rational(); }

}  // namespace

template <>
json::Result<model::ClipRecord> read_json<model::ClipRecord>(json::Reader& reader) {
    using model::ClipRecord;
    // Built once, on first call. Missing fades read as zero, which is what the writer leaves out.
    static const json::RecordFields<ClipRecord> fields{
        "struct ClipRecord",
        {
            json::required("id", &ClipRecord::id, read_json<model::ObjectId>),
            json::required("track", &ClipRecord::track, read_json<model::ObjectId>),
            json::required("content", &ClipRecord::content, read_json<model::ObjectId>),
            json::required("start", &ClipRecord::start, read_json<units::Rational>),
            json::required("length", &ClipRecord::length, read_json<units::Rational>),
            json::required("content_offset", &ClipRecord::content_offset, read_json<units::Rational>),
            json::with_default("fade_in", &ClipRecord::fade_in, read_json<units::Rational>, units::Rational()),
            json::with_default("fade_out", &ClipRecord::fade_out, read_json<units::Rational>, units::Rational()),
            json::required("name", &ClipRecord::name, read_name_field),
        }};
    auto clip = fields.read(reader);
    if (!clip) return clip;
    // Whole-record rules are checked after field parsing; their text is reported as a reader
    // failure.
    auto checked = model::check_clip_record(std::move(*clip));
    if (!checked) return reader.fail(checked.error().text);
    return std::move(*checked);
}

template <>
json::Result<model::NoteRecord> read_json<model::NoteRecord>(json::Reader& reader) {
    using model::NoteRecord;
    static const json::RecordFields<NoteRecord> fields{
        "struct NoteRecord",
        {
            json::required("id", &NoteRecord::id, read_json<model::ObjectId>),
            json::required("pitch", &NoteRecord::pitch, &json::Reader::read_i32),
            json::required("start", &NoteRecord::start, read_json<units::Rational>),
            json::required("length", &NoteRecord::length, read_json<units::Rational>),
            json::required("velocity", &NoteRecord::velocity, read_velocity),
        }};
    auto note = fields.read(reader);
    if (!note) return note;
    // Pitch must be 0 to 12700, start not negative, and length above zero.
    if (note->pitch < 0 || note->pitch > 12700 || note->start < units::Rational() ||
        note->length <= units::Rational())
        return reader.fail(rule_text::note);
    return note;
}

template <>
json::Result<model::AudioReferenceRecord> read_json<model::AudioReferenceRecord>(json::Reader& reader) {
    using model::AudioReferenceRecord;
    static const json::RecordFields<AudioReferenceRecord> fields{
        "struct AudioReferenceRecord",
        {
            json::required("recording", &AudioReferenceRecord::recording, read_json<model::ContentHash>),
            json::required("offset", &AudioReferenceRecord::offset, &json::Reader::read_i64),
            json::required("gain", &AudioReferenceRecord::gain, &json::Reader::read_f32),
            json::with_default("following", &AudioReferenceRecord::following, read_json<model::AudioFollowing>,
                               model::AudioFollowing::as_recorded),
            json::nullable("tempo", &AudioReferenceRecord::tempo, read_tempo),
            json::with_default("transposition", &AudioReferenceRecord::transposition, read_transposition,
                               std::int8_t{0}),
            json::with_default("reversed", &AudioReferenceRecord::reversed, &json::Reader::read_bool, false),
        }};
    auto audio = fields.read(reader);
    if (!audio) return audio;
    // Offset must not be negative and gain must be finite, so NaN and infinities are rejected.
    if (audio->offset < 0 || !std::isfinite(audio->gain)) return reader.fail(rule_text::audio_reference);
    return audio;
}

template <>
json::Result<model::ContentRecord> read_json<model::ContentRecord>(json::Reader& reader) {
    auto tag = json::read_variant_tag(reader, content_names);
    if (!tag) return std::unexpected(std::move(tag).error());
    // A bare tag with no payload is rejected.
    if (!tag->payload) return reader.fail(json::invalid_type_text(json::found_unit_variant, "newtype variant"));
    model::ContentRecord content;
    if (tag->index == 0) {
        auto notes = json::read_list(reader, read_json<model::NoteRecord>);
        if (!notes) return std::unexpected(std::move(notes).error());
        // The list becomes a note map, which can fail its own rule check.
        auto map = model::notes_from_record(std::move(*notes));
        if (!map) return reader.fail(map.error().text);
        content.value = std::move(*map);
    } else {
        auto audio = read_json<model::AudioReferenceRecord>(reader);
        if (!audio) return std::unexpected(std::move(audio).error());
        content.value = std::move(*audio);
    }
    // The variant is closed after its payload has been read.
    if (auto closed = json::end_variant(reader); !closed) return std::unexpected(std::move(closed).error());
    return content;
}

void write_json(const model::ClipRecord& clip, std::string& out) {
    MemberWriter members(out);
    write_object_id_field(members, "id", clip.id);
    write_object_id_field(members, "track", clip.track);
    write_object_id_field(members, "content", clip.content);
    write_json(clip.start, members.key("start"));
    write_json(clip.length, members.key("length"));
    write_json(clip.content_offset, members.key("content_offset"));
    // Zero fades are left out, matching the reader's default.
    if (!is_zero(clip.fade_in)) write_json(clip.fade_in, members.key("fade_in"));
    if (!is_zero(clip.fade_out)) write_json(clip.fade_out, members.key("fade_out"));
    write_name_field(members, clip.name);
    members.finish();
}

void write_json(const model::NoteRecord& note, std::string& out) {
    MemberWriter members(out);
    write_object_id_field(members, "id", note.id);
    json::append_signed(members.key("pitch"), note.pitch);
    write_json(note.start, members.key("start"));
    write_json(note.length, members.key("length"));
    json::append_unsigned(members.key("velocity"), note.velocity);
    members.finish();
}

void write_json(const model::AudioReferenceRecord& audio, std::string& out) {
    MemberWriter members(out);
    write_json(audio.recording, members.key("recording"));
    json::append_signed(members.key("offset"), audio.offset);
    json::append_f32(members.key("gain"), audio.gain);
    // Each optional field is written only when it differs from the reader's default or, for tempo,
    // is present.
    if (audio.following != model::AudioFollowing::as_recorded) write_json(audio.following, members.key("following"));
    if (audio.tempo) json::append_f64(members.key("tempo"), *audio.tempo);
    if (audio.transposition != 0) json::append_signed(members.key("transposition"), audio.transposition);
    if (audio.reversed) members.key("reversed") += "true";
    members.finish();
}

void write_json(const model::ContentRecord& content, std::string& out) {
    MemberWriter members(out);
    // Content holding neither notes nor audio writes no member.
    if (const model::NoteMap* notes = content.notes()) {
        std::string& list = members.key("Notes");
        list.push_back('[');
        bool first = true;
        // The map is keyed by note id, so this is id order.
        for (const auto& [id, note] : *notes) {
            if (!first) list.push_back(',');
            first = false;
            write_json(note, list);
        }
        list.push_back(']');
    } else if (const model::AudioReferenceRecord* audio = content.audio()) {
        write_json(*audio, members.key("Audio"));
    }
    members.finish();
}

}  // namespace morvalet::versioning
