#include "application/instance/places.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "base/thread_name.hpp"
#include "platform/process/process.hpp"
#include "platform/process/program_lookup.hpp"

namespace morvalet::places {

base::Status<instance::InstanceError> show_in_file_manager(std::string_view text) {
    using instance::InstanceError;
    const auto program = process::find_program("xdg-open");
    if (!program) return base::fail(InstanceError{InstanceError::Kind::os, ENOENT, {}});
    // A relative path that begins with "-" would be read as one of
    // xdg-open's options; "./" keeps it a path.
    std::string argument(text);
    if (argument.starts_with('-')) argument.insert(0, "./");
    auto child = process::Child::start({*program, {std::move(argument)}, process::Input::null_device, false, false});
    if (!child) return base::fail(InstanceError{InstanceError::Kind::os, child.error().code, {}});
    // Nobody waits for the desktop's answer, but the ended child is still
    // reaped, so that each hand-off leaves no zombie behind for the rest of
    // the run.
    try {
        std::thread([reaped = std::move(*child)]() mutable {
            base::name_this_thread("reaping xdg-open");
            (void)reaped.wait();
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child stays unreaped until the studio ends;
        // the hand-off itself was made.
    }
    return {};
}

}  // namespace morvalet::places
