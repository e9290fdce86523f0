#pragma once
// The one way other threads wake the window loop: they leave what they have
// in its channel, shared value or folder, then call this.
#include "platform/window/window_shell.hpp"

namespace morvalet::application {

// Sends the loop an empty wake-up; after the loop ended it is dropped.
inline void notify_window_loop(const window_shell::Waker& proxy) { proxy.wake(); }

}  // namespace morvalet::application
