#pragma once
// Running the studio: the threads that must exist before the window, the
// window shell's event loop on the main thread, and the window handler run
// in it until it ends the loop.
#include <chrono>
#include <optional>
#include <string>

#include "application/instance/claim.hpp"
#include "application/startup/studio_command_line.hpp"
#include "base/result.hpp"
#include "document/home/home_folders.hpp"

namespace morvalet::application {

struct StudioRun {
    StartOptions options;
    std::optional<document::HomeFolders> folders;  // as main settled them
    bool measure = false;
    std::chrono::steady_clock::time_point start_instant;
    std::optional<instance::Claimed> claim;  // kept, and so held, until the loop has ended
};

// Returns when the window loop has ended: nothing after a normal close, the
// failure's text after a failed start.
base::Status<std::string> run_studio(StudioRun run);

}  // namespace morvalet::application
