/*
 * Opens the audio output, either directly or on a detached thread the studio polls, and brings its
 * meter snapshots and state back to the studio. Each opening builds the lock-free rings linking
 * the studio, the feeder and the render callback. The studio's ends go into AudioOutput; the
 * feeder's are sent to it, and the callback owns the rest. poll_output must be called repeatedly
 * to finish a pending opening, take the newest snapshot and notice a lost device. The playhead
 * between snapshots is extrapolated from the last one.
 */
#include "playback/audio_output.hpp"

#include <fmt/format.h>

#include <cmath>
#include <condition_variable>
#include <expected>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "base/thread_name.hpp"

namespace morvalet::audio {

// What one attempt at opening makes.
struct Attempt {
    // The feeder's two ends are sent to the feeder in take_attempt; the remaining ends and the
    // stream move into AudioOutput.
    ring::Producer<engine::EngineMessage> feeder_producer;
    ring::Consumer<engine::Disposal> return_consumer;
    ring::Producer<engine::EngineMessage> control_producer;
    ring::Consumer<MeterSnapshot> meter_consumer;
    std::shared_ptr<SharedFigures> figures;
    ring::Producer<MonitorReader> monitor_producer;
    ring::Consumer<MonitorReader> monitor_return_consumer;
    hardware::StreamHandle stream;
};

// Shared by the studio and the thread that opens: the thread puts what it
// made here, and what nobody takes any more goes with the thread's end.
struct OutputOpening {
    // Guards `result`, which the opening thread sets once and the studio takes at most once.
    std::mutex mutex;
    std::condition_variable ended;
    // Empty while the thread is still opening; set to the stream or to the failure's text.
    std::optional<std::expected<Attempt, std::string>> result;
    // Measured against the playback's opening patience to decide when to give up.
    Clock::time_point started;
};

namespace {

// Each ring is split so that one end stays in the Attempt and the other goes into CallbackEnds,
// which the callback then owns. If opening fails, the returned error drops the rings and the
// callback along with the Attempt.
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
    // Asks for the given rate and two channels.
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

// Tries first_output_rate; if the stream reports another rate, retries once at the reported one.
// E.g. a device reporting 48000 gets a second attempt at 48000, and a second mismatch fails.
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

// Only these four messages start the wait that awaiting_transport reports.
bool is_transport(const engine::EngineMessage& message) {
    return std::holds_alternative<engine::message::Play>(message) ||
           std::holds_alternative<engine::message::PlayAndRecord>(message) ||
           std::holds_alternative<engine::message::Stop>(message) ||
           std::holds_alternative<engine::message::Locate>(message);
}

// awaiting_transport stays true for at most this long after a transport message, or less if a
// snapshot from after it arrives first.
constexpr auto transport_patience = std::chrono::milliseconds(250);

// How long the studio's thread waits for an opening before it leaves it
// running: long enough for a device that answers at once.
constexpr auto first_wait = std::chrono::milliseconds(250);

// The stream made by an opening, or its failure, taken into the playback.
bool take_attempt(Playback& playback, std::expected<Attempt, std::string> attempt) {
    if (!attempt) {
        playback.open_error = std::move(attempt).error();
        return false;
    }
    const std::uint32_t rate = attempt->stream->sample_rate();
    // A feeder that is gone drops this; the output works all the same.
    playback.feeder.send(feeder::message::OutputOpened{std::move(attempt->feeder_producer),
                                                       std::move(attempt->return_consumer), largest_block, rate});
    AudioOutput& output = playback.output.emplace();
    // Starts the time since the last snapshot from the moment of opening.
    output.snapshot_received = Clock::now();
    output.control_producer = std::move(attempt->control_producer);
    output.meter_consumer = std::move(attempt->meter_consumer);
    output.figures = std::move(attempt->figures);
    output.monitor_producer = std::move(attempt->monitor_producer);
    output.monitor_return_consumer = std::move(attempt->monitor_return_consumer);
    output.stream = std::move(attempt->stream);
    // A successful opening clears any earlier error and the last live setting.
    playback.open_error.reset();
    playback.last_live_setting.reset();
    return true;
}

enum class Opening { running, opened, failed };

// Takes what the running opening made, or gives it up once it took longer
// than the playback's patience.
Opening end_of_opening(Playback& playback) {
    OutputOpening& opening = *playback.opening;
    std::unique_lock lock(opening.mutex);
    if (opening.result) {
        auto attempt = std::move(*opening.result);
        opening.result.reset();
        // The lock is released before resetting `opening`, since that reset may destroy the mutex
        // the lock still holds if the thread has already dropped its copy.
        lock.unlock();
        playback.opening.reset();
        return take_attempt(playback, std::move(attempt)) ? Opening::opened : Opening::failed;
    }
    if (Clock::now() - opening.started < playback.opening_patience) return Opening::running;
    lock.unlock();
    // The weak pointer stays unexpired as long as the abandoned thread still holds its copy, and
    // open_output refuses new openings until then.
    playback.given_up = playback.opening;
    playback.opening.reset();
    // {:g} keeps whole seconds short, e.g. a 5 s patience prints "5 seconds".
    playback.open_error = fmt::format("the device did not answer within {:g} seconds",
                                      std::chrono::duration<double>(playback.opening_patience).count());
    return Opening::failed;
}

// Drops the streams of a lost output. Where closing them may wait, a thread
// of their own does it, so that a device that hangs in its close never holds
// up the studio.
void close_streams(Playback& playback, std::optional<AudioOutput> output, std::optional<AudioInput> input) {
    // Without waiting devices, it returns at once, and the streams close here as the parameters go
    // out of scope.
    if (!playback.devices || !playback.devices->may_wait()) return;
    try {
        std::thread([output = std::move(output), input = std::move(input)]() mutable {
            base::name_this_thread("audio closing");
            input.reset();
            output.reset();
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread they were closed here, with what held them.
    }
}

}  // namespace

bool open_output(Playback& playback) { return open_output(playback, &Clock::now); }

// Runs in order: an open output, no devices, a running opening, synchronous devices, a
// still-hanging abandoned thread, and only then a new thread. Each call either opens, fails, or
// leaves the opening running for poll_output to finish.
bool open_output(Playback& playback, ClockReader callback_clock) {
    if (playback.output) return true;
    if (!playback.devices) return false;
    if (playback.opening) return end_of_opening(playback) == Opening::opened;
    if (!playback.devices->may_wait())
        return take_attempt(playback, open_steady_stream(*playback.devices, callback_clock));
    if (!playback.given_up.expired()) {
        playback.open_error = "the device has not answered the last attempt to open it";
        return false;
    }
    auto opening = std::make_shared<OutputOpening>();
    opening->started = Clock::now();
    try {
        // The thread holds its own shared pointers to the opening and the devices, so both outlive
        // the playback letting go of them.
        std::thread([opening, devices = playback.devices, callback_clock] {
            base::name_this_thread("audio opening");
            auto attempt = open_steady_stream(*devices, callback_clock);
            {
                const std::lock_guard lock(opening->mutex);
                opening->result = std::move(attempt);
            }
            // Notifies after the lock is released, so the woken waiter finds the mutex free.
            opening->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread to wait on, the device is opened here.
        return take_attempt(playback, open_steady_stream(*playback.devices, callback_clock));
    }
    {
        std::unique_lock lock(opening->mutex);
        // The predicate covers a result set before the wait began as well as spurious wakeups.
        opening->ended.wait_for(lock, first_wait, [&] { return opening->result.has_value(); });
    }
    playback.opening = std::move(opening);
    return end_of_opening(playback) == Opening::opened;
}

void send_message(Playback& playback, engine::EngineMessage message) {
    if (!playback.output) return;
    const bool transport = is_transport(message);
    // A full ring drops the message silently, and a transport message is stamped only when its
    // push succeeded.
    if (!playback.output->control_producer.try_push(std::move(message))) return;
    if (transport) playback.output->transport_sent = Clock::now();
}

bool opening_output(const Playback& playback) { return playback.opening != nullptr; }

PollResult poll_output(Playback& playback) {
    PollResult result;
    if (playback.opening) {
        const Opening ended = end_of_opening(playback);
        result.opened = ended == Opening::opened;
        result.open_failed = ended == Opening::failed;
        result.redraw = ended != Opening::running;
    }
    if (!playback.output) return result;
    AudioOutput& output = *playback.output;
    // Readers the audio thread let go are freed here.
    while (output.monitor_return_consumer.try_pop()) {
    }
    bool arrived = false;
    // Copied before draining so the change check compares against what was last shown.
    const MeterSnapshot previous = output.snapshot;
    // Skips all but the newest waiting snapshot: with five waiting, four are skipped and one is
    // popped. The loop below still takes any that arrive meanwhile.
    if (const std::size_t waiting = output.meter_consumer.waiting(); waiting > 1)
        output.meter_consumer.skip(waiting - 1);
    while (auto snapshot = output.meter_consumer.try_pop()) {
        output.snapshot = *snapshot;
        arrived = true;
    }
    if (arrived) output.snapshot_received = Clock::now();
    // The wait ends once a snapshot's block started at or after the transport message was sent.
    if (output.transport_sent && output.snapshot.instant &&
        time_point_of(*output.snapshot.instant) >= *output.transport_sent)
        output.transport_sent.reset();
    result.redraw = result.redraw || (arrived && !same_meters(previous, output.snapshot));

    // The remaining steps run only when the callback has flagged the device as lost.
    if (!output.stream->status()->device_lost.load(std::memory_order_acquire)) return result;
    playback.feeder.send(feeder::message::OutputLost{});
    // Both streams are moved out first so the playback is emptied before closing, which may happen
    // on another thread.
    std::optional<AudioOutput> lost = std::move(playback.output);
    std::optional<AudioInput> input = std::move(playback.input);
    playback.output.reset();
    playback.input.reset();
    close_streams(playback, std::move(lost), std::move(input));
    playback.monitoring_ready = false;
    result.redraw = true;
    result.output_lost = true;
    return result;
}

bool awaiting_transport(const Playback& playback, Clock::time_point now) {
    return playback.output && playback.output->transport_sent &&
           now - *playback.output->transport_sent < transport_patience;
}

// A relaxed load is enough for a figure only shown; it reads 0 without an output.
float processing_load(const Playback& playback) {
    return playback.output ? playback.output->figures->dsp_load.load(std::memory_order_relaxed) : 0.0f;
}

std::uint32_t runaway_count(const Playback& playback) {
    return playback.output ? playback.output->figures->runaway_count.load(std::memory_order_relaxed) : 0;
}

// Extrapolates from the last snapshot: with position 8, 0.1 s elapsed, latencies 0.02 and 0.03 s,
// and 2 beats per second, (0.1 − 0.05) × 2 + 8 = 8.1. Elapsed time is capped at 0.25 s.
double estimate_playhead(const PlayheadInputs& inputs, Clock::time_point now, const LoopRange& loop) {
    if (!inputs.instant || !inputs.playing) return inputs.position;
    const double elapsed = std::min(std::chrono::duration<double>(now - *inputs.instant).count(), 0.25);
    const double estimate =
        (elapsed - inputs.device_latency - inputs.output_latency) * inputs.beats_per_second + inputs.position;
    // Inside the loop range the estimate wraps: with start 4 and end 8, an estimate of 9 gives 5,
    // and in mode 1 an estimate of 3.5 gives 7.5. In mode 0 an estimate before the start returns
    // the start.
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
