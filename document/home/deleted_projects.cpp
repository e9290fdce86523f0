#include "document/home/deleted_projects.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "base/system_error_text.hpp"
#include "document/errors.hpp"
#include "document/file_presence.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_listing.hpp"
#include "document/project/project_lock.hpp"
#include "document/whole_file.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace json = platform::json;
namespace fs = std::filesystem;
namespace {

using base::system_error_text;

struct DeletedRecord {
    std::uint64_t deleted = 0;
};

std::string record_name(std::string_view folder_name) {
    const auto extension = paths::extension(folder_name);
    if (!extension) return std::string(folder_name) + ".json";
    return std::string(folder_name.substr(0, folder_name.size() - extension->size())) + "json";
}

std::optional<fs::path> user_home() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    return fs::path(home);
}

std::string shown(const fs::path& path) { return display_path(path, user_home()); }

// The folder in `deleted_projects`, other than `except`, whose record is
// `record`; none when the record belongs to no folder kept there.
std::optional<fs::path> record_owner(const fs::path& deleted_projects, std::string_view record,
                                     std::string_view except) {
    DIR* listing = ::opendir(deleted_projects.c_str());
    if (listing == nullptr) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || name == record || name == except) continue;
        if (record_name(name) == record) names.emplace_back(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const fs::path path = paths::join(deleted_projects.native(), name);
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path;
    }
    return std::nullopt;
}

// Removes a record unless another kept folder still reads it.
void remove_record_of(const fs::path& folder) {
    const auto record = deleted_record_path(folder);
    if (!record) return;
    const auto parent = paths::parent(folder.native()).value_or("");
    const auto name = paths::file_name(folder.native()).value_or("");
    const auto record_file = paths::file_name(record->native()).value_or("");
    if (record_owner(parent.empty() ? fs::path(".") : fs::path(parent), record_file, name)) return;
    ::unlink(record->c_str());
}

// Renames without replacing anything at `to`: a folder that appeared there
// since it was looked at is never overwritten.
int rename_no_replace(const fs::path& from, const fs::path& to) {
    auto renamed = files::rename_without_replacing(from, to);
    if (renamed) return 0;
    return renamed.error().code != 0 ? renamed.error().code : EINVAL;  // a path the system cannot take
}

// Empties the lock file a moved project still carries, so that it names no
// holder wherever the folder goes next.
void empty_lock_file(const fs::path& folder) {
    const fs::path lock_file = paths::join(folder.native(), "lock");
    struct stat st {};
    if (::lstat(lock_file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const int fd = ::open(lock_file.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
}

}  // namespace

std::optional<fs::path> deleted_record_path(const fs::path& folder) {
    const auto name = paths::file_name(folder.native());
    if (!name) return std::nullopt;
    return fs::path(paths::with_file_name(folder.native(), record_name(*name)));
}

std::string deleted_record_text(std::uint64_t deleted) {
    std::string out;
    json::Writer writer(out, json::Style::pretty, json::FloatLayout::bare_exponent);
    writer.begin_object().key("deleted").write_integer(deleted);
    writer.end_object();
    return out;
}

std::optional<std::uint64_t> read_deleted_record(const fs::path& record) {
    auto file = read_file_capped(record);
    if (!file || file->longer) return std::nullopt;
    static const json::RecordFields<DeletedRecord> fields{
        "struct DeletedRecord",
        {json::required("deleted", &DeletedRecord::deleted,
                        [](json::Reader& r) { return r.read_u64(); })}};
    auto read = json::read_document(file->bytes, [](json::Reader& r) { return fields.read(r); });
    if (!read) return std::nullopt;
    return read->deleted;
}

base::Result<fs::path, std::string> delete_project(const fs::path& folder,
                                                   const fs::path& deleted_projects,
                                                   std::uint64_t now_ms) {
    const auto name = paths::file_name(folder.native());
    if (!name || !find_project_file(folder)) return base::fail(shown(folder) + " is no project");
    if (paths::holds_nul(deleted_projects.native())) return base::fail(nul_in_path_error().text);
    // Its record would be the folder itself.
    if (paths::extension(*name) == "json") {
        return base::fail(
            shown(folder) +
            " is named like the record of a deleted project; give it another name to delete it");
    }
    const fs::path destination = paths::join(deleted_projects.native(), *name);
    if (exists_as_anything(destination))
        return base::fail(shown(destination) + " was deleted before and is still kept");
    const fs::path record = *deleted_record_path(destination);
    // Two kept folders never share one record: purging or restoring one
    // would take the other's with it.
    if (auto owner = record_owner(deleted_projects, record_name(*name), *name)) {
        return base::fail(shown(*owner) + " was deleted before and is still kept");
    }

    std::error_code ec;
    fs::create_directories(deleted_projects, ec);
    if (ec) return base::fail(system_error_text(ec.value()));

    // Held until the folder has moved: a studio that opened it meanwhile
    // would go on saving into the old path.
    auto lock = acquire_project_lock(folder);
    if (!lock) return base::fail(describe(lock.error()));

    if (auto written = write_file_atomically(record, deleted_record_text(now_ms)); !written) {
        return base::fail(describe_io_error(written.error()));
    }
    if (const int code = rename_no_replace(folder, destination); code != 0) {
        ::unlink(record.c_str());
        return base::fail(system_error_text(code));
    }
    release_project_lock(*lock);
    empty_lock_file(destination);
    return destination;
}

std::vector<DeletedProject> read_deleted_projects(const fs::path& deleted_projects) {
    std::vector<DeletedProject> projects;
    for (auto& folder : list_folder(deleted_projects)) {
        DeletedProject project{std::move(folder)};
        if (auto record = deleted_record_path(project.folder)) {
            if (auto deleted = read_deleted_record(*record)) {
                project.deleted = *deleted;
                project.has_record = true;
            }
        }
        projects.push_back(std::move(project));
    }
    std::stable_sort(
        projects.begin(), projects.end(),
        [](const DeletedProject& a, const DeletedProject& b) { return a.deleted > b.deleted; });
    return projects;
}

base::Result<fs::path, std::string> restore_project(const fs::path& deleted,
                                                    const fs::path& projects) {
    const auto name = paths::file_name(deleted.native());
    if (!name) return base::fail(shown(deleted) + " is no project");
    if (paths::holds_nul(deleted.native()) || paths::holds_nul(projects.native())) {
        return base::fail(nul_in_path_error().text);
    }

    // Whatever holds the name in the projects folder stays as it is: the
    // person decides which of the two to rename.
    const fs::path destination = paths::join(projects.native(), *name);
    const auto taken = [&] { return base::fail(shown(destination) + " is there already"); };
    if (exists_as_anything(destination)) return taken();

    std::error_code ec;
    fs::create_directories(projects, ec);
    if (ec) return base::fail(system_error_text(ec.value()));
    if (const int code = rename_no_replace(deleted, destination); code != 0) {
        if (code == EEXIST || code == ENOTEMPTY) return taken();
        return base::fail(system_error_text(code));
    }
    remove_record_of(deleted);
    return destination;
}

std::size_t purge_deleted_projects(const fs::path& deleted_projects, std::uint64_t now_ms) {
    std::size_t removed = 0;
    for (const DeletedProject& project : read_deleted_projects(deleted_projects)) {
        const auto record = deleted_record_path(project.folder);
        // A folder named like its own record (left by an older program)
        // has nowhere to keep one; it stays until someone renames it.
        if (!record || paths::same_path(record->native(), project.folder.native())) continue;
        if (!project.has_record) {
            // A lost record must not make the project look deleted long ago.
            (void)write_file_atomically(*record, deleted_record_text(now_ms));
            continue;
        }
        const std::uint64_t age = now_ms > project.deleted ? now_ms - project.deleted : 0;
        if (age <= deleted_projects_kept_ms) continue;
        std::error_code ec;
        // A link in the folder's place goes as a link; nothing is followed.
        fs::remove_all(project.folder, ec);
        if (ec || exists_as_anything(project.folder)) continue;
        remove_record_of(project.folder);
        ++removed;
    }
    return removed;
}

}  // namespace morvalet::document
