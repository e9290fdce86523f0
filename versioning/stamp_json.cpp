/*
 * Reads and writes clock stamps and the covers map of replica to stamp. A stamp is a record with
 * three required fields, read by a field table built once. The covers map is a JSON object whose
 * keys are replica numbers in decimal text. Reading it parses each key to a number before reading
 * the stamp under that key, and writing emits the keys in numeric order.
 */
#include "versioning/stamp_json.hpp"

#include <charconv>

#include "platform/json/record.hpp"

namespace morvalet::versioning {

using commands::Covers;
using commands::Timestamp;

template <>
json::Result<Timestamp> read_json<Timestamp>(json::Reader& reader) {
    // Static, so the field table is built on first use and shared by every later read.
    static const json::RecordFields<Timestamp> fields{
        "struct Timestamp",
        {
            json::required("physical", &Timestamp::physical, &json::Reader::read_u64),
            json::required("logical", &Timestamp::logical, &json::Reader::read_u32),
            json::required("replica", &Timestamp::replica, &json::Reader::read_u64),
        }};
    return fields.read(reader);
}

json::Result<std::optional<Timestamp>> read_optional_stamp(json::Reader& reader) {
    // skip_null consumes a null and reports whether it found one, so only a non-null value is
    // handed to the stamp reader.
    auto null = reader.skip_null();
    if (!null) return std::unexpected(std::move(null).error());
    if (*null) return std::nullopt;
    auto stamp = read_json<Timestamp>(reader);
    if (!stamp) return std::unexpected(std::move(stamp).error());
    return std::optional(*stamp);
}

namespace {

// Decimal digits only: no sign, no blanks, nothing after the number.
std::optional<std::uint64_t> replica_of_key(std::string_view key) {
    // Checking the digits first rejects a sign, a blank or any other character. After that,
    // from_chars can fail only on overflow, as with "18446744073709551616", one more than the u64
    // maximum.
    if (key.empty()) return std::nullopt;
    for (char c : key)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t replica = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), replica);
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return replica;
}

}  // namespace

template <>
json::Result<Covers> read_json<Covers>(json::Reader& reader) {
    if (auto begun = reader.begin_object("a map"); !begun) return std::unexpected(std::move(begun).error());
    Covers covers;
    for (;;) {
        auto key = reader.next_key();
        if (!key) return std::unexpected(std::move(key).error());
        // No further key means the object has closed, so the map built so far is complete.
        if (!*key) return covers;
        const auto replica = replica_of_key(**key);
        if (!replica)
            return reader.fail(json::invalid_value_text(json::found_string(**key), "a replica number in quotes"));
        auto stamp = read_json<Timestamp>(reader);
        if (!stamp) return std::unexpected(std::move(stamp).error());
        // insert_or_assign lets a replica given twice keep its later stamp instead of failing.
        covers.entries.insert_or_assign(*replica, *stamp);
    }
}

void write_json(const Covers& covers, std::string& out) {
    MemberWriter entries(out);
    // The map is ordered by the replica as a number, which is the order the
    // stored form needs; the text order would put "10" before "9".
    for (const auto& [replica, stamp] : covers.entries) write_json(stamp, entries.key(std::to_string(replica)));
    entries.finish();
}

}  // namespace morvalet::versioning
