#pragma once
// SIGINT, SIGTERM and SIGHUP ask the studio to close, the same way its
// window's close button does: the signal handler only wakes the thread
// "ctrl-c", which raises the close flag and wakes the window loop. A signal
// never ends the process by itself.
#include <atomic>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::application {

// Installs the one handler for the three signals (system calls they
// interrupt are restarted) and starts the thread "ctrl-c". Once per process:
// a second call fails, as does a system error; the text says why.
base::Status<std::string> listen_for_close_signals(std::shared_ptr<std::atomic<bool>> close_signal,
                                                   window_shell::Waker proxy);

}  // namespace morvalet::application
