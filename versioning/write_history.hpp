#pragma once
// Writing a history back into its project's content store, in two steps:
// `prepare_write` copies out, on the thread that owns the history, what the
// store does not hold yet; `write_history` serialises and stores it on the
// saving thread without touching the history. New transactions, the
// segments, a changed checkpoint and the head are stored before the
// reference moves, so nothing ever names an object that is not there.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "storage/reference_name.hpp"
#include "storage/store.hpp"
#include "units/content_hash.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::versioning {

using units::ContentHash;

// What the store already holds of one history, kept by the open project
// between saves. Empty means nothing is known to be stored.
struct StoredObjects {
    struct WrittenCheckpoint {
        Covers covers;
        std::uint64_t transaction_count = 0;
        ContentHash hash;
    };
    std::optional<WrittenCheckpoint> checkpoint;
    std::map<Timestamp, ContentHash> transactions;
    // Named by the transactions written so far; only grows.
    std::set<ContentHash> content_files;
    // Segments written so far: an unchanged run of 256 is not written again,
    // so a save after one edit costs the same however long the journal is.
    std::set<ContentHash> segments;
};

struct CheckpointToWrite {
    struct None {};
    struct Stored {
        ContentHash hash;
    };
    struct New {
        Checkpoint checkpoint;
    };
    std::variant<None, Stored, New> value;
};

// What a save writes; owns copies and refers to nothing in the history.
struct HistorySnapshot {
    std::vector<IdeaEvent> idea_events;        // ascending stamps
    std::vector<JoinedIdea> joined_ideas;      // ascending idea numbers
    std::vector<VersionEvent> version_events;  // ascending stamps
    std::vector<Timestamp> stamps;             // every journal transaction, ascending
    std::vector<Transaction> new_transactions;  // those not yet stored, ascending
    CheckpointToWrite checkpoint;
    std::uint64_t creator = 0;
    Covers main;
};

// Where a save puts its objects: the content store itself, or anything that
// passes them on to it.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;
    virtual store::Result<ContentHash> write_bytes(std::span<const std::uint8_t> bytes) = 0;
    // Several objects together, appending each one's hash to `hashes` once
    // it is stored (after a failure, those stored before it); one after
    // another unless the store can do better.
    virtual store::Status write_all(std::span<const std::span<const std::uint8_t>> objects,
                                    std::vector<ContentHash>& hashes) {
        for (const auto bytes : objects) {
            auto hash = write_bytes(bytes);
            if (!hash) return base::fail(std::move(hash.error()));
            hashes.push_back(*hash);
        }
        return {};
    }
    virtual store::Status write_reference(const store::ReferenceName& name, const std::set<ContentHash>& hashes) = 0;
};

// Passes every write straight to one content store.
class ContentStoreWriter final : public HistoryStore {
public:
    explicit ContentStoreWriter(const store::Store& store) : store_(store) {}
    store::Result<ContentHash> write_bytes(std::span<const std::uint8_t> bytes) override {
        return store_.write_bytes(bytes);
    }
    store::Status write_all(std::span<const std::span<const std::uint8_t>> objects,
                            std::vector<ContentHash>& hashes) override {
        return store_.write_files(objects, hashes);
    }
    store::Status write_reference(const store::ReferenceName& name, const std::set<ContentHash>& hashes) override {
        return store_.write_reference(name, hashes);
    }

private:
    const store::Store& store_;
};

// Copies what the store lacks. Cannot fail.
HistorySnapshot prepare_write(const History& history, const StoredObjects& stored);

// Stores the snapshot's objects and the head, then replaces the reference
// `reference_name` with every file the head needs; gives the head's hash.
// `stored` learns each object as soon as it is stored, so after a failure it
// still tells the truth about the store; the reference is left as it was.
base::Result<ContentHash, HistoryError> write_history(HistorySnapshot snapshot, HistoryStore& store,
                                                      std::string_view reference_name, StoredObjects& stored);
base::Result<ContentHash, HistoryError> write_history(HistorySnapshot snapshot, const store::Store& store,
                                                      std::string_view reference_name, StoredObjects& stored);

// Every object of the history written anew, as for packing.
base::Result<ContentHash, HistoryError> write_whole_history(const History& history, const store::Store& store,
                                                            std::string_view reference_name);

// Every store file the history stored at `head` needs, ascending: the head,
// its segments, the checkpoint when the store holds it, every transaction and
// the content files they name.
base::Result<std::set<ContentHash>, HistoryError> files_of_stored_history(const store::Store& store,
                                                                          const ContentHash& head);

}  // namespace morvalet::versioning
