// Closing the window and asking for a file.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "application/studio/studio.hpp"
#include "model/records.hpp"

namespace morvalet::studio {

bool Studio::request_close() {
    const std::string identity = project.open ? project.open->identity() : std::string();
    // A refusal counts only for the project it was made for.
    if (close_refused_once && identity != close_refused_project) close_refused_once = false;
    // With no home services there is nothing to leave, so closing goes ahead.
    const std::optional<std::string> failure = home_services ? home_services->leave_project(*this) : std::nullopt;
    if (!failure) return true;
    // A second request for the same project closes despite the failure; only the first is refused
    // and reported.
    if (close_refused_once) return true;
    close_refused_once = true;
    close_refused_project = identity;
    push_problem(format("status-close-refused", {{"reason", *failure}}));
    return false;
}

void Studio::note_save_collected() {
    // A save collected without failure clears the refusal, so a later failure to leave is refused
    // and reported once more.
    if (project.open && !project.open->last_failure()) close_refused_once = false;
}

void Studio::ask_for_file(FileDialogKind kind, FilePurpose purpose) {
    // The export dialog waits for its export until it hears that none comes.
    const bool exporting = std::holds_alternative<FilePurpose::Export>(purpose.value);
    if (file_dialog) {
        push_problem(format("dialog-already-open"));
        // The dialog already open keeps its purpose; this export request is answered at once as
        // not started, with no failure text.
        if (exporting) note_export_not_started(std::nullopt);
        return;
    }
    if (!window_services) {
        if (exporting) note_export_not_started(std::nullopt);
        return;
    }
    const auto* listed = std::get_if<FilePurpose::ExportListedProject>(&purpose.value);
    const model::ProjectRecord* open_song = song();
    const FileDialogRequest request{
        kind, proposed_file_name(kind, open_song ? std::string_view(open_song->name) : std::string_view(),
                                 listed ? listed_project_name(listed->folder) : std::string())};
    auto job = window_services->start_file_dialog(dialog_processes, request, dialog_start_folder(kind));
    // The dialog remembers, by identity, the project that was open when it started.
    file_dialog = PendingFileDialog{std::move(job), std::move(purpose),
                                    project.open ? project.open->identity() : std::string()};
}

void Studio::note_export_not_started(std::optional<std::string> failure) {
    // Counts unstarted exports and keeps only the latest failure text.
    ++export_asks.unstarted;
    export_asks.failure = std::move(failure);
}

void Studio::forget_export_answer() {
    if (file_dialog && std::holds_alternative<FilePurpose::Export>(file_dialog->purpose.value))
        file_dialog->unwanted = true;
}

}  // namespace morvalet::studio
