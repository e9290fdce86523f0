#pragma once
// The menu that chooses what plays a track's notes: the built-in synth
// presets, the drum kit, the library's sampled instruments by family and
// the instrument plug-ins. The caller says what a chosen entry does, so the
// inspector and the import's parts share the one list.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "importing/song/sound_choice.hpp"
#include "model/instrument_settings.hpp"
#include "model/records.hpp"

namespace morvalet::localization {
struct Localizer;
}
namespace morvalet::studio {
struct Action;
struct MenuEntry;
struct InstrumentChoice;
struct PluginChoice;
}  // namespace morvalet::studio

namespace morvalet::inspector {

struct CurrentPlugin {
    model::PluginFormat format = model::PluginFormat::clap;
    std::string id;
};

using InstrumentAction = std::function<studio::Action(const document::SoundChoice&)>;

std::vector<studio::MenuEntry> instrument_menu(std::span<const studio::InstrumentChoice> instruments,
                                               std::span<const studio::PluginChoice> plugins,
                                               const localization::Localizer& localizer,
                                               const std::optional<model::InstrumentSettings>& current,
                                               const std::optional<CurrentPlugin>& current_plugin,
                                               const InstrumentAction& choose);

// The first built-in preset whose sound these settings are (the preset id
// plays no part), or none.
const model::SynthPreset* matching_synth_preset(const model::InstrumentSettings::Synth& settings);

}  // namespace morvalet::inspector
