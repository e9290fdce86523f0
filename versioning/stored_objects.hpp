#pragma once
// The history's objects as the content store holds them: the head with its
// first view (the mark that decides whether this program may read it), the
// segments of 256 transaction hashes and the checkpoint. Each object is one
// compact JSON text, named by the BLAKE3 hash of exactly its bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "units/content_hash.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"
#include "versioning/record_json.hpp"
#include "versioning/written_by.hpp"

namespace morvalet::versioning {

using units::ContentHash;

// How many transaction hashes every segment holds.
inline constexpr std::size_t segment_length = 256;

// A head read for its format and writer only.
struct HeadMark {
    std::uint32_t format = 0;
    std::optional<WrittenBy> written_by;
};

// A head as stored: "transactions" lists only those after the last segment.
struct Head {
    std::uint32_t format = known_history_format;
    WrittenBy written_by;
    std::uint64_t creator = 0;
    Covers main;
    std::vector<IdeaEvent> idea_events;
    std::vector<JoinedIdea> joined_ideas;
    std::vector<VersionEvent> version_events;
    std::vector<ContentHash> segments;
    std::vector<ContentHash> transactions;
    std::optional<ContentHash> checkpoint;
};

struct Segment {
    std::vector<ContentHash> transactions;
};

template <> json::Result<HeadMark> read_json<HeadMark>(json::Reader& reader);
template <> json::Result<Head> read_json<Head>(json::Reader& reader);
template <> json::Result<Segment> read_json<Segment>(json::Reader& reader);
// The state is read as a stored song and must pass the whole-song check.
template <> json::Result<Checkpoint> read_json<Checkpoint>(json::Reader& reader);

void write_json(const Head& head, std::string& out);
void write_json(const Segment& segment, std::string& out);
// The state goes through the song's stored order first.
void write_json(const Checkpoint& checkpoint, std::string& out);

// The name the store gives these bytes.
ContentHash object_hash(std::string_view bytes);

// The head's bytes through the format gate, then read whole: format 0 and
// formats above this program's are refused before the rest is looked at.
base::Result<Head, HistoryError> read_head_bytes(std::string_view bytes);
base::Result<Segment, HistoryError> read_segment_bytes(std::string_view bytes);
base::Result<Transaction, HistoryError> read_transaction_bytes(std::string_view bytes);
base::Result<Checkpoint, HistoryError> read_checkpoint_bytes(std::string_view bytes);

// The store files the transaction's operations need besides the transaction
// itself: recordings of audio contents made or deleted, plug-in states of
// devices made or deleted and of both sides of a state assignment.
void add_content_files(const Transaction& transaction, std::set<ContentHash>& files);

}  // namespace morvalet::versioning
