/*
 * Carries out the studio's account and sync work over the cloud requests: reading a kept token,
 * sending and checking a sign-in code, forgetting the token, asking for the account summary and
 * project list, downloading a project, and scheduling and concluding sync runs of the open
 * project. Each network task runs on a detached thread that sends one result over a ring channel.
 * The studio's thread polls those receivers on its passes and turns what arrives into sign-in
 * state, reports and AccountEvents. A sync run asks for the song's name, its unsent transactions
 * and merges through a request channel, which take_sync_results answers on the studio's thread.
 */
#include "application/account/account_services.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <limits>
#include <system_error>
#include <thread>

#include "application/studio/record/studio.hpp"
#include "base/thread_name.hpp"
#include "cloud/account_requests.hpp"
#include "cloud/bring_project.hpp"
#include "cloud/history_exchange.hpp"
#include "application/account/divergence_rows.hpp"
#include "cloud/token_store.hpp"
#include "diagnostics/journal.hpp"
#include "platform/paths/application.hpp"
#include "versioning/history.hpp"
#include "views/view_model/overlay_dialogs.hpp"

#ifndef MORVALET_ACCOUNT_SERVICE
// With no address built in, start_sending_code and start_connecting stop with the NoService
// trouble unless the environment supplies one.
#define MORVALET_ACCOUNT_SERVICE ""
#endif
#ifndef MORVALET_SYNC_SERVICE
#define MORVALET_SYNC_SERVICE ""
#endif

namespace morvalet::cloud {

using Kind = CloudError::Kind;
using studio::SyncRunOutcome;

// A set, non-empty environment variable wins over the built-in address. An empty variable falls
// back to the built-in one.
ServiceAddresses service_addresses() {
    const auto chosen = [](const char* variable, const char* built) {
        const char* value = std::getenv(variable);
        return std::string(value && *value ? value : built);
    };
    return {chosen("MORVALET_ACCOUNT_SERVICE", MORVALET_ACCOUNT_SERVICE),
            chosen("MORVALET_SYNC_SERVICE", MORVALET_SYNC_SERVICE)};
}

namespace {

// Truncated to whole seconds, and 0 when `now` is not after `from`. For example, 4.9 s counts as
// 4, and a mark in the future counts as 0.
std::int64_t whole_seconds(studio::Instant from, studio::Instant now) {
    if (now <= from) return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(now - from).count();
}

// `wait` after `now`; a waiting time past the clock's last moment lasts
// until that moment, so no run starts before it has passed.
studio::Instant after_waiting(studio::Instant now, std::chrono::seconds wait) {
    // `room` is the number of seconds left before the clock's last moment. Comparing the wait with
    // it first keeps now + wait from overflowing.
    const auto room = std::chrono::duration_cast<std::chrono::seconds>(studio::Instant::max() - now);
    return wait >= room ? studio::Instant::max() : now + wait;
}

}  // namespace

// The checks run in order. A request by the person ignores any waiting time. Otherwise not_before
// holds everything back, then a program request runs, then a change at least 5 s old, and finally
// 30 s since the last run ended, or no run yet. For example, a change 3 s ago with the last run 40
// s ago is due by the last rule.
bool sync_run_due(const SyncSchedule& schedule, studio::Instant now) {
    if (schedule.requested && schedule.requested_by_person) return true;
    if (schedule.not_before && now < *schedule.not_before) return false;
    if (schedule.requested) return true;
    if (schedule.changed_at && whole_seconds(*schedule.changed_at, now) >= 5) return true;
    return !schedule.last_run_ended || whole_seconds(*schedule.last_run_ended, now) >= 30;
}

// Turns a run's outcome into what the studio shows and waits for: a report, a waiting time, a
// pause and whether to stop keeping. A failure of the run itself (failed_with) and a completed run
// are handled first. Each CloudError kind then chooses one branch.
SyncConclusion conclude_sync_run(const SyncOutcome& outcome, bool asked_by_person) {
    SyncConclusion conclusion;
    studio::SyncReport report;
    report.received = outcome.received;
    report.sent = outcome.edits_sent;
    report.diverged = outcome.divergences;
    report.asked_with_sync_now = asked_by_person;
    if (outcome.failed_with) {
        // Nothing the service said: tried again in a minute.
        journal::write_line(journal::Level::Warning, "synchronisation", "a run failed: " + *outcome.failed_with);
        report.outcome = SyncRunOutcome::offline;
        conclusion.report = report;
        conclusion.wait = std::chrono::seconds(60);
        return conclusion;
    }
    if (!outcome.failure) {
        report.outcome = SyncRunOutcome::completed;
        conclusion.report = report;
        return conclusion;
    }
    const CloudError& failure = *outcome.failure;
    report.failure = describe_error(failure);
    // Every pausing kind reports failed and waits ten minutes before the next run.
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
        // As long as the service asks, however long that is.
        conclusion.wait = std::chrono::seconds(static_cast<std::int64_t>(
            std::min<std::uint64_t>(failure.count, std::numeric_limits<std::int64_t>::max())));
        break;
    case Kind::NotSignedIn:
        // The device was removed: the run is reported, with no waiting time and no pause.
        report.outcome = SyncRunOutcome::device_removed;
        conclusion.report = report;
        break;
    // A stopped run gives no report, waiting time or pause.
    case Kind::Stopped:
        break;
    case Kind::TooOld: paused(studio::sync_pause::StudioTooOld{}); break;
    case Kind::NoSubscription: paused(studio::sync_pause::NoPlan{}); break;
    case Kind::ReadOnly: paused(studio::sync_pause::ReadOnly{failure.until}); break;
    case Kind::SpaceFull: paused(studio::sync_pause::Full{failure.used, failure.allowed}); break;
    case Kind::NoSuchProject:
        paused(studio::sync_pause::Gone{});
        // The project is gone from the account or belongs to another song, so keeping is turned
        // off as well.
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

// Maps the kinds a person can act on to their own sign-in troubles. Every other kind is written to
// the journal with `step` and shown as Refused with no text.
studio::AccountTrouble trouble_from_error(const CloudError& error, std::string_view step) {
    namespace trouble = studio::account_trouble;
    switch (error.kind) {
    case Kind::Unreachable:
    case Kind::NotAnswering: return trouble::Offline{};
    case Kind::TooOld: return trouble::TooOld{};
    case Kind::WrongCode: return trouble::WrongCode{error.attempts_left};
    case Kind::LeftAlone: return trouble::TooManyRequests{};
    case Kind::Refused: return trouble::Refused{error.text};
    default:
        journal::write_line(journal::Level::Warning, "account",
                            fmt::format("{} failed: {}", step, describe_error(error)));
        return trouble::Refused{};
    }
}

namespace {

studio::AccountSummary studio_summary(const AccountSummary& summary) {
    // The plan starts as None and only becomes Active or ReadOnly when the summary's state is one
    // of those.
    studio::AccountSummary shown{summary.email, studio::account_plan::None{}, summary.bytes_used, summary.bytes_allowed};
    if (const auto* active = std::get_if<account_state::Active>(&summary.state))
        shown.plan = studio::account_plan::Active{active->until, active->payment_failed, active->renewal_cancelled};
    else if (const auto* read_only = std::get_if<account_state::ReadOnly>(&summary.state))
        shown.plan = studio::account_plan::ReadOnly{read_only->until};
    return shown;
}

// The answer's receiver together with the listed process, which can be asked to stop.
template <class T>
struct StartedJob {
    ring::Receiver<CloudResult<T>> answer;
    std::shared_ptr<processes::Process> process;
};

// Runs `body` on a detached thread named after the label, which sends its
// one result; a thread that cannot start sends the failure at once.
template <class T, class Body>
StartedJob<T> start_job(const std::shared_ptr<processes::ProcessList>& processes, processes::ProcessLabel label,
                        processes::ProcessFlags flags, Body body) {
    // The process is started, and listed, before the thread. The thread finishes it only after its
    // one result has been sent.
    auto started = processes::ProcessList::start(processes, label, flags);
    auto [sender, receiver] = ring::make_channel<CloudResult<T>>();
    try {
        // The thread holds its own copy of the sender and a shared pointer to the process, so both
        // outlive this call.
        std::thread([sender, body = std::move(body), name = label.message, process = started.process]() mutable {
            base::name_this_thread(name);
            sender.send(body(*process));
            process->finish(std::nullopt);
        }).detach();
    } catch (const std::system_error& failure) {
        const std::string text = "no thread to run it on: " + std::string(failure.what());
        // Nothing of the project is at fault: a download that could not
        // start is told as the unexpected failure it is, not as a full disk.
        sender.send(std::unexpected(CloudError::of(CloudError::Kind::UnexpectedAnswer, text)));
        started.process->finish(text);
    }
    return {std::move(receiver), std::move(started.process)};
}

// For jobs that only need their answer: no arguments for the label and default flags.
template <class T, class Body>
ring::Receiver<CloudResult<T>> start_account_job(const std::shared_ptr<processes::ProcessList>& processes,
                                                 std::string label, Body body) {
    return start_job<T>(processes, {std::move(label), {}}, {}, std::move(body)).answer;
}

// The account summary is asked for this often, and this soon again after
// an ask that failed.
constexpr std::chrono::seconds asking_interval{600};
// Used by handle_account_results to backdate last_asked_ by 600 - 60 = 540 s, so the next ask
// comes 60 s after a failed one.
constexpr std::chrono::seconds asking_retry{60};

// The sign-in jobs are not listed; the person stops them from the account
// section, and their requests watch the process to stop waiting.
constexpr processes::ProcessFlags sign_in_job_flags{false, true, false, false};

}  // namespace

// Tokens are kept in a store named after the application identifier.
CloudAccountServices::CloudAccountServices()
    : tokens_(std::make_shared<TokenStore>(std::string(paths::application_identifier))) {}

// Same as the default constructor, but with the given clock used for every monotonic instant.
CloudAccountServices::CloudAccountServices(std::function<studio::Instant()> monotonic) : CloudAccountServices() {
    monotonic_ = std::move(monotonic);
}

CloudAccountServices::~CloudAccountServices() {
    // A run still going finds no studio to answer it and ends: its process
    // is asked to stop before its questions go unanswered, so the run's
    // next request fails as stopped instead of sending the stand-in name
    // "Untitled" to the account.
    if (run_) run_->process->request_stop();
    // stop_ is shared with every run's host. start_sync_when_due sets it back to false before each
    // new run.
    stop_->store(true);
}

// Each account gets the current service addresses, a transport of its own and a shared pause.
std::unique_ptr<studio::AccountClient> CloudAccountServices::new_account() {
    auto account = std::make_unique<studio::AccountClient>();
    const ServiceAddresses addresses = service_addresses();
    account->account_address = addresses.account;
    account->sync_address = addresses.sync;
    account->transport = network::new_client();
    account->pause = std::make_shared<StudioPause>();
    return account;
}

// Reads the stored token on a thread of its own and sets the phase to opening_keeper.
// handle_account_results takes the answer on a later pass.
void CloudAccountServices::start_opening_keeper(studio::AccountClient& account,
                                                const std::shared_ptr<processes::ProcessList>& processes) {
    // At most one read of the keyring at a time.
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
        // A thread that cannot start is reported as a keyring error carrying the system's text.
        sender.send(KeeperAnswer{std::unexpected(std::string(failure.what()))});
        started.process->finish(std::string(failure.what()));
    }
    keeper_ = std::move(receiver);
    account.sign_in.phase = studio::SignInPhase::opening_keeper;
}

// Polls up to four background answers in this order: the keyring read, the code sent, the code
// checked and the account summary. Each receiver is dropped once it yields an answer or its
// channel has closed. The events gathered tell the studio what to save and show.
std::vector<studio::AccountEvent> CloudAccountServices::handle_account_results(
    studio::AccountClient& account, const std::shared_ptr<processes::ProcessList>& processes) {
    using studio::AccountEvent;
    using studio::SignInPhase;
    std::vector<AccountEvent> events;
    studio::SignInState& sign_in = account.sign_in;

    if (keeper_) {
        auto answer = keeper_->try_receive();
        // A closed channel, whose sender went away without sending, ends the job just as an answer
        // does.
        if (answer || answer.error() == ring::ReceiveError::closed) {
            keeper_.reset();
            // An answer that comes after the phase moved on is dropped.
            if (sign_in.phase == SignInPhase::opening_keeper) {
                sign_in.phase = SignInPhase::not_connected;
                // A read that worked but found no token ends in not_connected with no trouble.
                // Only a failed read sets the Keeper trouble.
                if (answer && answer->token && *answer->token) {
                    sign_in.token = std::move(**answer->token);
                    sign_in.token_in_keyring = true;
                    sign_in.phase = SignInPhase::connected;
                    sign_in.trouble.reset();
                    start_asking_account(account, processes, true);
                    events.push_back(AccountEvent::connected);
                } else if (answer && !answer->token) {
                    // The reason is the keyring's own words; the token itself
                    // never reaches the journal.
                    journal::write_line(journal::Level::Warning, "account",
                                        "the token could not be read: " + answer->token.error());
                    sign_in.trouble = studio::account_trouble::Keeper{answer->token.error()};
                }
                events.push_back(AccountEvent::changed);
            }
        }
    }

    if (sending_) {
        auto answer = sending_->answer.try_receive();
        if (answer || answer.error() == ring::ReceiveError::closed) {
            // The send counts as stopped when the channel closed, when the process was asked to
            // stop or when the request itself reports Stopped. A stopped send returns to the
            // earlier phase without any trouble.
            const bool stopped = !answer || sending_->process->asked_to_stop() ||
                                 (!*answer && answer->error().kind == Kind::Stopped);
            sending_.reset();
            if (sign_in.phase == SignInPhase::sending_code) {
                if (!stopped && *answer) {
                    sign_in.code_sent_to = std::move(sign_in.sending_to);
                    sign_in.phase = SignInPhase::code_sent;
                    sign_in.trouble.reset();
                    // Recorded for the check in start_sending_code that refuses the same address
                    // again within 30 s.
                    code_sent_at_ = monotonic_();
                } else {
                    sign_in.phase = phase_before_sending_;
                    if (!stopped) sign_in.trouble = trouble_from_error(answer->error(), "sending a code");
                }
                sign_in.sending_to.reset();
                events.push_back(AccountEvent::changed);
            }
        }
    }

    if (connecting_) {
        auto answer = connecting_->answer.try_receive();
        if (answer || answer.error() == ring::ReceiveError::closed) {
            // Stopped in the same three ways as the code send.
            const bool stopped = !answer || connecting_->process->asked_to_stop() ||
                                 (!*answer && answer->error().kind == Kind::Stopped);
            connecting_.reset();
            if (sign_in.phase == SignInPhase::checking_code) {
                if (!stopped && *answer) {
                    // Written here, on the studio's thread, so the token is in
                    // the keyring before anything reports this computer as
                    // connected.
                    auto written = tokens_->write_token((*answer)->token);
                    // When the write fails, token_in_keyring stays false, and apply_account_event
                    // then saves account_connected as false.
                    sign_in.token_in_keyring = written.has_value();
                    if (!written)
                        journal::write_line(journal::Level::Warning, "account",
                                            "the system has no safe place for the token: it is kept for this "
                                            "session only");
                    sign_in.token = std::move((*answer)->token);
                    sign_in.code_sent_to.reset();
                    sign_in.phase = SignInPhase::connected;
                    sign_in.trouble.reset();
                    start_asking_account(account, processes, true);
                    events.push_back(AccountEvent::connected);
                } else if (stopped) {
                    sign_in.phase = SignInPhase::code_sent;
                } else {
                    const CloudError& error = answer->error();
                    sign_in.phase = SignInPhase::code_sent;
                    // Another computer has to go first: the address is asked
                    // for again once one was removed.
                    if (error.kind == Kind::Refused && error.text == "too_many_devices") {
                        sign_in.code_sent_to.reset();
                        sign_in.phase = SignInPhase::not_connected;
                    }
                    sign_in.trouble = trouble_from_error(error, "checking a code");
                }
                events.push_back(AccountEvent::changed);
            }
        }
    }

    if (asking_) {
        auto asked = asking_->try_receive();
        if (asked || asked.error() == ring::ReceiveError::closed) {
            asking_.reset();
            if (asked && *asked) {
                const studio::AccountSummary summary = studio_summary(**asked);
                // An unchanged summary produces no event, unless an earlier failure is on show and
                // needs clearing.
                if (!sign_in.summary || *sign_in.summary != summary || sign_in.summary_failed) {
                    sign_in.summary = summary;
                    sign_in.summary_failed = false;
                    events.push_back(AccountEvent::changed);
                }
            } else if (asked && asked->error().kind == CloudError::Kind::NotSignedIn && sign_in.token) {
                // The service no longer knows this computer: there is nobody
                // to tell, and the keyring entry goes too, so the next start
                // does not connect with a token that is no use.
                for (AccountEvent event : forget(account, processes, std::nullopt)) events.push_back(event);
                sign_in.trouble = studio::account_trouble::Removed{};
                events.push_back(AccountEvent::changed);
            } else {
                // Asked again soon, not on every pass: a service that cannot
                // be reached would otherwise get a request each frame.
                last_asked_ = monotonic_() - (asking_interval - asking_retry);
                // Meanwhile the plan is not "being checked": the person is
                // told that the check failed, whatever the answer was.
                const bool stopped = asked && !*asked && asked->error().kind == CloudError::Kind::Stopped;
                if (!stopped && !sign_in.summary_failed) {
                    sign_in.summary_failed = true;
                    events.push_back(AccountEvent::changed);
                }
            }
        }
    }
    return events;
}

// Carries out the studio-wide effects of an event that handle_account_results or a sign-in call
// returned.
void CloudAccountServices::apply_account_event(studio::Studio& studio, studio::AccountEvent event) {
    switch (event) {
    case studio::AccountEvent::connected:
        // A token kept for this session only must not make the next start
        // look for it in the keyring.
        studio.settings.account_connected = studio.account && studio.account->sign_in.token_in_keyring;
        studio.save_settings();
        studio.push_status(studio.format("status-account-connected"));
        restart_sync_schedule(studio);
        break;
    case studio::AccountEvent::disconnected:
        // A new connection or a disconnection starts the sync schedule over.
        restart_sync_schedule(studio);
        // What was listed belongs to the account left; a listing or download
        // still running ends unread.
        studio.account_projects = {};
        listing_.reset();
        last_listed_.reset();
        download_.reset();
        break;
    case studio::AccountEvent::changed: {
        // A renewed plan lifts the pause that the plan's end made, at once
        // rather than at the end of the ten minutes.
        const auto& summary = studio.account ? studio.account->sign_in.summary : std::nullopt;
        // A summary whose plan is not Active leaves everything as it is. So does no summary at
        // all, since the plan's state is then unknown.
        if (summary && !std::holds_alternative<studio::account_plan::Active>(summary->plan)) break;
        std::optional<studio::SyncState>& sync = studio.sync;
        if (!sync || !project_ || !sync->keeping || !sync->pause) break;
        // Only the pauses caused by the plan lift here, NoPlan and ReadOnly. Any other pause stays
        // until its waiting time ends.
        if (!std::holds_alternative<studio::sync_pause::NoPlan>(*sync->pause) &&
            !std::holds_alternative<studio::sync_pause::ReadOnly>(*sync->pause))
            break;
        sync->pause.reset();
        schedule_.not_before.reset();
        // Clearing not_before and setting requested makes the next pass start a run.
        schedule_.requested = true;
        break;
    }
    }
}

// Drops any waiting time and asks for a run at once when the project is kept. A kept project's
// pause is cleared as well.
void CloudAccountServices::restart_sync_schedule(studio::Studio& studio) {
    std::optional<studio::SyncState>& sync = studio.sync;
    if (!sync || !project_) return;
    schedule_.not_before.reset();
    schedule_.requested = sync->keeping;
    if (sync->keeping) sync->pause.reset();
}

// Does nothing without a token or while an ask is running. Unless forced, it also does nothing
// within 600 s of the last ask, which is set at the start, not at the answer.
void CloudAccountServices::start_asking_account(studio::AccountClient& account,
                                                const std::shared_ptr<processes::ProcessList>& processes,
                                                bool forced) {
    if (!account.sign_in.token || asking_) return;
    const studio::Instant now = monotonic_();
    if (!forced && last_asked_ && now - *last_asked_ < asking_interval) return;
    last_asked_ = now;
    const AccountService service{account.account_address, account.transport, account.pause};
    asking_ = start_account_job<AccountSummary>(
        processes, "process-asking-account",
        [service, token = account.sign_in.token](processes::Process& process) {
            // The token is captured as it stood when the job started, so a later sign-in does not
            // change this request.
            return read_account(service, token, process);
        });
}

// Lists the account's projects at most once a minute and one listing at a time. The minute counts
// from the start of the last listing.
void CloudAccountServices::ask_account_if_due(studio::AccountProjectsSlot&, const studio::CloudClient& client,
                                              const std::shared_ptr<processes::ProcessList>& processes) {
    const studio::Instant now = monotonic_();
    if (listing_ || (last_listed_ && whole_seconds(*last_listed_, now) < 60)) return;
    last_listed_ = now;
    const CloudClient cloud_client{client.address, client.token, client.transport, client.pause, false};
    // Not listed: the list is asked for in the background, unseen.
    auto started = start_job<std::vector<RemoteProject>>(
        processes, {"process-asking-account", {}}, {false, true, false, false},
        [cloud_client](processes::Process& process) { return list_projects(cloud_client, process); });
    listing_ = Listing{std::move(started.answer), std::move(started.process)};
}

// Returns true only when a new list differs from the one shown. A running listing that was stopped
// clears last_listed_, so the next pass lists again straight away.
bool CloudAccountServices::receive_job_results(studio::AccountProjectsSlot& slot) {
    if (!listing_) return false;
    if (listing_->process->asked_to_stop()) {
        listing_.reset();
        last_listed_.reset();
        return false;
    }
    auto received = listing_->answer.try_receive();
    // Nothing sent yet: the listing keeps running.
    if (!received && received.error() == ring::ReceiveError::nothing_waiting) return false;
    listing_.reset();
    // A failed ask is not shown. The next one still waits its 60 seconds
    // from this one's start: an account service that cannot be reached is
    // not asked on every pass.
    if (!received || !*received) return false;
    std::vector<studio::RemoteProject> projects;
    for (const RemoteProject& project : **received)
        projects.push_back({project.id, project.name, project.bytes, project.created_at, project.cursor});
    // The same list again changes nothing on the screen.
    if (slot.projects == projects) return false;
    slot.projects = std::move(projects);
    return true;
}

// The public way in; it only forwards to forget.
std::vector<studio::AccountEvent> CloudAccountServices::start_forgetting_token(
    studio::AccountClient& account, const std::shared_ptr<processes::ProcessList>& processes,
    std::optional<std::string> token_to_tell) {
    return forget(account, processes, std::move(token_to_tell));
}

// Removes the token from the keyring on a thread and, when a token to tell is given, first asks
// the service to forget this device. The sign-in state and all sign-in jobs are cleared at once,
// without waiting for the thread.
std::vector<studio::AccountEvent> CloudAccountServices::forget(studio::AccountClient& account,
                                                               const std::shared_ptr<processes::ProcessList>& processes,
                                                               std::optional<std::string> token_to_tell) {
    auto started = processes::ProcessList::start(processes, {"process-forgetting-token", {}}, {});
    const AccountService service{account.account_address, account.transport, account.pause};
    // Only the entry that still holds the token forgotten here goes: a
    // sign-in made while this job waits for the service writes a new token,
    // which must stay. With no token held, whatever entry there is goes.
    std::optional<std::string> forgotten = account.sign_in.token;
    try {
        std::thread([service, token = std::move(token_to_tell), forgotten = std::move(forgotten), tokens = tokens_,
                     process = started.process] {
            base::name_this_thread("process-forgetting-token");
            // The service forgetting this device may fail; the token leaves
            // the keyring all the same.
            if (token) (void)forget_device(service, token, *process);
            if (auto removed = tokens->remove_token(forgotten); !removed)
                journal::write_line(journal::Level::Warning, "account", "the token was not removed: " + removed.error());
            process->finish(std::nullopt);
        }).detach();
    } catch (const std::system_error& failure) {
        // Without a thread, neither the service nor the keyring is reached. The process ends with
        // the reason, and the sign-in state below is cleared all the same.
        started.process->finish(std::string(failure.what()));
    }
    // Read before the state is reset. disconnected is reported only when a token was held.
    const bool was_connected = account.sign_in.token.has_value();
    account.sign_in = studio::SignInState{};
    // The jobs of the sign-in left behind run to their end unread.
    keeper_.reset();
    sending_.reset();
    connecting_.reset();
    asking_.reset();
    last_asked_.reset();
    code_sent_at_.reset();
    if (!was_connected) return {studio::AccountEvent::changed};
    return {studio::AccountEvent::changed, studio::AccountEvent::disconnected};
}

namespace {

// A build without the account service's address can reach no account: the
// person is told that this copy has no account service (their connection is
// not at fault), and the journal says why.
std::vector<studio::AccountEvent> no_account_service(studio::SignInState& sign_in) {
    journal::write_line(journal::Level::Warning, "account",
                        "no account service address: this build has none and MORVALET_ACCOUNT_SERVICE is not set");
    sign_in.trouble = studio::account_trouble::NoService{};
    return {studio::AccountEvent::changed};
}

}  // namespace

// Sends a sign-in code to a typed address, but only from not_connected or code_sent. An invalid
// address or a missing service only sets a trouble. handle_account_results takes the answer.
std::vector<studio::AccountEvent> CloudAccountServices::start_sending_code(
    studio::AccountClient& account, std::string_view typed_address, std::string_view language,
    const std::shared_ptr<processes::ProcessList>& processes) {
    using studio::SignInPhase;
    studio::SignInState& sign_in = account.sign_in;
    if (sign_in.phase != SignInPhase::not_connected && sign_in.phase != SignInPhase::code_sent) return {};
    std::optional<std::string> address = read_email_address(typed_address);
    if (!address) {
        sign_in.trouble = studio::account_trouble::Refused{"invalid_email"};
        return {studio::AccountEvent::changed};
    }
    if (account.account_address.empty()) return no_account_service(sign_in);
    // The same address again right after its code was sent: the e-mail is
    // most likely on its way, and the service would count it against the
    // person.
    const studio::Instant now = monotonic_();
    // Whole seconds up to 29 are refused. For example, 29.9 s after sending counts as 29 and gives
    // JustSent, while 30 s lets the code go out.
    if (sign_in.phase == SignInPhase::code_sent && sign_in.code_sent_to == address && code_sent_at_ &&
        whole_seconds(*code_sent_at_, now) <= 29) {
        sign_in.trouble = studio::account_trouble::JustSent{};
        return {studio::AccountEvent::changed};
    }
    // Remembered so that a failed or stopped send returns to the phase it started from.
    phase_before_sending_ = sign_in.phase;
    sign_in.phase = SignInPhase::sending_code;
    sign_in.trouble.reset();
    sign_in.sending_to = *address;
    const AccountService service{account.account_address, account.transport, account.pause};
    auto started = start_job<std::monostate>(
        processes, {"process-sending-code", {}}, sign_in_job_flags,
        [service, address = std::move(*address), language = std::string(language)](
            processes::Process& process) -> CloudResult<std::monostate> {
            if (auto sent = send_sign_in_code(service, address, language, process); !sent)
                return std::unexpected(std::move(sent).error());
            return std::monostate{};
        });
    sending_ = SignInJob<CloudResult<std::monostate>>{std::move(started.answer), std::move(started.process)};
    return {studio::AccountEvent::changed};
}

// Checks a typed code against the address the code was sent to, and only in code_sent. The code is
// normalised first, so "123 456" is read as six digits. The answer is taken in
// handle_account_results.
std::vector<studio::AccountEvent> CloudAccountServices::start_connecting(
    studio::AccountClient& account, std::string_view typed_code, std::string_view device_name,
    const std::shared_ptr<processes::ProcessList>& processes) {
    using studio::SignInPhase;
    studio::SignInState& sign_in = account.sign_in;
    if (!sign_in.code_sent_to || sign_in.phase != SignInPhase::code_sent) return {};
    std::optional<std::string> code = normalise_sign_in_code(typed_code);
    if (!code) {
        sign_in.trouble = studio::account_trouble::Refused{"invalid_code"};
        return {studio::AccountEvent::changed};
    }
    if (account.account_address.empty()) return no_account_service(sign_in);
    sign_in.phase = SignInPhase::checking_code;
    sign_in.trouble.reset();
    const AccountService service{account.account_address, account.transport, account.pause};
    auto started = start_job<SignInAnswer>(
        processes, {"process-connecting", {}}, sign_in_job_flags,
        [service, email = *sign_in.code_sent_to, code = std::move(*code),
         name = std::string(device_name)](processes::Process& process) {
            return verify_sign_in_code(service, email, code, name, process);
        });
    connecting_ = SignInJob<CloudResult<SignInAnswer>>{std::move(started.answer), std::move(started.process)};
    return {studio::AccountEvent::changed};
}

// Stops whichever sign-in job is running and returns to the phase before it. In any other phase it
// does nothing.
std::vector<studio::AccountEvent> CloudAccountServices::stop_signing_in(studio::AccountClient& account) {
    using studio::SignInPhase;
    studio::SignInState& sign_in = account.sign_in;
    // The job's answer is never read: a token that arrives after the stop
    // is not kept.
    if (sign_in.phase == SignInPhase::checking_code) {
        // The job is asked to stop, and its receiver is dropped whether or not it answered.
        if (connecting_) connecting_->process->request_stop();
        connecting_.reset();
        sign_in.phase = SignInPhase::code_sent;
        return {studio::AccountEvent::changed};
    }
    if (sign_in.phase == SignInPhase::sending_code) {
        if (sending_) sending_->process->request_stop();
        sending_.reset();
        sign_in.phase = phase_before_sending_;
        sign_in.sending_to.reset();
        return {studio::AccountEvent::changed};
    }
    return {};
}

// One download at a time. The process is listed under the project's name, and both the slot and
// download_ hold it, so a stop from the status bar is seen by receive_job_result.
studio::DownloadStart CloudAccountServices::start_project_download(studio::AccountProjectsSlot& slot, const studio::CloudClient& client,
                                                  const studio::RemoteProject& project,
                                                  const std::filesystem::path& destination, std::uint64_t replica,
                                                  const std::shared_ptr<processes::ProcessList>& processes) {
    if (download_) return studio::DownloadStart::another_running;
    const CloudClient cloud_client{client.address, client.token, client.transport, client.pause, false};
    const RemoteProject listed{project.id, project.name, project.created_at, project.bytes, project.cursor};
    auto started = start_job<std::filesystem::path>(
        processes, {"process-downloading-project", {{"name", project.name}}}, {true, true, false, false},
        [cloud_client, listed, destination, replica](processes::Process& process) -> CloudResult<std::filesystem::path> {
            auto brought = bring_project_from_account(cloud_client, destination, listed, replica, process);
            if (!brought) return std::unexpected(std::move(brought).error());
            // The project is let go here, with its lock, so the studio can
            // open it from its folder.
            return brought->folder;
        });
    slot.download = studio::AccountDownload{project.id, started.process};
    download_ = Download{std::move(started.answer), project.name, started.process};
    return studio::DownloadStart::started;
}

// Returns nothing while the download runs. A closed channel without an answer is reported as an
// unexpected failure under the project's name.
std::optional<studio::DownloadOutcome> CloudAccountServices::receive_job_result(studio::AccountProjectsSlot& slot) {
    if (!download_) return std::nullopt;
    // Cancelled from the status bar: whatever the thread still sends is
    // not looked at, so nothing is reported and nothing is opened.
    if (download_->process->asked_to_stop()) {
        download_.reset();
        slot.download.reset();
        return std::nullopt;
    }
    auto received = download_->answer.try_receive();
    if (!received && received.error() == ring::ReceiveError::nothing_waiting) return std::nullopt;
    const std::string name = std::move(download_->name);
    download_.reset();
    slot.download.reset();
    if (!received)
        return studio::download_outcome::Failed{studio::CloudErrorKind::unexpected_answer,
                                                std::string("it stopped unexpectedly"), name};
    if (*received) return studio::download_outcome::Downloaded{std::move(**received), name};
    const CloudError& error = received->error();
    // The two numberings are the same by contract.
    const auto kind = static_cast<studio::CloudErrorKind>(static_cast<std::uint8_t>(error.kind));
    std::optional<std::string> detail;
    if (!error.text.empty()) detail = error.text;
    return studio::download_outcome::Failed{kind, std::move(detail), name};
}

// Writes a pending keep choice into the project's link. AlreadySynchronising keeps the choice
// pending for a later pass. Any other failure is written to the journal and the choice is dropped.
void CloudAccountServices::write_keep_choice() {
    if (!keep_choice_to_write_ || !project_) return;
    auto written = set_keeping(project_->folder, project_->identity, *keep_choice_to_write_);
    // A run holds the folder: tried again on a later pass.
    if (!written && written.error().kind == Kind::AlreadySynchronising) return;
    if (!written)
        journal::write_line(journal::Level::Warning, "synchronisation",
                            "the choice to keep this project in sync was not written: " + describe_error(written.error()));
    keep_choice_to_write_.reset();
}

// Turns keeping on or off for the open, saved project. Either way any pause and waiting time go,
// and the choice is written to the link.
void CloudAccountServices::toggle_keep_in_sync(studio::Studio& studio) {
    std::optional<studio::SyncState>& sync = studio.sync;
    if (!sync || !project_ || !studio.project_open) {
        studio.push_status(studio.format("status-sync-needs-a-saved-project"));
        return;
    }
    sync->pause.reset();
    schedule_.not_before.reset();
    if (sync->keeping) {
        sync->keeping = false;
        sync->changed_at.reset();
        sync->requested_by_person = false;
        schedule_.changed_at.reset();
        schedule_.requested = schedule_.requested_by_person = false;
        // Turning keeping off also stops a run that is still going.
        if (run_) run_->process->request_stop();
        keep_choice_to_write_ = false;
        write_keep_choice();
        studio.push_status(studio.format("status-sync-off"));
        return;
    }
    sync->keeping = true;
    sync->requested_by_person = true;
    schedule_.requested = schedule_.requested_by_person = true;
    keep_choice_to_write_ = true;
    write_keep_choice();
    // Only the message depends on the connection; the choice is kept either way.
    const bool connected = studio.account && studio.account->sign_in.token;
    studio.push_status(studio.format(connected ? "status-sync-on" : "status-sync-chosen-not-connected"));
}

// Asks for a run by the person, which sync_run_due lets through ahead of any waiting time.
void CloudAccountServices::sync_now(studio::Studio& studio) {
    std::optional<studio::SyncState>& sync = studio.sync;
    if (!sync || !project_ || !studio.project_open || !sync->keeping) {
        studio.push_status(studio.format("status-sync-not-kept"));
        return;
    }
    if (!studio.account || !studio.account->sign_in.token) {
        studio.push_status(studio.format("status-sync-chosen-not-connected"));
        return;
    }
    // Past any waiting time, on the next pass.
    sync->requested_by_person = true;
    schedule_.requested = true;
    schedule_.not_before.reset();
}

// Stops and drops the run, any held answer and both ends of the request channel. A run still going
// then finds nobody to answer it.
void CloudAccountServices::leave_project() {
    if (run_) run_->process->request_stop();
    run_.reset();
    pending_answer_.reset();
    requests_.reset();
    request_sender_.reset();
    project_.reset();
}

// Answers what the sync run asks of the open project and follows a change of project. It returns
// true only on the pass that merged pulled history.
bool CloudAccountServices::take_sync_results(std::optional<studio::SyncState>& sync, studio::Studio& studio,
                                             bool gesture_running) {
    // The studio's clock replaces this one whenever it has one.
    if (studio.clocks.monotonic) monotonic_ = studio.clocks.monotonic;
    versioning::History* history = studio.history();
    if (!history || !studio.project.open) {
        leave_project();
        return false;
    }
    document::OpenProject& open = *studio.project.open;
    if (!project_ || !sync || project_->folder != open.folder() || project_->identity != open.identity()) {
        // A project became the open one: its keep choice comes from its link.
        // A run of the project left behind finds nobody to answer it.
        leave_project();
        project_ = OpenProject{open.folder(), open.identity(), history->stored.creator};
        // A fresh schedule and a new request channel for each project, so requests from the
        // previous project's run are never answered for this one.
        schedule_ = {};
        auto [sender, receiver] = ring::make_channel<SyncRequest>();
        request_sender_ = std::move(sender);
        requests_ = std::move(receiver);
        // The sync state starts over, then takes its keep choice from the link when the link can
        // be read.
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
    schedule_.changed_at = sync->changed_at;

    // A merged history is answered for only once it is on disk: the run
    // notes the pulled cursor when it has the answer, and a crash before
    // the save would otherwise lose edits that no later run pulls again.
    // The save runs on its own thread; this pass only looks.
    if (pending_answer_) {
        PendingAnswer held = std::move(*pending_answer_);
        pending_answer_.reset();
        open.save(true);
        const auto unusable = [](std::string text) {
            return CloudResult<MergeOutcome>(std::unexpected(CloudError::of(Kind::ProjectUnusable, std::move(text))));
        };
        // In order: a lost lock with a failure answers ProjectUnusable; a finished save with
        // nothing unsaved sends the merge's answer; more than 60 s of waiting answers unusable;
        // otherwise the answer is held again for the next pass.
        if (!open.holds_lock() && open.last_failure())
            held.reply.send(unusable(*open.last_failure()));
        else if (!open.unsaved_since() && !open.is_saving())
            held.reply.send(std::move(held.answer));
        else if (monotonic_() - held.since > std::chrono::seconds(60))
            held.reply.send(unusable("the project was not saved in time"));
        else
            pending_answer_ = std::move(held);
        // No request is read while an answer is held.
        return false;
    }
    // Nothing is asked of the song while a gesture runs.
    if (gesture_running) return false;
    // Takes requests until none is waiting or one merge has happened.
    while (requests_) {
        auto request = requests_->try_receive();
        if (!request) break;
        bool merged = false;
        std::visit(
            [&](auto& asked) {
                using Asked = std::decay_t<decltype(asked)>;
                if constexpr (std::is_same_v<Asked, SyncRequest::ProjectName>) {
                    const model::ProjectRecord* song = studio.song();
                    asked.reply.send(song ? song->name : std::string());
                } else if constexpr (std::is_same_v<Asked, SyncRequest::Unsent>) {
                    asked.reply.send(collect_document_transactions(*history, asked.known));
                } else {
                    // A pull with nothing in it, or a failed merge, is answered at once, with no
                    // save.
                    const bool empty = asked.pulled.transactions.empty() && asked.pulled.versions.empty();
                    auto outcome = merge_pulled_history(std::move(asked.pulled), *history, studio.clocks.wall_milliseconds());
                    if (!outcome || empty) {
                        asked.reply.send(std::move(outcome));
                        return;
                    }
                    open.mark_unsaved();
                    open.save(true);
                    pending_answer_ = PendingAnswer{std::move(asked.reply), std::move(outcome), monotonic_()};
                    merged = true;
                }
            },
            request->asked);
        // The requests still waiting are taken on a later pass, after this merge's save is
        // settled.
        if (merged) return true;
    }
    return false;
}

// Two jobs. With a run going, it takes the run's outcome, concludes it and returns its report.
// Without one, it starts a run when the project is kept, a client exists and sync_run_due agrees.
// A new run always returns nothing.
std::optional<studio::SyncReport> CloudAccountServices::start_sync_when_due(
    std::optional<studio::SyncState>& sync, const std::optional<studio::CloudClient>& client,
    const std::shared_ptr<processes::ProcessList>& processes, std::string_view project_name) {
    if (!sync || !project_) return std::nullopt;
    const studio::Instant now = monotonic_();
    if (run_) {
        std::optional<SyncOutcome> outcome;
        // A stop request concludes the run as Stopped without waiting for the thread, and a
        // Stopped outcome gives no report.
        if (run_->process->asked_to_stop()) {
            outcome = SyncOutcome{};
            outcome->failure = CloudError::of(Kind::Stopped);
        } else {
            auto received = run_->outcome.try_receive();
            if (!received && received.error() == ring::ReceiveError::nothing_waiting) return std::nullopt;
            if (received) {
                outcome = std::move(*received);
            } else {
                // A closed channel counts as a failure of the run itself, so it is reported
                // offline and retried in a minute.
                outcome = SyncOutcome{};
                outcome->failed_with = "it stopped unexpectedly";
            }
        }
        const bool asked = sync->job && sync->job->asked_by_person;
        std::string name = sync->job ? sync->job->name : std::string();
        run_.reset();
        sync->job.reset();
        schedule_.last_run_ended = now;
        SyncConclusion conclusion = conclude_sync_run(*outcome, asked);
        // The waiting time counts from the moment the outcome was taken here.
        if (conclusion.wait) schedule_.not_before = after_waiting(now, *conclusion.wait);
        if (conclusion.report && conclusion.report->outcome == SyncRunOutcome::completed) sync->pause.reset();
        if (conclusion.pause) sync->pause = conclusion.pause;
        if (conclusion.stop_keeping) {
            sync->keeping = false;
            keep_choice_to_write_ = false;
        }
        // Changes came in: the service may hold more, which the next run
        // takes as soon as no waiting time holds it back.
        if (conclusion.report && outcome->received != 0) schedule_.requested = sync->keeping;
        write_keep_choice();
        if (conclusion.report) conclusion.report->name = std::move(name);
        return conclusion.report;
    }
    write_keep_choice();
    // Pending keep choices are written even when no run can start.
    if (!client || !sync->keeping) return std::nullopt;
    schedule_.requested_by_person = sync->requested_by_person;
    if (schedule_.requested_by_person) schedule_.requested = true;
    if (!sync_run_due(schedule_, now)) return std::nullopt;
    const bool asked = schedule_.requested_by_person;
    // The request, the person's flag and the change mark are all used up by this run.
    schedule_.requested = schedule_.requested_by_person = false;
    schedule_.changed_at.reset();
    sync->requested_by_person = false;
    sync->changed_at.reset();
    // Cleared before the new host gets the flag, so the flag set by the destructor or an earlier
    // stop does not end this run.
    stop_->store(false);
    auto host = std::make_shared<StudioSyncHost>(project_->folder, project_->identity, project_->creator,
                                                 *request_sender_, stop_);
    CloudClient run_client{client->address, client->token, client->transport, client->pause, false};
    run_ = start_synchronisation_job(processes, {"process-synchronising", {{"name", std::string(project_name)}}},
                                     std::move(run_client), std::move(host));
    sync->job = studio::SyncJob{run_->process, run_->process_id, now, asked, std::string(project_name)};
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
