#pragma once
// What opening, creating and saving a project need of the project history:
// loading it from a store at a head, the project's name, preparing a save
// from what earlier saves wrote, and writing that save. The one real
// implementation, over `versioning::History` (`load_history`,
// `current_project`, `prepare_write`, `write_history`), is in
// document/project/project_history.hpp; nothing else in this folder knows the
// history's type, so the folder's tests can use a small history of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "model/records.hpp"
#include "storage/reference_name.hpp"
#include "storage/store.hpp"
#include "units/content_hash.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::document {

// What earlier saves already wrote into the project's store. A null pointer
// is the empty state: nothing written yet, so the next save writes all.
class SavedState {
public:
    virtual ~SavedState() = default;
};
using SavedStatePtr = std::unique_ptr<SavedState>;

// What one save must write, worked out on the main thread and written on
// the saving thread.
class PreparedSave {
public:
    virtual ~PreparedSave() = default;
    // Writes the new objects and the head into the store, sets the reference
    // to what the head needs, records in `saved` what it wrote, and gives the
    // head.
    virtual base::Result<units::ContentHash, versioning::HistoryError> write(
        const store::Store& store, const store::ReferenceName& reference, SavedStatePtr& saved) = 0;
};

// A project's history in memory.
class ProjectHistory {
public:
    virtual ~ProjectHistory() = default;
    // The `name` of the song of the line of work in use.
    virtual std::string project_name() const = 0;
    // The song of the line of work in use.
    virtual const model::ProjectRecord& current_song() const = 0;
    // Reads no file and cannot fail; with the empty state everything is new.
    virtual std::unique_ptr<PreparedSave> prepare_save(const SavedState* saved) const = 0;
};

// Loads the history at `head`: the store, the head, the replica that stamps
// this computer's edits, and the wall-clock time in milliseconds.
using HistoryLoader = std::function<base::Result<std::unique_ptr<ProjectHistory>, versioning::HistoryError>(
    const store::Store& store, const units::ContentHash& head, std::uint64_t replica, std::uint64_t now_ms)>;

}  // namespace morvalet::document
