/*
 * Moves a project's files between its local content store and the sync service, in phases of
 * parallel work whose threads share one WorkerPhase on the calling thread. An upload reads the
 * file's chunk list, asks the service which distinct chunks it lacks in queries of at most
 * chunks_per_query hashes, sends those chunks on worker threads, and only then registers the
 * file's chunk list. A download fetches and checks the chunk list of every wanted file the store
 * lacks, fetches each chunk that no list's file already has in the store, and writes the lists
 * last. Every step raises the shared TransferCounts atomically, so callers may run several uploads
 * at once.
 */
#include "cloud/transfer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/thread_name.hpp"
#include "cloud/wire_records.hpp"
#include "cloud/wire_values.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "processes/process_list.hpp"
#include "storage/store.hpp"

namespace morvalet::cloud {

namespace json = platform::json;
using Kind = CloudError::Kind;
using units::ContentHash;

namespace {

// What the workers of one phase share; it lives on the calling thread.
class WorkerPhase {
public:
    // A bytes_total of 0 turns progress reporting off; the list phase of a download passes 0.
    WorkerPhase(std::size_t items, std::uint64_t bytes_total, processes::Process& process)
        : items_(items), bytes_total_(bytes_total), process_(process) {}

    // Runs `work(i)` for every item on min(items, 4) threads and waits for
    // them; the first failure wins.
    template <class Work>
    CloudStatus run(Work work) {
        // Each worker takes `work` by reference, which stays valid because every thread is joined
        // before run returns.
        std::vector<std::thread> workers;
        // For example, 10 items start 4 threads and 2 items start 2; 0 items start none, and run
        // then succeeds unless a stop was asked.
        const std::size_t count = std::min(items_, most_transfer_workers);
        for (std::size_t index = 0; index < count; ++index) {
            // A thread that cannot be started records a failure, but the threads already running
            // keep working until they see it.
            try {
                workers.emplace_back([this, index, &work] {
                    base::name_this_thread(fmt::format("cloud transfer {}", index));
                    work_loop(work);
                });
            } catch (const std::system_error& failure) {
                record(CloudError::of(Kind::ProjectUnusable, fmt::format("no thread for a transfer: {}", failure.what())));
            }
        }
        // All threads are joined before failure_ is read, so the first failure recorded by any of
        // them is the one returned.
        for (std::thread& worker : workers) worker.join();
        std::lock_guard lock(failure_mutex_);
        if (failure_) return std::unexpected(*failure_);
        // A stop request is reported as Stopped only when no failure came first, even if every
        // item was already done.
        if (process_.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));
        return {};
    }

    void add_bytes_done(std::uint64_t bytes) {
        // fetch_add returns the value before the addition, so adding `bytes` again gives the
        // running total, including other threads' bytes.
        const std::uint64_t done = bytes_done_.fetch_add(bytes) + bytes;
        if (bytes_total_ == 0) return;
        // The fraction is capped at 1, so progress never goes past complete even if more bytes
        // arrive than were counted at the start.
        const float fraction = std::min(1.0F, static_cast<float>(done) / static_cast<float>(bytes_total_));
        if (fraction >= 0.0F && fraction <= 1.0F) process_.set_progress(fraction);
    }

private:
    template <class Work>
    void work_loop(Work& work) {
        // Each pass checks for a failure and a stop before it claims an item, so an item already
        // claimed is always finished, while no new item starts after either.
        for (;;) {
            {
                std::lock_guard lock(failure_mutex_);
                if (failure_) return;
            }
            if (process_.asked_to_stop()) return;
            // The atomic counter hands every index to exactly one thread; once it passes items_,
            // each thread leaves.
            const std::size_t i = next_.fetch_add(1);
            if (i >= items_) return;
            if (CloudStatus done = work(i); !done) {
                record(std::move(done).error());
                return;
            }
        }
    }

    // Only the first error is kept; errors recorded later by other threads are dropped.
    void record(CloudError error) {
        std::lock_guard lock(failure_mutex_);
        if (!failure_) failure_ = std::move(error);
    }

    std::size_t items_;
    std::uint64_t bytes_total_;
    processes::Process& process_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::uint64_t> bytes_done_{0};
    std::mutex failure_mutex_;
    std::optional<CloudError> failure_;
};

std::string hex(const ContentHash& hash) { return units::content_hash_to_hex(hash); }

// Puts the request path before the reader's text, so the message names the request whose answer
// failed to parse.
CloudError unexpected_answer(std::string_view path, const std::string& reason) {
    return CloudError::of(Kind::UnexpectedAnswer, std::string(path) + ": " + reason);
}

struct MissingRecord {
    std::vector<ContentHash> missing;
};

// Accepts only a record with a required "missing" list of hashes and returns that list.
json::Result<std::vector<ContentHash>> read_missing_answer(json::Reader& reader) {
    static const json::RecordFields<MissingRecord> fields{
        "struct MissingAnswer", {json::required("missing", &MissingRecord::missing, read_content_hash_list)}};
    auto record = fields.read(reader);
    if (!record) return std::unexpected(std::move(record).error());
    return std::move(record->missing);
}

// Builds the body {"chunks":[...]} with one quoted hex hash per chunk, separated by commas.
std::string missing_query(std::span<const ContentHash> chunks) {
    std::string out = "{\"chunks\":[";
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (i) out += ',';
        json::append_string(out, hex(chunks[i]));
    }
    out += "]}";
    return out;
}

}  // namespace

// A store that does not hold the file becomes ProjectUnusable, because the project names a file
// its own store lacks; any other store error is converted unchanged.
CloudStatus upload_missing_chunks(const UploadContext& context, const ContentHash& file) {
    auto list = context.store.read_chunk_list(file);
    if (!list) {
        if (std::holds_alternative<store::StoreError::Missing>(list.error().kind))
            return std::unexpected(CloudError::of(
                Kind::ProjectUnusable, fmt::format("the project names the file {}, which is not in its store", hex(file))));
        return std::unexpected(error_from_store(list.error()));
    }
    // Keying by hash sends a chunk that occurs several times in the file only once, and emplace
    // keeps its first entry.
    std::map<ContentHash, store::ChunkEntry> distinct;
    for (const store::ChunkEntry& chunk : list->chunks) distinct.emplace(chunk.hash, chunk);
    std::vector<ContentHash> digests;
    digests.reserve(distinct.size());
    for (const auto& [hash, chunk] : distinct) digests.push_back(hash);

    const std::string base = project_path(context.project);
    std::vector<ContentHash> missing;
    // For example, 12,000 distinct chunks are asked about in queries of 5,000, 5,000 and 2,000; an
    // empty file asks nothing and goes straight to registration.
    for (std::size_t start = 0; start < digests.size(); start += chunks_per_query) {
        const std::size_t end = std::min(digests.size(), start + chunks_per_query);
        const std::string path = base + "/chunks/missing";
        auto answer = send_cloud_request(context.client, network::Method::Post, path,
                                         missing_query(std::span(digests).subspan(start, end - start)),
                                         "application/json", json_answer_limit, context.process);
        if (!answer) return std::unexpected(std::move(answer).error());
        auto listed = read_whole_answer(answer->body, read_missing_answer);
        if (!listed) return std::unexpected(unexpected_answer(path, listed.error()));
        missing.insert(missing.end(), listed->begin(), listed->end());
    }

    // Only hashes the file offers add to the total; an unknown hash fails later, in the worker
    // that takes it.
    std::uint64_t total = 0;
    for (const ContentHash& hash : missing)
        if (auto found = distinct.find(hash); found != distinct.end()) total += found->second.length;
    if (!missing.empty()) {
        WorkerPhase phase(missing.size(), total, context.process);
        // Workers only read `missing` and `distinct`, which do not change during the phase, so
        // these need no lock.
        auto sent = phase.run([&](std::size_t i) -> CloudStatus {
            const ContentHash& hash = missing[i];
            const auto found = distinct.find(hash);
            if (found == distinct.end())
                return std::unexpected(CloudError::of(
                    Kind::UnexpectedAnswer, fmt::format("the cloud asked for chunk {}, which was not offered", hex(hash))));
            auto bytes = context.store.read_chunk(file, found->second);
            if (!bytes) return std::unexpected(error_from_store(bytes.error()));
            auto answer = send_cloud_request(context.client, network::Method::Put, base + "/chunks/" + hex(hash),
                                             std::string(bytes->begin(), bytes->end()), "application/octet-stream",
                                             json_answer_limit, context.process);
            if (!answer) return std::unexpected(std::move(answer).error());
            auto stored = read_whole_answer(answer->body, read_stored_answer);
            if (!stored) return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, "a chunk's answer: " + stored.error()));
            // Counts are raised only after the answer reads as a stored answer, so a failed or
            // unparsed upload is never counted.
            context.counts.chunks_sent.fetch_add(1);
            context.counts.bytes_sent.fetch_add(found->second.length);
            phase.add_bytes_done(found->second.length);
            return {};
        });
        if (!sent) return sent;
    }

    // The registered list is the file's full chunk list, in order and with repeats, and it is sent
    // only after every missing chunk went up; a failure or stop returns earlier, so nothing is
    // registered.
    std::vector<WireChunk> chunks;
    chunks.reserve(list->chunks.size());
    for (const store::ChunkEntry& chunk : list->chunks) chunks.push_back({chunk.hash, chunk.length});
    auto registered = send_cloud_request(context.client, network::Method::Put, base + "/files/" + hex(file),
                                         write_chunk_list(chunks, list->length), "application/json",
                                         json_answer_limit, context.process);
    if (!registered) return std::unexpected(std::move(registered).error());
    context.counts.files_sent.fetch_add(1);
    return {};
}

CloudStatus transfer_objects(const CloudClient& client, const std::string& project, const store::Store& store,
                             const std::set<ContentHash>& wanted, TransferCounts& counts,
                             processes::Process& process) {
    std::vector<ContentHash> needed;
    for (const ContentHash& file : wanted)
        if (!store.has_file(file)) needed.push_back(file);
    // When the store already holds every wanted file, no request is sent.
    if (needed.empty()) return {};
    const std::string base = project_path(project);

    // Workers finish in any order and append under this lock, so the list order is sorted out
    // afterwards.
    std::mutex lists_mutex;
    std::vector<store::ChunkList> lists;
    WorkerPhase list_phase(needed.size(), 0, process);
    auto listed = list_phase.run([&](std::size_t i) -> CloudStatus {
        const ContentHash& file = needed[i];
        const std::string path = base + "/files/" + hex(file);
        auto answer = send_cloud_request(client, network::Method::Get, path, std::nullopt, "", json_answer_limit,
                                         process);
        if (!answer) return std::unexpected(std::move(answer).error());
        auto list = read_whole_answer(answer->body, read_wire_list);
        if (!list) return std::unexpected(unexpected_answer(path, list.error()));
        if (auto sound = check_wire_list(*list, file); !sound)
            return std::unexpected(CloudError::of(Kind::Damaged, sound.error()));
        // The list is filed under the hash that was asked for, which check_wire_list has matched
        // against any file the answer names.
        store::ChunkList received{file, list->length, {}};
        for (const WireChunk& chunk : list->chunks) received.chunks.push_back({chunk.hash, chunk.length});
        std::lock_guard lock(lists_mutex);
        lists.push_back(std::move(received));
        return {};
    });
    if (!listed) return listed;

    // Sorting by file gives the order in which the lists are written below.
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    // Files that the store came to hold while the lists were being fetched are dropped along with
    // their chunks.
    std::erase_if(lists, [&](const store::ChunkList& list) { return store.has_file(list.file); });
    // The map asks once for a chunk shared by several files and skips chunks the store already
    // has; the first length seen is kept.
    std::map<ContentHash, std::uint64_t> chunk_lengths;
    for (const store::ChunkList& list : lists)
        for (const store::ChunkEntry& chunk : list.chunks)
            if (!store.has_chunk(chunk.hash)) chunk_lengths.emplace(chunk.hash, chunk.length);
    // The workers pick entries by index, so the map becomes a vector.
    const std::vector<std::pair<ContentHash, std::uint64_t>> chunks(chunk_lengths.begin(), chunk_lengths.end());
    std::uint64_t total = 0;
    for (const auto& [hash, length] : chunks) total += length;

    if (!chunks.empty()) {
        WorkerPhase chunk_phase(chunks.size(), total, process);
        auto fetched = chunk_phase.run([&](std::size_t i) -> CloudStatus {
            const auto& [hash, length] = chunks[i];
            auto answer = send_cloud_request(client, network::Method::Get, base + "/chunks/" + hex(hash),
                                             std::nullopt, "", chunk_answer_limit, process);
            if (!answer) return std::unexpected(std::move(answer).error());
            // A body whose size differs from the listed length is refused before anything is
            // written to the store.
            if (answer->body.size() != length)
                return std::unexpected(CloudError::of(
                    Kind::Damaged, fmt::format("chunk {} came with {} bytes where its list says {}", hex(hash),
                                               answer->body.size(), length)));
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(answer->body.data());
            if (auto put = store.put_chunk(hash, std::span(bytes, answer->body.size())); !put)
                return std::unexpected(error_from_received_data(put.error()));
            counts.chunks_received.fetch_add(1);
            counts.bytes_received.fetch_add(length);
            chunk_phase.add_bytes_done(length);
            return {};
        });
        if (!fetched) return fetched;
    }
    // Lists are written only once all their chunks are in, so a failed chunk phase leaves no file
    // in the store; a list that fails to write stops the loop, while lists written before it stay.
    for (const store::ChunkList& list : lists) {
        if (auto put = store.put_chunk_list(list); !put) return std::unexpected(error_from_received_data(put.error()));
        counts.files_received.fetch_add(1);
    }
    return {};
}

}  // namespace morvalet::cloud
