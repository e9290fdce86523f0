#pragma once
// Turning a project folder into a project in memory: opening it for work
// (with the lock, noticing a copied folder), reading it without taking it,
// and creating a new folder from a history made in memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "document/errors.hpp"
#include "document/project/history_seam.hpp"
#include "document/project/project_lock.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {

struct OpenedProject {
    std::unique_ptr<ProjectHistory> history;
    // The project file's replica (none when it names none); a copy's new
    // one; the caller's when creating.
    std::optional<std::uint64_t> replica;
    std::string identity;
    std::optional<ProjectLock> lock;  // none after reading
    units::ContentHash head;
    bool copied = false;  // the folder was a copy and got a new identity
};

// The store reference every save sets.
inline constexpr const char* project_reference_name = "project";

base::Result<OpenedProject, DocumentError> open_project(const std::filesystem::path& folder,
                                                        std::uint64_t replica,
                                                        const std::filesystem::path& places_file,
                                                        const HistoryLoader& load_history);

// Takes no lock and writes nothing of the folder but the store's own
// missing folders.
base::Result<OpenedProject, DocumentError> read_project(const std::filesystem::path& folder,
                                                        std::uint64_t replica,
                                                        const HistoryLoader& load_history);

base::Result<OpenedProject, DocumentError> create_project(std::unique_ptr<ProjectHistory> history,
                                                          std::string identity,
                                                          std::optional<std::uint64_t> replica,
                                                          const std::filesystem::path& folder);

// The write shared by creating and saving: the history under the reference
// "project", then the project file naming the new head.
base::Result<units::ContentHash, DocumentError> write_history_and_project_file(
    PreparedSave& prepared, std::string_view identity, std::optional<std::uint64_t> replica,
    std::string_view project_name, const store::Store& store, const std::filesystem::path& folder,
    SavedStatePtr& saved);

// Moves a project made in a scratch place into `to` and locks it there. The
// lock is released before the move; when locking at `to` fails the folder
// stays moved and unlocked.
base::Status<DocumentError> move_project_folder(OpenedProject& opened, const std::filesystem::path& from,
                                                const std::filesystem::path& to);

// A store failure as the project folder reports it: a newer layout is `Newer`.
DocumentError store_error_to_document_error(store::StoreError error);

}  // namespace morvalet::document
