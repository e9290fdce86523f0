/*
 * Converts the history's events and contests to and from JSON, including the tagged values nested
 * in them: deleted objects, idea changes and version changes. Each tagged value is written as a
 * one-member object whose key is taken from a name table by the variant's index. Only "joined" and
 * "reopened" are written as a bare string. Reading goes through read_tagged, which reads the tag,
 * then either a bare-name handler or a payload reader chosen by that same index, and then closes
 * the object. Records are read through static RecordFields tables; the tests show these accept
 * both a keyed object and a positional array.
 */
#include "versioning/event_json.hpp"

#include <string_view>
#include <type_traits>

#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/shared_readers.hpp"
#include "versioning/small_values.hpp"
#include "versioning/stamp_json.hpp"

namespace morvalet::versioning {

namespace {

// Position in each table is the variant's alternative index: writers look names up by index(), and
// the payload readers switch on the tag index. Reordering a table or a variant changes how stored
// JSON is read.
constexpr std::string_view deleted_object_names[] = {"Track",  "Clip",        "Content", "Note",  "Send",
                                                     "Marker", "TempoChange", "Device",  "Point"};
constexpr std::string_view idea_change_names[] = {"started", "joined",   "renamed",   "released",
                                                  "kept",    "reopened", "left-as-is"};
constexpr std::string_view version_change_names[] = {"named", "renamed"};

// These checks compare only counts, so a table in the wrong order still compiles.
static_assert(std::size(deleted_object_names) == std::variant_size_v<DeletedObject>);
static_assert(std::size(idea_change_names) == std::variant_size_v<IdeaChange>);
static_assert(std::size(version_change_names) == std::variant_size_v<VersionChange>);

// Reads a record payload with `fields` and gives it as the variant `V`.
template <class V, class Record>
json::Result<V> read_as(json::Reader& reader, const json::RecordFields<Record>& fields) {
    // A failed record read passes its error through unchanged; on success the record becomes the
    // alternative of V that holds it.
    auto record = fields.read(reader);
    if (!record) return failure_of(record);
    return V(std::move(*record));
}

// A payload that is one object id, wrapped in `Kind`.
template <class Kind>
json::Result<DeletedObject> read_single(json::Reader& reader) {
    // The payload is the id itself, e.g. {"Track":{"replica":1,"sequence":12}}, so the id becomes
    // the alternative's only member.
    auto id = read_json<ObjectId>(reader);
    if (!id) return failure_of(id);
    return DeletedObject(Kind{*id});
}

// Clip (1), Note (3) and Point (8) carry two named ids, and the other six carry one id; the
// default branch serves index 8, Point.
json::Result<DeletedObject> read_deleted_payload(json::Reader& reader, std::size_t index) {
    using json::required;
    // The tables are built on first use; their quoted descriptions appear in errors, e.g. "invalid
    // length 1, expected struct variant DeletedObject::Note with 2 elements".
    static const json::RecordFields<deleted::Clip> clip{
        "struct variant DeletedObject::Clip",
        {required("clip", &deleted::Clip::clip, read_json<ObjectId>),
         required("content", &deleted::Clip::content, read_json<ObjectId>)}};
    static const json::RecordFields<deleted::Note> note{
        "struct variant DeletedObject::Note",
        {required("content", &deleted::Note::content, read_json<ObjectId>),
         required("note", &deleted::Note::note, read_json<ObjectId>)}};
    static const json::RecordFields<deleted::Point> point{
        "struct variant DeletedObject::Point",
        {required("device", &deleted::Point::device, read_json<ObjectId>),
         required("point", &deleted::Point::point, read_json<ObjectId>)}};
    switch (index) {
        case 0: return read_single<deleted::Track>(reader);
        case 1: return read_as<DeletedObject>(reader, clip);
        case 2: return read_single<deleted::Content>(reader);
        case 3: return read_as<DeletedObject>(reader, note);
        case 4: return read_single<deleted::Send>(reader);
        case 5: return read_single<deleted::Marker>(reader);
        case 6: return read_single<deleted::TempoChange>(reader);
        case 7: return read_single<deleted::Device>(reader);
        default: return read_as<DeletedObject>(reader, point);
    }
}

// Indices 1 ("joined") and 5 ("reopened") carry no data and fall to the default branch; every
// other index has its own table.
json::Result<IdeaChange> read_idea_change_payload(json::Reader& reader, std::size_t index) {
    using json::required;
    static const json::RecordFields<idea_change::Started> started{
        "struct variant IdeaChange::Started",
        {required("name", &idea_change::Started::name, read_name_field),
         required("started_from", &idea_change::Started::started_from, read_json<Covers>)}};
    static const json::RecordFields<idea_change::Renamed> renamed{
        "struct variant IdeaChange::Renamed", {required("name", &idea_change::Renamed::name, read_name_field)}};
    static const json::RecordFields<idea_change::Released> released{
        "struct variant IdeaChange::Released",
        {required("covered", &idea_change::Released::covered, read_json<Covers>)}};
    static const json::RecordFields<idea_change::Kept> kept{
        "struct variant IdeaChange::Kept", {required("covered", &idea_change::Kept::covered, read_json<Covers>)}};
    static const json::RecordFields<idea_change::LeftAsIs> left_as_is{
        "struct variant IdeaChange::LeftAsIs",
        {required("covered", &idea_change::LeftAsIs::covered, read_json<Covers>)}};
    switch (index) {
        case 0: return read_as<IdeaChange>(reader, started);
        case 2: return read_as<IdeaChange>(reader, renamed);
        case 3: return read_as<IdeaChange>(reader, released);
        case 4: return read_as<IdeaChange>(reader, kept);
        case 6: return read_as<IdeaChange>(reader, left_as_is);
        default: {
            // "joined" and "reopened" carry nothing: only null may stand here.
            auto null = reader.skip_null();
            if (!null) return failure_of(null);
            // Any payload other than null is refused, e.g. {"joined":{}} gives "invalid type: map,
            // expected unit".
            if (!*null) return reader.invalid_type("unit");
            // Only indices 1 and 5 reach here, so anything that is not 1 is "reopened".
            if (index == 1) return IdeaChange(idea_change::Joined{});
            return IdeaChange(idea_change::Reopened{});
        }
    }
}

// VersionChange has two alternatives, so any index other than 0 is "renamed".
json::Result<VersionChange> read_version_change_payload(json::Reader& reader, std::size_t index) {
    using json::required;
    static const json::RecordFields<version_change::Named> named{
        "struct variant VersionChange::Named",
        {required("name", &version_change::Named::name, read_name_field),
         required("covers", &version_change::Named::covers, read_json<Covers>)}};
    static const json::RecordFields<version_change::Renamed> renamed{
        "struct variant VersionChange::Renamed",
        {required("name", &version_change::Renamed::name, read_name_field)}};
    if (index == 0) return read_as<VersionChange>(reader, named);
    return read_as<VersionChange>(reader, renamed);
}

// The steps every tagged value here shares: the tag, the bare form for the
// variants that may stand alone, the payload, the closing brace.
template <class V, class Payload, class Bare>
json::Result<V> read_tagged(json::Reader& reader, std::span<const std::string_view> names, Payload read_payload,
                            Bare bare) {
    // When the tag has no payload, the value was written as a bare string, and bare decides
    // whether that form is allowed. Otherwise the payload is read and the object must close after
    // it. Because of that closing step, a second key fails, e.g. {"Send":…,"Track":…} gives
    // "expected value".
    auto tag = json::read_variant_tag(reader, names);
    if (!tag) return failure_of(tag);
    if (!tag->payload) return bare(tag->index);
    auto value = read_payload(reader, tag->index);
    if (!value) return value;
    if (auto closed = json::end_variant(reader); !closed) return std::unexpected(std::move(closed).error());
    return value;
}

// Produces "invalid type: unit variant, expected <form>" through the reader, so the message
// matches the one the record readers give.
std::unexpected<json::ReadError> bare_refused(json::Reader& reader, std::string_view expected) {
    return reader.fail(json::invalid_type_text(json::found_unit_variant, expected));
}

void write_name_member(MemberWriter& members, const std::string& name) { write_name_field(members, name); }

}  // namespace

// An idea id is a plain unsigned 64-bit number; the tests round-trip the largest value,
// 18446744073709551615.
template <>
json::Result<IdeaId> read_json<IdeaId>(json::Reader& reader) {
    auto value = reader.read_u64();
    if (!value) return failure_of(value);
    return IdeaId{*value};
}

// A named version is identified by its timestamp and is read exactly as a Timestamp.
template <>
json::Result<VersionId> read_json<VersionId>(json::Reader& reader) {
    auto stamp = read_json<Timestamp>(reader);
    if (!stamp) return failure_of(stamp);
    return VersionId{*stamp};
}

template <>
json::Result<DeletedObject> read_json<DeletedObject>(json::Reader& reader) {
    return read_tagged<DeletedObject>(reader, deleted_object_names, read_deleted_payload, [&](std::size_t index) {
        // Bare "Clip", "Note" or "Point" is refused as "expected struct variant", and any other
        // bare name as "expected newtype variant", e.g. "Track".
        const bool named_parts = index == 1 || index == 3 || index == 8;
        return bare_refused(reader, named_parts ? "struct variant" : "newtype variant");
    });
}

template <>
json::Result<IdeaChange> read_json<IdeaChange>(json::Reader& reader) {
    return read_tagged<IdeaChange>(
        reader, idea_change_names, read_idea_change_payload, [&](std::size_t index) -> json::Result<IdeaChange> {
            // The bare forms "joined" and "reopened" give the same values as {"joined":null} and
            // {"reopened":null}.
            if (index == 1) return idea_change::Joined{};
            if (index == 5) return idea_change::Reopened{};
            return bare_refused(reader, "struct variant");
        });
}

template <>
json::Result<VersionChange> read_json<VersionChange>(json::Reader& reader) {
    // Both version changes carry a name, so every bare form is refused.
    return read_tagged<VersionChange>(
        reader, version_change_names, read_version_change_payload,
        [&](std::size_t) -> json::Result<VersionChange> { return bare_refused(reader, "struct variant"); });
}

// The order of this list is the order the positional form uses, e.g. [4, stamp, "joined"].
template <>
json::Result<IdeaEvent> read_json<IdeaEvent>(json::Reader& reader) {
    static const json::RecordFields<IdeaEvent> fields{
        "struct IdeaEvent",
        {
            json::required("idea", &IdeaEvent::idea, read_json<IdeaId>),
            json::required("stamp", &IdeaEvent::stamp, read_json<Timestamp>),
            json::required("change", &IdeaEvent::change, read_json<IdeaChange>),
        }};
    return fields.read(reader);
}

template <>
json::Result<JoinedIdea> read_json<JoinedIdea>(json::Reader& reader) {
    // The author is a bare unsigned number, with no wrapper type.
    static const json::RecordFields<JoinedIdea> fields{
        "struct JoinedIdea",
        {
            json::required("idea", &JoinedIdea::idea, read_json<IdeaId>),
            json::required("author", &JoinedIdea::author, &json::Reader::read_u64),
        }};
    return fields.read(reader);
}

template <>
json::Result<VersionEvent> read_json<VersionEvent>(json::Reader& reader) {
    static const json::RecordFields<VersionEvent> fields{
        "struct VersionEvent",
        {
            json::required("version", &VersionEvent::version, read_json<VersionId>),
            json::required("stamp", &VersionEvent::stamp, read_json<Timestamp>),
            json::required("change", &VersionEvent::change, read_json<VersionChange>),
        }};
    return fields.read(reader);
}

template <>
json::Result<Contest> read_json<Contest>(json::Reader& reader) {
    // The tests show that keys not listed here, such as "note", are skipped rather than refused.
    static const json::RecordFields<Contest> fields{
        "struct Contest",
        {
            json::required("object", &Contest::object, read_json<DeletedObject>),
            json::required("deleted_by", &Contest::deleted_by, read_json<Timestamp>),
            json::required("changed_by", &Contest::changed_by, read_json<Timestamp>),
        }};
    return fields.read(reader);
}

json::Result<std::vector<IdeaEvent>> read_idea_events(json::Reader& reader) {
    return json::read_list(reader, read_json<IdeaEvent>);
}
json::Result<std::vector<JoinedIdea>> read_joined_ideas(json::Reader& reader) {
    return json::read_list(reader, read_json<JoinedIdea>);
}
json::Result<std::vector<VersionEvent>> read_version_events(json::Reader& reader) {
    return json::read_list(reader, read_json<VersionEvent>);
}
json::Result<std::vector<Contest>> read_contests(json::Reader& reader) {
    return json::read_list(reader, read_json<Contest>);
}

// Written as the bare number, matching read_json<IdeaId>.
void write_json(IdeaId idea, std::string& out) { json::append_unsigned(out, idea.value); }

void write_json(const VersionId& version, std::string& out) { write_json(version.stamp, out); }

// Clip, Note and Point are written as keyed objects, and every other alternative as its bare id,
// inside one object keyed by the variant name. The member order matches the reader tables.
void write_json(const DeletedObject& object, std::string& out) {
    MemberWriter tagged(out);
    // key() writes the member name and returns the string that receives that member's value, so
    // the payload is appended in place.
    std::string& payload = tagged.key(deleted_object_names[object.index()]);
    std::visit(
        [&payload](const auto& o) {
            using O = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<O, deleted::Clip>) {
                MemberWriter members(payload);
                write_object_id_field(members, "clip", o.clip);
                write_object_id_field(members, "content", o.content);
                members.finish();
            } else if constexpr (std::is_same_v<O, deleted::Note>) {
                MemberWriter members(payload);
                write_object_id_field(members, "content", o.content);
                write_object_id_field(members, "note", o.note);
                members.finish();
            } else if constexpr (std::is_same_v<O, deleted::Point>) {
                MemberWriter members(payload);
                write_object_id_field(members, "device", o.device);
                write_object_id_field(members, "point", o.point);
                members.finish();
            } else {
                // Every single-id alternative names its id "id", so one branch serves all six.
                write_json(o.id, payload);
            }
        },
        object);
    // finish() closes the outer object; leaving it out would leave the brace unclosed.
    tagged.finish();
}

// "joined" and "reopened" are written as a plain JSON string. Every other change is written as
// {"name":{…}}, so an empty LeftAsIs gives {"left-as-is":{"covered":{}}}.
void write_json(const IdeaChange& change, std::string& out) {
    const std::string_view name = idea_change_names[change.index()];
    if (std::holds_alternative<idea_change::Joined>(change) || std::holds_alternative<idea_change::Reopened>(change)) {
        json::append_string(out, name);
        return;
    }
    MemberWriter tagged(out);
    // members writes into the payload string owned by tagged. It must finish first so that the
    // inner brace closes before the outer one.
    MemberWriter members(tagged.key(name));
    std::visit(
        [&members](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, idea_change::Started>) {
                write_name_member(members, c.name);
                write_covers_field(members, "started_from", c.started_from);
            } else if constexpr (std::is_same_v<C, idea_change::Renamed>) {
                write_name_member(members, c.name);
            } else if constexpr (std::is_same_v<C, idea_change::Released> || std::is_same_v<C, idea_change::Kept> ||
                                 std::is_same_v<C, idea_change::LeftAsIs>) {
                write_covers_field(members, "covered", c.covered);
            }
        },
        change);
    members.finish();
    tagged.finish();
}

// Both alternatives write "name" first; only Named adds "covers", so a rename gives
// {"renamed":{"name":"Final"}}.
void write_json(const VersionChange& change, std::string& out) {
    MemberWriter tagged(out);
    MemberWriter members(tagged.key(version_change_names[change.index()]));
    std::visit(
        [&members](const auto& c) {
            write_name_member(members, c.name);
            if constexpr (std::is_same_v<std::decay_t<decltype(c)>, version_change::Named>)
                write_covers_field(members, "covers", c.covers);
        },
        change);
    members.finish();
    tagged.finish();
}

// Members are written in the same order as the reader's table, so the positional form of the
// written text stays consistent.
void write_json(const IdeaEvent& event, std::string& out) {
    MemberWriter members(out);
    write_json(event.idea, members.key("idea"));
    write_json(event.stamp, members.key("stamp"));
    write_json(event.change, members.key("change"));
    members.finish();
}

void write_json(const JoinedIdea& joined, std::string& out) {
    MemberWriter members(out);
    write_json(joined.idea, members.key("idea"));
    // The author is written as the bare unsigned number, matching the reader's read_u64.
    json::append_unsigned(members.key("author"), joined.author);
    members.finish();
}

void write_json(const VersionEvent& event, std::string& out) {
    MemberWriter members(out);
    write_json(event.version, members.key("version"));
    write_json(event.stamp, members.key("stamp"));
    write_json(event.change, members.key("change"));
    members.finish();
}

// The object is written through the DeletedObject writer, so a Clip contest nests
// {"Clip":{"clip":…,"content":…}} under "object".
void write_json(const Contest& contest, std::string& out) {
    MemberWriter members(out);
    write_json(contest.object, members.key("object"));
    write_json(contest.deleted_by, members.key("deleted_by"));
    write_json(contest.changed_by, members.key("changed_by"));
    members.finish();
}

}  // namespace morvalet::versioning
