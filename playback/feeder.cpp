/*
 * Starts and stops the feeder thread and starts other named, detached threads, turning a thread
 * that cannot be created into a failure value instead of an exception. start builds the channel
 * and the state, moves the state and the receiver into the new thread, and gives the sender and
 * mailboxes to a FeederHandle, whose destructor sends Stop and joins. start_named_thread keeps a
 * creation failure in a thread-local code, which thread_failure_reason reads once and then clears.
 */
#include "playback/feeder.hpp"

#include <fmt/format.h>

#include <system_error>
#include <utility>

#include "base/thread_name.hpp"

namespace morvalet::feeder {

std::string describe(const FeederError& error) {
    return fmt::format("no thread to run it on: {}", error.detail);
}

namespace {
// Kept per calling thread, so thread_failure_reason reports the failure of that same thread's last
// start_named_thread.
thread_local std::error_code last_start_failure;
}

std::string thread_failure_reason() {
    const std::error_code reason =
        last_start_failure ? last_start_failure : std::make_error_code(std::errc::resource_unavailable_try_again);
    // Cleared after reading so that a later call cannot report a stale failure.
    last_start_failure = {};
    return reason.message();
}

bool start_named_thread(std::string_view name, std::function<void()> body) {
    last_start_failure = {};
    try {
        std::thread([name = std::string(name), body = std::move(body)] {
            base::name_this_thread(name);
            body();
        }).detach();
        return true;
    } catch (const std::system_error& error) {
        last_start_failure = error.code();
        return false;
    }
}

FeederHandle::FeederHandle(FeederSender sender, Mailboxes mailboxes, std::thread thread)
    : sender_(std::move(sender)), mailboxes_(std::move(mailboxes)), thread_(std::move(thread)) {}

FeederHandle::~FeederHandle() {
    // A moved-from handle holds no joinable thread, so it sends nothing and does not wait.
    if (!thread_.joinable()) return;
    sender_.send(message::Stop{});
    thread_.join();
}

FeederState new_state(std::shared_ptr<processes::ProcessList> processes, FeederServices services,
                      Mailboxes mailboxes, FeederSender self_sender) {
    FeederState state;
    state.services = std::move(services);
    state.mailboxes = std::move(mailboxes);
    state.processes = std::move(processes);
    state.self_sender = std::move(self_sender);
    return state;
}

base::Result<FeederHandle, FeederError> start(std::shared_ptr<processes::ProcessList> processes,
                                              FeederServices services) {
    auto [sender, receiver] = ring::make_channel<FeederMessage>();
    Mailboxes mailboxes;
    auto state = std::make_unique<FeederState>(
        new_state(std::move(processes), std::move(services), mailboxes, sender));
    try {
        // The state is held on the heap so that it moves into the lambda whole, together with the
        // receiver.
        std::thread thread([state = std::move(state), receiver = std::move(receiver)]() mutable {
            base::name_this_thread("engine feeder");
            run(*state, receiver);
            // Destroyed here, on the feeder thread: the ring ends close, and
            // whatever the state still holds is freed off the audio thread.
            state.reset();
        });
        return FeederHandle(std::move(sender), std::move(mailboxes), std::move(thread));
    } catch (const std::system_error& error) {
        return base::fail(FeederError{error.code().message()});
    }
}

void run(FeederState& state, ring::Receiver<FeederMessage>& receiver) {
    while (run_pass(state, receiver) == PassEnd::go_on) {
    }
}

}  // namespace morvalet::feeder
