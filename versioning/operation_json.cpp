/*
 * Reads and writes command::Operation as a JSON object with one member. The member's key is the
 * operation's name from command::operation_names at the variant index, and its value is the
 * payload. Reading takes the tag first, rejects a name given without data, hands the index to
 * read_payload and then closes the tagged form; writing mirrors this, with write_payload choosing
 * the payload shape by alternative type. Seven alternatives are objects of named parts read
 * through static field tables, and the rest carry one whole record written as the value itself.
 * The indices in has_named_parts and read_payload, the visit in write_payload and the order of
 * operation_names must all follow the alternative order of Operation.
 */
#include "versioning/operation_json.hpp"

#include <type_traits>

#include "platform/json/record.hpp"
#include "versioning/clip_json.hpp"
#include "versioning/device_json.hpp"
#include "versioning/field_json.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/project_json.hpp"
#include "versioning/small_values.hpp"
#include "versioning/track_json.hpp"

namespace morvalet::versioning {

using command::Operation;
namespace op = command::operation;

namespace {

// The variants whose payload has named parts; the others wrap one record.
constexpr bool has_named_parts(std::size_t index) {
    // These indices must match the cases of read_payload that use a field table; the result only
    // chooses the wording of the error for a name given without data.
    switch (index) {
        case 0:   // assign
        case 3:   // create-content
        case 4:   // delete-content
        case 7:   // insert-note
        case 8:   // remove-note
        case 17:  // insert-point
        case 18:  // remove-point
            return true;
        default: return false;
    }
}

json::Result<Operation> read_assign(json::Reader& reader) {
    // Built once on first use and reused after that; all three members are required, so a missing
    // one fails the read and that failure is returned unchanged.
    static const json::RecordFields<op::Assign> fields{
        "struct variant Operation::Assign",
        {
            json::required("field", &op::Assign::field, read_json<command::Field>),
            json::required("from", &op::Assign::from, read_json<command::FieldValue>),
            json::required("to", &op::Assign::to, read_json<command::FieldValue>),
        }};
    auto assign = fields.read(reader);
    if (!assign) return std::unexpected(std::move(assign).error());
    return Operation(std::move(*assign));
}

// The static table is made once per instantiation, so the expected text from the first call for an
// Op is the one kept; each Op is called from a single case of read_payload, so the text never
// differs between calls.
template <class Op>
json::Result<Operation> read_content_operation(json::Reader& reader, std::string_view expected) {
    // One table per variant: the expected text is part of it.
    static const json::RecordFields<Op> fields{
        expected,
        {
            json::required("id", &Op::id, read_json<model::ObjectId>),
            json::required("content", &Op::content, read_json<model::ContentRecord>),
        }};
    auto read = fields.read(reader);
    if (!read) return std::unexpected(std::move(read).error());
    return Operation(std::move(*read));
}

// Here "content" is the id of the content holding the note, while in content operations "content"
// is the whole content record.
template <class Op>
json::Result<Operation> read_note_operation(json::Reader& reader, std::string_view expected) {
    static const json::RecordFields<Op> fields{
        expected,
        {
            json::required("content", &Op::content, read_json<model::ObjectId>),
            json::required("note", &Op::note, read_json<model::NoteRecord>),
        }};
    auto read = fields.read(reader);
    if (!read) return std::unexpected(std::move(read).error());
    return Operation(std::move(*read));
}

// A point operation addresses a curve by its automation target and carries the whole point record.
template <class Op>
json::Result<Operation> read_point_operation(json::Reader& reader, std::string_view expected) {
    static const json::RecordFields<Op> fields{
        expected,
        {
            json::required("target", &Op::target, read_json<model::AutomationTarget>),
            json::required("point", &Op::point, read_json<model::PointRecord>),
        }};
    auto read = fields.read(reader);
    if (!read) return std::unexpected(std::move(read).error());
    return Operation(std::move(*read));
}

// A variant that wraps one record.
template <class Op, class Record>
json::Result<Operation> read_wrapped(json::Reader& reader) {
    // The payload is the record itself, not an object around it, so the record's own reader
    // consumes the value and its errors pass through as they are.
    auto record = read_json<Record>(reader);
    if (!record) return std::unexpected(std::move(record).error());
    // Op is built with the record as its only member, e.g. a TrackRecord read under case 1 becomes
    // op::CreateTrack.
    return Operation(Op{std::move(*record)});
}

json::Result<Operation> read_payload(json::Reader& reader, std::size_t index) {
    // Each case index is the position of that alternative in Operation and in operation_names; the
    // create and delete operations of one kind share a record type and differ only by index.
    switch (index) {
        case 0: return read_assign(reader);
        case 1: return read_wrapped<op::CreateTrack, model::TrackRecord>(reader);
        case 2: return read_wrapped<op::DeleteTrack, model::TrackRecord>(reader);
        case 3: return read_content_operation<op::CreateContent>(reader, "struct variant Operation::CreateContent");
        case 4: return read_content_operation<op::DeleteContent>(reader, "struct variant Operation::DeleteContent");
        case 5: return read_wrapped<op::CreateClip, model::ClipRecord>(reader);
        case 6: return read_wrapped<op::DeleteClip, model::ClipRecord>(reader);
        case 7: return read_note_operation<op::InsertNote>(reader, "struct variant Operation::InsertNote");
        case 8: return read_note_operation<op::RemoveNote>(reader, "struct variant Operation::RemoveNote");
        case 9: return read_wrapped<op::CreateSend, model::SendRecord>(reader);
        case 10: return read_wrapped<op::DeleteSend, model::SendRecord>(reader);
        case 11: return read_wrapped<op::CreateMarker, model::Marker>(reader);
        case 12: return read_wrapped<op::DeleteMarker, model::Marker>(reader);
        case 13: return read_wrapped<op::CreateTempoChange, model::TempoChange>(reader);
        case 14: return read_wrapped<op::DeleteTempoChange, model::TempoChange>(reader);
        case 15: return read_wrapped<op::CreateDevice, model::DeviceRecord>(reader);
        case 16: return read_wrapped<op::DeleteDevice, model::DeviceRecord>(reader);
        case 17: return read_point_operation<op::InsertPoint>(reader, "struct variant Operation::InsertPoint");
        case 18: return read_point_operation<op::RemovePoint>(reader, "struct variant Operation::RemovePoint");
        // An index with no case fails with the generic expected-value text and reads nothing.
        default: return reader.fail(json::text::expected_value);
    }
}

void write_payload(const Operation& operation, std::string& out) {
    // Each branch writes the member names and order its reader expects, so a written operation
    // reads back as the same alternative.
    std::visit(
        [&out](const auto& o) {
            using O = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<O, op::Assign>) {
                MemberWriter members(out);
                write_json(o.field, members.key("field"));
                write_field_value_member(members, "from", o.from);
                write_field_value_member(members, "to", o.to);
                members.finish();
            } else if constexpr (std::is_same_v<O, op::CreateContent> || std::is_same_v<O, op::DeleteContent>) {
                MemberWriter members(out);
                write_object_id_field(members, "id", o.id);
                write_json(o.content, members.key("content"));
                members.finish();
            } else if constexpr (std::is_same_v<O, op::InsertNote> || std::is_same_v<O, op::RemoveNote>) {
                MemberWriter members(out);
                write_object_id_field(members, "content", o.content);
                write_json(o.note, members.key("note"));
                members.finish();
            } else if constexpr (std::is_same_v<O, op::InsertPoint> || std::is_same_v<O, op::RemovePoint>) {
                MemberWriter members(out);
                write_json(o.target, members.key("target"));
                write_json(o.point, members.key("point"));
                members.finish();
            } else if constexpr (std::is_same_v<O, op::CreateTrack> || std::is_same_v<O, op::DeleteTrack>) {
                // Wrapped records are written straight into out as the member's value, matching
                // read_wrapped, which reads the record with no enclosing object.
                write_json(o.track, out);
            } else if constexpr (std::is_same_v<O, op::CreateClip> || std::is_same_v<O, op::DeleteClip>) {
                write_json(o.clip, out);
            } else if constexpr (std::is_same_v<O, op::CreateSend> || std::is_same_v<O, op::DeleteSend>) {
                write_json(o.send, out);
            } else if constexpr (std::is_same_v<O, op::CreateMarker> || std::is_same_v<O, op::DeleteMarker>) {
                write_json(o.marker, out);
            } else if constexpr (std::is_same_v<O, op::CreateTempoChange> ||
                                 std::is_same_v<O, op::DeleteTempoChange>) {
                write_json(o.change, out);
            } else {
                // Any alternative not matched above must be a device operation, so adding an
                // alternative to Operation stops the build here until it gets its own branch.
                static_assert(std::is_same_v<O, op::CreateDevice> || std::is_same_v<O, op::DeleteDevice>);
                write_json(o.device, out);
            }
        },
        operation);
}

}  // namespace

template <>
json::Result<Operation> read_json<Operation>(json::Reader& reader) {
    // The tag gives the index of the named alternative and whether a value follows the name.
    auto tag = json::read_variant_tag(reader, command::operation_names);
    if (!tag) return std::unexpected(std::move(tag).error());
    // Every operation carries data, so a bare name is never one.
    if (!tag->payload)
        return reader.fail(json::invalid_type_text(
            json::found_unit_variant, has_named_parts(tag->index) ? "struct variant" : "newtype variant"));
    // The reader now stands at the tag's value; a payload failure returns at once, without closing
    // the tagged form.
    auto operation = read_payload(reader, tag->index);
    if (!operation) return operation;
    // The tagged form is closed only after the payload succeeds; a failure while closing replaces
    // the operation that was read.
    if (auto closed = json::end_variant(reader); !closed) return std::unexpected(std::move(closed).error());
    return operation;
}

void write_json(const Operation& operation, std::string& out) {
    MemberWriter tagged(out);
    // The key is looked up by the alternative's index, so operation_names must list names in the
    // order of Operation's alternatives, the same order read_payload's cases follow.
    write_payload(operation, tagged.key(command::operation_names[operation.index()]));
    tagged.finish();
}

json::Result<std::vector<Operation>> read_operations(json::Reader& reader) {
    // Every element is read by read_json<Operation>, so each one is a one-member tagged object.
    return json::read_list(reader, read_json<Operation>);
}

}  // namespace morvalet::versioning
