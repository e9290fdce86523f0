#include <stdlib.h>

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
    static constexpr std::array<const char*, 3> names = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
    std::array<std::optional<std::string>, 3> saved;
};

std::string error_of_create() {
    auto loop = EventLoop::create();
    return loop ? std::string("(a loop)") : describe(loop.error());
}

TEST(EventLoopCreate, TellsWhichWindowSystemIsMissing) {
    WindowSystemVariables variables;
    EXPECT_EQ(error_of_create(), "neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set.");
    ::setenv("DISPLAY", "", 1);
    EXPECT_EQ(error_of_create(), "neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set.");
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_EQ(error_of_create(), "the Wayland window system is not supported by this build; set DISPLAY to use X11");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("WAYLAND_SOCKET", "3", 1);
    EXPECT_EQ(error_of_create(), "the Wayland window system is not supported by this build; set DISPLAY to use X11");
}

TEST(EventLoopCreate, NamesADisplayThatCannotBeOpened) {
    WindowSystemVariables variables;
    // No server listens on this display: the tests' own server has a low
    // number, and no TCP.
    ::setenv("DISPLAY", ":65001", 1);
    EXPECT_EQ(error_of_create(), "the X11 display \":65001\" cannot be opened");
}

TEST(EventLoopCreate, TakesX11BesideWayland) {
    WindowSystemVariables variables;
    ASSERT_TRUE(testing::use_private_display()) << "Xvfb cannot be started";
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    auto loop = EventLoop::create();
    ASSERT_TRUE(loop.has_value()) << describe(loop.error());
}

}  // namespace event_loop_create_test
}  // namespace morvalet::window_shell
