/*
 * Turns the results of account and synchronisation jobs into studio state and messages during each
 * pass over the job results. `Studio::follow_account` drives the pass in a fixed order: it applies
 * pending account events, asks the account again, keeps the sync change time, takes sync results
 * and starts due runs, then collects job results and a finished download. Finished runs go through
 * `report_sync_run` and finished downloads through `report_download`. Both can end in
 * `forget_this_computer` when the service no longer knows this device. `sync->offline_told` is
 * carried from one run to the next so that scheduled offline runs are told only once.
 */
#include "application/studio/account/account_results.hpp"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "diagnostics/journal.hpp"

namespace morvalet::studio {

// A client is built only when a token is present; the address, transport and pause are taken from
// the account as they stand.
std::optional<CloudClient> signed_in_client(const AccountClient& account) {
    if (!account.sign_in.token) return std::nullopt;
    return CloudClient{account.sync_address, account.sign_in.token, account.transport, account.pause};
}

void forget_this_computer(Studio& studio) {
    // The service has just refused the token: there is nobody to tell.
    std::vector<AccountEvent> events;
    // The events from start_forgetting_token, which gets std::nullopt as its last argument, are
    // held back until the state below is reset, so they are applied to a signed-out studio;
    // without services or an account, the list starts empty.
    if (studio.account_services && studio.account)
        events = studio.account_services->start_forgetting_token(*studio.account, studio.processes, std::nullopt);
    // The account section says why this computer is no longer connected.
    if (studio.account) {
        // A fresh SignInState drops the token, the summary and the phase together, so the trouble
        // must be set after it or the reset would clear it.
        studio.account->sign_in = SignInState{};
        studio.account->sign_in.trouble = account_trouble::Removed{};
    }
    // Appended after the forgetting's own events, so `changed` is applied last.
    events.push_back(AccountEvent::changed);
    studio.settings.account_connected = false;
    // A failed save says so itself; the computer is forgotten all the same.
    studio.save_settings();
    // Without services the setting is still saved; only the events are dropped.
    if (!studio.account_services) return;
    for (const AccountEvent event : events) studio.account_services->apply_account_event(studio, event);
}

void report_sync_run(Studio& studio, const SyncReport& report, std::string_view name) {
    // Read before the flag is overwritten below, so every decision in this run sees what the
    // previous run left.
    const bool told_offline = studio.sync && studio.sync->offline_told;
    // A failure is journalled when the run failed outright, when no offline message was given yet,
    // or when the person asked; for example, a scheduled offline run with the flag already set
    // writes nothing.
    if (report.failure && (report.outcome == SyncRunOutcome::failed || !told_offline || report.asked_with_sync_now))
        journal::write_line(journal::Level::Warning, "synchronisation",
                            fmt::format("the sync run of {} failed: {}", name, *report.failure));
    // Any outcome other than offline clears the flag, so after a completed run the next offline
    // run is told again.
    if (studio.sync) studio.sync->offline_told = report.outcome == SyncRunOutcome::offline;
    switch (report.outcome) {
        case SyncRunOutcome::completed:
            // A completed run that moved nothing is reported only when asked for with sync now; an
            // empty scheduled run stays quiet.
            if (report.received == 0 && report.sent == 0) {
                if (report.asked_with_sync_now) studio.push_status(studio.format("status-sync-up-to-date", {{"name", name}}));
            } else {
                studio.push_status(studio.format("status-sync-done",
                                                 {{"name", name}, {"received", report.received}, {"sent", report.sent}}));
            }
            break;
        case SyncRunOutcome::offline:
            // A run of its own says it once; one the person asked for, each time.
            if (report.asked_with_sync_now || !told_offline) studio.push_problem(studio.format("status-sync-offline"));
            break;
        case SyncRunOutcome::device_removed:
            // Forgetting comes first, so any message from the failed settings save precedes the
            // removed status.
            forget_this_computer(studio);
            studio.push_status(studio.format("status-account-removed"));
            break;
        case SyncRunOutcome::failed:
            // The run's own failure shows in the process list.
            break;
    }
    // Divergences from a run that received nothing were not made by a merge.
    if (report.received != 0 && report.diverged != 0)
        journal::write_line(journal::Level::Info, "synchronisation",
                            fmt::format("{} places diverged after a merge", report.diverged));
}

// Several kinds share one id, and any kind not listed, including values outside the named ones,
// falls to the generic id.
std::string_view download_reason_message(CloudErrorKind kind) {
    switch (kind) {
        case CloudErrorKind::unreachable:
        case CloudErrorKind::being_updated:
        case CloudErrorKind::not_answering:
            return "download-reason-offline";
        case CloudErrorKind::too_old:
        case CloudErrorKind::newer_format:
            return "download-reason-update";
        case CloudErrorKind::not_signed_in:
            return "download-reason-removed";
        case CloudErrorKind::no_subscription:
            return "download-reason-no-plan";
        case CloudErrorKind::no_such_project:
            return "download-reason-gone";
        case CloudErrorKind::damaged:
            return "download-reason-damaged";
        case CloudErrorKind::project_unusable:
            return "download-reason-disk";
        default:
            return "download-reason-other";
    }
}

std::string download_reason(const Studio& studio, CloudErrorKind kind, const std::optional<std::string>& detail) {
    std::string reason = studio.format(download_reason_message(kind));
    // Only project_unusable carries its detail, in brackets after the reason; for example, "disk
    // full" is appended as " (disk full)". For any other kind the detail is dropped.
    if (kind == CloudErrorKind::project_unusable && detail) reason += " (" + *detail + ")";
    return reason;
}

void report_download(Studio& studio, const DownloadOutcome& outcome) {
    // A downloaded project reads the lists again, reports, then opens its folder, so the list
    // reading is started before the opening.
    if (const auto* downloaded = std::get_if<download_outcome::Downloaded>(&outcome)) {
        // The new folder joins the lists, so the start screen stops offering
        // the project for download.
        studio.start_reading_projects();
        studio.push_status(studio.format("status-download-done", {{"name", downloaded->name}}));
        studio.open_project_folder(downloaded->folder);
        return;
    }
    // Anything that is not Downloaded is handled as Failed.
    const auto& failed = std::get<download_outcome::Failed>(outcome);
    const std::string reason = download_reason(studio, failed.kind, failed.detail);
    studio.push_problem(studio.format("status-download-failed", {{"name", failed.name}, {"reason", reason}}));
    // The service no longer knows this computer: it is disconnected, and the
    // reason already says it was removed.
    if (failed.kind == CloudErrorKind::not_signed_in) forget_this_computer(studio);
}

// Returns whether a redraw is needed; a pass with no events, no merge, no report and no job
// results returns false.
bool Studio::follow_account() {
    if (!account_services || !account) return false;
    bool redraw = false;
    // Each handled event sets redraw, whatever applying it changes.
    for (const AccountEvent event : account_services->handle_account_results(*account, processes)) {
        account_services->apply_account_event(*this, event);
        redraw = true;
    }
    account_services->start_asking_account(*account, processes, false);

    if (project_open && project.open) {
        // While a kept project has unsaved edits or is saving, changed_at moves to now on every
        // pass, so it holds the time of the latest pass that saw unsaved work.
        if (sync && sync->keeping && (project.open->unsaved_since() || project.open->is_saving()))
            sync->changed_at = clocks.monotonic();
        // A true result is followed by after_edit, the same step an edit takes.
        if (account_services->take_sync_results(sync, *this, gesture_running)) {
            after_edit(*this);
            redraw = true;
        }
        // Empty without a token; start_sync_when_due is still called, with no client.
        const std::optional<CloudClient> client = signed_in_client(*account);
        const model::ProjectRecord* current = song();
        const std::string name = current ? current->name : std::string();
        if (auto report = account_services->start_sync_when_due(sync, client, processes, name)) {
            // The report carries the name the run was started with, and that name is the one used,
            // not the song's current name.
            report_sync_run(*this, *report, report->name);
            redraw = true;
        }
    } else if (const std::optional<CloudClient> client = signed_in_client(*account)) {
        account_services->ask_account_if_due(account_projects, *client, processes);
    }

    // Both job result calls run on every pass, with a project open or not.
    if (account_services->receive_job_results(account_projects)) redraw = true;
    if (auto outcome = account_services->receive_job_result(account_projects)) {
        report_download(*this, *outcome);
        redraw = true;
    }
    return redraw;
}

}  // namespace morvalet::studio
