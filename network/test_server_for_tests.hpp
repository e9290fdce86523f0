#pragma once
// For tests: the Python test server of testdata/server.py (or another
// script of the source tree that prints its port first) as a child process
// on 127.0.0.1, stopped when the object goes.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process/process.hpp"
#include "platform/process/test_servers_for_tests.hpp"

namespace morvalet::network::testing {

class TestServer {
public:
    explicit TestServer(std::vector<std::string> extra = {}) : TestServer("network/testdata/server.py", std::move(extra)) {}
    // `script` relative to the source tree.
    TestServer(const std::string& script, std::vector<std::string> extra) {
        std::vector<std::string> arguments{std::string(MORVALET_SOURCE_DIR) + "/" + script};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        auto child = process::Child::start({.program = "/usr/bin/python3",
                                            .arguments = std::move(arguments),
                                            .pipe_output = true});
        if (!child) std::abort();
        child_ = std::move(*child);
        // The port line says it listens.
        base::UniqueFd output = child_.take_output();
        const auto line = process::testing::readiness_line(output.get());
        if (!line || line->empty()) std::abort();
        port_ = std::stoi(*line);
    }
    ~TestServer() {
        (void)child_.kill();
        (void)child_.wait();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    std::string address(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    process::Child child_;
    int port_ = 0;
};

}  // namespace morvalet::network::testing
