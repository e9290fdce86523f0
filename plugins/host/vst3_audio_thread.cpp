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

struct Vst3Runner {
    Vst3AudioSide& side;
    bool processing = false;
    bool held[128] = {};
    std::size_t queues_used = 0;

    void idle() {}

    // A point in the parameter's queue, taking the next free queue for a
    // parameter not yet in this chunk; dropped when there is no room.
    bool add_point(ParamID parameter, std::int32_t offset, ParamValue value) {
        ParameterChanges& changes = *side.changes.get();
        for (std::size_t i = 0; i < queues_used; ++i) {
            ParameterQueue& queue = changes.queue(i);
            if (queue.getParameterId() == parameter) return queue.push(offset, value);
        }
        if (queues_used == ParameterChanges::queue_capacity) return false;
        ParameterQueue& queue = changes.queue(queues_used++);
        queue.reset(parameter);
        changes.set_count(queues_used);
        return queue.push(offset, value);
    }

    bool note_off(std::uint32_t offset, int key, std::int32_t note_id) {
        Event event{};
        event.busIndex = 0;
        event.sampleOffset = static_cast<std::int32_t>(offset);
        event.type = Event::kNoteOffEvent;
        event.noteOff = {0, static_cast<std::int16_t>(key), 0.0f, note_id, 0.0f};
        return side.events->push(event);
    }

    bool release_held_keys(std::uint32_t offset) {
        bool any = false;
        for (int key = 0; key < 128; ++key) {
            if (!held[key]) continue;
            held[key] = false;
            any = note_off(offset, key, -1) || any;
        }
        return any;
    }

    bool translate(std::uint32_t offset, std::uint8_t kind, std::uint32_t key, double value, std::uint32_t number) {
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
                if (!side.events->push(event)) return false;
                held[key] = true;
                return true;
            }
            case words::note_off: {
                if (key >= 128) return false;
                if (!note_off(offset, static_cast<int>(key), static_cast<std::int32_t>(number))) return false;
                held[key] = false;
                return true;
            }
            case words::parameter_value: return add_point(number, at, value);
            case words::sustain_pedal:
                return side.pedal.assigned && add_point(side.pedal.parameter, at, number != 0 ? 1.0 : 0.0);
            case words::pitch_bend:
                return side.bend.assigned &&
                       add_point(side.bend.parameter, at, std::clamp(0.5 + value * 0.25, 0.0, 1.0));
            case words::all_notes_off:
            case words::reset: return release_held_keys(offset);
            default: return false;
        }
    }

    QuietRule run(ChunkBuffers& buffers, std::uint32_t n) {
        IAudioProcessor& processor = *side.processor.get();
        if (!processing) {
            (void)processor.setProcessing(true);
            processing = true;
        }
        // Edits from the plug-in's own editor; when a plug-in thread holds
        // their list right now they wait for a later chunk.
        if (side.context->take_pending_edits(side.taken_edits)) {
            for (const PendingEdit& edit : side.taken_edits) (void)add_point(edit.parameter, 0, edit.value);
        }
        for (auto* buses : {&side.inputs, &side.outputs})
            for (Vst3BusBuffers& bus : *buses)
                for (auto& channel : bus.channels) std::fill_n(channel.begin(), n, 0.0f);
        if (!side.inputs.empty()) fill_bus(side.inputs[0], buffers.in_left.data(), buffers.in_right.data(), n);
        if (side.inputs.size() > 1)
            fill_bus(side.inputs[1], buffers.side_left.data(), buffers.side_right.data(), n);

        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = n > 2147483647u ? 0 : static_cast<std::int32_t>(n);
        data.numInputs = static_cast<std::int32_t>(side.input_records.size());
        data.numOutputs = static_cast<std::int32_t>(side.output_records.size());
        data.inputs = side.input_records.data();
        data.outputs = side.output_records.data();
        data.inputParameterChanges = side.changes.get();
        data.inputEvents = side.events.get();
        (void)processor.process(data);
        side.events->clear();
        queues_used = 0;
        side.changes->set_count(0);

        if (side.outputs.empty() || side.outputs[0].channels.empty()) {
            std::fill_n(buffers.in_left.begin(), n, 0.0f);
            std::fill_n(buffers.in_right.begin(), n, 0.0f);
        } else {
            const auto& out = side.outputs[0].channels;
            std::copy_n(out[0].begin(), n, buffers.in_left.begin());
            std::copy_n(out[out.size() >= 2 ? 1 : 0].begin(), n, buffers.in_right.begin());
        }
        if (side.tail == kInfiniteTail) return {};
        return {Quiet::after_tail, side.tail};
    }
};

}  // namespace

void serve_vst3_audio(Vst3AudioSide& side) {
    base::name_this_thread("plugin audio");
    prepare_audio_thread(side.block, side.rate);
    Vst3Runner runner{side};
    serve_region(*side.region, side.block, *side.stop, runner);
    if (runner.processing) (void)side.processor->setProcessing(false);
}

}  // namespace morvalet::plugin_host
