#include "platform/window/window_shell.hpp"

#include <cstdlib>

namespace morvalet::window_shell {

std::string describe(const ShellError& error) { return error.text; }

ShellResult<std::unique_ptr<EventLoop>> EventLoop::create() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("DISPLAY")) return std::unexpected(ShellError{"the X11 window system is not built yet"});
    if (set("WAYLAND_DISPLAY") || set("WAYLAND_SOCKET"))
        return std::unexpected(
            ShellError{"the Wayland window system is not supported by this build; set DISPLAY to use X11"});
    return std::unexpected(ShellError{"neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set."});
}

}  // namespace morvalet::window_shell
