#include "application/startup/close_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "application/instance/window_loop.hpp"
#include "base/system_error_text.hpp"
#include "base/thread_name.hpp"

namespace morvalet::application {

namespace close_signals {

// The writing end of the pipe the handler pokes; -1 before listening.
std::atomic<int> poke_end{-1};

void on_close_signal(int) {
    const int saved = errno;
    const char byte = 1;
    const int fd = poke_end.load(std::memory_order_relaxed);
    // A full pipe already holds a poke the thread has not read: nothing is lost.
    if (fd >= 0) (void)!::write(fd, &byte, 1);
    errno = saved;
}

[[noreturn]] void wait_for_signals(int read_end, std::shared_ptr<std::atomic<bool>> close_signal,
                                   window_shell::Waker proxy) {
    base::name_this_thread("ctrl-c");
    for (;;) {
        char bytes[64];
        const ssize_t got = ::read(read_end, bytes, sizeof bytes);
        if (got <= 0) continue;  // EINTR; the pipe is never closed
        close_signal->store(true);
        notify_window_loop(proxy);
    }
}

}  // namespace close_signals

base::Status<std::string> listen_for_close_signals(std::shared_ptr<std::atomic<bool>> close_signal,
                                                   window_shell::Waker proxy) {
    if (close_signals::poke_end.load() >= 0) return base::fail(std::string("the close signals are heard already"));
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return base::fail(base::system_error_text(errno));
    // The thread blocks on its end; only the handler's end must never block.
    (void)::fcntl(ends[0], F_SETFL, 0);
    try {
        std::thread(close_signals::wait_for_signals, ends[0], std::move(close_signal), std::move(proxy)).detach();
    } catch (const std::system_error& error) {
        ::close(ends[0]);
        ::close(ends[1]);
        return base::fail(base::system_error_text(error.code().value()));
    }
    close_signals::poke_end.store(ends[1]);
    struct sigaction action {};
    action.sa_handler = close_signals::on_close_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (::sigaction(signal, &action, nullptr) != 0) return base::fail(base::system_error_text(errno));
    }
    return {};
}

}  // namespace morvalet::application
