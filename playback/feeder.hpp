#pragma once
// The feeder thread "engine feeder": between the studio and the audio
// thread it builds the engine's state from the song, hands engine messages
// over the feeder ring, frees what comes back on the return ring, and keeps
// house between messages (plug-in captures, stopped plug-ins, forgetting
// unused recordings, starting tempo fittings).
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "base/result.hpp"
#include "playback/feeder_state.hpp"

namespace morvalet::feeder {

struct FeederError {
    std::string detail;  // the system's error text
};
std::string describe(const FeederError& error);

// The studio's side of the feeder. Dropping it sends Stop and waits for the
// thread to end.
class FeederHandle {
public:
    FeederHandle(FeederSender sender, Mailboxes mailboxes, std::thread thread);
    FeederHandle(FeederHandle&&) noexcept = default;
    FeederHandle& operator=(FeederHandle&&) = delete;
    ~FeederHandle();

    // A send after the thread ended is dropped.
    void send(FeederMessage message) const { sender_.send(std::move(message)); }
    const FeederSender& sender() const { return sender_; }
    const Mailboxes& mailboxes() const { return mailboxes_; }

private:
    FeederSender sender_;
    Mailboxes mailboxes_;
    std::thread thread_;
};

// Starts the thread with an empty state.
base::Result<FeederHandle, FeederError> start(std::shared_ptr<processes::ProcessList> processes,
                                              FeederServices services = {});

// The state `start` gives the thread, holding `self_sender`.
FeederState new_state(std::shared_ptr<processes::ProcessList> processes, FeederServices services,
                      Mailboxes mailboxes, FeederSender self_sender);

// The thread's body: passes until Stop or a closed channel.
void run(FeederState& state, ring::Receiver<FeederMessage>& receiver);

// Whether a pass has ended the thread.
enum class PassEnd { go_on, stop };
// One pass of the loop: wait, drain, then keep house.
PassEnd run_pass(FeederState& state, ring::Receiver<FeederMessage>& receiver);

// The wait before the next message, or none for no limit.
std::optional<Clock::duration> wait_limit(const FeederState& state);

// Applies one message (never Stop).
void handle_message(FeederState& state, FeederMessage message);

// Starts queued recording decoders while fewer than four run.
void start_decoders(FeederState& state);

// Lets go of the feeder's share of a sample and, while an output is open,
// tells the engine to drop it.
void forget_sample(FeederState& state, std::uint64_t id);

// Releases every running plug-in off this thread and forgets every entry
// and status.
void release_all_plugins(FeederState& state);

inline constexpr std::uint32_t most_decoders = 4;
inline constexpr std::uint32_t most_fittings = 2;

}  // namespace morvalet::feeder
