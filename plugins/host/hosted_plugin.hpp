#pragma once
// The one loaded plug-in as the request loop sees it. The CLAP and VST3
// sides fill this in; the loop itself knows no format. Every call comes on
// the main thread, the thread CLAP and VST3 both call the main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plugins/host/host_failure.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::plugin_host {

// The request loop waits at least this long between passes while a
// plug-in needs the main thread often, and at most this long otherwise.
inline constexpr std::chrono::milliseconds short_wait_for_plugins{5};
inline constexpr std::chrono::milliseconds long_wait_for_plugins{50};
// And this long while its audio thread has slept since the last pass and
// nothing else asked for the main thread: an instance sent no audio costs
// next to nothing, and the plug-in's own news still come out within it.
inline constexpr std::chrono::milliseconds idle_wait_for_plugins{250};

class HostedPlugin {
public:
    HostedPlugin() = default;
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;
    // Releases the plug-in in its format's order: the audio thread stopped
    // and joined first, the library closed last.
    virtual ~HostedPlugin() = default;

    virtual HostResult<std::vector<std::uint8_t>> save_state() = 0;
    virtual HostStatus load_state(std::span<const std::uint8_t> state) = 0;
    // One text or none per value, in the order of the values.
    virtual HostResult<std::vector<std::optional<std::string>>> knob_texts(std::uint32_t parameter,
                                                                           std::span<const double> values) = 0;
    virtual HostStatus show_window(const protocol::Request::ShowWindow& request) = 0;
    virtual HostStatus hide_window() = 0;

    // How long the loop may wait for the next request before it serves
    // this plug-in again.
    virtual std::chrono::nanoseconds wait() = 0;
    // The main-thread work the plug-in asked for since the last pass.
    virtual void serve_main_thread() = 0;
    // The replies nobody asked for, in the order they are to be written:
    // parameter moves and gestures as they arrived, then state and window
    // news.
    virtual void take_unasked_replies(std::vector<protocol::Reply>& replies) = 0;
};

struct LoadOutcome {
    std::unique_ptr<HostedPlugin> plugin;
    protocol::Reply::Loaded loaded;
};

// Loads the plug-in a load request names, or gives the failed reply's text.
using PluginLoader = std::function<HostResult<LoadOutcome>(const protocol::Request::Load&)>;

}  // namespace morvalet::plugin_host
