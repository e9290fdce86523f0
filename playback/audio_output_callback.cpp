/*
 * Runs the real-time output callback, and converts between steady-clock time points and the
 * seconds-plus-nanoseconds Instant that meter snapshots carry. Each call keeps a fixed order: it
 * retries parked disposals, applies feeder then studio messages, swaps in an arrived monitor
 * reader, and copies live input into the engine's capture buffers. It then renders and guards a
 * block, copies left and right into the device channels, sends meters and updates the held load.
 * Objects leave the audio thread only through try_push, and a full disposal ring parks them in the
 * two pending slots, which stall their message rings until they drain.
 */
#include "playback/audio_output_callback.hpp"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/block.hpp"
#include "engine/read_meters.hpp"

namespace morvalet::audio {
namespace {

// Flush-to-zero and denormals-are-zero: denormal numbers would slow the
// arithmetic of every decaying signal.
constexpr unsigned flush_denormals = 0x8040;

// How far the held load figure falls per second of audio.
constexpr double load_decay_per_second = 4.4e-9;

// A Nothing disposal means the message replaced no object, so nothing has to travel back.
bool nothing_to_return(const engine::Disposal& disposal) {
    return std::holds_alternative<engine::disposal::Nothing>(disposal);
}

}  // namespace

Instant instant_of(Clock::time_point at) {
    const auto since = at.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    // Seconds before the clock's epoch cannot be held in the unsigned field, so such a time gives
    // a default Instant.
    if (seconds.count() < 0) return {};
    return {static_cast<std::uint64_t>(seconds.count()), static_cast<std::uint32_t>(nanoseconds.count())};
}

// The inverse of instant_of for points at or after the epoch, so a snapshot's instant maps back to
// the block's start.
Clock::time_point time_point_of(const Instant& instant) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(instant.seconds) + std::chrono::nanoseconds(instant.nanoseconds)));
}

// A sample rate of 0 leaves seconds_per_frame at 0, which makes update_load skip every block.
OutputCallback::OutputCallback(std::uint32_t sample_rate, CallbackEnds ends_, std::shared_ptr<SharedFigures> figures_,
                               ClockReader clock_)
    : pool(std::make_unique<engine::WorkerPool>(engine::render_thread_count(), true)),
      engine(sample_rate, largest_block),
      guard(sample_rate),
      figures(std::move(figures_)),
      ends(std::move(ends_)),
      seconds_per_frame(sample_rate == 0 ? 0.0 : 1.0 / static_cast<double>(sample_rate)),
      clock(clock_) {
    engine::use_pool(engine, pool.get());
}

void OutputCallback::retry_pending() noexcept {
    // The feeder's parked object is pushed before the studio's, so disposals keep the order in
    // which they were replaced; each slot clears only when its push succeeds.
    if (pending_disposal && ends.disposals.try_push(std::move(*pending_disposal))) pending_disposal.reset();
    if (pending_studio_disposal && ends.disposals.try_push(std::move(*pending_studio_disposal)))
        pending_studio_disposal.reset();
}

void OutputCallback::apply_feeder_messages() noexcept {
    // Stops once an object is parked, because a further replaced object would have nowhere to go.
    // With a one-slot disposal ring, the first feeder message replaces nothing, the second's
    // object fills the ring, the third's takes the slot, and the fourth stays queued.
    while (!pending_disposal) {
        auto message = ends.feeder_messages.try_pop();
        if (!message) return;
        engine::Disposal replaced = engine::apply_message(engine, std::move(*message));
        if (nothing_to_return(replaced)) continue;
        if (!ends.disposals.try_push(std::move(replaced))) pending_disposal.emplace(std::move(replaced));
    }
}

void OutputCallback::apply_studio_messages() noexcept {
    // A studio message's object may take the feeder's pending slot when it
    // is free; when both slots are taken the studio's messages wait in their
    // ring, since nothing may be freed here.
    while (!pending_studio_disposal) {
        auto message = ends.studio_messages.try_pop();
        if (!message) return;
        engine::Disposal replaced = engine::apply_message(engine, std::move(*message));
        if (nothing_to_return(replaced) || ends.disposals.try_push(std::move(replaced))) continue;
        // Borrowing the feeder's free slot stalls feeder messages in later calls until it drains,
        // but lets the studio's messages keep applying.
        if (!pending_disposal)
            pending_disposal.emplace(std::move(replaced));
        else
            pending_studio_disposal.emplace(std::move(replaced));
    }
}

void OutputCallback::swap_monitor() noexcept {
    // The reader in use can only be replaced when it can be handed back.
    if (monitor && ends.monitor_returns.room() == 0) return;
    auto arrived = ends.monitor_arrivals.try_pop();
    if (!arrived) return;
    if (monitor) {
        // Room was checked above, and only this thread pushes.
        (void)ends.monitor_returns.try_push(std::move(*monitor));
    }
    monitor.emplace(std::move(*arrived));
}

void OutputCallback::take_input(std::size_t n) noexcept {
    if (!monitor) return;
    std::size_t waiting = monitor->waiting();
    // A dry reader whose writer still exists is kept; it gives silence this block but may fill
    // again.
    if (waiting == 0 && monitor->producer_gone()) {
        // A dry ring whose input is gone: give it back, or keep it until
        // there is room to.
        if (ends.monitor_returns.try_push(std::move(*monitor))) monitor.reset();
        return;
    }
    // Dropping the oldest frames bounds the input lag to n plus 1024 frames: 5000 waiting with n =
    // 512 skips 3464, reads 512 and leaves 1024. With only 300 waiting, frames 300 to 511 stay
    // zero.
    if (waiting > n + input_slack) waiting -= monitor->skip(waiting - (n + input_slack));
    std::fill_n(input_left.begin(), n, 0.0f);
    std::fill_n(input_right.begin(), n, 0.0f);
    const std::size_t taken = std::min(n, waiting);
    for (std::size_t i = 0; i < taken; ++i) {
        auto frame = monitor->try_pop();
        if (!frame) break;
        input_left[i] = frame->left;
        input_right[i] = frame->right;
    }
    if (n > engine.largest_block || engine.capture_left.size() < n || engine.capture_right.size() < n) return;
    for (std::size_t i = 0; i < n; ++i) {
        // Non-finite samples become 0 in the engine's copy; input_left and input_right keep the
        // raw values.
        engine.capture_left[i] = std::isfinite(input_left[i]) ? input_left[i] : 0.0f;
        engine.capture_right[i] = std::isfinite(input_right[i]) ? input_right[i] : 0.0f;
    }
    engine.captured_frames = n;
}

void OutputCallback::send_meters(Clock::time_point started, std::size_t n) noexcept {
    const engine::MeterSnapshot* reading = engine::read_meters(engine);
    // A null reading sends no snapshot this call.
    if (!reading) return;
    MeterSnapshot snapshot;
    fill_meter_snapshot(snapshot, *reading, instant_of(started), n);
    // A full ring loses this snapshot; the next comes 16 ms of audio later.
    (void)ends.meter_snapshots.try_push(std::move(snapshot));
}

void OutputCallback::update_load(Clock::time_point started, std::size_t n) noexcept {
    const double elapsed = std::max(0.0, std::chrono::duration<double>(clock() - started).count());
    const double block = static_cast<double>(n) * seconds_per_frame;
    // A block of zero length, or an elapsed time that is not finite, leaves the figure unchanged.
    if (!(block > 0.0) || !std::isfinite(elapsed)) return;
    const float load = static_cast<float>(elapsed / block);
    const float held = held_load * static_cast<float>(std::pow(load_decay_per_second, block));
    float figure = std::max(load, held);
    // The NaN checks keep one bad side from poisoning the figure by using the other value instead.
    if (std::isnan(load)) figure = held;
    if (std::isnan(held)) figure = load;
    held_load = figure;
    figures->dsp_load.store(figure, std::memory_order_relaxed);
}

void OutputCallback::operator()(std::span<const std::span<float>> channels, std::size_t frames) noexcept {
    // The denormal mode is set on the first call, on whichever thread makes it.
    if (!float_mode_set) {
        _mm_setcsr(_mm_getcsr() | flush_denormals);
        float_mode_set = true;
    }
    const Clock::time_point started = clock();
    retry_pending();
    apply_feeder_messages();
    apply_studio_messages();
    // Device frames past 2048 are not written and stay as the device layer zeroed them.
    const std::size_t n = std::min(largest_block, frames);
    swap_monitor();
    take_input(n);

    const std::span<float> out_left(left.data(), n);
    const std::span<float> out_right(right.data(), n);
    // A failed render is silenced rather than sending whatever remains in the buffers.
    if (!engine::process_block(engine, out_left, out_right) && n > 0) {
        std::fill(out_left.begin(), out_left.end(), 0.0f);
        std::fill(out_right.begin(), out_right.end(), 0.0f);
    }
    if (guard.process(out_left, out_right)) figures->runaway_count.fetch_add(1, std::memory_order_relaxed);

    // Only channels 0 and 1 are written, each up to its own length.
    if (channels.size() >= 1) std::copy_n(left.begin(), std::min(n, channels[0].size()), channels[0].begin());
    if (channels.size() >= 2) std::copy_n(right.begin(), std::min(n, channels[1].size()), channels[1].begin());

    send_meters(started, n);
    update_load(started, n);
}

}  // namespace morvalet::audio
