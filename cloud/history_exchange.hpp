#pragma once
// The history work a synchronisation run asks of the studio's thread:
// merging what was pulled into the open history, and collecting what the
// service has not seen yet.
#include <cstdint>

#include "cloud/cloud_link.hpp"
#include "cloud/sync_records.hpp"

namespace morvalet::versioning {
struct History;
}

namespace morvalet::cloud {

// Changes the history in place; the caller saves the project afterwards.
CloudResult<MergeOutcome> merge_pulled_history(PulledHistory pulled, versioning::History& history, std::uint64_t now);

// The main line's edits that `known` does not cover, and the version events
// of versions every edit of whose naming is on the main line.
UnsentHistory collect_document_transactions(const versioning::History& history, const Known& known);

}  // namespace morvalet::cloud
