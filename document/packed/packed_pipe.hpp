#pragma once
// The two ends of the pipe between the archive writer and the compressor of a
// packed file. Neither end may stop the process or leave the other waiting:
// the writer never receives SIGPIPE (a closed reading end is the error EPIPE),
// and the compressor side keeps reading to the end after its own failure.
#include <signal.h>

#include <cstddef>
#include <span>

#include "base/result.hpp"
#include "document/io_error.hpp"

namespace morvalet::document {

// Blocks SIGPIPE on the calling thread while it lives. A SIGPIPE that a write
// raised meanwhile is taken off the thread before the mask is put back, so it
// is never delivered later; one that was already waiting is left alone.
class SigpipeShield {
public:
    SigpipeShield();
    ~SigpipeShield();
    SigpipeShield(const SigpipeShield&) = delete;
    SigpipeShield& operator=(const SigpipeShield&) = delete;

private:
    sigset_t old_mask_;
    bool was_pending_ = false;
};

// Writes all of `bytes` to `fd`, retrying interrupted and partial writes.
// Call it under a SigpipeShield when `fd` is a pipe.
base::Status<IoError> write_all(int fd, std::span<const std::byte> bytes);

// Reads from `fd` and throws the bytes away until its end or a read error.
void drain(int fd);

}  // namespace morvalet::document
