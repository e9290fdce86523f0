#include "cli/ending_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "base/thread_name.hpp"
#include "platform/files/leftovers.hpp"

namespace morvalet::cli {
namespace {

constexpr int stopping_signals[] = {SIGINT, SIGTERM, SIGHUP};

int signal_pipe_write = -1;
std::atomic<bool> stopping{false};

// Only async-signal-safe calls: the signal's number goes down the pipe.
extern "C" void note_signal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t sent = ::write(signal_pipe_write, &number, 1);
    errno = saved;
}

void end_by(int signal) {
    stopping.store(true);
    files::remove_leftovers_now();
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
    sigset_t only{};
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // not reached: the signal's default ends the process
}

}  // namespace

void end_here_if_stopped() {
    if (!stopping.load()) return;
    // The signal watcher removes what the run made and then ends the
    // process by the signal; what this thread was doing is moot.
    for (;;) ::pause();
}

void remove_leftovers_when_stopped() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;  // the run then ends as it would have
    signal_pipe_write = ends[1];
    const int read_end = ends[0];
    std::thread([read_end] {
        base::name_this_thread("signal watch");
        for (;;) {
            unsigned char number = 0;
            const ssize_t got = ::read(read_end, &number, 1);
            if (got == 1) end_by(number);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return;
        }
    }).detach();
    struct sigaction noted {};
    noted.sa_handler = note_signal;
    ::sigemptyset(&noted.sa_mask);
    // Calls on other threads go on where they were rather than fail with
    // EINTR while the leftovers are removed.
    noted.sa_flags = SA_RESTART;
    for (int signal : stopping_signals) ::sigaction(signal, &noted, nullptr);
}

}  // namespace morvalet::cli
