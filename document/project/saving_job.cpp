/*
 * Carries the single outcome of a background save back to its caller through a one-slot channel,
 * and runs the saves of one project in numbered turns. run_saving_job waits for its turn, opens
 * the store and writes the history and the project file. It sends a Finished outcome unless its
 * process was asked to stop, and the turn ends before the process is marked finished. The
 * channel's state holds at most one outcome plus a flag that the sender's destructor sets, so a
 * receiver can tell a pending answer from one that will never come.
 */
#include "document/project/saving_job.hpp"

#include "base/thread_name.hpp"
#include "document/project/opened_project.hpp"
#include "storage/store.hpp"

namespace morvalet::document {

// A moved-from sender has no state and signals nothing. Otherwise the flag wakes any receiver
// blocked in receive_until, which then returns Disconnected instead of waiting forever.
SavingSender::~SavingSender() {
    if (!state_) return;
    {
        const std::lock_guard guard(state_->lock);
        state_->sender_gone = true;
    }
    state_->changed.notify_all();
}

void SavingSender::send(SavingOutcome outcome) {
    {
        const std::lock_guard guard(state_->lock);
        // While an outcome is unread, later sends are dropped. Once the receiver takes it, the
        // slot is empty again.
        if (!state_->outcome) state_->outcome = std::move(outcome);
    }
    state_->changed.notify_all();
}

SavingReceiver::Polled SavingReceiver::try_receive() {
    const std::lock_guard guard(state_->lock);
    // An unread outcome takes precedence over the gone flag, so an answer sent just before the
    // sender was dropped is still delivered, once.
    if (state_->outcome) {
        SavingOutcome outcome = std::move(*state_->outcome);
        state_->outcome.reset();
        return outcome;
    }
    if (state_->sender_gone) return Disconnected{};
    return Empty{};
}

SavingReceiver::Waited SavingReceiver::receive_until(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock guard(state_->lock);
    // The predicate covers spurious wakeups, and wait_until with it returns false only when the
    // deadline passes with neither condition true.
    const auto ready = [&] { return state_->outcome.has_value() || state_->sender_gone; };
    if (deadline) {
        if (!state_->changed.wait_until(guard, *deadline, ready)) return TimedOut{};
    } else {
        state_->changed.wait(guard, ready);
    }
    if (state_->outcome) {
        SavingOutcome outcome = std::move(*state_->outcome);
        state_->outcome.reset();
        return outcome;
    }
    return Disconnected{};
}

SavingChannel make_saving_channel() {
    auto state = std::make_shared<detail::SavingChannelState>();
    return {SavingSender(state), SavingReceiver(state)};
}

// Turns are handed out from 0 in call order, and serving_ starts at 0, so the first caller may go
// at once.
std::uint64_t SaveOrder::take_turn() {
    const std::lock_guard guard(lock_);
    return next_++;
}

void SaveOrder::wait_for_turn(std::uint64_t turn) {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [&] { return serving_ == turn; });
}

// Turns can end out of order, so each ended turn is parked in ended_ and serving_ moves past every
// consecutive ended one. Example: serving_ is 0 and turn 2 ends first, so it waits in the set.
// When turn 0 ends, serving_ becomes 1. When turn 1 ends, turns 1 and 2 are erased and serving_
// becomes 3.
void SaveOrder::end_turn(std::uint64_t turn) {
    {
        const std::lock_guard guard(lock_);
        ended_.insert(turn);
        while (ended_.erase(serving_) == 1) ++serving_;
    }
    changed_.notify_all();
}

void run_saving_job(SavingJobInputs inputs) {
    base::name_this_thread("process-saving");
    const auto& process = inputs.process;
    {
        // Holding the turn in this block makes its destructor end the turn when the block closes,
        // whether or not anything was written, and before process->finish.
        const SaveTurn turn = std::move(inputs.turn);
        turn.wait();
        // A save given up as stopped writes nothing after its turn came: the
        // open project has already fallen back to writing everything again.
        if (!process->asked_to_stop()) {
            auto store = store::Store::open(inputs.store_path);
            // A placeholder, overwritten on both branches below.
            base::Result<units::ContentHash, std::string> result = base::fail(std::string());
            if (!store) {
                result = base::fail(store::describe(store.error()));
            } else {
                auto head = write_history_and_project_file(*inputs.prepared, inputs.identity, inputs.replica,
                                                           inputs.project_name, *store, inputs.save_folder,
                                                           inputs.saved_state);
                if (head)
                    result = *head;
                else
                    result = base::fail(describe(head.error()));
            }
            inputs.sender.send({SavingOutcome::Finished{std::move(result), std::move(inputs.saved_state)}});
        }
    }
    process->finish(std::nullopt);
}

}  // namespace morvalet::document
