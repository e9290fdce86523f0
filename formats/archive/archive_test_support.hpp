/*
 * Helpers for the archive tests: write and read whole files as raw bytes, and run a shell command
 * to collect its standard output and exit status.
 */
#pragma once
// Temporary folders and outside programs for the archive tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::archive::testing {

using base::testing::TemporaryFolder;

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Run {
    int status = -1;
    std::string output;
};

// Runs a shell command and gives its exit status and standard output.
inline Run run(const std::string& command) {
    Run result;
    FILE* pipe = popen(command.c_str(), "r");
    // When the shell cannot be started, status stays -1 and output stays empty.
    if (!pipe) return result;
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    int status = pclose(pipe);
    // A command ended by a signal also reports -1, so a test cannot tell it from a failed start.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace morvalet::archive::testing
