/*
 * Answers the views' questions from the session transactions of the line in use rather than from
 * the stored journal. last_change and earlier_values scan every transaction, recent_kinds takes
 * the tail, and stamps are marked with made_here. undo_last_edit_of walks the undo stack from
 * newest and journals through note_edit. restore_earlier_value builds one assignment and sends it
 * through perform_edit.
 */
#include "versioning/line_questions.hpp"

#include <algorithm>

#include "commands/operation.hpp"
#include "session/session.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::versioning {

namespace {

// True when any operation of the transaction touches any of the objects; a transaction with no
// operations gives false.
bool touches(const Transaction& transaction, std::span<const ObjectId> objects) {
    return std::ranges::any_of(transaction.operations, [&](const command::Operation& operation) {
        return command::operation_touches(operation, objects);
    });
}

}  // namespace

bool made_here(const History& history, const Timestamp& stamp) {
    // A stamp counts as here when its replica is this history's own or equals the second member of
    // some joined_ideas entry.
    if (stamp.replica == history.replica) return true;
    return std::ranges::any_of(history.joined_ideas,
                               [&](const auto& entry) { return entry.second == stamp.replica; });
}

std::vector<command::EditKind> recent_kinds(const History& history, std::size_t count) {
    auto const& transactions = line_in_use(history).session.transactions;
    // Clamping lets a count larger than the history return every kind, while zero returns none.
    auto const taken = std::min(count, transactions.size());
    std::vector<command::EditKind> kinds;
    kinds.reserve(taken);
    for (auto it = transactions.end() - static_cast<std::ptrdiff_t>(taken); it != transactions.end(); ++it)
        kinds.push_back(it->kind);
    return kinds;
}

std::optional<LastChange> last_change(const History& history, std::span<const ObjectId> objects) {
    const Transaction* newest = nullptr;
    for (auto const& transaction : line_in_use(history).session.transactions)
        if ((!newest || newest->id < transaction.id) && touches(transaction, objects)) newest = &transaction;
    if (!newest) return std::nullopt;
    return LastChange{newest->id, newest->kind, made_here(history, newest->id)};
}

std::vector<EarlierValue> earlier_values(const History& history, const command::Field& field) {
    std::vector<EarlierValue> values;
    for (auto const& transaction : line_in_use(history).session.transactions) {
        for (auto const& operation : transaction.operations) {
            auto const* assign = std::get_if<command::operation::Assign>(&operation);
            if (!assign || assign->field != field) continue;
            values.push_back(EarlierValue{assign->from, assign->to, transaction.id, transaction.kind,
                                          made_here(history, transaction.id)});
        }
    }
    // Sorts by stamp, newest first. stable_sort keeps one transaction's assignments in recording
    // order, so swing 10 to 20 then 20 to 30 in one edit stay that way.
    std::ranges::stable_sort(values, std::greater<>{}, &EarlierValue::stamp);
    return values;
}

base::Result<UndoOutcome, VersioningError> undo_last_edit_of(History& history, std::span<const ObjectId> objects,
                                                             std::uint64_t now) {
    auto& session = line_in_use(history).session;
    if (session.undo_stack.empty() || session.transactions.empty()) return undo_outcome::NothingOfMine{};

    // From the newest undo entry back, entries whose transaction is absent or touches none of the
    // objects are skipped; only the first match is undone.
    for (auto entry = session.undo_stack.rbegin(); entry != session.undo_stack.rend(); ++entry) {
        auto found = std::ranges::find(session.transactions.rbegin(), session.transactions.rend(), *entry,
                                       &Transaction::id);
        if (found == session.transactions.rend() || !touches(*found, objects)) continue;

        auto const kind = found->kind;
        auto const id = *entry;
        auto recorded = session::undo_transaction(session, id, now);
        if (!recorded) return base::fail(session_failure(recorded.error()));
        note_edit(history);
        // When the undo records nothing (the test reaches this with a gesture open), NothingLeft
        // reports the kind that was tried.
        if (*recorded) return undo_outcome::Undone{kind};
        return undo_outcome::NothingLeft{kind};
    }
    return undo_outcome::NothingOfMine{};
}

base::Result<std::optional<Timestamp>, VersioningError> restore_earlier_value(History& history,
                                                                              const command::Field& field,
                                                                              const command::FieldValue& value,
                                                                              std::uint64_t now) {
    // Reads from the shown project, so an open drag's preview counts as current; a field whose
    // object is gone reads as none and records nothing.
    auto current = command::read_field(current_project(history), field);
    if (!current || command::field_values_equal(*current, value)) return std::nullopt;
    std::vector<command::Operation> operations{command::operation::Assign{field, std::move(*current), value}};
    // Going through perform_edit gives a refused value the same journalling of a committed drag as
    // any other edit.
    return perform_edit(history, OperationsEdit{command::EditKind::restore_earlier_value, std::move(operations)},
                        now);
}

}  // namespace morvalet::versioning
