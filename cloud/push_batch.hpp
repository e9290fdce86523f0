#pragma once
// Sending the project's new edits: one batch pushed with the files it
// names, and the journal packed into batches of bounded size, each written
// into the cloud link as pending before its push so that an interrupted
// push is sent again unchanged.
#include <cstdint>
#include <set>
#include <vector>

#include "cloud/cloud_link.hpp"
#include "cloud/sync_records.hpp"
#include "cloud/transfer.hpp"

namespace morvalet::cloud {

// The largest batch by the summed length of its edits' and version events'
// texts, and the most files its edits may name.
inline constexpr std::uint64_t batch_size_limit = 921'600;
inline constexpr std::uint64_t batch_file_limit = 5000;

// On success the link is changed and written.
CloudStatus push_batch(const UploadContext& context, CloudLink& link, const Pending& pending,
                       std::uint64_t& edits_sent);

struct JournalBatch {
    std::vector<session::Transaction> transactions;
    std::vector<versioning::VersionEvent> version_events;
};

std::set<units::ContentHash> files_named_by(const session::Transaction& transaction);
CloudResult<Prepared> prepare_batch(const JournalBatch& batch, std::uint64_t creator);

// The unsent edits, then the version events, in order, in batches of at
// most `batch_size_limit` bytes and `batch_file_limit` named files (an edit
// that names more fills a batch of its own). Nothing unsent gives no batch,
// or one empty batch when the service has none of the project yet.
CloudResult<std::vector<JournalBatch>> pack_into_batches(UnsentHistory unsent, bool announced);

// Pushes a batch left pending, then everything the link's `known` lacks,
// then the project's name when it changed. The number of edits the service
// confirmed.
CloudResult<std::uint64_t> pack_journal_batches(const CloudClient& client, SyncHost& host, CloudLink& link,
                                                TransferCounts& counts, processes::Process& process);

}  // namespace morvalet::cloud
