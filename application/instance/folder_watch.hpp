#pragma once
// The running studio's watch over its instance folder: every 250 ms it looks
// for a hand-over note and, while one lies there, wakes the window loop. It
// never reads or deletes notes; the window handler does (link::read_handed_over_notes).
#include <chrono>
#include <filesystem>

#include "application/instance/instance_error.hpp"
#include "base/result.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::instance {

inline constexpr std::chrono::milliseconds watch_interval{250};

// Whether an entry of the folder is a note (a name ending in ".note"); false
// when the folder cannot be listed.
bool folder_holds_note(const std::filesystem::path& folder);

// The body of the thread "morvalet-instance"; never returns.
[[noreturn]] void watch_folder(const std::filesystem::path& folder, window_shell::Waker proxy);

// Starts watch_folder on the named, detached thread "morvalet-instance".
base::Status<InstanceError> start_watching(std::filesystem::path folder, window_shell::Waker proxy);

}  // namespace morvalet::instance
