#pragma once
// The chunk list of one stored file: which chunks, in order, make the file,
// and its text form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "units/content_hash.hpp"

namespace morvalet::store {

struct ChunkEntry {
    units::ContentHash hash;   // BLAKE3 of the chunk's bytes
    std::uint64_t length = 0;  // the chunk's length in bytes
    friend bool operator==(const ChunkEntry&, const ChunkEntry&) = default;
};

struct ChunkList {
    units::ContentHash file;         // BLAKE3 of the whole file
    std::uint64_t length = 0;        // the file's length in bytes
    std::vector<ChunkEntry> chunks;  // in file order
    friend bool operator==(const ChunkList&, const ChunkList&) = default;
};

inline constexpr std::string_view chunk_list_header = "morvalet chunk list 1";

// "morvalet chunk list 1", "file <hash>", "length <n>", then one
// "chunk <hash> <n>" per chunk, each line ended by a line feed.
std::string format_chunk_list(const ChunkList& list);

// The list a text describes, or the reason it describes none.
base::Result<ChunkList, std::string> parse_chunk_list(std::string_view text);

// The reason the parser would give for a list whose chunk lengths are 0,
// overflow or do not add up to its length; none when they are sound.
base::Status<std::string> check_chunk_lengths(const ChunkList& list);

}  // namespace morvalet::store
