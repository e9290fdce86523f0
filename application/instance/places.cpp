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

namespace morvalet::places {

namespace places_lookup {

// The first executable regular file of that name in the absolute folders
// of the search path; glibc's path when PATH is not set.
std::optional<std::string> find_on_search_path(std::string_view name) {
    const char* variable = std::getenv("PATH");
    const std::string_view search = variable != nullptr ? variable : "/bin:/usr/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(search.find(':', start), search.size());
        const std::string folder(search.substr(start, end - start));
        // Empty and relative entries name the working folder, which is never
        // searched: the program run must not depend on where the studio
        // happened to be started.
        if (folder.starts_with('/')) {
            std::string candidate = folder + "/" + std::string(name);
            struct stat facts {};
            if (::stat(candidate.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == search.size()) return std::nullopt;
        start = end + 1;
    }
}

}  // namespace places_lookup

base::Status<instance::InstanceError> show_in_file_manager(std::string_view text) {
    using instance::InstanceError;
    const auto program = places_lookup::find_on_search_path("xdg-open");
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
