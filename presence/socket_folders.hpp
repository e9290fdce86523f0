#pragma once
// Where the chat client's socket may be: the user's runtime and temporary
// folders, and in them the folders the client's sandboxed packages use.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvalet::presence {

// XDG_RUNTIME_DIR, TMPDIR, TMP and TEMP as they are set, then /tmp; values
// that are empty or not absolute are passed over, and a folder already
// listed (compared component by component, so /tmp/ is /tmp) is not
// repeated.
std::vector<std::filesystem::path> runtime_folders();
// The same with the environment read through `variable` (none: unset).
std::vector<std::filesystem::path> runtime_folders_from(
    const std::function<std::optional<std::string>(const char*)>& variable);

// Every socket path the client tries, in the order it tries them: for each
// folder, for each digit 0 to 9, the folder itself and then each package's
// subfolder.
std::vector<std::filesystem::path> candidate_socket_folders(const std::vector<std::filesystem::path>& folders);

}  // namespace morvalet::presence
