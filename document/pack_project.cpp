/*
 * Packs a project's history into one file out of its store, either after writing an open project's
 * in-memory history into the store, or from the head that a closed folder's project file names.
 * Each path ends in write_packed_file_from or write_packed_contents, which get the list of stored
 * files through a closure over the store and the head.
 */
#include "document/pack_project.hpp"

#include <vector>

#include "document/opened_project.hpp"
#include "document/packed_store.hpp"
#include "document/project_file.hpp"
#include "versioning/write_history.hpp"

namespace morvalet::document {

namespace {

// The closure holds the store by reference, so the store must outlive every call. It turns the
// files of the history into a vector, and a failure into its one-line description.
ListStoredFiles files_of_history(const store::Store& store, const units::ContentHash& head) {
    return [&store, head]() -> base::Result<std::vector<units::ContentHash>, std::string> {
        auto files = versioning::files_of_stored_history(store, head);
        if (!files) return base::fail(versioning::describe(files.error()));
        return std::vector<units::ContentHash>(files->begin(), files->end());
    };
}

}  // namespace

base::Status<std::string> write_packed_project(const store::Store& store, const units::ContentHash& head,
                                               const std::filesystem::path& target) {
    return write_packed_file_from(store, head, files_of_history(store, head), target);
}

base::Status<std::string> write_packed_project_contents(const store::Store& store, const units::ContentHash& head,
                                                        BufferedFileWriter& out) {
    return write_packed_contents(out, head, files_of_history(store, head), stored_files_of(store));
}

base::Status<std::string> pack_open_project(const versioning::History& history,
                                            const std::filesystem::path& store_folder,
                                            const std::filesystem::path& target) {
    auto store = store::Store::open(store_folder);
    if (!store) return base::fail(store::describe(store.error()));
    // The history is written first so that the store holds its head and every file that packing
    // will list.
    auto head = versioning::write_whole_history(history, *store, project_reference_name);
    if (!head) return base::fail(versioning::describe(head.error()));
    return write_packed_project(*store, *head, target);
}

base::Status<std::string> pack_project_folder(const std::filesystem::path& folder,
                                              const std::filesystem::path& target) {
    auto record = read_project_record(folder);
    if (!record) return base::fail(describe(record.error()));
    auto store = store::Store::open(folder / "objects");
    if (!store) return base::fail(store::describe(store.error()));
    return write_packed_project(*store, record->head, target);
}

}  // namespace morvalet::document
