#include "playback/prepare_plugins.hpp"

#include <chrono>
#include <fmt/format.h>

#include "playback/plugin_start.hpp"

namespace morvalet::exporting {

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t rate = 48000;
constexpr auto load_limit = 30s;

ExportError cannot_play(const model::PluginIdentity& identity, std::string_view reason) {
    return ExportError::incomplete(fmt::format(
        "the plugin \u201c{}\u201d cannot be played into the file: {}", identity.name, reason));
}

}  // namespace

protocol::PluginFormat protocol_format(model::PluginFormat format) {
    return format == model::PluginFormat::vst3 ? protocol::PluginFormat::vst3 : protocol::PluginFormat::clap;
}

std::optional<std::string> plugin_file(const catalogue::Catalogue& catalogue,
                                       const model::PluginIdentity& identity) {
    for (const auto& usable : catalogue::usable_plugins(catalogue))
        if (usable.descriptor.format == protocol_format(identity.format) && usable.descriptor.id == identity.id)
            return usable.path;
    return std::nullopt;
}

base::Result<std::vector<StartedPlugin>, ExportError> prepare_plugins(
    const model::ProjectRecord& song, const std::optional<PluginSetting>& setting, std::uint64_t block,
    const std::shared_ptr<processes::Process>& process) {
    std::vector<StartedPlugin> started;
    for (const auto& [id, device] : song.devices) {
        if (!device.plugin) continue;
        if (process && process->asked_to_stop()) return base::fail(ExportError::cancelled());
        const model::PluginIdentity& identity = *device.plugin;
        if (!setting) return base::fail(cannot_play(identity, "plugins cannot be run here"));
        const auto file = plugin_file(setting->catalogue, identity);
        if (!file) return base::fail(cannot_play(identity, "it is not installed on this computer"));
        bridge::BridgeLaunch launch;
        launch.host_program = setting->host.string();
        launch.plugin_path = *file;
        launch.plugin_id = identity.id;
        launch.format = protocol_format(identity.format);
        launch.rate = rate;
        launch.block = block;
        launch.load_limit = load_limit;
        auto plugin = plugins::start_with_state(launch, setting->store_folder, device.state);
        if (!plugin) return base::fail(cannot_play(identity, plugin.error()));
        started.push_back({id, std::move(*plugin)});
    }
    return started;
}

}  // namespace morvalet::exporting
