/*
 * Keeps one open project in step with its folder on disk: the three factories differ in the
 * identity they give and in whether there is a save folder and a held lock. `save` waits for a due
 * moment, takes the lock, lets the history prepare a save from the state earlier saves left, and
 * hands it all to a detached thread. `tick` and `wait_for_saving` then receive that thread's
 * outcome, which `collect_saving_outcome` folds back into the saved state, the failure text and
 * the unsaved marks. At most one save runs at a time, and `saved_state_` belongs to the running
 * job until its outcome comes back.
 */
#include "document/project/open_project.hpp"

#include <system_error>
#include <thread>

#include "document/random_id.hpp"

namespace morvalet::document {

namespace fs = std::filesystem;
using std::chrono::duration_cast;
using std::chrono::seconds;

// No clock is set yet here, so the first renewal time comes from the steady clock;
// `set_monotonic_clock` retakes it.
OpenProject::OpenProject(std::unique_ptr<ProjectHistory> history, fs::path folder,
                         std::shared_ptr<processes::ProcessList> processes)
    : history_(std::move(history)), folder_(std::move(folder)), processes_(std::move(processes)) {
    last_renewal_ = now();
}

// Leaves `save_folder_` empty, so `save` and `save_and_wait` do nothing for this project.
OpenProject OpenProject::create(std::unique_ptr<ProjectHistory> history, fs::path folder,
                                std::shared_ptr<processes::ProcessList> processes) {
    OpenProject project(std::move(history), std::move(folder), std::move(processes));
    project.identity_ = new_identity_text();
    return project;
}

// Holds no lock yet: the first `save` acquires it at `<parent>/<identity>`, and a refusal there
// leaves the edits unsaved.
OpenProject OpenProject::new_from_parts(std::unique_ptr<ProjectHistory> history, const fs::path& parent,
                                        std::shared_ptr<processes::ProcessList> processes) {
    const std::string identity = new_identity_text();
    OpenProject project(std::move(history), parent / identity, std::move(processes));
    project.identity_ = identity;
    project.save_folder_ = project.folder_;
    return project;
}

// The opened project's lock is already held, so `save` goes straight to preparing.
OpenProject OpenProject::from_opened(OpenedProject opened, fs::path folder,
                                     std::shared_ptr<processes::ProcessList> processes) {
    OpenProject project(std::move(opened.history), std::move(folder), std::move(processes));
    project.identity_ = std::move(opened.identity);
    project.replica_ = opened.replica;
    project.lock_ = std::move(opened.lock);
    project.save_folder_ = project.folder_;
    return project;
}

// Renewal ages are differences of two readings, so the last renewal is retaken on the new clock.
void OpenProject::set_monotonic_clock(MonotonicClock clock) {
    clock_ = std::move(clock);
    last_renewal_ = now();
}

std::shared_ptr<processes::Process> OpenProject::saving_process() const {
    return running_ ? running_->process : nullptr;
}

// Both timing checks truncate to whole seconds: an edit at t is not quiet at t + 1999 ms (1 s) but
// is at t + 2000 ms; with an edit every 1.5 s from 0, quiet never comes, and the oldest edit makes
// the save due at 10 s.
bool OpenProject::save(bool forced) {
    // Returning false here keeps the unsaved marks, so a later call still sees the work.
    if (!save_folder_ || !unsaved_since_ || running_) return false;
    if (!forced) {
        const Instant at = now();
        const bool quiet = duration_cast<seconds>(at - *unsaved_since_) >= seconds(2);
        const bool overdue = first_unsaved_ && duration_cast<seconds>(at - *first_unsaved_) >= seconds(10);
        if (!quiet && !overdue) return false;
    }
    // A refused lock is recorded as the failure and returns before the marks are cleared, so the
    // edits stay unsaved and the next call tries again.
    if (!lock_) {
        auto lock = acquire_project_lock(*save_folder_);
        if (!lock) {
            last_failure_ = describe(lock.error());
            return false;
        }
        lock_.emplace(std::move(*lock));
        last_renewal_ = now();
    }
    // Cleared before the job starts: an edit made while it runs sets them afresh, and that is what
    // makes the next save due.
    unsaved_since_.reset();
    first_unsaved_.reset();

    // The job owns the earlier saves' state while it runs; only a finished outcome gives it back,
    // and every other outcome leaves the empty state, so the next save writes everything.
    SavedStatePtr saved = std::move(saved_state_);
    auto prepared = history_->prepare_save(saved.get());
    auto [sender, receiver] = make_saving_channel();
    auto started = processes::ProcessList::start(processes_, {"process-saving", {}}, {.listed = true});
    // The turn comes from the `SaveOrder` shared by every save of this project, taken in call
    // order, so a later save's job does not write before an earlier one is done, even one already
    // collected as stopped.
    SavingJobInputs inputs{
        .store_path = *save_folder_ / "objects",
        .prepared = std::move(prepared),
        .saved_state = std::move(saved),
        .identity = identity_,
        .replica = replica_,
        .project_name = history_->project_name(),
        .save_folder = *save_folder_,
        .sender = std::move(sender),
        .process = started.process,
        .turn = SaveTurn(save_order_, save_order_->take_turn()),
    };
    // The inputs live on the heap until the thread takes them, so a thread
    // that cannot start leaves them, and the sender, with us.
    auto owned = std::make_unique<SavingJobInputs>(std::move(inputs));
    // The thread adopts the raw pointer into a `unique_ptr`; `owned` lets go only once the thread
    // exists, so a throwing constructor leaves the inputs here.
    try {
        std::thread([job = owned.get()] {
            run_saving_job(std::move(*std::unique_ptr<SavingJobInputs>(job)));
        }).detach();
        owned.release();
    } catch (const std::system_error& error) {
        // The outcome goes through the job's own channel, so the next `tick` or wait collects it
        // as `Lost` like any other; dropping the inputs gives up the turn, so later saves are not
        // held back.
        const std::string text = std::string(no_thread_prefix) + error.code().message();
        owned->sender.send({SavingOutcome::Lost{text}});
        started.process->finish(text);
        owned.reset();  // ends the turn
    }
    // Set on both paths: even a thread that never started counts as a running save until its
    // outcome is collected.
    running_ = RunningSave{std::move(receiver), std::move(started.process), started.id};
    return true;
}

// Example: a renewal at t is not repeated at t + 29999 ms but is at t + 30 s; the renewal time
// moves on whether or not the write succeeds.
bool OpenProject::tick() {
    const Instant at = now();
    if (lock_ && duration_cast<seconds>(at - last_renewal_) >= seconds(30)) {
        last_renewal_ = at;
        (void)write_lock_file(*lock_, now_milliseconds());
    }
    if (!running_) return false;
    // A stop request is answered at once without waiting on the job; dropping `running_` drops the
    // receiver, while the job's turn still keeps later saves behind it.
    if (running_->process->asked_to_stop()) {
        collect_saving_outcome({SavingOutcome::Stopped{}});
        return true;
    }
    auto polled = running_->receiver.try_receive();
    // Empty means the job still runs; Disconnected means its sender went away without an outcome.
    if (std::holds_alternative<SavingReceiver::Empty>(polled)) return false;
    if (std::holds_alternative<SavingReceiver::Disconnected>(polled)) {
        collect_saving_outcome({SavingOutcome::Lost{stopped_unexpectedly_text}});
        return true;
    }
    collect_saving_outcome(std::move(std::get<SavingOutcome>(polled)));
    return true;
}

// Gives text only when the wait runs out, and then keeps `running_` so a later call can still
// collect the outcome; every other failure goes into `last_failure_`.
std::optional<std::string> OpenProject::wait_for_saving() {
    if (!running_) return std::nullopt;
    if (running_->process->asked_to_stop()) {
        collect_saving_outcome({SavingOutcome::Stopped{}});
        return std::nullopt;
    }
    std::optional<std::chrono::steady_clock::time_point> deadline;
    const auto start = std::chrono::steady_clock::now();
    // Without a deadline the wait has no limit; that is chosen when adding the limit would
    // overflow the clock, e.g. a limit of `duration::max()`.
    if (start.time_since_epoch() <= std::chrono::steady_clock::duration::max() - wait_limit_)
        deadline = start + wait_limit_;
    auto waited = running_->receiver.receive_until(deadline);
    if (std::holds_alternative<SavingReceiver::TimedOut>(waited)) return saving_did_not_finish_text;
    if (std::holds_alternative<SavingReceiver::Disconnected>(waited))
        collect_saving_outcome({SavingOutcome::Lost{stopped_unexpectedly_text}});
    else
        collect_saving_outcome(std::move(std::get<SavingOutcome>(waited)));
    return std::nullopt;
}

// Lets a running save finish, forces one more for anything left unsaved, then reports the recorded
// failure; a project without a save folder has nothing to report.
std::optional<std::string> OpenProject::save_and_wait() {
    if (!save_folder_) return std::nullopt;
    if (auto failed = wait_for_saving()) return failed;
    if (unsaved_since_) {
        save(true);
        if (auto failed = wait_for_saving()) return failed;
    }
    if (last_failure_) return last_failure_;
    // Still unsaved with no recorded failure gives the general text.
    if (unsaved_since_) return could_not_be_saved_text;
    return std::nullopt;
}

// `running_` is cleared first so a new save can start. A failed, lost or stopped save marks the
// project unsaved again, but only when no edit has done so since, so a newer edit's time is kept.
void OpenProject::collect_saving_outcome(SavingOutcome outcome) {
    running_.reset();
    std::visit(
        [&](auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, SavingOutcome::Finished>) {
                saved_state_ = std::move(kind.saved_state);
                if (kind.result) {
                    last_failure_.reset();
                } else {
                    last_failure_ = kind.result.error();
                    if (!unsaved_since_) note_unsaved(now());
                }
            } else {
                if constexpr (std::is_same_v<Kind, SavingOutcome::Lost>)
                    last_failure_ = std::string(could_not_save_prefix) + kind.text;
                else
                    last_failure_ = saving_was_stopped_text;
                saved_state_.reset();
                if (!unsaved_since_) note_unsaved(now());
            }
        },
        outcome.kind);
}

}  // namespace morvalet::document
