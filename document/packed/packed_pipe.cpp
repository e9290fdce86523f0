/*
 * Shields one thread from SIGPIPE during pipe writes, puts write errors in document terms and
 * empties a pipe's reading end.
 */
#include "document/packed/packed_pipe.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "document/whole_file.hpp"
#include "platform/files/whole_file_writer.hpp"

namespace morvalet::document {
namespace {

sigset_t only_sigpipe() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

// If sigpending fails, no signal is taken to be pending.
bool sigpipe_pending() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

SigpipeShield::SigpipeShield() {
    sigset_t block = only_sigpipe();
    pthread_sigmask(SIG_BLOCK, &block, &old_mask_);
    // Recorded so the destructor takes only a SIGPIPE raised during the shield's life.
    was_pending_ = sigpipe_pending();
}

SigpipeShield::~SigpipeShield() {
    if (!was_pending_ && sigpipe_pending()) {
        sigset_t set = only_sigpipe();
        timespec no_wait{0, 0};
        // A zero timeout takes the pending signal off without blocking; it is retried when
        // interrupted.
        while (sigtimedwait(&set, nullptr, &no_wait) < 0 && errno == EINTR) {
        }
    }
    // Restored only after the signal is taken, so it is not delivered on unblocking.
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

base::Status<IoError> write_all(int fd, std::span<const std::byte> bytes) {
    if (auto written = files::write_all(fd, bytes); !written)
        return base::fail(io_error_from_file_error(written.error()));
    return {};
}

void drain(int fd) {
    std::byte buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Reads stop at end of file (0) or at any error other than EINTR.
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        return;
    }
}

}  // namespace morvalet::document
