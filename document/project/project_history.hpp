#pragma once
// The project history the project folder works with: a `versioning::History`
// behind the seam that opening, creating and saving use.
#include <cstdint>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "document/project/history_seam.hpp"
#include "storage/store.hpp"
#include "units/content_hash.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"
#include "versioning/write_history.hpp"

namespace morvalet::document {

// What earlier saves of one history wrote into the store.
class StoredHistoryState final : public SavedState {
public:
    versioning::StoredObjects stored;
};

class VersionedHistory final : public ProjectHistory {
public:
    explicit VersionedHistory(versioning::History history) : history_(std::move(history)) {}

    std::string project_name() const override;
    const model::ProjectRecord& current_song() const override;
    std::unique_ptr<PreparedSave> prepare_save(const SavedState* saved) const override;

    versioning::History& history() { return history_; }
    const versioning::History& history() const { return history_; }

private:
    versioning::History history_;
};

// The history at `head`, for use as a `HistoryLoader`. Any damage fails the
// loading.
base::Result<std::unique_ptr<ProjectHistory>, versioning::HistoryError> load_project_history(
    const store::Store& store, const units::ContentHash& head, std::uint64_t replica, std::uint64_t now_ms);

}  // namespace morvalet::document
