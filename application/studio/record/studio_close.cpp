// Closing the window and asking for a file.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "model/records.hpp"

namespace morvalet::studio {

namespace studio_close {

// How long a close waits for the awaited work it cancelled to stop at its
// next check, so that it leaves no half-written file behind: 10 s, in steps.
constexpr auto cancelled_work_step = std::chrono::milliseconds(10);
constexpr int cancelled_work_steps = 1000;

// The processes of the work a person waits to see done that still runs: the
// awaited file jobs and the exports of the mix, in the order they started.
std::vector<std::shared_ptr<processes::Process>> awaited_work(const Studio& studio) {
    std::vector<std::shared_ptr<processes::Process>> running;
    for (const FileJob& job : studio.jobs.entries)
        if (job.ask_before_closing && job.process && !job.process->ended()) running.push_back(job.process);
    for (const ExportEntry& entry : studio.exports)
        if (entry.process && !entry.process->ended()) running.push_back(entry.process);
    return running;
}

// Cancels that work, says so for each, and gives it a moment to stop.
void cancel_awaited_work(Studio& studio, const std::vector<std::shared_ptr<processes::Process>>& running) {
    for (const auto& process : running) {
        process->request_stop();
        const std::string name = studio.process_lines(process->label());
        studio.push_status(studio.format("job-cancelled-on-leaving", {{"name", name}}));
    }
    // What the cancelled jobs still send is not wanted.
    std::erase_if(studio.jobs.entries,
                  [](const FileJob& job) { return job.process && job.process->asked_to_stop(); });
    const auto all_ended = [&] {
        return std::all_of(running.begin(), running.end(), [](const auto& process) { return process->ended(); });
    };
    for (int step = 0; step < cancelled_work_steps && !all_ended(); ++step) studio.clocks.sleep(cancelled_work_step);
}

}  // namespace studio_close

bool Studio::request_close() {
    // Work a person waits for is never dropped unsaid: the first close
    // names it and stays open, the next one cancels it and says so.
    const auto awaited = studio_close::awaited_work(*this);
    if (awaited.empty()) {
        close_refused_for_work = false;
    } else if (!close_refused_for_work) {
        close_refused_for_work = true;
        std::string names;
        for (const auto& process : awaited) {
            if (!names.empty()) names += ", ";
            names += process_lines(process->label());
        }
        push_status(format("status-close-refused-work", {{"jobs", names}}));
        return false;
    } else {
        studio_close::cancel_awaited_work(*this, awaited);
    }
    const std::string identity = project.open ? project.open->identity() : std::string();
    // A refusal counts only for the project it was made for.
    if (close_refused_once && identity != close_refused_project) close_refused_once = false;
    const std::optional<std::string> failure = home_services ? home_services->leave_project(*this) : std::nullopt;
    if (!failure) return true;
    if (close_refused_once) return true;
    close_refused_once = true;
    close_refused_project = identity;
    push_problem(format("status-close-refused", {{"reason", *failure}}));
    return false;
}

void Studio::note_save_collected() {
    if (project.open && !project.open->last_failure()) close_refused_once = false;
}

void Studio::ask_for_file(FileDialogKind kind, FilePurpose purpose) {
    // The export dialog waits for its export until it hears that none comes.
    const bool exporting = std::holds_alternative<FilePurpose::Export>(purpose.value);
    if (file_dialog) {
        push_problem(format("dialog-already-open"));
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
    file_dialog = PendingFileDialog{std::move(job), std::move(purpose),
                                    project.open ? project.open->identity() : std::string()};
}

void Studio::note_export_not_started(std::optional<std::string> failure) {
    ++export_asks.unstarted;
    export_asks.failure = std::move(failure);
}

void Studio::forget_export_answer() {
    if (file_dialog && std::holds_alternative<FilePurpose::Export>(file_dialog->purpose.value))
        file_dialog->unwanted = true;
}

}  // namespace morvalet::studio
