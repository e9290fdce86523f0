#pragma once
// Small operations of the job results pass that are useful on their own.
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "views/view_model/file_dialog_request.hpp"
#include "views/view_model/wall_clock.hpp"

namespace morvalet::studio {

// Whether at least `wait` whole seconds have passed from `since` to `now`.
// An instant in the future is never due, so a clock step backwards delays a
// timer instead of firing it.
bool whole_seconds_passed(Instant now, Instant since, std::chrono::seconds wait);

// The dialog's answer without waiting: none while it is still open. A
// dialog asked to stop, or whose sender vanished without answering, reads
// as nothing chosen.
std::optional<FileDialogAnswer> receive_file_dialog_answer(PendingFileDialog& dialog);

// Whether any of `paths`, examined without following links, is a socket.
// Paths that cannot be examined are skipped.
bool any_socket_among(const std::vector<std::filesystem::path>& paths);

}  // namespace morvalet::studio
