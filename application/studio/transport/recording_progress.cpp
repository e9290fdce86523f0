/*
 * Keeps the transport's per-pass bookkeeping while playing and recording: it notices the playhead
 * wrapping round the loop, moves a note take's clock to the playing position, grows the waveform
 * of the audio take being recorded, and reacts when an input device goes away. follow_loop_wrap
 * and follow_note_take always return false; follow_take_overview and notice_lost_input return true
 * only when they changed what is shown or held. follow_loop_wrap keeps previous_position from one
 * pass to the next, so a wrap can only be seen between two passes of the same playing.
 * notice_lost_input finishes the take before dropping its input and refreshing the armed input.
 */
#include "application/studio/transport/recording_progress.hpp"

#include <algorithm>
#include <cmath>

#include "application/studio/record/studio.hpp"
#include "application/studio/transport/play_position.hpp"
#include "application/studio/transport/take_finishing.hpp"
#include "playback/note_take.hpp"

namespace morvalet::studio {

// Integer division, then raised to at least one: 48000 gives 240 samples a bucket, 44100 gives
// 220, and 100 would give 0 and so gives 1.
std::uint32_t samples_per_bucket(std::uint32_t rate) { return std::max<std::uint32_t>(rate / 200, 1); }

namespace recording_progress {

double seconds_of(std::uint64_t nanoseconds) { return static_cast<double>(nanoseconds) / 1e9; }

double stream_latency(const hardware::StreamHandle& stream) {
    // A null stream adds no latency, so the overview's sum still holds while one of the streams is
    // closed.
    return stream ? seconds_of(stream->status()->latency_ns.load(std::memory_order_relaxed)) : 0.0;
}

bool stream_ended(const audio::AudioInput& input) {
    // A null stream counts as still running.
    return input.stream && input.stream->status()->device_lost.load(std::memory_order_acquire);
}

}  // namespace recording_progress

bool Studio::follow_loop_wrap() {
    if (!output || !output->output) return false;
    const audio::MeterSnapshot& report = output->output->snapshot;
    if (!report.playing) {
        previous_position.reset();
        return false;
    }
    // A report outside the song's reach changes nothing this pass.
    const double reported = report.position;
    // The range test is negated so that NaN, which fails every comparison, is turned away as well.
    if (!(reported >= 0.0 && reported <= furthest_position)) return false;
    const std::optional<units::Rational> current = grid_position(reported);
    if (!current) return false;
    const model::ProjectRecord* playing_song = song();
    // A wrap needs the loop on and a position from the previous pass of this same playing;
    // playhead_wrapped is set here and cleared by forget_position.
    if (playing_song && playing_song->loop_enabled && previous_position &&
        note_take::wrapped_round_loop(*previous_position, *current, playing_song->loop_range.start,
                                      playing_song->loop_range.end))
        playhead_wrapped = true;
    // Stored even with the loop off, so the next pass has a position to compare with.
    previous_position = current;
    return false;
}

bool Studio::follow_note_take() {
    if (!note_take) return false;
    const std::optional<units::Rational> now = position_now(clocks.monotonic());
    if (!now) return false;
    const model::ProjectRecord* playing_song = song();
    note_take::advance_clock(note_take->clock, *now, playing_song ? take_loop(*playing_song) : std::nullopt);
    return false;
}

bool Studio::follow_take_overview() {
    using recording_progress::stream_latency;
    // Once the take is gone the overview is dropped, and true is returned on that one pass only.
    if (!audio_take) {
        if (!take_overview) return false;
        take_overview.reset();
        return true;
    }
    if (!take_overview) {
        const std::uint32_t rate = audio_take->record.rate;
        TakeOverview& made = take_overview.emplace();
        made.rate = rate;
        made.peaks_per_second = static_cast<double>(rate) / samples_per_bucket(rate);
        made.track = audio_take->record.track;
        made.start = audio_take->record.start;
    }
    // The file holds the count-in before the take's start; a negative one
    // never pulls the take earlier than the devices' latencies.
    const double output_latency = output && output->output ? stream_latency(output->output->stream) : 0.0;
    // Recomputed on every pass, for example 5 ms output, 2 ms input and a count-in of -1 s give
    // 0.007.
    take_overview->latency =
        output_latency + stream_latency(audio_take->input.stream) + std::max(audio_take->count_in_seconds, 0.0);
    // The count already held is passed along; whatever comes back is appended, and an empty result
    // means nothing is redrawn.
    const std::vector<takes::Peak> fresh = takes::take_peaks(audio_take->writer, take_overview->peaks.size());
    take_overview->peaks.insert(take_overview->peaks.end(), fresh.begin(), fresh.end());
    return !fresh.empty();
}

bool Studio::notice_lost_input() {
    using recording_progress::stream_ended;
    if (audio_take && stream_ended(audio_take->input)) {
        // The take keeps what it recorded up to where the input stopped.
        finish_takes();
        if (output) output->input.reset();
    } else if (output && output->input && stream_ended(*output->input)) {
        output->input.reset();
    } else {
        return false;
    }
    if (output) output->monitoring_ready = false;
    // Clearing monitoring_ready and refreshing the armed input lets a monitored input open again;
    // the input is gone by the next pass, so the problem is pushed once.
    refresh_armed_input();
    push_problem(format("status-input-lost"));
    return true;
}

}  // namespace morvalet::studio
