#pragma once
// One loaded VST3 instance as the request loop holds it: its module, the
// component with its audio processor, the edit controller when there is
// one, the host context they share, and the region's audio side; and the
// load that makes it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/ring/channel.hpp"
#include "plugins/host/editor_window.hpp"
#include "plugins/host/hosted_plugin.hpp"
#include "plugins/host/region_serving.hpp"
#include "plugins/host/vst3_host_context.hpp"
#include "plugins/host/vst3_module.hpp"
#include "plugins/host/vst3_process_lists.hpp"
#include "plugins/host/vst3_reference.hpp"
#include "plugins/protocol/protocol.hpp"
#include "plugins/protocol/region.hpp"

namespace morvalet::plugin_host {

// One bus's channels, each `block` zeroed samples, and the pointer array
// its AudioBusBuffers record lends the plug-in.
struct Vst3BusBuffers {
    std::vector<std::vector<float>> channels;
    std::vector<float*> pointers;
};

// A MIDI controller the plug-in maps onto one of its parameters.
struct Vst3MidiAssignment {
    bool assigned = false;
    vst3::ParamID parameter = 0;
};

// Events one chunk hands a VST3 plug-in at most; more are passed over.
inline constexpr std::size_t vst3_event_slots = 1024;

// Everything the audio thread uses, made at load so the thread allocates
// nothing per chunk.
struct Vst3AudioSide {
    std::optional<bridge::Region> region;
    double rate = 0.0;
    std::uint32_t block = 0;
    std::shared_ptr<ServingSignals> signals = std::make_shared<ServingSignals>();
    // The thread's own reference, released with the side.
    vst3::Reference<vst3::IAudioProcessor> processor;
    vst3::HostContext* context = nullptr;
    std::vector<Vst3BusBuffers> inputs;
    std::vector<Vst3BusBuffers> outputs;
    std::vector<vst3::AudioBusBuffers> input_records;
    std::vector<vst3::AudioBusBuffers> output_records;
    vst3::Reference<vst3::EventList> events;
    vst3::Reference<vst3::ParameterChanges> changes;
    // Reserved at load with room for every edit the thread takes at once.
    std::vector<vst3::PendingEdit> taken_edits;
    Vst3MidiAssignment pedal;
    Vst3MidiAssignment bend;
    std::uint32_t tail = 0;
};

// The parts of a saved state blob: "MRV3", the component state's length
// N as unsigned 64-bit little-endian, N component bytes, then the
// controller's bytes.
struct Vst3StateParts {
    std::span<const std::uint8_t> component;
    std::span<const std::uint8_t> controller;
};

std::vector<std::uint8_t> make_vst3_state_blob(std::span<const std::uint8_t> component,
                                               std::span<const std::uint8_t> controller);
// None when the blob is short, carries another mark, or claims more
// component bytes than it holds.
std::optional<Vst3StateParts> split_vst3_state_blob(std::span<const std::uint8_t> blob);

// Whether a parameter is kept from the studio's lists: read-only, hidden
// and program-change parameters, and the stand-ins plug-ins make for MIDI
// controllers, titled "MIDI CC " and a number.
bool vst3_parameter_is_hidden(std::int32_t flags, std::u16string_view title);

class Vst3Plugin final : public HostedPlugin {
public:
    Vst3Plugin(Vst3Module module, ring::Receiver<ParameterEvent> events);
    // Releases in order: the audio thread stopped and joined, the component
    // switched off, the connection undone, the handler cleared, a separate
    // controller terminated, the controller and the component released; the
    // host context, the factory and the library go last.
    ~Vst3Plugin() override;

    HostResult<std::vector<std::uint8_t>> save_state() override;
    HostStatus load_state(std::span<const std::uint8_t> state) override;
    HostResult<std::vector<std::optional<std::string>>> knob_texts(std::uint32_t parameter,
                                                                   std::span<const double> values) override;
    HostStatus show_window(const protocol::Request::ShowWindow& request) override;
    HostStatus hide_window() override;
    std::chrono::nanoseconds wait() override {
        if (window_) return short_wait_for_plugins;
        return audio_->region && audio_sleep_.asleep_since_last_look(*audio_->region) ? idle_wait_for_plugins
                                                                                      : long_wait_for_plugins;
    }
    void serve_main_thread() override;
    void take_unasked_replies(std::vector<protocol::Reply>& replies) override;

private:
    friend HostResult<LoadOutcome> load_vst3_plugin(const protocol::Request::Load& request);

    // Declared first, so it goes last: the factory and the library outlive
    // everything the plug-in made.
    Vst3Module module_;
    vst3::Reference<vst3::HostContext> context_ = vst3::HostContext::make();
    vst3::Reference<vst3::IComponent> component_;
    bool initialized_ = false;
    vst3::Reference<vst3::IAudioProcessor> processor_;
    vst3::Reference<vst3::IEditController> controller_;
    bool separate_controller_ = false;
    vst3::Reference<vst3::IConnectionPoint> component_point_;
    vst3::Reference<vst3::IConnectionPoint> controller_point_;
    bool handler_set_ = false;
    bool active_ = false;
    // The unit each parameter's value is told in, where it names one.
    std::map<std::uint32_t, std::string> units_;
    std::unique_ptr<Vst3AudioSide> audio_ = std::make_unique<Vst3AudioSide>();
    std::thread audio_thread_;
    SleepWatch audio_sleep_;
    ring::Receiver<ParameterEvent> events_;
    // At most one editor window, closed before anything of the plug-in is
    // released.
    std::unique_ptr<EditorWindow> window_;
    bool window_closed_pending_ = false;
};

// The class id a load request names, read from its 32 hexadecimal digits.
std::optional<vst3::Uid> parse_vst3_class_id(std::string_view text);

// The VST3 steps of a load, after the checks both formats share.
HostResult<LoadOutcome> load_vst3_plugin(const protocol::Request::Load& request);

// What the region loop runs a VST3 plug-in with, chunk by chunk, on the
// audio thread: it neither allocates nor waits.
class Vst3ChunkRunner {
public:
    explicit Vst3ChunkRunner(Vst3AudioSide& side) : side_(side) {}

    void idle() {}
    // One region event into the event list or a parameter queue; true when
    // it reached the plug-in.
    bool translate(std::uint32_t offset, std::uint8_t kind, std::uint32_t key, double value, std::uint32_t number);
    bool takes_sidechain() const { return side_.inputs.size() > 1; }
    // Processes n frames of `buffers`, leaving the output as ChunkBuffers
    // says.
    QuietRule run(ChunkBuffers& buffers, std::uint32_t n);
    // Switches processing off if a chunk switched it on.
    void leave();

private:
    bool add_point(vst3::ParamID parameter, std::int32_t offset, vst3::ParamValue value);
    bool note_off(std::uint32_t offset, int key, std::int32_t note_id);
    bool release_held_keys(std::uint32_t offset);

    Vst3AudioSide& side_;
    bool processing_ = false;
    bool held_[128] = {};
    std::size_t queues_used_ = 0;
};

// The thread "plugin audio" for a VST3 plug-in; returns once the stop flag
// is set or the studio stopped the region.
void serve_vst3_audio(Vst3AudioSide& side);

}  // namespace morvalet::plugin_host
