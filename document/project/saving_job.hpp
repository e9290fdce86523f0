#pragma once
// The save that runs on the thread "process-saving": its one outcome, the
// channel that carries it back, the order that keeps saves from overlapping,
// and the job itself.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "base/result.hpp"
#include "document/project/history_seam.hpp"
#include "processes/process_list.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {

struct SavingOutcome {
    struct Finished {
        base::Result<units::ContentHash, std::string> result;
        SavedStatePtr saved_state;  // as the write left it
    };
    struct Lost {
        std::string text;
    };
    struct Stopped {};
    std::variant<Finished, Lost, Stopped> kind;
};

namespace detail {
struct SavingChannelState {
    std::mutex lock;
    std::condition_variable changed;
    std::optional<SavingOutcome> outcome;
    bool sender_gone = false;
};
}  // namespace detail

// The sending end; dropping it without sending tells the receiver that the
// job ended without an answer.
class SavingSender {
public:
    explicit SavingSender(std::shared_ptr<detail::SavingChannelState> state) : state_(std::move(state)) {}
    SavingSender(SavingSender&&) noexcept = default;
    SavingSender& operator=(SavingSender&&) = delete;
    ~SavingSender();
    // The first outcome is kept; a receiver that is gone drops it.
    void send(SavingOutcome outcome);

private:
    std::shared_ptr<detail::SavingChannelState> state_;
};

class SavingReceiver {
public:
    struct Empty {};
    struct Disconnected {};
    struct TimedOut {};
    using Polled = std::variant<Empty, Disconnected, SavingOutcome>;
    using Waited = std::variant<TimedOut, Disconnected, SavingOutcome>;

    explicit SavingReceiver(std::shared_ptr<detail::SavingChannelState> state) : state_(std::move(state)) {}
    Polled try_receive();
    // Waits until `deadline`, or without a limit when there is none.
    Waited receive_until(std::optional<std::chrono::steady_clock::time_point> deadline);

private:
    std::shared_ptr<detail::SavingChannelState> state_;
};

struct SavingChannel {
    SavingSender sender;
    SavingReceiver receiver;
};
SavingChannel make_saving_channel();

// Saves of one project write in the order they were started: each waits for
// every earlier save to finish or give up before it touches the store, so an
// older save given up as stopped can never write the project file last and
// point it back at an older head.
class SaveOrder {
public:
    std::uint64_t take_turn();
    void wait_for_turn(std::uint64_t turn);
    // The turn is over (its save ended, or never started).
    void end_turn(std::uint64_t turn);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::uint64_t next_ = 0;
    std::uint64_t serving_ = 0;
    std::set<std::uint64_t> ended_;
};

// Ends a turn when dropped, however the job leaves.
class SaveTurn {
public:
    SaveTurn(std::shared_ptr<SaveOrder> order, std::uint64_t turn) : order_(std::move(order)), turn_(turn) {}
    SaveTurn(SaveTurn&& other) noexcept : order_(std::move(other.order_)), turn_(other.turn_) {}
    SaveTurn& operator=(SaveTurn&&) = delete;
    ~SaveTurn() {
        if (order_) order_->end_turn(turn_);
    }
    void wait() const { order_->wait_for_turn(turn_); }

private:
    std::shared_ptr<SaveOrder> order_;
    std::uint64_t turn_ = 0;
};

struct SavingJobInputs {
    std::filesystem::path store_path;  // the save folder's "objects"
    std::unique_ptr<PreparedSave> prepared;
    SavedStatePtr saved_state;
    std::string identity;
    std::optional<std::uint64_t> replica;
    std::string project_name;
    std::filesystem::path save_folder;
    SavingSender sender;
    std::shared_ptr<processes::Process> process;
    SaveTurn turn;
};

// The body of the thread "process-saving". Sends one finished outcome (or,
// when the save was asked to stop before it wrote the project file, none)
// and marks its process ended without an outcome text.
void run_saving_job(SavingJobInputs inputs);

}  // namespace morvalet::document
