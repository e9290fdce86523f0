/*
 * Connects the studio to the account and synchronisation services through background work: reading
 * the keyring token, asking for the account summary, listing projects, forgetting the device, and
 * running synchronisations. Account jobs run on detached threads, each sending one result over a
 * ring channel. Its receiver is kept in a member and polled without blocking by
 * handle_account_results, receive_job_results and start_sync_when_due. A running synchronisation
 * asks questions and hands over pulled history through a request channel that take_sync_results
 * answers on the caller's thread, merging and saving there. schedule_ decides when a run is due,
 * and conclude_sync_run turns a run's outcome into a report, a wait and a pause.
 */
#include "cloud/studio/account_services.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>
#include <thread>

#include "application/studio/overlay_dialogs.hpp"
#include "application/studio/studio.hpp"
#include "base/thread_name.hpp"
#include "cloud/account_requests.hpp"
#include "cloud/history_exchange.hpp"
#include "cloud/studio/divergence_rows.hpp"
#include "cloud/token_store.hpp"
#include "diagnostics/journal.hpp"
#include "platform/paths/application.hpp"
#include "versioning/history.hpp"

#ifndef MORVALET_ACCOUNT_SERVICE
#define MORVALET_ACCOUNT_SERVICE ""
#endif
#ifndef MORVALET_SYNC_SERVICE
#define MORVALET_SYNC_SERVICE ""
#endif

namespace morvalet::cloud {

using Kind = CloudError::Kind;
using studio::SyncRunOutcome;

// An environment variable that is set and non-empty wins over the address built in; with neither,
// the address is empty.
ServiceAddresses service_addresses() {
    const auto chosen = [](const char* variable, const char* built) {
        const char* value = std::getenv(variable);
        return std::string(value && *value ? value : built);
    };
    return {chosen("MORVALET_ACCOUNT_SERVICE", MORVALET_ACCOUNT_SERVICE),
            chosen("MORVALET_SYNC_SERVICE", MORVALET_SYNC_SERVICE)};
}

namespace {

// Whole seconds elapsed, truncated, so 4.9 s gives 4. The result is 0 when the clock has not
// passed `from`.
std::int64_t whole_seconds(studio::Instant from, studio::Instant now) {
    if (now <= from) return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(now - from).count();
}

}  // namespace

// Checked in order. A request by the person starts a run even inside a waiting period, and any
// other run waits for not_before. After that, a request makes a run due, as does an edit at least
// 5 whole seconds old, or 30 seconds since the last run ended (or no run yet). For example, an
// edit 4.9 s ago with the last run ending 10 s ago is not yet due.
bool sync_run_due(const SyncSchedule& schedule, studio::Instant now) {
    if (schedule.requested && schedule.requested_by_person) return true;
    if (schedule.not_before && now < *schedule.not_before) return false;
    if (schedule.requested) return true;
    if (schedule.changed_at && whole_seconds(*schedule.changed_at, now) >= 5) return true;
    return !schedule.last_run_ended || whole_seconds(*schedule.last_run_ended, now) >= 30;
}

// Success gives a completed report. An unreachable, updating, silent or unexpected service,
// missing lists, or a run already going reports offline and waits 60 s. LeftAlone waits the
// failure's count in seconds, capped at a day (90000 becomes 86400). NotSignedIn reports the
// device removed with no wait, and Stopped gives no report. Every other kind pauses with a failed
// report and a 600 s wait; a gone project or another song also stops keeping the project.
SyncConclusion conclude_sync_run(const SyncOutcome& outcome, bool asked_by_person) {
    SyncConclusion conclusion;
    studio::SyncReport report;
    report.received = outcome.received;
    report.sent = outcome.edits_sent;
    report.diverged = outcome.divergences;
    report.asked_with_sync_now = asked_by_person;
    if (!outcome.failure) {
        report.outcome = SyncRunOutcome::completed;
        conclusion.report = report;
        return conclusion;
    }
    const CloudError& failure = *outcome.failure;
    const auto paused = [&](studio::SyncPause pause) {
        report.outcome = SyncRunOutcome::failed;
        conclusion.report = report;
        conclusion.pause = std::move(pause);
        conclusion.wait = std::chrono::seconds(600);
    };
    switch (failure.kind) {
    case Kind::Unreachable:
    case Kind::BeingUpdated:
    case Kind::NotAnswering:
    case Kind::MissingLists:
    case Kind::UnexpectedAnswer:
    case Kind::AlreadySynchronising:
        report.outcome = SyncRunOutcome::offline;
        conclusion.report = report;
        conclusion.wait = std::chrono::seconds(60);
        break;
    case Kind::LeftAlone:
        report.outcome = SyncRunOutcome::offline;
        conclusion.report = report;
        conclusion.wait = std::chrono::seconds(static_cast<std::int64_t>(std::min<std::uint64_t>(failure.count, 86400)));
        break;
    case Kind::NotSignedIn:
        report.outcome = SyncRunOutcome::device_removed;
        conclusion.report = report;
        break;
    case Kind::Stopped:
        break;
    case Kind::TooOld: paused(studio::sync_pause::StudioTooOld{}); break;
    case Kind::NoSubscription: paused(studio::sync_pause::NoPlan{}); break;
    case Kind::ReadOnly: paused(studio::sync_pause::ReadOnly{failure.until}); break;
    case Kind::SpaceFull: paused(studio::sync_pause::Full{failure.used, failure.allowed}); break;
    case Kind::NoSuchProject:
        paused(studio::sync_pause::Gone{});
        conclusion.stop_keeping = true;
        break;
    case Kind::AnotherSong:
        paused(studio::sync_pause::AnotherSong{});
        conclusion.stop_keeping = true;
        break;
    case Kind::LimitReached: paused(studio::sync_pause::Limit{}); break;
    case Kind::Damaged: paused(studio::sync_pause::Damaged{}); break;
    case Kind::NewerFormat: paused(studio::sync_pause::Newer{}); break;
    case Kind::SecondLine: paused(studio::sync_pause::SecondLine{}); break;
    case Kind::ProjectUnusable: paused(studio::sync_pause::Disk{failure.text}); break;
    case Kind::WrongCode:
    case Kind::Refused: paused(studio::sync_pause::Refused{describe_error(failure)}); break;
    }
    return conclusion;
}

namespace {

// Any plan other than active or read-only shows as none.
studio::AccountSummary studio_summary(const AccountSummary& summary) {
    studio::AccountSummary shown{summary.email, studio::account_plan::None{}, summary.bytes_used, summary.bytes_allowed};
    if (const auto* active = std::get_if<account_state::Active>(&summary.state))
        shown.plan = studio::account_plan::Active{active->until, active->payment_failed, active->renewal_cancelled};
    else if (const auto* read_only = std::get_if<account_state::ReadOnly>(&summary.state))
        shown.plan = studio::account_plan::ReadOnly{read_only->until};
    return shown;
}

// Runs `body` on a detached thread named after the label, which sends its
// one result; a thread that cannot start sends the failure at once.
template <class T, class Body>
ring::Receiver<CloudResult<T>> start_account_job(const std::shared_ptr<processes::ProcessList>& processes,
                                                 std::string label, Body body) {
    // The process is listed before its thread starts, so a thread that cannot start still leaves a
    // finished entry carrying the reason.
    auto started = processes::ProcessList::start(processes, {label, {}}, {});
    auto [sender, receiver] = ring::make_channel<CloudResult<T>>();
    try {
        // The thread holds its own sender and process handle. It can outlive this call, and
        // whether its result is read depends only on the caller keeping the receiver.
        std::thread([sender, body = std::move(body), label, process = started.process]() mutable {
            base::name_this_thread(label);
            sender.send(body(*process));
            process->finish(std::nullopt);
        }).detach();
    } catch (const std::system_error& failure) {
        const std::string text = "no thread to run it on: " + std::string(failure.what());
        sender.send(std::unexpected(CloudError::of(CloudError::Kind::ProjectUnusable, text)));
        started.process->finish(text);
    }
    return std::move(receiver);
}

}  // namespace

// Tokens are kept under the application's identifier.
CloudAccountServices::CloudAccountServices()
    : tokens_(std::make_shared<TokenStore>(std::string(paths::application_identifier))) {}

CloudAccountServices::~CloudAccountServices() {
    // A run still going finds no studio to answer it and ends.
    stop_->store(true);
}

std::unique_ptr<studio::AccountClient> CloudAccountServices::new_account() {
    auto account = std::make_unique<studio::AccountClient>();
    const ServiceAddresses addresses = service_addresses();
    account->account_address = addresses.account;
    account->sync_address = addresses.sync;
    account->transport = network::new_client();
    account->pause = std::make_shared<StudioPause>();
    return account;
}

// Does nothing while an earlier reading is unanswered. The token is read on its own thread; a
// thread that cannot start answers with its failure text, which becomes the keeper trouble.
void CloudAccountServices::start_opening_keeper(studio::AccountClient& account,
                                                const std::shared_ptr<processes::ProcessList>& processes) {
    if (keeper_) return;
    auto started = processes::ProcessList::start(processes, {"process-opening-keeper", {}}, {});
    auto [sender, receiver] = ring::make_channel<KeeperAnswer>();
    try {
        std::thread([sender, tokens = tokens_, process = started.process] {
            base::name_this_thread("process-opening-keeper");
            sender.send(KeeperAnswer{tokens->read_token()});
            process->finish(std::nullopt);
        }).detach();
    } catch (const std::system_error& failure) {
        sender.send(KeeperAnswer{std::unexpected(std::string(failure.what()))});
        started.process->finish(std::string(failure.what()));
    }
    keeper_ = std::move(receiver);
    account.sign_in.phase = studio::SignInPhase::opening_keeper;
}

// Polls both channels without blocking. An account answer, or a closed channel, ends the ask, and
// only a summary or a NotSignedIn refusal while a token is held changes anything; other failures
// are dropped. Any keeper answer leaves the phase not connected unless it brings a token. A
// keyring that opened but held no token gives no event and leaves the trouble as it was.
std::vector<studio::AccountEvent> CloudAccountServices::handle_account_results(
    studio::AccountClient& account, const std::shared_ptr<processes::ProcessList>&) {
    std::vector<studio::AccountEvent> events;
    if (asking_) {
        auto asked = asking_->try_receive();
        if (asked || asked.error() == ring::ReceiveError::closed) {
            asking_.reset();
            if (asked && *asked) {
                account.sign_in.summary = studio_summary(**asked);
                events.push_back(studio::AccountEvent::changed);
            } else if (asked && asked->error().kind == CloudError::Kind::NotSignedIn && account.sign_in.token) {
                // The service no longer knows this computer: the token is
                // forgotten here; the keyring entry is left for the next start
                // to find unusable.
                account.sign_in.token.reset();
                account.sign_in.summary.reset();
                account.sign_in.phase = studio::SignInPhase::not_connected;
                account.sign_in.trouble = studio::account_trouble::Removed{};
                events.push_back(studio::AccountEvent::disconnected);
                events.push_back(studio::AccountEvent::changed);
            }
        }
    }
    if (!keeper_) return events;
    auto answer = keeper_->try_receive();
    if (!answer && answer.error() == ring::ReceiveError::nothing_waiting) return events;
    keeper_.reset();
    studio::SignInState& sign_in = account.sign_in;
    sign_in.phase = studio::SignInPhase::not_connected;
    // A closed channel means the thread ended without answering.
    if (!answer) {
        sign_in.trouble = studio::account_trouble::Keeper{"it stopped unexpectedly"};
    } else if (!answer->token) {
        // The reason is the keyring's own words; the token itself never
        // reaches the journal.
        journal::write_line(journal::Level::Warning, "account",
                            "the system keyring could not be opened: " + answer->token.error());
        sign_in.trouble = studio::account_trouble::Keeper{answer->token.error()};
    } else if (*answer->token) {
        sign_in.token = std::move(**answer->token);
        sign_in.token_in_keyring = true;
        sign_in.phase = studio::SignInPhase::connected;
        sign_in.trouble.reset();
        events.push_back(studio::AccountEvent::connected);
        events.push_back(studio::AccountEvent::changed);
    }
    return events;
}

// Connecting asks for a run at once and clears any wait left by an earlier failure. Disconnecting
// forgets the whole schedule, and a plain change does nothing here.
void CloudAccountServices::apply_account_event(studio::Studio& studio, studio::AccountEvent event) {
    switch (event) {
    case studio::AccountEvent::connected:
        studio.push_status(studio.format("status-account-connected"));
        schedule_.requested = true;
        schedule_.not_before.reset();
        break;
    case studio::AccountEvent::disconnected:
    case studio::AccountEvent::changed:
        if (event == studio::AccountEvent::disconnected) schedule_ = {};
        break;
    }
}

// Needs a token and no ask in flight. Unless forced, no ask starts within 600 s of the last one
// started, whatever that one's result was.
void CloudAccountServices::start_asking_account(studio::AccountClient& account,
                                                const std::shared_ptr<processes::ProcessList>& processes,
                                                bool forced) {
    if (!account.sign_in.token || asking_) return;
    const studio::Instant now = std::chrono::steady_clock::now();
    if (!forced && last_asked_ && now - *last_asked_ < std::chrono::seconds(600)) return;
    last_asked_ = now;
    const AccountService service{account.account_address, account.transport, account.pause};
    asking_ = start_account_job<AccountSummary>(
        processes, "process-asking-account",
        [service, token = account.sign_in.token](processes::Process& process) {
            return read_account(service, token, process);
        });
}

// Lists projects at most once every 60 s, and only while no listing is in flight. The time is
// noted before the job starts, so a failed listing also waits out the 60 s.
void CloudAccountServices::ask_account_if_due(studio::AccountProjectsSlot&, const studio::CloudClient& client,
                                              const std::shared_ptr<processes::ProcessList>& processes) {
    const studio::Instant now = std::chrono::steady_clock::now();
    if (listing_ || (last_listed_ && now - *last_listed_ < std::chrono::seconds(60))) return;
    last_listed_ = now;
    const CloudClient cloud_client{client.address, client.token, client.transport, client.pause, false};
    listing_ = start_account_job<std::vector<RemoteProject>>(
        processes, "process-asking-account",
        [cloud_client](processes::Process& process) { return list_projects(cloud_client, process); });
}

// True only when a list arrived and replaced the slot's projects. A failure, or a job that ended
// without answering, leaves the slot as it was.
bool CloudAccountServices::receive_job_results(studio::AccountProjectsSlot& slot) {
    if (!listing_) return false;
    auto received = listing_->try_receive();
    if (!received && received.error() == ring::ReceiveError::nothing_waiting) return false;
    listing_.reset();
    if (!received || !*received) return false;
    std::vector<studio::RemoteProject> projects;
    for (const RemoteProject& project : **received) projects.push_back({project.id, project.name, project.bytes});
    slot.projects = std::move(projects);
    return true;
}

// The sign-in state is cleared at once, while the thread asks the service to forget this device
// and removes the token from the keyring. Disconnected is reported only if a token was held.
std::vector<studio::AccountEvent> CloudAccountServices::start_forgetting_token(
    studio::AccountClient& account, const std::shared_ptr<processes::ProcessList>& processes) {
    auto started = processes::ProcessList::start(processes, {"process-forgetting-token", {}}, {});
    const AccountService service{account.account_address, account.transport, account.pause};
    const std::optional<std::string> token = account.sign_in.token;
    try {
        std::thread([service, token, tokens = tokens_, process = started.process] {
            base::name_this_thread("process-forgetting-token");
            // The service forgetting this device may fail; the token leaves
            // the keyring all the same.
            if (token) (void)forget_device(service, token, *process);
            if (auto removed = tokens->remove_token(); !removed)
                journal::write_line(journal::Level::Warning, "account",
                                    "the token could not be removed from the system keyring: " + removed.error());
            process->finish(std::nullopt);
        }).detach();
    } catch (const std::system_error& failure) {
        started.process->finish(std::string(failure.what()));
    }
    const bool was_connected = account.sign_in.token.has_value();
    account.sign_in = studio::SignInState{};
    if (!was_connected) return {studio::AccountEvent::changed};
    return {studio::AccountEvent::disconnected, studio::AccountEvent::changed};
}

// Returns true when a merge changed the history during this call, even if the save after it
// failed.
bool CloudAccountServices::take_sync_results(std::optional<studio::SyncState>& sync, studio::Studio& studio,
                                             bool gesture_running) {
    if (studio.clocks.monotonic) monotonic_ = studio.clocks.monotonic;
    versioning::History* history = studio.history();
    if (!history || !studio.project.open) {
        project_.reset();
        return false;
    }
    const auto& open = *studio.project.open;
    // A new open project, or no sync state yet, resets the schedule and any held merge, and stops
    // a run still going. For a kept project the link sets `requested`, so a run starts as soon as
    // start_sync_when_due has a client.
    if (!project_ || !sync || project_->folder != open.folder() || project_->identity != open.identity()) {
        // A project became the open one: its keep choice comes from its link.
        // A run of the project left behind finds nobody to answer it.
        project_ = OpenProject{open.folder(), open.identity(), history->stored.creator};
        schedule_ = {};
        held_merge_.reset();
        if (run_) run_->process->request_stop();
        run_.reset();
        auto [sender, receiver] = ring::make_channel<SyncRequest>();
        request_sender_ = std::move(sender);
        requests_ = std::move(receiver);
        sync.emplace();
        auto link = read_cloud_link(open.folder(), open.identity());
        if (!link) {
            journal::write_line(journal::Level::Warning, "synchronisation",
                                "the record of this project's cloud copy was not read: " + describe_error(link.error()));
        } else {
            sync->keeping = link->keeping;
            schedule_.requested = link->keeping;
        }
    }
    if (!sync) return false;
    // The studio's last change time is copied in on every call, so the 5-second rule in
    // sync_run_due sees it.
    schedule_.changed_at = sync->changed_at;
    bool merged = false;
    const auto merge = [&](SyncRequest::Merge request) {
        // A merge is refused unless the project saves first, and it is saved again after merging;
        // either failure is sent back as ProjectUnusable.
        if (!studio.save_first()) {
            request.reply.send(std::unexpected(CloudError::of(Kind::ProjectUnusable, "the project was not saved in time")));
            return;
        }
        auto outcome = merge_pulled_history(std::move(request.pulled), *history,
                                            studio.clocks.wall_milliseconds());
        if (outcome) {
            merged = true;
            // The run notes the pulled cursor once it has the answer, so what
            // was merged must be on disk first: else a crash would lose
            // edits that no later run pulls again.
            studio.project.open->mark_unsaved();
            if (!studio.save_first())
                outcome = std::unexpected(CloudError::of(Kind::ProjectUnusable, "the project was not saved in time"));
        }
        request.reply.send(std::move(outcome));
    };
    // A merge held back during a gesture runs on the first call after the gesture ends, before any
    // newer request is read.
    if (held_merge_ && !gesture_running) {
        merge(std::move(*held_merge_));
        held_merge_.reset();
    }
    // Drains every request waiting now. Questions about the name and the unsent edits are answered
    // at once, even during a gesture.
    while (requests_) {
        auto request = requests_->try_receive();
        if (!request) break;
        std::visit(
            [&](auto& asked) {
                using Asked = std::decay_t<decltype(asked)>;
                if constexpr (std::is_same_v<Asked, SyncRequest::ProjectName>) {
                    const model::ProjectRecord* song = studio.song();
                    // With no song the name is empty.
                    asked.reply.send(song ? song->name : std::string());
                } else if constexpr (std::is_same_v<Asked, SyncRequest::Unsent>) {
                    asked.reply.send(collect_document_transactions(*history, asked.known));
                } else if (gesture_running || held_merge_) {
                    // Nothing is merged into a song while a gesture runs.
                    held_merge_ = std::move(asked);
                } else {
                    merge(std::move(asked));
                }
            },
            request->asked);
    }
    return merged;
}

// While a run is going, this polls its outcome. Otherwise it starts a run when a client exists,
// the project is kept and sync_run_due agrees. A report is returned only when a run has ended with
// one.
std::optional<studio::SyncReport> CloudAccountServices::start_sync_when_due(
    std::optional<studio::SyncState>& sync, const std::optional<studio::CloudClient>& client,
    const std::shared_ptr<processes::ProcessList>& processes, std::string_view project_name) {
    if (!sync || !project_) return std::nullopt;
    const studio::Instant now = monotonic_();
    if (run_) {
        std::optional<SyncOutcome> outcome;
        // A run asked to stop counts as Stopped whatever it may have sent, which gives no report
        // and no wait.
        if (run_->process->asked_to_stop()) {
            outcome = SyncOutcome{};
            outcome->failure = CloudError::of(Kind::Stopped);
        } else {
            auto received = run_->outcome.try_receive();
            if (!received && received.error() == ring::ReceiveError::nothing_waiting) return std::nullopt;
            if (received) {
                outcome = std::move(*received);
            } else {
                outcome = SyncOutcome{};
                outcome->failure = CloudError::of(Kind::UnexpectedAnswer, "it stopped unexpectedly");
            }
        }
        const bool asked = sync->job && sync->job->asked_by_person;
        run_.reset();
        sync->job.reset();
        schedule_.last_run_ended = now;
        const SyncConclusion conclusion = conclude_sync_run(*outcome, asked);
        // The wait counts from the end of this run, so after a pause the next automatic run waits
        // 600 s; a request by the person still passes it.
        if (conclusion.wait) schedule_.not_before = now + *conclusion.wait;
        // A completed run clears an earlier pause, and a new pause replaces it.
        if (conclusion.report && conclusion.report->outcome == SyncRunOutcome::completed) sync->pause.reset();
        if (conclusion.pause) sync->pause = conclusion.pause;
        if (conclusion.stop_keeping) {
            sync->keeping = false;
            (void)set_keeping(project_->folder, project_->identity, false);
        }
        return conclusion.report;
    }
    if (!client || !sync->keeping) return std::nullopt;
    schedule_.requested_by_person = sync->requested_by_person;
    // A person's request sets both flags, so sync_run_due lets it through any waiting period.
    if (schedule_.requested_by_person) schedule_.requested = true;
    if (!sync_run_due(schedule_, now)) return std::nullopt;
    const bool asked = schedule_.requested_by_person;
    schedule_.requested = schedule_.requested_by_person = false;
    schedule_.changed_at.reset();
    sync->requested_by_person = false;
    sync->changed_at.reset();
    // The stop flag is shared with the new run's host. It is cleared here for the new run and set
    // again by the destructor.
    stop_->store(false);
    auto host = std::make_shared<StudioSyncHost>(project_->folder, project_->identity, project_->creator,
                                                 *request_sender_, stop_);
    CloudClient run_client{client->address, client->token, client->transport, client->pause, false};
    run_ = start_synchronisation_job(processes, {"process-synchronising", {{"name", std::string(project_name)}}},
                                     std::move(run_client), std::move(host));
    sync->job = studio::SyncJob{run_->process, run_->process_id, now, asked};
    return std::nullopt;
}

std::vector<studio::DivergenceRow> CloudAccountServices::describe_divergences(const studio::Studio& studio,
                                                                              const localization::Localizer& localizer) {
    // Only read here; the studio hands its history out through its one
    // accessor, which is not const.
    const versioning::History* history = const_cast<studio::Studio&>(studio).history();
    if (!history) return {};
    return divergence_rows(*history, localizer);
}

}  // namespace morvalet::cloud
