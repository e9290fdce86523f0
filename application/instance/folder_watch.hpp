#pragma once
// The running studio's watch over its instance folder: every 250 ms it looks
// for a hand-over note and, while one lies there, wakes the window loop. It
// never reads or deletes notes; the window handler does (link::read_handed_over_notes).
#include <chrono>
#include <filesystem>
#include <memory>

#include "application/instance/handed_over_notes.hpp"
#include "application/instance/instance_error.hpp"
#include "base/result.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::instance {

inline constexpr std::chrono::milliseconds watch_interval{250};

// Whether an entry of the folder is a note (a name ending in ".note") that
// is not among the `undeletable` ones; false when the folder cannot be listed.
bool folder_holds_note(const std::filesystem::path& folder, const link::UndeletableNotes& undeletable);

// The body of the thread "morvalet-instance"; never returns.
[[noreturn]] void watch_folder(const std::filesystem::path& folder, window_shell::Waker proxy,
                               std::shared_ptr<const link::UndeletableNotes> undeletable);

// Starts watch_folder on the named, detached thread "morvalet-instance".
base::Status<InstanceError> start_watching(std::filesystem::path folder, window_shell::Waker proxy,
                                           std::shared_ptr<const link::UndeletableNotes> undeletable);

}  // namespace morvalet::instance
