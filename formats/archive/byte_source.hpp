#pragma once
// A stream of bytes read in order: a file, a buffer, a decompressor, one
// archive entry. A read gives at least one byte, or 0 at the end.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/result.hpp"
#include "formats/archive/archive_error.hpp"

namespace morvalet::archive {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual base::Result<std::size_t, ArchiveError> read(std::span<std::byte> buffer) = 0;

    // For a source whose bytes are already in memory: all that is left of
    // them at once, taken out of the stream (empty at its end), so that a
    // reader can use them where they are instead of copying them out. None
    // for other sources.
    virtual std::optional<std::span<const std::byte>> take_held() { return std::nullopt; }
    // For a source that holds its next bytes in memory anyway: some of them
    // where they lie, valid until the next call, taken out of the stream
    // (empty at its end). None for other sources, which are read with `read`.
    virtual std::optional<base::Result<std::span<const std::byte>, ArchiveError>> read_in_place() {
        return std::nullopt;
    }
};

// Fills `buffer` as far as the stream goes; gives how much was read, less
// than the buffer's size only at the end of the stream.
base::Result<std::size_t, ArchiveError> read_fully(ByteSource& source, std::span<std::byte> buffer);

// An open file descriptor, which stays owned by the caller.
class FileSource final : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    base::Result<std::size_t, ArchiveError> read(std::span<std::byte> buffer) override;

private:
    int fd_;
};

// Bytes held elsewhere, which must outlive the source.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    base::Result<std::size_t, ArchiveError> read(std::span<std::byte> buffer) override;
    std::optional<std::span<const std::byte>> take_held() override;

private:
    std::string_view bytes_;
};

}  // namespace morvalet::archive
