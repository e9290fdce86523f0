/*
 * Keeps a project's link to the sync service in cloud.json and hands out the claim that lets one
 * synchronisation of a folder run at a time. read_cloud_link loads the file, checks its format,
 * then link_of checks the member names and reads each member through read_member and the record
 * readers. A missing file, a damaged file (set aside) or a file naming another project gives
 * fresh_link instead. write_cloud_link and cloud_link_text render the fields through link_members.
 * The claims live in one process-wide set of folder paths guarded by claims_mutex; set_keeping
 * takes the claim, reads, changes one flag and writes, in that order.
 */
#include "cloud/cloud_link.hpp"

#include <functional>
#include <mutex>
#include <set>

#include "cloud/wire_values.hpp"
#include "commands/covers.hpp"
#include "document/errors.hpp"
#include "document/project/file_format.hpp"
#include "document/json_object.hpp"
#include "document/whole_file.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::cloud {

namespace json = platform::json;
using Kind = CloudError::Kind;

// The starting link: only the path and project are set, every flag is false, the cursor is zero,
// and nothing is known or pending. read_cloud_link returns it whenever the stored link cannot be
// used.
CloudLink fresh_link(const std::filesystem::path& folder, std::string_view identity) {
    CloudLink link;
    link.path = folder / cloud_link_file_name;
    link.project = std::string(identity);
    return link;
}

namespace {

// Both members are required, so a "known" object without "versions" makes the whole file damaged.
// Extra members inside this record are skipped, as the test with "x":1 shows, unlike unknown
// members at the top level.
json::Result<Known> read_known(json::Reader& reader) {
    static const json::RecordFields<Known> fields{
        "struct Known",
        {
            json::required("edits", &Known::edits, read_covers),
            json::required("versions", &Known::versions, read_timestamp_set),
        }};
    return fields.read(reader);
}

// All five members are required; a pending batch missing any of them marks the file as damaged.
json::Result<Prepared> read_prepared(json::Reader& reader) {
    static const json::RecordFields<Prepared> fields{
        "struct Prepared",
        {
            json::required("covers", &Prepared::covers, read_covers),
            json::required("edits", &Prepared::edits, &json::Reader::read_u64),
            json::required("files", &Prepared::files, read_content_hash_list),
            json::required("payload", &Prepared::payload, read_wire_text),
            json::required("versions", &Prepared::versions, read_timestamp_sequence),
        }};
    return fields.read(reader);
}

// Both the batch id and its prepared record must be present; {"batch":"b"} alone is damaged.
json::Result<Pending> read_pending(json::Reader& reader) {
    static const json::RecordFields<Pending> fields{
        "struct Pending",
        {
            json::required("batch", &Pending::batch, read_wire_text),
            json::required("prepared", &Pending::prepared, read_prepared),
        }};
    return fields.read(reader);
}

// An absent member leaves `into` at its CloudLink default and counts as success, so a file holding
// only "project" reads as a fresh link. A present member must parse with `read` and leave no text
// after it, or the result is false. std::invoke lets `read` be a free function, a lambda or a
// Reader member pointer such as &Reader::read_u64.
template <class T, class F>
bool read_member(const document::JsonObject& object, std::string_view name, T& into, F read) {
    const auto text = object.find(name);
    if (!text) return true;
    json::Reader reader(*text);
    auto value = std::invoke(read, reader);
    if (!value || !reader.end()) return false;
    into = std::move(*value);
    return true;
}

// The link the file's members describe; none when the file is damaged.
std::optional<CloudLink> link_of(const document::JsonObject& object, const std::filesystem::path& path) {
    // Any top-level name outside this list makes the file damaged; the test's "later":1 is one
    // case. The two format members are allowed here but are not read into the link.
    static constexpr std::string_view members[] = {"format",   "oldest_reader_format", "project", "created", "named",
                                                   "announced", "keeping",             "cursor",  "known",   "pending"};
    for (const auto& [name, text] : object.members()) {
        if (std::find(std::begin(members), std::end(members), name) == std::end(members)) return std::nullopt;
        // A name given twice also counts as damage, so a duplicate can never silently override an
        // earlier value.
        if (object.count(name) != 1) return std::nullopt;
    }
    // Without "project" the link cannot be matched to the identity, so {"cursor":1} is damaged.
    if (!object.contains("project")) return std::nullopt;
    CloudLink link;
    link.path = path;
    // JSON null gives an empty optional and a string gives its text; any other kind of value fails
    // the member.
    const auto optional_text = [](json::Reader& reader) -> json::Result<std::optional<std::string>> {
        auto null = reader.skip_null();
        if (!null) return std::unexpected(std::move(null).error());
        if (*null) return std::nullopt;
        auto text = reader.read_string();
        if (!text) return std::unexpected(std::move(text).error());
        return std::optional(std::move(*text));
    };
    // Same null handling as optional_text, so "pending":null reads as no pending batch.
    const auto optional_pending = [](json::Reader& reader) -> json::Result<std::optional<Pending>> {
        auto null = reader.skip_null();
        if (!null) return std::unexpected(std::move(null).error());
        if (*null) return std::nullopt;
        auto pending = read_pending(reader);
        if (!pending) return std::unexpected(std::move(pending).error());
        return std::optional(std::move(*pending));
    };
    // The && chain stops at the first member that fails. Because the cursor is read as an unsigned
    // 64-bit number, "cursor":-1 fails and the file is treated as damaged.
    const bool read = read_member(object, "project", link.project, read_wire_text) &&
                      read_member(object, "created", link.created, &json::Reader::read_bool) &&
                      read_member(object, "named", link.named, optional_text) &&
                      read_member(object, "announced", link.announced, &json::Reader::read_bool) &&
                      read_member(object, "keeping", link.keeping, &json::Reader::read_bool) &&
                      read_member(object, "cursor", link.cursor, &json::Reader::read_u64) &&
                      read_member(object, "known", link.known, read_known) &&
                      read_member(object, "pending", link.pending, optional_pending);
    if (!read) return std::nullopt;
    return link;
}

// Gives "<path>: <reason>", the text carried by ProjectUnusable errors.
std::string unusable_text(const std::filesystem::path& path, std::string_view reason) {
    return path.native() + ": " + std::string(reason);
}

// A JSON array of the stamps in the vector's order, with commas only between items; an empty
// vector gives "[]".
std::string timestamps_text(const std::vector<commands::Timestamp>& stamps) {
    std::string out = "[";
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        if (i) out += ',';
        append_timestamp(out, stamps[i]);
    }
    out += ']';
    return out;
}

// Writes every member, using null for an absent name or pending batch, so whatever it writes
// link_of reads back as the same link. The nested records are built by hand as JSON text, with
// their keys in name order.
document::JsonObject link_members(const CloudLink& link) {
    document::JsonObject object;
    // Returns JSON literal text for insert_json, not a quoted string.
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    object.insert_string("project", link.project);
    object.insert_json("created", flag(link.created));
    if (link.named)
        object.insert_string("named", *link.named);
    else
        object.insert_json("named", "null");
    object.insert_json("announced", flag(link.announced));
    object.insert_json("keeping", flag(link.keeping));
    object.insert_unsigned("cursor", link.cursor);
    // "known" always carries both required members, even when empty: {"edits":{},"versions":[]}.
    std::string known = "{\"edits\":";
    append_covers(known, link.known.edits);
    known += ",\"versions\":" + timestamps_text(link.known.versions) + "}";
    object.insert_json("known", std::move(known));
    if (link.pending) {
        const Prepared& prepared = link.pending->prepared;
        std::string pending = "{\"batch\":";
        json::append_string(pending, link.pending->batch);
        pending += ",\"prepared\":{\"covers\":";
        append_covers(pending, prepared.covers);
        pending += ",\"edits\":";
        json::append_unsigned(pending, prepared.edits);
        pending += ",\"files\":";
        append_content_hash_list(pending, prepared.files);
        pending += ",\"payload\":";
        json::append_string(pending, prepared.payload);
        pending += ",\"versions\":" + timestamps_text(prepared.versions) + "}}";
        object.insert_json("pending", std::move(pending));
    } else {
        object.insert_json("pending", "null");
    }
    return object;
}

}  // namespace

// The order matters. A missing file gives a fresh link and creates nothing. Other read failures
// become ProjectUnusable. A newer format is refused. Any other format or member problem is treated
// as damage.
CloudResult<CloudLink> read_cloud_link(const std::filesystem::path& folder, std::string_view identity) {
    const std::filesystem::path path = folder / cloud_link_file_name;
    auto bytes = document::read_whole_file(path);
    if (!bytes) {
        if (bytes.error().kind == document::IoKind::NotFound) return fresh_link(folder, identity);
        return std::unexpected(CloudError::of(Kind::ProjectUnusable, unusable_text(path, bytes.error().text)));
    }
    auto object = document::check_file_format(*bytes, document::known_file_format);
    // A newer-format file is returned as an error and left untouched. Every other
    // check_file_format failure falls through with `link` empty and is set aside below.
    if (!object && std::holds_alternative<document::FileFormatError::Newer>(object.error().value))
        return std::unexpected(CloudError::of(Kind::NewerFormat, "this project's link to the cloud"));
    std::optional<CloudLink> link;
    if (object) link = link_of(*object, path);
    if (!link) {
        (void)document::set_aside_file("the link to the cloud is damaged", path);
        return fresh_link(folder, identity);
    }
    // A link for another project is not set aside: the file stays in place and a fresh link is
    // returned.
    if (link->project != identity) return fresh_link(folder, identity);
    return std::move(*link);
}

// Adds both format members at the known format. The text is produced only here; write_cloud_link
// does not call this function.
std::string cloud_link_text(const CloudLink& link) {
    document::JsonObject object = link_members(link);
    object.insert_unsigned("format", document::known_file_format);
    object.insert_unsigned("oldest_reader_format", document::known_file_format);
    return document::pretty_json_text(object);
}

// A failed write becomes ProjectUnusable carrying the path. The test shows a newer-format file
// already in place also makes the write fail.
CloudStatus write_cloud_link(const CloudLink& link) {
    if (auto written = document::write_own_json_file(link.path, link_members(link)); !written)
        return std::unexpected(CloudError::of(Kind::ProjectUnusable, unusable_text(link.path, written.error().text)));
    return {};
}

void mark_created(CloudLink& link, std::string_view name) {
    link.created = true;
    link.named = std::string(name);
}

// The cursor is replaced, not compared with the old one. Covers are merged into what is known, and
// each version passes through add_version_stamp, so stamps (3,0,9), (2,0,9) and (3,0,9) leave two
// entries.
void note_pulled(CloudLink& link, std::uint64_t cursor, const commands::Covers& pulled,
                 const std::vector<commands::Timestamp>& versions) {
    link.cursor = cursor;
    commands::merge_covers(link.known.edits, pulled);
    for (const auto& version : versions) add_version_stamp(link.known.versions, version);
}

// Starts from a fresh link, so the pulled covers are assigned rather than merged. The created,
// announced and keeping flags are all set at once.
CloudLink link_for_brought_project(const std::filesystem::path& folder, std::string_view identity,
                                   std::string_view name, const commands::Covers& pulled,
                                   const std::vector<commands::Timestamp>& versions, std::uint64_t cursor) {
    CloudLink link = fresh_link(folder, identity);
    link.created = link.announced = link.keeping = true;
    link.named = std::string(name);
    link.cursor = cursor;
    link.known.edits = pulled;
    for (const auto& version : versions) add_version_stamp(link.known.versions, version);
    return link;
}

namespace {

// Guards the claimed-folders set for every thread. The set is a function-local static, so it is
// built on first use.
std::mutex claims_mutex;
std::set<std::filesystem::path>& claimed_folders() {
    static std::set<std::filesystem::path> folders;
    return folders;
}

}  // namespace

// The move constructor empties the source's path, so only the claim that still holds the path
// erases it from the set.
SyncClaim::~SyncClaim() {
    if (!path_) return;
    std::lock_guard lock(claims_mutex);
    claimed_folders().erase(*path_);
}

// canonical resolves symlinks, so two names for one folder collide, as the test's "again" link
// shows. If canonical fails, the path as given is used. A path already in the set gives
// AlreadySynchronising.
CloudResult<SyncClaim> claim_synchronisation(const std::filesystem::path& folder) {
    std::error_code failure;
    std::filesystem::path path = std::filesystem::canonical(folder, failure);
    if (failure) path = folder;
    std::lock_guard lock(claims_mutex);
    if (!claimed_folders().insert(path).second)
        return std::unexpected(CloudError::of(Kind::AlreadySynchronising));
    return SyncClaim(std::move(path));
}

// The claim lives until this function returns, so no synchronisation of the folder can interleave
// with this read, change and write.
CloudStatus set_keeping(const std::filesystem::path& folder, std::string_view identity, bool keeping) {
    auto claim = claim_synchronisation(folder);
    if (!claim) return std::unexpected(std::move(claim).error());
    auto link = read_cloud_link(folder, identity);
    if (!link) return std::unexpected(std::move(link).error());
    link->keeping = keeping;
    return write_cloud_link(*link);
}

}  // namespace morvalet::cloud
