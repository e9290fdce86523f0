#pragma once
// Tests judge their output with outside programs (ffprobe, b3sum, find):
// this runs one shell command and gives what it wrote on standard output.
#include <stdio.h>

#include <cstddef>
#include <string>

namespace morvalet::base::testing {

// Empty when the shell could not be started.
inline std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
    return out;
}

}  // namespace morvalet::base::testing
