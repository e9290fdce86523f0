/*
 * Derives what the loop's pacing needs from the studio's state. studio_busy answers whether any
 * background work is still outstanding. wait_inputs joins that answer with the technical-details
 * setting, whether the project is unsaved or saving, and whether an open audio output or a kept
 * synchronisation should keep the loop waking.
 */
#include "application/window/waiting.hpp"

#include <algorithm>

#include "application/studio/record/studio.hpp"
#include "playback/audio_output.hpp"

namespace morvalet::window {

bool studio_busy(const studio::Studio& s) {
    // A job counts as running when it has no process at all, or when its process has not been
    // asked to stop; a job already told to stop no longer keeps the loop busy.
    const bool job_running = std::ranges::any_of(
        s.jobs.entries, [](const studio::FileJob& job) { return !job.process || !job.process->asked_to_stop(); });
    if (job_running) return true;
    if (s.project.open && s.project.open->is_saving()) return true;
    if (s.project_just_opened) return true;
    if (s.file_dialog) return true;
    if (s.sync && s.sync->job) return true;
    if (s.account_projects.download) return true;
    // An opening of the output that a slow device keeps waiting.
    if (s.output && audio::opening_output(*s.output)) return true;
    if (s.account) {
        const auto phase = s.account->sign_in.phase;
        if (phase == studio::SignInPhase::opening_keeper || phase == studio::SignInPhase::checking_code) return true;
    }
    return false;
}

WaitInputs wait_inputs(const studio::Studio& s) {
    WaitInputs inputs;
    inputs.busy = studio_busy(s);
    inputs.technical_details = s.settings.technical_details;
    // False when no project is open; otherwise true for a project with an unsaved-since time or a
    // save in progress.
    inputs.unsaved_or_saving =
        s.project.open && (s.project.open->unsaved_since().has_value() || s.project.open->is_saving());
    const bool output_open = s.output && s.output->output;
    const bool kept_in_sync = s.settings.account_connected && s.sync && s.sync->keeping;
    // Either an open output device or an account-connected synchronisation that is keeping in step
    // is enough to keep the loop waking.
    inputs.keeps_awake = output_open || kept_in_sync;
    return inputs;
}

}  // namespace morvalet::window
