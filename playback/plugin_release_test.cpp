/*
 * Checks release_plugin from outside the bridge by reading /proc. Thread names show the detached
 * "plugin release" thread coming and going, and the process table finds the fake host child. The
 * bridge's region files show nothing is left. Every wait polls until the hang deadline.
 */
#include "playback/plugin_release.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "playback/bridges_for_tests.hpp"
#include "plugins/bridge.hpp"
#include "plugins/protocol/region.hpp"

namespace morvalet::feeder {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using playback_testing::started_bridge;

// The kernel keeps at most 15 characters of a thread name, and "plugin release" has 14, so an
// exact match works.
bool release_thread_running() {
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "plugin release") return true;
    }
    return false;
}

// Waits for `condition`; false when the hang deadline passed first.
template <class Condition>
bool eventually(Condition condition) {
    return base::testing::eventually(condition, 2ms);
}

std::size_t region_files() {
    std::size_t count = 0;
    // Only files named after this process's pid count, so other processes using the same folder do
    // not.
    const std::string prefix = "morvalet-plugin-" + std::to_string(::getpid()) + "-";
    for (const auto& entry : fs::directory_iterator(bridge::region_folder()))
        if (entry.path().filename().native().starts_with(prefix)) ++count;
    return count;
}

// The processes this process started that run the fake host program.
std::set<pid_t> fake_hosts() {
    std::set<pid_t> hosts;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The parent is the second field after the parenthesised name.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        // Zombies are skipped, so a killed host that is not yet reaped no longer counts.
        if (!(fields >> state >> parent) || parent != ::getpid() || state == 'Z') continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        const std::string words((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        if (words.find("fake-run-host") != std::string::npos) hosts.insert(std::stoi(name));
    }
    return hosts;
}

TEST(ReleasePlugin, ShutsAHostDownOnItsOwnThreadWithoutWaiting) {
    const std::set<pid_t> before = fake_hosts();
    // The host ignores quit, and shutting it down waits 20 s before it
    // kills it: the test ends that wait itself by killing the host.
    auto bridge = started_bridge("ignore-quit", 20s);
    ASSERT_TRUE(bridge);
    std::vector<pid_t> started;
    // The difference from the hosts running before isolates the one this bridge started.
    std::ranges::set_difference(fake_hosts(), before, std::back_inserter(started));
    ASSERT_EQ(started.size(), 1u);

    release_plugin(std::move(bridge));
    // Back at once: the host still runs, so the shutdown is not the
    // caller's.
    EXPECT_EQ(::kill(started[0], 0), 0);
    EXPECT_TRUE(eventually(release_thread_running)) << "the shutdown waits on a thread of its own";

    ASSERT_EQ(::kill(started[0], SIGKILL), 0);
    EXPECT_TRUE(eventually([] { return !release_thread_running(); }));
    EXPECT_EQ(region_files(), 0u) << "nothing of the plug-in is left";
}

TEST(ReleasePlugin, LeavesAHostRunningWhileAnotherHolderKeepsIt) {
    auto bridge = started_bridge("normal");
    ASSERT_TRUE(bridge);
    // The bridge is passed by copy, so the test keeps a holder and the release thread's drop is
    // not the last.
    release_plugin(bridge);
    EXPECT_TRUE(eventually([] { return !release_thread_running(); }));
    EXPECT_EQ(bridge->status(), std::nullopt);
    // The bridge still answers a request afterwards, so its host was not shut down.
    EXPECT_TRUE(bridge->ask({protocol::Request::SaveState{}}, base::testing::hang_deadline()));
}

TEST(PluginsNotWanted, ListsTheDevicesLeftOutInKeyOrder) {
    std::map<model::ObjectId, PluginEntry> plugins;
    plugins[{1, 3}] = {};
    plugins[{1, 1}] = {true, nullptr};
    plugins[{2, 0}] = {};
    plugins[{1, 2}] = {};
    // Entry contents play no part, only keys. The wanted but absent {5, 5} is ignored, and {1, 2}
    // alone is left out of the result.
    EXPECT_EQ(plugins_not_wanted(plugins, {{1, 2}, {5, 5}}),
              (std::vector<model::ObjectId>{{1, 1}, {1, 3}, {2, 0}}));
    EXPECT_TRUE(plugins_not_wanted({}, {}).empty());
}

}  // namespace
}  // namespace morvalet::feeder
