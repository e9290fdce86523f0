#include "application/dialogs/failure_message.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "platform/process/process.hpp"

namespace morvalet::dialogs {

namespace failure_message {

// The program of that name in the folders of PATH, as the shell would find
// it; none when PATH names none.
std::optional<std::string> find_on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::string_view folders(path);
    for (;;) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            std::string candidate = std::string(folder) + "/" + std::string(name);
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

// Runs the dialog program with its arguments, passed as they are (no shell
// reads them), and waits for the person to close the box.
bool shown_by(std::string_view name, std::vector<std::string> arguments) {
    std::optional<std::string> program = find_on_path(name);
    if (!program) return false;
    auto child = process::Child::start({*program, std::move(arguments), process::Input::null_device, false, false});
    if (!child) return false;
    auto end = child->wait();
    return end && end->success();
}

}  // namespace failure_message

bool show_failure_message(std::string_view title, std::string_view body) {
    using failure_message::shown_by;
    const std::string title_text(title);
    const std::string body_text(body);
    if (shown_by("zenity", {"--error", "--no-markup", "--title=" + title_text, "--text=" + body_text})) return true;
    if (shown_by("kdialog", {"--title", title_text, "--error", body_text})) return true;
    fmt::print(stderr, "{}\n\n{}\n", title_text, body_text);
    std::fflush(stderr);
    return false;
}

}  // namespace morvalet::dialogs
