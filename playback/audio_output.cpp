#include "playback/audio_output.hpp"

#include <cmath>
#include <expected>
#include <string>
#include <utility>

namespace morvalet::audio {
namespace {

// What one attempt at opening makes.
struct Attempt {
    ring::Producer<engine::EngineMessage> feeder_producer;
    ring::Consumer<engine::Disposal> return_consumer;
    ring::Producer<engine::EngineMessage> control_producer;
    ring::Consumer<MeterSnapshot> meter_consumer;
    std::shared_ptr<SharedFigures> figures;
    ring::Producer<MonitorReader> monitor_producer;
    ring::Consumer<MonitorReader> monitor_return_consumer;
    hardware::StreamHandle stream;
};

std::expected<Attempt, std::string> attempt_at(hardware::AudioDevices& devices, std::uint32_t rate,
                                               ClockReader clock) {
    Attempt attempt;
    CallbackEnds ends;
    std::tie(attempt.feeder_producer, ends.feeder_messages) = ring::make_ring<engine::EngineMessage>(message_ring_slots);
    std::tie(attempt.control_producer, ends.studio_messages) =
        ring::make_ring<engine::EngineMessage>(message_ring_slots);
    std::tie(ends.meter_snapshots, attempt.meter_consumer) = ring::make_ring<MeterSnapshot>(meter_ring_slots);
    std::tie(ends.disposals, attempt.return_consumer) = ring::make_ring<engine::Disposal>(disposal_ring_slots);
    attempt.figures = std::make_shared<SharedFigures>();
    std::tie(attempt.monitor_producer, ends.monitor_arrivals) = ring::make_ring<MonitorReader>(monitor_handover_slots);
    std::tie(ends.monitor_returns, attempt.monitor_return_consumer) =
        ring::make_ring<MonitorReader>(monitor_handover_slots);

    auto callback = std::make_shared<OutputCallback>(rate, std::move(ends), attempt.figures, clock);
    hardware::RenderCallback render = [callback = std::move(callback)](std::span<const std::span<float>> channels,
                                                                       std::size_t frames) {
        (*callback)(channels, frames);
    };
    auto stream = devices.open_output({std::nullopt, std::nullopt, rate, 2}, std::move(render));
    if (!stream) {
        // Of all devices only the output was asked for: say so, rather than
        // leave the person to guess which device is missing.
        if (stream.error().kind == hardware::DeviceErrorKind::no_device)
            return std::unexpected(std::string("no audio output is connected"));
        return std::unexpected(hardware::describe(stream.error()));
    }
    attempt.stream = std::move(*stream);
    return attempt;
}

std::expected<Attempt, std::string> open_steady_stream(hardware::AudioDevices& devices, ClockReader clock) {
    std::uint32_t rate = first_output_rate;
    bool retry_allowed = true;
    while (true) {
        auto attempt = attempt_at(devices, rate, clock);
        if (!attempt) return attempt;
        const std::uint32_t actual = attempt->stream->sample_rate();
        if (actual == rate) return attempt;
        // Everything of this attempt goes before the next one starts.
        attempt = std::unexpected(std::string());
        rate = actual;
        if (!retry_allowed) return std::unexpected(std::string("the device keeps changing its sample rate"));
        retry_allowed = false;
    }
}

bool is_transport(const engine::EngineMessage& message) {
    return std::holds_alternative<engine::message::Play>(message) ||
           std::holds_alternative<engine::message::PlayAndRecord>(message) ||
           std::holds_alternative<engine::message::Stop>(message) ||
           std::holds_alternative<engine::message::Locate>(message);
}

constexpr auto transport_patience = std::chrono::milliseconds(250);

}  // namespace

bool open_output(Playback& playback) { return open_output(playback, &Clock::now); }

bool open_output(Playback& playback, ClockReader callback_clock) {
    if (playback.output) return true;
    if (!playback.devices) return false;
    auto attempt = open_steady_stream(*playback.devices, callback_clock);
    if (!attempt) {
        playback.open_error = std::move(attempt).error();
        return false;
    }
    const std::uint32_t rate = attempt->stream->sample_rate();
    // A feeder that is gone drops this; the output works all the same.
    playback.feeder.send(feeder::message::OutputOpened{std::move(attempt->feeder_producer),
                                                       std::move(attempt->return_consumer), largest_block, rate});
    AudioOutput& output = playback.output.emplace();
    output.snapshot_received = Clock::now();
    output.control_producer = std::move(attempt->control_producer);
    output.meter_consumer = std::move(attempt->meter_consumer);
    output.figures = std::move(attempt->figures);
    output.monitor_producer = std::move(attempt->monitor_producer);
    output.monitor_return_consumer = std::move(attempt->monitor_return_consumer);
    output.stream = std::move(attempt->stream);
    playback.open_error.reset();
    playback.last_live_setting.reset();
    return true;
}

void send_message(Playback& playback, engine::EngineMessage message) {
    if (!playback.output) return;
    const bool transport = is_transport(message);
    if (!playback.output->control_producer.try_push(std::move(message))) return;
    if (transport) playback.output->transport_sent = Clock::now();
}

PollResult poll_output(Playback& playback) {
    if (!playback.output) return {};
    AudioOutput& output = *playback.output;
    // Readers the audio thread let go are freed here.
    while (output.monitor_return_consumer.try_pop()) {
    }
    bool arrived = false;
    const MeterSnapshot previous = output.snapshot;
    if (const std::size_t waiting = output.meter_consumer.waiting(); waiting > 1)
        output.meter_consumer.skip(waiting - 1);
    while (auto snapshot = output.meter_consumer.try_pop()) {
        output.snapshot = *snapshot;
        arrived = true;
    }
    if (arrived) output.snapshot_received = Clock::now();
    if (output.transport_sent && output.snapshot.instant &&
        time_point_of(*output.snapshot.instant) >= *output.transport_sent)
        output.transport_sent.reset();
    const bool redraw = arrived && !same_meters(previous, output.snapshot);

    if (!output.stream->status()->device_lost.load(std::memory_order_acquire)) return {redraw, false};
    playback.feeder.send(feeder::message::OutputLost{});
    playback.output.reset();
    playback.input.reset();
    playback.monitoring_ready = false;
    return {true, true};
}

bool awaiting_transport(const Playback& playback, Clock::time_point now) {
    return playback.output && playback.output->transport_sent &&
           now - *playback.output->transport_sent < transport_patience;
}

float processing_load(const Playback& playback) {
    return playback.output ? playback.output->figures->dsp_load.load(std::memory_order_relaxed) : 0.0f;
}

std::uint32_t runaway_count(const Playback& playback) {
    return playback.output ? playback.output->figures->runaway_count.load(std::memory_order_relaxed) : 0;
}

double estimate_playhead(const PlayheadInputs& inputs, Clock::time_point now, const LoopRange& loop) {
    if (!inputs.instant || !inputs.playing) return inputs.position;
    const double elapsed = std::min(std::chrono::duration<double>(now - *inputs.instant).count(), 0.25);
    const double estimate =
        (elapsed - inputs.device_latency - inputs.output_latency) * inputs.beats_per_second + inputs.position;
    if (loop.mode != 2 && inputs.position >= loop.start && inputs.position < loop.end) {
        if (loop.mode == 0 && estimate < loop.start) return loop.start;
        double r = std::fmod(estimate - loop.start, loop.end - loop.start);
        if (r < 0.0) r += std::abs(loop.end - loop.start);
        return loop.start + r;
    }
    return estimate;
}

std::map<model::ObjectId, feeder::PluginStatus> plugin_statuses(const Playback& playback) {
    return playback.feeder.mailboxes().plugin_status->read();
}

std::set<model::ObjectId> running_plugins(const Playback& playback) {
    std::set<model::ObjectId> running;
    for (const auto& [device, status] : plugin_statuses(playback))
        if (status.kind == feeder::PluginStatus::Kind::running) running.insert(running.end(), device);
    return running;
}

}  // namespace morvalet::audio
