#pragma once
// The line of work in use and the path of an edit from command to journal:
// every edit, undo, gesture and question goes to the line in use, and the
// bookkeeping after it journals what the line's session recorded, raises the
// line's covers and, on the main line, takes a checkpoint when one is due.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "commands/edit_command.hpp"
#include "model/records.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::versioning {

// A list of operations recorded under one kind (the settling edits).
struct OperationsEdit {
    command::EditKind kind = command::EditKind::rename_project;
    std::vector<command::Operation> operations;
};

using Edit = std::variant<command::EditCommand, OperationsEdit>;

// The id of the recorded transaction; none when nothing was recorded.
using Performed = base::Result<std::optional<Timestamp>, VersioningError>;

VersioningError session_failure(session::SessionError error);

// The idea's line when `in_use` names an idea that has one, else the main line.
LineOfWork& line_in_use(History& history);
const LineOfWork& line_in_use(const History& history);

// The song shown: the open gesture's preview, else the line's state.
const model::ProjectRecord& current_project(const History& history);

Performed perform_command(History& history, const command::EditCommand& command, std::uint64_t now);
Performed perform_edit(History& history, const Edit& edit, std::uint64_t now);

// Commits a pending drag, then opens a new one without a command.
base::Status<VersioningError> begin_gesture(History& history, std::uint64_t now);

// Closes the gesture of the line being left, journals it, and switches to the
// main line (none) or to the idea.
base::Status<VersioningError> use_line(History& history, std::optional<IdeaId> target, std::uint64_t now);

// Bookkeeping after anything that may have recorded transactions in the line
// in use.
void note_edit(History& history);

// Commits every open gesture of every line and journals each line.
base::Status<VersioningError> close_gestures(History& history, std::uint64_t now);

// Journals the session's transactions not yet in the journal and raises the
// line's covers; forms the divergences again after an undo or redo, or while
// the line has divergences.
void refresh_line(LineOfWork& line, StoredPart& stored);

// A new line for `replica` over the song the stored part holds under `covers`.
base::Result<LineOfWork, VersioningError> build_line(const StoredPart& stored, std::uint64_t replica, Covers covers);

// Replaces the line's session state by the song rebuilt under its covers.
base::Status<VersioningError> rebuild_session(LineOfWork& line, const StoredPart& stored);

}  // namespace morvalet::versioning
