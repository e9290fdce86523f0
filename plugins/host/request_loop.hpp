#pragma once
// The run mode: one host process serves one bridge over its standard input
// and output. The main thread runs the loop and makes every main-thread
// call into the plug-in; the thread "requests" reads standard input.
#include <chrono>
#include <cstdio>
#include <functional>

#include "platform/ring/channel.hpp"
#include "plugins/host/hosted_plugin.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::plugin_host {

inline constexpr std::chrono::milliseconds short_wait = short_wait_for_plugins;
inline constexpr std::chrono::milliseconds long_wait = long_wait_for_plugins;

inline constexpr const char* host_could_not_start_text = "The host process could not start.";
inline constexpr const char* no_plugin_text = "No plugin is loaded.";
inline constexpr const char* already_holding_text = "This process already holds a plugin.";
inline constexpr const char* damaged_state_text = "The saved state is damaged.";

// Starts `body` on a thread of its own that nobody joins; false when no
// thread could be started.
using ThreadStarter = std::function<bool(std::function<void()> body)>;

struct RunSeams {
    ThreadStarter start_thread;
    PluginLoader load;
};
// A real detached thread, and the loader of both formats.
RunSeams standard_seams();

// Returns after quit, at the end of standard input, or at once when the
// reading thread cannot be started.
void run_requests(RunSeams seams = standard_seams());

// The reading thread's body: each line of `input` that reads as a request
// goes to the loop; then quit. Holds the stream's lock throughout. A line
// longer than `longest` ends reading, with a diagnostic line on standard
// error.
void read_requests(ring::Sender<protocol::Request> requests, std::FILE* input,
                   std::size_t longest = protocol::longest_line);

// One request other than quit, answered. `plugin` is the one held, if any;
// a successful load fills it.
protocol::Reply answer_request(const protocol::Request& request, std::unique_ptr<HostedPlugin>& plugin,
                               const PluginLoader& load);

}  // namespace morvalet::plugin_host
