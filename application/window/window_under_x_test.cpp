#include "application/window/window_handler.hpp"

#include <gtest/gtest.h>

#include "application/window/window_loop_fakes_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace window_under_x_test {

// Never released (see the end of the test); reachable, so no leak.
std::shared_ptr<morvalet::graphics::GpuInstance>* kept_instance = nullptr;

// Passes the loop's calls to the handler and, once the window was shown by
// its first frame (or the patience ran out), raises the close signal as a
// SIGTERM would.
struct ClosingWhenShown final : morvalet::window_shell::LoopHandler {
    morvalet::window::WindowHandler& handler;
    std::chrono::steady_clock::time_point give_up;
    bool shown = false;
    ClosingWhenShown(morvalet::window::WindowHandler& handler_, std::chrono::steady_clock::time_point give_up_)
        : handler(handler_), give_up(give_up_) {}
    void resumed(morvalet::window_shell::EventLoop& loop) override { handler.resumed(loop); }
    void window_event(morvalet::window_shell::EventLoop& loop, morvalet::window_shell::WindowEvent event) override {
        handler.window_event(loop, std::move(event));
    }
    void about_to_wait(morvalet::window_shell::EventLoop& loop) override {
        handler.about_to_wait(loop);
        shown = handler.graphics && handler.graphics->window_shown();
        if (shown || std::chrono::steady_clock::now() > give_up) {
            handler.close_signal->store(true);
            loop.waker().wake();
        }
    }
};

}  // namespace window_under_x_test

TEST(WindowUnderX, TheFirstFrameShowsTheWindowAndASignalEndsTheLoop) {
    using window_under_x_test::ClosingWhenShown;
    if (!morvalet::window_shell::testing::use_private_display()) GTEST_SKIP() << "no Xvfb";
    morvalet::studio::testing::StudioFixture studio;
    auto loop = morvalet::window_shell::EventLoop::create();
    ASSERT_TRUE(loop) << morvalet::window_shell::describe(loop.error());
    morvalet::window::WindowHandler handler;
    handler.start_request.environment = studio.environment();
    handler.graphics = morvalet::graphics::GraphicsState::start_opening("en");
    ClosingWhenShown closing(handler, morvalet::base::testing::hang_deadline_from_now());
    const auto ran = (*loop)->run(closing);
    ASSERT_TRUE(ran) << morvalet::window_shell::describe(ran.error());
    EXPECT_EQ(handler.failure, std::nullopt);
    EXPECT_TRUE(closing.shown) << "the window was shown by a presented frame";
    ASSERT_TRUE(handler.studio_ui);
    EXPECT_FLOAT_EQ(handler.studio_ui->window.width, 1600) << "the interface took the window's size";
    // The GPU instance stays for the rest of the program: dropping it would
    // unload the software driver, whose own allocations the leak check then
    // could no longer tell apart from ours.
    if (auto* graphics = handler.graphics ? handler.graphics->graphics() : nullptr)
        window_under_x_test::kept_instance = new std::shared_ptr<morvalet::graphics::GpuInstance>(graphics->instance);
}
