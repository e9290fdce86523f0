/*
 * Turns the history's stored objects into compact JSON and back, names those bytes by their BLAKE3
 * hash, and collects the store files a transaction refers to. Every reader goes through
 * read_whole, which parses the whole document with a read_json specialization and turns any JSON
 * failure into a malformed history error. A head is parsed twice: first as a HeadMark holding only
 * format and writer, so a newer format is reported before the strict Head reader can object to its
 * members. Each writer emits members in the same order its reader's field table lists them.
 */
#include "versioning/stored_objects.hpp"

#include <string>
#include <type_traits>
#include <variant>

#include "model/song_rules.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/json/record.hpp"
#include "versioning/event_json.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/project_json.hpp"
#include "versioning/small_values.hpp"
#include "versioning/stamp_json.hpp"
#include "versioning/transaction_json.hpp"

namespace morvalet::versioning {

namespace {

// Adapters that give the field tables a reader of fixed width: 32 bits for formats, 64 for counts
// and creators.
json::Result<std::uint32_t> read_format(json::Reader& reader) { return reader.read_u32(); }
json::Result<std::uint64_t> read_number(json::Reader& reader) { return reader.read_u64(); }

// Writes a comma-separated JSON array; an empty vector gives [].
void write_hashes(const std::vector<ContentHash>& hashes, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (i > 0) out.push_back(',');
        write_json(hashes[i], out);
    }
    out.push_back(']');
}

// Same layout as write_hashes, for any element type that has a write_json overload.
template <class T>
void write_list(const std::vector<T>& values, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out.push_back(',');
        write_json(values[i], out);
    }
    out.push_back(']');
}

// A reading failure of a stored object, with the place it was found.
HistoryError not_as_it_should_be(const json::ReadError& error) { return malformed(json::describe(error)); }

template <class T>
base::Result<T, HistoryError> read_whole(std::string_view bytes) {
    auto read = json::read_document(bytes, read_json<T>);
    if (!read) return base::fail(not_as_it_should_be(read.error()));
    return std::move(*read);
}

void add_state(const command::FieldValue& value, std::set<ContentHash>& files) {
    // A State with no hash names no file.
    if (const auto* state = std::get_if<command::field_value::State>(&value); state && state->hash)
        files.insert(*state->hash);
}

void add_recording(const model::ContentRecord& content, std::set<ContentHash>& files) {
    // Only audio contents carry a recording; note contents add nothing.
    if (const auto* audio = content.audio()) files.insert(audio->recording);
}

void add_device_state(const model::DeviceRecord& device, std::set<ContentHash>& files) {
    if (device.state) files.insert(*device.state);
}

}  // namespace

template <>
json::Result<HeadMark> read_json<HeadMark>(json::Reader& reader) {
    // Unknown members are not refused here, because the mark has to read heads of any later
    // format. written_by may be null or absent.
    static const json::RecordFields<HeadMark> fields{
        "struct HeadMark",
        {
            json::required("format", &HeadMark::format, read_format),
            json::nullable("written_by", &HeadMark::written_by, read_written_by),
        }};
    return fields.read(reader);
}

template <>
json::Result<Head> read_json<Head>(json::Reader& reader) {
    // Strict: an unknown member fails with the full list of expected names, every member but
    // checkpoint is required, and written_by may not be null.
    static const json::RecordFields<Head> fields{
        "struct Head",
        {
            json::required("format", &Head::format, read_format),
            json::required("written_by", &Head::written_by, read_written_by),
            json::required("creator", &Head::creator, read_number),
            json::required("main", &Head::main, read_json<Covers>),
            json::required("idea_events", &Head::idea_events, read_idea_events),
            json::required("joined_ideas", &Head::joined_ideas, read_joined_ideas),
            json::required("version_events", &Head::version_events, read_version_events),
            json::required("segments", &Head::segments, read_content_hashes),
            json::required("transactions", &Head::transactions, read_content_hashes),
            json::nullable("checkpoint", &Head::checkpoint, read_json<ContentHash>),
        },
        json::UnknownFields::refuse};
    return fields.read(reader);
}

template <>
json::Result<Segment> read_json<Segment>(json::Reader& reader) {
    static const json::RecordFields<Segment> fields{
        "struct Segment",
        {json::required("transactions", &Segment::transactions, read_content_hashes)},
        json::UnknownFields::refuse};
    return fields.read(reader);
}

template <>
json::Result<Checkpoint> read_json<Checkpoint>(json::Reader& reader) {
    // Unknown members are skipped here, unlike in Head and Segment.
    static const json::RecordFields<Checkpoint> fields{
        "struct Checkpoint",
        {
            json::required("covers", &Checkpoint::covers, read_json<Covers>),
            json::required("transaction_count", &Checkpoint::transaction_count, read_number),
            json::custom<Checkpoint>("state", json::Presence::required,
                                     [](json::Reader& r, Checkpoint& checkpoint) -> json::Status {
                                         // The song is first read record by record and then
                                         // checked as a whole. A song that reads but fails the
                                         // check, such as one whose master is not among its
                                         // tracks, is reported through r.fail, so the failure
                                         // carries the reader's position.
                                         auto stored = read_json<model::StoredProject>(r);
                                         if (!stored) return std::unexpected(std::move(stored).error());
                                         auto checked = model::check_project(std::move(*stored));
                                         if (!checked) return r.fail(model::describe(checked.error()));
                                         checkpoint.state = std::move(*checked);
                                         return {};
                                     }),
            json::required("contests", &Checkpoint::contests, read_contests),
            json::required("skipped", &Checkpoint::skipped, read_number),
        }};
    return fields.read(reader);
}

void write_json(const Head& head, std::string& out) {
    MemberWriter members(out);
    // Members go out in the order the Head reader lists them.
    members.key("format") += std::to_string(head.format);
    write_json(head.written_by, members.key("written_by"));
    members.key("creator") += std::to_string(head.creator);
    write_json(head.main, members.key("main"));
    write_list(head.idea_events, members.key("idea_events"));
    write_list(head.joined_ideas, members.key("joined_ideas"));
    write_list(head.version_events, members.key("version_events"));
    write_hashes(head.segments, members.key("segments"));
    write_hashes(head.transactions, members.key("transactions"));
    std::string& checkpoint = members.key("checkpoint");
    // An absent checkpoint is written as null, which the reader maps back to no checkpoint.
    if (head.checkpoint)
        write_json(*head.checkpoint, checkpoint);
    else
        checkpoint += "null";
    members.finish();
}

void write_json(const Segment& segment, std::string& out) {
    MemberWriter members(out);
    write_hashes(segment.transactions, members.key("transactions"));
    members.finish();
}

void write_json(const Checkpoint& checkpoint, std::string& out) {
    MemberWriter members(out);
    write_json(checkpoint.covers, members.key("covers"));
    members.key("transaction_count") += std::to_string(checkpoint.transaction_count);
    write_json(checkpoint.state, members.key("state"));
    write_list(checkpoint.contests, members.key("contests"));
    members.key("skipped") += std::to_string(checkpoint.skipped);
    members.finish();
}

// Any change to the bytes, even whitespace or member order, gives a different name.
ContentHash object_hash(std::string_view bytes) {
    blake3::Hasher hasher;
    hasher.update(bytes);
    return ContentHash{hasher.finalize()};
}

base::Result<Head, HistoryError> read_head_bytes(std::string_view bytes) {
    // The first pass reads only format and written_by, so a head from a newer program is reported
    // as newer even when its other members would fail the strict read.
    auto mark = read_whole<HeadMark>(bytes);
    if (!mark) return base::fail(std::move(mark).error());
    // With known_history_format at 2: format 0 fails here, 1 and 2 go on to the full read, and 3
    // or more give NewerFormat carrying the writer if one was named.
    if (mark->format == 0) return base::fail(malformed("no format 0 ever existed"));
    if (mark->format > known_history_format)
        return base::fail(HistoryError{HistoryError::NewerFormat{std::move(mark->written_by), mark->format}});
    // The second pass parses the same bytes again, now with the strict Head reader.
    return read_whole<Head>(bytes);
}

base::Result<Segment, HistoryError> read_segment_bytes(std::string_view bytes) { return read_whole<Segment>(bytes); }

base::Result<Transaction, HistoryError> read_transaction_bytes(std::string_view bytes) {
    return read_whole<Transaction>(bytes);
}

base::Result<Checkpoint, HistoryError> read_checkpoint_bytes(std::string_view bytes) {
    return read_whole<Checkpoint>(bytes);
}

void add_content_files(const Transaction& transaction, std::set<ContentHash>& files) {
    // Only assignments and content or device creation and deletion are looked at; every other
    // operation adds nothing.
    for (const auto& operation : transaction.operations) {
        std::visit(
            [&](const auto& op) {
                using Op = std::decay_t<decltype(op)>;
                namespace o = command::operation;
                if constexpr (std::is_same_v<Op, o::Assign>) {
                    // Both sides must be State on a device_state field. A State value on any other
                    // field, or a mix of value kinds, adds nothing.
                    if (op.field.kind == command::FieldKind::device_state &&
                        std::holds_alternative<command::field_value::State>(op.from) &&
                        std::holds_alternative<command::field_value::State>(op.to)) {
                        add_state(op.from, files);
                        add_state(op.to, files);
                    }
                } else if constexpr (std::is_same_v<Op, o::CreateContent> || std::is_same_v<Op, o::DeleteContent>) {
                    // Creation and deletion are treated alike: each names the content's recording.
                    add_recording(op.content, files);
                } else if constexpr (std::is_same_v<Op, o::CreateDevice> || std::is_same_v<Op, o::DeleteDevice>) {
                    add_device_state(op.device, files);
                }
            },
            operation);
    }
}

}  // namespace morvalet::versioning
