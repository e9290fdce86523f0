#include "playback/plugin_release.hpp"

#include <system_error>
#include <thread>
#include <utility>

#include "base/thread_name.hpp"
#include "plugins/bridge.hpp"

namespace morvalet::feeder {

void plugin_release_job(std::shared_ptr<bridge::Bridge> bridge) { bridge.reset(); }

void release_plugin(std::shared_ptr<bridge::Bridge> bridge) {
    // The handle lives on the heap until the thread takes it, so that a
    // thread that cannot start leaves it here to be dropped.
    auto owned = std::make_unique<std::shared_ptr<bridge::Bridge>>(std::move(bridge));
    try {
        std::thread([handle = owned.get()] {
            base::name_this_thread("plugin release");
            plugin_release_job(
                std::move(*std::unique_ptr<std::shared_ptr<bridge::Bridge>>(handle)));
        }).detach();
        owned.release();
    } catch (const std::system_error&) {
        owned.reset();
    }
}

std::vector<model::ObjectId> plugins_not_wanted(
    const std::map<model::ObjectId, PluginEntry>& plugins,
    const std::set<model::ObjectId>& wanted) {
    std::vector<model::ObjectId> unwanted;
    for (const auto& [device, entry] : plugins)
        if (!wanted.contains(device)) unwanted.push_back(device);
    return unwanted;
}

}  // namespace morvalet::feeder
