/*
 * Implements filling a buffer from any ByteSource and the two concrete sources: a file descriptor
 * read with the read system call, and a borrowed string view consumed from its front.
 */
#include "formats/archive/byte_source.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace morvalet::archive {

base::Result<std::size_t, ArchiveError> read_fully(ByteSource& source,
                                                   std::span<std::byte> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        auto got = MORVALET_TRY(source.read(buffer.subspan(filled)));
        // A read of 0 marks the end of the stream, so the count falls short of the buffer only
        // there.
        if (got == 0) break;
        filled += got;
    }
    return filled;
}

base::Result<std::size_t, ArchiveError> FileSource::read(std::span<std::byte> buffer) {
    for (;;) {
        ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        // A read interrupted by a signal is retried; any other failure becomes an unreadable error
        // with the system's message.
        if (errno == EINTR) continue;
        return base::fail(unreadable(os_error_text(errno)));
    }
}

base::Result<std::size_t, ArchiveError> MemorySource::read(std::span<std::byte> buffer) {
    std::size_t count = std::min(buffer.size(), bytes_.size());
    if (count != 0) std::memcpy(buffer.data(), bytes_.data(), count);
    // Dropping the copied prefix keeps the view at the next unread byte, and an empty view then
    // yields 0, the end.
    bytes_.remove_prefix(count);
    return count;
}

std::optional<std::span<const std::byte>> MemorySource::take_held() {
    auto held = std::as_bytes(std::span(bytes_.data(), bytes_.size()));
    bytes_ = {};
    return held;
}

}  // namespace morvalet::archive
