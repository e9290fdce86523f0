#pragma once
// The real-time output callback: once per chunk of the output stream it
// applies the feeder's and the studio's engine messages, takes the live
// input from the monitor ring, renders a block, guards it, and sends back
// meter snapshots, replaced objects and retired monitor readers. It never
// allocates, frees, locks or waits; whatever must be freed leaves through a
// ring to another thread.
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "dsp/output_guard.hpp"
#include "engine/engine.hpp"
#include "engine/messages.hpp"
#include "platform/ring/ring.hpp"
#include "playback/audio_meter_snapshot.hpp"

namespace morvalet::audio {

using Clock = std::chrono::steady_clock;
using ClockReader = Clock::time_point (*)();

// The largest block the engine renders, and so the most frames one call
// handles.
inline constexpr std::size_t largest_block = 2048;
// Input frames the callback lets wait beyond the block it renders.
inline constexpr std::size_t input_slack = 1024;

// One frame of the live input, as the monitor ring carries it.
struct StereoFrame {
    float left = 0.0f;
    float right = 0.0f;
};
inline constexpr std::size_t monitor_ring_frames = 8192;
using MonitorReader = ring::Consumer<StereoFrame>;
using MonitorWriter = ring::Producer<StereoFrame>;

// The two figures the studio reads while the callback writes them.
struct SharedFigures {
    std::atomic<float> dsp_load{0.0f};
    std::atomic<std::uint32_t> runaway_count{0};
};

// The ring ends the callback owns.
struct CallbackEnds {
    ring::Consumer<engine::EngineMessage> feeder_messages;
    ring::Producer<engine::Disposal> disposals;
    ring::Consumer<engine::EngineMessage> studio_messages;
    ring::Producer<MeterSnapshot> meter_snapshots;
    ring::Consumer<MonitorReader> monitor_arrivals;
    ring::Producer<MonitorReader> monitor_returns;
};

class OutputCallback {
public:
    // Everything is made here, off the audio thread. `clock` is read twice a
    // call (start and end); tests pass a clock of their own.
    OutputCallback(std::uint32_t sample_rate, CallbackEnds ends, std::shared_ptr<SharedFigures> figures,
                   ClockReader clock = &Clock::now);
    OutputCallback(const OutputCallback&) = delete;
    OutputCallback& operator=(const OutputCallback&) = delete;

    // One call of the output stream: writes channel 0 (left) and 1 (right)
    // of `channels`, which the device layer zeroed; further channels stay
    // silent. At most `largest_block` frames are rendered.
    void operator()(std::span<const std::span<float>> channels, std::size_t frames) noexcept;

    // Started with the output, at real-time priority where granted, and
    // declared before the engine so that it stops after the engine's last
    // block.
    std::unique_ptr<engine::WorkerPool> pool;
    engine::Engine engine;
    dsp::OutputGuard guard;
    std::shared_ptr<SharedFigures> figures;
    CallbackEnds ends;
    std::optional<MonitorReader> monitor;  // the monitor ring in use
    // A replaced object waiting for room in `disposals`; while it waits the
    // feeder's messages wait too.
    std::optional<engine::Disposal> pending_disposal;
    // A studio message's replaced object that found both `disposals` and
    // `pending_disposal` taken; while it waits the studio's messages wait.
    std::optional<engine::Disposal> pending_studio_disposal;
    float held_load = 0.0f;
    double seconds_per_frame = 0.0;
    bool float_mode_set = false;
    ClockReader clock;
    std::array<float, largest_block> left{};
    std::array<float, largest_block> right{};
    std::array<float, largest_block> input_left{};
    std::array<float, largest_block> input_right{};

private:
    void retry_pending() noexcept;
    void apply_feeder_messages() noexcept;
    void apply_studio_messages() noexcept;
    void swap_monitor() noexcept;
    void take_input(std::size_t n) noexcept;
    void send_meters(Clock::time_point started, std::size_t n) noexcept;
    void update_load(Clock::time_point started, std::size_t n) noexcept;
};

Instant instant_of(Clock::time_point at);
Clock::time_point time_point_of(const Instant& instant);

}  // namespace morvalet::audio
