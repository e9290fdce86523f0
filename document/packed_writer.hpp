#pragma once
// Writing a packed project file: the header, then one zstd frame (level 1,
// with its content checksum) of an ustar archive holding the given stored
// files as "objects/<hash>", in the order given. The calling thread writes
// the archive into a pipe and a compressor thread drains it into the file, so
// memory stays bounded by the pipe and one chunk of a stored file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "base/result.hpp"
#include "formats/archive/byte_source.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {

// A stored file opened for packing: its length as its chunk list says, and a
// reader of its bytes that checks them and fails at its end when the whole
// file does not match its hash.
struct PackedSourceFile {
    std::uint64_t length = 0;
    std::unique_ptr<archive::ByteSource> reader;
};

// Opens one stored file; fails with the store's text.
using OpenStoredFile = std::function<base::Result<PackedSourceFile, std::string>(const units::ContentHash&)>;

// Writes the packed file of the history at `head`, whose stored files are
// `files` (ascending), to `target` by way of its ".partial" sibling, creating
// the target's missing folders. Fails with one line of text and then leaves
// no file behind.
base::Status<std::string> write_packed_file(const std::filesystem::path& target, const units::ContentHash& head,
                                            std::span<const units::ContentHash> files,
                                            const OpenStoredFile& open_file);

}  // namespace morvalet::document
