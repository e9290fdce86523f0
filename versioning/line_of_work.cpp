/*
 * Routes every edit of the song to the line of work in use and keeps the stored journal in step
 * with that line's session. Each entry point closes or opens a gesture, records the edit, and then
 * calls note_edit. note_edit copies the session's new transactions into the journal and raises the
 * line's covers, and only on the main line does it consider a checkpoint. On a session refusal,
 * failed_after still journals whatever was committed before it. build_line and rebuild_session go
 * the other way, forming a session from the journal under a set of covers.
 */
#include "versioning/line_of_work.hpp"

#include <limits>

#include "model/project.hpp"
#include "session/session.hpp"
#include "versioning/checkpoint.hpp"
#include "versioning/materialize.hpp"

namespace morvalet::versioning {

namespace {

// Gives null when no idea is in use, when the idea in use is missing from the map, or when it has
// no line yet; callers then fall back to the main line.
IdeaLine* idea_with_line(History& history) {
    if (!history.in_use) return nullptr;
    auto found = history.ideas.find(*history.in_use);
    if (found == history.ideas.end() || !found->second.line) return nullptr;
    return &found->second;
}

// A failure after the session may already have committed something (a drag
// closed before the refused edit): what was committed is journalled before
// the error goes back, so that it cannot be lost by the next save.
VersioningError failed_after(History& history, const session::Session& session, std::size_t transactions_before,
                             session::SessionError error) {
    // A changed transaction count shows that the session committed something before refusing; only
    // then is note_edit run, so a bare refusal journals nothing.
    if (session.transactions.size() != transactions_before) note_edit(history);
    return session_failure(error);
}

// A pending drag is closed first so it becomes its own transaction ahead of the command. A command
// that changes nothing returns none, but note_edit still runs so that a drag closed on the way is
// journalled.
Performed record_command(History& history, const command::EditCommand& command, std::uint64_t now) {
    auto& session = line_in_use(history).session;
    auto const before = session.transactions.size();

    if (auto finished = session::finish_gesture(session, now); !finished)
        return base::fail(failed_after(history, session, before, finished.error()));

    auto recorded = session::apply_command(session, command, now);
    if (!recorded) return base::fail(failed_after(history, session, before, recorded.error()));
    // Only a recorded transaction empties redo; a command with no effect leaves redo entries in
    // place.
    if (*recorded) session.redo_stack.clear();
    note_edit(history);
    return *recorded;
}

// No finish_gesture is called here; the before count still lets failed_after journal a drag that
// record_operations committed before refusing, as the refused-operations test case expects.
Performed record_list(History& history, const OperationsEdit& edit, std::uint64_t now) {
    auto& session = line_in_use(history).session;
    auto const before = session.transactions.size();
    auto recorded = session::record_operations(session, edit.kind, edit.operations, now);
    if (!recorded) return base::fail(failed_after(history, session, before, recorded.error()));
    note_edit(history);
    return *recorded;
}

}  // namespace

VersioningError session_failure(session::SessionError error) {
    return VersioningError{VersioningError::Session{error}};
}

LineOfWork& line_in_use(History& history) {
    auto* idea = idea_with_line(history);
    return idea ? *idea->line : history.main;
}

// Reuses the mutable overload through const_cast; idea_with_line and line_in_use only look up, so
// nothing is written through it.
const LineOfWork& line_in_use(const History& history) { return line_in_use(const_cast<History&>(history)); }

const model::ProjectRecord& current_project(const History& history) {
    return session::song_to_show(line_in_use(history).session);
}

Performed perform_command(History& history, const command::EditCommand& command, std::uint64_t now) {
    return record_command(history, command, now);
}

Performed perform_edit(History& history, const Edit& edit, std::uint64_t now) {
    if (auto const* command = std::get_if<command::EditCommand>(&edit)) return record_command(history, *command, now);
    return record_list(history, std::get<OperationsEdit>(edit), now);
}

// note_edit runs on success as well, since opening a gesture may first commit a pending drag.
base::Status<VersioningError> begin_gesture(History& history, std::uint64_t now) {
    auto& session = line_in_use(history).session;
    auto const before = session.transactions.size();
    if (auto begun = session::begin_gesture(session, now); !begun)
        return base::fail(failed_after(history, session, before, begun.error()));
    note_edit(history);
    return {};
}

// The target is checked before any session is touched, so an unknown or unjoined idea leaves the
// gesture open and in_use unchanged.
base::Status<VersioningError> use_line(History& history, std::optional<IdeaId> target, std::uint64_t now) {
    if (target) {
        auto found = history.ideas.find(*target);
        if (found == history.ideas.end()) return base::fail(VersioningError{VersioningError::NoSuchIdea{*target}});
        if (!found->second.line) return base::fail(VersioningError{VersioningError::NotJoined{*target}});
    }
    auto& leaving = line_in_use(history).session;
    auto const before = leaving.transactions.size();
    if (auto finished = session::finish_gesture(leaving, now); !finished)
        return base::fail(failed_after(history, leaving, before, finished.error()));
    note_edit(history);
    // in_use changes only after the leaving line is journalled, so note_edit above works on the
    // line being left, not the one entered.
    history.in_use = target;
    return {};
}

void note_edit(History& history) {
    // An idea named in use without a line of its own leaves the main line
    // serving its edits, so the main line is what gets journalled then.
    if (auto* idea = idea_with_line(history)) {
        // An idea's raised covers are copied back onto its entry, and no checkpoint is considered
        // for idea lines.
        refresh_line(*idea->line, history.stored);
        idea->covers = idea->line->covers;
        return;
    }
    refresh_line(history.main, history.stored);
    take_checkpoint_if_due(history, false);
}

// Stops at the first refusal, so lines after it stay open; the main line is always closed before
// any idea.
base::Status<VersioningError> close_gestures(History& history, std::uint64_t now) {
    if (auto finished = session::finish_gesture(history.main.session, now); !finished)
        return base::fail(session_failure(finished.error()));
    refresh_line(history.main, history.stored);
    for (auto& [id, idea] : history.ideas) {
        if (!idea.line) continue;
        if (auto finished = session::finish_gesture(idea.line->session, now); !finished)
            return base::fail(session_failure(finished.error()));
        refresh_line(*idea.line, history.stored);
        idea.covers = idea.line->covers;
    }
    return {};
}

void refresh_line(LineOfWork& line, StoredPart& stored) {
    auto const& transactions = line.session.transactions;
    // Everything from the newest journalled transaction back is journalled.
    std::vector<Transaction> fresh;
    // Walks from newest to oldest and stops at the first transaction already journalled. For
    // example, t1, t2, t3 with t1 journalled give fresh = t3, t2.
    for (auto it = transactions.rbegin(); it != transactions.rend(); ++it) {
        if (stored.journal.contains(it->id)) break;
        fresh.push_back(*it);
    }
    bool takes_back = false;
    for (auto& transaction : fresh) {
        takes_back = takes_back || transaction.undoes.has_value();
        commands::raise_covers(line.covers, transaction.id);
        add_to_journal(stored, std::move(transaction));
    }
    // Divergences are formed again only when a fresh transaction undoes another or the line
    // already had some; otherwise they stay as they were.
    if (takes_back || !line.divergences.empty())
        line.divergences = std::move(materialize_state(stored, line.covers).divergences);
}

base::Result<LineOfWork, VersioningError> build_line(const StoredPart& stored, std::uint64_t replica, Covers covers) {
    auto built = materialize_state(stored, covers);

    constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
    auto const highest = model::highest_sequence_of_replica(stored.initial, replica);
    session::Session session;
    // Ids start one past the highest sequence this replica used in the initial song, so new
    // objects take fresh ids; a highest value at the maximum stays there instead of wrapping to
    // zero.
    session.ids = model::IdAllocator{replica, highest == largest ? largest : highest + 1};
    session.clock = Timestamp{0, 0, replica};

    if (auto reset = session::reset_to_state(session, std::move(built.state), std::move(built.transactions), covers);
        !reset)
        return base::fail(session_failure(reset.error()));
    return LineOfWork{std::move(session), std::move(built.divergences), std::move(covers)};
}

// Unlike build_line, this reuses the line's own session, so reset_to_state can refuse, for example
// while a gesture is open. Divergences are replaced only after success, so a refusal keeps the old
// ones.
base::Status<VersioningError> rebuild_session(LineOfWork& line, const StoredPart& stored) {
    auto built = materialize_state(stored, line.covers);
    if (auto reset = session::reset_to_state(line.session, std::move(built.state), std::move(built.transactions),
                                             line.covers);
        !reset)
        return base::fail(session_failure(reset.error()));
    line.divergences = std::move(built.divergences);
    return {};
}

}  // namespace morvalet::versioning
