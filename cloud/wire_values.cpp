/*
 * Reads and writes the value forms used inside cloud records: plain text, counts, content hashes,
 * clock stamps, ordered stamp sets and covers maps. Each reader pulls one value from a
 * `json::Reader`. It either passes the reader's error on unchanged or fails at the reader's
 * current place through `reader.fail`. Writers append compact JSON to a string the caller owns.
 * `read_timestamp_set` and `add_version_stamp` both keep a sorted vector in which each stamp
 * appears once, so a set read from the wire can be extended in place.
 */
#include "cloud/wire_values.hpp"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/stamp_json.hpp"

namespace morvalet::cloud {

namespace json = platform::json;
using commands::Covers;
using commands::Timestamp;

json::Result<std::string> read_wire_text(json::Reader& reader) { return reader.read_string(); }
json::Result<std::uint64_t> read_wire_count(json::Reader& reader) { return reader.read_u64(); }

json::Result<units::ContentHash> read_content_hash(json::Reader& reader) {
    // Takes a view of the string, then converts it. A string that is not a valid hash fails at the
    // reader's place, with `content_hash_rule` as the message.
    auto text = reader.read_string_view();
    if (!text) return std::unexpected(std::move(text).error());
    auto hash = units::content_hash_from_hex(*text);
    if (!hash) return reader.fail(content_hash_rule);
    return *hash;
}

json::Result<std::vector<units::ContentHash>> read_content_hash_list(json::Reader& reader) {
    // Applies `read_content_hash` to each array element, so one bad hash fails the whole list.
    return json::read_list(reader, read_content_hash);
}

json::Result<Timestamp> read_timestamp(json::Reader& reader) { return versioning::read_json<Timestamp>(reader); }

json::Result<std::vector<Timestamp>> read_timestamp_sequence(json::Reader& reader) {
    return json::read_list(reader, read_timestamp);
}

// Sorts the stamps and then drops adjacent equal ones. For example, [b, a, b] becomes [a, b, b]
// and then [a, b].
json::Result<std::vector<Timestamp>> read_timestamp_set(json::Reader& reader) {
    auto stamps = read_timestamp_sequence(reader);
    if (!stamps) return stamps;
    std::sort(stamps->begin(), stamps->end());
    stamps->erase(std::unique(stamps->begin(), stamps->end()), stamps->end());
    return stamps;
}

namespace {

// The replica of a member name: the digits an integer writer makes.
std::optional<std::uint64_t> wire_replica(std::string_view name) {
    // Refuses an empty name and a leading zero, though "0" on its own is accepted. The digit loop
    // then refuses signs, blanks and letters, so each replica has exactly one accepted name.
    if (name.empty() || (name.size() > 1 && name[0] == '0')) return std::nullopt;
    for (char c : name)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t replica = 0;
    // A string of digits can still exceed 64 bits; for example, 18446744073709551616 fails here as
    // out of range.
    const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), replica);
    if (failure != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return replica;
}

}  // namespace

// `next_key` gives no key once the object closes, and the map built so far is returned at that
// point. Because accepted names are canonical, two members with the same replica number must share
// the same text. The duplicate check therefore runs on the number, before the member's stamp is
// read.
json::Result<Covers> read_covers(json::Reader& reader) {
    if (auto begun = reader.begin_object("a map"); !begun) return std::unexpected(std::move(begun).error());
    Covers covers;
    for (;;) {
        auto key = reader.next_key();
        if (!key) return std::unexpected(std::move(key).error());
        if (!*key) return covers;
        const auto replica = wire_replica(**key);
        if (!replica)
            return reader.fail(json::invalid_value_text(json::found_string(**key), "a replica number in quotes"));
        // A duplicate fails at the reader's place, before its stamp is read.
        if (covers.entries.contains(*replica)) return reader.fail(json::duplicate_field_text(**key));
        auto stamp = read_timestamp(reader);
        if (!stamp) return std::unexpected(std::move(stamp).error());
        covers.entries.emplace(*replica, *stamp);
    }
}

// cloud.json keeps the members of each of its objects sorted by key, as
// text: a timestamp is "logical", "physical", "replica", and the replicas
// of a covers map come in the order of their decimal texts ("10" before
// "9").
void append_timestamp(std::string& out, const Timestamp& stamp) {
    out += "{\"logical\":";
    json::append_unsigned(out, stamp.logical);
    out += ",\"physical\":";
    json::append_unsigned(out, stamp.physical);
    out += ",\"replica\":";
    json::append_unsigned(out, stamp.replica);
    out += '}';
}

void append_covers(std::string& out, const Covers& covers) {
    // Keying by decimal text sorts the replicas as strings; for example, 2 and 10 come out as "10"
    // and then "2". The pointers point into `covers.entries`, which is not changed while they are
    // used.
    std::map<std::string, const Timestamp*> sorted;
    for (const auto& [replica, stamp] : covers.entries) sorted.emplace(std::to_string(replica), &stamp);
    out += '{';
    bool first = true;
    for (const auto& [replica, stamp] : sorted) {
        if (!first) out += ',';
        first = false;
        json::append_string(out, replica);
        out += ':';
        append_timestamp(out, *stamp);
    }
    out += '}';
}

void append_content_hash_list(std::string& out, const std::vector<units::ContentHash>& hashes) {
    out += '[';
    // A comma goes before every hash except the first.
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (i) out += ',';
        json::append_string(out, units::content_hash_to_hex(hashes[i]));
    }
    out += ']';
}

void add_version_stamp(std::vector<Timestamp>& versions, const Timestamp& version) {
    // `lower_bound` finds the first stamp that is not less than `version`. The vector must already
    // be sorted. The stamp is inserted there unless an equal one already sits at that place, so
    // the vector stays sorted with each stamp once.
    const auto place = std::lower_bound(versions.begin(), versions.end(), version);
    if (place == versions.end() || *place != version) versions.insert(place, version);
}

}  // namespace morvalet::cloud
