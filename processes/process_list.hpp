#pragma once
// The shared list of running background processes: what the status bar
// shows and what a cancel request reaches. Jobs hold their `Process`; the
// list is locked inside, so any thread may use it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvalet::processes {

// A message id and its arguments, put into words by the interface.
struct ProcessLabel {
    std::string message;
    std::vector<std::pair<std::string, std::string>> arguments;
    friend bool operator==(const ProcessLabel&, const ProcessLabel&) = default;
};

struct ProcessFlags {
    bool listed = false;
    bool cancellable = false;
    bool kept_after_success = false;
    bool kept_after_failure = false;
};

// What a list calls when one of its processes ends; shared by the list and
// its processes, set and called from any thread.
class WakeUp {
public:
    void set(std::function<void()> call);
    void operator()() const;

private:
    mutable std::mutex lock_;
    std::function<void()> call_;
};

class Process {
public:
    Process(ProcessLabel label, ProcessFlags flags) : label_(std::move(label)), flags_(flags) {}

    const ProcessLabel& label() const { return label_; }
    const ProcessFlags& flags() const { return flags_; }

    // Asks the job to stop; ignored once it has ended.
    void request_stop();
    bool asked_to_stop() const { return asked_to_stop_.load(); }
    bool ended() const { return ended_.load(); }

    // Stores the outcome (none is success) and marks the process ended.
    void finish(std::optional<std::string> outcome);
    // Marks the process ended because it stopped on request, with no outcome.
    void finish_cancelled();
    bool cancelled() const { return cancelled_.load(); }
    std::optional<std::string> outcome() const;

    // Progress from 0 to 1, when the job knows it. The worker writes it and
    // the interface reads it without either waiting on the other.
    void set_progress(float progress);
    std::optional<float> progress() const;

private:
    friend class ProcessList;
    void woken() const;

    ProcessLabel label_;
    std::shared_ptr<const WakeUp> wake_up_;  // the list's, when started by one
    ProcessFlags flags_;
    std::atomic<bool> asked_to_stop_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> cancelled_{false};  // set before ended_
    std::atomic<float> progress_{std::numeric_limits<float>::quiet_NaN()};  // NaN: unknown
    mutable std::mutex lock_;             // guards the outcome only
    std::optional<std::string> outcome_;
};

class ProcessList {
public:
    struct Started {
        std::uint64_t id = 0;
        std::shared_ptr<Process> process;
    };
    struct Row {
        std::uint64_t id = 0;
        std::shared_ptr<Process> process;
    };

    // Every process gets the next id (from 0) and its handle; only a listed
    // one gets a row, so an unlisted one is never shown nor reached by
    // request_cancel.
    static Started start(const std::shared_ptr<ProcessList>& list, ProcessLabel label,
                         ProcessFlags flags);

    // Whether a row stays: one asked to stop goes at once unless it is kept
    // after success; a running one stays; an ended one as its flags keep it.
    static bool keeps(const Row& row);

    // The rows the keep rule leaves, in the order they were started; the
    // others leave the list here.
    std::vector<Row> rows();

    // Asks the process of the first row with this id to stop, when it is
    // cancellable and has not ended; false in every other case.
    bool request_cancel(std::uint64_t id);

    // Removes the rows with this id whose process has ended, whatever their
    // flags keep; a running one stays.
    void remove_ended(std::uint64_t id);

    // Called each time a process of the list ends, after its outcome (and
    // whatever its job sent before finishing) is there: the window loop
    // wakes to take the result instead of waiting for the next input.
    void set_wake_up(std::function<void()> wake_up);

private:
    std::shared_ptr<WakeUp> wake_up_ = std::make_shared<WakeUp>();
    std::mutex lock_;
    std::uint64_t next_id_ = 0;
    std::vector<Row> rows_;
};

}  // namespace morvalet::processes
