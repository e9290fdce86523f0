#include "playback/plugin_release.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "playback/bridges_for_tests.hpp"
#include "plugins/bridge.hpp"
#include "plugins/protocol/region.hpp"

namespace morvalet::feeder {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using playback_testing::started_bridge;

bool release_thread_running() {
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "plugin release") return true;
    }
    return false;
}

// Waits up to `limit` for `condition`.
template <class Condition>
bool within(std::chrono::milliseconds limit, Condition condition) {
    const auto until = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::size_t region_files() {
    std::size_t count = 0;
    const std::string prefix = "morvalet-plugin-" + std::to_string(::getpid()) + "-";
    for (const auto& entry : fs::directory_iterator(bridge::region_folder()))
        if (entry.path().filename().native().starts_with(prefix)) ++count;
    return count;
}

TEST(ReleasePlugin, ShutsAHostDownOnItsOwnThreadWithoutWaiting) {
    auto bridge = started_bridge("ignore-quit");
    ASSERT_TRUE(bridge);
    const auto start = Clock::now();
    release_plugin(std::move(bridge));
    // The host ignores quit, so shutting it down waits half a second before
    // it is killed: none of that wait falls on the caller.
    EXPECT_LT(Clock::now() - start, 250ms);
    EXPECT_TRUE(within(250ms, release_thread_running));
    EXPECT_TRUE(within(3000ms, [] { return !release_thread_running(); }));
    EXPECT_TRUE(within(2000ms, [] { return region_files() == 0; }));
}

TEST(ReleasePlugin, LeavesAHostRunningWhileAnotherHolderKeepsIt) {
    auto bridge = started_bridge("normal");
    ASSERT_TRUE(bridge);
    release_plugin(bridge);
    EXPECT_TRUE(within(2000ms, [] { return !release_thread_running(); }));
    EXPECT_EQ(bridge->status(), std::nullopt);
    EXPECT_TRUE(bridge->ask({protocol::Request::SaveState{}}, 10s));
}

TEST(PluginsNotWanted, ListsTheDevicesLeftOutInKeyOrder) {
    std::map<model::ObjectId, PluginEntry> plugins;
    plugins[{1, 3}] = {};
    plugins[{1, 1}] = {true, nullptr};
    plugins[{2, 0}] = {};
    plugins[{1, 2}] = {};
    EXPECT_EQ(plugins_not_wanted(plugins, {{1, 2}, {5, 5}}),
              (std::vector<model::ObjectId>{{1, 1}, {1, 3}, {2, 0}}));
    EXPECT_TRUE(plugins_not_wanted({}, {}).empty());
}

}  // namespace
}  // namespace morvalet::feeder
