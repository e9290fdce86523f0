#pragma once
// Reading a packed project file into a content store: the header, then every
// "objects/<hash>" entry of its archive stored and checked against its name.
// Nothing in the file is trusted: lengths are checked before anything is
// allocated from them, member names must stay inside the archive, and the
// store is the only place anything is written.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "document/packed/packed_header.hpp"
#include "formats/archive/byte_source.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {

struct ProjectFileError {
    enum class Kind {
        NotAProject,  // "This is not a Morvalet project file."
        Damaged,      // the reason the file is damaged
        Unreadable,   // the reason it could not be read
        Newer,        // made by a newer program, which `version` names when known
        Stated,       // `reason` is the whole sentence (a web studio project that cannot be built)
    };
    Kind kind = Kind::NotAProject;
    std::string reason;
    std::optional<std::string> version;
};

std::string describe(const ProjectFileError& error);

// Stores one archive entry's bytes, read from `content` to its end, as a new
// stored file and gives the hash of the whole content, or the store's text.
using StoreEntry =
    std::function<base::Result<units::ContentHash, std::string>(archive::ByteSource& content)>;

struct PackedContents {
    PackedHeader header;
    units::ContentHash head;
    std::size_t objects = 0;  // entries stored
};

// How much a packed file may unpack into. Its bytes come from elsewhere: a
// small file must not expand into more than any project holds, nor into
// endless entries.
struct PackedLimits {
    std::uint64_t content_bytes = std::uint64_t{1} << 40;  // 1 TiB of files together
    std::uint64_t entries = 10'000'000;
};

// Whether a file starting with `first_bytes` is a packed project file.
bool starts_like_packed_file(std::string_view first_bytes);

// Reads the whole packed file from its first byte. Whatever was stored before
// a failure stays in the store; the caller throws the store away.
base::Result<PackedContents, ProjectFileError> read_packed_file(archive::ByteSource& file,
                                                                const StoreEntry& store_entry,
                                                                const PackedLimits& limits = {});

}  // namespace morvalet::document
