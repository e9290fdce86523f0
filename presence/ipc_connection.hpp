#pragma once
// The presence thread's own state: what it wants shown, what the chat
// client last confirmed, the one connection, and when to try again.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "presence/activity.hpp"
#include "presence/ipc_frame.hpp"
#include "presence/update_limiter.hpp"

namespace morvalet::presence {

// Times are durations since the client started.
struct IpcConnection {
    std::optional<Activity> wanted;
    std::optional<Activity> sent;  // confirmed on the current connection
    std::vector<std::filesystem::path> candidates;
    UpdateLimiter limiter;
    std::chrono::nanoseconds next_attempt{0};
    std::chrono::nanoseconds last_contact{0};
    std::chrono::nanoseconds reconnect_initial = std::chrono::seconds(2);
    std::chrono::nanoseconds reconnect_max = std::chrono::seconds(30);
    std::chrono::nanoseconds reconnect_wait = std::chrono::seconds(2);
    std::chrono::nanoseconds handshake_timeout = std::chrono::seconds(5);
    std::chrono::nanoseconds exchange_timeout = std::chrono::seconds(3);
    std::chrono::nanoseconds keepalive_interval = std::chrono::seconds(60);
    std::string client_id;
    std::optional<IpcSocket> socket;

    // One step toward showing `wanted`: connects, sends, pings or closes as
    // the state asks, and gives how long to wait before the next step (none:
    // until `wanted` changes).
    std::optional<std::chrono::nanoseconds> tick(std::chrono::nanoseconds now);
    // Closes after a failure and puts the next attempt off by the current
    // wait, which it gives back; the wait then doubles up to its longest.
    std::chrono::nanoseconds back_off(std::chrono::nanoseconds now);
    void record_request(std::chrono::nanoseconds now) { limiter.record(now); }
    // Clears what was shown (without asking the limiter), closes and keeps
    // nothing; failures are of no account by now.
    void shut_down();

private:
    std::optional<std::chrono::nanoseconds> request(std::chrono::nanoseconds now);
    std::optional<std::chrono::nanoseconds> keep_alive(std::chrono::nanoseconds now);
    void close();
};

}  // namespace morvalet::presence
