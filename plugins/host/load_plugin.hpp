#pragma once
// Loading the plug-in a load request names, in either format.
#include "plugins/host/hosted_plugin.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::plugin_host {

HostResult<LoadOutcome> load_plugin(const protocol::Request::Load& request);

}  // namespace morvalet::plugin_host
