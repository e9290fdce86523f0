/*
 * Runs slow file work on a thread of its own and answers with one result per job. start_file_job
 * registers a process and a channel, then gives the body to a thread. The thread's wrapper turns
 * exceptions into failures, sends the result, and ends the process with a failure's text unless
 * the body ended it already.
 */
#include "views/view_model/file_job.hpp"

#include <exception>
#include <utility>

#include "document/project/open_project.hpp"

namespace morvalet::studio {

// Failed is the last alternative but has kind 255, so it is tested before casting. Every other
// index, 0 to 14, equals its Kind.
FileJobResult::Kind FileJobResult::kind() const {
    if (std::holds_alternative<job_result::Failed>(value)) return Kind::Failed;
    return static_cast<Kind>(value.index());
}

namespace {

FileJobResult run_body(const FileJobBody& body, processes::Process& process) {
    try {
        return body(process);
    } catch (const std::exception& error) {
        return FileJobResult::failure(error.what());
    } catch (...) {
        return FileJobResult::failure("it stopped unexpectedly");
    }
}

}  // namespace

FileJob start_file_job(const std::shared_ptr<processes::ProcessList>& processes, const StudioClocks& clocks,
                       FileJobStart start, FileJobBody body) {
    auto started = processes::ProcessList::start(processes, start.label, start.flags);
    auto [sender, receiver] = ring::make_channel<FileJobResult>();
    FileJob job{std::move(receiver), started.process, started.id, std::move(start.label),
                std::move(start.project_identity), start.cancel_when_left, start.ask_before_closing};

    // The thread holds the only sender: once it ends, with or without a
    // result, the studio finds the channel closed.
    auto run = [sender = sender, process = started.process, body = std::move(body)]() mutable {
        FileJobResult result = run_body(body, *process);
        std::optional<std::string> outcome;
        if (const auto* failed = std::get_if<job_result::Failed>(&result.value)) outcome = failed->text;
        sender.send(std::move(result));
        // A body that already ended its process, for instance on cancel, keeps its own outcome.
        if (!process->ended()) process->finish(std::move(outcome));
    };
    // When no thread starts, the process is failed here and the failure goes through the
    // still-held sender, so the receiver still gets one answer.
    if (!clocks.start_thread(job.label.message, std::move(run))) {
        std::string text = std::string(document::no_thread_prefix) + clocks.thread_failure();
        started.process->finish(text);
        sender.send(FileJobResult::failure(std::move(text)));
    }
    return job;
}

}  // namespace morvalet::studio
