/*
 * Keeps machine.json, which holds this computer's replica number and an optional place
 * fingerprint. load_machine_identity reads the file and creates it on a first start, in a way that
 * lets competing programs agree on a single winner. It then checks the format and parses the
 * record. A damaged record is set aside and replaced. A newer file is left alone, and the run uses
 * a throwaway number. A place that differs from the stored one gets a new number.
 * read_machine_id_from derives the place by hashing the trimmed operating-system machine id with
 * BLAKE3.
 */
#include "document/home/machine_identity.hpp"

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "document/project/file_format.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/json/reader.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {
namespace json = platform::json;
namespace {

constexpr const char* newer_notice =
    "this computer's identity was made with a newer Morvalet; this one leaves it as it is and edits under an "
    "identity of its own until it is closed";
constexpr const char* copied_notice =
    "this computer's identity was copied from another computer; it has a new one, so edits made here and there "
    "stay apart";
constexpr const char* unreadable_reason = "this computer's identity could not be read; it has a new one";

// A file that cannot be read, or is not UTF-8, gives none, so the caller falls back to the second
// file.
std::optional<std::string> read_utf8_file(const std::filesystem::path& path) {
    auto bytes = read_whole_file(path);
    if (!bytes || !base::is_valid_utf8(*bytes)) return std::nullopt;
    return std::move(*bytes);
}

// The stored record, or none when the members do not make one.
std::optional<MachineRecord> read_record(const JsonObject& object) {
    // "replica" must appear exactly once and "place" at most once; a duplicate of either makes the
    // record unreadable.
    if (object.count("replica") != 1 || object.count("place") > 1) return std::nullopt;
    // Each member holds raw JSON text parsed on its own. "12" and 1.5 are not u64 values, and 0 is
    // refused because a replica is never 0.
    auto replica = json::read_document(*object.find("replica"), [](json::Reader& r) { return r.read_u64(); });
    if (!replica || *replica == 0) return std::nullopt;
    MachineRecord record{*replica, std::nullopt};
    if (auto place_text = object.find("place")) {
        // null gives a record with no place, which load_machine_identity later fills in. Any type
        // other than null or a string, such as 3, makes the record unreadable.
        auto place = json::read_document(*place_text, [](json::Reader& r) -> json::Result<std::optional<std::string>> {
            auto null = r.skip_null();
            if (!null) return std::unexpected(std::move(null).error());
            if (*null) return std::optional<std::string>();
            auto text = r.read_string();
            if (!text) return std::unexpected(std::move(text).error());
            return std::optional<std::string>(std::move(*text));
        });
        if (!place) return std::nullopt;
        record.place = std::move(*place);
    }
    return record;
}

JsonObject record_fields(const MachineRecord& record) {
    JsonObject fields;
    fields.insert_unsigned("replica", record.replica);
    if (record.place) fields.insert_string("place", *record.place);
    return fields;
}

// The replica the file holds now, when it is a record of this place: where
// programs started together each wrote one, the one that stayed is used.
std::optional<std::uint64_t> stored_replica(const std::filesystem::path& path, const std::optional<std::string>& place) {
    auto bytes = read_whole_file(path);
    if (!bytes) return std::nullopt;
    auto gate = check_file_format(*bytes, known_file_format);
    if (!gate) return std::nullopt;
    gate->erase("format");
    gate->erase("oldest_reader_format");
    const auto record = read_record(*gate);
    if (!record || record->place != place) return std::nullopt;
    return record->replica;
}

// Writes a fresh random replica over the file, then reads it back. When no stored replica is found
// for this place, the number just made is used.
base::Result<MachineIdentity, IoError> write_new(const std::filesystem::path& path,
                                                 const std::optional<std::string>& place,
                                                 std::optional<std::string> notice) {
    const MachineRecord record{new_random_id(), place};
    MORVALET_CHECK(write_machine_record(path, record));
    return MachineIdentity{stored_replica(path, place).value_or(record.replica), std::move(notice)};
}

}  // namespace

std::optional<std::string> read_machine_id_from(const std::filesystem::path& first,
                                                const std::filesystem::path& second) {
    auto text = read_utf8_file(first);
    if (!text) text = read_utf8_file(second);
    if (!text) return std::nullopt;
    const std::string_view id = base::trim_white_space(*text);
    if (id.empty()) return std::nullopt;
    blake3::Hasher hasher;
    hasher.update(id);
    units::ContentHash hash;
    hash.bytes = hasher.finalize();
    return units::content_hash_to_hex(hash);
}

std::optional<std::string> read_machine_id() {
    return read_machine_id_from("/etc/machine-id", "/var/lib/dbus/machine-id");
}

base::Result<MachineIdentity, IoError> load_machine_identity(const std::filesystem::path& path,
                                                             const std::optional<std::string>& place) {
    auto bytes = read_whole_file(path);
    // A first start, maybe of several programs at once: the identity is made
    // only where none is yet, so one of them makes it and the others read it.
    for (int tries = 0; !bytes && bytes.error().kind == IoKind::NotFound && tries < 3; ++tries) {
        const MachineRecord record{new_random_id(), place};
        // Any write error returns at once. A true result means this call's number is the one
        // stored.
        if (MORVALET_TRY(write_own_json_file(path, record_fields(record), ContendedWrite::keep_first)))
            return MachineIdentity{record.replica, std::nullopt};
        bytes = read_whole_file(path);
    }
    // Read errors other than NotFound, such as a folder at the path, fail the load instead of
    // setting the file aside.
    if (!bytes) return base::fail(std::move(bytes).error());

    std::optional<MachineRecord> record;
    auto gate = check_file_format(*bytes, known_file_format);
    if (gate) {
        // The header members are removed so that read_record sees only "replica" and "place". A
        // header failure that is not Newer leaves record empty, so the file is set aside below.
        gate->erase("format");
        gate->erase("oldest_reader_format");
        record = read_record(*gate);
    } else if (std::holds_alternative<FileFormatError::Newer>(gate.error().value)) {
        // Leave the newer file alone; this run edits under a number of its own.
        return MachineIdentity{new_random_id(), newer_notice};
    }

    // The notice that set_aside_file returns names the ".damaged" file, and a new record is then
    // written in place.
    if (!record) return write_new(path, place, set_aside_file(unreadable_reason, path));

    // Without a place of its own, the computer cannot tell whether the file was copied, so it
    // trusts the stored number.
    if (!place) return MachineIdentity{record->replica, std::nullopt};
    // A record with no place is claimed for this computer: same number, now stored with the place.
    if (!record->place) {
        MORVALET_CHECK(write_machine_record(path, MachineRecord{record->replica, place}));
        return MachineIdentity{record->replica, std::nullopt};
    }
    if (*record->place == *place) return MachineIdentity{record->replica, std::nullopt};
    // A different place means the home folder came from another computer, so a new number keeps
    // the edits made on each computer apart.
    return write_new(path, place, copied_notice);
}

// Replaces the file even when another program wrote it meanwhile, but refuses a newer file, as the
// tests show.
base::Status<IoError> write_machine_record(const std::filesystem::path& path, const MachineRecord& record) {
    MORVALET_CHECK(write_own_json_file(path, record_fields(record), ContendedWrite::replace));
    return {};
}

}  // namespace morvalet::document
