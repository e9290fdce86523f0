#include "versioning/load_history.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "model/project.hpp"
#include "storage/file_batch_reader.hpp"
#include "versioning/assemble_history.hpp"

namespace morvalet::versioning {

namespace {

base::Result<std::vector<std::uint8_t>, HistoryError> read_stored(const store::Store& store,
                                                                 const ContentHash& hash, std::uint64_t most) {
    auto bytes = store.read_file(hash, most);
    if (!bytes) return base::fail(HistoryError{HistoryError::Store{std::move(bytes).error()}});
    return std::move(*bytes);
}

std::string_view text_of(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The cores this thread may run on (a pinned process reads on one thread).
unsigned reading_threads() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return static_cast<unsigned>(std::clamp(cores, 1, 32));
}

// Objects are read in groups of this many: a group the store hands the
// kernel together.
constexpr std::size_t read_group = 32;

// Reads and parses the objects `hashes` on up to `reading_threads()`
// threads, each taking the next group nobody reads yet, and calls
// `take(hash, parsed)` for each in journal order as its group is ready,
// stopping at the first `take` that fails; so the outcome is the
// one-at-a-time loop's. The calling thread reads later groups while the one
// it needs is not ready, and no thread waits for another except for that.
template <class Parse, class Take>
base::Status<HistoryError> read_in_order(const store::Store& store, std::span<const ContentHash> hashes,
                                         std::uint64_t most, Parse parse, Take take) {
    using Parsed = decltype(parse(std::declval<store::Result<std::span<const std::uint8_t>>>()));
    const std::size_t groups = (hashes.size() + read_group - 1) / read_group;
    std::vector<std::optional<Parsed>> parsed(hashes.size());
    std::vector<std::atomic<bool>> ready(groups);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    // Claims the next group and reads it; false when none is left to claim.
    const auto read_next = [&](store::FileBatchReader& reader) {
        if (stopped.load(std::memory_order_relaxed)) return false;
        const std::size_t g = next.fetch_add(1);
        if (g >= groups) return false;
        const std::size_t from = g * read_group;
        const auto group = hashes.subspan(from, std::min(read_group, hashes.size() - from));
        reader.read_each(group, [&](std::size_t i, store::Result<std::span<const std::uint8_t>> bytes) {
            parsed[from + i].emplace(parse(std::move(bytes)));
        });
        ready[g].store(true, std::memory_order_release);
        ready[g].notify_all();
        return true;
    };

    store::FileBatchReader own(store, most);
    std::vector<std::jthread> pool;
    const std::size_t threads = std::min<std::size_t>(reading_threads(), groups);
    for (std::size_t w = 1; w < threads; ++w) {
        // Without another thread the calling one reads the rest.
        try {
            pool.emplace_back([&] {
                store::FileBatchReader reader(store, most);
                while (read_next(reader)) {
                }
            });
        } catch (const std::system_error&) {
            break;
        }
    }
    // However the taking ends, the readers stop claiming groups before the
    // pool is joined.
    struct StopReading {
        std::atomic<bool>& stopped;
        ~StopReading() { stopped.store(true, std::memory_order_relaxed); }
    } const stop_reading{stopped};

    for (std::size_t g = 0; g < groups; ++g) {
        while (!ready[g].load(std::memory_order_acquire)) {
            if (!read_next(own)) ready[g].wait(false, std::memory_order_acquire);
        }
        const std::size_t from = g * read_group;
        for (std::size_t i = from; i < std::min(from + read_group, hashes.size()); ++i)
            MORVALET_CHECK(take(hashes[i], std::move(*parsed[i])));
    }
    return {};
}

template <class Read>
auto parsed_with(Read read) {
    return [read](store::Result<std::span<const std::uint8_t>> bytes) -> decltype(read(std::string_view{})) {
        if (!bytes) return base::fail(HistoryError{HistoryError::Store{std::move(bytes).error()}});
        return read(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    };
}

}  // namespace

base::Result<Head, HistoryError> read_head(const store::Store& store, const ContentHash& hash) {
    auto bytes = MORVALET_TRY(read_stored(store, hash, max_head_bytes));
    Head head = MORVALET_TRY(read_head_bytes(text_of(bytes)));
    std::vector<ContentHash> journal;
    MORVALET_CHECK(read_in_order(
        store, head.segments, max_segment_bytes, parsed_with([](std::string_view text) { return read_segment_bytes(text); }),
        [&](const ContentHash&, base::Result<Segment, HistoryError> segment) -> base::Status<HistoryError> {
            if (!segment) return base::fail(std::move(segment).error());
            journal.insert(journal.end(), segment->transactions.begin(), segment->transactions.end());
            return {};
        }));
    journal.insert(journal.end(), head.transactions.begin(), head.transactions.end());
    head.transactions = std::move(journal);
    return head;
}

base::Result<Transaction, HistoryError> read_transaction(const store::Store& store, const ContentHash& hash) {
    auto bytes = MORVALET_TRY(read_stored(store, hash, max_transaction_bytes));
    return read_transaction_bytes(text_of(bytes));
}

base::Result<LoadedParts, HistoryError> load_stored_parts(const store::Store& store, const ContentHash& head_hash,
                                                          std::vector<ContentHash>* missing) {
    LoadedParts parts;
    parts.head = MORVALET_TRY(read_head(store, head_hash));
    const Head& head = parts.head;

    // The same head always gives the same first state, ids included.
    model::IdAllocator allocator{head.creator, 1};
    auto first = model::new_project(allocator);
    if (!first) return base::fail(malformed("the project cannot be created"));
    parts.stored.initial = std::move(*first);
    parts.stored.creator = head.creator;

    // The checkpoint is read beside the journal where there are cores for
    // it, and dropped when a transaction turns out lost.
    const auto read_checkpoint = [&store, &head]() -> std::optional<Checkpoint> {
        auto bytes = store.read_file(*head.checkpoint, max_checkpoint_bytes);
        if (!bytes) return std::nullopt;
        auto checkpoint = read_checkpoint_bytes(text_of(*bytes));
        if (!checkpoint) return std::nullopt;
        return std::move(*checkpoint);
    };
    std::optional<Checkpoint> checkpoint;
    std::jthread checkpoint_reader;
    if (head.checkpoint && reading_threads() > 1) {
        try {
            checkpoint_reader = std::jthread([&] { checkpoint = read_checkpoint(); });
        } catch (const std::system_error&) {
        }
    }

    bool lost_any = false;
    MORVALET_CHECK(read_in_order(
        store, head.transactions, max_transaction_bytes, parsed_with([](std::string_view text) { return read_transaction_bytes(text); }),
        [&](const ContentHash& hash, base::Result<Transaction, HistoryError> transaction) -> base::Status<HistoryError> {
        if (!transaction) {
            if (!missing) return base::fail(std::move(transaction).error());
            missing->push_back(hash);
            lost_any = true;
            return {};
        }
        // A stamp met twice keeps the first one read.
        add_to_journal(parts.stored, std::move(*transaction));
        return {};
    }));

    if (checkpoint_reader.joinable()) {
        checkpoint_reader.join();
    } else if (head.checkpoint && !lost_any) {
        checkpoint = read_checkpoint();
    }
    if (!lost_any) parts.stored.checkpoint = std::move(checkpoint);
    return parts;
}

base::Result<History, HistoryError> load_history(const store::Store& store, const ContentHash& head,
                                                 std::uint64_t replica, std::vector<ContentHash>* missing) {
    LoadedParts parts = MORVALET_TRY(load_stored_parts(store, head, missing));
    auto history = assemble_history(std::move(parts.stored), replica, std::move(parts.head.main),
                                    std::move(parts.head.idea_events), std::move(parts.head.joined_ideas),
                                    std::move(parts.head.version_events));
    if (!history) return base::fail(HistoryError{HistoryError::Inconsistent{std::move(history).error()}});
    return std::move(*history);
}

std::set<ContentHash> content_files_of_history(const History& history) {
    std::set<ContentHash> files;
    for (const auto& [stamp, transaction] : history.stored.journal) add_content_files(transaction, files);
    return files;
}

}  // namespace morvalet::versioning
