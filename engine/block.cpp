/*
 * Renders one stereo block; while the transport runs with automation, the block is cut into
 * sub-blocks along a 32-frame grid of the song frame, and automation is applied at each grid point
 * or after a start, jump or loop wrap. value_at reads a lane's curve, gain_of_db turns decibels
 * into linear gain, and apply_automation pushes each lane's value to a kernel parameter, a track's
 * gain or pan, or the master gain. process_block reads and clears engine.automation_resync, which
 * asks the next sub-block to renew every value instead of only setting it. Captured input is used
 * up sub-block by sub-block, and whatever is left is dropped when the block ends.
 */
#include "engine/block.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render.hpp"

namespace morvalet::engine {

// Each alternative of the variant gets its own overload, so adding a BlockError alternative
// without a matching operator() fails to compile.
std::string describe(const BlockError& error) {
    struct Describe {
        std::string operator()(const block_error::UnequalLengths& e) const {
            return fmt::format("the left buffer holds {} frames and the right {}", e.left, e.right);
        }
        std::string operator()(const block_error::TooLarge& e) const {
            return fmt::format("a block of {} frames is larger than the largest block of {}",
                               e.block, e.largest_block);
        }
    };
    return std::visit(Describe{}, error);
}

double value_at(std::span<const AutomationPoint> points, double position) {
    if (points.empty()) return 0.0;
    // NaN fails every comparison and would fall through to interpolation, so it is caught here and
    // held at the first value.
    if (std::isnan(position) || position < points.front().position) return points.front().value;
    if (position >= points.back().position) return points.back().value;
    // The comparator finds the first point strictly after `position`. Because `position` lies
    // between the front point (inclusive) and the back point (exclusive) here, `next` is never
    // begin or end. When two points share a position, e.g. both at 2.0, a read at 2.0 lands after
    // both, so the later value wins and the curve steps.
    const auto next =
        std::upper_bound(points.begin(), points.end(), position,
                         [](double p, const AutomationPoint& point) { return p < point.position; });
    const AutomationPoint& before = *(next - 1);
    const AutomationPoint& after = *next;
    const double span = after.position - before.position;
    // This guards the division below against a zero or negative span, returning the later point's
    // value instead.
    if (!(span > 0.0)) return after.value;
    // Example: with points (1, 10) and (2, 20), position 1.5 gives 10 + 10 * 0.5 / 1 = 15.
    return before.value + (after.value - before.value) * (position - before.position) / span;
}

float gain_of_db(double db) {
    // Example: -6 dB gives 10^(-0.3), about 0.501, and 0 dB gives exactly 1.
    if (!std::isfinite(db) || db <= -60.0) return 0.0f;
    const auto gain = static_cast<float>(std::pow(10.0, db / 20.0));
    // A level too loud for a float would only turn the output into zeros
    // further on; silence it here, in one place.
    return std::isfinite(gain) ? gain : 0.0f;
}

void apply_automation(Engine& engine, bool follow_curves, double position, bool renew) {
    const auto apply = [renew](devices::Kernel& kernel, std::uint32_t parameter, devices::KernelValue value) {
        if (renew)
            kernel.renew_parameter(parameter, value);
        else
            kernel.set_parameter(parameter, value);
    };
    for (const AutomationLane& lane : engine.automation) {
        // Not following curves, a lane without a default value is skipped and its target keeps
        // whatever it had.
        double value = 0.0;
        if (follow_curves) {
            value = value_at(lane.points, position);
        } else if (lane.default_value) {
            value = *lane.default_value;
        } else {
            continue;
        }
        // Lane indices are checked against the current engine on every call; a lane whose track or
        // device is out of range is skipped instead of indexing past the end.
        const bool known_track = lane.track < engine.tracks.size();
        const auto number = devices::KernelValue::of_number(value);
        switch (lane.kind) {
            case AutomationKind::instrument_parameter:
                if (known_track && engine.tracks[lane.track].instrument)
                    apply(*engine.tracks[lane.track].instrument, lane.parameter, number);
                break;
            case AutomationKind::device_parameter:
                if (known_track && lane.device < engine.tracks[lane.track].devices.size())
                    apply(*engine.tracks[lane.track].devices[lane.device], lane.parameter, number);
                break;
            case AutomationKind::master_device_parameter:
                if (lane.device < engine.master_devices.size())
                    apply(*engine.master_devices[lane.device], lane.parameter, number);
                break;
            case AutomationKind::track_volume:
                if (known_track) {
                    engine.tracks[lane.track].gain = gain_of_db(value);
                    // The new gain or pan only becomes audible through the channel ramps, whose
                    // targets are recomputed here.
                    ramp_to_targets(engine.tracks[lane.track]);
                }
                break;
            case AutomationKind::track_pan:
                // A pan that is not finite or lies outside [-1, 1] is ignored, and the track keeps
                // its previous pan.
                if (known_track && std::isfinite(value) && std::fabs(value) <= 1.0) {
                    engine.tracks[lane.track].pan = static_cast<float>(value);
                    ramp_to_targets(engine.tracks[lane.track]);
                }
                break;
            case AutomationKind::master_volume:
                engine.master_gain.set_target(gain_of_db(value));
                break;
        }
    }
}

namespace {

// Clamped to at least 1, so a loop end at or behind `now` still yields a sub-block that advances.
// Negating INT64_MIN would overflow, so INT64_MAX stands in for its negation.
std::int64_t frames_to_loop_end(const Engine& engine, std::int64_t now) {
    const std::int64_t end = frame_at(engine.timeline.segments, engine.timeline.loop_end);
    return std::max<std::int64_t>(1, saturating_add(end, now == INT64_MIN ? INT64_MAX : -now));
}

// Shifts the captured frames not yet used to the front of both capture buffers, so the next
// sub-block reads its input from index 0.
void take_captured(Engine& engine, std::uint64_t frames) {
    const std::uint64_t taken = std::min(engine.captured_frames, frames);
    const auto from = static_cast<std::ptrdiff_t>(taken);
    const auto to = static_cast<std::ptrdiff_t>(engine.captured_frames);
    std::copy(engine.capture_left.begin() + from, engine.capture_left.begin() + to,
              engine.capture_left.begin());
    std::copy(engine.capture_right.begin() + from, engine.capture_right.begin() + to,
              engine.capture_right.begin());
    engine.captured_frames -= taken;
}

}  // namespace

base::Status<BlockError> process_block(Engine& engine, std::span<float> left,
                                       std::span<float> right) {
    if (left.size() != right.size())
        return base::fail(BlockError{block_error::UnequalLengths{left.size(), right.size()}});
    const std::uint64_t n = left.size();
    if (n > engine.largest_block)
        return base::fail(BlockError{block_error::TooLarge{n, engine.largest_block}});
    // Clamping keeps take_captured's copy ranges inside both capture buffers.
    engine.captured_frames = std::min<std::uint64_t>(
        {engine.captured_frames, engine.capture_left.size(), engine.capture_right.size()});

    // Stopped, or with no lanes, there is nothing to step, so the whole block renders in one call.
    if (!transport_running(engine) || engine.automation.empty()) {
        engine.note_context.ends_block = true;
        render_sub_block(engine, left, right);
    } else {
        std::uint64_t c = 0;
        while (c < n) {
            // The frame is read afresh on each pass, so it reflects the previous sub-block and any
            // loop wrap.
            const std::int64_t h = current_frame(engine);
            const TimelineState& timeline = engine.timeline;
            // This is a non-negative remainder even for negative frames: h = -5 gives m = 27 and a
            // length of 5, which lands on frame 0.
            const std::int64_t m = ((h % 32) + 32) % 32;
            auto length = static_cast<std::uint64_t>(32 - m);
            bool at_loop_end = false;
            // The cut at the loop end only applies while the loop end lies ahead of the song
            // position.
            if (timeline.loop_on && timeline.loop_end > current_position(engine)) {
                const auto to_end = static_cast<std::uint64_t>(frames_to_loop_end(engine, h));
                if (to_end <= length) {
                    length = to_end;
                    at_loop_end = true;
                }
            }
            const std::uint64_t d = c + length;
            // `d` can pass `n` when the block ends mid-step; only `end` limits the rendered span.
            const std::uint64_t end = std::min(n, d);
            if (m == 0 || engine.automation_resync) {
                // The frame `t` is the grid point at or before `h`. A resync off the grid, e.g. at
                // frame 100, reads the curve at 96.
                const std::int64_t t = saturating_add(h, -m);
                // Where playback starts or jumps, every target gets its value
                // anew; on the grid, only what moved.
                apply_automation(engine, true,
                                 position_at_frame(timeline.segments, static_cast<double>(t)),
                                 engine.automation_resync);
                engine.automation_resync = false;
            }
            engine.note_context.ends_block = end == n;
            render_sub_block(engine, left.subspan(c, end - c), right.subspan(c, end - c));
            // The next sub-block starts after the wrap, wherever that lands.
            if (at_loop_end && d <= n) engine.automation_resync = true;
            // The frames just rendered (end - c) are removed from the capture buffers.
            take_captured(engine, end - c);
            // Using `d` instead of `end` ends the loop once the block is exhausted.
            c = d;
        }
    }
    // Captured input that no sub-block used is dropped, so it never carries into the next block.
    engine.captured_frames = 0;
    return {};
}

}  // namespace morvalet::engine
