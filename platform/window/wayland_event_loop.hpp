#pragma once
// The shell's event loop on a Wayland display.
#include <memory>
#include <string>

#include "platform/window/window_shell.hpp"

namespace morvalet::window_shell {

// Connects to the display named (empty: WAYLAND_SOCKET or WAYLAND_DISPLAY)
// and makes its loop.
ShellResult<std::unique_ptr<EventLoop>> make_wayland_event_loop(const std::string& display_name);

}  // namespace morvalet::window_shell
