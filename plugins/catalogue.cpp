/*
 * Keeps the plug-in catalogue as a JSON cache on disk. read_whole_file and the record readers turn
 * a file into a Catalogue, and any failure gives an empty one; catalogue_text and write_catalogue
 * turn it back into indented JSON. update walks a file list and keeps an old entry when its path
 * matches component by component, its stamp is equal and its outcome needs no new scan; otherwise
 * it asks go_on and scans the file through the host program. refresh_with chains read, find,
 * update, and a write only when something was scanned, while usable_plugins flattens the
 * successful outcomes.
 */
#include "plugins/catalogue.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "base/utf8.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "platform/paths/path.hpp"
#include "platform/process/process.hpp"
#include "plugins/plugin_files.hpp"
#include "plugins/protocol/protocol_json.hpp"
#include "plugins/scan.hpp"

namespace morvalet::catalogue {
namespace {

namespace json = platform::json;

// Files larger than this are no catalogue of ours.
constexpr std::size_t largest_file = 64 << 20;

// Adapters that give json::required one reader-function form for both integer and text fields.
json::Result<std::uint64_t> read_u64(json::Reader& reader) { return reader.read_u64(); }
json::Result<std::string> read_text(json::Reader& reader) { return reader.read_string(); }

json::Result<Entry> read_entry(json::Reader& reader) {
    // Built once on first call. All four keys are required, so an entry without one, such as size,
    // makes the whole document unreadable. The tests show that unlisted keys are passed over and a
    // repeated key is refused.
    static const json::RecordFields<Entry> fields{
        "struct Entry",
        {
            json::required("path", &Entry::path, read_text),
            json::required("modified", &Entry::modified, read_u64),
            json::required("size", &Entry::size, read_u64),
            json::required("found", &Entry::found, protocol::read_scan_outcome_value),
        }};
    // Objects only: the file is written so and read so.
    if (reader.peek() != json::Kind::object) return reader.invalid_type("struct Entry");
    return fields.read(reader);
}

// As the damaged-file tests show, one bad entry makes read_catalogue give an empty catalogue, not
// a shorter one, so every file is scanned again.
json::Result<std::vector<Entry>> read_entries(json::Reader& reader) { return json::read_list(reader, read_entry); }

json::Result<Catalogue> read_top(json::Reader& reader) {
    static const json::RecordFields<Catalogue> fields{"struct Catalogue",
                                                      {json::required("entries", &Catalogue::entries, read_entries)}};
    if (reader.peek() != json::Kind::object) return reader.invalid_type("struct Catalogue");
    return fields.read(reader);
}

// Reads in 64 KiB pieces and gives none when the file cannot be opened, a read fails, or the total
// would pass largest_file (64 MiB). An oversized cache is therefore treated like a missing one.
std::optional<std::string> read_whole_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried, not taken as a failure.
        if (got < 0 && errno == EINTR) continue;
        // The limit is checked before appending, so bytes never grows past 64 MiB. For example, 64
        // MiB less 10 bytes already held plus a full 65536-byte read fails.
        if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > largest_file) {
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes read is end of file.
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// What update compares with a stored entry to decide that a file is unchanged.
struct FileStamp {
    std::uint64_t modified = 0;
    std::uint64_t size = 0;
};

std::optional<FileStamp> stamp_of(const std::string& path) {
    struct stat info{};
    // stat follows symbolic links, so the stamp is of the target, as the header's Entry fields
    // say.
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    FileStamp stamp;
    // Times before 1970 become 0, and the nanoseconds are dropped. A rewrite within the same
    // second that keeps the size therefore compares as unchanged.
    stamp.modified = info.st_mtim.tv_sec < 0 ? 0 : static_cast<std::uint64_t>(info.st_mtim.tv_sec);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    return stamp;
}

// Equal for two paths exactly when their components are (see
// paths::same_path): the components' texts joined by NUL, which no path holds.
std::string component_key(std::string_view path) {
    // Per the component-matching test, folder/plugins//a.clap/ and folder/plugins/a.clap give the
    // same key.
    std::string key;
    for (const paths::Component& component : paths::components(path)) {
        key += component.text;
        // The separator keeps components "ab","c" and "a","bc" apart.
        key.push_back('\0');
    }
    return key;
}

}  // namespace

std::string describe(const CatalogueError& error) {
    // Only this kind has a fixed message; for io, code holds an errno that is turned into the
    // system's text.
    if (error.kind == CatalogueError::Kind::path_not_text) return "a plugin path is not valid UTF-8 text";
    return process::os_error_text(error.code);
}

// A missing, oversized or unparsable file all give the default empty catalogue, and no reason is
// reported. The caller then rescans every file.
Catalogue read_catalogue(const std::string& path) {
    const auto bytes = read_whole_file(path);
    if (!bytes) return {};
    // The tests show that text left after the top object, such as a trailing "x", fails the
    // document.
    auto catalogue = json::read_document(*bytes, read_top);
    if (!catalogue) return {};
    return std::move(*catalogue);
}

// Entries whose outcome is about the host are dropped. The first path that is not UTF-8 fails the
// whole text, so no partial JSON is returned.
base::Result<std::string, CatalogueError> catalogue_text(const Catalogue& catalogue) {
    std::string out;
    json::Writer w(out, json::Style::pretty, json::FloatLayout::bare_exponent);
    w.begin_object().key("entries").begin_array();
    for (const Entry& entry : catalogue.entries) {
        // Of the host or the machine, not of the file: the next run asks again.
        if (host::outcome_about_the_host(entry.found)) continue;
        if (!base::is_valid_utf8(entry.path)) return base::fail(CatalogueError{CatalogueError::Kind::path_not_text, 0});
        w.begin_object();
        w.key("path").write_string(entry.path);
        w.key("modified").write_integer(entry.modified);
        w.key("size").write_integer(entry.size);
        w.key("found");
        // Written with the protocol's writer so that read_scan_outcome_value reads the same form
        // back.
        protocol::write_scan_outcome_value(w, entry.found);
        w.end_object();
    }
    w.end_array().end_object();
    return out;
}

base::Status<CatalogueError> write_catalogue(const Catalogue& catalogue, const std::string& path) {
    // The text is built before anything touches the disk, so a refused path leaves the old file
    // exactly as it was.
    const std::string text = MORVALET_TRY(catalogue_text(catalogue));
    // A home used for the first time has no cache folder yet.
    if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty()) {
        std::error_code made;
        // An existing folder is no error. A parent that is a regular file fails here and gives an
        // io error.
        std::filesystem::create_directories(folder, made);
        if (made) return base::fail(CatalogueError{CatalogueError::Kind::io, made.value()});
    }
    // Replaced whole, so that a crash or power cut mid-write never leaves a
    // cut catalogue in place of the old one.
    if (auto written = files::write_file_whole(path, files::partial_path(path), text); !written) {
        // Only os-kind file errors carry an errno; the others become EIO, so code is always an
        // errno.
        const files::FileError& error = written.error();
        return base::fail(
            CatalogueError{CatalogueError::Kind::io, error.kind == files::FileError::Kind::os ? error.code : EIO});
    }
    return {};
}

std::size_t update(Catalogue& catalogue, const std::string& host_program, const std::vector<std::string>& files,
                   std::chrono::nanoseconds limit, const GoOn& go_on) {
    // The old entries by their path's components, each list in catalogue
    // order, so that a refresh of many unchanged files costs their status
    // calls and not a comparison of every pair.
    std::unordered_map<std::string, std::vector<const Entry*>> old_entries;
    // The pointers stay valid because the new entries go into a separate vector, and
    // catalogue.entries is replaced only after the loop.
    for (const Entry& old : catalogue.entries) old_entries[component_key(old.path)].push_back(&old);

    std::vector<Entry> entries;
    std::size_t scanned = 0;
    bool stopped = false;
    for (const std::string& path : files) {
        const auto stamp = stamp_of(path);
        // A file that cannot be stat'ed is dropped without asking go_on.
        if (!stamp) continue;
        const Entry* kept = nullptr;
        if (const auto found = old_entries.find(component_key(path)); found != old_entries.end()) {
            // The first match in catalogue order wins; old entries with another stamp under the
            // same key are passed over.
            for (const Entry* old : found->second) {
                if (old->modified == stamp->modified && old->size == stamp->size &&
                    !host::worth_scanning_again(old->found)) {
                    kept = old;
                    break;
                }
            }
        }
        if (kept) {
            // The kept entry is copied as is, including its old spelling of the path.
            entries.push_back(*kept);
            continue;
        }
        // After a no, unchanged files are still kept, but new and changed files are left out of
        // the catalogue. With go_on answering yes then no, files a, missing, b, c give one entry,
        // a, and b and c are left out.
        if (stopped) continue;
        if (!go_on(path)) {
            stopped = true;
            continue;
        }
        // The stamp is taken before the scan. A file changed during its scan is stored with the
        // older stamp and is scanned again next time.
        entries.push_back({path, stamp->modified, stamp->size, host::scan_file(host_program, path, limit)});
        ++scanned;
    }
    catalogue.entries = std::move(entries);
    return scanned;
}

Catalogue refresh_with(const std::string& host_program, const std::optional<std::string>& catalogue_path,
                       const std::vector<std::string>& extra_folders, std::chrono::nanoseconds limit,
                       const GoOn& before_scan) {
    // Without a path, refresh_with starts empty and never writes.
    Catalogue catalogue = catalogue_path ? read_catalogue(*catalogue_path) : Catalogue{};
    const auto files = host::find_plugin_files(extra_folders);
    const GoOn always = [](const std::string&) { return true; };
    const std::size_t scanned = update(catalogue, host_program, files, limit, before_scan ? before_scan : always);
    // Only a scan causes a write. Dropping removed files alone leaves the file on disk unchanged,
    // and a write failure is ignored.
    if (catalogue_path && scanned > 0) (void)write_catalogue(catalogue, *catalogue_path);
    return catalogue;
}

std::optional<Catalogue> refresh(const std::optional<std::string>& catalogue_path,
                                 const std::vector<std::string>& extra_folders) {
    const auto host_program = host::find_host_program();
    // Without a host program, nothing is read or scanned.
    if (!host_program) return std::nullopt;
    return refresh_with(*host_program, catalogue_path, extra_folders);
}

std::vector<UsablePlugin> usable_plugins(const Catalogue& catalogue) {
    // One item per descriptor. Failed outcomes and empty plug-in lists add nothing.
    std::vector<UsablePlugin> usable;
    for (const Entry& entry : catalogue.entries)
        if (const auto* plugins = std::get_if<protocol::ScanOutcome::Plugins>(&entry.found.value))
            for (const auto& descriptor : plugins->plugins) usable.push_back({entry.path, descriptor});
    return usable;
}

}  // namespace morvalet::catalogue
