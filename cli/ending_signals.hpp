#pragma once
// A run that is asked to stop (SIGINT from the terminal, SIGTERM, SIGHUP)
// removes its scratch folders and partial files on the way out, then ends by
// that same signal, so whoever started it still sees how it ended.
namespace morvalet::cli {

// Installs the handlers and starts the thread that does the removing. Once,
// before any other thread starts; the handlers do not reach the programs
// this one starts (exec puts their signals back to the default).
void remove_leftovers_when_stopped();

// Once a stop has begun, waits here for it to end the process: the run's
// work, undone under it, neither reports nor ends with a status of its own.
void end_here_if_stopped();

}  // namespace morvalet::cli
