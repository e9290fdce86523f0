#include "versioning/load_history.hpp"

#include <string_view>
#include <utility>

#include "model/project.hpp"
#include "versioning/assemble_history.hpp"

namespace morvalet::versioning {

namespace {

base::Result<std::vector<std::uint8_t>, HistoryError> read_stored(const store::Store& store,
                                                                 const ContentHash& hash) {
    auto bytes = store.read_file(hash);
    if (!bytes) return base::fail(HistoryError{HistoryError::Store{std::move(bytes).error()}});
    return std::move(*bytes);
}

std::string_view text_of(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

base::Result<Head, HistoryError> read_head(const store::Store& store, const ContentHash& hash) {
    auto bytes = MORVALET_TRY(read_stored(store, hash));
    Head head = MORVALET_TRY(read_head_bytes(text_of(bytes)));
    std::vector<ContentHash> journal;
    for (const ContentHash& segment_hash : head.segments) {
        auto segment_bytes = MORVALET_TRY(read_stored(store, segment_hash));
        Segment segment = MORVALET_TRY(read_segment_bytes(text_of(segment_bytes)));
        journal.insert(journal.end(), segment.transactions.begin(), segment.transactions.end());
    }
    journal.insert(journal.end(), head.transactions.begin(), head.transactions.end());
    head.transactions = std::move(journal);
    return head;
}

base::Result<Transaction, HistoryError> read_transaction(const store::Store& store, const ContentHash& hash) {
    auto bytes = MORVALET_TRY(read_stored(store, hash));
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

    bool lost_any = false;
    for (const ContentHash& hash : head.transactions) {
        auto transaction = read_transaction(store, hash);
        if (!transaction) {
            if (!missing) return base::fail(std::move(transaction).error());
            missing->push_back(hash);
            lost_any = true;
            continue;
        }
        // A stamp met twice keeps the first one read.
        add_to_journal(parts.stored, std::move(*transaction));
    }

    if (head.checkpoint && !lost_any) {
        if (auto bytes = store.read_file(*head.checkpoint)) {
            if (auto checkpoint = read_checkpoint_bytes(text_of(*bytes)))
                parts.stored.checkpoint = std::move(*checkpoint);
        }
    }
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
