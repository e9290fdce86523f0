/*
 * Keeps the catalogue's entries, which instruments have a manifest in the instruments folder, and
 * the jobs that fetch the catalogue, install bundles and load instruments for playback. Each job
 * runs on a detached thread and answers through a channel or a promise. refresh drains load
 * progress and collects ended jobs, turning each outcome into installed_, failures_, notes_ or a
 * new catalogue. load is the common entry: it starts a load when the manifest is present,
 * otherwise an install whose success loads the number in turn. wanted_ remembers numbers to retry
 * after a new catalogue or a stopped install, and stopped installs wait in stopping_installs_
 * until their thread ends.
 */
#include "playback/instrument_library.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "base/thread_name.hpp"
#include "base/utf8.hpp"
#include "document/whole_file.hpp"
#include "playback/instrument_transfer.hpp"

namespace morvalet::instruments {

namespace fs = std::filesystem;
using Kind = InstallOutcome::Kind;

namespace {

// Used both as process labels and as the names given to the job threads.
constexpr std::string_view fetching_label = "process-fetching-catalogue";
constexpr std::string_view installing_label = "process-installing-instrument";
constexpr std::string_view loading_label = "process-loading-instrument";

// One text serves twice when a thread cannot start: as the job's Broken outcome and as its
// process's ending text.
std::string no_thread_text(const std::system_error& error) {
    return fmt::format("no thread to run it on: {}", error.code().message());
}

// Reads the catalogue from the source; the fetched bytes as Installed.
InstallOutcome read_catalogue(const InstrumentSource& source, processes::Process& process) {
    // No expected size: the catalogue's length is not known before it arrives, only capped.
    TransferProgress progress{.process = &process};
    base::Result<std::string, InstallOutcome> fetched;
    // A web source downloads from its own address and a folder source reads catalog.json from its
    // folder; both stop at most_catalogue_bytes.
    if (const auto* web = std::get_if<InstrumentSource::Web>(&source.value))
        fetched = download(web->address, most_catalogue_bytes, progress);
    else
        fetched = read_source_file(std::get<InstrumentSource::Folder>(source.value).path, "catalog.json",
                                   most_catalogue_bytes, progress);
    if (!fetched) return fetched.error();
    // Installed is reused to carry the catalogue bytes in text, which collect_fetch hands to
    // take_catalogue.
    return InstallOutcome::installed(std::move(*fetched));
}

// The name of a dropped bundle file without its ending and without a
// " (N)" that a second download of the same file gets; none when the name
// does not end with ".tar.zst".
std::optional<std::string_view> bundle_folder_name(std::string_view name) {
    // Example: "grand-piano (2).tar.zst" loses its ending to give "grand-piano (2)"; open is 11,
    // digits is substr(13, 15 - 11 - 3) = "2", so "grand-piano" is returned. "a (x).tar.zst" and
    // "a ().tar.zst" keep their brackets, since their digits are not all digits or are empty.
    constexpr std::string_view ending = ".tar.zst";
    if (!name.ends_with(ending)) return std::nullopt;
    name.remove_suffix(ending.size());
    if (!name.ends_with(')')) return name;
    const std::size_t open = name.rfind(" (");
    if (open == std::string_view::npos) return name;
    const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
    const bool all_digits =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    return all_digits ? name.substr(0, open) : name;
}

}  // namespace

Library Library::open(std::optional<fs::path> folder, std::optional<InstrumentSource> source,
                      std::shared_ptr<processes::ProcessList> processes) {
    // The sender stays in the library and is copied into every load request, so all load jobs
    // report to the one receiver that drain_progress empties.
    Library library;
    auto [sender, receiver] = ring::make_channel<InstrumentLoadProgress>();
    library.progress_sender_ = std::move(sender);
    library.progress_ = std::move(receiver);
    library.source_ = std::move(source);
    library.folder_ = std::move(folder);
    library.processes_ = std::move(processes);

    // Without a folder nothing is read or fetched, so the library stays empty with this message.
    if (!library.folder_) {
        library.message_ = "no instruments folder is set";
        return library;
    }
    // The copy kept beside the instruments is read first, so a library with no source, or one
    // whose fetch fails, still has entries.
    auto copy = document::read_whole_file(*library.folder_ / "catalog.json", most_catalogue_bytes);
    if (!copy) {
        // With a source the fetch below replaces the copy anyway.
        if (!library.source_)
            library.message_ = fmt::format("{}: {}", library.folder_->string(), document::describe_io_error(copy.error()));
    } else if (auto parsed = catalogue::parse_catalog(*copy)) {
        library.entries_ = std::move(*parsed);
        library.look_for_installed();
    } else if (std::holds_alternative<formats::FormatError::Newer>(parsed.error().error)) {
        library.newer_catalogue_ = true;
    } else {
        library.message_ = fmt::format("the catalogue is damaged: {}", formats::what_is_wrong(parsed.error()));
    }
    // Called whatever happened above; fetch_catalogue returns at once without a source.
    library.fetch_catalogue();
    return library;
}

void Library::fetch_catalogue() {
    if (!source_ || !folder_) return;
    auto started = processes::ProcessList::start(processes_, {std::string(fetching_label), {}}, {});
    auto [sender, receiver] = ring::make_channel<InstallOutcome>();
    // The lambda owns a copy of the source, the sender and a share of the process, so the detached
    // thread never reaches into the Library.
    auto body = [source = *source_, result = sender, process = started.process] {
        base::name_this_thread(fetching_label);
        try {
            result.send(read_catalogue(source, *process));
            // The result is sent before the process is marked ended, and collect_fetch reads it
            // from the channel, not from the process.
            process->finish(std::nullopt);
        } catch (...) {
            // On an exception nothing is sent; collect_fetch turns the resulting receive error,
            // anything but nothing_waiting, into a Broken outcome.
            process->finish(std::string(stopped_unexpectedly));
        }
    };
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& error) {
        std::string text = no_thread_text(error);
        sender.send(InstallOutcome::broken(text));
        started.process->finish(std::move(text));
    }
    // Replaces any earlier fetch, whose receiver is dropped with it.
    fetch_ = FetchJob{std::move(receiver), std::move(started.process), started.id};
}

// A linear search by catalogue number; nullptr when no entry has that number.
const formats::CatalogEntry* Library::entry(std::uint32_t number) const {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const formats::CatalogEntry& e) { return e.number == number; });
    return found == entries_.end() ? nullptr : &*found;
}

// A message is reported only while there are no entries, so one set by a failed write after a good
// catalogue is not shown here.
std::optional<std::string> Library::catalogue_failure() const {
    if (!entries_.empty()) return std::nullopt;
    return message_;
}

// Returns whether any record arrived, which refresh reports as a change.
bool Library::drain_progress() {
    bool received = false;
    while (auto progress = progress_.try_receive()) {
        received = true;
        // A record of a load whose state is gone (cancelled and collected,
        // or released) must not bring the state back.
        auto state = loading_states_.find(progress->instrument);
        if (state != loading_states_.end()) state->second = progress->state;
    }
    return received;
}

// Only sent once load_reporting has given an observer.
void Library::forget(std::uint32_t number) {
    if (observer_) observer_->send(feeder::message::InstrumentRemoved{number});
}

// Collects loads that were stopped and have ended, and loads that answered; returns whether any
// was removed.
bool Library::collect_loads() {
    bool collected = false;
    for (auto it = loads_.begin(); it != loads_.end();) {
        const std::uint32_t number = it->first;
        LoadJob& job = it->second;
        if (job.process->asked_to_stop()) {
            // Only once the job has ended can none of its samples reach the
            // playback after it was told to forget the instrument.
            if (!job.process->ended()) {
                ++it;
                continue;
            }
            // Dropping the number from wanted_ as well keeps load_wanted and retry from starting
            // the stopped load again.
            it = loads_.erase(it);
            wanted_.erase(number);
            loading_states_.erase(number);
            forget(number);
            collected = true;
            continue;
        }
        // nothing_waiting means the job is still running; any other receive error means it ended
        // without sending, which becomes a stopped_unexpectedly failure.
        auto received = job.result.try_receive();
        if (!received && received.error() == ring::ReceiveError::nothing_waiting) {
            ++it;
            continue;
        }
        LoadResult result = received ? std::move(*received) : LoadResult(base::fail(std::string(stopped_unexpectedly)));
        it = loads_.erase(it);
        collected = true;
        if (!result) {
            // A failed load marks its state failed and keeps the error text in notes_ under the
            // same number.
            loading_states_[number] = LoadingState{.failed = true};
            notes_[number] = std::move(result.error());
        } else if (result->has_value()) {
            notes_[number] = std::move(**result);
        }
    }
    return collected;
}

bool Library::collect_installs() {
    // Ended outcomes are gathered and only handled after the loop, once their jobs have left
    // installs_.
    std::vector<std::pair<std::uint32_t, InstallOutcome>> ended;
    bool collected = false;
    for (auto it = installs_.begin(); it != installs_.end();) {
        const std::uint32_t number = it->first;
        InstallJob& job = it->second;
        if (job.process->asked_to_stop()) {
            // Forgotten at once as the person's cancel, but kept aside until
            // its thread has stopped writing.
            stopping_installs_[number] = StoppingInstall{std::move(job), std::nullopt};
            it = installs_.erase(it);
            wanted_.erase(number);
            collected = true;
            continue;
        }
        // A zero wait only asks whether the answer is ready, never blocking refresh.
        if (job.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        // Kept when get throws, as it does when the promise was dropped without a value.
        InstallOutcome outcome = InstallOutcome::broken(std::string(stopped_unexpectedly));
        try {
            outcome = job.result.get();
        } catch (const std::future_error&) {
            // The job's thread ended without an answer.
        }
        ended.emplace_back(number, std::move(outcome));
        it = installs_.erase(it);
        collected = true;
    }
    for (auto& [number, outcome] : ended) {
        switch (outcome.kind) {
            case Kind::Installed:
                // A finished install is loaded at once, which reads the manifest from disk again.
                installed_.insert(number);
                load(number);
                break;
            // A cancel is no failure: the number is only no longer wanted.
            case Kind::Cancelled: wanted_.erase(number); break;
            case Kind::Unreachable:
            case Kind::Refused:
            case Kind::Failed: failures_[number] = {outcome.kind, std::move(outcome.text)}; break;
            // Broken is shown as Failed, so status never reports Broken.
            case Kind::Broken: failures_[number] = {Kind::Failed, std::move(outcome.text)}; break;
        }
    }
    return collected;
}

bool Library::collect_stopping_installs() {
    // An ended stopped install either starts the request queued by install for its number, or
    // loads the number if it is still wanted.
    std::vector<std::pair<std::uint32_t, std::optional<InstallRequest>>> ended;
    for (auto it = stopping_installs_.begin(); it != stopping_installs_.end();) {
        if (!it->second.job.process->ended()) {
            ++it;
            continue;
        }
        // Its result is dropped unread.
        ended.emplace_back(it->first, std::move(it->second.then));
        it = stopping_installs_.erase(it);
    }
    for (auto& [number, then] : ended) {
        if (then)
            start_install(number, then->folder, then->bundle, then->source, then->instruments_folder);
        else if (wanted_.contains(number))
            load(number);
    }
    return !ended.empty();
}

// A fetched catalogue that does not parse keeps any entries already held; a damage message is set
// only when there are none.
void Library::take_catalogue(const std::string& bytes) {
    auto parsed = catalogue::parse_catalog(bytes);
    if (!parsed) {
        if (std::holds_alternative<formats::FormatError::Newer>(parsed.error().error))
            newer_catalogue_ = true;
        else if (entries_.empty())
            message_ = fmt::format("the published catalogue is damaged: {}", formats::what_is_wrong(parsed.error()));
        return;
    }
    // New entries replace the old whole, installed_ is recomputed from disk and earlier messages
    // cleared before the bytes are written over the local copy.
    entries_ = std::move(*parsed);
    look_for_installed();
    message_.reset();
    newer_catalogue_ = false;
    // A failed write keeps the new entries; its message is stored but catalogue_failure does not
    // show it while entries exist.
    if (auto written = document::write_file_atomically(*folder_ / "catalog.json", bytes); !written)
        message_ = fmt::format("{}: {}", folder_->string(), document::describe_io_error(written.error()));
    // Numbers wanted before the catalogue arrived are tried against the new entries.
    load_wanted();
}

bool Library::collect_fetch() {
    if (!fetch_) return false;
    // A stopped fetch is dropped without reading its channel.
    if (fetch_->process->asked_to_stop()) {
        fetch_.reset();
        return true;
    }
    auto received = fetch_->result.try_receive();
    if (!received && received.error() == ring::ReceiveError::nothing_waiting) return false;
    InstallOutcome outcome = received ? std::move(*received) : InstallOutcome::broken(std::string(stopped_unexpectedly));
    fetch_.reset();
    switch (outcome.kind) {
        case Kind::Installed: take_catalogue(outcome.text); break;
        case Kind::Cancelled:
            if (entries_.empty()) message_ = "stopped";
            break;
        default:
            // A failed fetch only replaces the message when there is no catalogue to show.
            if (entries_.empty()) message_ = std::move(outcome.text);
            break;
    }
    return true;
}

bool Library::refresh() {
    // Progress is drained on both sides of collect_loads: records sent before a job's result are
    // applied, and those of a job just collected as stopped find no state and are dropped.
    bool changed = drain_progress();
    changed |= collect_loads();
    changed |= drain_progress();
    changed |= collect_installs();
    // Run after collect_installs, so an install stopped in this call is collected here too if its
    // thread has already ended.
    changed |= collect_stopping_installs();
    changed |= collect_fetch();
    return changed;
}

// Nothing is retried without a source; otherwise an Unreachable failure, or wanted numbers with no
// catalogue, ask for one.
bool Library::wants_retry() const {
    if (!source_) return false;
    for (const auto& [number, failure] : failures_)
        if (failure.kind == Kind::Unreachable) return true;
    return entries_.empty() && !wanted_.empty();
}

void Library::retry() {
    // Only Unreachable failures are cleared; Refused and Failed ones stay, so load keeps returning
    // early for them.
    std::erase_if(failures_, [](const auto& failure) { return failure.second.kind == Kind::Unreachable; });
    if (entries_.empty()) fetch_catalogue();
    load_wanted();
}

// The number is remembered as wanted even when load returns early, so later catalogues and ended
// installs retry it.
void Library::load_reporting(std::uint32_t number, PlaybackSender observer) {
    observer_ = std::move(observer);
    wanted_.insert(number);
    load(number);
}

void Library::load(std::uint32_t number) {
    // Nothing is started for a number already loading, installing or failed, or before an observer
    // and a folder are known.
    if (loading_states_.contains(number) || installs_.contains(number) || failures_.contains(number) || !observer_ ||
        !folder_)
        return;
    // A stopped installation may still be writing; once it has ended,
    // refresh loads the number again if it is still wanted.
    if (stopping_installs_.contains(number)) return;
    // A number missing from the catalogue is ignored and stays wanted.
    const formats::CatalogEntry* found = entry(number);
    if (found == nullptr) return;
    // Installed is checked on disk each time, and installed_ is corrected to match.
    const bool installed = is_installed(number);
    if (installed)
        installed_.insert(number);
    else
        installed_.erase(number);
    if (installed) {
        // A fresh state and cleared notes come first; insert_or_assign replaces any earlier load
        // job kept for this number.
        loading_states_[number] = LoadingState{};
        notes_.erase(number);
        loads_.insert_or_assign(number, spawn_job(processes_, job_name({std::string(loading_label), {}}, number),
                                                  LoadRequest{.instruments_folder = *folder_,
                                                              .folder = found->folder,
                                                              .instrument = number,
                                                              .playback = *observer_,
                                                              .library = progress_sender_}));
        return;
    }
    // This failure stays until the number is installed some other way, as retry clears only
    // Unreachable ones.
    if (!source_) {
        failures_[number] = {Kind::Refused, "it is not on this computer, and no instrument source is set"};
        return;
    }
    if (!found->bundle) {
        failures_[number] = {Kind::Refused, "it is not published as one file"};
        return;
    }
    start_install(number, found->folder, *found->bundle, *source_, *folder_);
}

void Library::load_wanted() {
    // A copy: load may change the set no further, but reads it.
    const std::set<std::uint32_t> numbers = wanted_;
    for (std::uint32_t number : numbers) load(number);
}

// Returns false while the number's load is still running; it returns true when no state exists, or
// after the state is erased and the playback told to remove the instrument.
bool Library::release(std::uint32_t number, const PlaybackSender& playback) {
    wanted_.erase(number);
    auto state = loading_states_.find(number);
    if (state == loading_states_.end()) return true;
    // A collected job has ended whatever its counts say: a load with
    // nothing to load never reaches done >= total > 0.
    const bool ended = state->second.ended() || !loads_.contains(number);
    if (!ended) return false;
    loading_states_.erase(state);
    playback.send(feeder::message::InstrumentRemoved{number});
    return true;
}

// Installing wins over a failure, a failure over presence; otherwise the catalogue's bundle size
// is offered, or 0 without a bundle.
InstrumentStatus Library::status(std::uint32_t number) const {
    if (auto install = installs_.find(number); install != installs_.end())
        return {InstrumentStatus::Installing{install->second.process->progress().value_or(0.0f)}};
    if (auto failure = failures_.find(number); failure != failures_.end())
        return {InstrumentStatus::Failed{failure->second.kind, failure->second.text}};
    if (loading_states_.contains(number) || installed_.contains(number)) return {InstrumentStatus::Present{}};
    const formats::CatalogEntry* found = entry(number);
    return {InstrumentStatus::Available{found != nullptr && found->bundle ? found->bundle->bytes : 0}};
}

void Library::look_for_installed() {
    // Entries numbered 0 are never counted as installed.
    installed_.clear();
    for (const formats::CatalogEntry& entry : entries_)
        if (entry.number != 0 && is_installed(entry.number)) installed_.insert(entry.number);
}

bool Library::is_installed(std::uint32_t number) const {
    if (!folder_) return false;
    const formats::CatalogEntry* found = entry(number);
    if (found == nullptr) return false;
    std::error_code ec;
    // Installed means a regular manifest.json in the instrument's folder; the error code makes an
    // unreadable path count as not installed.
    return fs::is_regular_file(*folder_ / fs::path(found->folder) / "manifest.json", ec);
}

// Installs from a dropped file: for example "grand-piano (1).tar.zst" is matched to the entry
// whose folder is "grand-piano". A name that is not valid UTF-8 becomes empty and so unknown, and
// the message shows it lossily.
base::Result<std::uint32_t, std::string> Library::install(const fs::path& bundle_file) {
    const std::string raw = bundle_file.filename().string();
    const std::string name = base::is_valid_utf8(raw) ? raw : std::string();
    auto unknown = [&] {
        return base::fail(fmt::format("{} is not an instrument this studio knows", base::lossy_utf8(raw)));
    };
    const std::optional<std::string_view> folder = bundle_folder_name(name);
    if (!folder) return unknown();
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const formats::CatalogEntry& e) { return e.folder == *folder; });
    if (found == entries_.end() || found->number == 0) return unknown();
    const std::uint32_t number = found->number;
    // Already loading, installing or present: the number is returned without starting anything.
    if (loading_states_.contains(number) || installs_.contains(number) || is_installed(number)) return number;
    if (!folder_ || !found->bundle || !bundle_file.has_parent_path()) return unknown();

    // The catalogue's size and digest still apply; only the path becomes the dropped file's name,
    // the address is removed and the file's own folder becomes the source.
    failures_.erase(number);
    formats::CatalogBundle bundle = *found->bundle;
    bundle.path = name;
    bundle.url.reset();
    InstrumentSource source{InstrumentSource::Folder{bundle_file.parent_path().string()}};
    // A later drop replaces any request queued earlier for the same stopped install.
    if (auto stopping = stopping_installs_.find(number); stopping != stopping_installs_.end()) {
        // Started once the stopped installation has ended.
        stopping->second.then = InstallRequest{number, found->folder, std::move(bundle), std::move(source), *folder_};
        return number;
    }
    start_install(number, found->folder, bundle, source, *folder_);
    return number;
}

void Library::start_install(std::uint32_t number, const std::string& folder, const formats::CatalogBundle& bundle,
                            const InstrumentSource& source, const fs::path& instruments_folder) {
    // Listed and cancellable, with the instrument's number among the label's values.
    auto started = processes::ProcessList::start(
        processes_, {std::string(installing_label), {{"instrument", std::to_string(number)}}},
        processes::ProcessFlags{.listed = true, .cancellable = true});
    // Shared, so that a thread that cannot start still leaves the promise
    // here to answer with.
    auto promise = std::make_shared<std::promise<InstallOutcome>>();
    // The future is taken before the promise is shared with the thread, since install_job moves
    // the promise out.
    std::future<InstallOutcome> result = promise->get_future();
    InstallRequest request{number, folder, bundle, source, instruments_folder};
    auto body = [request = std::move(request), promise, process = started.process] {
        base::name_this_thread(installing_label);
        try {
            install_job(request, std::move(*promise), process);
        } catch (...) {
            process->finish(std::string(stopped_unexpectedly));
        }
    };
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& error) {
        std::string text = no_thread_text(error);
        // Answered through the same promise, so collect_installs handles it like any ended
        // install.
        promise->set_value(InstallOutcome::broken(text));
        started.process->finish(std::move(text));
    }
    // Replaces any earlier job held for this number.
    installs_.insert_or_assign(number, InstallJob{std::move(result), std::move(started.process), started.id});
}

bool Library::has_pending() const {
    // Stopped installs count as pending until their threads end.
    return fetch_.has_value() || !installs_.empty() || !stopping_installs_.empty() || !loads_.empty();
}

}  // namespace morvalet::instruments
