/*
 * Converts between beats and frames through tempo segments, ascending in both start and
 * start_frame. A lookup binary-searches for the segment that holds a value and extends it
 * linearly, with the first segment also covering values before it. build_tempo_segments turns a
 * plan into those segments plus the metre and loop, dropping tempos it cannot use. Frame counts
 * are rounded and saturated, so NaN and out-of-range doubles never reach an integer cast.
 */
#include "engine/timeline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "playback/plan/plan.hpp"

namespace morvalet::engine {

namespace {

template <class Key>
const TempoSegment& last_at_most(std::span<const TempoSegment> segments, double value, Key key) {
    // upper_bound gives the first segment starting after the value; the one
    // before it contains the value. NaN compares false and lands on the first.
    const auto after =
        std::upper_bound(segments.begin(), segments.end(), value,
                         [&](double v, const TempoSegment& s) { return v < key(s); });
    return after == segments.begin() ? segments.front() : *(after - 1);
}

std::int64_t to_frames(double x) {
    if (std::isnan(x)) return 0;
    // The literal rounds to 2^63 as a double; any value at or above it would not fit a cast to
    // int64, so it is clamped.
    if (x >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

// A tempo the engine can divide by: the song keeps tempos between 20 and
// 400, but a plan from elsewhere could carry 0 or worse, which would turn
// every conversion into infinities and stall the schedulers.
bool usable_tempo(double tempo) { return std::isfinite(tempo) && tempo > 0.0; }

double to_double(units::Rational r) {
    return static_cast<double>(r.numerator()) / static_cast<double>(r.denominator());
}

}  // namespace

const TempoSegment& segment_at_beats(std::span<const TempoSegment> segments, double beats) {
    return last_at_most(segments, beats, [](const TempoSegment& s) { return s.start; });
}

const TempoSegment& segment_at_frame(std::span<const TempoSegment> segments, double frame) {
    return last_at_most(segments, frame, [](const TempoSegment& s) { return s.start_frame; });
}

// The tolerance keeps a value a hair above a whole frame on that frame: 100.0000001 gives 100,
// while 100.5 gives 101.
std::int64_t ceil_frames(double x) { return to_frames(std::ceil(x - 0.000001)); }

double exact_frame_at(std::span<const TempoSegment> segments, double beats) {
    const TempoSegment& s = segment_at_beats(segments, beats);
    // Example: at 120 beats per minute and 48000 Hz, beats_per_frame is 1/24000, so beat 1.5 is
    // frame 36000.
    return (beats - s.start) / s.beats_per_frame + s.start_frame;
}

std::int64_t frame_at(std::span<const TempoSegment> segments, double beats) {
    return ceil_frames(exact_frame_at(segments, beats));
}

double position_at_frame(std::span<const TempoSegment> segments, double frame) {
    const TempoSegment& s = segment_at_frame(segments, frame);
    return (frame - s.start_frame) * s.beats_per_frame + s.start;
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Overflow can only happen when both operands share a sign, so the sign of b gives the
        // direction to saturate.
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

TimelineState build_tempo_segments(const plan::PlaybackPlan& plan, std::uint32_t sample_rate,
                                   std::uint64_t largest_block) {
    TimelineState timeline;
    const double rate = sample_rate;
    timeline.first_tempo = usable_tempo(plan.tempo) ? plan.tempo : 120.0;
    // At the fallback of 120 and 48000 Hz: 120 / 60 / 48000 = 1/24000 beats per frame.
    timeline.segments.push_back({0.0, timeline.first_tempo / 60.0 / rate, 0.0});
    for (const plan::TempoChange& change : plan.tempo_changes) {
        const double p = to_double(change.start);
        const TempoSegment last = timeline.segments.back();
        // The !(p > last.start) form also rejects NaN. Each accepted change takes its start_frame
        // from the segment before: beat 4 after 120 beats per minute is frame 4 * 24000 = 96000.
        if (!std::isfinite(p) || !(p > last.start) || !usable_tempo(change.tempo)) continue;
        timeline.segments.push_back({p, change.tempo / 60.0 / rate,
                                     (p - last.start) / last.beats_per_frame + last.start_frame});
    }
    static constexpr double denominators[] = {2.0, 4.0, 8.0, 16.0};
    // An index beyond the table counts as quarter notes, the default metre.
    const double denominator = plan.beat_unit < 4 ? denominators[plan.beat_unit] : 4.0;
    timeline.beat_length = 4.0 / denominator;
    timeline.beats_per_bar = plan.beats_per_bar;
    timeline.metronome_on = plan.metronome;

    if (plan.loop) {
        const double start = to_double(plan.loop->start);
        const double end = to_double(plan.loop->end);
        const double start_frame = exact_frame_at(timeline.segments, start);
        const double end_frame = exact_frame_at(timeline.segments, end);
        // For blocks of 2048 frames: ceil(2048 / 31) = 67, plus 1 gives 68 frames. The loop bounds
        // are stored even when the loop is too short and stays off.
        const double shortest = std::ceil(static_cast<double>(largest_block) / 31.0) + 1.0;
        timeline.loop_start = start;
        timeline.loop_end = end;
        timeline.loop_on = end_frame - start_frame >= shortest;
    }
    return timeline;
}

std::uint64_t frames_between(std::span<const TempoSegment> segments, units::Rational from,
                             units::Rational to) {
    // Both positions are converted to frames before subtracting, and the result is rounded to
    // nearest: a third of a beat at 24000 frames per beat is 8000.
    const double difference = std::round(exact_frame_at(segments, to_double(to)) -
                                         exact_frame_at(segments, to_double(from)));
    // A NaN difference also fails this test and gives 0.
    if (!(difference > 0.0)) return 0;
    if (difference >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(difference);
}

}  // namespace morvalet::engine
