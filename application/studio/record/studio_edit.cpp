// The studio's edits, gestures, undo and redo, and the two reports that go
// with them.
#include <utility>
#include <variant>

#include "application/studio/record/studio.hpp"
#include "application/studio/transport/live_automation.hpp"
#include "application/studio/view_data/audio_overviews.hpp"
#include "document/project/project_history.hpp"
#include "session/session.hpp"
#include "versioning/history_error.hpp"
#include "versioning/line_of_work.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::studio {

namespace studio_edit {

// Wraps a session error as a versioning error, so that gesture and session failures go through the
// same report_refusal as performed commands.
versioning::VersioningError session_refusal(session::SessionError error) {
    return versioning::VersioningError{versioning::VersioningError::Session{std::move(error)}};
}

// The kind of the transaction the next undo reverts, when it is known.
std::optional<command::EditKind> kind_to_undo(const session::Session& session) {
    // The undo stack holds transaction ids. The matching transaction is searched from the newest
    // back. An empty stack or an id found nowhere gives nullopt, and then undo says nothing.
    if (session.undo_stack.empty()) return std::nullopt;
    const auto stamp = session.undo_stack.back();
    for (auto transaction = session.transactions.rbegin(); transaction != session.transactions.rend(); ++transaction)
        if (transaction->id == stamp) return transaction->kind;
    return std::nullopt;
}

}  // namespace studio_edit

// Null when no project is open or when its history is not a VersionedHistory. Every edit entry
// point returns at this point, so on the start screen nothing changes.
versioning::History* Studio::history() {
    if (!project.open) return nullptr;
    auto* versioned = dynamic_cast<document::VersionedHistory*>(&project.open->history());
    return versioned ? &versioned->history() : nullptr;
}

// Runs after every change that reached the session: it marks the project unsaved, renames the
// audio overviews, then calls the home services' hook.
void after_edit(Studio& studio) {
    if (studio.project.open) studio.project.open->mark_unsaved();
    // A clip renamed, added or removed renames the recordings it plays.
    name_audio_overviews(studio);
    if (studio.home_services) studio.home_services->after_edit(studio);
}

// The command's message id, formatted, names it when the window knows the command; otherwise the
// raw id does. For example "no.such-command" is named as it stands.
void Studio::report_nothing_given(std::string_view command_id) {
    std::optional<std::string> message = window_services ? window_services->command_message_id(command_id)
                                                          : std::nullopt;
    const std::string name = message ? format(*message) : std::string(command_id);
    push_status(format("status-needs-telling", {{"name", name}}));
}

// A held tap's gesture is ended through the normal End step, so it is recorded as its own
// transaction before the edit that follows it.
void Studio::close_held_tap() {
    taps.clear();
    if (!tap_gesture_open) return;
    tap_gesture_open = false;
    apply_gesture_edit(GestureStep{GestureStep::End{}});
}

// The held tap is closed first, so that its transaction comes before this one.
bool Studio::apply_edit(const command::EditCommand& edit) {
    close_held_tap();
    auto* line = history();
    if (!line) return false;
    const std::uint64_t now = clocks.wall_milliseconds();
    const auto performed = versioning::perform_command(*line, edit, now);
    if (!performed) {
        report_refusal(performed.error());
        return false;
    }
    // A false value means the command changed nothing (for example a relative change of 0). Redo
    // and the last-edit time then stay as they were.
    if (!*performed) return false;
    redo_available = false;
    project.last_edit = clocks.monotonic();
    after_edit(*this);
    return true;
}

// gesture_running is true after Begin or Step and false after End or Cancel. It is set before the
// history check, so it changes even with no project open.
void Studio::apply_gesture_edit(const GestureStep& step) {
    const bool is_update = std::holds_alternative<GestureStep::Step>(step.value);
    gesture_running = is_update || std::holds_alternative<GestureStep::Begin>(step.value);
    // Any step other than Step clears the written automation, so each drag starts its own list of
    // points.
    if (!is_update) written_automation.reset();
    auto* line = history();
    if (!line) return;
    auto& session = versioning::line_in_use(*line).session;

    if (std::holds_alternative<GestureStep::Begin>(step.value)) {
        if (auto begun = versioning::begin_gesture(*line, clocks.wall_milliseconds()); !begun) {
            report_refusal(begun.error());
            return;
        }
        after_edit(*this);
    } else if (const auto* update = std::get_if<GestureStep::Step>(&step.value)) {
        command::EditCommand edit = update->edit;
        // Counts as playing only when there is an output, it has a feeder, and the feeder's
        // snapshot says playing.
        const bool playing = output && output->output && output->output->snapshot.playing;
        // While playing the point goes where the music is, not where playback
        // started; without a usable position the drag moves the value itself.
        if (playing)
            if (const auto position = position_now(clocks.monotonic()))
                if (auto written = live_automation_edit(session::song_to_show(session), edit, *position,
                                                        written_automation))
                    edit = std::move(*written);
        // Each update replaces the previous step, so a finished gesture keeps only the last step's
        // edit.
        if (auto updated = session::update_gesture(session, edit); !updated) {
            report_refusal(studio_edit::session_refusal(session::SessionError::refused(updated.error())));
            return;
        }
        after_edit(*this);
    } else if (std::holds_alternative<GestureStep::End>(step.value)) {
        // finished says whether a transaction was recorded. note_edit runs either way, but only a
        // recorded transaction clears redo and stamps the edit time.
        const auto finished = session::finish_gesture(session, clocks.wall_milliseconds());
        if (!finished) {
            report_refusal(studio_edit::session_refusal(finished.error()));
            return;
        }
        versioning::note_edit(*line);
        if (*finished) {
            redo_available = false;
            project.last_edit = clocks.monotonic();
        }
        after_edit(*this);
    } else {
        // Cancelling gives the song back as it was before the gesture, and no transaction is
        // added.
        session::cancel_gesture(session);
        after_edit(*this);
    }
}

void Studio::undo() {
    close_held_tap();
    auto* line = history();
    if (!line) return;
    auto& session = versioning::line_in_use(*line).session;
    // Read before undoing, because the undo changes the stack this looks at.
    const auto kind = studio_edit::kind_to_undo(session);
    // The session's own open gesture also counts, even when gesture_running is not set.
    const bool during_gesture = gesture_running || session.gesture.has_value();
    const auto undone = session::undo(session, clocks.wall_milliseconds());
    if (!undone) {
        // A refusal is named by its kind; when the kind is unknown, nothing is said.
        if (kind) push_edit_status(*this, "undo-refused", *kind);
        return;
    }
    versioning::note_edit(*line);
    // Something was undone, so redo becomes possible.
    if (*undone) {
        redo_available = true;
        project.last_edit = clocks.monotonic();
        after_edit(*this);
    } else if (kind && !during_gesture) {
        push_edit_status(*this, "undo-nothing-left", *kind);
    }
}

void Studio::redo() {
    close_held_tap();
    auto* line = history();
    if (!line) return;
    auto& session = versioning::line_in_use(*line).session;
    const auto redone = session::redo(session, clocks.wall_milliseconds());
    if (!redone) {
        // Unlike undo, a refused redo names no kind.
        push_problem(format("redo-refused"));
        return;
    }
    versioning::note_edit(*line);
    if (*redone) {
        project.last_edit = clocks.monotonic();
        after_edit(*this);
    } else {
        // A redo that finds nothing clears the redo mark.
        redo_available = false;
    }
}

}  // namespace morvalet::studio
