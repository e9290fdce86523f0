// The thread "plugin audio" for a VST3 plug-in: the region loop with a
// runner that fills the event list and the parameter queues made at load.
#include <algorithm>
#include <cmath>

#include "base/thread_name.hpp"
#include "plugins/host/audio_thread.hpp"
#include "plugins/host/region_serving.hpp"
#include "plugins/host/vst3_plugin.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {

namespace {

namespace words = bridge::region_words;
using namespace vst3;

void fill_bus(Vst3BusBuffers& bus, const float* left, const float* right, std::size_t n) {
    if (bus.channels.size() == 1) {
        for (std::size_t i = 0; i < n; ++i) bus.channels[0][i] = 0.5f * (left[i] + right[i]);
    } else if (bus.channels.size() >= 2) {
        std::copy_n(left, n, bus.channels[0].begin());
        std::copy_n(right, n, bus.channels[1].begin());
    }
}

// One bit per channel (of the first 64) that holds only zeros over the chunk.
std::uint64_t silence_flags(const Vst3BusBuffers& bus, std::size_t n) {
    std::uint64_t flags = 0;
    for (std::size_t c = 0; c < bus.channels.size() && c < 64; ++c)
        if (std::all_of(bus.channels[c].begin(), bus.channels[c].begin() + static_cast<std::ptrdiff_t>(n),
                        [](float sample) { return sample == 0.0f; }))
            flags |= std::uint64_t{1} << c;
    return flags;
}

// How long a plug-in keeps being run after its input fell silent, at the
// least: a plug-in that reports no tail may still carry state across the
// silence (an envelope follower, a gate's hold) and must see that silence
// pass, or it comes back from it where it stood.
constexpr double quiet_grace_seconds = 1.0;

}  // namespace

// A point in the parameter's queue, taking the next free queue for a
// parameter not yet in this chunk; dropped when there is no room.
bool Vst3ChunkRunner::add_point(ParamID parameter, std::int32_t offset, ParamValue value) {
    ParameterChanges& changes = *side_.changes.get();
    for (std::size_t i = 0; i < queues_used_; ++i) {
        ParameterQueue& queue = changes.queue(i);
        if (queue.getParameterId() == parameter) return queue.push(offset, value);
    }
    if (queues_used_ == ParameterChanges::queue_capacity) return false;
    ParameterQueue& queue = changes.queue(queues_used_++);
    queue.reset(parameter);
    changes.set_count(queues_used_);
    return queue.push(offset, value);
}

bool Vst3ChunkRunner::note_off(std::uint32_t offset, int key, std::int32_t note_id) {
    Event event{};
    event.busIndex = 0;
    event.sampleOffset = static_cast<std::int32_t>(offset);
    event.type = Event::kNoteOffEvent;
    event.noteOff = {0, static_cast<std::int16_t>(key), 0.0f, note_id, 0.0f};
    return side_.events->push(event);
}

bool Vst3ChunkRunner::release_held_keys(std::uint32_t offset) {
    bool any = false;
    for (int key = 0; key < 128; ++key) {
        if (!held_[key]) continue;
        held_[key] = false;
        any = note_off(offset, key, -1) || any;
    }
    return any;
}

bool Vst3ChunkRunner::translate(std::uint32_t offset, std::uint8_t kind, std::uint32_t key, double value, std::uint32_t number) {
    const auto at = static_cast<std::int32_t>(offset);
    switch (kind) {
        case words::note_on: {
            // The held-key table has 128 entries; a larger key is no note.
            if (key >= 128) return false;
            Event event{};
            event.busIndex = 0;
            event.sampleOffset = at;
            event.type = Event::kNoteOnEvent;
            event.noteOn = {0, static_cast<std::int16_t>(key), 0.0f, static_cast<float>(value), 0,
                            static_cast<std::int32_t>(number)};
            if (!side_.events->push(event)) return false;
            held_[key] = true;
            return true;
        }
        case words::note_off: {
            if (key >= 128) return false;
            if (!note_off(offset, static_cast<int>(key), static_cast<std::int32_t>(number))) return false;
            held_[key] = false;
            return true;
        }
        case words::parameter_value: return add_point(number, at, value);
        case words::sustain_pedal:
            return side_.pedal.assigned && add_point(side_.pedal.parameter, at, number != 0 ? 1.0 : 0.0);
        case words::pitch_bend:
            return side_.bend.assigned &&
                   add_point(side_.bend.parameter, at, std::clamp(0.5 + value * 0.25, 0.0, 1.0));
        case words::all_notes_off:
        case words::reset: return release_held_keys(offset);
        default: return false;
    }
}

QuietRule Vst3ChunkRunner::run(ChunkBuffers& buffers, std::uint32_t n) {
    IAudioProcessor& processor = *side_.processor.get();
    if (!processing_) {
        (void)processor.setProcessing(true);
        processing_ = true;
    }
    // Edits from the plug-in's own editor; when a plug-in thread holds
    // their list right now they wait for a later chunk.
    if (side_.context->take_pending_edits(side_.taken_edits)) {
        for (const PendingEdit& edit : side_.taken_edits) (void)add_point(edit.parameter, 0, edit.value);
    }
    for (auto* buses : {&side_.inputs, &side_.outputs})
        for (Vst3BusBuffers& bus : *buses)
            for (auto& channel : bus.channels) std::fill_n(channel.begin(), n, 0.0f);
    const auto at = static_cast<std::ptrdiff_t>(buffers.at);
    if (!side_.inputs.empty())
        fill_bus(side_.inputs[0], buffers.in_left.data() + at, buffers.in_right.data() + at, n);
    if (side_.inputs.size() > 1)
        fill_bus(side_.inputs[1], buffers.side_left.data() + at, buffers.side_right.data() + at, n);
    // The silence flags tell the plug-in which channels it may skip; it
    // sets the output's flags itself.
    for (std::size_t i = 0; i < side_.input_records.size() && i < side_.inputs.size(); ++i)
        side_.input_records[i].silenceFlags = silence_flags(side_.inputs[i], n);
    for (vst3::AudioBusBuffers& record : side_.output_records) record.silenceFlags = 0;

    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = n > 2147483647u ? 0 : static_cast<std::int32_t>(n);
    data.numInputs = static_cast<std::int32_t>(side_.input_records.size());
    data.numOutputs = static_cast<std::int32_t>(side_.output_records.size());
    data.inputs = side_.input_records.data();
    data.outputs = side_.output_records.data();
    data.inputParameterChanges = side_.changes.get();
    data.inputEvents = side_.events.get();
    (void)processor.process(data);
    side_.events->clear();
    queues_used_ = 0;
    side_.changes->set_count(0);

    if (side_.outputs.empty() || side_.outputs[0].channels.empty()) {
        std::fill_n(buffers.in_left.begin() + at, n, 0.0f);
        std::fill_n(buffers.in_right.begin() + at, n, 0.0f);
    } else {
        // Packed into the ring straight from the plug-in's own channels.
        const auto& out = side_.outputs[0].channels;
        buffers.out_left = out[0].data();
        buffers.out_right = out[out.size() >= 2 ? 1 : 0].data();
    }
    if (side_.tail == kInfiniteTail) return {};
    const double grace_frames = std::ceil(side_.rate * quiet_grace_seconds);
    const auto grace = std::isfinite(grace_frames) && grace_frames > 0.0
                           ? static_cast<std::uint64_t>(std::min(grace_frames, 1e15))
                           : std::uint64_t{0};
    return {Quiet::after_tail, std::max<std::uint64_t>(side_.tail, grace)};
}


void Vst3ChunkRunner::leave() {
    if (processing_) (void)side_.processor->setProcessing(false);
    processing_ = false;
}

void serve_vst3_audio(Vst3AudioSide& side) {
    base::name_this_thread("plugin audio");
    prepare_audio_thread(side.block, side.rate);
    Vst3ChunkRunner runner(side);
    serve_region(*side.region, side.block, side.rate, *side.signals, runner);
    runner.leave();
}

}  // namespace morvalet::plugin_host
