/*
 * Tests how EventLoop::create chooses between Wayland and X11, and the error text it gives when
 * neither can be used. Each test first creates a WindowSystemVariables, which clears the
 * window-system variables and puts back their former values when the test ends. The test then sets
 * only the variables it needs.
 */
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace event_loop_create_test {

// Sets the three window-system variables for one test, restoring them after.
class WindowSystemVariables {
public:
    WindowSystemVariables() {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const char* value = ::getenv(names[i]);
            if (value != nullptr) saved[i] = value;
            ::unsetenv(names[i]);
        }
    }
    ~WindowSystemVariables() {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (saved[i])
                ::setenv(names[i], saved[i]->c_str(), 1);
            else
                ::unsetenv(names[i]);
        }
    }
    static constexpr std::array<const char*, 4> names = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                                         "MORVALET_WINDOW_SYSTEM"};
    // An optional tells an unset variable apart from one set to an empty string, so the destructor
    // restores each one exactly.
    std::array<std::optional<std::string>, 4> saved;
};

std::string error_of_create() {
    auto loop = EventLoop::create();
    // Reduces the result to one comparable string: the error text, or a marker when a loop was
    // created.
    return loop ? std::string("(a loop)") : describe(loop.error());
}

TEST(EventLoopCreate, TellsWhichWindowSystemIsMissing) {
    WindowSystemVariables variables;
    EXPECT_EQ(error_of_create(), "neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set.");
    ::setenv("DISPLAY", "", 1);
    // An empty DISPLAY is treated as unset.
    EXPECT_EQ(error_of_create(), "neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set.");
    ::setenv("MORVALET_WINDOW_SYSTEM", "x11", 1);
    // Asking for X11 switches to a message that names the missing DISPLAY.
    EXPECT_EQ(error_of_create(), "MORVALET_WINDOW_SYSTEM asks for X11, but DISPLAY is not set.");
}

TEST(EventLoopCreate, NamesAWaylandDisplayThatCannotBeReached) {
    WindowSystemVariables variables;
    ::setenv("WAYLAND_DISPLAY", "/nonexistent/morvalet-wayland", 1);
    EXPECT_EQ(error_of_create(),
              "the Wayland display /nonexistent/morvalet-wayland cannot be reached: No such file or directory");
    // A socket whose compositor went away before answering.
    std::array<int, 2> pair{};
    // Closing one end of a socket pair gives a descriptor whose peer is gone; WAYLAND_SOCKET
    // passes that descriptor by number.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair.data()), 0);
    ::close(pair[1]);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("WAYLAND_SOCKET", std::to_string(pair[0]).c_str(), 1);
    EXPECT_EQ(error_of_create(), "the connection to the Wayland display was lost");
}

TEST(EventLoopCreate, NamesADisplayThatCannotBeOpened) {
    WindowSystemVariables variables;
    // No server listens on this display: the tests' own server has a low
    // number, and no TCP.
    ::setenv("DISPLAY", ":65001", 1);
    EXPECT_EQ(error_of_create(), "the X11 display \":65001\" cannot be opened");
}

TEST(EventLoopCreate, TakesWaylandBesideX11UnlessX11IsAskedFor) {
    WindowSystemVariables variables;
    // With the private display in use, an unreachable WAYLAND_DISPLAY still takes precedence until
    // MORVALET_WINDOW_SYSTEM=x11 sends create to X11.
    ASSERT_TRUE(testing::use_private_display()) << "Xvfb cannot be started";
    ::setenv("WAYLAND_DISPLAY", "/nonexistent/morvalet-wayland", 1);
    EXPECT_EQ(error_of_create(),
              "the Wayland display /nonexistent/morvalet-wayland cannot be reached: No such file or directory");
    ::setenv("MORVALET_WINDOW_SYSTEM", "x11", 1);
    auto loop = EventLoop::create();
    ASSERT_TRUE(loop.has_value()) << describe(loop.error());
}

}  // namespace event_loop_create_test
}  // namespace morvalet::window_shell
