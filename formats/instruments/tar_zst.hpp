#pragma once
// The regular files of a zstd-compressed tar archive held in memory, each
// member checked as it is read: a plain file or folder, a safe name that is
// text, and no more declared content than the caller allows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace morvalet::archive {

struct ArchiveMember {
    std::string name;     // the full name inside the archive, valid UTF-8
    std::string content;  // the whole content, as bytes
};

// Named apart from the stream-level `ArchiveError`: here a well-formed
// archive can still be refused for what it holds.
struct ArchiveReadError {
    enum class Kind {
        Damaged,  // decompression, the archive's structure or reading failed
        Refused,  // a member breaks the rules
    };
    Kind kind = Kind::Damaged;
    std::string text;
    friend bool operator==(const ArchiveReadError&, const ArchiveReadError&) = default;
};

// Room in the decompressed stream for what is not file content: headers,
// padding, long names, pax records and the end marker. Without it an archive
// whose files reach the content limit could never be read to its end.
inline constexpr std::uint64_t tar_structure_allowance = 16 * 1024 * 1024;

// The regular-file members in archive order; folders are passed over. The
// regular files may declare at most `limit` bytes together, and the
// decompressed stream is read no further than `limit` +
// `tar_structure_allowance` bytes, so a small input cannot inflate without
// bound.
base::Result<std::vector<ArchiveMember>, ArchiveReadError> read_tar_zst(std::string_view bytes,
                                                                       std::uint64_t limit);

}  // namespace morvalet::archive
