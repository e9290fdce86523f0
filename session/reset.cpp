/*
 * Replaces a session's song, transaction history and covers wholesale, and refuses while a gesture
 * is open. Before the swap it moves the clock forward to the newest stamp in the new history and
 * raises the id allocator past every sequence this replica used in the song or in any operation.
 * If the session had no history yet, it rebuilds the undo and redo stacks by replaying the
 * replica's own transactions; otherwise it keeps only the stack entries the new history still
 * holds.
 */
#include <algorithm>
#include <limits>
#include <set>

#include "model/project.hpp"
#include "session/session.hpp"

namespace morvalet::session {

namespace {

// When the highest sequence is already the maximum, next stays there instead of wrapping to zero.
constexpr std::uint64_t exhausted = std::numeric_limits<std::uint64_t>::max();

// Keeps in the stack only the ids the history still has, in their order.
void keep_known(std::vector<Timestamp>& stack, const std::set<Timestamp>& known) {
    // Entries keep their relative order.
    std::erase_if(stack, [&](const Timestamp& id) { return !known.contains(id); });
}

// The stacks the own replica's transactions imply, replayed in stamp order.
void rebuild_stacks(Session& session, const std::vector<Transaction>& transactions) {
    std::vector<const Transaction*> own;
    for (auto const& transaction : transactions)
        if (transaction.id.replica == session.clock.replica) own.push_back(&transaction);
    // A line rebuilt from the journal comes in stamp order already.
    if (!std::ranges::is_sorted(own, {}, [](const Transaction* t) { return t->id; }))
        std::ranges::sort(own, {}, [](const Transaction* t) { return t->id; });

    auto& undo = session.undo_stack;
    auto& redo = session.redo_stack;
    undo.clear();
    redo.clear();
    for (auto const* transaction : own) {
        // A new edit goes onto the undo stack and clears redo. An undo of the undo top moves to
        // redo, and an undo of the redo top moves back to undo; any other undo is skipped. For
        // example, A, then U undoing A, then R undoing U leaves undo {R} and redo empty.
        if (!transaction->undoes) {
            undo.push_back(transaction->id);
            redo.clear();
        } else if (!undo.empty() && *transaction->undoes == undo.back()) {
            undo.pop_back();
            redo.push_back(transaction->id);
        } else if (!redo.empty() && *transaction->undoes == redo.back()) {
            redo.pop_back();
            undo.push_back(transaction->id);
        }
    }
}

}  // namespace

base::Status<SessionError> reset_to_state(Session& session, model::ProjectRecord state,
                                          std::vector<Transaction> transactions, Covers covers) {
    if (session.gesture) return base::fail(SessionError::gesture_open());

    // The clock never goes back.
    if (!transactions.empty()) {
        // Only the physical and logical parts are compared; the replica plays no part.
        auto const newest = std::ranges::max(transactions, {}, [](const Transaction& t) { return t.id; }).id;
        if (std::pair(session.clock.physical, session.clock.logical) < std::pair(newest.physical, newest.logical)) {
            session.clock.physical = newest.physical;
            session.clock.logical = newest.logical;
        }
    }

    // No id in the song or the history may be handed out again.
    auto const replica = session.ids.replica;
    // A next of 0 means nothing has been handed out yet; otherwise next - 1 is the last sequence
    // given.
    auto highest = session.ids.next == 0 ? std::uint64_t{0} : session.ids.next - 1;
    highest = std::max(highest, model::highest_sequence_of_replica(state, replica));
    for (auto const& transaction : transactions)
        for (auto const& operation : transaction.operations)
            highest = std::max(highest, command::operation_highest_sequence(operation, replica));
    // For example, a highest sequence of 41 sets next to 42.
    session.ids.next = highest == exhausted ? exhausted : highest + 1;

    // This reads the old history, before the move below, so the choice depends on whether the
    // session already had transactions.
    if (session.transactions.empty()) {
        rebuild_stacks(session, transactions);
    } else {
        std::set<Timestamp> known;
        for (auto const& transaction : transactions) known.insert(transaction.id);
        keep_known(session.undo_stack, known);
        keep_known(session.redo_stack, known);
    }

    session.state = std::move(state);
    session.transactions = std::move(transactions);
    session.covers = std::move(covers);
    return {};
}

}  // namespace morvalet::session
