#pragma once
// The shell's event loop on an X11 display.
#include <memory>
#include <string>

#include "platform/window/window_shell.hpp"

namespace morvalet::window_shell {

// Connects to the display named (empty: DISPLAY) and makes its loop.
ShellResult<std::unique_ptr<EventLoop>> make_x11_event_loop(const std::string& display_name);

}  // namespace morvalet::window_shell
