#include "cli/plugins.hpp"

namespace morvalet::cli {

base::Result<PluginSetup, std::string> open_plugins(const Options&, const std::filesystem::path&) {
    // This build has no plug-in host program to find, so no song with
    // plug-ins can be played into a file yet.
    return base::fail(std::string(no_plugin_host_text));
}

bool song_has_plugins(const model::ProjectRecord& song) {
    for (const auto& [id, device] : song.devices)
        if (device.plugin) return true;
    return false;
}

}  // namespace morvalet::cli
