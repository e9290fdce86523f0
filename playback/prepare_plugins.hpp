#pragma once
// The plug-ins of a song, started for playing it into a file: one bridge per
// plug-in device, each with the settings the song saved for it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// A plug-in instance whose sound the render replaced by silence in places:
// where it gave samples that are not finite numbers, or where it reported
// that it could not play the block. One per instance, for the first such
// block.
struct SilencedPlugin {
    enum class Reason : std::uint8_t { not_finite, failed };
    model::ObjectId device;
    std::string plugin;  // the plug-in's name
    std::string track;   // the name of the track it is on
    Reason reason = Reason::not_finite;
    std::uint64_t second = 0;  // where in the song that block plays, whole seconds from its start
    friend bool operator==(const SilencedPlugin&, const SilencedPlugin&) = default;
};

// A time of the song as minutes and seconds, "1:05".
std::string song_time_text(std::uint64_t seconds);
// The message that says so: "export-silent-plugin-not-finite" or
// "export-silent-plugin-failed", with the arguments `plugin`, `track` and
// `time` (song_time_text of `second`).
std::string_view silenced_message(SilencedPlugin::Reason reason);

// How a message names one plug-in instance of the song: its name in
// quotation marks, and where the song holds the same plug-in on other
// devices too, the track it is on ("“Echo” on Bass").
std::string plugin_instance_text(const model::ProjectRecord& song, model::ObjectId device);
// The same where the song may be unknown, or may no longer hold the device:
// then the plug-in's `name` in quotation marks.
std::string plugin_instance_text(const model::ProjectRecord* song, model::ObjectId device, std::string_view name);

// Every plug-in device of the song, in the order of its device map, started
// at 48000 Hz with blocks of `block` frames. Fails as Cancelled when the
// process (may be null) is asked to stop before a start, and as Incomplete
// naming the first plug-in that cannot be played; the bridges already
// started are let go then.
base::Result<std::vector<StartedPlugin>, ExportError> prepare_plugins(
    const model::ProjectRecord& song, const std::optional<PluginSetting>& setting, std::uint64_t block,
    const std::shared_ptr<processes::Process>& process);

}  // namespace morvalet::exporting
