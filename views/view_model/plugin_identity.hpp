#pragma once
// Finding a scanned plug-in from the way another program's project names
// it: by its id among the VST3 plug-ins (a class id may be written with its
// first three groups in either byte order), else by its name.
#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "model/records.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::application {

struct FoundPlugin {
    model::PluginFormat format = model::PluginFormat::clap;
    std::string id;
    friend bool operator==(const FoundPlugin&, const FoundPlugin&) = default;
};

// The id of 32 characters with the pairs of characters 3, 2, 1, 0, 5, 4,
// 7, 6 and then 8 to 15 in order, which turns a VST3 class id with its first
// three groups written little-endian into the plain form and back; none for
// an id of another length.
std::optional<std::string> swapped_class_id(std::string_view id);

// The scanned plug-ins' format as the song names it.
inline model::PluginFormat as_song_format(model::PluginFormat format) { return format; }
inline model::PluginFormat as_song_format(protocol::PluginFormat format) {
    return format == protocol::PluginFormat::vst3 ? model::PluginFormat::vst3 : model::PluginFormat::clap;
}

// `plugins` is a list of records with `format`, `id` and `name` (the usable
// plug-ins, in their order). The first VST3 plug-in whose id equals the wanted
// id or its swapped form; when none (or no id is wanted), the first plug-in
// of any format with the wanted name; letters compared without regard to case.
template <class Plugins>
std::optional<FoundPlugin> find_plugin_by_identity(const Plugins& plugins, std::string_view name,
                                                   const std::optional<std::string>& id) {
    if (id) {
        const std::optional<std::string> swapped = swapped_class_id(*id);
        for (const auto& plugin : plugins) {
            if (as_song_format(plugin.format) != model::PluginFormat::vst3) continue;
            if (base::equal_ignoring_ascii_case(plugin.id, *id) ||
                (swapped && base::equal_ignoring_ascii_case(plugin.id, *swapped)))
                return FoundPlugin{model::PluginFormat::vst3, plugin.id};
        }
    }
    for (const auto& plugin : plugins)
        if (base::equal_ignoring_ascii_case(plugin.name, name))
            return FoundPlugin{as_song_format(plugin.format), plugin.id};
    return std::nullopt;
}

}  // namespace morvalet::application
