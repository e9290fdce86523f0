/*
 * Exercises instrument_menu and matching_synth_preset with the English bundles. The fixture fills
 * the instrument and plug-in lists and builds the menu with a choose callback that records each
 * SoundChoice and returns a fixed command. Each test then reads back labels, sections, check marks
 * and the recorded choices.
 */
#include <gtest/gtest.h>

#include "localization/localizer.hpp"
#include "views/inspector/picker.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/plugin_choices.hpp"

namespace morvalet::inspector {
namespace picker_test {

using document::SoundChoice;

struct Picker : ::testing::Test {
    localization::Localizer localizer = localization::bundles_for_language("en");
    std::vector<studio::InstrumentChoice> instruments;
    std::vector<studio::PluginChoice> plugins;
    // One element per entry that received an action. The custom synth entry adds none.
    std::vector<SoundChoice> chosen;  // what each entry's action carries, in order

    std::vector<studio::MenuEntry> menu(const std::optional<model::InstrumentSettings>& current,
                                        const std::optional<CurrentPlugin>& plugin = std::nullopt) {
        // Cleared on each call so chosen lines up with the latest menu only, even when a test
        // builds several menus.
        chosen.clear();
        return instrument_menu(instruments, plugins, localizer, current, plugin, [this](const SoundChoice& choice) {
            chosen.push_back(choice);
            return studio::Action{studio::Action::Command{"chosen"}};
        });
    }

    // With checked_only set, only the checked entries' labels remain, which shows exactly which
    // entry is marked.
    static std::vector<std::string> labels(const std::vector<studio::MenuEntry>& items, bool checked_only = false) {
        std::vector<std::string> out;
        for (const auto& item : items)
            if (!checked_only || item.checked) out.push_back(item.label);
        return out;
    }

    // Dereferences the looked-up preset without a check, so the id must name a built-in preset.
    static model::InstrumentSettings synth(std::string_view preset_id) {
        return *model::synth_preset_record(*model::synth_preset(preset_id));
    }
};

// The effect plug-in "verb" is dropped. Eight presets come before the drum kit, which is why it
// sits at index 8.
TEST_F(Picker, AnEmptyLibraryListsThePresetsTheDrumKitAndInstrumentPluginsOnly) {
    plugins = {{"verb", "Big Verb", "Acme", protocol::PluginFormat::clap, false},
               {"keys", "Tine Keys", "", protocol::PluginFormat::vst3, true}};
    const auto items = menu(std::nullopt);
    EXPECT_EQ(labels(items), (std::vector<std::string>{"Warm Bass", "Sub Bass", "Pluck", "Electric Keys", "Soft Pad",
                                                       "Bright Lead", "Brass Stab", "Glass Bell", "Synth Drums",
                                                       "Tine Keys"}));
    EXPECT_EQ(*items.front().section, "Synth");
    EXPECT_EQ(*items.back().section, "Plugins");
    // The vst3 plug-in's vendor is empty, so unless_empty leaves it without a description.
    EXPECT_FALSE(items.back().description);  // no vendor
    ASSERT_EQ(chosen.size(), items.size());
    EXPECT_EQ(chosen.back(), (SoundChoice{SoundChoice::Plugin{model::PluginFormat::vst3, "keys"}}));
    EXPECT_EQ(chosen[8], (SoundChoice{SoundChoice::DrumKit{0.5f, 0.5f}}));
}

// An exact preset record marks only that preset and adds no custom entry.
TEST_F(Picker, MarksTheMatchingPresetOrStartsWithCustomSynth) {
    model::InstrumentSettings pluck = synth("pluck");
    EXPECT_EQ(labels(menu(pluck), true), (std::vector<std::string>{"Pluck"}));
    EXPECT_NE(menu(pluck).front().label, "Custom synth");

    // One unit of cutoff is far beyond the matching tolerance, so the menu now leads with an
    // actionless custom synth entry that alone is checked.
    std::get<model::InstrumentSettings::Synth>(pluck.value).cutoff += 1;
    const auto items = menu(pluck);
    EXPECT_EQ(items.front().label, "Custom synth");
    EXPECT_FALSE(items.front().action);
    EXPECT_EQ(labels(items, true), (std::vector<std::string>{"Custom synth"}));

    // A changed waveform alone is enough to break a match.
    model::InstrumentSettings square = synth("warm-bass");
    std::get<model::InstrumentSettings::Synth>(square.value).waveform = model::SynthWaveform::square;
    EXPECT_EQ(matching_synth_preset(std::get<model::InstrumentSettings::Synth>(square.value)), nullptr);
    ASSERT_NE(matching_synth_preset(std::get<model::InstrumentSettings::Synth>(synth("glass-bell").value)), nullptr);
}

// Choir is first in the library but comes after every family section, under a heading made from
// its category. Kit joins the drums family, and the synth kit shares that heading after the
// sampled sections.
TEST_F(Picker, GroupsSampledInstrumentsByFamilyAndListsOthersUnderTheirCategory) {
    instruments = {{"Choir", "choir", "", "", "", "", {}, 5},
                   {"Piano", "keys", "Grand", "", "", "", {}, 1},
                   {"Flute", "woodwinds", "", "", "", "", {}, 2},
                   {"Kit", "drums", "", "", "", "", {}, 3}};
    const auto items = menu(model::InstrumentSettings{model::InstrumentSettings::Sampled{2}});
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& item : items)
        if (item.label == "Choir" || item.label == "Piano" || item.label == "Flute" || item.label == "Kit" ||
            item.label == "Synth Drums")
            listed.emplace_back(item.label, *item.section);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"Piano", "Keys"},
                                                                        {"Flute", "Winds and brass"},
                                                                        {"Kit", "Drums and percussion"},
                                                                        {"Choir", "Choir"},
                                                                        {"Synth Drums", "Drums and percussion"}}));
    // Only number 2 is current, so Flute alone is checked.
    EXPECT_EQ(labels(items, true), (std::vector<std::string>{"Flute"}));
}

TEST_F(Picker, TheDrumKitAndPluginsAreMarkedByKindAndFormat) {
    // Drums values other than the kit's defaults still mark the kit.
    const auto drums = menu(model::InstrumentSettings{model::InstrumentSettings::Drums{0.1f, 0.9f}});
    EXPECT_EQ(labels(drums, true), (std::vector<std::string>{"Synth Drums"}));

    // Two plug-ins share an id and differ only in format, so only the format can tell which one is
    // current.
    plugins = {{"same", "Same CLAP", "", protocol::PluginFormat::clap, true},
               {"same", "Same VST3", "", protocol::PluginFormat::vst3, true}};
    EXPECT_EQ(labels(menu(std::nullopt, CurrentPlugin{model::PluginFormat::vst3, "same"}), true),
              (std::vector<std::string>{"Same VST3"}));
}

}  // namespace picker_test
}  // namespace morvalet::inspector
