/*
 * Builds the history's single checkpoint by materialising the song under given covers, tests
 * whether an existing one still matches the journal, and decides when to replace it.
 * take_checkpoint_if_due reads the main session's transaction count and the stored checkpoint, and
 * writes only `history.stored.checkpoint`.
 */
#include "versioning/checkpoint.hpp"

#include <limits>

#include "versioning/materialize.hpp"

namespace morvalet::versioning {

// The recorded transaction count is the number of transactions the materialised line replayed
// under `covers`, which the due test compares against later.
Checkpoint make_checkpoint(const StoredPart& stored, const Covers& covers) {
    MaterialisedLine line = materialize_state(stored, covers);
    return Checkpoint{std::move(line.state), std::move(line.contests), covers, line.transactions.size(),
                      line.skipped};
}

bool checkpoint_fits(const Checkpoint& checkpoint, const StoredPart& stored, const Covers& covers) {
    // The fit test is delegated to checkpoint_serves with the journal's transactions that fall
    // under `covers`.
    return checkpoint_serves(checkpoint, covers, covered_transactions(stored.journal, covers));
}

void take_checkpoint_if_due(History& history, bool forced) {
    const std::uint64_t count = history.main.session.transactions.size();
    // Below 256 main-line transactions nothing happens, even when forced.
    if (count < checkpoint_interval) return;
    const std::optional<Checkpoint>& current = history.stored.checkpoint;
    bool due = !current;
    if (current) {
        constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
        // Saturating add: when count plus 256 would pass the largest value the threshold stays at
        // the largest, so an unforced call never replaces it; for example a count of max minus 10
        // gives threshold max, and 300 is not due.
        const std::uint64_t threshold = current->transaction_count > largest - checkpoint_interval
                                            ? largest
                                            : current->transaction_count + checkpoint_interval;
        // With a checkpoint at 300 the unforced threshold is 556; forcing only adds the fit test,
        // so a fitting checkpoint survives a forced call, and one counting more than the session
        // holds is kept unless forced.
        due = count >= threshold || (forced && !checkpoint_fits(*current, history.stored, history.main.covers));
    }
    if (due) history.stored.checkpoint = make_checkpoint(history.stored, history.main.covers);
}

}  // namespace morvalet::versioning
