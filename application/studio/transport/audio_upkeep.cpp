// Looking after the audio output in the job results pass: opening it on
// request, noticing a lost device and runaway mutes, and keeping the
// computer awake while sound is made, recorded or exported.
#include <algorithm>
#include <utility>

#include "application/studio/record/studio.hpp"
#include "diagnostics/journal.hpp"
#include "playback/audio_output.hpp"

namespace morvalet::studio {

namespace audio_upkeep {

inline constexpr const char* inhibitor_reason = "Morvalet is playing, recording or exporting";
inline constexpr const char* awake_target = "awake";

bool keeping_awake_needed(const Studio& studio) {
    const bool playing = studio.output && studio.output->output && studio.output->output->snapshot.playing;
    const bool exporting = std::any_of(studio.exports.begin(), studio.exports.end(),
                                       [](const ExportEntry& entry) { return !entry.end_noticed; });
    return playing || studio.audio_take || studio.note_take || exporting;
}

// Kill first, so that the wait cannot hang; then close the pipe and reap.
// The remaining descriptors close with the handle.
void stop_inhibitor(Studio& studio) {
    process::Child child = std::move(*studio.sleep_inhibitor);
    studio.sleep_inhibitor.reset();
    (void)child.kill();
    (void)child.take_input();
    if (!child.ended()) (void)child.wait();
}

void keep_awake(Studio& studio) {
    if (!keeping_awake_needed(studio)) {
        if (studio.sleep_inhibitor) stop_inhibitor(studio);
        studio.sleep_inhibitor_failed = false;
        return;
    }
    if (studio.sleep_inhibitor) {
        const auto end = studio.sleep_inhibitor->try_wait();
        if (!end || *end) {
            stop_inhibitor(studio);
            studio.sleep_inhibitor_failed = true;
            journal::write_line(journal::Level::Warning, awake_target, "the system did not keep the computer awake");
        }
    }
    // After a failure nothing is tried again until keeping awake was not
    // needed for a pass.
    if (studio.sleep_inhibitor || studio.sleep_inhibitor_failed || !studio.home_services) return;
    auto started = studio.home_services->start_sleep_inhibitor(inhibitor_reason);
    if (started) {
        studio.sleep_inhibitor = std::move(*started);
    } else {
        studio.sleep_inhibitor_failed = true;
        journal::write_line(journal::Level::Warning, awake_target, started.error());
    }
}

}  // namespace audio_upkeep

bool Studio::open_requested_output() {
    const bool requested = std::exchange(audio_open_requested, false);
    if (!requested || !project_open) return false;
    // An opening left running says how it ended from the output's poll.
    if (output && !output->output && !open_output_at_playhead() && !audio::opening_output(*output) &&
        output->open_error)
        push_problem(format("status-audio-not-opened", {{"reason", *output->open_error}}));
    return true;
}

bool Studio::look_after_output() {
    if (!output) {
        audio_upkeep::keep_awake(*this);
        return false;
    }
    const audio::PollResult polled = audio::poll_output(*output);
    bool redraw = polled.redraw;
    // A slow device's opening, ended on a later pass than the one that
    // asked for it.
    if (polled.opened) {
        prepare_opened_output();
        if (std::exchange(play_once_open, false)) handle_transport_request({TransportRequest::Play{}});
    }
    if (polled.open_failed) {
        play_once_open = false;
        if (output->open_error) push_problem(format("status-audio-not-opened", {{"reason", *output->open_error}}));
    }
    if (output->output) {
        // A new stream counts from zero: a lower count is only taken in.
        const std::uint32_t count = audio::runaway_count(*output);
        if (count > runaway_seen) {
            push_status(format("status-audio-runaway"));
            redraw = true;
        }
        runaway_seen = count;
    }
    audio_upkeep::keep_awake(*this);
    // Shown while sound is off; the next request opens the output again.
    if (polled.output_lost) output->open_error = format("status-audio-lost");
    return redraw;
}

}  // namespace morvalet::studio
