#include "application/home/sleep_inhibit.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace morvalet::sleep_inhibit {

std::optional<std::string> find_on_search_path(std::string_view program, std::string_view search_path) {
    if (program.find('/') != std::string_view::npos) return std::string(program);
    std::size_t start = 0;
    while (start <= search_path.size()) {
        std::size_t end = search_path.find(':', start);
        if (end == std::string_view::npos) end = search_path.size();
        std::string folder(search_path.substr(start, end - start));
        // An empty entry stands for the working folder, which is never
        // searched here: a program must not come from wherever the studio
        // happened to be started.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = folder + "/" + std::string(program);
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::expected<process::Child, std::string> start_on(std::string_view reason, std::string_view search_path) {
    constexpr std::string_view lead = "the system could not be asked not to sleep: ";
    const auto program = find_on_search_path("systemd-inhibit", search_path);
    if (!program) return std::unexpected(std::string(lead) + process::os_error_text(ENOENT));
    process::StartOptions options;
    options.program = *program;
    options.arguments = {"--what=sleep:idle", "--who=Morvalet", "--mode=block", "--why=" + std::string(reason), "cat"};
    options.input = process::Input::piped;
    // Nothing is ever read from these: they only keep the child's output
    // off the studio's own terminal.
    options.pipe_output = true;
    options.pipe_error = true;
    auto child = process::Child::start(options);
    if (!child) return std::unexpected(std::string(lead) + process::describe(child.error()));
    return std::move(*child);
}

std::expected<process::Child, std::string> start(std::string_view reason) {
    const char* path = std::getenv("PATH");
    return start_on(reason, path ? std::string_view(path) : std::string_view("/usr/local/bin:/usr/bin:/bin"));
}

}  // namespace morvalet::sleep_inhibit
