#pragma once
// For tests: bridges to the feeder jobs' fake host, whose plug-in file name
// says how it behaves and which notes every request beside that file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "plugins/bridge.hpp"

namespace morvalet::playback_testing {

inline bridge::BridgeLaunch job_host_launch(const std::filesystem::path& folder, const std::string& behaviour) {
    using namespace std::chrono_literals;
    // A write to a host that went away fails instead of ending the tests.
    ::signal(SIGPIPE, SIG_IGN);
    bridge::BridgeLaunch launch;
    launch.host_program = std::string(MORVALET_TESTDATA) + "/fake-job-host.py";
    launch.plugin_path = (folder / (behaviour + ".clap")).string();
    launch.plugin_id = "fake.synth";
    launch.load_limit = base::testing::hang_deadline();
    launch.block = 256;
    launch.rate = 48000;
    return launch;
}

inline std::shared_ptr<bridge::Bridge> job_host(const std::filesystem::path& folder, const std::string& behaviour) {
    auto bridge = bridge::Bridge::start(job_host_launch(folder, behaviour));
    EXPECT_TRUE(bridge) << (bridge ? "" : describe(bridge.error()));
    return bridge ? std::move(*bridge) : nullptr;
}

// The requests the host of `behaviour` noted so far, one a line.
inline std::string host_noted(const std::filesystem::path& folder, const std::string& behaviour) {
    std::ifstream in((folder / (behaviour + ".clap.log")).string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// Waits until the host noted that it was told to quit; false at the hang
// deadline.
inline bool host_quits(const std::filesystem::path& folder, const std::string& behaviour) {
    return base::testing::eventually(
        [&] { return host_noted(folder, behaviour).find("quit") != std::string::npos; }, std::chrono::milliseconds(20));
}

}  // namespace morvalet::playback_testing
