#include "plugins/host/load_plugin.hpp"

namespace morvalet::plugin_host {

HostResult<LoadOutcome> load_plugin(const protocol::Request::Load&) {
    // No format can be instantiated by this host yet, so no file holds a
    // plug-in it can load; the scan still lists what a file offers.
    return host_failure("The file does not hold that plugin.");
}

}  // namespace morvalet::plugin_host
