/*
 * Keeps the one announcement the studio's status bar offers, and runs the two background jobs
 * behind it. `choose` picks from the kept `State` and the replacement's stage.
 * `update_announcement_state` caches that pick for each pair of settings, and every change that
 * could alter it calls `forget_choice`. The fetch job and the AppImage replacement run on detached
 * threads and answer through one-message channels, which `take_announcement_results` polls without
 * waiting. The person's choices are copied into the shared `PersonsChoices` under its mutex before
 * each write, so the fetch job's own write carries them. A window pass takes results first, then
 * asks for the announcement.
 */
#include "application/account/studio_announcements.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "announcements/fetch.hpp"
#include "announcements/offer.hpp"
#include "announcements/text_rules.hpp"
#include "announcements/version.hpp"
#include "application/studio/account/announcement_step.hpp"
#include "base/thread_name.hpp"
#include "localization/localizer.hpp"
#include "processes/process_list.hpp"

namespace morvalet::announcements {

namespace {

// A function-local static, so the returned reference stays valid for every caller that picks offer
// or notice texts by language.
const std::vector<std::string>& english_only() {
    static const std::vector<std::string> languages{"en"};
    return languages;
}

// Built by position from the site domain and the download page, so this order must follow the
// members of `OfferSettings`.
OfferSettings offer_settings(const MakerSettings& maker) { return {maker.site_domain, maker.download_page}; }

// The version text of an offer: the version, and its stage after a blank.
std::string offer_version_text(const UpdateOffer& offer) {
    // Worked example: version 0.6.0 with stage "beta" gives "0.6.0 beta", and without a stage just
    // "0.6.0".
    std::string text = version_text(offer.version);
    if (offer.stage) text += " " + *offer.stage;
    return text;
}

// Dropping the cache makes the next `update_announcement_state` call run `choose` again; every
// change to the state, the replacement or the dismissal flags ends with this.
void forget_choice(StudioAnnouncements& a) { a.cache.reset(); }

// The studio's own writes of the `State`; a failure is ignored and the
// change stays in memory for this run.
void write_studio_state(StudioAnnouncements& a) {
    // The lock is held through the file write as well, so the fetch job, which reads these choices
    // and writes under the same lock, either writes first or reads what is set here.
    const std::lock_guard lock(a.choices->mutex);
    a.choices->dismissed_update = a.state.dismissed_update;
    a.choices->shown = a.state.shown;
    // This write holds the studio's copy of the `State`, without what a running job fetched. The
    // flag makes `take_announcement_results` write again once the job's state is taken, so the
    // file ends with both.
    if (a.fetch_job) a.written_during_fetch = true;
    (void)write_state(a.state, a.state_path);
}

// Starts a thread running `body`; the system's text when none could start.
template <class Body>
std::optional<std::string> start_thread(Body body) {
    // Constructing `std::thread` throws `std::system_error` when no thread can start. After
    // `detach` the body owns its captures, so everything it uses must be held by value or by
    // shared pointer.
    try {
        std::thread(std::move(body)).detach();
        return std::nullopt;
    } catch (const std::system_error& error) {
        return std::string("no thread to run it on: ") + error.what();
    }
}

// Precedence: an urgent notice, then the newer-format announcement, then whatever the replacement
// stage or an update offer gives, then the first ordinary notice. With no installation, nothing is
// chosen.
std::optional<Announcement> choose(StudioAnnouncements& a, bool check_for_updates, bool show_notices) {
    if (!a.installation) return std::nullopt;
    const Installation& installation = *a.installation;

    // Candidates: the new notices that apply, then those of the kept file
    // already on show in this run.
    std::vector<Notice> candidates;
    // With notices off, `candidates` stays empty, so neither urgent nor ordinary notices can be
    // chosen below.
    if (show_notices) {
        EntrySteps<Notice> steps;
        for (auto& notice : notices_to_show(a.state, installation, a.now(), a.maker.site_domain))
            steps.updates.push_back(std::move(notice));
        if (a.state.notice_file)
            for (auto& notice : read_notices(*a.state.notice_file, a.maker.site_domain).accepted)
                steps.notices.push_back(std::move(notice));
        // The candidate order comes from `next_entry` over these steps: the newly applicable
        // notices and the kept file's notices, with this run's list and the persisted shown list
        // passed as they stand.
        steps.flag = show_notices;
        steps.first_ids = a.shown_this_run;
        steps.second_ids = a.state.shown;
        while (auto next = next_entry(steps)) candidates.push_back(std::move(*next));
    }
    // An urgent notice wins even over a newer-format manifest or a finished replacement.
    for (const auto& notice : candidates)
        if (notice.severity == Severity::urgent) return announcement::Notice{notice};

    // The updates' newer flag counts only when updates are checked on an unmanaged copy, and the
    // notices' flag only when notices are shown. `newer_dismissed` is not part of the `State`, so
    // a dismissal lasts only for this run.
    if (!a.newer_dismissed && ((check_for_updates && !installation.managed && a.state.updates.newer_format) ||
                               (show_notices && a.state.notices.newer_format)))
        return announcement::Newer{};

    if (check_for_updates) {
        // An update is offered only while no replacement is under way. While one is Running or
        // Stopping, this branch yields nothing and the choice falls through to notices.
        if (std::holds_alternative<replacement::Idle>(a.replacement)) {
            if (auto offer = offered_update(a.state, installation, english_only(), offer_settings(a.maker))) {
                // `Replace` is offered only when running from an AppImage and the offer has a
                // download for this installation; otherwise it is a plain `Update` that opens the
                // page.
                if (a.appimage_path && appimage::replacement_download(*offer, installation, a.maker.site_domain))
                    return announcement::Replace{std::move(*offer)};
                return announcement::Update{std::move(*offer)};
            }
        } else if (const auto* replaced = std::get_if<replacement::Replaced>(&a.replacement)) {
            // Once dismissed, the finished replacement yields nothing, and because the stage stays
            // `Replaced`, no new update is offered for the rest of the run.
            if (!a.replaced_dismissed) return announcement::Replaced{replaced->version};
        } else if (const auto* failed = std::get_if<replacement::Failed>(&a.replacement)) {
            // A failure stays on show until dismissed, which sets the replacement back to Idle, or
            // until pressed, which tries again.
            return announcement::ReplaceFailed{failed->offer, failed->failure};
        }
    }

    // Ordinary notices come last, and only the first candidate is shown.
    if (candidates.empty()) return std::nullopt;
    const Notice& first = candidates.front();
    // The find check records a notice as shown only the first time it is picked, so the file is
    // written once per notice. `shown_this_run` keeps it on show for the rest of the run.
    if (std::find(a.state.shown.begin(), a.state.shown.end(), first.id) == a.state.shown.end()) {
        add_shown(a.state, first.id);
        a.shown_this_run.push_back(first.id);
        write_studio_state(a);
    }
    return announcement::Notice{first};
}

// Each failure kind maps to its own message key. Only `Folder` (the folder and the maker's site)
// and `NotKept` (its reason text) pass arguments.
std::string failure_message(const ReplaceFailure& failure, const localization::Localizer& localizer,
                            const MakerSettings& maker) {
    using localization::format_message;
    return std::visit(
        [&](const auto& f) -> std::string {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, replace_failure::Folder>) {
                const std::string folder = f.folder.string();
                // The maker's site is a setting of the build; each language
                // places it where its sentence needs it.
                return format_message(localizer, "replace-failed-folder",
                                      {{"folder", std::string_view(folder)},
                                       {"site", std::string_view(maker.download_site)}});
            } else if constexpr (std::is_same_v<F, replace_failure::Unreachable>) {
                return format_message(localizer, "replace-failed-unreachable");
            } else if constexpr (std::is_same_v<F, replace_failure::Incomplete>) {
                return format_message(localizer, "replace-failed-incomplete");
            } else if constexpr (std::is_same_v<F, replace_failure::Mismatch>) {
                return format_message(localizer, "replace-failed-mismatch");
            } else if constexpr (std::is_same_v<F, replace_failure::Space>) {
                return format_message(localizer, "replace-failed-space");
            } else if constexpr (std::is_same_v<F, replace_failure::NotKept>) {
                // The reason is inserted as it stands, for example "it stopped unexpectedly" when
                // the job's thread ended without answering.
                return format_message(localizer, "replace-failed-not-kept", {{"reason", std::string_view(f.text)}});
            } else {
                // A cancelled replacement is never shown as a failure.
                return format_message(localizer, "replace-failed-incomplete");
            }
        },
        failure);
}

// The offer's change lines, a line break, then the message.
std::string with_changes(const UpdateOffer& offer, std::string message) {
    // Worked example: changes {"Faster drawing"} with message "Press to open the download page."
    // give "Faster drawing\nPress to open the download page.".
    if (offer.changes.empty()) return message;
    std::string text;
    for (const auto& line : offer.changes) text += line + "\n";
    return text + message;
}

}  // namespace

std::int64_t system_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // A clock set before 1970 gives a negative count, which is clamped to 0.
    return std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

void start_announcement_fetch(StudioAnnouncements& a, const CompositePublicKey& master_key, bool check_for_updates,
                              bool show_notices) {
    // A second call while a job exists does nothing, so at most one fetch runs at a time.
    if (!a.installation || (!check_for_updates && !show_notices) || a.fetch_job || !a.processes) return;
    {
        // Seeds the shared choices with the current state, so the job's write carries them even if
        // the studio writes nothing while it runs.
        const std::lock_guard lock(a.choices->mutex);
        a.choices->dismissed_update = a.state.dismissed_update;
        a.choices->shown = a.state.shown;
    }
    // Cleared for this job, so only writes made while it runs cause the rewrite when its result is
    // taken.
    a.written_during_fetch = false;
    auto started = processes::ProcessList::start(a.processes, {"job-announcements", {}}, {false, false, false, false});
    auto [sender, receiver] = OneMessage<FetchAnswer>::make();
    // The sender is shared so that the failure path below can still send after the lambda has been
    // moved into `start_thread`.
    auto shared_sender = std::make_shared<OneMessage<FetchAnswer>::Sender>(std::move(sender));
    // The thread gets its own copy of the state and installation; only `choices` and the process
    // are shared with the studio.
    auto failed = start_thread([shared_sender, state = a.state, path = a.state_path, installation = *a.installation,
                                master_key, check_for_updates, show_notices, maker = a.maker,
                                process = started.process, choices = a.choices]() mutable {
        fetch_announcements(std::move(*shared_sender), std::move(state), std::move(path), installation, master_key,
                            check_for_updates, show_notices, std::move(maker), std::move(process), std::move(choices));
    });
    // Without a thread, the channel still gets the error text, so the next
    // `take_announcement_results` drops the job instead of waiting for it forever.
    if (failed) {
        shared_sender->send(*failed);
        started.process->finish(*failed);
    }
    // Recorded even when the thread failed; the error already in the channel clears it on the next
    // pass.
    a.fetch_job = FetchJob{std::move(receiver), started.process, started.id};
}

// Runs on the job's thread: it loads the signed files into its copy of the state, then writes that
// copy with the studio's latest choices, answers, and finishes its process.
void fetch_announcements(OneMessage<FetchAnswer>::Sender sender, State state, std::filesystem::path state_path,
                         Installation installation, CompositePublicKey master_key, bool check_for_updates,
                         bool show_notices, MakerSettings maker, std::shared_ptr<processes::Process> process,
                         std::shared_ptr<PersonsChoices> choices) {
    base::name_this_thread("job-announcements");
    auto fetcher = http_fetch_file(maker.server);
    (void)load_signed_file(*fetcher, master_key, state, installation,
                           {maker.site_domain, check_for_updates, show_notices}, system_seconds());
    std::expected<void, std::string> written;
    {
        // Under the lock, a dismissal the studio makes concurrently is either read here or made
        // after this write, and then flagged for a rewrite.
        const std::lock_guard lock(choices->mutex);
        state.dismissed_update = choices->dismissed_update;
        state.shown = choices->shown;
        prune_shown(state, maker.site_domain);
        written = write_state(state, state_path);
    }
    // A failed write answers its error text, and the studio then keeps its own state unchanged.
    if (!written) {
        sender.send(written.error());
        process->finish(written.error());
        return;
    }
    sender.send(std::move(state));
    process->finish(std::nullopt);
}

void take_announcement_results(StudioAnnouncements& a) {
    // A cancelled replacement returns to Idle only once its process has ended, so the update offer
    // stays hidden while it winds down.
    if (const auto* stopping = std::get_if<replacement::Stopping>(&a.replacement)) {
        if (stopping->process->ended()) {
            a.replacement = replacement::Idle{};
            forget_choice(a);
        }
    } else if (auto* running = std::get_if<replacement::Running>(&a.replacement)) {
        // A stop request moves straight to Stopping without waiting for the job's answer.
        if (running->process->asked_to_stop()) {
            a.replacement = replacement::Stopping{running->process};
            forget_choice(a);
        } else {
            auto [look, answer] = running->receiver.look();
            if (look != OneMessage<ReplaceAnswer>::Look::nothing_yet) {
                // `gone` means the sender was dropped without sending; that becomes a `NotKept`
                // failure of its own.
                ReplaceAnswer outcome = look == OneMessage<ReplaceAnswer>::Look::gone
                                            ? ReplaceAnswer{replace_failure::NotKept{"it stopped unexpectedly"}}
                                            : std::move(*answer);
                // An empty answer means success, and the stage becomes `Replaced` with the offer's
                // version.
                if (!outcome) {
                    a.replacement = replacement::Replaced{running->offer.version};
                } else if (std::holds_alternative<replace_failure::Cancelled>(*outcome)) {
                    // A cancellation is not shown as a failure; it waits in Stopping for the
                    // process to end.
                    a.replacement = replacement::Stopping{running->process};
                } else {
                    a.replacement = replacement::Failed{running->offer, std::move(*outcome)};
                }
                forget_choice(a);
            }
        }
    }

    if (!a.fetch_job) return;
    // A stop request drops the job and its answer; the thread still runs, and its file write still
    // happens.
    if (a.fetch_job->process->asked_to_stop()) {
        a.fetch_job.reset();
        return;
    }
    auto [look, answer] = a.fetch_job->receiver.look();
    if (look == OneMessage<FetchAnswer>::Look::nothing_yet) return;
    a.fetch_job.reset();
    // A vanished sender or an error text leaves the studio's state as it was.
    if (look == OneMessage<FetchAnswer>::Look::gone || !std::holds_alternative<State>(*answer)) return;
    State fetched = std::get<State>(std::move(*answer));
    // "shown" may have grown here while the job ran, and an update may have
    // been dismissed.
    fetched.shown = std::move(a.state.shown);
    fetched.dismissed_update = a.state.dismissed_update;
    a.state = std::move(fetched);
    // Pruned again, because the shown list now comes from the studio rather than from the job.
    prune_shown(a.state, a.maker.site_domain);
    forget_choice(a);
    // Rewrites the file when the studio wrote during the fetch, so the file holds both the fetched
    // content and the studio's choices.
    if (a.written_during_fetch) {
        a.written_during_fetch = false;
        write_studio_state(a);
    }
}

std::optional<Announcement> update_announcement_state(StudioAnnouncements& a, bool check_for_updates,
                                                      bool show_notices) {
    // The cache holds only while both settings match. Example: `(true, false)` followed by `(true,
    // true)` runs `choose` again, and a notice hidden under the first pair shows again.
    if (a.cache && a.cache->check_for_updates == check_for_updates && a.cache->show_notices == show_notices)
        return a.cache->announcement;
    auto chosen = choose(a, check_for_updates, show_notices);
    a.cache = ChosenAnnouncement{chosen, check_for_updates, show_notices};
    return chosen;
}

void dismiss_announcement(StudioAnnouncements& a, const Announcement& shown) {
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, announcement::Update> || std::is_same_v<S, announcement::Replace>) {
                // The version goes into the `State` and is written below, so the dismissal
                // outlasts a restart.
                a.state.dismissed_update = s.offer.version;
            } else if constexpr (std::is_same_v<S, announcement::ReplaceFailed>) {
                a.state.dismissed_update = s.offer.version;
                // Back to Idle, so the next choice considers update offers again.
                a.replacement = replacement::Idle{};
            } else if constexpr (std::is_same_v<S, announcement::Replaced>) {
                // Like `newer_dismissed`, this flag is not part of the `State` and holds only for
                // this run.
                a.replaced_dismissed = true;
            } else if constexpr (std::is_same_v<S, announcement::Notice>) {
                // The notice is recorded as shown and taken off this run's list, so it no longer
                // stays on show.
                add_shown(a.state, s.notice.id);
                std::erase(a.shown_this_run, s.notice.id);
            } else {
                a.newer_dismissed = true;
            }
        },
        shown);
    forget_choice(a);
    // Written for every kind, even those whose dismissal lives only in memory.
    write_studio_state(a);
}

void start_replacement(StudioAnnouncements& a, const UpdateOffer& offer) {
    if (!a.appimage_path || !a.installation || !a.processes) return;
    // Only one replacement at a time; from Idle, Replaced or Failed, a new one may start.
    if (std::holds_alternative<replacement::Running>(a.replacement) ||
        std::holds_alternative<replacement::Stopping>(a.replacement))
        return;
    const auto download = appimage::replacement_download(offer, *a.installation, a.maker.site_domain);
    // With no suitable download, nothing starts and the stage is left as it was.
    if (!download) return;

    const std::string version = offer_version_text(offer);
    auto started =
        processes::ProcessList::start(a.processes, {"job-replacing", {{"version", version}}}, {true, true, false, false});
    auto [sender, receiver] = OneMessage<ReplaceAnswer>::make();
    auto shared_sender = std::make_shared<OneMessage<ReplaceAnswer>::Sender>(std::move(sender));
    // Every capture is a copy or a shared pointer, since the detached thread may outlive this
    // call.
    auto failed = start_thread([shared_sender, path = *a.appimage_path, file = *download, process = started.process,
                                domain = a.maker.site_domain, address_for = a.address_for]() {
        base::name_this_thread("job-replacing");
        // The answer is sent before the process is finished; `take_announcement_results` looks at
        // the answer first.
        shared_sender->send(appimage::replace_running_appimage(path, file, *process, domain, address_for));
        process->finish(std::nullopt);
    });
    if (failed) {
        // The system's text becomes a `NotKept` failure, which the next pass turns into the Failed
        // stage.
        shared_sender->send(ReplaceAnswer{replace_failure::NotKept{*failed}});
        started.process->finish(*failed);
    }
    // Set to Running even after a thread failure; the waiting answer resolves it on the next pass.
    a.replacement = replacement::Running{std::move(receiver), started.process, started.id, offer};
    forget_choice(a);
}

std::optional<std::string> handle_announcement_action(StudioAnnouncements& a,
                                                      const std::optional<Announcement>& shown, bool dismissed) {
    // With nothing on show there is nothing to do, whether pressed or dismissed.
    if (!shown) return std::nullopt;
    if (dismissed) {
        dismiss_announcement(a, *shown);
        return std::nullopt;
    }
    return std::visit(
        [&](const auto& s) -> std::optional<std::string> {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, announcement::Update>) {
                return s.offer.page;
            } else if constexpr (std::is_same_v<S, announcement::Replace> ||
                                 std::is_same_v<S, announcement::ReplaceFailed>) {
                // Pressing a replacement offer, or a failed one to try again, starts the job;
                // there is no address to open.
                start_replacement(a, s.offer);
                return std::nullopt;
            } else if constexpr (std::is_same_v<S, announcement::Notice>) {
                // An empty link means the press opens nothing.
                return s.notice.link;
            } else if constexpr (std::is_same_v<S, announcement::Newer>) {
                return a.maker.download_page;
            } else {
                // Pressing the finished-replacement line does nothing.
                return std::nullopt;
            }
        },
        *shown);
}

std::optional<studio::AnnouncementLine> announcement_message(const Announcement& shown,
                                                             const localization::Localizer& localizer,
                                                             const MakerSettings& maker) {
    using localization::format_message;
    // Manual section that the replacement lines link to for help.
    constexpr std::string_view status_bar_help = "getting-started#status-bar";
    return std::visit(
        [&](const auto& s) -> std::optional<studio::AnnouncementLine> {
            using S = std::decay_t<decltype(s)>;
            studio::AnnouncementLine line;
            if constexpr (std::is_same_v<S, announcement::Update>) {
                const std::string version = offer_version_text(s.offer);
                line.text = format_message(localizer, "announcement-update", {{"version", std::string_view(version)}});
                line.description =
                    with_changes(s.offer, format_message(localizer, "announcement-update-description"));
                line.clickable = true;
            } else if constexpr (std::is_same_v<S, announcement::Replace>) {
                const std::string version = offer_version_text(s.offer);
                line.text = format_message(localizer, "announcement-replace", {{"version", std::string_view(version)}});
                line.description =
                    with_changes(s.offer, format_message(localizer, "announcement-replace-description"));
                line.manual_anchor = std::string(status_bar_help);
                line.clickable = true;
            } else if constexpr (std::is_same_v<S, announcement::Replaced>) {
                const std::string version = version_text(s.version);
                line.text = format_message(localizer, "announcement-replaced", {{"version", std::string_view(version)}});
                line.description = format_message(localizer, "announcement-replaced-description");
                line.manual_anchor = std::string(status_bar_help);
            } else if constexpr (std::is_same_v<S, announcement::ReplaceFailed>) {
                line.text = format_message(localizer, "announcement-replace-failed");
                line.description = failure_message(s.failure, localizer, maker) + " " +
                                   format_message(localizer, "announcement-replace-failed-again");
                line.manual_anchor = std::string(status_bar_help);
                line.clickable = true;
            } else if constexpr (std::is_same_v<S, announcement::Notice>) {
                const auto title = choose_text(s.notice.title, english_only());
                // A notice with no text in the chosen languages gets no line at all.
                if (!title) return std::nullopt;
                line.text = *title;
                line.description = choose_text(s.notice.body, english_only());
                // Urgent notices get level 1 and all others level 0.
                line.level = s.notice.severity == Severity::urgent ? 1 : 0;
                line.clickable = s.notice.link.has_value();
            } else {
                line.text = format_message(localizer, "announcement-newer");
                line.description = format_message(localizer, "announcement-newer-description");
                line.clickable = true;
            }
            // Every kind uses its text as the title as well.
            line.title = line.text;
            return line;
        },
        shown);
}

}  // namespace morvalet::announcements
