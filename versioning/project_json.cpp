/*
 * Converts the stored song and its small records (automation points and targets, markers and tempo
 * changes) between these types and JSON text. Each record is read through a static field table
 * built on first use, which handles member names, presence and repeats, then checks its own rules.
 * Lists and pairs go through json::read_list and json::read_pair with an element reader. Rules
 * checked while reading are few: a point's position and value, swing up to 100, and tempo through
 * read_tempo. Writing appends members with MemberWriter in the order the tables declare, so a
 * written song reads back as the same stored form.
 */
#include "versioning/project_json.hpp"

#include <cmath>

#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/clip_json.hpp"
#include "versioning/device_json.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/rule_texts.hpp"
#include "versioning/shared_readers.hpp"
#include "versioning/small_values.hpp"
#include "versioning/track_json.hpp"

namespace morvalet::versioning {

namespace {

// Appends `[e,e,...]`, each element written by `write(element, out)`.
template <class Range, class Write>
void write_list(const Range& elements, std::string& out, Write write) {
    // A comma goes before every element but the first; an empty range gives "[]".
    out.push_back('[');
    bool first = true;
    for (const auto& element : elements) {
        if (!first) out.push_back(',');
        first = false;
        write(element, out);
    }
    out.push_back(']');
}

// A generic lambda stands in for the overloaded write_json, which cannot be passed as a single
// function object; it lets write_list take any record type.
constexpr auto write_record = [](const auto& record, std::string& out) { write_json(record, out); };

json::Result<std::uint8_t> read_swing(json::Reader& reader) {
    // The value is read as a u8 first, so 256 fails as an out-of-range u8 before the percent rule;
    // 101 passes that read and then fails with rule_text::swing.
    auto swing = reader.read_u8();
    if (swing && *swing > 100) return reader.fail(rule_text::swing);
    return swing;
}


// The points of one automation curve, read as the second half of each automation pair.
json::Result<std::vector<model::PointRecord>> read_points(json::Reader& reader) {
    return json::read_list(reader, read_json<model::PointRecord>);
}

}  // namespace

template <>
json::Result<model::PointRecord> read_json<model::PointRecord>(json::Reader& reader) {
    using model::PointRecord;
    static const json::RecordFields<PointRecord> fields{
        "struct PointRecord",
        {
            json::required("id", &PointRecord::id, read_json<model::ObjectId>),
            json::required("at", &PointRecord::at, read_json<units::Rational>),
            json::required("value", &PointRecord::value, &json::Reader::read_f64),
        }};
    auto point = fields.read(reader);
    if (!point) return point;
    // Once the members are read, a point before zero (e.g. at -1/4) or a value that is infinite or
    // NaN fails with the point rule; a position of exactly 0 passes.
    if (point->at < units::Rational() || !std::isfinite(point->value)) return reader.fail(rule_text::point);
    return point;
}

template <>
json::Result<model::AutomationTarget> read_json<model::AutomationTarget>(json::Reader& reader) {
    using model::AutomationTarget;
    static const json::RecordFields<AutomationTarget> fields{
        "struct AutomationTarget",
        {
            json::required("device", &AutomationTarget::device, read_json<model::ObjectId>),
            json::required("parameter", &AutomationTarget::parameter, read_json<model::ParameterName>),
        }};
    return fields.read(reader);
}

template <>
json::Result<model::Marker> read_json<model::Marker>(json::Reader& reader) {
    using model::Marker;
    // Marker positions are not checked here, so a marker at -4 reads.
    static const json::RecordFields<Marker> fields{
        "struct Marker",
        {
            json::required("id", &Marker::id, read_json<model::ObjectId>),
            json::required("at", &Marker::at, read_json<units::Rational>),
            json::required("name", &Marker::name, read_name_field),
        }};
    return fields.read(reader);
}

template <>
json::Result<model::TempoChange> read_json<model::TempoChange>(json::Reader& reader) {
    using model::TempoChange;
    // read_tempo checks the range, so a tempo of 19 fails and 400 reads.
    static const json::RecordFields<TempoChange> fields{
        "struct TempoChange",
        {
            json::required("id", &TempoChange::id, read_json<model::ObjectId>),
            json::required("at", &TempoChange::at, read_json<units::Rational>),
            json::required("tempo", &TempoChange::tempo, read_tempo),
        }};
    return fields.read(reader);
}

json::Result<std::vector<model::StoredTempo>> read_song_tempo(json::Reader& reader) {
    // Each element is a two-element array [position, tempo]; an array of another length fails in
    // read_pair before the element is made.
    return json::read_list(reader, [](json::Reader& r) -> json::Result<model::StoredTempo> {
        auto pair = json::read_pair(r, read_json<units::Rational>, read_tempo);
        if (!pair) return std::unexpected(std::move(pair).error());
        return model::StoredTempo{pair->first, pair->second};
    });
}

json::Result<std::vector<model::TempoChange>> read_tempo_changes(json::Reader& reader) {
    return json::read_list(reader, read_json<model::TempoChange>);
}

json::Result<std::vector<model::TrackRecord>> read_tracks(json::Reader& reader) {
    return json::read_list(reader, read_json<model::TrackRecord>);
}

json::Result<std::vector<std::pair<model::ObjectId, model::ContentRecord>>> read_contents(json::Reader& reader) {
    // Each content is a pair [id, content record].
    return json::read_list(reader, [](json::Reader& r) {
        return json::read_pair(r, read_json<model::ObjectId>, read_json<model::ContentRecord>);
    });
}

json::Result<std::vector<model::ClipRecord>> read_clips(json::Reader& reader) {
    return json::read_list(reader, read_json<model::ClipRecord>);
}

json::Result<std::vector<model::SendRecord>> read_sends(json::Reader& reader) {
    return json::read_list(reader, read_json<model::SendRecord>);
}

json::Result<std::vector<model::DeviceRecord>> read_devices(json::Reader& reader) {
    return json::read_list(reader, read_json<model::DeviceRecord>);
}

json::Result<std::vector<std::pair<model::AutomationTarget, std::vector<model::PointRecord>>>> read_automation(
    json::Reader& reader) {
    // Each curve is a pair [target, points], and the points are read as their own list.
    return json::read_list(reader, [](json::Reader& r) {
        return json::read_pair(r, read_json<model::AutomationTarget>, read_points);
    });
}

json::Result<std::vector<model::Marker>> read_markers(json::Reader& reader) {
    return json::read_list(reader, read_json<model::Marker>);
}

// Required members must appear, and with_default members take the given value when absent. The
// tests show key, which is nullable, also reads as none when absent. Because table order is array
// order, the array form needs at least the 14 elements through devices, and tempo_changes must
// still hold its place at index 3 even though it has a default. Members the table does not name
// are skipped, and a repeated member fails.
template <>
json::Result<StoredProject> read_json<StoredProject>(json::Reader& reader) {
    using P = StoredProject;
    // Declaration order is the order of the array form.
    static const json::RecordFields<P> fields{
        "struct ProjectRecord",
        {
            json::required("schema_version", &P::schema_version, &json::Reader::read_u32),
            json::required("name", &P::name, read_name_field),
            json::required("tempo", &P::tempo, read_song_tempo),
            json::with_default("tempo_changes", &P::tempo_changes, read_tempo_changes,
                               std::vector<model::TempoChange>{}),
            json::required("time_signature", &P::time_signature, read_json<model::TimeSignatureRecord>),
            json::required("loop_range", &P::loop_range, read_json<model::LoopRangeRecord>),
            json::required("loop_enabled", &P::loop_enabled, &json::Reader::read_bool),
            json::required("metronome", &P::metronome, &json::Reader::read_bool),
            json::required("master", &P::master, read_json<model::ObjectId>),
            json::required("tracks", &P::tracks, read_tracks),
            json::required("contents", &P::contents, read_contents),
            json::required("clips", &P::clips, read_clips),
            json::required("sends", &P::sends, read_sends),
            json::required("devices", &P::devices, read_devices),
            json::with_default("automation", &P::automation, read_automation, decltype(P::automation){}),
            json::with_default("note", &P::note, read_name, std::optional<std::string>{}),
            json::with_default("swing", &P::swing, read_swing, std::uint8_t{0}),
            json::nullable("key", &P::key, read_json<units::KeyRecord>),
            json::with_default("markers", &P::markers, read_markers, std::vector<model::Marker>{}),
        }};
    return fields.read(reader);
}

// Same members and order as the PointRecord table; append_f64 writes the value in its shortest
// form and a non-finite value as null.
void write_json(const model::PointRecord& point, std::string& out) {
    MemberWriter members(out);
    write_object_id_field(members, "id", point.id);
    write_json(point.at, members.key("at"));
    json::append_f64(members.key("value"), point.value);
    members.finish();
}

void write_json(const model::AutomationTarget& target, std::string& out) {
    MemberWriter members(out);
    write_object_id_field(members, "device", target.device);
    // The parameter is written as a plain string of its text, e.g. "volume".
    json::append_string(members.key("parameter"), target.parameter.text());
    members.finish();
}

void write_json(const model::Marker& marker, std::string& out) {
    MemberWriter members(out);
    write_object_id_field(members, "id", marker.id);
    write_json(marker.at, members.key("at"));
    write_name_field(members, marker.name);
    members.finish();
}

void write_json(const model::TempoChange& change, std::string& out) {
    MemberWriter members(out);
    write_object_id_field(members, "id", change.id);
    write_json(change.at, members.key("at"));
    json::append_f64(members.key("tempo"), change.tempo);
    members.finish();
}

// Members go in table order. Every list is written even when empty, except tempo_changes, which is
// left out when empty; its reader defaults it to empty, so the round trip gives the same bytes.
void write_json(const StoredProject& project, std::string& out) {
    MemberWriter members(out);
    json::append_unsigned(members.key("schema_version"), project.schema_version);
    write_name_field(members, project.name);
    // Each stored tempo becomes [position,tempo], the pair shape that read_song_tempo reads.
    write_list(project.tempo, members.key("tempo"), [](const auto& pair, std::string& o) {
        o.push_back('[');
        write_json(pair.at, o);
        o.push_back(',');
        json::append_f64(o, pair.tempo);
        o.push_back(']');
    });
    if (!project.tempo_changes.empty()) write_list(project.tempo_changes, members.key("tempo_changes"), write_record);
    write_json(project.time_signature, members.key("time_signature"));
    write_json(project.loop_range, members.key("loop_range"));
    members.key("loop_enabled") += boolean_text(project.loop_enabled);
    members.key("metronome") += boolean_text(project.metronome);
    write_object_id_field(members, "master", project.master);
    write_list(project.tracks, members.key("tracks"), write_record);
    // Each content becomes [id,content], matching read_contents.
    write_list(project.contents, members.key("contents"), [](const auto& pair, std::string& o) {
        o.push_back('[');
        write_json(pair.first, o);
        o.push_back(',');
        write_json(pair.second, o);
        o.push_back(']');
    });
    write_list(project.clips, members.key("clips"), write_record);
    write_list(project.sends, members.key("sends"), write_record);
    write_list(project.devices, members.key("devices"), write_record);
    // Each curve becomes [target,[points...]], with the points in their stored order.
    write_list(project.automation, members.key("automation"), [](const auto& curve, std::string& o) {
        o.push_back('[');
        write_json(curve.first, o);
        o.push_back(',');
        write_list(curve.second, o, write_record);
        o.push_back(']');
    });
    // The note member is always written, as null when there is no note, even though reading also
    // accepts it absent.
    std::string& note = members.key("note");
    if (project.note)
        json::append_string(note, *project.note);
    else
        note += "null";
    json::append_unsigned(members.key("swing"), project.swing);
    // A song with no key gives null here, as in the new project text.
    write_json(project.key, members.key("key"));
    write_list(project.markers, members.key("markers"), write_record);
    members.finish();
}

void write_json(const model::ProjectRecord& project, std::string& out) {
    write_json(model::project_in_stored_order(project), out);
}

}  // namespace morvalet::versioning
