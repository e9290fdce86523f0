#pragma once
// The name this computer goes by in the person's account: the host's name
// as the environment or /etc/hostname gives it, tidied and cut short.
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::studio {

// From the first source that is present: COMPUTERNAME, then HOSTNAME, then
// the contents of /etc/hostname (none: missing or unreadable). A source
// that is present but blank does not pass on to the next one.
struct DeviceNameSources {
    std::optional<std::string> computer_name;
    std::optional<std::string> host_name;
    std::optional<std::string> hostname_file;
};

// "Morvalet on " and the first 40 characters left after trimming white
// space and removing control characters; "Morvalet on Linux" when that
// leaves nothing.
std::string device_name_from(const DeviceNameSources& sources);

// The sources read from this process's environment and the file system.
DeviceNameSources this_computers_name_sources();

}  // namespace morvalet::studio
