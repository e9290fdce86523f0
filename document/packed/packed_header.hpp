#pragma once
// The header of a packed project file: a zstd skippable frame holding the
// letters "MORVALET", two format numbers and named chunks ("head",
// "written_by"). Ordinary zstd decoders pass over it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "document/project/written_by.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {

// The first four bytes of a packed file, little-endian: 50 2A 4D 18.
inline constexpr std::uint32_t packed_frame_magic = 0x184D2A50;
// The most header bytes a packed file may carry in its skippable frame.
inline constexpr std::size_t packed_header_cap = 16777216;
inline constexpr std::string_view packed_letters = "MORVALET";
// The packed format this program writes and reads.
inline constexpr std::uint32_t packed_format = 1;

struct PackedHeader {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::optional<units::ContentHash> head;  // a "head" chunk of exactly 32 bytes
    std::optional<WrittenBy> written_by;     // a "written_by" chunk that reads as one
    std::size_t other_chunks = 0;            // chunks of other names, passed over
};

// The header for `head` written by this build, already wrapped in the
// skippable frame; fails with a lower-case text for the two size limits.
base::Result<std::string, std::string> write_packed_header(const units::ContentHash& head);
base::Result<std::string, std::string> write_packed_header(const units::ContentHash& head,
                                                           const WrittenBy& written_by);

// Reads the header bytes after the letters' frame head, from the format field
// on; fails with the reason the file is damaged.
base::Result<PackedHeader, std::string> read_packed_header(std::string_view bytes);

}  // namespace morvalet::document
