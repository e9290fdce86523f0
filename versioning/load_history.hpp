#pragma once
// Reading a stored history back from its project's content store.
#include <cstdint>
#include <set>
#include <vector>

#include "base/result.hpp"
#include "storage/store.hpp"
#include "units/content_hash.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"
#include "versioning/stored_objects.hpp"

namespace morvalet::versioning {

// The largest history objects read, each far above what a real project
// writes, so that a hostile file is refused by its chunk list before it is
// read (its reading may cost a few times its size). A segment lists 256
// transactions (some 17 KB); a head lists a segment per 256 transactions and
// the events of ideas and versions. A transaction may hold a whole song (an
// edit that removes everything keeps what it removed), as a checkpoint does:
// 64 MiB is some 400,000 notes.
inline constexpr std::uint64_t max_head_bytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t max_segment_bytes = std::uint64_t{1} << 20;
inline constexpr std::uint64_t max_transaction_bytes = std::uint64_t{64} << 20;
inline constexpr std::uint64_t max_checkpoint_bytes = std::uint64_t{64} << 20;

// The head through the format gate, with its `transactions` made the whole
// journal: every segment's list in the head's order, then the head's own.
base::Result<Head, HistoryError> read_head(const store::Store& store, const ContentHash& hash);

base::Result<Transaction, HistoryError> read_transaction(const store::Store& store, const ContentHash& hash);

// Everything the history at `head` is assembled from: the stored part (first
// state made for the head's creator, the journal, the checkpoint when it
// could be used) and the head's lines and events.
struct LoadedParts {
    StoredPart stored;
    Head head;
};

// Given `missing`, loading is tolerant: a transaction that cannot be read is
// listed there and left out, and the checkpoint is then not used, since it
// may hold what the journal lost. A checkpoint that cannot be read or fails
// the whole-song check is dropped without a word; the journal rebuilds it.
base::Result<LoadedParts, HistoryError> load_stored_parts(const store::Store& store, const ContentHash& head,
                                                          std::vector<ContentHash>* missing = nullptr);

// The history at `head` for this computer (`replica`): the stored parts
// assembled into lines of work. A failure to assemble is the history not
// holding together.
base::Result<History, HistoryError> load_history(const store::Store& store, const ContentHash& head,
                                                 std::uint64_t replica, std::vector<ContentHash>* missing = nullptr);

// The recordings and plug-in states the journal's operations name, ascending.
std::set<ContentHash> content_files_of_history(const History& history);

}  // namespace morvalet::versioning
