/*
 * Rejects a load request whose rate is not a finite positive number or whose block size is zero,
 * then hands it to the CLAP or VST3 loader its format names; a format value outside those two ends
 * in a failure.
 */
#include "plugins/host/load_plugin.hpp"

#include <cmath>

#include "plugins/host/clap_plugin.hpp"
#include "plugins/host/vst3_plugin.hpp"

namespace morvalet::plugin_host {

HostResult<LoadOutcome> load_plugin(const protocol::Request::Load& request) {
    if (!std::isfinite(request.rate) || request.rate <= 0.0 || request.block == 0)
        return host_failure("The plugin was asked for at a rate or block size that cannot be.");
    switch (request.format) {
        case protocol::PluginFormat::clap: return load_clap_plugin(request);
        case protocol::PluginFormat::vst3: return load_vst3_plugin(request);
    }
    return host_failure("The file is not a VST 3 plugin.");
}

}  // namespace morvalet::plugin_host
