#include "document/packed/packed_pipe.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace morvalet::document {
namespace {

bool sigpipe_pending() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

// Writing into a pipe whose reader is gone is an error, not the end of the
// process, and leaves no signal behind to strike later.
TEST(PackedPipe, AClosedReaderGivesEpipeAndNoSignal) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    std::string bytes(100000, 'b');
    {
        SigpipeShield shield;
        auto written = write_all(ends[1], std::as_bytes(std::span(bytes)));
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().code, EPIPE);
    }
    EXPECT_FALSE(sigpipe_pending());
    close(ends[1]);

    // The signal mask is as it was.
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGPIPE), 0);
}

}  // namespace
}  // namespace morvalet::document
