#include "application/home/sleep_inhibit.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/program_lookup.hpp"

namespace morvalet::sleep_inhibit {

std::expected<process::Child, std::string> start_on(std::string_view reason, std::string_view search_path) {
    constexpr std::string_view lead = "the system could not be asked not to sleep: ";
    const auto program = process::find_program("systemd-inhibit", search_path);
    if (!program) return std::unexpected(std::string(lead) + process::os_error_text(ENOENT));
    process::StartOptions options;
    options.program = *program;
    options.arguments = {"--what=sleep:idle", "--who=Morvalet", "--mode=block", "--why=" + std::string(reason), "cat"};
    options.input = process::Input::piped;
    // Its output is of no use and stays off the studio's own terminal. A
    // pipe nobody reads would stall the child once it filled.
    options.quiet = true;
    auto child = process::Child::start(options);
    if (!child) return std::unexpected(std::string(lead) + process::describe(child.error()));
    return std::move(*child);
}

std::expected<process::Child, std::string> start(std::string_view reason) {
    const char* path = std::getenv("PATH");
    return start_on(reason, path ? std::string_view(path) : std::string_view("/usr/local/bin:/usr/bin:/bin"));
}

}  // namespace morvalet::sleep_inhibit
