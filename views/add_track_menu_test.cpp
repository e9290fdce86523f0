/*
 * Tests the add-track menu built from a `ViewModelFixture`, which supplies an English localizer,
 * shortcut bindings and a library. They cover the sections and entries for an empty and a mixed
 * library, the per-call icon choice of `sampled_entries`, and where the opened menu is placed.
 * Also checked are `name_from_key`, `shortcut_text`, the status bar's hint lines and
 * `import_instrument_action`. Changes to the fixture are followed by a fresh `fixture.model()`
 * before the next check.
 */
#include "views/add_track_menu.hpp"

#include <gtest/gtest.h>

#include "localization/localizer.hpp"
#include "render/icons.hpp"
#include "model/instrument_settings.hpp"
#include "views/names.hpp"
#include "views/testing/view_model.hpp"
#include "widgets/menu.hpp"
#include "widgets/tooltip.hpp"

namespace morvalet::views {
namespace {

using studio::Action;

// Expects exactly one action from `open`, the Menu, and returns its popup. `std::get` throws if
// the action is of another kind.
const studio::PopupMenu& popup_of(const std::vector<Action>& actions) {
    EXPECT_EQ(actions.size(), 1u);
    return std::get<Action::Menu>(actions.front().value).menu;
}

// The headings a person sees, with the labels under each.
std::vector<std::pair<std::string, std::vector<std::string>>> groups(const studio::PopupMenu& popup) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const studio::MenuEntry& e : popup.entries) {
        // A new group starts whenever an entry's section differs from the previous one, and a
        // missing section counts as "". For example, eight Synth entries, one drums entry and one
        // Audio entry make three groups.
        if (out.empty() || out.back().first != e.section.value_or("")) out.push_back({e.section.value_or(""), {}});
        out.back().second.push_back(e.label);
    }
    return out;
}

// With no library instruments every group call adds nothing, so only three sections remain: eight
// synth presets, the drums section holding just the synthesized kit, and Audio.
TEST(AddTrackMenu, AnEmptyLibraryOffersTheSynthsTheDrumKitAndAudio) {
    testing::ViewModelFixture fixture;
    fixture.shortcuts.keys["track.add.audio"] = {"Ctrl", "Shift", "T"};
    std::vector<Action> actions;
    render::Rect button{200, 6, 26, 24};
    add_track_menu::open(fixture.model(), button, actions);
    const studio::PopupMenu& popup = popup_of(actions);
    EXPECT_EQ(popup.anchor, button);
    EXPECT_TRUE(popup.align_right);
    auto seen = groups(popup);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "Synth");
    EXPECT_EQ(seen[0].second, (std::vector<std::string>{"Warm Bass", "Sub Bass", "Pluck", "Electric Keys", "Soft Pad",
                                                        "Bright Lead", "Brass Stab", "Glass Bell"}));
    EXPECT_EQ(seen[1], (std::pair<std::string, std::vector<std::string>>{"Drums and percussion", {"Synth Drums"}}));
    EXPECT_EQ(seen[2], (std::pair<std::string, std::vector<std::string>>{"Audio", {"Audio"}}));

    const studio::MenuEntry& bass = popup.entries[0];
    EXPECT_EQ(bass.description, "Round saw bass with a short filter blip on each note");
    EXPECT_EQ(bass.icon, &render::icons::keyboard_music);
    // A preset entry runs "track.add" with the preset's title as the track name and its synth
    // settings, whose preset id here is "warm-bass".
    const auto& run = std::get<Action::CommandWithArgument>(bass.action->value);
    EXPECT_EQ(run.id, "track.add");
    const auto& added = std::get<studio::CommandArgument::NewTrack>(run.argument.value);
    EXPECT_EQ(added.name, "Warm Bass");
    const auto& synth = std::get<studio::NewTrackInstrument::Synth>(added.instrument.value);
    EXPECT_EQ(synth.settings.preset, "warm-bass");

    // Index 8 because the eight synth presets come before the kit when the library is empty.
    const studio::MenuEntry& kit = popup.entries[8];
    const auto& kit_run = std::get<Action::CommandWithArgument>(kit.action->value);
    const auto& kit_track = std::get<studio::CommandArgument::NewTrack>(kit_run.argument.value);
    EXPECT_EQ(kit_track.name, "Drums");
    EXPECT_EQ(kit_track.instrument, (studio::NewTrackInstrument{studio::NewTrackInstrument::DrumKit{0.5f, 0.5f}}));

    // The audio entry takes its keys from the fixture's binding for "track.add.audio" and runs
    // that command directly.
    const studio::MenuEntry& audio = popup.entries.back();
    EXPECT_EQ(audio.keys, (std::vector<std::string>{"Ctrl", "Shift", "T"}));
    EXPECT_EQ(studio::describe(*audio.action), "Command track.add.audio");
    for (const auto& e : popup.entries) {
        EXPECT_FALSE(e.disabled);
        EXPECT_FALSE(e.checked);
    }
}

// Traced through `open`: Grand and Upright fill keys, Kit comes before Synth Drums, Violin goes
// under strings, and Flute and Horn go under winds in library order. Tabla's category is not
// grouped, so it forms "World percussion" just before Audio, with the music icon and sampled
// instrument 1.
TEST(AddTrackMenu, LibraryInstrumentsGoUnderTheirGroupsAndOthersLastByCategory) {
    testing::ViewModelFixture fixture;
    fixture.base.instruments = {
        {1, "Tabla", "world-percussion", "Hand drums"},
        {2, "Grand", "keys", std::nullopt},
        {3, "Violin", "strings", std::nullopt},
        {4, "Upright", "keys", "Small upright"},
        {5, "Kit", "drums", std::nullopt},
        {6, "Flute", "woodwinds", std::nullopt},
        {7, "Horn", "brass", std::nullopt},
    };
    std::vector<Action> actions;
    add_track_menu::open(fixture.model(), {200, 6, 26, 24}, actions);
    const studio::PopupMenu& popup = popup_of(actions);
    auto seen = groups(popup);
    std::vector<std::string> headings;
    for (const auto& g : seen) headings.push_back(g.first);
    const std::string keys = localization::format_message(fixture.localizer, "instrument-group-keys");
    const std::string strings = localization::format_message(fixture.localizer, "instrument-group-strings");
    const std::string winds = localization::format_message(fixture.localizer, "instrument-group-winds");
    EXPECT_EQ(headings, (std::vector<std::string>{keys, "Synth", "Drums and percussion", strings, winds,
                                                  "World percussion", "Audio"}));
    EXPECT_EQ(seen[0].second, (std::vector<std::string>{"Grand", "Upright"}));
    EXPECT_EQ(seen[0].second.size(), 2u);
    EXPECT_EQ(seen[2].second, (std::vector<std::string>{"Kit", "Synth Drums"}));
    EXPECT_EQ(seen[4].second, (std::vector<std::string>{"Flute", "Horn"}));
    // The first keys entry gets the piano icon, and Upright keeps its library description.
    EXPECT_EQ(popup.entries[0].icon, &render::icons::piano);
    EXPECT_EQ(popup.entries[1].description, "Small upright");
    EXPECT_EQ(popup.entries[popup.entries.size() - 2].icon, &render::icons::music);
    const auto& tabla = std::get<Action::CommandWithArgument>(popup.entries[popup.entries.size() - 2].action->value);
    EXPECT_EQ(std::get<studio::CommandArgument::NewTrack>(tabla.argument.value).instrument,
              (studio::NewTrackInstrument{studio::NewTrackInstrument::Sampled{1}}));
}

// The icon depends only on the `categories` passed in. {"percussion", "drums"} gives two drum-icon
// entries, {"plucked"} one guitar entry, and {"percussion"} alone gives Shaker the music icon.
// {"woodwinds", "brass"} matches nothing, so its null icon is never compared.
TEST(AddTrackMenu, SampledEntriesPickOneIconForTheCall) {
    std::vector<studio::LibraryInstrument> library{{1, "Kit", "drums", {}}, {2, "Shaker", "percussion", {}},
                                                   {3, "Harp", "plucked", {}}};
    struct Case {
        std::vector<std::string_view> categories;
        const render::Icon* icon;
        std::size_t count;
    };
    for (const Case& c : {Case{{"percussion", "drums"}, &render::icons::drum, 2},
                          Case{{"plucked"}, &render::icons::guitar, 1}, Case{{"woodwinds", "brass"}, nullptr, 0},
                          Case{{"percussion"}, &render::icons::music, 1}}) {
        std::vector<studio::MenuEntry> entries;
        add_track_menu::sampled_entries(library, "Section", c.categories, entries);
        ASSERT_EQ(entries.size(), c.count);
        for (const auto& e : entries) {
            EXPECT_EQ(e.icon, c.icon);
            EXPECT_EQ(e.section, "Section");
        }
    }
}

// 626 is the button's right edge, 600 + 26, and 34 lies below the button's bottom edge at 6 + 24 =
// 30, so the menu opens right-aligned under the button.
TEST(AddTrackMenu, OpensRightAlignedBelowItsButton) {
    testing::ViewModelFixture fixture;
    std::vector<Action> actions;
    render::Rect button{600, 6, 26, 24};
    add_track_menu::open(fixture.model(), button, actions);
    std::optional<widgets::OpenMenu> open;
    widgets::Tooltip tip;
    widgets::menu::open(open, tip, popup_of(actions), 0);
    testing::TestFrame frame(800, 900);
    render::Rect placed = widgets::menu::place(*open, frame.painter, fixture.model().theme, {0, 0, 800, 900});
    EXPECT_EQ(placed.right(), 626);
    EXPECT_EQ(placed.y, 34);
    EXPECT_EQ(open->highlight, 0u);
}

// Hyphens become spaces and only the first character is uppercased, including "ß" to "SS" and "é"
// to "É". An empty key stays empty, and "-a" keeps a leading space with "a" left lowercase.
TEST(Names, NameFromKey) {
    struct Case {
        std::string_view key, name;
    };
    for (Case c : {Case{"world-percussion", "World percussion"}, Case{"keys", "Keys"}, Case{"ßass-x", "SSass x"},
                   Case{"élan", "Élan"}, Case{"", ""}, Case{"-a", " a"}})
        EXPECT_EQ(name_from_key(c.key), c.name) << c.key;
}

// `shortcut_text` joins keys with "+", except that "⌘" is followed directly by its key, and an
// unbound command gives "". `hint_line` joins the hints of bound commands with " · " after an
// optional leading name, and gives "" when nothing is bound and no name is given.
TEST(Names, ShortcutTextAndHintLines) {
    testing::ViewModelFixture fixture;
    fixture.shortcuts.keys["history.undo"] = {"Ctrl", "Z"};
    fixture.shortcuts.keys["view.palette"] = {"⌘", "K"};
    fixture.shortcuts.keys["transport.toggle"] = {"Space"};
    studio::ViewModel model = fixture.model();
    EXPECT_EQ(shortcut_text(model, "history.undo"), "Ctrl+Z");
    EXPECT_EQ(shortcut_text(model, "view.palette"), "⌘K");
    EXPECT_EQ(shortcut_text(model, "nothing.bound"), "");

    using Hint = std::pair<std::string_view, std::string_view>;
    const Hint idle[] = {{"transport.toggle", "hint-play"}, {"view.palette", "hint-open-commands"}};
    std::string play = localization::format_message(fixture.localizer, "hint-play", {{"key", "Space"}});
    std::string commands = localization::format_message(fixture.localizer, "hint-open-commands", {{"key", "⌘K"}});
    EXPECT_EQ(status_bar::hint_line(model, fixture.localizer, "", idle), play + " · " + commands);
    EXPECT_EQ(status_bar::hint_line(model, fixture.localizer, "Bass", idle), "Bass · " + play + " · " + commands);
    // With "transport.toggle" unbound its play hint drops out, leaving the name and the commands
    // hint.
    fixture.shortcuts.keys.erase("transport.toggle");
    model = fixture.model();
    EXPECT_EQ(status_bar::hint_line(model, fixture.localizer, "Bass", idle), "Bass · " + commands);
    fixture.shortcuts.keys.clear();
    model = fixture.model();
    EXPECT_EQ(status_bar::hint_line(model, fixture.localizer, "", idle), "");
}

// The row is kept, and a sampled number or a kit's decay and tone carry over unchanged into the
// document's `SoundChoice`.
TEST(ImportInstrumentAction, CarriesTheRowAndTheSound) {
    Action picked = import_instrument_action(3, {studio::NewTrackInstrument::Sampled{17}});
    ASSERT_EQ(picked.kind(), Action::Kind::ImportChoice);
    const auto& choose = std::get<studio::ImportChoose>(std::get<Action::ImportChoice>(picked.value).action.value);
    EXPECT_EQ(choose.row, 3u);
    EXPECT_EQ(choose.sound, (document::SoundChoice{document::SoundChoice::Sampled{17}}));
    Action kit = import_instrument_action(0, {studio::NewTrackInstrument::DrumKit{0.25f, 0.75f}});
    const auto& kit_choose = std::get<studio::ImportChoose>(std::get<Action::ImportChoice>(kit.value).action.value);
    EXPECT_EQ(kit_choose.sound, (document::SoundChoice{document::SoundChoice::DrumKit{0.25f, 0.75f}}));
}

}  // namespace
}  // namespace morvalet::views
