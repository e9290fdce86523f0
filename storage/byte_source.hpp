#pragma once
// A stream of bytes read in order until it ends: what the store cuts into
// chunks when it writes a file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/result.hpp"
#include "storage/io_failure.hpp"

namespace morvalet::store {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Puts up to `buffer.size()` bytes into `buffer` and gives their number;
    // 0 means the end (or an empty buffer).
    virtual base::Result<std::size_t, IoFailure> read(std::span<std::uint8_t> buffer) = 0;
};

// The bytes of a buffer held in memory; the buffer must outlive the source.
class BufferSource final : public ByteSource {
public:
    explicit BufferSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    base::Result<std::size_t, IoFailure> read(std::span<std::uint8_t> buffer) override;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The bytes of an open file descriptor from its current offset; the
// descriptor stays the caller's. Reads interrupted by a signal are repeated.
class FileDescriptorSource final : public ByteSource {
public:
    explicit FileDescriptorSource(int fd) : fd_(fd) {}
    base::Result<std::size_t, IoFailure> read(std::span<std::uint8_t> buffer) override;

private:
    int fd_;
};

}  // namespace morvalet::store
