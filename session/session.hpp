#pragma once
// The editing session of one line of work: the committed song, the
// transactions recorded for it, the undo and redo stacks, the clock, the id
// allocator, what it has seen, and a pending gesture. Every change goes
// through it and is recorded as one stamped transaction; undo and redo record
// inverses and never rewrite what was recorded.
//
// A plain value owned by the project history and used from one thread.
// "now" arguments are wall-clock milliseconds given by the caller.
#include <optional>
#include <vector>

#include "base/result.hpp"
#include "commands/edit_command.hpp"
#include "model/records.hpp"
#include "session/session_error.hpp"
#include "session/transaction.hpp"

namespace morvalet::session {

// A drag in progress: open until its first successful step, then active
// with the latest step's command. The provisional song is what is shown.
// Gestures, sessions and transactions are copied and moved by functions
// compiled once, in session_values.cpp: they hold whole songs and every kind
// of command and operation, whose copies are large.
struct Gesture {
    model::ProjectRecord provisional;
    std::optional<command::EditCommand> command;

    Gesture() = default;
    Gesture(model::ProjectRecord provisional, std::optional<command::EditCommand> command) noexcept;
    Gesture(const Gesture&);
    Gesture(Gesture&&) noexcept;
    Gesture& operator=(const Gesture&);
    Gesture& operator=(Gesture&&) noexcept;
    ~Gesture();
};

struct Session {
    std::optional<Gesture> gesture;
    model::ProjectRecord state;
    std::vector<Transaction> transactions;
    std::vector<Timestamp> undo_stack;  // newest last
    std::vector<Timestamp> redo_stack;  // newest last
    model::IdAllocator ids;
    Timestamp clock;  // the last stamp made or raised to; its replica is the own one
    Covers covers;

    Session() = default;
    Session(const Session&);
    Session(Session&&) noexcept;
    Session& operator=(const Session&);
    Session& operator=(Session&&) noexcept;
    ~Session();
};

// A session over `state` that draws ids from `ids` and stamps as ids.replica.
Session make_session(model::ProjectRecord state, model::IdAllocator ids);

// The provisional song while a gesture is pending, else the committed one.
const model::ProjectRecord& song_to_show(const Session& session);

// A deep copy.
model::ProjectRecord clone_project(const model::ProjectRecord& project);

// The new transaction's id, or none when nothing was recorded.
using Recorded = base::Result<std::optional<Timestamp>, SessionError>;

// Turns the command into operations against the committed song and records
// them. A pending gesture is not looked at.
Recorded apply_command(Session& session, const command::EditCommand& command, std::uint64_t now);

// Applies the operations all or none and records them. The list must not be
// empty.
base::Result<Timestamp, SessionError> commit_operations(Session& session, EditKind kind,
                                                        std::vector<Operation> operations,
                                                        std::optional<Timestamp> undoes, std::uint64_t now);

// Records operations built elsewhere (settling divergences, restoring an
// earlier value), after finishing the pending gesture.
Recorded record_operations(Session& session, EditKind kind, std::vector<Operation> operations,
                           std::uint64_t now);

// Gestures. Beginning finishes the pending one first and gives its result.
Recorded begin_gesture(Session& session, std::uint64_t now);
// Tries the command on a copy of the committed song; never records.
base::Status<command::EditError> update_gesture(Session& session, const command::EditCommand& command);
// Commits the latest step's command.
Recorded finish_gesture(Session& session, std::uint64_t now);
// Drops the pending gesture, if any, without recording.
void cancel_gesture(Session& session);

// Records the inverse of the transaction's operations whose effect is still
// in place.
Recorded revert_transaction(Session& session, Timestamp id, std::uint64_t now);
Recorded undo(Session& session, std::uint64_t now);
Recorded redo(Session& session, std::uint64_t now);
Recorded undo_transaction(Session& session, Timestamp id, std::uint64_t now);

// Takes a song the history rebuilt, with its transactions and covers. The
// first reset of a fresh session rebuilds the stacks from the own replica's
// transactions.
base::Status<SessionError> reset_to_state(Session& session, model::ProjectRecord state,
                                          std::vector<Transaction> transactions, Covers covers);

}  // namespace morvalet::session
