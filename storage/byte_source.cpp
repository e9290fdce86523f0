/*
 * Reads for the two byte sources: BufferSource copies from a span in memory from where it last
 * stopped, and FileDescriptorSource calls read(2) on its descriptor and repeats the call when a
 * signal interrupts it.
 */
#include "storage/byte_source.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace morvalet::store {

base::Result<std::size_t, IoFailure> BufferSource::read(std::span<std::uint8_t> buffer) {
    // at_ never passes bytes_.size(), so this cannot wrap. With 10 bytes and a 4-byte buffer, the
    // reads give 4, 4, 2, then 0 for the end.
    const std::size_t n = std::min(buffer.size(), bytes_.size() - at_);
    if (n > 0) std::memcpy(buffer.data(), bytes_.data() + at_, n);
    at_ += n;
    return n;
}

base::Result<std::size_t, IoFailure> FileDescriptorSource::read(std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        // Any errno other than EINTR ends the read with its IoFailure.
        if (errno != EINTR) return base::fail(io_failure_from_errno(errno));
    }
}

}  // namespace morvalet::store
