#pragma once
// Rebuilding the song of a line of work from the stored part: the journal
// replayed under the line's covers, from the checkpoint when it can serve as
// a start, with contested deletions withheld and the divergences listed.
#include <cstdint>
#include <span>
#include <vector>

#include "model/records.hpp"
#include "versioning/history.hpp"

namespace morvalet::versioning {

struct MaterialisedLine {
    model::ProjectRecord state;
    std::vector<Transaction> transactions;  // every covered one, in stamp order, also those under the checkpoint
    std::vector<Divergence> divergences;
    std::uint64_t skipped = 0;       // operations that failed to apply, with the checkpoint's
    std::vector<Contest> contests;   // the checkpoint's, then this replay's
};

// The journal transactions whose id the covers include, in stamp order.
std::vector<const Transaction*> covered_transactions(const Journal& journal, const Covers& covers);

// Whether the checkpoint can start the replay of a line with these covers and
// covered transactions: the line includes the checkpoint's covers, exactly
// the checkpoint's count of them lies under those covers, and every other one
// was written after its writer had everything the checkpoint holds.
bool checkpoint_serves(const Checkpoint& checkpoint, const Covers& covers,
                       std::span<const Transaction* const> covered);

// The line's song, transactions, divergences, skipped count and contests.
// Operations that cannot be applied are counted, never reported; nothing of
// the stored part is changed or referred to by the result.
MaterialisedLine materialize_state(const StoredPart& stored, const Covers& covers);

}  // namespace morvalet::versioning
