#pragma once
// The presence client: one thread, "presence", owns the socket to the chat
// client and keeps the activity shown there in step with the latest one
// handed in. Handing one in only compares and replaces it under a lock, so
// the studio's loop never waits on the socket; nothing that goes wrong is
// reported to anyone.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "presence/activity.hpp"
#include "presence/presence_profile.hpp"

namespace morvalet::presence {

// The only state the studio's thread and the presence thread share.
struct SharedActivity {
    std::mutex lock;
    std::condition_variable changed;
    std::optional<Activity> wanted;
    std::uint64_t generation = 0;  // moves on with every change of `wanted` and on stop
    bool stop = false;
};

// Time since the client started, on a monotonic clock.
using PresenceClock = std::function<std::chrono::nanoseconds()>;

class PresenceClient {
public:
    PresenceClient(std::shared_ptr<SharedActivity> shared, std::thread thread, std::future<void> finished,
                   std::chrono::nanoseconds stop_wait, PresenceProfile profile);
    PresenceClient(const PresenceClient&) = delete;
    PresenceClient& operator=(const PresenceClient&) = delete;
    // Stops the thread, waiting for it at most `stop_wait`: a thread still
    // busy with an unanswering chat client is left to finish by itself.
    ~PresenceClient();

    const PresenceProfile& profile() const { return profile_; }
    SharedActivity& shared() { return *shared_; }

private:
    void stop();

    std::shared_ptr<SharedActivity> shared_;
    std::thread thread_;
    std::future<void> finished_;
    std::chrono::nanoseconds stop_wait_;
    PresenceProfile profile_;
};

// Starts the thread over the sockets of `runtime_folders`; fails, with the
// system's text, only when the thread cannot be started.
std::expected<std::unique_ptr<PresenceClient>, std::string> start(PresenceProfile profile);
// The same over given candidates, timing and clock.
std::expected<std::unique_ptr<PresenceClient>, std::string> start_with(PresenceProfile profile,
                                                                      const PresenceConfig& config,
                                                                      std::vector<std::filesystem::path> candidates,
                                                                      PresenceClock clock);

// Hands in the activity to show (none: show nothing); an equal one changes
// nothing. Never touches the socket.
void set_activity(PresenceClient& client, std::optional<Activity> activity);

}  // namespace morvalet::presence
