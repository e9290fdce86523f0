/*
 * Adapts a `versioning::History` to the project seam. The name and the current song come from the
 * history's current project. Saving is split in two: `prepare_save` snapshots the history against
 * what earlier saves stored, and the prepared save's `write` later puts that snapshot in the store
 * under a reference, using the caller's saved state. Loading wraps `versioning::load_history` and
 * turns any failure into a failed result.
 */
#include "document/project/project_history.hpp"

#include "versioning/line_of_work.hpp"
#include "versioning/load_history.hpp"

namespace morvalet::document {

namespace {

class PreparedHistorySave final : public PreparedSave {
public:
    explicit PreparedHistorySave(versioning::HistorySnapshot snapshot) : snapshot_(std::move(snapshot)) {}

    base::Result<units::ContentHash, versioning::HistoryError> write(const store::Store& store,
                                                                     const store::ReferenceName& reference,
                                                                     SavedStatePtr& saved) override {
        // A state this history did not make says nothing of its objects; the
        // snapshot was then prepared from the empty state and writes all.
        if (!dynamic_cast<StoredHistoryState*>(saved.get())) saved = std::make_unique<StoredHistoryState>();
        // The line above leaves `saved` holding a `StoredHistoryState`, so this cast cannot go
        // wrong. Its `stored` objects are handed to `write_history` together with the snapshot.
        auto& state = static_cast<StoredHistoryState&>(*saved);
        return versioning::write_history(std::move(snapshot_), store, reference.text(), state.stored);
    }

private:
    versioning::HistorySnapshot snapshot_;
};

}  // namespace

std::string VersionedHistory::project_name() const { return versioning::current_project(history_).name; }

const model::ProjectRecord& VersionedHistory::current_song() const { return versioning::current_project(history_); }

std::unique_ptr<PreparedSave> VersionedHistory::prepare_save(const SavedState* saved) const {
    // A null or foreign saved state is read as "nothing stored", so the snapshot covers every
    // object. The static keeps the referenced empty value alive for the whole call.
    static const versioning::StoredObjects nothing_stored;
    const auto* state = dynamic_cast<const StoredHistoryState*>(saved);
    return std::make_unique<PreparedHistorySave>(
        versioning::prepare_write(history_, state ? state->stored : nothing_stored));
}

base::Result<std::unique_ptr<ProjectHistory>, versioning::HistoryError> load_project_history(
    const store::Store& store, const units::ContentHash& head, std::uint64_t replica, std::uint64_t) {
    auto history = versioning::load_history(store, head, replica);
    if (!history) return base::fail(std::move(history.error()));
    // The result is converted to the base-class pointer that the loader's result type names.
    return std::unique_ptr<ProjectHistory>(std::make_unique<VersionedHistory>(std::move(*history)));
}

}  // namespace morvalet::document
