/*
 * Picks a window system from environment variables and creates the matching event loop, or returns
 * a ShellError naming what is missing.
 */
#include "platform/window/window_shell.hpp"
#include "platform/window/wayland_event_loop.hpp"
#include "platform/window/x11_event_loop.hpp"

#include <cstdlib>
#include <string_view>

namespace morvalet::window_shell {

std::string describe(const ShellError& error) { return error.text; }

ShellResult<std::unique_ptr<EventLoop>> EventLoop::create() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // An empty value counts as unset, so an empty DISPLAY does not select X11.
        return value != nullptr && *value != '\0';
    };
    // X11 asked for: the desktop's X11 server serves it on Wayland too.
    const char* forced = std::getenv("MORVALET_WINDOW_SYSTEM");
    // Only the exact lowercase value "x11" forces X11; any other value keeps the Wayland-first
    // order.
    const bool x11_asked = forced != nullptr && std::string_view(forced) == "x11";
    if (!x11_asked && (set("WAYLAND_DISPLAY") || set("WAYLAND_SOCKET"))) return make_wayland_event_loop("");
    if (set("DISPLAY")) return make_x11_event_loop("");
    if (x11_asked) return std::unexpected(ShellError{"MORVALET_WINDOW_SYSTEM asks for X11, but DISPLAY is not set."});
    return std::unexpected(ShellError{"neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set."});
}

}  // namespace morvalet::window_shell
