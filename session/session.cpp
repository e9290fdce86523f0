/*
 * Carries out the session's edits: a command is turned into operations against the committed song,
 * applied all or none, stamped from the session clock and appended as a transaction whose stamp
 * goes on the undo stack when it undoes nothing. A pending gesture keeps its own provisional song,
 * rebuilt from the committed song at every step, and only its latest successful command is
 * committed when it finishes. Recording entry points finish the pending gesture before recording
 * anything. The redo stack is cleared by record_operations and finish_gesture when they record,
 * never by commit_operations or apply_command themselves.
 */
#include "session/session.hpp"

#include "commands/apply_command.hpp"
#include "session/apply_failure.hpp"

namespace morvalet::session {

namespace {

// Applies every operation to `song` in order; on a failure `song` may hold
// part of them, so callers apply to a copy they can drop.
base::Status<command::EditError> apply_all(model::ProjectRecord& song, const std::vector<Operation>& operations) {
    for (auto const& operation : operations)
        if (auto applied = command::apply_operation(song, operation); !applied)
            return base::fail(refusal_of(applied.error()));
    return {};
}

}  // namespace

// The clock starts at physical and logical 0, so the first stamp takes its physical part from
// `now`; gesture, transactions, stacks and covers start empty.
Session make_session(model::ProjectRecord state, model::IdAllocator ids) {
    Session session;
    session.state = std::move(state);
    session.ids = ids;
    session.clock = Timestamp{0, 0, ids.replica};
    return session;
}

const model::ProjectRecord& song_to_show(const Session& session) {
    // The reference points into the session and holds only until the gesture or the committed song
    // next changes.
    return session.gesture ? session.gesture->provisional : session.state;
}

// A plain value copy of the whole song, paid for at every call.
model::ProjectRecord clone_project(const model::ProjectRecord& project) { return project; }

base::Result<Timestamp, SessionError> commit_operations(Session& session, EditKind kind,
                                                        std::vector<Operation> operations,
                                                        std::optional<Timestamp> undoes, std::uint64_t now) {
    // The stamp is drawn before anything is applied, so a clock failure returns with song, clock
    // and stacks untouched; the clock itself is only moved once the operations applied.
    auto const stamp = commands::next_stamp(session.clock, now, session.clock.replica);
    if (!stamp) return base::fail(SessionError::clock_failed(stamp.error()));

    if (operations.size() == 1) {
        // A failed operation leaves the song as it was, so no copy is needed.
        if (auto applied = command::apply_operation(session.state, operations.front()); !applied)
            return base::fail(SessionError::refused(refusal_of(applied.error())));
    } else {
        // Several operations go to a copy that replaces the committed song only when every one
        // applied, so a refusal halfway leaves nothing of them in place.
        auto copy = clone_project(session.state);
        if (auto applied = apply_all(copy, operations); !applied)
            return base::fail(SessionError::refused(applied.error()));
        session.state = std::move(copy);
    }

    session.clock = *stamp;
    // `seen` is taken before the new stamp is raised into the covers, so a transaction records
    // what preceded it and not its own stamp.
    auto seen = session.covers;
    commands::raise_covers(session.covers, *stamp);
    session.transactions.push_back(Transaction{undoes, std::move(operations), *stamp, std::move(seen), kind});
    // Only forward edits are pushed here; an inverse, one with `undoes` set, is not.
    if (!undoes) session.undo_stack.push_back(*stamp);
    return *stamp;
}

Recorded apply_command(Session& session, const command::EditCommand& command, std::uint64_t now) {
    command::EditContext context{session.state, session.ids, {}};
    if (auto applied = command::apply_command(context, command); !applied)
        return base::fail(SessionError::refused(applied.error()));
    // A command that yields no operations, such as setting a value it already has, records nothing
    // and leaves every stack, redo included, as it was.
    if (context.operations.empty()) return std::nullopt;
    return MORVALET_TRY(
        commit_operations(session, command::kind_of(command), std::move(context.operations), std::nullopt, now));
}

Recorded record_operations(Session& session, EditKind kind, std::vector<Operation> operations,
                           std::uint64_t now) {
    // Finishing first means the gesture's command is recorded and stamped before these operations;
    // if it fails, nothing of these is applied.
    MORVALET_CHECK(finish_gesture(session, now));
    if (operations.empty()) return std::nullopt;
    auto const stamp = MORVALET_TRY(commit_operations(session, kind, std::move(operations), std::nullopt, now));
    // Reached only when something was recorded; with an empty list redo is cleared only if the
    // finished gesture recorded.
    session.redo_stack.clear();
    return stamp;
}

Recorded begin_gesture(Session& session, std::uint64_t now) {
    auto const finished = MORVALET_TRY(finish_gesture(session, now));
    // The new gesture starts open, with a copy of the committed song and no command, so finishing
    // it before a successful step records nothing.
    session.gesture = Gesture{clone_project(session.state), std::nullopt};
    return finished;
}

base::Status<command::EditError> update_gesture(Session& session, const command::EditCommand& command) {
    // Without a pending gesture the step is ignored and reported as a success.
    if (!session.gesture) return {};
    // Every step starts again from the committed song and the same allocator,
    // so steps do not add up and each draws the ids the one before drew.
    auto ids = session.ids;
    command::EditContext context{session.state, ids, {}};
    // A refused command returns before `provisional` is touched, so the song shown stays that of
    // the last successful step.
    MORVALET_CHECK(command::apply_command(context, command));
    auto song = clone_project(session.state);
    MORVALET_CHECK(apply_all(song, context.operations));
    session.gesture->provisional = std::move(song);
    // The command is stored only after it applied, so finishing commits the latest step that
    // succeeded.
    session.gesture->command = command;
    return {};
}

Recorded finish_gesture(Session& session, std::uint64_t now) {
    // The gesture is taken out before committing, so apply_command sees no pending gesture and a
    // failed commit still leaves the gesture dropped.
    auto gesture = std::move(session.gesture);
    // A moved-from optional still holds a value, so it is reset explicitly.
    session.gesture.reset();
    if (!gesture || !gesture->command) return std::nullopt;
    auto const recorded = MORVALET_TRY(apply_command(session, *gesture->command, now));
    // Redo is cleared only when the commit recorded a transaction.
    if (recorded) session.redo_stack.clear();
    return recorded;
}

void cancel_gesture(Session& session) { session.gesture.reset(); }

}  // namespace morvalet::session
