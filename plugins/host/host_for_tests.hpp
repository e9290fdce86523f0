#pragma once
// For the tests of this folder: runs the real host program as a child with
// piped standard streams, and judges its lines with jq.
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process/process.hpp"
#include "plugins/bridge.hpp"

namespace morvalet::plugin_host_testing {

struct HostRun {
    std::string output;
    std::string error;
    process::ExitStatus status;
};

inline std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

enum class Input { closed_after_writing, kept_open };

// Starts `program` with `arguments`, writes `input` and closes standard
// input (or keeps it open until the child ended), then collects both
// outputs until the child ends. The outputs are small, so reading them one
// after the other cannot stall the child.
inline HostRun run_program(const std::string& program, std::vector<std::string> arguments,
                           const std::string& input, Input after = Input::closed_after_writing) {
    auto child = process::Child::start(
        {program, std::move(arguments), process::Input::piped, true, true});
    if (!child) {
        ADD_FAILURE() << "cannot start " << program << ": " << process::describe(child.error());
        return {};
    }
    base::UniqueFd in = child->take_input();
    // A host that ended early makes this write fail; SIGPIPE is ignored.
    (void)process::write_all(in.get(), input);
    if (after == Input::closed_after_writing) in = base::UniqueFd();
    base::UniqueFd out = child->take_output();
    base::UniqueFd err = child->take_error();
    HostRun run;
    run.output = read_all(out.get());
    run.error = read_all(err.get());
    auto status = child->wait();
    if (status) run.status = *status;
    return run;
}

inline HostRun run_host(std::vector<std::string> arguments, const std::string& input = "",
                        Input after = Input::closed_after_writing) {
    return run_program(MORVALET_PLUGIN_HOST_PROGRAM, std::move(arguments), input, after);
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// jq reads `line` as one JSON value and writes it back compact: the same
// text when the host wrote it compact.
inline std::string jq_compact(const std::string& line) {
    HostRun judged = run_program("/usr/bin/jq", {"-c", "."}, line + "\n");
    if (!judged.status.success()) return "jq refused: " + judged.error;
    if (judged.output.ends_with('\n')) judged.output.pop_back();
    return judged.output;
}

// What starts the real host on a CLAP plug-in of the test module `module`
// (a file name in the test plug-ins' folder), at 48000 Hz.
inline bridge::BridgeLaunch clap_launch(const std::string& module, const std::string& id, std::uint64_t block) {
    bridge::BridgeLaunch launch;
    launch.host_program = MORVALET_PLUGIN_HOST_PROGRAM;
    launch.plugin_path = std::string(MORVALET_TEST_CLAP_FOLDER) + "/" + module;
    launch.plugin_id = id;
    launch.block = block;
    launch.rate = 48000;
    return launch;
}

}  // namespace morvalet::plugin_host_testing
