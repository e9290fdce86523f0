#pragma once
// What every window loop keeps between passes: the handler's control flow
// and the eventfd through which any thread ends the loop's wait.
#include <chrono>
#include <memory>

#include "base/unique_fd.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::window_shell {

class LoopPacing {
public:
    // The error text when the system gives no eventfd.
    static ShellResult<LoopPacing> make();

    Waker waker() const { return waker_; }
    int wake_fd() const { return wake_fd_->get(); }
    // Takes the wake-ups that arrived, so the next wait sleeps again.
    void take_wake_ups() const;

    void set_control_flow(ControlFlow flow, std::chrono::steady_clock::time_point until) {
        flow_ = flow;
        until_ = until;
    }
    // How long the loop's poll may sleep, in milliseconds (-1: until woken):
    // not at all while `work_waits`, else as the control flow says.
    int wait_milliseconds(bool work_waits) const;

private:
    explicit LoopPacing(std::shared_ptr<base::UniqueFd> wake_fd);
    std::shared_ptr<base::UniqueFd> wake_fd_;
    Waker waker_;
    ControlFlow flow_ = ControlFlow::Wait;
    std::chrono::steady_clock::time_point until_{};
};

}  // namespace morvalet::window_shell
