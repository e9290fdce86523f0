#pragma once
// Moving stored files between a project's content store and the sync
// service, each phase on at most four worker threads: uploading the chunks
// of a file that the service lacks and registering its chunk list, and
// bringing files the store lacks from the service.
#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "cloud/cloud_request.hpp"
#include "units/content_hash.hpp"

namespace morvalet::store {
class Store;
}

namespace morvalet::cloud {

// Shared by every step and thread of one run or bring; only ever raised.
struct TransferCounts {
    std::atomic<std::uint64_t> files_sent{0};
    std::atomic<std::uint64_t> chunks_sent{0};
    std::atomic<std::uint64_t> bytes_sent{0};
    std::atomic<std::uint64_t> files_received{0};
    std::atomic<std::uint64_t> chunks_received{0};
    std::atomic<std::uint64_t> bytes_received{0};
};

inline constexpr std::size_t most_transfer_workers = 4;
inline constexpr std::size_t chunks_per_query = 5000;
inline constexpr std::uint64_t chunk_answer_limit = 4'194'304;

struct UploadContext {
    const CloudClient& client;
    std::string project;  // the project's identity on the service
    const store::Store& store;
    TransferCounts& counts;
    processes::Process& process;
};

// Makes the file, which the store holds, available on the service.
CloudStatus upload_missing_chunks(const UploadContext& context, const units::ContentHash& file);

// Brings every wanted file that the store lacks, with all its chunks; a
// chunk list is written only once all its chunks are in.
CloudStatus transfer_objects(const CloudClient& client, const std::string& project, const store::Store& store,
                             const std::set<units::ContentHash>& wanted, TransferCounts& counts,
                             processes::Process& process);

}  // namespace morvalet::cloud
