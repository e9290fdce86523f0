#pragma once
// The project the studio has open: its history in memory, where it lives on
// disk, and the saving that writes it back on the thread "process-saving"
// while the main thread only prepares and polls.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/project/history_seam.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_lock.hpp"
#include "document/project/saving_job.hpp"
#include "processes/process_list.hpp"

namespace morvalet::document {

inline constexpr const char* saving_did_not_finish_text = "saving did not finish";
inline constexpr const char* could_not_be_saved_text = "the project could not be saved";
inline constexpr const char* saving_was_stopped_text = "saving was stopped";
inline constexpr const char* could_not_save_prefix = "could not save: ";
inline constexpr const char* stopped_unexpectedly_text = "it stopped unexpectedly";
inline constexpr const char* no_thread_prefix = "no thread to run it on: ";

class OpenProject {
public:
    using Instant = std::chrono::steady_clock::time_point;
    using MonotonicClock = std::function<Instant()>;

    // A project that is never saved.
    static OpenProject create(std::unique_ptr<ProjectHistory> history, std::filesystem::path folder,
                              std::shared_ptr<processes::ProcessList> processes);
    // A new project kept on disk in <parent>/<new identity>; the first save
    // creates the folder.
    static OpenProject new_from_parts(std::unique_ptr<ProjectHistory> history, const std::filesystem::path& parent,
                                      std::shared_ptr<processes::ProcessList> processes);
    static OpenProject from_opened(OpenedProject opened, std::filesystem::path folder,
                                   std::shared_ptr<processes::ProcessList> processes);

    OpenProject(OpenProject&&) noexcept = default;
    OpenProject& operator=(OpenProject&&) noexcept = default;
    ~OpenProject() = default;

    // Starts a save when one is due or forced; gives whether it started. A
    // save is due 2 whole quiet seconds after the newest edit, or once the
    // oldest unsaved edit is 10 whole seconds old, so that steady editing is
    // saved too; a running save still defers the next.
    bool save(bool forced);
    // Renews the lock every 30 seconds and collects a finished save without
    // waiting; gives whether an outcome was collected.
    bool tick();
    std::optional<std::string> wait_for_saving();
    std::optional<std::string> save_and_wait();
    void collect_saving_outcome(SavingOutcome outcome);

    // Called after every edit recorded in the history.
    void mark_unsaved() { note_unsaved(now()); }

    ProjectHistory& history() { return *history_; }
    const std::string& identity() const { return identity_; }
    const std::optional<std::uint64_t>& replica() const { return replica_; }
    const std::filesystem::path& folder() const { return folder_; }
    const std::optional<std::filesystem::path>& save_folder() const { return save_folder_; }
    const std::optional<std::string>& last_failure() const { return last_failure_; }
    const std::optional<Instant>& unsaved_since() const { return unsaved_since_; }
    bool is_saving() const { return running_.has_value(); }
    bool holds_lock() const { return lock_.has_value(); }
    // The process of the save in flight, if any.
    std::shared_ptr<processes::Process> saving_process() const;

    // Where "now" comes from; the steady clock unless replaced.
    void set_monotonic_clock(MonotonicClock clock);
    // How long waiting for a save lasts at most (60 seconds).
    void set_saving_wait_limit(std::chrono::steady_clock::duration limit) { wait_limit_ = limit; }

private:
    struct RunningSave {
        SavingReceiver receiver;
        std::shared_ptr<processes::Process> process;
        std::uint64_t id = 0;
    };

    OpenProject(std::unique_ptr<ProjectHistory> history, std::filesystem::path folder,
                std::shared_ptr<processes::ProcessList> processes);
    Instant now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }
    void note_unsaved(Instant at) {
        unsaved_since_ = at;
        if (!first_unsaved_) first_unsaved_ = at;
    }

    std::unique_ptr<ProjectHistory> history_;
    std::optional<std::uint64_t> replica_;
    std::string identity_;
    SavedStatePtr saved_state_;
    std::optional<RunningSave> running_;
    std::filesystem::path folder_;
    std::optional<std::filesystem::path> save_folder_;
    std::optional<std::string> last_failure_;
    std::optional<ProjectLock> lock_;
    Instant last_renewal_;
    std::optional<Instant> unsaved_since_;
    std::optional<Instant> first_unsaved_;
    std::shared_ptr<processes::ProcessList> processes_;
    std::shared_ptr<SaveOrder> save_order_ = std::make_shared<SaveOrder>();
    MonotonicClock clock_;
    std::chrono::steady_clock::duration wait_limit_ = std::chrono::seconds(60);
};

}  // namespace morvalet::document
