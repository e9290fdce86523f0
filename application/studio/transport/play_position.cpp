/*
 * Works out the song position heard now while the output plays. position_now gathers the output's
 * last meter report, the block and device latencies, the tempo at the reported position and the
 * song's loop, and hands them to the playhead estimate. grid_position then puts the result on the
 * 1/960 beat grid, giving none when there is no open output or the estimate is not a usable
 * number.
 */
#include "application/studio/transport/play_position.hpp"

#include <cmath>
#include <cstdint>

#include "application/studio/record/studio.hpp"
#include "model/records.hpp"
#include "model/tempo_map.hpp"
#include "playback/audio_output.hpp"
#include "playback/audio_output_callback.hpp"

namespace morvalet::studio {

std::optional<units::Rational> grid_position(double estimate) {
    if (std::isnan(estimate) || std::isinf(estimate) || estimate > furthest_position) return std::nullopt;
    // A finite negative estimate clamps to the song start; negative infinity was already refused
    // above.
    if (estimate < 0) return units::Rational{};
    // For example, 2.5/960 beats is 2.5 steps and rounds to 3, because std::round takes halves
    // away from zero; 1.0005 beats is 960.48 steps and gives 960/960.
    const auto steps = static_cast<std::int64_t>(std::round(estimate * 960.0));
    return rational::exact(steps, 960);
}

std::optional<units::Rational> Studio::position_now(Instant now) const {
    if (!output || !output->output) return std::nullopt;
    const audio::AudioOutput& open = *output->output;
    const audio::MeterSnapshot& report = open.snapshot;

    audio::PlayheadInputs inputs;
    if (report.instant) inputs.instant = audio::time_point_of(*report.instant);
    inputs.position = report.position;
    inputs.playing = report.playing;
    const std::uint32_t rate = open.stream ? open.stream->sample_rate() : 0;
    // The block length over the sample rate is the output latency in seconds; with no stream or a
    // rate of 0 it is not set.
    if (rate > 0) inputs.output_latency = static_cast<double>(report.block_frames) / rate;
    if (open.stream)
        inputs.device_latency =
            static_cast<double>(open.stream->status()->latency_ns.load(std::memory_order_relaxed)) / 1e9;

    audio::LoopRange loop;
    if (const auto* playing_song = song()) {
        // The tempo is looked up at the reported position; a non-finite position is read as 0, and
        // an out-of-range one falls back to position 0.
        const double at = std::isfinite(report.position) ? report.position : 0.0;
        const auto position = grid_position(at).value_or(units::Rational{});
        inputs.beats_per_second = tempo_map::tempo_at(playing_song->tempo_map, position) / 60.0;
        if (playing_song->loop_enabled) {
            loop.start = rational::to_beats(playing_song->loop_range.start);
            loop.end = rational::to_beats(playing_song->loop_range.end);
            loop.mode = playhead_wrapped ? 1 : 0;
        }
    }
    return grid_position(audio::estimate_playhead(inputs, now, loop));
}

}  // namespace morvalet::studio
