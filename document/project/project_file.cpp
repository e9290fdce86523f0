/*
 * Locates, validates, reads and writes the project file of a project folder. A folder holds a
 * project when exactly one regular entry carries the project extension, begins with "{" after
 * white space and is not a shortcut record; find_project_file enforces this, and the reader and
 * writer build on it. Reading parses the bytes twice: a small mark decides whether this code may
 * read the file at all, and then the full record is read, refusing unknown fields only in format
 * 1. Writing produces pretty JSON stamped with this build, renames the file to follow the project
 * name when that path is free, and replaces its contents.
 */
#include "document/project/project_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "document/project/project_name.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
#include "document/project/written_by.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace json = platform::json;
namespace {

// This is JSON white space plus form feed, and the start-of-object check skips all of it.
bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Whether the first byte after ASCII white space is "{".
bool starts_like_object(std::string_view bytes) {
    // Example: "  \n{" gives true, while "" and " [" give false. Only the first non-space byte is
    // looked at, not whether the rest parses.
    std::size_t at = 0;
    while (at < bytes.size() && is_ascii_space(bytes[at])) ++at;
    return at < bytes.size() && bytes[at] == '{';
}

bool has_project_extension(std::string_view name) {
    const auto extension = paths::split_name(name).extension;
    // The extension is compared ignoring ASCII case, so an upper-case extension still counts, and
    // a name with no extension never does.
    return extension && base::equal_ignoring_ascii_case(*extension, project_extension);
}

// stat follows symlinks, so a link is judged by its target. A NUL makes this fail, because c_str
// would cut the path there.
bool stat_follow(const std::filesystem::path& path, struct stat& st) {
    if (paths::holds_nul(path.native())) return false;
    return ::stat(path.c_str(), &st) == 0;
}

// The next entry of the listing that is a project file, skipping what the
// listing cannot read.
std::optional<std::filesystem::path> next_project_file(DIR* listing, const std::filesystem::path& folder) {
    // The cheap name test runs before stat and before the content check, which opens the file.
    // Entries that fail stat, are not regular files or do not look like a project are skipped, not
    // reported.
    while (dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !has_project_extension(name)) continue;
        const std::filesystem::path path = paths::join(folder.native(), name);
        struct stat st {};
        if (!stat_follow(path, st) || !S_ISREG(st.st_mode)) continue;
        if (is_project_file(path)) return path;
    }
    return std::nullopt;
}

std::string lossy_file_name(const std::filesystem::path& path) {
    // Used only in messages: a name that is not UTF-8 is shown lossily, and a path with no file
    // name shows as empty text.
    return base::lossy_utf8(paths::file_name(path.native()).value_or(""));
}

// These few fields are read first, from the same bytes as the full record, to decide whether this
// code may read the file at all.
struct ProjectMark {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::optional<WrittenBy> written_by;
};

// The head stays hex text here and is checked as a hash only after the folder's "objects" store is
// confirmed.
struct StoredProjectRecord {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::string identity;
    std::string head;
    std::optional<std::uint64_t> replica;
    WrittenBy written_by;
};

const auto read_u32 = [](json::Reader& r) { return r.read_u32(); };
const auto read_u64 = [](json::Reader& r) { return r.read_u64(); };
const auto read_text = [](json::Reader& r) { return r.read_string(); };

// The field table is built once and shared by every call.
json::Result<ProjectMark> read_mark(std::string_view bytes) {
    static const json::RecordFields<ProjectMark> fields{
        "struct ProjectMark",
        {
            json::required("format", &ProjectMark::format, read_u32),
            json::required("oldest_reader_format", &ProjectMark::oldest_reader_format, read_u32),
            json::nullable("written_by", &ProjectMark::written_by, read_written_by),
        }};
    return json::read_document(bytes, [](json::Reader& r) { return fields.read(r); });
}

// Both tables are built once, and only the strict one refuses unknown fields. Example: a format 1
// file, the format written here, must hold nothing more, while a format 3 file with
// oldest_reader_format 1 is still readable and the fields it adds are skipped.
json::Result<StoredProjectRecord> read_stored_record(std::string_view bytes, bool strict) {
    auto make = [](json::UnknownFields unknown) {
        return json::RecordFields<StoredProjectRecord>{
            "struct ProjectRecord",
            {
                json::required("format", &StoredProjectRecord::format, read_u32),
                json::required("oldest_reader_format", &StoredProjectRecord::oldest_reader_format, read_u32),
                json::required("identity", &StoredProjectRecord::identity, read_text),
                json::required("head", &StoredProjectRecord::head, read_text),
                json::nullable("replica", &StoredProjectRecord::replica, read_u64),
                json::required("written_by", &StoredProjectRecord::written_by, read_written_by),
            },
            unknown};
    };
    static const auto strict_fields = make(json::UnknownFields::refuse);
    static const auto lenient_fields = make(json::UnknownFields::skip);
    const auto& fields = strict ? strict_fields : lenient_fields;
    return json::read_document(bytes, [&](json::Reader& r) { return fields.read(r); });
}

DocumentError not_found_error() { return io_failure(io_error(IoKind::NotFound, "the folder holds no project file")); }

// Lets the writer tell a folder that has no project file yet, where it may create one, from any
// other failure.
bool is_not_found(const DocumentError& error) {
    const auto* io = std::get_if<DocumentError::Io>(&error.value);
    return io != nullptr && io->error.kind == IoKind::NotFound;
}

std::string project_file_text(const units::ContentHash& head, std::string_view identity,
                              std::optional<std::uint64_t> replica) {
    // The identity is stored in lower case, whatever case the caller passes.
    std::string lower(identity);
    for (char& c : lower) c = base::ascii_lower(c);
    std::string out;
    json::Writer writer(out, json::Style::pretty);
    writer.begin_object();
    writer.key("format").write_integer(std::uint32_t{1});
    writer.key("oldest_reader_format").write_integer(std::uint32_t{1});
    writer.key("identity").write_string(lower);
    writer.key("head").write_string(units::content_hash_to_hex(head));
    // The replica key is left out entirely when there is none.
    if (replica) writer.key("replica").write_integer(*replica);
    writer.key("written_by");
    write_written_by(writer, WrittenBy::this_build());
    writer.end_object();
    return out;
}

// lstat does not follow links, so a dangling symlink still counts as something in the way.
bool something_exists(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

base::Result<CappedFile, IoError> read_file_capped(const std::filesystem::path& path) {
    if (paths::holds_nul(path.native())) return base::fail(nul_in_path_error());
    // Any path may be asked about: O_NONBLOCK keeps a FIFO from holding the
    // open up, and only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return base::fail(io_error_from_errno(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // If fstat itself failed, st stays zeroed, so the error reported is the not-regular-file
        // one.
        const IoError error = S_ISDIR(st.st_mode) ? io_error_from_errno(EISDIR)
                                                  : io_error(IoKind::InvalidInput, "it is not a regular file");
        ::close(fd);
        return base::fail(error);
    }
    CappedFile file;
    // One byte past the cap is read so `longer` can detect an oversized file without reading it
    // all. Example: a file of exactly cap bytes leaves have at cap and longer false, while any
    // longer file stops at cap+1 with longer true.
    file.bytes.resize(project_file_cap + 1);
    std::size_t have = 0;
    while (have < file.bytes.size()) {
        const ssize_t got = ::read(fd, file.bytes.data() + have, file.bytes.size() - have);
        if (got < 0) {
            // A read interrupted by a signal is simply retried.
            if (errno == EINTR) continue;
            const IoError error = io_error_from_errno(errno);
            ::close(fd);
            return base::fail(error);
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    file.bytes.resize(have);
    file.longer = have > project_file_cap;
    return file;
}

bool is_shortcut_text(std::string_view bytes) {
    if (!starts_like_object(bytes)) return false;
    json::Reader reader(bytes);
    // Any parse failure means not a shortcut. The last string "kind" wins, and a non-string "kind"
    // clears the result. Example: {"kind":"shortcut"} gives true, {"kind":"shortcut","kind":1}
    // gives false, and nothing may follow the object.
    if (!reader.begin_object("a map")) return false;
    bool shortcut = false;
    for (;;) {
        auto key = reader.next_key();
        if (!key) return false;
        if (!*key) break;
        if (**key == "kind" && reader.peek() == json::Kind::string) {
            auto kind = reader.read_string_view();
            if (!kind) return false;
            shortcut = *kind == "shortcut";
        } else {
            if (**key == "kind") shortcut = false;
            if (!reader.skip_value()) return false;
        }
    }
    return reader.end().has_value() && shortcut;
}

bool is_project_file(const std::filesystem::path& path) {
    if (paths::holds_nul(path.native())) return false;
    // Asked of any path a person names: a FIFO is neither waited on nor read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Only up to 64 bytes are read for the cheap "{" test, so a file whose first 64 bytes are all
    // white space is not a project file.
    char head[64];
    std::size_t have = 0;
    while (have < sizeof head) {
        const ssize_t got = ::read(fd, head + have, sizeof head - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (!starts_like_object(std::string_view(head, have))) return false;
    auto file = read_file_capped(path);
    // A file that cannot be read in full, or that exceeds the cap, still counts as a project file.
    // Only a readable file within the cap is checked for being a shortcut.
    if (!file || file->longer) return true;
    return !is_shortcut_text(file->bytes);
}

base::Result<std::filesystem::path, DocumentError> find_project_file(const std::filesystem::path& folder) {
    if (paths::holds_nul(folder.native())) return base::fail(io_failure(nul_in_path_error()));
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return base::fail(io_failure(io_error_from_errno(errno)));
    std::vector<std::filesystem::path> found;
    while (auto path = next_project_file(listing, folder)) found.push_back(std::move(*path));
    ::closedir(listing);

    // No match gives a NotFound I/O error, which write_project_file treats as "create one". More
    // than one match is refused.
    if (found.empty()) return base::fail(not_found_error());
    if (found.size() == 1) return found.front();
    // Sorting fixes which two names the message shows, whatever order the listing returned them
    // in.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return paths::compare_paths(a.native(), b.native()) < 0;
    });
    return base::fail(not_a_project(fmt::format("the folder holds more than one project file: {} and {}",
                                                lossy_file_name(found[0]), lossy_file_name(found[1]))));
}

// Any failure counts as no project, including more than one project file or an unreadable folder.
bool folder_holds_project(const std::filesystem::path& folder) { return find_project_file(folder).has_value(); }

// A folder names itself, and a project file names its folder, or "." when the path is a bare file
// name. Anything else, including a path with no parent, names nothing.
std::optional<std::filesystem::path> classify_location(const std::filesystem::path& path) {
    struct stat st {};
    if (stat_follow(path, st) && S_ISDIR(st.st_mode)) return path;
    if (!is_project_file(path)) return std::nullopt;
    auto parent = paths::parent(path.native());
    if (!parent) return std::nullopt;
    if (parent->empty()) return std::filesystem::path(".");
    return std::filesystem::path(*parent);
}

base::Result<ProjectFileInfo, DocumentError> read_project_record(const std::filesystem::path& folder) {
    const std::filesystem::path file = MORVALET_TRY(find_project_file(folder));
    auto bytes = read_whole_file(file);
    if (!bytes) return base::fail(io_failure(std::move(bytes).error()));

    auto mark = read_mark(*bytes);
    if (!mark) return base::fail(not_a_project(json::describe(mark.error())));
    // Version checks come before the full read. A file asking for reader format 2 or later is
    // Newer, carrying the writer's version when the mark holds one.
    if (mark->oldest_reader_format >= 2) {
        std::optional<std::string> version;
        if (mark->written_by) version = mark->written_by->version;
        return base::fail(DocumentError{DocumentError::Newer{std::move(version)}});
    }
    // A zero in either field matches no format that ever existed, so the file is not a project.
    if (mark->format == 0 || mark->oldest_reader_format == 0) {
        return base::fail(not_a_project(fmt::format("no format {} readable from format {} ever existed", mark->format,
                                                    mark->oldest_reader_format)));
    }

    auto record = read_stored_record(*bytes, mark->format == 1);
    if (!record) return base::fail(not_a_project(json::describe(record.error())));

    struct stat st {};
    // A valid file with no "objects" folder beside it is reported separately from a broken file.
    if (!stat_follow(paths::join(folder.native(), "objects"), st) || !S_ISDIR(st.st_mode)) {
        return base::fail(DocumentError{DocumentError::OnlyProjectFile{}});
    }
    auto head = units::content_hash_from_hex(record->head);
    if (!head) return base::fail(not_a_project("the head is not a hash"));
    auto identity = parse_identity(record->identity);
    if (!identity) return base::fail(not_a_project("the identity is not one"));

    ProjectFileInfo info{*head, std::nullopt, std::move(*identity)};
    // A replica of 0 in the file counts as none.
    if (record->replica && *record->replica != 0) info.replica = record->replica;
    return info;
}

base::Status<DocumentError> write_project_file(const std::filesystem::path& folder, const units::ContentHash& head,
                                               std::string_view identity, std::optional<std::uint64_t> replica,
                                               std::optional<std::string_view> name) {
    std::optional<std::filesystem::path> current;
    // Only NotFound is tolerated here, so a folder with several project files or an unreadable
    // listing fails before anything is written.
    if (auto found = find_project_file(folder)) {
        current = std::move(*found);
    } else if (!is_not_found(found.error())) {
        return base::fail(std::move(found).error());
    }

    std::filesystem::path target;
    if (name) {
        target = project_file_path(folder, *name);
        // When the name gives a different path from the current file, the current file keeps its
        // name if something already sits at that path. Otherwise the file is renamed first and
        // then rewritten.
        if (current && !paths::same_path(current->native(), target.native())) {
            if (something_exists(target)) {
                target = *current;
            } else if (::rename(current->c_str(), target.c_str()) != 0) {
                return base::fail(io_failure(io_error_from_errno(errno)));
            }
        }
    } else if (current) {
        target = *current;
    } else {
        // With no name and no current file, the file is named after the folder, or "Untitled" when
        // the folder path has no last component.
        const auto last = paths::file_name(folder.native());
        target = project_file_path(folder, last ? base::lossy_utf8(*last) : std::string("Untitled"));
    }

    // Whichever path was chosen above, renamed or kept, receives the full new text, and a failure
    // comes back as an I/O error.
    if (auto written = write_file_atomically(target, project_file_text(head, identity, replica)); !written) {
        return base::fail(io_failure(std::move(written).error()));
    }
    return {};
}

}  // namespace morvalet::document
