/*
 * Installs the close-signal handling once, then raises SIGTERM, SIGINT and SIGHUP at this test
 * process in turn. After each signal it waits until the close flag is raised and the waker has run
 * again. It then checks that a second installation is refused with its text.
 */
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "application/startup/close_signals.hpp"
#include "base/hang_deadline_for_tests.hpp"

namespace close_signals_test {

bool becomes_true(const std::atomic<bool>& flag) {
    return morvalet::base::testing::eventually([&] { return flag.load(); });
}

}  // namespace close_signals_test

namespace morvalet::application {

TEST(CloseSignals, EachSignalRaisesTheCloseFlagAndWakesTheLoopWithoutEndingTheProcess) {
    auto close_signal = std::make_shared<std::atomic<bool>>(false);
    auto wakes = std::make_shared<std::atomic<int>>(0);
    // The waker only counts its calls, so the test can see that each signal woke the loop again.
    const window_shell::Waker proxy(std::make_shared<std::function<void()>>([wakes] { ++*wakes; }));
    ASSERT_TRUE(listen_for_close_signals(close_signal, proxy));

    int seen = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // The flag is lowered before every signal, so each signal has to raise it on its own.
        close_signal->store(false);
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        EXPECT_TRUE(close_signals_test::becomes_true(*close_signal)) << signal;
        // This only waits for the count to change; the EXPECT_GT below is what checks it.
        base::testing::eventually([&] { return wakes->load() != seen; });
        EXPECT_GT(wakes->load(), seen);
        seen = wakes->load();
    }

    // The handlers stay installed for the rest of the test process, because the writing end is
    // kept for good.
    const auto again = listen_for_close_signals(close_signal, proxy);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "the close signals are heard already");
}

}  // namespace morvalet::application
