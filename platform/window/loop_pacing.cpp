/*
 * Gives the window loop a wake-up that any thread can trigger, and turns the stored control flow
 * into a poll timeout. make opens an eventfd counter that starts at 0 and never blocks. The
 * constructor wraps a write of 1 into a shared Waker, take_wake_ups drains the counter after the
 * loop wakes, and wait_milliseconds reads what set_control_flow stored.
 */
#include "platform/window/loop_pacing.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/system_error_text.hpp"

namespace morvalet::window_shell {

ShellResult<LoopPacing> LoopPacing::make() {
    int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) return std::unexpected(ShellError{"the window loop has no wake-up: " + base::system_error_text(errno)});
    return LoopPacing(std::make_shared<base::UniqueFd>(fd));
}

LoopPacing::LoopPacing(std::shared_ptr<base::UniqueFd> wake_fd) : wake_fd_(std::move(wake_fd)) {
    // The lambda holds its own reference to the descriptor, so the descriptor stays open for as
    // long as the lambda lives.
    auto wake = [fd = wake_fd_] {
        const std::uint64_t one = 1;
        // A full counter already wakes the loop; nothing is lost.
        [[maybe_unused]] ssize_t written = ::write(fd->get(), &one, sizeof one);
    };
    waker_ = Waker(std::make_shared<std::function<void()>>(std::move(wake)));
}

void LoopPacing::take_wake_ups() const {
    std::uint64_t count = 0;
    // One read takes the whole count and resets it to 0. With nothing pending, the non-blocking
    // read fails, and that failure is ignored.
    [[maybe_unused]] ssize_t got = ::read(wake_fd_->get(), &count, sizeof count);
}

int LoopPacing::wait_milliseconds(bool work_waits) const {
    if (work_waits) return 0;
    if (flow_ == ControlFlow::Wait) return -1;
    auto now = std::chrono::steady_clock::now();
    if (until_ <= now) return 0;
    // Rounded up, so the loop never wakes just before the instant and spins.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until_ - now).count();
    // Capped at a day, 86,400,000 ms, so the value fits the int that poll takes; 2.3 ms left gives
    // 3.
    return left > 24 * 3600 * 1000 ? 24 * 3600 * 1000 : static_cast<int>(left);
}

}  // namespace morvalet::window_shell
