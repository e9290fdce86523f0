/*
 * Measures and empties each kind of data the studio keeps on disk. bytes_of picks how to size each
 * kind: a whole folder for projects and instruments, the journal's own size, only the files
 * directly in the crashes folder, the open project's prepared and analysis store folders, or the
 * plugin list file. Studio::kept_data_sizes asks bytes_of for every kind in enum order, and only
 * when home folders exist. clear_kept_data empties the journal, crash reports, store folders and
 * plugin list, and leaves projects and instruments alone. Store folders are sized or emptied only
 * when neither they nor the store itself is a link.
 */
#include "views/view_model/kept_data.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "application/studio/record/studio.hpp"
#include "diagnostics/crash_store.hpp"
#include "diagnostics/folders.hpp"
#include "diagnostics/journal.hpp"
#include "document/project/project_listing.hpp"

namespace morvalet::studio {

namespace kept_data {

namespace fs = std::filesystem;

// The two folders of a project's content store that only hold what can be
// made again from the recordings.
constexpr const char* store_folder_name = "objects";
constexpr const char* prepared_folder_name = "prepared";
constexpr const char* analysis_folder_name = "analysis";

// Returns none when HOME is unset or empty, so callers get no home folder at all rather than an
// empty path.
std::optional<fs::path> person_home() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    return fs::path(home);
}

// lstat does not follow a final link, so a link to a folder is false here, and so is any path
// lstat cannot read, such as a missing one.
bool is_real_folder(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The open project's store folder of that name. None without an open
// project, and none when it or the store folder is a link or no folder:
// a project folder can come from anywhere, and emptying it must never
// reach through a link into the person's other files.
std::optional<fs::path> store_folder(const Studio& studio, const char* name) {
    if (!studio.project.open) return std::nullopt;
    const fs::path store = studio.project.open->folder() / store_folder_name;
    const fs::path folder = store / name;
    if (!is_real_folder(store) || !is_real_folder(folder)) return std::nullopt;
    return folder;
}

// Zero when plugins.json is missing or is not a regular file. stat follows links, so a link to a
// regular file gives its target's size.
std::uint64_t plugin_list_size(const fs::path& cache) {
    struct stat status {};
    const fs::path file = cache / "plugins.json";
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

// A folder named in the settings replaces the default under the home's local folder. It is read on
// every call, so a change to the setting shows up in the next size.
fs::path instruments_folder(const Studio& studio) {
    if (studio.settings.instruments_folder) return *studio.settings.instruments_folder;
    return studio.home->local / "instruments";
}

// Needs studio.home to be set, because it is dereferenced first. Prepared and Analysis are zero
// whenever store_folder gives none.
std::uint64_t bytes_of(const Studio& studio, KeptDataKind kind) {
    const document::HomeFolders& home = *studio.home;
    switch (kind) {
        case KeptDataKind::Projects: return diagnostics::folder_size(home.projects);
        case KeptDataKind::Journal: return journal::size(home.journal);
        case KeptDataKind::CrashReports: return diagnostics::files_size(home.journal / "crashes");
        case KeptDataKind::Prepared:
        case KeptDataKind::Analysis: {
            const auto folder =
                store_folder(studio, kind == KeptDataKind::Prepared ? prepared_folder_name : analysis_folder_name);
            return folder ? diagnostics::folder_size(*folder) : 0;
        }
        case KeptDataKind::PluginList: return plugin_list_size(home.cache);
        case KeptDataKind::Instruments: return diagnostics::folder_size(instruments_folder(studio));
    }
    return 0;
}

}  // namespace kept_data

// Entry n holds kind n, so callers can index the result by a kind cast to a number. Without home
// folders every size stays zero. The projects entry still gets its place, because
// projects_folder() gives a path either way.
std::vector<KeptDataSize> Studio::kept_data_sizes() const {
    std::vector<KeptDataSize> sizes;
    sizes.reserve(kept_data_kind_count);
    for (std::size_t n = 0; n < kept_data_kind_count; ++n) {
        const auto kind = static_cast<KeptDataKind>(n);
        // Fields in order: place, bytes, kind.
        KeptDataSize size{std::nullopt, 0, kind};
        if (home) size.bytes = kept_data::bytes_of(*this, kind);
        if (kind == KeptDataKind::Projects) {
            size.place = document::display_path(projects_folder(), kept_data::person_home());
        }
        sizes.push_back(std::move(size));
    }
    return sizes;
}

// Without home folders nothing is cleared, not even the open project's store folders.
void Studio::clear_kept_data(KeptDataKind kind) {
    if (!home) return;
    switch (kind) {
        case KeptDataKind::Journal: journal::clear(home->journal); return;
        case KeptDataKind::CrashReports:
            crash::delete_reports(home->journal);
            // Dropping the in-memory waiting reports keeps them in step with the report files just
            // deleted.
            crash_reports.waiting.clear();
            return;
        case KeptDataKind::Prepared:
        case KeptDataKind::Analysis:
            // Only the contents are removed: the tests expect both store folders to remain, along
            // with the rest of the store.
            if (const auto folder = kept_data::store_folder(
                    *this, kind == KeptDataKind::Prepared ? kept_data::prepared_folder_name
                                                          : kept_data::analysis_folder_name))
                diagnostics::clear_folder(*folder);
            return;
        // The unlink result is ignored, so a plugin list that is already missing is not treated as
        // a problem.
        case KeptDataKind::PluginList: (void)::unlink((home->cache / "plugins.json").c_str()); return;
        // These kinds are only measured, so clearing them does nothing.
        case KeptDataKind::Projects:
        case KeptDataKind::Instruments: return;
    }
}

}  // namespace morvalet::studio
