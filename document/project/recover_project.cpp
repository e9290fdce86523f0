#include "document/project/recover_project.hpp"

#include <memory>
#include <vector>

#include "document/project/new_project_folder.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "versioning/load_history.hpp"

namespace morvalet::document {

namespace fs = std::filesystem;

namespace {

// The folder that holds `folder`. Worked out from the absolute form, so that
// "Song/", "." or "Song/.." never put the new project inside the one being
// rescued.
fs::path folder_holding(const fs::path& folder) {
    std::error_code ec;
    fs::path whole = fs::absolute(folder, ec);
    if (ec) whole = folder;
    whole = whole.lexically_normal();
    if (!whole.has_filename()) whole = whole.parent_path();
    fs::path parent = whole.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

base::Result<RecoveredProject, std::string> recover_project(const fs::path& damaged_folder) {
    auto record = read_project_record(damaged_folder);
    if (!record) return base::fail(describe(record.error()));
    // The damaged folder is only read: opening its store must not write
    // missing folders or a layout file back into it.
    auto damaged = store::Store::open_for_reading(damaged_folder / "objects");
    if (!damaged) return base::fail(describe(store_error_to_document_error(std::move(damaged.error()))));

    const std::uint64_t replica = new_random_id();
    std::vector<units::ContentHash> left_out;
    auto history = versioning::load_history(*damaged, record->head, replica, &left_out);
    if (!history) return base::fail(describe(history_error_to_document_error(std::move(history.error()))));

    std::string identity = new_identity_text();
    ScratchProjectFolder folder(folder_holding(damaged_folder) / identity);
    auto store = store::Store::open(folder.scratch() / "objects");
    if (!store) return base::fail(describe(store_error_to_document_error(std::move(store.error()))));

    std::size_t not_copied = 0;
    for (const auto& file : versioning::content_files_of_history(*history))
        if (!store->copy_file_from(*damaged, file)) ++not_copied;

    auto opened = create_project(std::make_unique<VersionedHistory>(std::move(*history)), std::move(identity),
                                 replica, folder.scratch());
    if (!opened) return base::fail(describe(opened.error()));
    MORVALET_CHECK(folder.move_into_place(*opened));
    folder.keep();
    return RecoveredProject{std::move(*opened), folder.place(), left_out.size(), not_copied};
}

}  // namespace morvalet::document
