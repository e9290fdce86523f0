#pragma once
// One loaded CLAP instance as the request loop holds it: its module, host
// structure, extensions, region and the receiving end of its parameter
// events; and the load that makes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ring/channel.hpp"
#include "plugins/host/audio_thread.hpp"
#include "plugins/host/clap_host.hpp"
#include "plugins/host/clap_module.hpp"
#include "plugins/host/floating_window_watch.hpp"
#include "plugins/host/hosted_plugin.hpp"
#include "plugins/protocol/protocol.hpp"
#include "plugins/protocol/region.hpp"

namespace morvalet::plugin_host {

// The extension tables the plug-in gave at load; each may be absent.
struct ClapExtensions {
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_latency_t* latency = nullptr;
    const clap_plugin_audio_ports_t* audio_ports = nullptr;
    const clap_plugin_note_ports_t* note_ports = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    const clap_plugin_timer_support_t* timer_support = nullptr;
    const clap_plugin_tail_t* tail = nullptr;
    const clap_plugin_posix_fd_support_t* posix_fd_support = nullptr;
};

class ClapPlugin final : public HostedPlugin {
public:
    ClapPlugin(ClapModule module, ring::Sender<ParameterEvent> events_sender,
               ring::Receiver<ParameterEvent> events);
    // Releases in order: the audio thread stopped and joined, the events'
    // channel dropped, the window, the activation, the instance, the region;
    // the entry and the library go last with the module.
    ~ClapPlugin() override;

    HostResult<std::vector<std::uint8_t>> save_state() override;
    HostStatus load_state(std::span<const std::uint8_t> state) override;
    HostResult<std::vector<std::optional<std::string>>> knob_texts(std::uint32_t parameter,
                                                                   std::span<const double> values) override;
    HostStatus show_window(const protocol::Request::ShowWindow& request) override;
    HostStatus hide_window() override;
    std::chrono::nanoseconds wait() override;
    void serve_main_thread() override;
    void take_unasked_replies(std::vector<protocol::Reply>& replies) override;

private:
    friend HostResult<LoadOutcome> load_clap_plugin(const protocol::Request::Load& request);

    // Declared first, so it goes last: the entry and the library outlive
    // everything the plug-in made.
    ClapModule module_;
    std::unique_ptr<ClapHost> host_ = std::make_unique<ClapHost>();
    const clap_plugin_t* plugin_ = nullptr;
    ClapExtensions extensions_;
    bool active_ = false;
    bool window_created_ = false;
    // While the window is shown: whether the plug-in took it off the screen.
    std::unique_ptr<FloatingWindowWatch> window_watch_;
    // The audio thread works on `audio_` until it is joined.
    std::unique_ptr<ClapAudioSide> audio_ = std::make_unique<ClapAudioSide>();
    std::thread audio_thread_;
    SleepWatch audio_sleep_;
    ring::Receiver<ParameterEvent> events_;
};

// The CLAP steps of a load, after the checks both formats share.
HostResult<LoadOutcome> load_clap_plugin(const protocol::Request::Load& request);

}  // namespace morvalet::plugin_host
