/*
 * Builds status messages: the localised formatting, the bounded status list with its journal copy,
 * and the wording of refusals and edit kinds.
 */
#include <utility>

#include "application/studio/record/studio.hpp"
#include "diagnostics/journal.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/line_questions.hpp"

namespace morvalet::studio {

std::string Studio::format(std::string_view id,
                           std::initializer_list<localization::MessageArgument> arguments) const {
    return localization::format_message(localizer, id, arguments);
}

void Studio::push_status(std::string text) {
    // The journal is written first, so every message is logged even though the list keeps only the
    // newest ones.
    journal::write_line(journal::Level::Info, "studio", text);
    while (status.size() >= most_status_messages) status.pop_front();
    // The loop left at most 49 messages, so with this one the list holds at most 50, dropping the
    // oldest first.
    status.push_back(std::move(text));
    last_status_at = clocks.monotonic();
    // The flag is cleared here, and push_problem sets it after this call, so only push_problem can
    // mark the newest message as a failure.
    last_status_problem = false;
}

void Studio::push_problem(std::string text) {
    push_status(std::move(text));
    last_status_problem = true;
}

void Studio::report_refusal(const versioning::VersioningError& refusal) {
    const std::string reason = versioning::debug_text(refusal);
    push_problem(format("status-refused", {{"reason", reason}}));
}

std::string edit_kind_text(const Studio& studio, command::EditKind kind) {
    return studio.format("edit-" + std::string(command::kind_name(kind)));
}

void tell_last_changes(Studio& studio) {
    // The list is cleared first, so on the start screen, with no history, it stays empty.
    studio.last_changes.clear();
    if (const versioning::History* line = studio.history())
        for (command::EditKind kind : versioning::recent_kinds(*line, most_last_changes))
            studio.last_changes.push_back(edit_kind_text(studio, kind));
}

void push_edit_status(Studio& studio, std::string_view id, command::EditKind kind) {
    const std::string edit = edit_kind_text(studio, kind);
    studio.push_status(studio.format(id, {{"edit", edit}}));
}

}  // namespace morvalet::studio
