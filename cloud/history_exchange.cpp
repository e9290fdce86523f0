/*
 * merge_pulled_history refuses a pull from another song before changing anything, then merges the
 * transactions, then the version events, and reports the contests left plus the cursor, covers and
 * stamps the pull carried. collect_document_transactions gathers the main line's transactions
 * beyond `known.edits`, and the events of every version whose naming is fully covered by the main
 * line, skipping stamps listed in `known.versions`.
 */
#include "cloud/history_exchange.hpp"

#include <algorithm>

#include "versioning/contests.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/history.hpp"
#include "versioning/merge.hpp"

namespace morvalet::cloud {

CloudResult<MergeOutcome> merge_pulled_history(PulledHistory pulled, versioning::History& history, std::uint64_t now) {
    // Returns before any merge, so the history stays unchanged.
    if (history.stored.creator != pulled.creator) return std::unexpected(CloudError::of(CloudError::Kind::AnotherSong));
    auto report = versioning::merge_transactions(history, std::move(pulled.transactions), now);
    if (!report)
        return std::unexpected(CloudError::of(CloudError::Kind::ProjectUnusable, versioning::debug_text(report.error())));
    MergeOutcome outcome;
    outcome.report = std::move(*report);
    // Version events are merged only after the transactions, so they are judged against the
    // updated history.
    outcome.versions_ahead = versioning::merge_version_events(history, std::move(pulled.versions), now);
    outcome.divergences = versioning::list_contests(history).size();
    outcome.cursor = pulled.cursor;
    outcome.covers = std::move(pulled.covers);
    outcome.version_stamps = std::move(pulled.version_stamps);
    return outcome;
}

UnsentHistory collect_document_transactions(const versioning::History& history, const Known& known) {
    UnsentHistory unsent;
    unsent.transactions = versioning::transactions_since(history.stored, history.main.covers, known.edits);
    std::vector<versioning::VersionId> sendable;
    for (const auto& [stamp, event] : history.version_events) {
        const auto* named = std::get_if<versioning::version_change::Named>(&event.change);
        // One Named event whose covers lie within the main line makes the whole version sendable,
        // renamings included.
        if (named && commands::covers_include(history.main.covers, named->covers)) sendable.push_back(event.version);
    }
    // Sorted and deduplicated so the second loop can use binary_search.
    std::sort(sendable.begin(), sendable.end());
    sendable.erase(std::unique(sendable.begin(), sendable.end()), sendable.end());
    for (const auto& [stamp, event] : history.version_events) {
        if (!std::binary_search(sendable.begin(), sendable.end(), event.version)) continue;
        // Precondition: `known.versions` must be sorted, or binary_search can miss stamps.
        if (std::binary_search(known.versions.begin(), known.versions.end(), event.stamp)) continue;
        unsent.versions.push_back(event);
    }
    return unsent;
}

}  // namespace morvalet::cloud
