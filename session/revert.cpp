#include <algorithm>

#include "session/apply_failure.hpp"
#include "session/session.hpp"

namespace morvalet::session {

namespace {

using command::Field;
namespace op = command::operation;

// The same field of the same object: song-wide fields by their kind alone,
// note fields by content and note, device parameters by device and name.
bool same_field(const Field& a, const Field& b) {
    if (a.kind != b.kind) return false;
    if (command::is_song_field(a.kind)) return true;
    if (a.object != b.object) return false;
    if (command::is_note_field(a.kind)) return a.note == b.note;
    if (a.kind == command::FieldKind::device_parameter) return a.parameter == b.parameter;
    return true;
}

bool assigns_field(const Transaction& transaction, const Field& field) {
    return std::ranges::any_of(transaction.operations, [&](const Operation& operation) {
        auto const* assign = std::get_if<op::Assign>(&operation);
        return assign && same_field(assign->field, field);
    });
}

// True when `reverted` is still the transaction whose value of `field`
// counts: walking the assigns to the field in stamp order, an undo takes the
// transaction it reverts off the list, and anything else goes on it.
bool still_last_setter(const Session& session, const Transaction& reverted, const Field& field) {
    std::vector<const Transaction*> setters;
    for (auto const& transaction : session.transactions)
        if (assigns_field(transaction, field)) setters.push_back(&transaction);
    std::ranges::sort(setters, {}, [](const Transaction* t) { return t->id; });
    if (!setters.empty() && setters.back()->id == reverted.id) return true;

    std::vector<Timestamp> standing;
    for (auto const* transaction : setters) {
        if (transaction->undoes) {
            auto const undone = std::ranges::find(standing, *transaction->undoes);
            if (undone != standing.end()) {
                standing.erase(undone);
                continue;
            }
        }
        standing.push_back(transaction->id);
    }
    return !standing.empty() && standing.back() == reverted.id;
}

const Transaction* find_transaction(const Session& session, Timestamp id) {
    for (auto at = session.transactions.rbegin(); at != session.transactions.rend(); ++at)
        if (at->id == id) return &*at;
    return nullptr;
}

enum class StackOutcome { keep, drop };

// Refusals mean the transaction cannot be reverted, so its entry goes; a
// clock failure may pass, so the entry stays.
StackOutcome entry_after(const SessionError& error) {
    return error.kind == SessionError::Kind::refused ? StackOutcome::drop : StackOutcome::keep;
}

// Reverts the entry at `index` of `from`; on success or refusal the entry is
// taken off, and a recorded id goes onto `onto`.
Recorded revert_entry(Session& session, std::vector<Timestamp> Session::*from, std::size_t index,
                      std::vector<Timestamp> Session::*onto, std::uint64_t now) {
    auto const id = (session.*from)[index];
    auto reverted = revert_transaction(session, id, now);
    if (!reverted) {
        if (entry_after(reverted.error()) == StackOutcome::drop)
            (session.*from).erase((session.*from).begin() + static_cast<std::ptrdiff_t>(index));
        return reverted;
    }
    (session.*from).erase((session.*from).begin() + static_cast<std::ptrdiff_t>(index));
    if (*reverted) (session.*onto).push_back(**reverted);
    return reverted;
}

}  // namespace

Recorded revert_transaction(Session& session, Timestamp id, std::uint64_t now) {
    auto const* found = find_transaction(session, id);
    if (!found) return std::nullopt;
    // The transaction list may grow below, so keep what is needed by value.
    auto const reverted = *found;
    auto working = clone_project(session.state);

    std::vector<Operation> inverses;
    for (auto operation = reverted.operations.rbegin(); operation != reverted.operations.rend(); ++operation) {
        if (auto const* assign = std::get_if<op::Assign>(&*operation))
            if (!still_last_setter(session, reverted, assign->field)) continue;
        auto inverse = command::inverse_operation(working, *operation);
        if (!inverse) continue;
        if (auto applied = command::apply_operation(working, *inverse); !applied)
            return base::fail(SessionError::refused(refusal_of(applied.error())));
        inverses.push_back(std::move(*inverse));
    }
    if (inverses.empty()) return std::nullopt;
    return MORVALET_TRY(commit_operations(session, reverted.kind, std::move(inverses), reverted.id, now));
}

Recorded undo(Session& session, std::uint64_t now) {
    if (session.gesture) {
        session.gesture.reset();  // undo during a drag cancels the drag only
        return std::nullopt;
    }
    if (session.undo_stack.empty()) return std::nullopt;
    return revert_entry(session, &Session::undo_stack, session.undo_stack.size() - 1, &Session::redo_stack, now);
}

Recorded redo(Session& session, std::uint64_t now) {
    if (session.gesture || session.redo_stack.empty()) return std::nullopt;
    return revert_entry(session, &Session::redo_stack, session.redo_stack.size() - 1, &Session::undo_stack, now);
}

Recorded undo_transaction(Session& session, Timestamp id, std::uint64_t now) {
    if (session.gesture) return std::nullopt;
    for (std::size_t index = session.undo_stack.size(); index-- > 0;)
        if (session.undo_stack[index] == id)
            return revert_entry(session, &Session::undo_stack, index, &Session::redo_stack, now);
    return std::nullopt;
}

}  // namespace morvalet::session
