/*
 * Turns a history into content-addressed JSON objects in a store, then points a named reference at
 * the files they need. prepare_write compares the history with a StoredObjects record and copies
 * out the journal stamps, the transactions not yet stored and a decision about the checkpoint.
 * write_history queues those transactions, full segments of transaction hashes, the checkpoint and
 * the head in an ObjectBatch, flushes it, and only then replaces the reference. Callbacks given to
 * the batch update the record only for objects the store reports as held, so a later prepare_write
 * skips them. files_of_stored_history reads a stored head back into a set of file hashes.
 */
#include "versioning/write_history.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "versioning/load_history.hpp"
#include "versioning/stored_objects.hpp"
#include "versioning/transaction_json.hpp"
#include "versioning/written_by.hpp"

namespace morvalet::versioning {

namespace {

// Views the string's characters as bytes without copying. The span is only good while `text` lives
// unchanged, which is why ObjectBatch keeps each text in pending_ until its flush has returned.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Wraps a store error as the Store alternative of HistoryError.
HistoryError store_failure(store::StoreError error) { return {HistoryError::Store{std::move(error)}}; }

// The objects of one save on their way to the store, handed over a few
// score at a time so that their syncs run together instead of one after
// another. Each object's hash is known when it is added (the store names a
// file by the hash of its bytes); what it is needed for is learnt only once
// the store holds it.
class ObjectBatch {
public:
    // Keeps only a reference, so the store must outlive the batch.
    explicit ObjectBatch(HistoryStore& store) : store_(store) {}

    // The hash is computed here from the bytes, so the caller can name the object in later objects
    // (segments, the head) before it is stored. Reaching 128 queued objects or 16 MiB of queued
    // text flushes at once; for example, the 128th add sends all 128 in one write_all. `stored`
    // runs later, from flush, and only once the store holds the object.
    base::Result<ContentHash, HistoryError> add(std::string text, std::function<void(const ContentHash&)> stored = {}) {
        const ContentHash hash = object_hash(text);
        bytes_ += text.size();
        pending_.push_back({std::move(text), hash, std::move(stored)});
        if (pending_.size() >= most_objects || bytes_ >= most_bytes) MORVALET_CHECK(flush());
        return hash;
    }

    // Hands every queued text to write_all in one call, then runs the callbacks of the stored
    // prefix in queue order.
    base::Status<HistoryError> flush() {
        if (pending_.empty()) return {};
        std::vector<std::span<const std::uint8_t>> objects;
        objects.reserve(pending_.size());
        for (const Pending& p : pending_) objects.push_back(bytes_of(p.text));
        std::vector<ContentHash> hashes;
        hashes.reserve(pending_.size());
        const store::Status written = store_.write_all(objects, hashes);
        // What the store holds is learnt also when a later object failed.
        for (std::size_t i = 0; i < std::min(hashes.size(), pending_.size()); ++i) {
            // If the store's hash differs from the one computed in add, segments and the head
            // would name a file that is not there under that name, so the flush fails.
            if (hashes[i] != pending_[i].hash) return base::fail(malformed("the store named an object otherwise"));
            if (pending_[i].stored) pending_[i].stored(pending_[i].hash);
        }
        // Checked after the callbacks, so objects stored before the failing one are still
        // recorded.
        if (!written) return base::fail(store_failure(written.error()));
        // A store that reports success must have stored exactly as many objects as it was handed.
        if (hashes.size() != pending_.size()) return base::fail(malformed("the store stored another number of objects"));
        // The queue and the byte count are reset only once every queued object is held.
        pending_.clear();
        bytes_ = 0;
        return {};
    }

private:
    // 16 << 20 is 16,777,216 bytes.
    static constexpr std::size_t most_objects = 128;
    static constexpr std::size_t most_bytes = std::size_t{16} << 20;

    // One queued object. `text` owns the bytes that the flush's spans point into, and `stored` may
    // be empty.
    struct Pending {
        std::string text;
        ContentHash hash;
        std::function<void(const ContentHash&)> stored;
    };
    HistoryStore& store_;
    std::vector<Pending> pending_;
    std::size_t bytes_ = 0;
};

// Serialises any object with write_json and queues it, giving the hash under which it will be
// stored.
template <class Object>
base::Result<ContentHash, HistoryError> store_object(ObjectBatch& batch, const Object& object,
                                                     std::function<void(const ContentHash&)> stored = {}) {
    std::string text;
    write_json(object, text);
    return batch.add(std::move(text), std::move(stored));
}

}  // namespace

// Walks the journal in its own order, so `stamps` follows the journal. A transaction is copied
// only when its stamp is absent from `stored.transactions`; with an empty record, every
// transaction is copied.
HistorySnapshot prepare_write(const History& history, const StoredObjects& stored) {
    HistorySnapshot snapshot;
    const Journal& journal = history.stored.journal;
    snapshot.stamps.reserve(journal.size());
    for (const auto& [stamp, transaction] : journal) {
        snapshot.stamps.push_back(stamp);
        if (!stored.transactions.contains(stamp)) snapshot.new_transactions.push_back(transaction);
    }

    const auto& checkpoint = history.stored.checkpoint;
    // The stored checkpoint is reused only when both its covers and its transaction count match.
    // For example, a stored count of 6 against a history count of 7 gives New, and the checkpoint
    // is written again.
    if (!checkpoint)
        snapshot.checkpoint.value = CheckpointToWrite::None{};
    else if (stored.checkpoint && covers_equal(stored.checkpoint->covers, checkpoint->covers) &&
             stored.checkpoint->transaction_count == checkpoint->transaction_count)
        snapshot.checkpoint.value = CheckpointToWrite::Stored{stored.checkpoint->hash};
    else
        snapshot.checkpoint.value = CheckpointToWrite::New{*checkpoint};

    // Copies values out of the history's keyed collections, so the snapshot refers to nothing
    // inside the history.
    snapshot.creator = history.stored.creator;
    snapshot.main = history.main.covers;
    for (const auto& [stamp, event] : history.idea_events) snapshot.idea_events.push_back(event);
    for (const auto& [idea, author] : history.joined_ideas) snapshot.joined_ideas.push_back({idea, author});
    for (const auto& [stamp, event] : history.version_events) snapshot.version_events.push_back(event);
    return snapshot;
}

// Order matters here: every object is queued and flushed before write_reference, so the reference
// never lists a file the store lacks. A failure at any step returns before the reference is
// touched.
base::Result<ContentHash, HistoryError> write_history(HistorySnapshot snapshot, HistoryStore& store,
                                                      std::string_view reference_name, StoredObjects& stored) {
    // A name the store cannot take fails before anything is written.
    auto reference = store::ReferenceName::create(reference_name);
    if (!reference) return base::fail(store_failure(std::move(reference).error()));

    // Nothing names the objects until the reference moves, so they need not
    // reach the disk one by one; all are there before it does.
    ObjectBatch batch(store);
    // The new transactions and the files they name, until the store holds
    // them and `stored` learns them.
    std::map<Timestamp, ContentHash> fresh;
    // Collects every file the reference will list. A set sorts them and drops duplicates, such as
    // a content file named by two transactions.
    std::set<ContentHash> keep;
    // The callbacks capture `transaction` by reference into `snapshot`. That is sound because
    // `snapshot` lives until this call returns, and every flush that runs the callbacks happens
    // inside this call.
    for (const Transaction& transaction : snapshot.new_transactions) {
        std::string text;
        MORVALET_CHECK(write_json(transaction, text));
        const ContentHash hash =
            MORVALET_TRY(batch.add(std::move(text), [&stored, &transaction](const ContentHash& h) {
                // Recorded under the transaction's id, which is the key prepare_write looks stamps
                // up by.
                stored.transactions.insert_or_assign(transaction.id, h);
                add_content_files(transaction, stored.content_files);
            }));
        fresh.insert_or_assign(transaction.id, hash);
        // Only the content files of the new transactions are added here; those of older
        // transactions come from stored.content_files below.
        add_content_files(transaction, keep);
    }

    std::vector<ContentHash> hashes;
    hashes.reserve(snapshot.stamps.size());
    // Each stamp takes its hash from this save's new transactions first, then from the record. A
    // stamp found in neither fails the save, and no reference is written.
    for (const Timestamp& stamp : snapshot.stamps) {
        auto found = fresh.find(stamp);
        if (found == fresh.end()) {
            found = stored.transactions.find(stamp);
            if (found == stored.transactions.end())
                return base::fail(malformed("an edit taken for stored is not known to be"));
        }
        hashes.push_back(found->second);
    }

    keep.insert(hashes.begin(), hashes.end());
    keep.insert(stored.content_files.begin(), stored.content_files.end());

    Head head;
    head.format = known_history_format;
    head.written_by = WrittenBy::this_build();
    head.creator = snapshot.creator;
    head.main = std::move(snapshot.main);
    head.idea_events = std::move(snapshot.idea_events);
    head.joined_ideas = std::move(snapshot.joined_ideas);
    head.version_events = std::move(snapshot.version_events);

    // Cut from the oldest every time: a merged-in older transaction moves
    // every later hash, and untouched runs of 256 give the same file again.
    const std::size_t full = hashes.size() / segment_length * segment_length;
    for (std::size_t start = 0; start < full; start += segment_length) {
        Segment segment;
        segment.transactions.assign(hashes.begin() + static_cast<std::ptrdiff_t>(start),
                                    hashes.begin() + static_cast<std::ptrdiff_t>(start + segment_length));
        std::string text;
        write_json(segment, text);
        // The hash is computed locally so that a segment the record already holds is not queued
        // again; that segment is still kept and named in the head.
        ContentHash hash = object_hash(text);
        if (!stored.segments.contains(hash))
            MORVALET_CHECK(batch.add(std::move(text), [&stored](const ContentHash& h) { stored.segments.insert(h); }));
        keep.insert(hash);
        head.segments.push_back(hash);
    }
    // The tail, shorter than a segment, is listed in the head itself.
    head.transactions.assign(hashes.begin() + static_cast<std::ptrdiff_t>(full), hashes.end());

    // A reused checkpoint is only listed. A new one is queued with a callback that records its
    // covers and count, which prepare_write compares on the next save. With None, the head's
    // checkpoint stays unset.
    if (auto* known = std::get_if<CheckpointToWrite::Stored>(&snapshot.checkpoint.value)) {
        keep.insert(known->hash);
        head.checkpoint = known->hash;
    } else if (auto* fresh = std::get_if<CheckpointToWrite::New>(&snapshot.checkpoint.value)) {
        const Checkpoint& checkpoint = fresh->checkpoint;
        // The callback holds `checkpoint` by reference into `snapshot`, which outlives the flush.
        auto hash = store_object(batch, checkpoint, [&stored, &checkpoint](const ContentHash& h) {
            stored.checkpoint = StoredObjects::WrittenCheckpoint{checkpoint.covers, checkpoint.transaction_count, h};
        });
        if (!hash) return base::fail(std::move(hash).error());
        keep.insert(*hash);
        head.checkpoint = *hash;
    }

    // Queued last, once the hashes of every object it names are known.
    auto head_hash = store_object(batch, head);
    if (!head_hash) return base::fail(std::move(head_hash).error());
    keep.insert(*head_hash);
    // Pushes whatever is still queued, the head included, before the reference moves.
    MORVALET_CHECK(batch.flush());

    // Replaces the reference with `keep` as a whole.
    if (auto written = store.write_reference(*reference, keep); !written)
        return base::fail(store_failure(std::move(written).error()));
    return *head_hash;
}

// Adapts a plain store so that batches reach its write_files.
base::Result<ContentHash, HistoryError> write_history(HistorySnapshot snapshot, const store::Store& store,
                                                      std::string_view reference_name, StoredObjects& stored) {
    ContentStoreWriter writer(store);
    return write_history(std::move(snapshot), writer, reference_name, stored);
}

// An empty record makes prepare_write copy every transaction and mark any checkpoint New, so every
// object is queued again. The record is thrown away afterwards.
base::Result<ContentHash, HistoryError> write_whole_history(const History& history, const store::Store& store,
                                                            std::string_view reference_name) {
    StoredObjects fresh;
    return write_history(prepare_write(history, fresh), store, reference_name, fresh);
}

// Lists the head, the segment hashes it names and the checkpoint if its file is present. It also
// lists each transaction in the head's own transactions field, with the content files that
// transaction names. Segment files are listed but not read.
base::Result<std::set<ContentHash>, HistoryError> files_of_stored_history(const store::Store& store,
                                                                          const ContentHash& head_hash) {
    auto head = read_head(store, head_hash);
    if (!head) return base::fail(std::move(head).error());
    std::set<ContentHash> files{head_hash};
    files.insert(head->segments.begin(), head->segments.end());
    // A lost checkpoint only costs a longer replay, so the files are still
    // worth listing without it.
    if (head->checkpoint && store.has_file(*head->checkpoint)) files.insert(*head->checkpoint);
    for (const ContentHash& hash : head->transactions) {
        // A transaction that cannot be read fails the whole listing, unlike a lost checkpoint.
        auto transaction = read_transaction(store, hash);
        if (!transaction) return base::fail(std::move(transaction).error());
        files.insert(hash);
        add_content_files(*transaction, files);
    }
    return files;
}

}  // namespace morvalet::versioning
