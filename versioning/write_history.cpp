#include "versioning/write_history.hpp"

#include <span>
#include <string>
#include <utility>

#include "versioning/load_history.hpp"
#include "versioning/stored_objects.hpp"
#include "versioning/transaction_json.hpp"
#include "versioning/written_by.hpp"

namespace morvalet::versioning {

namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

HistoryError store_failure(store::StoreError error) { return {HistoryError::Store{std::move(error)}}; }

template <class Object>
base::Result<ContentHash, HistoryError> store_object(HistoryStore& store, const Object& object) {
    std::string text;
    write_json(object, text);
    auto hash = store.write_bytes(bytes_of(text));
    if (!hash) return base::fail(store_failure(std::move(hash).error()));
    return *hash;
}

}  // namespace

HistorySnapshot prepare_write(const History& history, const StoredObjects& stored) {
    HistorySnapshot snapshot;
    const Journal& journal = history.stored.journal;
    snapshot.stamps.reserve(journal.size());
    for (const auto& [stamp, transaction] : journal) {
        snapshot.stamps.push_back(stamp);
        if (!stored.transactions.contains(stamp)) snapshot.new_transactions.push_back(transaction);
    }

    const auto& checkpoint = history.stored.checkpoint;
    if (!checkpoint)
        snapshot.checkpoint.value = CheckpointToWrite::None{};
    else if (stored.checkpoint && covers_equal(stored.checkpoint->covers, checkpoint->covers) &&
             stored.checkpoint->transaction_count == checkpoint->transaction_count)
        snapshot.checkpoint.value = CheckpointToWrite::Stored{stored.checkpoint->hash};
    else
        snapshot.checkpoint.value = CheckpointToWrite::New{*checkpoint};

    snapshot.creator = history.stored.creator;
    snapshot.main = history.main.covers;
    for (const auto& [stamp, event] : history.idea_events) snapshot.idea_events.push_back(event);
    for (const auto& [idea, author] : history.joined_ideas) snapshot.joined_ideas.push_back({idea, author});
    for (const auto& [stamp, event] : history.version_events) snapshot.version_events.push_back(event);
    return snapshot;
}

base::Result<ContentHash, HistoryError> write_history(HistorySnapshot snapshot, HistoryStore& store,
                                                      std::string_view reference_name, StoredObjects& stored) {
    // A name the store cannot take fails before anything is written.
    auto reference = store::ReferenceName::create(reference_name);
    if (!reference) return base::fail(store_failure(std::move(reference).error()));

    for (const Transaction& transaction : snapshot.new_transactions) {
        std::string text;
        MORVALET_CHECK(write_json(transaction, text));
        auto hash = store.write_bytes(bytes_of(text));
        if (!hash) return base::fail(store_failure(std::move(hash).error()));
        stored.transactions.insert_or_assign(transaction.id, *hash);
        add_content_files(transaction, stored.content_files);
    }

    std::vector<ContentHash> hashes;
    hashes.reserve(snapshot.stamps.size());
    for (const Timestamp& stamp : snapshot.stamps) {
        const auto found = stored.transactions.find(stamp);
        if (found == stored.transactions.end())
            return base::fail(malformed("an edit taken for stored is not known to be"));
        hashes.push_back(found->second);
    }

    std::set<ContentHash> keep(hashes.begin(), hashes.end());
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
        ContentHash hash = object_hash(text);
        if (!stored.segments.contains(hash)) {
            auto written = store.write_bytes(bytes_of(text));
            if (!written) return base::fail(store_failure(std::move(written).error()));
            hash = *written;
            stored.segments.insert(hash);
        }
        keep.insert(hash);
        head.segments.push_back(hash);
    }
    head.transactions.assign(hashes.begin() + static_cast<std::ptrdiff_t>(full), hashes.end());

    if (auto* known = std::get_if<CheckpointToWrite::Stored>(&snapshot.checkpoint.value)) {
        keep.insert(known->hash);
        head.checkpoint = known->hash;
    } else if (auto* fresh = std::get_if<CheckpointToWrite::New>(&snapshot.checkpoint.value)) {
        auto hash = store_object(store, fresh->checkpoint);
        if (!hash) return base::fail(std::move(hash).error());
        stored.checkpoint = StoredObjects::WrittenCheckpoint{std::move(fresh->checkpoint.covers),
                                                             fresh->checkpoint.transaction_count, *hash};
        keep.insert(*hash);
        head.checkpoint = *hash;
    }

    auto head_hash = store_object(store, head);
    if (!head_hash) return base::fail(std::move(head_hash).error());
    keep.insert(*head_hash);

    if (auto written = store.write_reference(*reference, keep); !written)
        return base::fail(store_failure(std::move(written).error()));
    return *head_hash;
}

base::Result<ContentHash, HistoryError> write_history(HistorySnapshot snapshot, const store::Store& store,
                                                      std::string_view reference_name, StoredObjects& stored) {
    ContentStoreWriter writer(store);
    return write_history(std::move(snapshot), writer, reference_name, stored);
}

base::Result<ContentHash, HistoryError> write_whole_history(const History& history, const store::Store& store,
                                                            std::string_view reference_name) {
    StoredObjects fresh;
    return write_history(prepare_write(history, fresh), store, reference_name, fresh);
}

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
        auto transaction = read_transaction(store, hash);
        if (!transaction) return base::fail(std::move(transaction).error());
        files.insert(hash);
        add_content_files(*transaction, files);
    }
    return files;
}

}  // namespace morvalet::versioning
