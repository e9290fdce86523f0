#pragma once
// What a synchronisation run gathers, hands the studio and gets back: the
// pulled batches, the history to merge and the merge's outcome, the edits
// still to send, and the interface through which a run reaches the open
// project, whose history stays on the studio's thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cloud/cloud_error.hpp"
#include "commands/covers.hpp"
#include "session/transaction.hpp"
#include "versioning/history_events.hpp"
#include "versioning/merge.hpp"

namespace morvalet::cloud {

struct Known;

// What one pull gathers.
struct PulledBatches {
    std::optional<std::uint64_t> creator;
    std::vector<session::Transaction> transactions;  // in page, batch and batch-internal order
    std::vector<versioning::VersionEvent> versions;
    std::uint64_t batches = 0;
    std::set<units::ContentHash> files;
    std::uint64_t cursor = 0;
    commands::Covers covers;
    std::vector<commands::Timestamp> version_stamps;  // ordered, each once
    // The pull stopped at its bound while the service had further pages.
    bool more = false;
};

struct PulledHistory {
    std::vector<session::Transaction> transactions;
    std::vector<versioning::VersionEvent> versions;
    std::uint64_t creator = 0;
    std::uint64_t cursor = 0;
    commands::Covers covers;
    std::vector<commands::Timestamp> version_stamps;
};

struct MergeOutcome {
    versioning::MergeReport report;
    std::vector<commands::Timestamp> versions_ahead;
    std::uint64_t divergences = 0;
    // Passed through from the pull.
    std::uint64_t cursor = 0;
    commands::Covers covers;
    std::vector<commands::Timestamp> version_stamps;

    // Whether anything pulled was not taken in for now.
    bool holds_back() const {
        return !report.too_far_ahead.empty() || !report.waiting.empty() || !versions_ahead.empty();
    }
};

struct UnsentHistory {
    std::vector<session::Transaction> transactions;   // in stamp order
    std::vector<versioning::VersionEvent> versions;   // in stamp order
};

// The run's way to the open project. The folder, identity and creator are
// fixed when the job starts; the rest is answered on the studio's thread
// while the run waits.
class SyncHost {
public:
    virtual ~SyncHost() = default;
    virtual std::filesystem::path project_folder() = 0;
    virtual std::string project_identity() = 0;
    virtual std::string project_name() = 0;
    virtual std::uint64_t creator() = 0;
    virtual UnsentHistory unsent_history(const Known& known) = 0;
    virtual CloudResult<MergeOutcome> take_pulled_history(PulledHistory pulled) = 0;
};

// How a run went.
struct SyncOutcome {
    std::optional<CloudError> failure;
    // A failure that is none of the service's, in words of its own: the
    // run's thread could not start, or it ended without its message.
    std::optional<std::string> failed_with;
    std::uint64_t edits_sent = 0;
    std::uint64_t files_sent = 0;
    std::uint64_t files_received = 0;
    std::uint64_t bytes_sent = 0;
    std::uint64_t bytes_received = 0;
    std::uint64_t divergences = 0;
    std::uint64_t held_back = 0;
    std::uint64_t received = 0;  // pulled edits the merge added
};

}  // namespace morvalet::cloud
