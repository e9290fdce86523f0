#pragma once
// For tests: instruments that show what the engine hands them, and a way to
// put tracks into an engine without a playback plan.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "devices/kernel.hpp"
#include "engine/engine.hpp"
#include "graph/routing.hpp"

namespace morvalet::engine::testing {

struct ReceivedEvent {
    std::uint64_t frame = 0;  // since the kernel's first render
    devices::TimedNoteEvent event;
};

struct SetParameter {
    std::uint64_t frame = 0;  // frames rendered before it
    std::uint32_t number = 0;
    double value = 0.0;
    bool renewed = false;  // given anew (renew_parameter)
};

// Writes `level` to both channels and keeps everything it is given: each
// event at its frame, each call's length, each parameter. Keeps its song
// notes sounding until their note-off, so the engine's note ends show.
// The lists are reserved so that recording allocates nothing.
class RecordingInstrument final : public devices::Kernel {
public:
    RecordingInstrument() {
        events.reserve(4096);
        calls.reserve(4096);
        ends.reserve(4096);
        parameters.reserve(4096);
        sounding.reserve(256);
    }

    bool set_parameter(std::uint32_t number, devices::KernelValue value) override {
        if (parameters.size() < parameters.capacity())
            parameters.push_back({rendered, number, value.number, false});
        return true;
    }
    bool renew_parameter(std::uint32_t number, devices::KernelValue value) override {
        if (parameters.size() < parameters.capacity())
            parameters.push_back({rendered, number, value.number, true});
        return true;
    }
    void for_each_sounding_note(devices::SoundingNoteVisitor visit) override {
        for (const auto& [serial, end] : sounding) visit(serial, end);
    }
    void process(devices::ProcessContext& context) override {
        for (const devices::TimedNoteEvent& event : context.events) {
            if (events.size() < events.capacity())
                events.push_back({rendered + event.frame, event});
            using Kind = devices::TimedNoteEventKind;
            if (event.kind == Kind::note_on && !event.fixed_length &&
                sounding.size() < sounding.capacity()) {
                sounding.push_back({event.note_id, event.end});
            } else if (event.kind == Kind::note_off) {
                std::erase_if(sounding,
                              [&](const auto& note) { return note.first == event.note_id; });
            } else if (event.kind == Kind::end_all_sequenced) {
                sounding.clear();
            }
        }
        for (std::size_t i = 0; i < context.frames(); ++i) {
            context.left[i] = level;
            context.right[i] = level;
        }
        if (calls.size() < calls.capacity()) calls.push_back(context.frames());
        if (ends.size() < ends.capacity()) ends.push_back(context.context.ends_block);
        rendered += context.frames();
    }
    void reset() override {}
    bool take_over(devices::Kernel&) override { return false; }
    devices::TypeIdentity as_any() const override { return typeid(RecordingInstrument); }

    float level = 0.0f;
    std::uint64_t rendered = 0;
    std::vector<ReceivedEvent> events;
    std::vector<std::size_t> calls;
    std::vector<bool> ends;  // per call: whether it ended the engine's block
    std::vector<SetParameter> parameters;
    std::vector<std::pair<std::uint64_t, double>> sounding;
};

// An effect that writes one value over its input: infinity or NaN shows
// that the engine cleans up after a device.
class Overwrite final : public devices::Kernel {
public:
    explicit Overwrite(float value) : value(value) {}
    void process(devices::ProcessContext& context) override {
        for (std::size_t i = 0; i < context.frames(); ++i) {
            context.left[i] = value;
            context.right[i] = value;
        }
    }
    void reset() override {}
    bool take_over(devices::Kernel&) override { return false; }
    devices::TypeIdentity as_any() const override { return typeid(Overwrite); }
    float value;
};

// A track as the state builder would make it: ramps resting at its gains,
// room in its event queue.
inline EngineTrack make_track(std::uint64_t id, KernelPointer instrument = nullptr,
                              std::vector<KernelPointer> chain = {}, float gain = 1.0f,
                              float pan = 0.0f, std::uint32_t rate = 48000) {
    EngineTrack track;
    track.id = id;
    track.instrument = std::move(instrument);
    track.devices = std::move(chain);
    track.device_times.resize(track.devices.size());
    track.events.reserve(event_queue_room);
    track.gain = gain;
    track.pan = pan;
    const PanGains gains = track_gains(gain, pan, true);
    track.left = dsp::Ramp(gains.left, rate / 100);
    track.right = dsp::Ramp(gains.right, rate / 100);
    return track;
}

// Puts the tracks (each playing into the master, parents and sidechains as
// given) into the engine with a routing for them.
inline void install_tracks(Engine& engine, std::vector<EngineTrack> tracks,
                           std::vector<routing::RoutingTrack> wiring = {}) {
    wiring.resize(tracks.size());
    for (std::size_t j = 0; j < tracks.size(); ++j) {
        wiring[j].id = tracks[j].id;
        std::int64_t latency = 0;
        for (const KernelPointer& device : tracks[j].devices)
            latency += std::max<std::int64_t>(0, device->latency());
        wiring[j].strip_latency = latency;
        if (tracks[j].instrument)
            wiring[j].source_latency = std::max<std::int64_t>(0, tracks[j].instrument->latency());
    }
    engine.routing = routing::order_tracks(wiring, 0, engine.sample_rate, engine.largest_block);
    engine.track_map.clear();
    for (std::size_t j = 0; j < tracks.size(); ++j) engine.track_map[tracks[j].id] = j;
    engine.tracks = std::move(tracks);
    engine.installed_song = 0;
}

inline void start_playing(Engine& engine, double position) {
    engine.anchor = position;
    engine.frames_since_anchor = 0;
    engine.playing = true;
    engine.automation_resync = true;
}

}  // namespace morvalet::engine::testing
