/*
 * Keeps each process's stop, end and cancel marks in atomics and its outcome behind a lock, and
 * calls the list's shared wake-up once a process has ended. The list hands out ids and adds rows
 * under its own lock, and drops the rows its keep rule rejects only when they are read or removed.
 */
#include "processes/process_list.hpp"

#include <algorithm>
#include <cmath>

namespace morvalet::processes {

void WakeUp::set(std::function<void()> call) {
    const std::lock_guard guard(lock_);
    call_ = std::move(call);
}

// The call is copied out and made without the lock held, so a call that sets a new one does not
// block on the same mutex.
void WakeUp::operator()() const {
    std::function<void()> call;
    {
        const std::lock_guard guard(lock_);
        call = call_;
    }
    if (call) call();
}

// Null for a process not started through a list.
void Process::woken() const {
    if (wake_up_) (*wake_up_)();
}

void Process::request_stop() {
    if (!ended_.load()) asked_to_stop_.store(true);
}

void Process::finish(std::optional<std::string> outcome) {
    {
        const std::lock_guard guard(lock_);
        outcome_ = std::move(outcome);
    }
    // Outcome first, then `ended_`, then the wake-up: whoever sees the process ended finds its
    // outcome already stored.
    ended_.store(true);
    woken();
}

void Process::finish_cancelled() {
    {
        const std::lock_guard guard(lock_);
        outcome_.reset();
    }
    // Whoever sees the process ended also sees why.
    cancelled_.store(true);
    ended_.store(true);
    woken();
}

std::optional<std::string> Process::outcome() const {
    const std::lock_guard guard(lock_);
    return outcome_;
}

// Values below 0 become 0 and values above 1 become 1: 7.0 is stored as 1.0.
void Process::set_progress(float progress) {
    // NaN passes through the clamp and stands for "unknown" again.
    progress_.store(std::clamp(progress, 0.0f, 1.0f));
}

std::optional<float> Process::progress() const {
    const float progress = progress_.load();
    if (std::isnan(progress)) return std::nullopt;
    return progress;
}

ProcessList::Started ProcessList::start(const std::shared_ptr<ProcessList>& list,
                                        ProcessLabel label, ProcessFlags flags) {
    auto process = std::make_shared<Process>(std::move(label), flags);
    // Every process of a list shares one WakeUp, so a call set later still reaches the processes
    // already started.
    process->wake_up_ = list->wake_up_;
    const std::lock_guard guard(list->lock_);
    // Unlisted processes take an id too, so ids are unique across all of a list's processes.
    const std::uint64_t id = list->next_id_++;
    if (flags.listed) list->rows_.push_back({id, process});
    return {id, std::move(process)};
}

bool ProcessList::keeps(const Row& row) {
    const Process& process = *row.process;
    const ProcessFlags& flags = process.flags();
    // The person asked it to stop: the row goes now, whenever its worker
    // gets round to ending.
    if (process.asked_to_stop() && !flags.kept_after_success) return false;
    if (!process.ended()) return true;
    // An outcome is a failure; none is success, which also covers a cancelled end.
    return process.outcome() ? flags.kept_after_failure : flags.kept_after_success;
}

std::vector<ProcessList::Row> ProcessList::rows() {
    const std::lock_guard guard(lock_);
    // Rows leave only here and in remove_ended; a dropped row never comes back.
    std::erase_if(rows_, [](const Row& row) { return !keeps(row); });
    return rows_;
}

bool ProcessList::request_cancel(std::uint64_t id) {
    const std::lock_guard guard(lock_);
    const auto row = std::ranges::find(rows_, id, &Row::id);
    // A process that has ended can no longer be stopped: asking it is no
    // success to report.
    if (row == rows_.end() || !row->process->flags().cancellable || row->process->ended()) return false;
    row->process->request_stop();
    return true;
}

void ProcessList::remove_ended(std::uint64_t id) {
    const std::lock_guard guard(lock_);
    // A row whose process is still running is left whatever its id.
    std::erase_if(rows_, [id](const Row& row) { return row.id == id && row.process->ended(); });
}

void ProcessList::set_wake_up(std::function<void()> wake_up) { wake_up_->set(std::move(wake_up)); }

}  // namespace morvalet::processes
