/*
 * Brings a project from the account onto this computer. The remote id must parse as an identity
 * that no local folder has yet. In a partial folder, a store is opened and the journal is pulled
 * in batches; the files each batch names are fetched, and the batch's edits and version events are
 * merged into a history that starts from a fresh empty project. The cloud link is then written,
 * the project created, and the folder moved into place. Every failure is returned as a CloudError.
 */
#include "cloud/bring_project.hpp"

#include <fmt/format.h>

#include "cloud/cloud_link.hpp"
#include "cloud/pull_batches.hpp"
#include "cloud/transfer.hpp"
#include "cloud/wire_values.hpp"
#include "document/project/project_history.hpp"
#include "document/project/project_lock.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
#include "model/project.hpp"
#include "platform/json/writer.hpp"
#include "processes/process_list.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/merge.hpp"

namespace morvalet::cloud {

using Kind = CloudError::Kind;

namespace {

// Brings the files a pull names into the store, and checks they are all
// there.
CloudStatus bring_files(const CloudClient& client, const std::string& identity, const store::Store& store,
                        const PulledBatches& pulled, TransferCounts& counts, processes::Process& process) {
    // The named files are fetched into the store first; afterwards each must be there, because a
    // file that is still missing means a batch names a file the service has no list for.
    if (auto brought = transfer_objects(client, identity, store, pulled.files, counts, process); !brought)
        return brought;
    for (const units::ContentHash& file : pulled.files)
        if (!store.has_file(file))
            return std::unexpected(CloudError::of(
                Kind::Damaged, fmt::format("the cloud holds a batch that names file {} and has no list for it",
                                           units::content_hash_to_hex(file))));
    return {};
}

// Used when an edit cannot be placed: the merge put it too far ahead or refused it, or it still
// waits after the last pull.
CloudError edits_missing() {
    return CloudError::of(Kind::Damaged, "the cloud's journal for this project has edits whose earlier ones are missing");
}

// Assembles the project in `partial` and moves it to `folder`. The journal
// is pulled in bounded pulls, each merged before the next, so a long
// journal never sits in memory whole as pulled text.
CloudResult<BroughtProject> bring_into(const CloudClient& client, const std::filesystem::path& partial,
                                       const std::filesystem::path& folder, const std::string& identity,
                                       const RemoteProject& project, std::uint64_t replica,
                                       processes::Process& process) {
    auto store = store::Store::open(partial / "objects");
    // Store failures become NewerFormat or ProjectUnusable through error_from_store.
    if (!store) return std::unexpected(error_from_store(store.error()));

    // The first pull starts at cursor 0 with no creator; a journal with no batches cannot be
    // assembled.
    auto pulled = pull_batches(client, identity, 0, std::nullopt, process);
    if (!pulled) return std::unexpected(std::move(pulled).error());
    if (pulled->batches == 0)
        return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, "the project has no journal in the cloud yet"));
    TransferCounts counts;
    if (auto brought = bring_files(client, identity, *store, *pulled, counts, process); !brought)
        return std::unexpected(brought.error());
    if (process.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));

    const std::uint64_t now = document::now_milliseconds();
    // The fresh project's ids are allocated under the creator that the first pull names, or 0 when
    // it names none, and later pulls ask for that same creator.
    const std::uint64_t creator = pulled->creator.value_or(0);
    model::IdAllocator allocator{creator, 1};
    auto song = model::new_project(allocator);
    if (!song) return std::unexpected(CloudError::of(Kind::ProjectUnusable, "a new project could not be made"));
    // The empty project is the base of the history, tagged with this computer's replica; the
    // journal's edits are merged on top of it.
    auto history = versioning::assemble_history(versioning::StoredPart{std::move(*song), creator, std::nullopt, {}},
                                                replica, {}, {}, {}, {});
    if (!history) return std::unexpected(CloudError::of(Kind::ProjectUnusable, versioning::debug_text(history.error())));

    commands::Covers covers;
    std::vector<commands::Timestamp> version_stamps;
    std::uint64_t cursor = 0;
    bool waiting = false;
    for (;;) {
        // Each pass merges the batch in hand; then, while the service says there is more, the next
        // batch is pulled from the cursor it returned.
        auto report = versioning::merge_transactions(*history, std::move(pulled->transactions), now);
        if (!report)
            return std::unexpected(CloudError::of(Kind::ProjectUnusable, versioning::debug_text(report.error())));
        // Edits too far ahead, or refused ones, fail at once; edits that only wait may be
        // completed by a later batch.
        if (!report->too_far_ahead.empty() || !report->refused.empty()) return std::unexpected(edits_missing());
        // An edit may wait for earlier ones only until the journal is all in.
        waiting = !report->waiting.empty();
        (void)versioning::merge_version_events(*history, std::move(pulled->versions), now);
        // Covers and version stamps from every batch are folded together and end up in the link.
        for (const auto& [id, stamp] : pulled->covers.entries) commands::raise_covers(covers, stamp);
        for (const commands::Timestamp& stamp : pulled->version_stamps) add_version_stamp(version_stamps, stamp);
        cursor = pulled->cursor;
        if (!pulled->more) break;
        pulled = pull_batches(client, identity, cursor, creator, process);
        if (!pulled) return std::unexpected(std::move(pulled).error());
        if (auto brought = bring_files(client, identity, *store, *pulled, counts, process); !brought)
            return std::unexpected(brought.error());
        if (process.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));
    }
    // Only the last merge's waiting edits count: if any remain once the journal is all in, earlier
    // edits are missing.
    if (waiting) return std::unexpected(edits_missing());

    // The link records the project's name, the covers, the version stamps and the last cursor. It
    // is written inside the partial folder before the project is created there, so it moves with
    // the folder.
    const CloudLink link = link_for_brought_project(partial, identity, project.name, covers, version_stamps, cursor);
    if (auto written = write_cloud_link(link); !written) return std::unexpected(written.error());
    auto opened = document::create_project(std::make_unique<document::VersionedHistory>(std::move(*history)),
                                           identity, replica, partial);
    if (!opened) return std::unexpected(error_from_project_failure(opened.error()));
    // The folder reaches its final place only after the project has been created and opened at the
    // partial path.
    if (auto moved = document::move_project_folder(*opened, partial, folder); !moved)
        return std::unexpected(error_from_project_failure(moved.error()));
    // The counters are atomics filled during the transfers, so their final values are loaded.
    return BroughtProject{std::move(*opened), folder, identity, counts.files_received.load(),
                          counts.bytes_received.load()};
}

}  // namespace

CloudResult<BroughtProject> bring_project_from_account(const CloudClient& client,
                                                       const std::filesystem::path& projects_folder,
                                                       const RemoteProject& project, std::uint64_t replica,
                                                       processes::Process& process) {
    const auto identity = document::parse_identity(project.id);
    if (!identity) {
        // The id is quoted as a JSON string, so any odd characters in it appear escaped in the
        // error.
        std::string quoted;
        platform::json::append_string(quoted, project.id);
        return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, quoted + " is not a project identity"));
    }
    const std::filesystem::path folder = projects_folder / *identity;
    std::error_code failure;
    // A failure to check whether the folder exists is treated as if the folder does exist, so
    // nothing is assembled over an existing project.
    if (std::filesystem::exists(folder, failure) || failure)
        return std::unexpected(
            CloudError::of(Kind::ProjectUnusable, "this computer already has a project with that identity"));
    const std::filesystem::path partial = document::partial_path(folder);
    // A bring that fails leaves the partial folder as it is: the chunks and
    // files it holds are checked, and a later bring of the project takes up
    // from them instead of downloading everything again.
    return bring_into(client, partial, folder, *identity, project, replica, process);
}

}  // namespace morvalet::cloud
