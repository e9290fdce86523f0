#pragma once
// The studio's side of live audio: the feeder's handle, the open output
// with the ring ends the studio keeps, and the open input.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/messages.hpp"
#include "hardware/audio_device_table.hpp"
#include "hardware/capture_ring.hpp"
#include "platform/ring/ring.hpp"
#include "playback/audio_meter_snapshot.hpp"
#include "playback/audio_output_callback.hpp"
#include "playback/feeder.hpp"

namespace morvalet::audio {

// An open input: what it records goes to the capture ring while
// `capturing` is set (a take reads it) and to the monitor ring while
// `monitoring` is set (the output callback plays it on the armed track).
struct AudioInput {
    hardware::StreamHandle stream;
    std::shared_ptr<std::atomic<bool>> capturing = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> monitoring = std::make_shared<std::atomic<bool>>(false);
    // The capture ring's reading end; absent while a take holds it.
    std::optional<capture::Consumer> capture;
    std::uint16_t channels = 0;  // of the capture ring: 1 or 2
};

// An open output. Dropping it stops the stream; its callback, with the
// engine and the callback's ring ends, is destroyed on the dropping thread.
struct AudioOutput {
    // The newest snapshot, and when it was taken from the meter ring.
    MeterSnapshot snapshot = empty_meter_snapshot;
    Clock::time_point snapshot_received;
    // When the last transport message went out, until a snapshot made after
    // it arrives.
    std::optional<Clock::time_point> transport_sent;
    ring::Producer<engine::EngineMessage> control_producer;
    ring::Consumer<MeterSnapshot> meter_consumer;
    std::shared_ptr<SharedFigures> figures;
    ring::Producer<MonitorReader> monitor_producer;
    ring::Consumer<MonitorReader> monitor_return_consumer;
    // Last, so that it stops before the ring ends above go.
    hardware::StreamHandle stream;
};

// An opening of the output that runs on a thread of its own while the device
// takes its time (audio_output.cpp).
struct OutputOpening;

// One per studio.
struct Playback {
    Playback(feeder::FeederHandle feeder_, std::shared_ptr<hardware::AudioDevices> devices_)
        : feeder(std::move(feeder_)), devices(std::move(devices_)) {}

    feeder::FeederHandle feeder;
    // Declared after the feeder so that the streams stop before the
    // feeder's thread is stopped.
    std::optional<AudioOutput> output;
    // The last meter source the studio sent; cleared when an output opens so
    // that the new audio thread is told again.
    std::optional<engine::MeterSelection> last_live_setting;
    // The number of the song the studio has open, sent with the song and
    // with every play: a new one for each project opened, so that a play
    // waits in the engine for that song's state, never plays the one before.
    std::uint64_t song_number = 1;
    std::optional<std::string> open_error;  // of the last failed opening
    std::shared_ptr<hardware::AudioDevices> devices;  // null: no audio at all
    // An opening still running, and one given up that has not ended yet:
    // while it waits on the device no other one starts.
    std::shared_ptr<OutputOpening> opening;
    std::weak_ptr<OutputOpening> given_up;
    // How long an opening may take before it is given up.
    std::chrono::milliseconds opening_patience{10000};
    std::optional<AudioInput> input;
    // The input runs at the output's rate and its monitor reader reached the
    // audio thread.
    bool monitoring_ready = false;
};

}  // namespace morvalet::audio
