#pragma once
// The plug-ins of a song, started for playing it into a file: one bridge per
// plug-in device, each with the settings the song saved for it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "model/records.hpp"
#include "playback/export_error.hpp"
#include "plugins/bridge.hpp"
#include "plugins/catalogue.hpp"
#include "processes/process_list.hpp"

namespace morvalet::exporting {

// What running plug-ins here needs: the host program, the catalogue of this
// computer's plug-in files, and the song's store for their saved states
// (none when the song's files are not open).
struct PluginSetting {
    std::filesystem::path host;
    catalogue::Catalogue catalogue;
    std::optional<std::filesystem::path> store_folder;
};

// The file that holds the plug-in, by format and id: the first usable one
// in catalogue order (a file can hold several plug-ins).
std::optional<std::string> plugin_file(const catalogue::Catalogue& catalogue,
                                       const model::PluginIdentity& identity);
protocol::PluginFormat protocol_format(model::PluginFormat format);

struct StartedPlugin {
    model::ObjectId device;
    std::shared_ptr<bridge::Bridge> bridge;
};

// Every plug-in device of the song, in the order of its device map, started
// at 48000 Hz with blocks of `block` frames. Fails as Cancelled when the
// process (may be null) is asked to stop before a start, and as Incomplete
// naming the first plug-in that cannot be played; the bridges already
// started are let go then.
base::Result<std::vector<StartedPlugin>, ExportError> prepare_plugins(
    const model::ProjectRecord& song, const std::optional<PluginSetting>& setting, std::uint64_t block,
    const std::shared_ptr<processes::Process>& process);

}  // namespace morvalet::exporting
