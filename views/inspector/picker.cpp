/*
 * Builds the menu that picks what plays a track's notes, with sections in a fixed order. The synth
 * presets come first, preceded by a checked custom synth entry when the current synth settings
 * match no preset. Next come the sampled instruments of each family in table order, then the
 * remaining instruments under a heading made from their own category, then the drum kit, then the
 * instrument plug-ins. The caller's choose callback gives each entry its action, except the custom
 * synth entry, which gets none. The check mark follows the current settings: the matched preset,
 * the sampled instrument number, the drums kind, or the plug-in's format and id.
 */
#include "views/inspector/picker.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "localization/localizer.hpp"
#include "model/names.hpp"
#include "views/names.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/plugin_choices.hpp"

namespace morvalet::inspector {
namespace picker_parts {

// A heading's message id and the one or two library categories it gathers.
struct Family {
    std::string_view message_id;
    std::array<std::string_view, 2> keys;  // an empty second key: one only
};

// The order here is the order of the sampled sections. No category appears twice, so each
// instrument falls into at most one family.
constexpr std::array<Family, 6> families{{
    {"instrument-group-keys", {"keys", ""}},
    {"instrument-group-strings", {"strings", ""}},
    {"instrument-group-winds", {"woodwinds", "brass"}},
    {"instrument-group-mallets", {"mallets", ""}},
    {"instrument-group-plucked", {"plucked", ""}},
    {"instrument-group-drums", {"percussion", "drums"}},
}};

bool in_family(const Family& family, std::string_view category) {
    // The emptiness test keeps an instrument with an empty category from matching every one-key
    // family through its blank second key.
    return category == family.keys[0] || (!family.keys[1].empty() && category == family.keys[1]);
}

// Instruments for which this is false are listed afterwards under a heading built from their own
// category.
bool in_any_family(std::string_view category) {
    for (const Family& family : families)
        if (in_family(family, category)) return true;
    return false;
}

// Both ends are allowed, and NaN and infinities fail through isfinite.
bool fraction(float value) { return std::isfinite(value) && value >= 0 && value <= 1; }

// A preset failing this is neither listed nor matched. For example, a resonance of 1.2 or an id
// that is not a kebab name drops it from the menu.
bool usable(const model::SynthPreset& preset) {
    return fraction(preset.resonance) && fraction(preset.sustain) && model::is_kebab_name(preset.id);
}

model::PluginFormat model_format(protocol::PluginFormat format) {
    // Every format other than vst3 maps to clap.
    return format == protocol::PluginFormat::vst3 ? model::PluginFormat::vst3 : model::PluginFormat::clap;
}

// An absolute tolerance: settings count as a preset's sound only when each number is within 1e-9
// of it, so a cutoff off by 1 no longer matches.
bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

// The settings a preset entry hands to choose. The preset's id is copied along with every sound
// field.
model::InstrumentSettings::Synth settings_of(const model::SynthPreset& preset) {
    model::InstrumentSettings::Synth synth;
    synth.preset = std::string(preset.id);
    synth.cutoff = preset.cutoff;
    synth.resonance = preset.resonance;
    synth.filter_envelope_octaves = preset.filter_envelope_octaves;
    synth.attack = preset.attack;
    synth.decay = preset.decay;
    synth.sustain = preset.sustain;
    synth.release = preset.release;
    synth.detune = preset.detune;
    synth.waveform = preset.waveform;
    return synth;
}

studio::MenuEntry entry(std::string label, std::optional<std::string> description, const std::string& section,
                        bool current) {
    studio::MenuEntry item;
    item.label = std::move(label);
    item.description = std::move(description);
    item.section = section;
    item.checked = current;
    return item;
}

// A blank vendor or description gives an entry with no description at all rather than an empty
// one.
std::optional<std::string> unless_empty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace picker_parts

const model::SynthPreset* matching_synth_preset(const model::InstrumentSettings::Synth& settings) {
    using picker_parts::near;
    // Presets are tried in list order, so the first usable match wins. Waveform and detune must be
    // exactly equal, while the other fields use the tolerance.
    for (const model::SynthPreset& preset : model::synth_presets()) {
        if (!picker_parts::usable(preset)) continue;
        if (preset.waveform == settings.waveform && near(preset.cutoff, settings.cutoff) &&
            near(preset.filter_envelope_octaves, settings.filter_envelope_octaves) &&
            near(preset.attack, settings.attack) && near(preset.decay, settings.decay) &&
            near(preset.release, settings.release) && near(preset.resonance, settings.resonance) &&
            near(preset.sustain, settings.sustain) && preset.detune == settings.detune)
            return &preset;
    }
    return nullptr;
}

std::vector<studio::MenuEntry> instrument_menu(std::span<const studio::InstrumentChoice> instruments,
                                               std::span<const studio::PluginChoice> plugins,
                                               const localization::Localizer& localizer,
                                               const std::optional<model::InstrumentSettings>& current,
                                               const std::optional<CurrentPlugin>& current_plugin,
                                               const InstrumentAction& choose) {
    using document::SoundChoice;
    using picker_parts::entry;
    auto words = [&](std::string_view id) { return localization::format_message(localizer, id); };
    std::vector<studio::MenuEntry> items;

    const std::string synth_heading = words("instrument-group-synth");
    // Null when there are no current settings or they are not a synth. Then no custom entry is
    // added and no preset is checked.
    const auto* synth = current ? std::get_if<model::InstrumentSettings::Synth>(&current->value) : nullptr;
    const model::SynthPreset* matched = synth ? matching_synth_preset(*synth) : nullptr;
    if (synth && !matched)
        items.push_back(entry(words("instrument-custom-synth"), words("instrument-custom-synth-description"),
                              synth_heading, true));
    for (const model::SynthPreset& preset : model::synth_presets()) {
        if (!picker_parts::usable(preset)) continue;
        studio::MenuEntry item = entry(std::string(preset.title), std::string(preset.description), synth_heading,
                                       matched && matched->id == preset.id);
        item.action = choose(SoundChoice{SoundChoice::Synth{picker_parts::settings_of(preset)}});
        items.push_back(std::move(item));
    }

    const std::string drums_heading = words("instrument-group-drums");
    const auto* sampled = current ? std::get_if<model::InstrumentSettings::Sampled>(&current->value) : nullptr;
    // Checked only when the current settings are sampled and name this instrument's number.
    auto add_sampled = [&](const studio::InstrumentChoice& instrument, const std::string& section) {
        studio::MenuEntry item = entry(instrument.name, picker_parts::unless_empty(instrument.description), section,
                                       sampled && sampled->instrument == instrument.number);
        item.action = choose(SoundChoice{SoundChoice::Sampled{instrument.number}});
        items.push_back(std::move(item));
    };
    // Family first, then instrument. Within a family the library's order is kept, and a family
    // with no instruments adds nothing.
    for (const picker_parts::Family& family : picker_parts::families) {
        const std::string heading = words(family.message_id);
        for (const studio::InstrumentChoice& instrument : instruments)
            if (picker_parts::in_family(family, instrument.group)) add_sampled(instrument, heading);
    }
    // The heading comes from the category key itself, so a "choir" instrument lands under its own
    // "Choir" section.
    for (const studio::InstrumentChoice& instrument : instruments)
        if (!picker_parts::in_any_family(instrument.group))
            add_sampled(instrument, views::name_from_key(instrument.group));

    {
        // Any drums settings mark the kit whatever their values, while choosing it always carries
        // 0.5 and 0.5.
        const bool drums = current && std::holds_alternative<model::InstrumentSettings::Drums>(current->value);
        studio::MenuEntry item =
            entry(words("instrument-synth-drums"), words("instrument-synth-drums-description"), drums_heading, drums);
        item.action = choose(SoundChoice{SoundChoice::DrumKit{0.5f, 0.5f}});
        items.push_back(std::move(item));
    }

    const std::string plugins_heading = words("instrument-group-plugins");
    for (const studio::PluginChoice& plugin : plugins) {
        // Effect plug-ins are left out.
        if (!plugin.instrument) continue;
        // Format and id must both match, because the same id can be found in both formats.
        const bool marked = current_plugin && current_plugin->format == picker_parts::model_format(plugin.format) && current_plugin->id == plugin.id;
        studio::MenuEntry item = entry(plugin.name, picker_parts::unless_empty(plugin.vendor), plugins_heading, marked);
        item.action = choose(SoundChoice{SoundChoice::Plugin{picker_parts::model_format(plugin.format), plugin.id}});
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace morvalet::inspector
