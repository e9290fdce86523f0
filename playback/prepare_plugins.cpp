/*
 * For each plug-in device of the song, finds the catalogue file that holds its format and id and
 * starts it through start_with_state, with the song's block size at a fixed rate. Failures become
 * Incomplete export errors that name the instance through plugin_instance_text, which adds the
 * track only where the song holds the same plug-in on other devices. When no usable file is found,
 * a failed scan of a likely file gives the reason in place of "not installed". The texts the
 * render uses for silenced plug-ins are here too.
 */
#include "playback/prepare_plugins.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fmt/format.h>

#include "playback/plugin_start.hpp"
#include "plugins/plugin_files.hpp"

namespace morvalet::exporting {

namespace {

using namespace std::chrono_literals;

// The sample rate every plug-in is started at.
constexpr std::uint32_t rate = 48000;
// How long a host gets to load its plug-in.
constexpr auto load_limit = 30s;

ExportError cannot_play(const model::ProjectRecord& song, model::ObjectId device, std::string_view reason) {
    return ExportError::incomplete(fmt::format("the plugin {} cannot be played into the file: {}",
                                               plugin_instance_text(song, device), reason));
}

// Only `text` is lowered; `end` must already be in lower case, as both extensions passed here are.
bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
    return true;
}

// Letters and digits only, in lower case: how a file name and a plug-in's
// name are compared.
std::string folded(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) kept.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return kept;
}

// When no usable file holds the plug-in, a file of its format that failed
// to be read may well be the one: its kept reason tells more than "not
// installed". Of several, the one whose name holds the plug-in's name, else
// the first.
std::optional<std::string> failed_file_reason(const catalogue::Catalogue& catalogue,
                                              const model::PluginIdentity& identity) {
    // Any format other than vst3 is looked for as a .clap file.
    const std::string_view extension = identity.format == model::PluginFormat::vst3 ? ".vst3" : ".clap";
    const std::string name = folded(identity.name);
    const catalogue::Entry* chosen = nullptr;
    for (const catalogue::Entry& entry : catalogue.entries) {
        if (!std::holds_alternative<protocol::ScanOutcome::Failed>(entry.found.value)) continue;
        if (!ends_with_ignoring_case(entry.path, extension)) continue;
        // A name with no letters or digits folds to empty and matches no file, since every file
        // name would contain it.
        const bool named = !name.empty() && folded(host::file_name_text(entry.path)).find(name) != std::string::npos;
        // The first failed file is kept until a named one is seen. A named one replaces it and
        // ends the search, so of several named files the first wins.
        if (!chosen || named) chosen = &entry;
        if (named) break;
    }
    if (!chosen) return std::nullopt;
    return fmt::format("{} could not be used: {}", host::file_name_text(chosen->path),
                       std::get<protocol::ScanOutcome::Failed>(chosen->found.value).reason);
}

}  // namespace

// Minutes are not capped at 59: 3725 seconds gives "62:05".
std::string song_time_text(std::uint64_t seconds) { return fmt::format("{}:{:02}", seconds / 60, seconds % 60); }

std::string_view silenced_message(SilencedPlugin::Reason reason) {
    // Any reason other than failed maps to the not-finite message.
    return reason == SilencedPlugin::Reason::failed ? "export-silent-plugin-failed" : "export-silent-plugin-not-finite";
}

std::string plugin_instance_text(const model::ProjectRecord& song, model::ObjectId device) {
    const auto found = song.devices.find(device);
    // A device the song does not hold, or one without a plug-in, gives an empty pair of quotation
    // marks.
    if (found == song.devices.end() || !found->second.plugin) return "\u201c\u201d";
    const model::PluginIdentity& identity = *found->second.plugin;
    std::string text = fmt::format("\u201c{}\u201d", identity.name);
    // The same plug-in means the same format and id on another device; names are not compared.
    const bool several = std::ranges::any_of(song.devices, [&](const auto& other) {
        return other.first != device && other.second.plugin && other.second.plugin->format == identity.format &&
               other.second.plugin->id == identity.id;
    });
    if (!several) return text;
    const auto track = song.tracks.find(found->second.track);
    // A track the song does not hold leaves the text as the name alone.
    if (track != song.tracks.end()) text += fmt::format(" on {}", track->second.name);
    return text;
}

std::string plugin_instance_text(const model::ProjectRecord* song, model::ObjectId device, std::string_view name) {
    if (song && song->devices.contains(device)) return plugin_instance_text(*song, device);
    return fmt::format("\u201c{}\u201d", name);
}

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
        // The stop is checked before each start, so a stop asked during one start is seen at the
        // next device. The bridges already in `started` are dropped with the vector on return.
        if (process && process->asked_to_stop()) return base::fail(ExportError::cancelled());
        const model::PluginIdentity& identity = *device.plugin;
        // A missing setting fails only when the song has a plug-in device; a song with none gets
        // an empty list.
        if (!setting) return base::fail(cannot_play(song, id, "plugins cannot be run here"));
        const auto file = plugin_file(setting->catalogue, identity);
        if (!file)
            return base::fail(cannot_play(
                song, id, failed_file_reason(setting->catalogue, identity).value_or("it is not installed on this computer")));
        bridge::BridgeLaunch launch;
        launch.host_program = setting->host.string();
        launch.plugin_path = *file;
        launch.plugin_id = identity.id;
        launch.format = protocol_format(identity.format);
        launch.rate = rate;
        launch.block = block;
        launch.load_limit = load_limit;
        // With no saved state in device.state, nothing is loaded and the store folder is not
        // checked.
        auto plugin = plugins::start_with_state(launch, setting->store_folder, device.state);
        // The text from start_with_state becomes the reason after the plug-in's name.
        if (!plugin) return base::fail(cannot_play(song, id, plugin.error()));
        started.push_back({id, std::move(*plugin)});
    }
    return started;
}

}  // namespace morvalet::exporting
