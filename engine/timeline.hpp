#pragma once
// Song time on the audio side: positions in beats as doubles, time in
// frames. The tempo segments turn one into the other.
#include <cstdint>
#include <span>
#include <vector>

#include "units/rational.hpp"

namespace morvalet::plan {
struct PlaybackPlan;
}  // namespace morvalet::plan

namespace morvalet::engine {

struct TempoSegment {
    double start = 0.0;            // beats
    double beats_per_frame = 0.0;  // tempo / 60 / sample rate
    double start_frame = 0.0;
};

struct TimelineState {
    bool loop_on = false;
    double loop_start = 0.0;  // beats
    double loop_end = 0.0;
    // Never empty; the first segment starts at beat 0, frame 0.
    std::vector<TempoSegment> segments;
    double first_tempo = 120.0;  // beats per minute
    double beat_length = 1.0;    // quarter notes per metronome beat
    std::uint8_t beats_per_bar = 4;
    bool metronome_on = false;
};

// The last segment whose start is at most `beats` (or `frame`), and the
// first when the value lies before all of them.
const TempoSegment& segment_at_beats(std::span<const TempoSegment> segments, double beats);
const TempoSegment& segment_at_frame(std::span<const TempoSegment> segments, double frame);

// The frame at which position `beats` falls, rounded up so that an event
// exactly on a frame boundary lands on that frame. Saturates; NaN gives 0.
std::int64_t frame_at(std::span<const TempoSegment> segments, double beats);

// The same without rounding.
double exact_frame_at(std::span<const TempoSegment> segments, double beats);

double position_at_frame(std::span<const TempoSegment> segments, double frame);

// ceil(x − 0.000001) as a whole frame count: saturating, NaN giving 0.
std::int64_t ceil_frames(double x);

std::int64_t saturating_add(std::int64_t a, std::int64_t b);

// The timeline of a plan for `sample_rate` and blocks of at most
// `largest_block` frames. A loop too short to hold a whole block's worth of
// 31-frame steps is off.
TimelineState build_tempo_segments(const plan::PlaybackPlan& plan, std::uint32_t sample_rate,
                                   std::uint64_t largest_block);

// Frames from `from` to `to`, rounded to nearest; 0 when not positive.
std::uint64_t frames_between(std::span<const TempoSegment> segments, units::Rational from,
                             units::Rational to);

}  // namespace morvalet::engine
