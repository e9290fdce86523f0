/*
 * Builds and splits the host's VST3 state blob, parses class ids, and loads a VST3 plug-in for the
 * host. A blob is the mark "MRV3", then the component state's length in 8 little-endian bytes,
 * then the component state, then the controller state up to the end. `load_vst3_plugin` opens the
 * module and finds the asked-for class by its listed id. It then makes and initialises the
 * component and finds its processor and its controller, either the component itself or a separate
 * instance. Next it connects the two, fills the audio side, and describes the parameters. It
 * starts the audio thread last. `Vst3Plugin` records through flags how far loading got, and its
 * destructor undoes those steps in reverse.
 */
#include "plugins/host/vst3_plugin.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "plugins/host/vst3_memory_stream.hpp"

namespace morvalet::plugin_host {

namespace {

using namespace vst3;

// Every blob starts with these four bytes. A blob without them is refused.
constexpr std::uint8_t blob_mark[4] = {'M', 'R', 'V', '3'};
// Four mark bytes plus eight length bytes.
constexpr std::size_t blob_header = 12;
constexpr std::int64_t largest_int32 = std::numeric_limits<std::int32_t>::max();

// UTF-16 up to the first 0, within `capacity` code units.
std::u16string_view text16_of(const char16* units, std::size_t capacity) {
    // Stops at `capacity` even without a terminating 0, so a full buffer is never read past its
    // end.
    std::size_t length = 0;
    while (length < capacity && units[length] != 0) ++length;
    return {units, length};
}

// A text whose first unit is 0 comes out empty and is reported as no text.
std::optional<std::string> text_or_none(const char16* units, std::size_t capacity) {
    std::string text = base::lossy_utf8_from_utf16(text16_of(units, capacity));
    if (text.empty()) return std::nullopt;
    return text;
}

// A value's text with the unit the plug-in tells apart from it ("10.0",
// "ms": "10.0 ms"), unless the text ends with it already.
std::string text_with_unit(std::string text, const std::string& unit) {
    // "10.0 ms" with unit "ms" is left as it is. An empty unit adds nothing.
    if (unit.empty() || text.ends_with(unit)) return text;
    return text + " " + unit;
}

// Only lower-case letters are accepted, so callers lower the character first. Any non-hex
// character gives -1.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A count above the int32 maximum gives 0 rather than a wrapped negative value.
std::int32_t clamp_count(std::size_t count) {
    return count > static_cast<std::size_t>(largest_int32) ? 0 : static_cast<std::int32_t>(count);
}

struct KeptBus {
    std::int32_t channels = 0;
    bool auxiliary = false;
};

// Buses whose information cannot be read are skipped, so the returned list may be shorter than
// `getBusCount`.
std::vector<KeptBus> audio_buses(IComponent& component, BusDirection direction) {
    std::vector<KeptBus> buses;
    const std::int32_t count = component.getBusCount(kAudio, direction);
    for (std::int32_t index = 0; index < count; ++index) {
        BusInfo info{};
        if (component.getBusInfo(kAudio, direction, index, info) != kResultOk) continue;
        buses.push_back({info.channelCount, info.busType == kAux});
    }
    return buses;
}

Vst3BusBuffers bus_buffers(std::int32_t channels, std::uint32_t block) {
    Vst3BusBuffers bus;
    // A negative channel count gives no channels. Each channel is a block of zeroed samples.
    bus.channels.assign(static_cast<std::size_t>(std::max(channels, 0)), std::vector<float>(block, 0.0f));
    // The pointers are taken only after every channel vector exists, so they stay valid while
    // those vectors are not resized.
    for (auto& channel : bus.channels) bus.pointers.push_back(channel.data());
    return bus;
}

// Each record points into its bus's pointer array. The buses must therefore outlive the records
// and must not be resized afterwards.
void describe_buses(std::vector<Vst3BusBuffers>& buses, std::vector<AudioBusBuffers>& records) {
    records.resize(buses.size());
    for (std::size_t i = 0; i < buses.size(); ++i) {
        records[i] = {};
        records[i].numChannels = clamp_count(buses[i].channels.size());
        records[i].silenceFlags = 0;
        records[i].channelBuffers32 = buses[i].pointers.data();
    }
}

}  // namespace

std::vector<std::uint8_t> make_vst3_state_blob(std::span<const std::uint8_t> component,
                                               std::span<const std::uint8_t> controller) {
    std::vector<std::uint8_t> blob(std::begin(blob_mark), std::end(blob_mark));
    const std::uint64_t length = component.size();
    // Lowest byte first: a length of 300 is stored as 2C 01 00 00 00 00 00 00.
    for (int byte = 0; byte < 8; ++byte) blob.push_back(static_cast<std::uint8_t>(length >> (8 * byte)));
    blob.insert(blob.end(), component.begin(), component.end());
    blob.insert(blob.end(), controller.begin(), controller.end());
    return blob;
}

std::optional<Vst3StateParts> split_vst3_state_blob(std::span<const std::uint8_t> blob) {
    if (blob.size() < blob_header || std::memcmp(blob.data(), blob_mark, sizeof blob_mark) != 0)
        return std::nullopt;
    std::uint64_t length = 0;
    // Reads the eight bytes back in the same order that `make_vst3_state_blob` wrote them.
    for (int byte = 0; byte < 8; ++byte) length |= std::uint64_t{blob[4 + byte]} << (8 * byte);
    // Compared against what is left, never as header + length: a length
    // near 2^64 would wrap the sum and pass.
    if (length > blob.size() - blob_header) return std::nullopt;
    // The controller part is whatever follows the component part, and it may be empty.
    return Vst3StateParts{blob.subspan(blob_header, length), blob.subspan(blob_header + length)};
}

// A parameter is hidden when it is read-only, hidden or a program change, or when its title starts
// with "MIDI CC ".
bool vst3_parameter_is_hidden(std::int32_t flags, std::u16string_view title) {
    constexpr std::int32_t hiding = ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden |
                                    ParameterInfo::kIsProgramChange;
    return (flags & hiding) != 0 || title.starts_with(u"MIDI CC ");
}

std::optional<Uid> parse_vst3_class_id(std::string_view text) {
    // Needs exactly 32 characters and accepts either case: "e7" and "E7" both give 14 × 16 + 7 =
    // 231. Any other character gives no id.
    if (text.size() != 32) return std::nullopt;
    Uid uid{};
    for (std::size_t i = 0; i < 16; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        const int high = hex_digit(lower(text[2 * i]));
        const int low = hex_digit(lower(text[2 * i + 1]));
        if (high < 0 || low < 0) return std::nullopt;
        uid.bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return uid;
}

Vst3Plugin::Vst3Plugin(Vst3Module module, ring::Receiver<ParameterEvent> events)
    : module_(std::move(module)), events_(std::move(events)) {}

// The audio thread stops first, so nothing is processed while the rest is torn down. The component
// is then switched off and the connection points are disconnected both ways. Next the handler is
// cleared and the objects are terminated: a separate controller, and the component if it was
// initialised. A controller that is the component itself is not terminated twice.
Vst3Plugin::~Vst3Plugin() {
    if (audio_thread_.joinable()) {
        // The thread is joinable only if `load_vst3_plugin` got as far as starting it.
        stop_serving(*audio_->signals, audio_thread_);
    }
    audio_.reset();
    // Replaced by an empty receiver, so the channel's receiving end is dropped before the context
    // goes.
    events_ = ring::Receiver<ParameterEvent>();
    window_.reset();
    if (active_) (void)component_->setActive(false);
    if (component_point_ && controller_point_) {
        (void)component_point_->disconnect(controller_point_.get());
        (void)controller_point_->disconnect(component_point_.get());
    }
    component_point_.reset();
    controller_point_.reset();
    if (handler_set_) (void)controller_->setComponentHandler(nullptr);
    if (controller_ && separate_controller_) (void)controller_->terminate();
    controller_.reset();
    if (initialized_) (void)component_->terminate();
    component_.reset();
    processor_.reset();
    context_.reset();
}

// The component's state is required. A controller that will not give its state just leaves the
// controller part empty.
HostResult<std::vector<std::uint8_t>> Vst3Plugin::save_state() {
    auto component_stream = MemoryStream::make();
    if (component_->getState(component_stream.get()) != kResultOk)
        return host_failure("The plugin would not give its state.");
    std::vector<std::uint8_t> controller_bytes;
    // A plug-in whose controller is the component itself stores only the component part.
    if (controller_ && separate_controller_) {
        auto controller_stream = MemoryStream::make();
        if (controller_->getState(controller_stream.get()) == kResultOk) controller_bytes = controller_stream->bytes();
    }
    return make_vst3_state_blob(component_stream->bytes(), controller_bytes);
}

HostStatus Vst3Plugin::load_state(std::span<const std::uint8_t> state) {
    const auto parts = split_vst3_state_blob(state);
    if (!parts) return host_failure("The saved state is damaged.");
    auto component_stream = MemoryStream::make(parts->component);
    if (component_->setState(component_stream.get()) != kResultOk)
        return host_failure("The plugin refused the saved state.");
    if (controller_) {
        // The stream is rewound because `setState` read it to its end. The controller sees the
        // same bytes even when it is the component itself, and its answer is ignored.
        std::int64_t position = 0;
        (void)component_stream->seek(0, IBStream::kIBSeekSet, &position);
        (void)controller_->setComponentState(component_stream.get());
    }
    // Controller state is restored only for a separate controller and only when some was saved. A
    // refusal does not fail the load.
    if (controller_ && separate_controller_ && !parts->controller.empty()) {
        auto controller_stream = MemoryStream::make(parts->controller);
        (void)controller_->setState(controller_stream.get());
    }
    return {};
}

HostResult<std::vector<std::optional<std::string>>> Vst3Plugin::knob_texts(std::uint32_t parameter,
                                                                           std::span<const double> values) {
    std::vector<std::optional<std::string>> texts;
    texts.reserve(values.size());
    for (double value : values) {
        String128 text = {};
        // Each value gets its own entry. It is no text when there is no controller, when the
        // plug-in refuses the value, or when the text it gives is empty.
        if (!controller_ || controller_->getParamStringByValue(parameter, value, text) != kResultOk) {
            texts.emplace_back();
            continue;
        }
        std::optional<std::string> told = text_or_none(text, 128);
        if (const auto unit = units_.find(parameter); told && unit != units_.end())
            told = text_with_unit(std::move(*told), unit->second);
        texts.push_back(std::move(told));
    }
    return texts;
}

HostStatus Vst3Plugin::show_window(const protocol::Request::ShowWindow& request) {
    // An open window stays as it is: not retitled, not raised.
    if (window_) return {};
    auto opened = EditorWindow::open(controller_.get(), request);
    if (!opened) return std::unexpected(std::move(opened.error()));
    window_ = std::move(*opened);
    return {};
}

HostStatus Vst3Plugin::hide_window() {
    window_.reset();
    return {};
}

void Vst3Plugin::serve_main_thread() {
    // When `serve` answers true the window is dropped, and a WindowClosed reply is owed to the
    // next `take_unasked_replies`.
    if (window_ && window_->serve()) {
        window_.reset();
        window_closed_pending_ = true;
    }
}

void Vst3Plugin::take_unasked_replies(std::vector<protocol::Reply>& replies) {
    append_parameter_replies(events_, replies);
    // `exchange` clears the flag, so the reply is sent once per close.
    if (std::exchange(window_closed_pending_, false)) replies.push_back({protocol::Reply::WindowClosed{}});
}

HostResult<LoadOutcome> load_vst3_plugin(const protocol::Request::Load& request) {
    // The channel is made first. The sender goes to the context once the audio side exists, and
    // the receiver goes to the plug-in.
    auto [sender, receiver] = ring::make_channel<ParameterEvent>();
    auto module = open_vst3_module(request.path);
    if (!module) return std::unexpected(std::move(module.error()));

    std::optional<protocol::PluginDescriptor> descriptor;
    for (auto& listed : list_vst3_classes(*module)) {
        // The class is matched by its listed id text. Parsing that text into bytes comes after,
        // for `createInstance`.
        if (listed.id == request.id) {
            descriptor = std::move(listed);
            break;
        }
    }
    if (!descriptor) return host_failure("The file no longer holds this plugin.");
    const auto cid = parse_vst3_class_id(request.id);
    if (!cid) return host_failure("The plugin's identity is damaged.");

    // From here on dropping `loaded` undoes everything done so far.
    auto loaded = std::make_unique<Vst3Plugin>(std::move(*module), std::move(receiver));
    HostContext& context = *loaded->context_.get();
    FUnknown* host = static_cast<IHostApplication*>(&context);
    IPluginFactory& factory = loaded->module_.factory();

    void* made = nullptr;
    TUID class_id;
    std::memcpy(class_id, cid->bytes, 16);
    // Asks the factory for the class as an `IComponent`. `adopt` keeps the reference that
    // `createInstance` handed back.
    if (factory.createInstance(class_id, uid_bytes(IComponent_iid), &made) != kResultOk || !made)
        return host_failure("The plugin could not be made.");
    loaded->component_ = Reference<IComponent>::adopt(static_cast<IComponent*>(made));
    IComponent& component = *loaded->component_.get();
    if (component.initialize(host) != kResultOk) return host_failure("The plugin could not be started.");
    // Set only after success, so the destructor terminates only a component that was initialised.
    loaded->initialized_ = true;

    loaded->processor_ = query<IAudioProcessor>(&component, IAudioProcessor_iid);
    if (!loaded->processor_) return host_failure("The plugin makes no sound.");
    IAudioProcessor& processor = *loaded->processor_.get();

    // The component may be its own controller. Otherwise a separate one is made from the class id
    // the component names. If neither exists, loading goes on without a controller, so there are
    // no parameters and no window.
    loaded->controller_ = query<IEditController>(&component, IEditController_iid);
    if (!loaded->controller_) {
        TUID controller_id = {};
        void* controller = nullptr;
        if (component.getControllerClassId(controller_id) == kResultOk &&
            factory.createInstance(controller_id, uid_bytes(IEditController_iid), &controller) == kResultOk &&
            controller) {
            loaded->controller_ = Reference<IEditController>::adopt(static_cast<IEditController*>(controller));
            if (loaded->controller_->initialize(host) != kResultOk) {
                // Never initialised, so never terminated: only released.
                loaded->controller_.reset();
                return host_failure("The plugin's controls could not be started.");
            }
            loaded->separate_controller_ = true;
        }
    }
    IEditController* controller = loaded->controller_.get();

    // Only a separate controller is connected. The points are kept only when both sides have one,
    // so the destructor disconnects exactly what was connected.
    if (loaded->separate_controller_) {
        auto component_point = query<IConnectionPoint>(&component, IConnectionPoint_iid);
        auto controller_point = query<IConnectionPoint>(controller, IConnectionPoint_iid);
        if (component_point && controller_point) {
            (void)component_point->connect(controller_point.get());
            (void)controller_point->connect(component_point.get());
            loaded->component_point_ = std::move(component_point);
            loaded->controller_point_ = std::move(controller_point);
        }
    }
    if (controller) {
        (void)controller->setComponentHandler(static_cast<IComponentHandler*>(&context));
        loaded->handler_set_ = true;
        auto stream = MemoryStream::make();
        // The controller is handed the component's current state, rewound to the start, so its
        // displayed values match the component.
        if (component.getState(stream.get()) == kResultOk) {
            std::int64_t position = 0;
            (void)stream->seek(0, IBStream::kIBSeekSet, &position);
            (void)controller->setComponentState(stream.get());
        }
    }

    auto region = bridge::Region::open(request.region);
    if (!region)
        return host_failure(
            fmt::format("The bridge to the studio could not be opened: {}.", bridge::describe(region.error())));
    Vst3AudioSide& audio = *loaded->audio_;
    audio.region = std::move(*region);
    context.set_parameter_events(std::move(sender));

    const auto inputs = audio_buses(component, kInput);
    const auto outputs = audio_buses(component, kOutput);
    std::vector<SpeakerArrangement> input_arrangements, output_arrangements;
    // Only a one-channel bus is asked to be mono. Any other count, for example 6, is asked to be
    // stereo.
    for (const KeptBus& bus : inputs) input_arrangements.push_back(bus.channels == 1 ? kSpeakerM : kSpeakerArrStereo);
    for (const KeptBus& bus : outputs)
        output_arrangements.push_back(bus.channels == 1 ? kSpeakerM : kSpeakerArrStereo);
    // At most the first two kept input buses are switched on, together with the first output bus
    // and the first event input when present.
    for (std::int32_t index = 0; index < 2 && static_cast<std::size_t>(index) < inputs.size(); ++index)
        (void)component.activateBus(kAudio, kInput, index, true);
    if (!outputs.empty()) (void)component.activateBus(kAudio, kOutput, 0, true);
    if (component.getBusCount(kEvent, kInput) >= 1) (void)component.activateBus(kEvent, kInput, 0, true);
    (void)processor.setBusArrangements(input_arrangements.data(), clamp_count(input_arrangements.size()),
                                       output_arrangements.data(), clamp_count(output_arrangements.size()));

    if (processor.canProcessSampleSize(kSample32) != kResultOk)
        return host_failure("The plugin does not process the studio's kind of samples.");
    ProcessSetup setup{kRealtime, kSample32,
                       static_cast<std::int32_t>(std::min<std::int64_t>(request.block, largest_int32)), request.rate};
    if (processor.setupProcessing(setup) != kResultOk)
        return host_failure("The plugin could not be made ready at this rate.");
    // `active_` is set only after success, so the destructor switches off only a component that
    // was switched on.
    if (component.setActive(true) != kResultOk) return host_failure("The plugin could not be switched on.");
    loaded->active_ = true;

    if (auto mapping = query<IMidiMapping>(controller, IMidiMapping_iid)) {
        ParamID parameter = 0;
        // The pedal and pitch-bend assignments are looked up on event bus 0, channel 0.
        if (mapping->getMidiControllerAssignment(0, 0, kCtrlSustainOnOff, parameter) == kResultOk)
            audio.pedal = {true, parameter};
        if (mapping->getMidiControllerAssignment(0, 0, kPitchBend, parameter) == kResultOk)
            audio.bend = {true, parameter};
    }
    audio.tail = processor.getTailSamples();
    // The audio side takes a processor reference of its own, apart from `processor_`.
    audio.processor = query<IAudioProcessor>(&component, IAudioProcessor_iid);
    if (!audio.processor) return host_failure("The plugin makes no sound.");
    audio.rate = request.rate;
    audio.block = request.block;
    audio.context = &context;
    // Each kept bus gets `request.block` zeroed samples per channel.
    for (const KeptBus& bus : inputs) audio.inputs.push_back(bus_buffers(bus.channels, request.block));
    for (const KeptBus& bus : outputs) audio.outputs.push_back(bus_buffers(bus.channels, request.block));
    describe_buses(audio.inputs, audio.input_records);
    describe_buses(audio.outputs, audio.output_records);
    audio.events = EventList::make(vst3_event_slots);
    audio.changes = ParameterChanges::make();

    protocol::Reply::Loaded reply;
    if (controller) {
        const std::int32_t count = controller->getParameterCount();
        for (std::int32_t index = 0; index < count; ++index) {
            ParameterInfo info{};
            if (controller->getParameterInfo(index, info) != kResultOk) continue;
            const std::u16string_view title = text16_of(info.title, 128);
            reply.parameters.push_back({
                info.id,
                base::lossy_utf8_from_utf16(title),
                std::string(),
                0.0,
                1.0,
                std::isnan(info.defaultNormalizedValue) ? 0.0 : std::clamp(info.defaultNormalizedValue, 0.0, 1.0),
                info.stepCount > 0,
                (info.flags & ParameterInfo::kCanAutomate) != 0,
                vst3_parameter_is_hidden(info.flags, title),
                info.stepCount > 0 ? static_cast<std::uint32_t>(info.stepCount) : 0,
            });
            reply.values.push_back(controller->getParamNormalized(info.id));
            // Units are kept per parameter id so that `knob_texts` can append them.
            if (std::optional<std::string> unit = text_or_none(info.units, 128))
                loaded->units_[info.id] = std::move(*unit);
        }
    }
    // Every edit the plug-in may have waiting is one per parameter and
    // gesture; room for a few per parameter keeps the audio thread's swap
    // from ever growing its buffer in practice.
    audio.taken_edits.reserve(std::max<std::size_t>(256, 4 * reply.parameters.size()));
    const bool instrument = descriptor->instrument;
    reply.descriptor = std::move(*descriptor);
    reply.latency = processor.getLatencySamples();
    reply.stateful = true;
    reply.windowed = controller != nullptr;
    if (!instrument) {
        // The input buses are listed again. The side-chain flag is set only for effects, and only
        // when a second input bus exists and is auxiliary.
        const auto again = audio_buses(component, kInput);
        reply.sidechain = again.size() >= 2 && again[1].auxiliary;
    }

    try {
        // Started last, so everything the thread reads is in place before it runs. It holds a raw
        // pointer to the audio side owned by `loaded`, and the destructor stops the thread before
        // `audio_.reset()`.
        loaded->audio_thread_ = std::thread([side = loaded->audio_.get()] { serve_vst3_audio(*side); });
    } catch (const std::system_error& error) {
        // If the thread cannot start, `loaded` is dropped on return, which undoes every earlier
        // step.
        return host_failure(fmt::format("The plugin's audio thread could not start: {}.", error.code().message()));
    }
    return LoadOutcome{std::move(loaded), std::move(reply)};
}

}  // namespace morvalet::plugin_host
