#pragma once
// For tests: a loop handler that keeps every window event and runs the loop
// until the events so far satisfy a condition, or a time limit passes.
#include <chrono>
#include <functional>
#include <variant>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::window_shell::testing {

class LoopRecorder : public LoopHandler {
public:
    using Condition = std::function<bool(const std::vector<WindowEvent>&)>;

    // Runs the loop until `done` holds after a pass (true) or `limit`
    // passes (false; by default the tests' hang deadline). The loop polls
    // every 10 ms meanwhile, so the condition may also watch other threads.
    bool run_until(EventLoop& loop, Condition done,
                   std::chrono::milliseconds limit = base::testing::hang_deadline()) {
        done_ = std::move(done);
        give_up_ = std::chrono::steady_clock::now() + limit;
        met_ = false;
        auto ran = loop.run(*this);
        return ran.has_value() && met_;
    }

    template <class Event>
    std::vector<Event> all() const {
        std::vector<Event> found;
        for (const auto& event : events)
            if (const auto* e = std::get_if<Event>(&event)) found.push_back(*e);
        return found;
    }
    template <class Event>
    static bool has(const std::vector<WindowEvent>& events) {
        for (const auto& event : events)
            if (std::holds_alternative<Event>(event)) return true;
        return false;
    }

    void resumed(EventLoop& loop) override {
        ++resumes;
        if (on_resumed) on_resumed(loop);
        loop.set_control_flow(ControlFlow::WaitUntil, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    }
    void window_event(EventLoop&, WindowEvent event) override { events.push_back(std::move(event)); }
    void about_to_wait(EventLoop& loop) override {
        ++passes;
        if (done_ && done_(events)) {
            met_ = true;
            loop.exit();
            return;
        }
        if (std::chrono::steady_clock::now() >= give_up_) {
            loop.exit();
            return;
        }
        loop.set_control_flow(ControlFlow::WaitUntil, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    }

    std::vector<WindowEvent> events;
    std::function<void(EventLoop&)> on_resumed;
    int resumes = 0;
    int passes = 0;

private:
    Condition done_;
    std::chrono::steady_clock::time_point give_up_;
    bool met_ = false;
};

}  // namespace morvalet::window_shell::testing
