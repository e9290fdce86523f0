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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "document/io_error.hpp"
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
using OpenStoredFile =
    std::function<base::Result<PackedSourceFile, std::string>(const units::ContentHash&)>;

// The stored files the history at the head needs, ascending; fails with the
// history's text.
using ListStoredFiles = std::function<base::Result<std::vector<units::ContentHash>, std::string>()>;

// The refusal of a target that is a project's own folder or file.
inline constexpr std::string_view project_in_the_way_text =
    "A project's own file is there; the copy was not written over it.";

// An open file written through a buffer of 8192 bytes; the file stays the
// caller's, and what is still buffered goes out with `flush`. `each_step`,
// when given, runs after every `step` bytes that reached the file: a file
// synced at its end starts its writeback there, so that the sync finds
// little left to wait for.
class BufferedFileWriter {
public:
    static constexpr std::uint64_t step = 8 << 20;

    explicit BufferedFileWriter(int fd, std::function<void()> each_step = {});
    base::Status<IoError> write(std::span<const std::byte> bytes);
    base::Status<IoError> flush();
    // The first failure of writing to the file, so that a caller can tell a
    // full disk under the file from a failure of what was being written.
    const std::optional<IoError>& failure() const { return failure_; }

private:
    static constexpr std::size_t capacity = 8192;

    base::Status<IoError> write_through(std::span<const std::byte> bytes);

    int fd_;
    std::function<void()> each_step_;
    std::uint64_t since_step_ = 0;
    std::vector<std::byte> buffer_;
    std::optional<IoError> failure_;
};

// The packed file's contents, header and frame, written into `out`: it opens,
// renames, syncs and removes nothing, and may leave bytes in the buffer.
// Fails with one line of text.
base::Status<std::string> write_packed_contents(BufferedFileWriter& out, const units::ContentHash& head,
                                                const ListStoredFiles& list_files,
                                                const OpenStoredFile& open_file);

// Writes the packed file of the history at `head` to `target` by way of a
// partial file beside it, creating the target's missing folders; refuses a target
// that is a folder or a project file. Fails with one line of text and then
// leaves no file behind.
base::Status<std::string> write_packed_file(const std::filesystem::path& target,
                                            const units::ContentHash& head,
                                            const ListStoredFiles& list_files,
                                            const OpenStoredFile& open_file);

}  // namespace morvalet::document
