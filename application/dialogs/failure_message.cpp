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
#include "platform/process/program_lookup.hpp"

namespace morvalet::dialogs {

namespace failure_message {

// Runs the dialog program with its arguments, passed as they are (no shell
// reads them), and waits for the person to close the box.
bool shown_by(std::string_view name, std::vector<std::string> arguments) {
    std::optional<std::string> program = process::find_program(name);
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
