#pragma once
// One studio runs per set of home folders: the first start holds an advisory
// lock on the file "claim" in the instance folder for its whole run; a later
// start finds it held and leaves what it was asked to open there as a
// hand-over note ("{time}-{pid}.note") for the running studio to take.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "application/instance/instance_error.hpp"
#include "base/result.hpp"
#include "base/unique_fd.hpp"

namespace morvalet::instance {

// The claim is held for as long as `descriptor` stays open (unlocked where the
// file system offers no locks).
struct Claimed {
    std::filesystem::path folder;
    base::UniqueFd descriptor;
};
// Another process holds the lock.
struct HeldElsewhere {
    std::filesystem::path folder;
};
struct ClaimFailed {
    InstanceError error;
};
using ClaimOutcome = std::variant<Claimed, HeldElsewhere, ClaimFailed>;

// The folder "instance" inside the local home folder.
std::filesystem::path instance_folder(const std::filesystem::path& local_folder);

// Makes the folder, opens (creating) "claim" in it and tries the lock once.
ClaimOutcome claim(const std::filesystem::path& folder);

// The note's JSON, compact: {"project":…} always (null without a project),
// "link" only when one is given.
std::string note_json(const std::optional<std::string>& project, const std::optional<std::string>& link);

// "{time}-{pid}": the wall-clock nanoseconds since 1970 zero-padded to 32
// digits, so that name order is writing order.
std::string note_base_name(std::int64_t nanoseconds_since_1970, pid_t pid);

// Writes a note naming the project (made absolute, links and ".." kept) and
// the link, first as "{base}.partial", then renamed to "{base}.note".
base::Status<InstanceError> hand_over(const std::filesystem::path& folder,
                                      const std::optional<std::filesystem::path>& project,
                                      const std::optional<std::string>& link);

}  // namespace morvalet::instance
