#pragma once
// The failures of the content store, and the texts people see for them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "storage/io_failure.hpp"
#include "units/content_hash.hpp"

namespace morvalet::store {

using units::ContentHash;

// What is wrong with a damaged stored file.
struct Corruption {
    struct ChunkChanged {
        ContentHash chunk;
    };
    struct ChunkMissing {
        ContentHash chunk;
    };
    struct ChunkLength {
        ContentHash chunk;
    };
    struct UnreadableChunkList {
        std::string reason;
    };
    struct FileChanged {};

    std::variant<ChunkChanged, ChunkMissing, ChunkLength, UnreadableChunkList, FileChanged> kind;
};

struct StoreError {
    struct Io {
        std::filesystem::path path;
        IoFailure source;
    };
    struct Source {
        IoFailure error;
    };
    struct Missing {
        ContentHash file;
    };
    struct Corrupted {
        ContentHash file;
        Corruption corruption;
    };
    struct InvalidReferenceName {
        std::string name;
    };
    struct DamagedReferences {
        std::filesystem::path path;
    };
    struct NewerLayout {
        std::uint32_t found;
        std::uint32_t known;
    };
    struct DamagedLayout {
        std::filesystem::path path;
    };
    struct RefusedChunk {
        ContentHash hash;
        std::string reason;  // one of the fixed refusal texts
    };
    // A file read whole is longer, by its chunk list, than its reader takes:
    // refused before any chunk is read.
    struct TooLarge {
        ContentHash file;
        std::uint64_t length = 0;
        std::uint64_t most = 0;
    };

    std::variant<Io, Source, Missing, Corrupted, InvalidReferenceName, DamagedReferences,
                 NewerLayout, DamagedLayout, RefusedChunk, TooLarge>
        kind;
};

// `Io` of `path` with the operating system's error `code`.
StoreError io_error(std::filesystem::path path, int code);
StoreError corrupted(const ContentHash& file, Corruption corruption);

std::string describe_error(const StoreError& error);
std::string describe_corruption(const Corruption& corruption);
inline std::string describe(const StoreError& error) { return describe_error(error); }
inline std::string describe(const Corruption& corruption) {
    return describe_corruption(corruption);
}

// The underlying I/O failure of `Io` and `Source`; none for the others.
const IoFailure* cause(const StoreError& error);

// The diagnostic forms, e.g. `Corrupted { file: ContentHash(…), corruption:
// ChunkMissing(ContentHash(…)) }`.
std::string diagnostic(const StoreError& error);
std::string diagnostic(const Corruption& corruption);

// A failure met while reading a stored file through a `FileReader`, as a
// store error: the store error it carries, or `Io` naming the file's hash.
StoreError error_from_read_failure(const ContentHash& file, const IoFailure& failure);

// `text` in double quotes, with backslash escapes for quotes, backslashes,
// control and unprintable characters (\t, \r, \n, \0, \u{…}).
std::string quoted_text(std::string_view text);

// The text of a path: its bytes, ill-formed UTF-8 shown as U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace morvalet::store
