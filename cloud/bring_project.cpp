#include "cloud/bring_project.hpp"

#include <fmt/format.h>

#include "application/processes/process_list.hpp"
#include "cloud/cloud_link.hpp"
#include "cloud/pull_batches.hpp"
#include "cloud/transfer.hpp"
#include "document/project_history.hpp"
#include "document/project_lock.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
#include "model/project.hpp"
#include "platform/json/writer.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/merge.hpp"

namespace morvalet::cloud {

using Kind = CloudError::Kind;

namespace {

// Assembles the project in `partial` and moves it to `folder`.
CloudResult<BroughtProject> bring_into(const CloudClient& client, const std::filesystem::path& partial,
                                       const std::filesystem::path& folder, const std::string& identity,
                                       const RemoteProject& project, std::uint64_t replica,
                                       processes::Process& process) {
    auto store = store::Store::open(partial / "objects");
    if (!store) return std::unexpected(error_from_store(store.error()));

    auto pulled = pull_batches(client, identity, 0, std::nullopt, process);
    if (!pulled) return std::unexpected(std::move(pulled).error());
    if (pulled->batches == 0)
        return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, "the project has no journal in the cloud yet"));
    TransferCounts counts;
    if (auto brought = transfer_objects(client, identity, *store, pulled->files, counts, process); !brought)
        return std::unexpected(brought.error());
    for (const units::ContentHash& file : pulled->files)
        if (!store->has_file(file))
            return std::unexpected(CloudError::of(
                Kind::Damaged, fmt::format("the cloud holds a batch that names file {} and has no list for it",
                                           units::content_hash_to_hex(file))));
    if (process.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));

    const std::uint64_t now = document::now_milliseconds();
    const std::uint64_t creator = pulled->creator.value_or(0);
    model::IdAllocator allocator{creator, 1};
    auto song = model::new_project(allocator);
    if (!song) return std::unexpected(CloudError::of(Kind::ProjectUnusable, "a new project could not be made"));
    auto history = versioning::assemble_history(versioning::StoredPart{std::move(*song), creator, std::nullopt, {}},
                                                replica, {}, {}, {}, {});
    if (!history) return std::unexpected(CloudError::of(Kind::ProjectUnusable, versioning::debug_text(history.error())));
    auto report = versioning::merge_transactions(*history, std::move(pulled->transactions), now);
    if (!report) return std::unexpected(CloudError::of(Kind::ProjectUnusable, versioning::debug_text(report.error())));
    if (!report->too_far_ahead.empty() || !report->waiting.empty() || !report->refused.empty())
        return std::unexpected(
            CloudError::of(Kind::Damaged, "the cloud's journal for this project has edits whose earlier ones are missing"));
    (void)versioning::merge_version_events(*history, std::move(pulled->versions), now);

    const CloudLink link = link_for_brought_project(partial, identity, project.name, pulled->covers,
                                                    pulled->version_stamps, pulled->cursor);
    if (auto written = write_cloud_link(link); !written) return std::unexpected(written.error());
    auto opened = document::create_project(std::make_unique<document::VersionedHistory>(std::move(*history)),
                                           identity, replica, partial);
    if (!opened) return std::unexpected(error_from_project_failure(opened.error()));
    if (auto moved = document::move_project_folder(*opened, partial, folder); !moved)
        return std::unexpected(error_from_project_failure(moved.error()));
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
        std::string quoted;
        platform::json::append_string(quoted, project.id);
        return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, quoted + " is not a project identity"));
    }
    const std::filesystem::path folder = projects_folder / *identity;
    std::error_code failure;
    if (std::filesystem::exists(folder, failure) || failure)
        return std::unexpected(
            CloudError::of(Kind::ProjectUnusable, "this computer already has a project with that identity"));
    const std::filesystem::path partial = document::partial_path(folder);
    auto brought = bring_into(client, partial, folder, *identity, project, replica, process);
    // Nothing of a download that failed is kept: a later try starts afresh
    // rather than over what this one left half made.
    if (!brought) std::filesystem::remove_all(partial, failure);
    return brought;
}

}  // namespace morvalet::cloud
