/*
 * Runs the presence connection on its own thread. `start_with` fills an IpcConnection from the
 * config and moves it into the thread, which loops in `run`: under the lock it copies the wanted
 * activity and the generation, hands the activity to the connection, ticks it, then waits until
 * the tick's due time, an hour at most, or until the generation moves. `set_activity` and `stop`
 * change the shared state under the same lock, bump the generation and notify, which is what wakes
 * the thread early. `stop` joins the thread if it reports its end within `stop_wait` and detaches
 * it otherwise.
 */
#include "presence/presence_client.hpp"

#include <algorithm>
#include <system_error>

#include "base/thread_name.hpp"
#include "presence/ipc_connection.hpp"
#include "presence/socket_folders.hpp"

namespace morvalet::presence {

namespace presence_client {

// The thread wakes at least this often even when nothing is due.
constexpr std::chrono::nanoseconds longest_sleep = std::chrono::seconds(3600);

void run(SharedActivity& shared, IpcConnection& connection, const PresenceClock& clock) {
    for (;;) {
        std::optional<Activity> wanted;
        std::uint64_t generation = 0;
        {
            std::lock_guard hold(shared.lock);
            // The stop flag is checked only here, so a tick already under way finishes first.
            if (shared.stop) break;
            wanted = shared.wanted;
            generation = shared.generation;
        }
        // An activity the chat service would refuse is not shown at all.
        if (wanted && check_activity(*wanted)) wanted.reset();
        connection.wanted = std::move(wanted);
        const auto wait = connection.tick(clock());
        // No due time from the tick means the longest sleep; a due time is capped at an hour.
        const auto sleep = wait ? std::min(*wait, longest_sleep) : longest_sleep;
        // A change made since the copy moved the generation on: no sleep.
        std::unique_lock hold(shared.lock);
        shared.changed.wait_for(hold, sleep, [&] { return shared.generation != generation; });
    }
    // Reached only after a stop, while this thread still owns the connection.
    connection.shut_down();
}

}  // namespace presence_client

PresenceClient::PresenceClient(std::shared_ptr<SharedActivity> shared, std::thread thread,
                               std::future<void> finished, std::chrono::nanoseconds stop_wait,
                               PresenceProfile profile)
    : shared_(std::move(shared)),
      thread_(std::move(thread)),
      finished_(std::move(finished)),
      stop_wait_(stop_wait),
      profile_(std::move(profile)) {}

PresenceClient::~PresenceClient() { stop(); }

void PresenceClient::stop() {
    {
        std::lock_guard hold(shared_->lock);
        shared_->stop = true;
        // The bump wakes the thread's wait even if it copied the state just before; a second call
        // bumps it again and returns at the joinable check, since the thread was already joined or
        // detached.
        ++shared_->generation;
    }
    shared_->changed.notify_all();
    // A detached thread keeps the shared state alive through its own copy of the pointer.
    if (!thread_.joinable()) return;
    // A thread that ended without its message leaves the future ready too.
    if (finished_.wait_for(stop_wait_) == std::future_status::ready)
        thread_.join();
    else
        thread_.detach();
}

std::expected<std::unique_ptr<PresenceClient>, std::string> start_with(PresenceProfile profile,
                                                                      const PresenceConfig& config,
                                                                      std::vector<std::filesystem::path> candidates,
                                                                      PresenceClock clock) {
    auto shared = std::make_shared<SharedActivity>();
    IpcConnection connection;
    connection.candidates = std::move(candidates);
    connection.limiter.updates_per_window = config.updates_per_window;
    connection.limiter.update_window = config.update_window;
    connection.limiter.update_spacing = config.update_spacing;
    connection.reconnect_initial = config.reconnect_initial;
    connection.reconnect_max = config.reconnect_max;
    // The reconnect back-off starts at its initial value.
    connection.reconnect_wait = config.reconnect_initial;
    connection.handshake_timeout = config.handshake_timeout;
    connection.exchange_timeout = config.exchange_timeout;
    connection.keepalive_interval = config.keepalive_interval;
    connection.client_id = profile.client_id;
    std::promise<void> finished;
    auto finished_future = finished.get_future();
    std::thread thread;
    // Starting the thread can throw `std::system_error`; its message becomes the error and nothing
    // is left running.
    try {
        thread = std::thread([shared, connection = std::move(connection), clock = std::move(clock),
                              finished = std::move(finished)]() mutable {
            base::name_this_thread("presence");
            presence_client::run(*shared, connection, clock);
            // The socket is closed before the owner hears of the end.
            connection = IpcConnection{};
            // The promise is fulfilled last, so a ready future in `stop` means `run` and the
            // socket's close are done.
            finished.set_value();
        });
    } catch (const std::system_error& error) {
        return std::unexpected(std::string(error.code().message()));
    }
    return std::make_unique<PresenceClient>(std::move(shared), std::move(thread), std::move(finished_future),
                                            config.stop_wait, std::move(profile));
}

std::expected<std::unique_ptr<PresenceClient>, std::string> start(PresenceProfile profile) {
    // The clock counts from this moment, so the connection's times begin near zero.
    const auto zero = std::chrono::steady_clock::now();
    return start_with(std::move(profile), PresenceConfig{}, candidate_socket_folders(runtime_folders()),
                      [zero] { return std::chrono::steady_clock::now() - zero; });
}

void set_activity(PresenceClient& client, std::optional<Activity> activity) {
    SharedActivity& shared = client.shared();
    {
        std::lock_guard hold(shared.lock);
        // An unchanged activity returns without bumping the generation, so the thread is not woken
        // for nothing.
        if (shared.wanted == activity) return;
        shared.wanted = std::move(activity);
        ++shared.generation;
    }
    shared.changed.notify_all();
}

}  // namespace morvalet::presence
