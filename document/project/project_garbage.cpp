/*
 * Tidies a project's store by running the store's garbage collection over the folder's `objects`,
 * using the project grace period, and reports either the bytes freed or the store error's text.
 */
#include "document/project/project_garbage.hpp"

#include <sys/stat.h>

#include "storage/store.hpp"

namespace morvalet::document {

base::Result<std::uint64_t, std::string> collect_project_garbage(const std::filesystem::path& folder) {
    const std::filesystem::path objects = folder / "objects";
    struct stat st {};
    // A missing `objects`, or a non-folder in its place, returns 0 before any store is opened.
    if (::stat(objects.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    auto store = store::Store::open(objects);
    if (!store) return base::fail(store::describe(store.error()));
    auto report = store->collect_garbage({project_garbage_grace_seconds, 0});
    if (!report) return base::fail(store::describe(report.error()));
    return report->freed_bytes;
}

}  // namespace morvalet::document
