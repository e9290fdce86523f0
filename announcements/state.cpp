/*
 * Loads and saves the studio's remembered announcement state as one JSON document, and keeps its
 * list of shown notice ids in step with the kept notices file. Reading goes from read_state
 * through read_whole_file to read_state_text, which checks UTF-8 and then reads each field with
 * the record readers here and those of the update and notices files. Any failure along that path
 * yields the default State. state_text writes every key in a fixed order with format 2, so its
 * output reads back through read_state_text. write_state puts that text into a side file, renames
 * it over the target and holds the process-wide mutex from state_writes while it does; reading
 * takes no lock.
 */
#include "announcements/state.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "announcements/version.hpp"
#include "base/system_error_text.hpp"
#include "base/unique_fd.hpp"
#include "base/utf8.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::announcements {

namespace json = platform::json;

namespace {

// The largest state file read; the kept copies are limited to 512 KiB each.
constexpr std::uintmax_t largest_state_file = 4u << 20;

// Adapters with the signature the record field lists take, one per value kind read from the state
// document.
json::Result<std::uint64_t> read_state_u64(json::Reader& reader) { return reader.read_u64(); }
json::Result<std::uint32_t> read_state_u32(json::Reader& reader) { return reader.read_u32(); }
json::Result<bool> read_state_bool(json::Reader& reader) { return reader.read_bool(); }
json::Result<std::string> read_state_string(json::Reader& reader) { return reader.read_string(); }

// Every field takes its default when absent, so an Accepted object missing a key, or an empty one,
// still reads; a present key of the wrong type, or a negative number as the tests show with -1,
// fails the whole document.
json::Result<Accepted> read_accepted(json::Reader& reader) {
    static const json::RecordFields<Accepted> fields{
        "struct Accepted",
        {
            json::with_default("certificate_sequence", &Accepted::certificate_sequence, read_state_u64),
            json::with_default("highest_sequence", &Accepted::highest_sequence, read_state_u64),
            json::with_default("newer_format", &Accepted::newer_format, read_state_bool),
        }};
    return fields.read(reader);
}

// Each element must be a string; one number in the list, as in ["a", 1], fails the whole state.
json::Result<std::vector<std::string>> read_shown(json::Reader& reader) {
    return json::read_list(reader, read_state_string);
}

// Gives nullopt when the size cannot be taken, a missing file included, or when it passes
// largest_state_file (4u << 20 is 4,194,304 bytes), so an oversized file is never loaded into
// memory.
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > largest_state_file) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A failure state that is not end of file counts as a read error and gives nullopt, like a
    // missing file.
    if (!in && !in.eof()) return std::nullopt;
    return buffer.str();
}

// A function-local static is built on first use, which C++ makes thread-safe; it orders writes
// within this process only, not against other processes writing the same path.
std::mutex& state_writes() {
    static std::mutex writes;
    return writes;
}

// The four header fields shared by the kept update manifest and the kept notices file, written as
// keys inside an object the caller has already begun and will end.
void write_head(json::Writer& writer, std::uint32_t format, std::uint32_t oldest, std::uint64_t sequence,
                const std::string& published) {
    writer.key("format").write_integer(format);
    writer.key("oldest_reader_format").write_integer(oldest);
    writer.key("sequence").write_integer(sequence);
    writer.key("published").write_string(published);
}

// Writes one Accepted as a complete object with the same three keys read_accepted reads, so the
// values come back unchanged.
void write_accepted(json::Writer& writer, const Accepted& accepted) {
    writer.begin_object();
    writer.key("certificate_sequence").write_integer(accepted.certificate_sequence);
    writer.key("highest_sequence").write_integer(accepted.highest_sequence);
    writer.key("newer_format").write_bool(accepted.newer_format);
    writer.end_object();
}

std::string error_text(int code) { return base::system_error_text(code); }

}  // namespace

// An empty path returns early, so no filesystem call is made with it; every failure below
// collapses into the default State rather than an error.
State read_state(const std::filesystem::path& path) {
    if (path.empty()) return {};
    const auto text = read_whole_file(path);
    if (!text) return {};
    return read_state_text(*text);
}

State read_state_text(std::string_view document) {
    // Invalid UTF-8 anywhere, even a single stray byte as in the tests, gives the default before
    // any JSON is read.
    if (!base::is_valid_utf8(document)) return {};
    // The kept notices reader also needs the whole document text, so this field list is built per
    // call around a lambda holding it, unlike the static field lists elsewhere.
    const auto read_kept_notices = [document](json::Reader& reader) {
        return read_notice_file_record(reader, document);
    };
    // Absent keys take defaults and the three kept optionals accept null, so "{}" reads as
    // State{}; unknown keys such as "extra" are passed over, while a bad value in a known field
    // fails everything.
    const json::RecordFields<State> fields{
        "struct State",
        {
            json::with_default("format", &State::format, read_state_u32),
            json::with_default("updates", &State::updates, read_accepted),
            json::with_default("notices", &State::notices, read_accepted),
            json::nullable("update_file", &State::update_file, read_update_manifest),
            json::nullable("dismissed_update", &State::dismissed_update, read_version_value),
            json::nullable("notice_file", &State::notice_file, read_kept_notices),
            json::with_default("shown", &State::shown, read_shown),
        }};
    auto state = json::read_document(document, [&](json::Reader& reader) { return fields.read(reader); });
    // A format of 3 or more is refused even when every field reads, so such a document gives the
    // default; formats 0 to 2 are accepted.
    if (!state || state->format >= 3) return {};
    return std::move(*state);
}

// Writes every key, with null for absent optionals, in a fixed order and pretty style, so equal
// states give identical text; format is always 2 whatever state.format holds, a value
// read_state_text accepts.
std::string state_text(const State& state) {
    std::string out;
    json::Writer writer(out, json::Style::pretty);
    writer.begin_object();
    writer.key("format").write_integer(std::uint32_t{2});
    writer.key("updates");
    write_accepted(writer, state.updates);
    writer.key("notices");
    write_accepted(writer, state.notices);
    writer.key("update_file");
    if (state.update_file) {
        const auto& file = *state.update_file;
        writer.begin_object();
        write_head(writer, file.format, file.oldest_reader_format, file.sequence, file.published);
        writer.key("releases");
        write_releases(writer, file.releases);
        writer.end_object();
    } else {
        writer.write_null();
    }
    writer.key("dismissed_update");
    // A dismissed version is stored as its dotted text, which read_version_value parses back into
    // the same Version.
    if (state.dismissed_update) writer.write_string(version_text(*state.dismissed_update));
    else writer.write_null();
    writer.key("notice_file");
    if (state.notice_file) {
        const auto& file = *state.notice_file;
        writer.begin_object();
        write_head(writer, file.format, file.oldest_reader_format, file.sequence, file.published);
        writer.key("notices");
        write_notice_values(writer, file.notices);
        writer.end_object();
    } else {
        writer.write_null();
    }
    // Ids go out in their stored order, so the order of first showing survives a round trip.
    writer.key("shown").begin_array();
    for (const auto& id : state.shown) writer.write_string(id);
    writer.end_array();
    writer.end_object();
    return out;
}

std::expected<void, std::string> write_state(const State& state, const std::filesystem::path& path) {
    // The text is built before taking the lock, so only the file operations are serialized.
    const std::string text = state_text(state);
    const std::lock_guard lock(state_writes());
    std::error_code error;
    // A bare file name has no parent path and needs no folder; otherwise missing folders are
    // created, and a failure such as a regular file standing where a folder must be is returned as
    // the system message.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) return std::unexpected(error.message());
    }
    std::filesystem::path part = path;
    // replace_extension swaps the last extension, so "announcements.json" becomes
    // "announcements.json.part", in the same folder and therefore on the same filesystem as the
    // target, which rename requires.
    part.replace_extension("json.part");
    // O_TRUNC empties a part file left from an earlier attempt, O_NOFOLLOW refuses a symbolic link
    // at that path, and 0666 is narrowed by the process umask.
    base::UniqueFd fd(::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd) return std::unexpected(error_text(errno));
    // write may take fewer bytes than asked, so the loop advances by what was written until the
    // whole text is out.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
        // A call interrupted by a signal before writing anything is simply retried.
        if (n < 0 && errno == EINTR) continue;
        // A zero return would loop forever, so it fails too, with a fixed message since errno is
        // not set for it.
        if (n <= 0) return std::unexpected(n < 0 ? error_text(errno) : std::string("failed to write whole buffer"));
        written += static_cast<std::size_t>(n);
    }
    // Closes the part file before it takes the target's name.
    fd.reset();
    // rename replaces an existing target in one step, so a reader sees either the old whole file
    // or the new one, never a partial write.
    if (::rename(part.c_str(), path.c_str()) != 0) return std::unexpected(error_text(errno));
    return {};
}

void add_shown(State& state, const std::string& id) {
    // A linear, case-sensitive search: "a" and "A" are both kept, a second "a" is not.
    if (std::find(state.shown.begin(), state.shown.end(), id) == state.shown.end()) state.shown.push_back(id);
}

void prune_shown(State& state, std::string_view site_domain) {
    // Without a kept notices file there is nothing to compare against, so the list is left
    // untouched.
    if (!state.notice_file) return;
    // Only ids of notices that read_notices accepts for this site domain survive; an empty kept
    // file, as in the tests, empties the list.
    const auto read = read_notices(*state.notice_file, site_domain);
    // erase_if keeps the surviving ids in their existing shown order.
    std::erase_if(state.shown, [&](const std::string& id) {
        return std::none_of(read.accepted.begin(), read.accepted.end(), [&](const Notice& n) { return n.id == id; });
    });
}

}  // namespace morvalet::announcements
