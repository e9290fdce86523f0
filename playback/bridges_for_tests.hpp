#pragma once
// For tests: bridges to the plug-in bridge's fake host program, which
// behaves as the plug-in file's name says ("normal", "ignore-quit", …).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/hang_deadline_for_tests.hpp"
#include "plugins/bridge.hpp"

namespace morvalet::playback_testing {

// `quit_wait`: how long shutting the bridge down waits for its host to end
// after quit before it kills it.
inline std::shared_ptr<bridge::Bridge> started_bridge(
    const std::string& behaviour, std::chrono::nanoseconds quit_wait = std::chrono::milliseconds(500)) {
    using namespace std::chrono_literals;
    // A write to a host that went away fails instead of ending the tests.
    ::signal(SIGPIPE, SIG_IGN);
    bridge::BridgeLaunch launch;
    launch.host_program = std::string(MORVALET_SOURCE_DIR) + "/plugins/testdata/fake-run-host.py";
    launch.plugin_path = "/fake/" + behaviour + ".clap";
    launch.plugin_id = "fake.synth";
    launch.load_limit = base::testing::hang_deadline();
    launch.block = 256;
    launch.rate = 48000;
    launch.quit_wait = quit_wait;
    auto bridge = bridge::Bridge::start(launch);
    EXPECT_TRUE(bridge) << (bridge ? "" : describe(bridge.error()));
    return bridge ? std::move(*bridge) : nullptr;
}

}  // namespace morvalet::playback_testing
