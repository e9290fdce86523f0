#include "platform/window/window_shell.hpp"
#include "platform/window/x11_event_loop.hpp"

#include <cstdlib>

namespace morvalet::window_shell {

std::string describe(const ShellError& error) { return error.text; }

ShellResult<std::unique_ptr<EventLoop>> EventLoop::create() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // XWayland serves X11 windows on a Wayland desktop too.
    if (set("DISPLAY")) return make_x11_event_loop("");
    if (set("WAYLAND_DISPLAY") || set("WAYLAND_SOCKET"))
        return std::unexpected(
            ShellError{"the Wayland window system is not supported by this build; set DISPLAY to use X11"});
    return std::unexpected(ShellError{"neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set."});
}

}  // namespace morvalet::window_shell
