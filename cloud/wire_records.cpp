/*
 * Reads and writes the JSON records exchanged with the sync service. Each reader describes its
 * record once, in a static field table that says which fields are required, nullable or defaulted,
 * and single-field answers are read through small records and then unwrapped. check_wire_list
 * tests a received chunk list against the file that was asked for before any of it is used, and
 * the writers build their bodies by appending text.
 */
#include "cloud/wire_records.hpp"

#include <fmt/format.h>

#include "cloud/wire_values.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::cloud {

namespace json = platform::json;

namespace {


// These private records exist only so that the field tables can read one-field answers; the
// readers return just the field.
struct StoredRecord {
    bool stored = false;
};
struct PushRecord {
    std::uint64_t cursor = 0;
};

}  // namespace

json::Result<WireChunk> read_wire_chunk(json::Reader& reader) {
    static const json::RecordFields<WireChunk> fields{
        "struct WireChunk",
        {
            json::required("hash", &WireChunk::hash, read_content_hash),
            json::required("length", &WireChunk::length, read_wire_count),
        }};
    return fields.read(reader);
}

// A missing or null "file" is accepted; check_wire_list compares it only when present.
json::Result<WireList> read_wire_list(json::Reader& reader) {
    static const json::RecordFields<WireList> fields{
        "struct WireList",
        {
            json::nullable("file", &WireList::file, read_content_hash),
            json::required("length", &WireList::length, read_wire_count),
            json::required("chunks", &WireList::chunks,
                           [](json::Reader& r) { return json::read_list(r, read_wire_chunk); }),
        }};
    return fields.read(reader);
}

// A batch without a "files" field reads as naming no files.
json::Result<WireBatch> read_wire_batch(json::Reader& reader) {
    static const json::RecordFields<WireBatch> fields{
        "struct WireBatch",
        {
            json::with_default("files", &WireBatch::files, read_content_hash_list, std::vector<units::ContentHash>{}),
            json::required("payload", &WireBatch::payload, read_wire_text),
        }};
    return fields.read(reader);
}

// "createdAt" may be absent or null; "bytes" and "cursor" default to 0 when absent.
json::Result<RemoteProject> read_remote_project(json::Reader& reader) {
    static const json::RecordFields<RemoteProject> fields{
        "struct RemoteProject",
        {
            json::required("id", &RemoteProject::id, read_wire_text),
            json::required("name", &RemoteProject::name, read_wire_text),
            json::nullable("createdAt", &RemoteProject::created_at, read_wire_text),
            json::with_default("bytes", &RemoteProject::bytes, read_wire_count, std::uint64_t{0}),
            json::with_default("cursor", &RemoteProject::cursor, read_wire_count, std::uint64_t{0}),
        }};
    return fields.read(reader);
}

json::Result<std::vector<RemoteProject>> read_remote_projects(json::Reader& reader) {
    return json::read_list(reader, read_remote_project);
}

json::Result<std::vector<WireBatch>> read_wire_batches(json::Reader& reader) {
    return json::read_list(reader, read_wire_batch);
}

json::Result<bool> read_stored_answer(json::Reader& reader) {
    static const json::RecordFields<StoredRecord> fields{
        "struct StoredAnswer", {json::required("stored", &StoredRecord::stored, &json::Reader::read_bool)}};
    auto record = fields.read(reader);
    if (!record) return std::unexpected(std::move(record).error());
    return record->stored;
}

json::Result<std::uint64_t> read_push_answer(json::Reader& reader) {
    static const json::RecordFields<PushRecord> fields{
        "struct PushAnswer", {json::required("cursor", &PushRecord::cursor, read_wire_count)}};
    auto record = fields.read(reader);
    if (!record) return std::unexpected(std::move(record).error());
    return record->cursor;
}

// Checks run in order: the named file, then empty chunks, then an overflowing sum, then the total.
// Chunks of 400 and 600 bytes with a length of 1000 pass, as does an empty file with no chunks; no
// chunks with a length of 1000 give "lists chunks of 0 bytes and says it has 1000".
base::Status<std::string> check_wire_list(const WireList& list, const units::ContentHash& asked) {
    const std::string name = units::content_hash_to_hex(asked);
    if (list.file && *list.file != asked)
        return std::unexpected(fmt::format("the cloud answered for another file than {}", name));
    std::uint64_t sum = 0;
    for (const WireChunk& chunk : list.chunks)
        if (chunk.length == 0) return std::unexpected(fmt::format("file {} lists an empty chunk", name));
    for (const WireChunk& chunk : list.chunks) {
        // __builtin_add_overflow returns true when the sum wraps past 64 bits, so lengths whose
        // true sum is too large are refused instead of wrapping.
        if (__builtin_add_overflow(sum, chunk.length, &sum))
            return std::unexpected(fmt::format("file {} lists chunks past any size", name));
    }
    if (sum != list.length)
        return std::unexpected(fmt::format("file {} lists chunks of {} bytes and says it has {}", name, sum, list.length));
    return {};
}

// Each string goes through append_string, which quotes it, so the payload's own JSON travels as
// one string value.
std::string write_wire_batch(std::string_view batch, const std::vector<units::ContentHash>& files,
                             std::string_view payload) {
    std::string out = "{\"batch\":";
    json::append_string(out, batch);
    out += ",\"files\":";
    append_content_hash_list(out, files);
    out += ",\"payload\":";
    json::append_string(out, payload);
    out += '}';
    return out;
}

// For a 3,145,728-byte file the body begins {"length":3145728,"chunks":[ and holds one
// hash-and-length object per chunk, in the order given.
std::string write_chunk_list(const std::vector<WireChunk>& chunks, std::uint64_t length) {
    std::string out = "{\"length\":";
    json::append_unsigned(out, length);
    out += ",\"chunks\":[";
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (i) out += ',';
        out += "{\"hash\":";
        json::append_string(out, units::content_hash_to_hex(chunks[i].hash));
        out += ",\"length\":";
        json::append_unsigned(out, chunks[i].length);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace morvalet::cloud
