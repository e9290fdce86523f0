/*
 * Runs one synchronisation of a project folder and reports it as a SyncOutcome. synchronise works
 * in a fixed order: it claims the folder, announces the project if its link was never created,
 * opens the store and pulls the batches after the link's cursor. It then brings the files those
 * batches name, hands their edits to the host to merge, and finally packs and pushes the host's
 * unsent edits. run_synchronisation folds any failure and the transfer counters into one outcome.
 * start_synchronisation_job runs it on a detached thread, and on each path one outcome is sent
 * over the channel before the process is finished.
 */
#include "cloud/synchronisation.hpp"

#include <fmt/format.h>

#include <system_error>
#include <thread>

#include "base/thread_name.hpp"
#include "cloud/account_requests.hpp"
#include "cloud/cloud_link.hpp"
#include "cloud/pull_batches.hpp"
#include "cloud/push_batch.hpp"
#include "cloud/transfer.hpp"
#include "processes/process_list.hpp"
#include "storage/store.hpp"

namespace morvalet::cloud {

using Kind = CloudError::Kind;

namespace {

CloudStatus synchronise(const CloudClient& client, SyncHost& host, processes::Process& process,
                        TransferCounts& counts, SyncOutcome& outcome) {
    const std::filesystem::path folder = host.project_folder();
    // The claim is kept in a local for the rest of the run; a folder already claimed ends the run
    // here, before any request is made.
    auto claim = claim_synchronisation(folder);
    if (!claim) return std::unexpected(std::move(claim).error());
    auto link = read_cloud_link(folder, host.project_identity());
    if (!link) return std::unexpected(std::move(link).error());
    // The link is written as soon as the project is announced, so a failure later in this run
    // still leaves it marked as created.
    if (!link->created) {
        const std::string name = host.project_name();
        if (auto announced = announce_project(client, link->project, name, process); !announced) return announced;
        mark_created(*link, name);
        if (auto written = write_cloud_link(*link); !written) return written;
    }
    auto store = store::Store::open(folder / "objects");
    if (!store) return std::unexpected(error_from_store(store.error()));

    // The pull starts at the link's cursor. If there are zero batches, the download, the merge and
    // the cursor update are all skipped, so the link keeps its cursor.
    auto pulled = pull_batches(client, link->project, link->cursor, host.creator(), process);
    if (!pulled) return std::unexpected(std::move(pulled).error());
    if (pulled->batches > 0) {
        if (auto brought = transfer_objects(client, link->project, *store, pulled->files, counts, process); !brought)
            return brought;
        // Every named file must be whole in the store after the transfer. One that is not ends the
        // run as Damaged before the host is asked to merge, so the cursor stays where it was.
        for (const units::ContentHash& file : pulled->files)
            if (!store->has_file(file))
                return std::unexpected(CloudError::of(
                    Kind::Damaged, fmt::format("the cloud holds a batch that names file {} and has no list for it",
                                               units::content_hash_to_hex(file))));
        // A stop asked for during the download ends the run here, before the host sees anything
        // and before the cursor moves.
        if (process.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));
        // A pull that reported no creator falls back to the host's own creator.
        PulledHistory history{std::move(pulled->transactions), std::move(pulled->versions),
                              pulled->creator.value_or(host.creator()), pulled->cursor, std::move(pulled->covers),
                              std::move(pulled->version_stamps)};
        // Batches that hold only files have nothing to merge, so their cursor, covers and stamps
        // are noted without calling the host. For example, one files-only batch with cursor 5
        // leaves the link at 5 and the host unasked.
        if (history.transactions.empty() && history.versions.empty()) {
            note_pulled(*link, history.cursor, history.covers, history.version_stamps);
            if (auto written = write_cloud_link(*link); !written) return written;
        } else {
            auto merged = host.take_pulled_history(std::move(history));
            if (!merged) return std::unexpected(std::move(merged).error());
            // Any edit the merge refused ends the run as SecondLine, carrying the refused count,
            // before anything is pushed.
            if (!merged->report.refused.empty()) {
                CloudError second = CloudError::of(Kind::SecondLine);
                second.count = merged->report.refused.size();
                return std::unexpected(std::move(second));
            }
            outcome.divergences = merged->divergences;
            outcome.received = merged->report.added;
            outcome.held_back =
                merged->report.too_far_ahead.size() + merged->report.waiting.size() + merged->versions_ahead.size();
            // While anything is held back the cursor is not advanced, so the next run pulls the
            // same batches again; the counts above are reported either way.
            if (!merged->holds_back()) {
                note_pulled(*link, merged->cursor, merged->covers, merged->version_stamps);
                if (auto written = write_cloud_link(*link); !written) return written;
            }
        }
    }
    // This second stop check means a stop asked for during the merge sends nothing.
    if (process.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));
    // Pushing comes after the pull has been taken in; the returned value is the number of edits
    // sent.
    auto sent = pack_journal_batches(client, host, *link, counts, process);
    if (!sent) return std::unexpected(std::move(sent).error());
    outcome.edits_sent = *sent;
    return {};
}

}  // namespace

SyncOutcome run_synchronisation(const CloudClient& client, SyncHost& host, processes::Process& process) {
    TransferCounts counts;
    SyncOutcome outcome;
    // A failure lands in outcome.failure, and the transfer counters are copied in either case, so
    // a failed run still reports what it moved.
    if (auto done = synchronise(client, host, process, counts, outcome); !done) outcome.failure = done.error();
    outcome.files_sent = counts.files_sent.load();
    outcome.files_received = counts.files_received.load();
    outcome.bytes_sent = counts.bytes_sent.load();
    outcome.bytes_received = counts.bytes_received.load();
    return outcome;
}

SyncJob start_synchronisation_job(const std::shared_ptr<processes::ProcessList>& processes,
                                  processes::ProcessLabel label, CloudClient client, std::shared_ptr<SyncHost> host) {
    // The thread name is copied before the label is moved into the process list.
    const std::string thread_name = label.message;
    auto started = processes::ProcessList::start(processes, std::move(label),
                                                 processes::ProcessFlags{.listed = true, .cancellable = true});
    // The sender goes into the thread and the receiver into the returned job, which reads the
    // single outcome from it.
    auto [sender, receiver] = ring::make_channel<SyncOutcome>();
    try {
        std::thread([sender, client = std::move(client), host = std::move(host), process = started.process,
                     thread_name]() mutable {
            base::name_this_thread(thread_name);
            SyncOutcome outcome = run_synchronisation(client, *host, *process);
            // The outcome is sent before the process is finished, so once the process has ended
            // the outcome can already be received.
            sender.send(std::move(outcome));
            process->finish(std::nullopt);
        }).detach();
    } catch (const std::system_error& failure) {
        const std::string text = fmt::format("no thread to run it on: {}", failure.what());
        SyncOutcome outcome;
        outcome.failed_with = text;
        sender.send(std::move(outcome));
        started.process->finish(text);
    }
    return SyncJob{std::move(receiver), started.process, started.id};
}

}  // namespace morvalet::cloud
