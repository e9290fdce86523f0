/*
 * Runs a detached thread that, every `watch_interval`, lists the instance folder and wakes the
 * window loop while any ".note" not marked undeletable lies there. The `UndeletableNotes` set is
 * shared through a `shared_ptr` with the window handler, which records the notes it cannot delete,
 * so that the watch stops waking the loop for them.
 */
#include "application/instance/folder_watch.hpp"

#include <dirent.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>

#include "application/instance/window_loop.hpp"
#include "base/thread_name.hpp"

namespace morvalet::instance {

namespace folder_watch {

// A sleep that a signal interrupts goes on for the rest of the time.
void sleep_through_signals(std::chrono::nanoseconds length) {
    // An absolute deadline on the monotonic clock lets an interrupted sleep resume toward the same
    // end, unaffected by changes to the wall clock.
    timespec until{};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    // Carries nanoseconds into seconds: a tv_nsec of 900,000,000 plus 250,000,000 gives
    // 1,150,000,000, so 1 second is added and 150,000,000 ns remain.
    const auto total = until.tv_nsec + length.count();
    until.tv_sec += static_cast<time_t>(total / 1'000'000'000);
    until.tv_nsec = static_cast<long>(total % 1'000'000'000);
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace folder_watch

bool folder_holds_note(const std::filesystem::path& folder, const link::UndeletableNotes& undeletable) {
    DIR* listing = ::opendir(folder.c_str());
    // A folder that cannot be listed counts as holding no note and is tried again on the next
    // tick.
    if (listing == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(listing)) {
        // A name's ending is ASCII: replacing ill-formed bytes before it
        // cannot change whether it ends in ".note".
        const std::string_view name(entry->d_name);
        if (name.ends_with(".note") && !undeletable.contains(name)) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

void watch_folder(const std::filesystem::path& folder, window_shell::Waker proxy,
                  std::shared_ptr<const link::UndeletableNotes> undeletable) {
    for (;;) {
        folder_watch::sleep_through_signals(watch_interval);
        // The loop is woken on every tick for as long as a note remains, until the handler deletes
        // it or marks it undeletable.
        if (folder_holds_note(folder, *undeletable)) application::notify_window_loop(proxy);
    }
}

base::Status<InstanceError> start_watching(std::filesystem::path folder, window_shell::Waker proxy,
                                           std::shared_ptr<const link::UndeletableNotes> undeletable) {
    try {
        // Everything is moved into the thread, and the `shared_ptr` keeps the shared set alive for
        // as long as the thread runs.
        std::thread([folder = std::move(folder), proxy = std::move(proxy), undeletable = std::move(undeletable)] {
            base::name_this_thread("morvalet-instance");
            watch_folder(folder, proxy, undeletable);
        }).detach();
    } catch (const std::system_error& error) {
        return base::fail(InstanceError{InstanceError::Kind::os, error.code().value(), {}});
    }
    return {};
}

}  // namespace morvalet::instance
