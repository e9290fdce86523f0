#pragma once
// For tests: testdata/file_server.py serving one folder on 127.0.0.1 as a
// child process, stopped when the object goes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "network/client.hpp"
#include "platform/process/process.hpp"

namespace morvalet::announcements::testing {

class FileServer {
public:
    explicit FileServer(const std::filesystem::path& folder) {
        auto child = process::Child::start(
            {.program = "/usr/bin/python3",
             .arguments = {std::string(MORVALET_SOURCE_DIR) + "/announcements/testdata/file_server.py", folder.string()},
             .pipe_output = true});
        if (!child) std::abort();
        child_ = std::move(*child);
        base::UniqueFd output = child_.take_output();
        std::string line;
        char c = 0;
        while (::read(output.get(), &c, 1) == 1 && c != '\n') line += c;
        if (line.empty()) std::abort();
        port_ = std::stoi(line);
    }
    ~FileServer() {
        (void)child_.kill();
        (void)child_.wait();
    }
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // How many files were asked for so far.
    int requests() const {
        auto answer = network::get_with_limit(*network::new_client(), base() + "/count", 100);
        return answer ? std::stoi(*answer) : -1;
    }

private:
    process::Child child_;
    int port_ = 0;
};

}  // namespace morvalet::announcements::testing
