/*
 * Runs the studio's periodic job results pass. The pass is a fixed list of steps, and each one
 * takes what background jobs, timers and services produced and says whether the window must
 * redraw. The timed steps compare the monotonic clock with whole_seconds_passed against the waits
 * below, so a clock that steps back only postpones them. The helpers for reading a file dialog's
 * answer and for probing chat client sockets are used by these steps.
 */
#include "application/studio/jobs/job_results.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include <string>

#include "announcements/announcement.hpp"
#include "application/studio/jobs/finished_exports.hpp"
#include "application/studio/record/studio.hpp"
#include "diagnostics/journal.hpp"
#include "model/records.hpp"

namespace morvalet::studio {

namespace job_results_timers {
// The waits used by the timed steps: the catalogue retry, idle instrument release, socket rescan,
// the quiet tap gesture and status freshness.
constexpr std::chrono::seconds catalogue_poll_wait{30};
constexpr std::chrono::seconds instrument_idle_wait{120};
constexpr std::chrono::seconds presence_scan_wait{30};
constexpr std::chrono::seconds tap_quiet_wait{2};
constexpr std::chrono::seconds status_fresh_for{20};
}  // namespace job_results_timers

bool whole_seconds_passed(Instant now, Instant since, std::chrono::seconds wait) {
    if (now < since) return false;
    // The difference is floored, so 1.999 s counts as 1 s and a two-second wait is due only at
    // 2.000 s. The check above keeps floor from ever seeing a negative difference.
    return std::chrono::floor<std::chrono::seconds>(now - since) >= wait;
}

std::optional<FileDialogAnswer> receive_file_dialog_answer(PendingFileDialog& dialog) {
    // The stop request is checked before receiving, so an answer already sent to a stopped dialog
    // is dropped unread.
    if (dialog.job.process && dialog.job.process->asked_to_stop()) return FileDialogAnswer{};
    auto received = dialog.job.answer.try_receive();
    if (received) return std::move(*received);
    if (received.error() == ring::ReceiveError::nothing_waiting) return std::nullopt;
    // The dialog's thread ended without a word: the person chose nothing.
    return FileDialogAnswer{};
}

bool any_socket_among(const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths) {
        struct stat status {};
        // lstat looks at the path itself, so a link is skipped even when it points to a socket,
        // and so is a dangling link.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) continue;
        // A socket file stays behind when its client ends; only one that
        // takes a connection is a chat client running now. A local connect
        // answers at once, so the pass never waits on it.
        sockaddr_un address{};
        const std::string text = path.string();
        // A path too long for sun_path is skipped. A shorter one leaves at least one zeroed byte
        // after the copied name.
        if (text.size() >= sizeof address.sun_path) continue;
        address.sun_family = AF_UNIX;
        text.copy(address.sun_path, sizeof address.sun_path - 1);
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (descriptor < 0) continue;
        // A nonblocking connect may report that it is still in progress, and that still means a
        // listener is there. A refused connect, as behind a stale socket file, does not count.
        const bool answered = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
                              errno == EAGAIN || errno == EINPROGRESS;
        ::close(descriptor);
        if (answered) return true;
    }
    return false;
}

bool Studio::handle_job_results() {
    bool redraw = false;
    // The order is fixed: later steps read what earlier ones changed (an
    // answered dialog's edit, an opened output, a collected take).
    const auto step = [this, &redraw](int number, bool (Studio::*run)()) {
        if (on_job_step) on_job_step(number);
        // The step is called before the `||`, so every step still runs after a redraw has been
        // asked for.
        redraw = (this->*run)() || redraw;
    };
    step(1, &Studio::update_presence_step);
    step(2, &Studio::update_announcements);
    step(3, &Studio::keep_instruments_moving);
    step(4, &Studio::take_file_dialog_answer);
    step(5, &Studio::add_import_plugin);
    step(6, &Studio::offer_presence);
    step(7, &Studio::open_requested_output);
    step(8, &Studio::release_idle_instruments);
    step(9, &Studio::close_quiet_tap);
    step(10, &Studio::follow_loop_wrap);
    step(11, &Studio::follow_note_take);
    step(12, &Studio::follow_take_overview);
    // Watching the spectrum returns nothing. Step 13 is therefore reported by hand and never asks
    // for a redraw.
    if (on_job_step) on_job_step(13);
    watch_spectrum(false);
    step(14, &Studio::notice_lost_input);
    step(15, &Studio::take_file_job_results);
    step(16, &Studio::take_playback_results);
    step(17, &Studio::take_export_results);
    step(18, &Studio::expire_status);
    step(19, &Studio::look_after_output);
    step(20, &Studio::keep_project_saved);
    step(21, &Studio::follow_account);
    step(22, &Studio::prune_exports);
    return redraw;
}

bool Studio::update_presence_step() {
    if (!window_services) return false;
    PresenceInputs inputs;
    // With no song the inputs keep their defaults, so the name stays empty.
    if (const model::ProjectRecord* current = song()) {
        inputs.name = current->name;
        inputs.tempo = current->tempo_map.tempo;
        inputs.key = current->key;
    }
    inputs.show_activity = settings.show_activity_in_discord;
    inputs.show_project = settings.show_project_in_discord;
    inputs.project_open = project_open;
    window_services->update_presence(presence.get(), inputs);
    return false;
}

bool Studio::update_announcements() {
    if (!announcement_services || !announcements) return false;
    announcement_services->take_announcement_results(*announcements);
    auto chosen = announcement_services->update_announcement_state(*announcements, settings.check_for_updates,
                                                                   settings.show_notices);
    // Only a different state replaces the shown one. An equal state leaves the shown object, and
    // its storage, untouched.
    if (!announcement_state_equal(chosen, announcement_shown)) announcement_shown = std::move(chosen);
    return false;
}

bool Studio::keep_instruments_moving() {
    if (!instruments) return false;
    const Instant now = clocks.monotonic();
    if (instruments->wants_retry() &&
        whole_seconds_passed(now, last_catalogue_poll, job_results_timers::catalogue_poll_wait)) {
        // The poll time moves only when a retry starts. A failing catalogue is therefore asked
        // again at most once every 30 whole seconds.
        last_catalogue_poll = now;
        instruments->retry();
    }
    const bool changed = instruments->refresh();
    // A load still running asks for a redraw on every pass, so its progress keeps being drawn.
    return changed || instruments->has_pending();
}

bool Studio::take_file_dialog_answer() {
    if (!file_dialog) return false;
    auto answer = receive_file_dialog_answer(*file_dialog);
    if (!answer) return false;
    // Emptied before the answer is acted on, so that acting on it may open
    // the next dialog.
    PendingFileDialog answered = std::move(*file_dialog);
    file_dialog.reset();
    if (answer->failure) push_problem(format("status-file-chooser-failed", {{"reason", *answer->failure}}));
    // The export dialog that asked is gone: its answer starts nothing.
    if (answered.unwanted) return true;
    const bool exporting = std::holds_alternative<FilePurpose::Export>(answered.purpose.value);
    // If handling the answer leaves the export count unchanged, that is read as no export started.
    const std::size_t exports_before = exports.size();
    handle_file_dialog_answer(answered.purpose, answered.project_identity, answer->chosen);
    // The export dialog waits for an export process; tell it none comes.
    if (exporting && exports.size() == exports_before) note_export_not_started(answer->failure);
    return true;
}

bool Studio::offer_presence() {
    bool visible = false;
    // The sockets are looked for only while a project is open, the offer is unanswered and
    // activity is not shown yet. In any other case the offer hides.
    if (project_open && !settings.discord_offer_answered && !settings.show_activity_in_discord) {
        // Once a socket is found no scan runs again, so the offer stays even after that client
        // goes.
        if (!presence_sockets.found && !presence_sockets.paths.empty()) {
            const Instant now = clocks.monotonic();
            const bool due = !presence_sockets.examined ||
                             whole_seconds_passed(now, *presence_sockets.examined,
                                                  job_results_timers::presence_scan_wait);
            if (due) {
                presence_sockets.examined = now;
                presence_sockets.found = any_socket_among(presence_sockets.paths);
            }
        }
        visible = presence_sockets.found;
    }
    const bool flipped = visible != presence_offer_visible;
    presence_offer_visible = visible;
    return flipped;
}

bool Studio::release_idle_instruments() {
    if (idle_instruments.empty() || !instruments) return false;
    const Instant now = clocks.monotonic();
    // Filled at most once per pass, and only when there is no output. It holds a sender whose
    // receiver is dropped at once.
    std::optional<instruments::PlaybackSender> closed;
    for (auto entry = idle_instruments.begin(); entry != idle_instruments.end();) {
        // Each entry's second holds when it went idle. An idle time still ahead of the clock is
        // never due.
        if (!whole_seconds_passed(now, entry->second, job_results_timers::instrument_idle_wait)) {
            ++entry;
            continue;
        }
        const instruments::PlaybackSender* sender = nullptr;
        if (output) {
            sender = &output->feeder.sender();
        } else {
            // Without an output there is no feeder to tell; a sender whose
            // receiver is gone drops the request.
            if (!closed) closed.emplace(ring::make_channel<feeder::FeederMessage>().first);
            sender = &*closed;
        }
        // A load still running keeps its entry to be asked again next pass.
        if (instruments->release(entry->first, *sender))
            entry = idle_instruments.erase(entry);
        else
            ++entry;
    }
    // Releasing changes nothing that is drawn, so this step never asks for a redraw.
    return false;
}

bool Studio::close_quiet_tap() {
    if (!tap_gesture_open) return false;
    // With no taps held the gesture closes at once. Otherwise it closes after two quiet whole
    // seconds: a last tap at 10.5 s closes at 12.5 s.
    if (!taps.empty() && !whole_seconds_passed(clocks.monotonic(), taps.back(), job_results_timers::tap_quiet_wait))
        return false;
    close_held_tap();
    return true;
}

bool Studio::expire_status() {
    if (!last_status_at) return false;
    if (!whole_seconds_passed(clocks.monotonic(), *last_status_at, job_results_timers::status_fresh_for)) return false;
    // Cleared so that the next pass returns false, which makes expiry ask for exactly one redraw.
    last_status_at.reset();
    return true;
}

bool Studio::keep_project_saved() {
    if (!project.open) return false;
    // tick reports whether changes were collected, and save(false) is called on every pass
    // whatever tick returned.
    const bool changed = project.open->tick();
    if (changed) note_save_collected();
    project.open->save(false);
    return changed;
}

bool Studio::prune_exports() {
    if (exports.empty() || !process_list) return false;
    return prune_finished_exports(exports, *process_list, clocks.monotonic());
}

}  // namespace morvalet::studio
