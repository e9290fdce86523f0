/*
 * Exercises ImportDialog through a view-model fixture whose studio readings come from a stub, and
 * whose dialog reads the fixture's optional import data on every call. A test can therefore change
 * `data`, and the next draw or event sees the change. Most tests first call drawn() to get the
 * placed rectangle with measured sizes. They then replay presses, releases, keys and wheel turns
 * through play(). They compare the actions produced, the popup menu a part's choose button offers,
 * the body's scroll state and the hover help.
 */
#include "views/dialogs/import_dialog.hpp"

#include <gtest/gtest.h>

#include "views/dialogs/dialog_frame.hpp"
#include "views/view_model/studio_readings.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace import_dialog_test {

using studio::ImportStage;
using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using views::testing::press;
using views::testing::release;
using views::testing::wheel;
using Texts = std::vector<std::string>;

// Every placement in these tests is computed from this content area; 1000 by 900 has room for the
// 547-high dialog the scrolling test expects.
constexpr render::Rect content{0, 0, 1000, 900};

// Builds import data with `parts` rows and `lines` identical left-behind sentences; each row is
// labelled "Synth Drums" and set to the drum kit. prepared(2, 1) is the fixture's default.
studio::ImportDialogData prepared(std::size_t parts, std::size_t lines) {
    studio::ImportDialogData data;
    data.title = "Import song.mid";
    data.summary = "3 tracks, 120 notes";
    data.parts_heading = "Choose what plays each part";
    for (std::size_t i = 0; i < parts; ++i)
        data.rows.push_back({"Part " + std::to_string(i), "40 notes", "Synth Drums", {document::SoundChoice::DrumKit{}}});
    data.left_behind_heading = "What stays behind";
    for (std::size_t i = 0; i < lines; ++i) data.lines.push_back("The lyrics stay behind.");
    return data;
}

// The library and the plug-ins found, as the studio would list them.
struct Listed final : studio::StudioReadings {
    // Filled per test; list_instruments() and list_plugins() hand back these lists, which is what
    // the choose menus are built from.
    std::vector<studio::InstrumentChoice> instruments;
    std::vector<studio::PluginChoice> plugins;
    studio::Settings settings;
    studio::ThemeState theme_state;
    // Every other reading is empty or null; settings and themes are default-constructed members
    // returned by reference, so they live as long as the stub.
    studio::AccountViewData account_view_data() const override { return {}; }
    studio::DevicesViewData devices_view_data() const override { return {}; }
    std::map<model::ObjectId, feeder::PluginStatus> output_view_data() const override { return {}; }
    std::vector<studio::InstrumentChoice> list_instruments() const override { return instruments; }
    std::vector<studio::PluginChoice> list_plugins() const override { return plugins; }
    const studio::DecodedEntry* decoded(const model::ContentHash&) const override { return nullptr; }
    const studio::Settings& settings_in_force() const override { return settings; }
    const studio::ThemeState& themes() const override { return theme_state; }
};

// Member order matters here: `data` is initialised before `dialog`, whose callback returns the
// current value of `data` on each call. The constructor points the fixture's studio at `listed`,
// so the menus see each test's instruments and plug-ins.
struct ImportDialogTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    Listed listed;
    ImportDialogTest() { fixture.base.studio = &listed; }
    std::optional<studio::ImportDialogData> data = prepared(2, 1);
    ImportDialog dialog{[this](const views::ViewModel&) { return data; }};

    render::Rect drawn() {
        // Twice: the first frame measures, the placement follows from the next.
        for (int i = 0; i < 2; ++i) {
            views::testing::TestFrame frame(1000, 900);
            dialog.draw(fixture.model(), frame.painter, dialog.place(content));
        }
        // Later boxes and clicks must be computed from this rectangle, because buttons and rows
        // are placed relative to it.
        return dialog.place(content);
    }
    // A press and a release at the centre of `box` make one click; returns every action the two
    // events produced.
    std::vector<studio::Action> click(render::Rect rect, render::Rect box) {
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        return play(dialog, fixture.model(), rect, {press(x, y), release(x, y)});
    }
};

TEST_F(ImportDialogTest, BodyLayoutFollowsPartsAndSentences) {
    // With no parts and no sentences the content is 38, yet the preferred height is 120.
    dialog.layout_body(0, 0, 400);
    EXPECT_EQ(dialog.body.content, 38);
    EXPECT_EQ(dialog.preferred_body_height, 120);
    dialog.layout_body(2, 1, 400);
    // The two part rows account for 44 each in the expected 22 + 22 + 88 + 60 + 8 = 200.
    EXPECT_EQ(dialog.body.content, 22 + 22 + 44 * 2 + 60 + 8);
    // 547 is 460 + 87, the dialog height the scrolling test expects for twelve parts; here the
    // preferred and visible body heights both come out at 460.
    dialog.layout_body(12, 10, 547);
    EXPECT_EQ(dialog.preferred_body_height, 460);
    EXPECT_EQ(dialog.body.visible, 460);
}

TEST_F(ImportDialogTest, ChoosingStartsOrCancels) {
    const render::Rect rect = drawn();
    // Primary and Cancel each send an ImportChoice and then close the overlay. The corner acts
    // like Cancel, Enter like primary and Escape like Cancel.
    EXPECT_THAT(click(rect, dialog.primary_box(rect)), ActionsAre(Texts{"ImportChoice import", "Overlay closed"}));
    EXPECT_THAT(click(rect, dialog.cancel_box(rect)), ActionsAre(Texts{"ImportChoice close", "Overlay closed"}));
    EXPECT_THAT(click(rect, close_corner(rect)), ActionsAre(Texts{"ImportChoice close", "Overlay closed"}));
    EXPECT_THAT(play(dialog, fixture.model(), rect, {key(views::Key::Enter)}),
                ActionsAre(Texts{"ImportChoice import", "Overlay closed"}));
    EXPECT_THAT(play(dialog, fixture.model(), rect, {key(views::Key::Escape)}),
                ActionsAre(Texts{"ImportChoice close", "Overlay closed"}));
    // A press outside does not drop the prepared import.
    EXPECT_TRUE(play(dialog, fixture.model(), rect, {press(2, 2), release(2, 2)}).empty());
}

TEST_F(ImportDialogTest, WhileImportingAndInTheReportOnlyClosing) {
    // The stage is set on the fixture's data, and drawn() picks it up through the dialog's
    // callback.
    data->stage = ImportStage::importing;
    render::Rect rect = drawn();
    // While importing, the primary button and Enter produce nothing; Escape and the corner close
    // the overlay without any ImportChoice.
    EXPECT_TRUE(click(rect, dialog.primary_box(rect)).empty());
    EXPECT_TRUE(play(dialog, fixture.model(), rect, {key(views::Key::Enter)}).empty());
    EXPECT_THAT(play(dialog, fixture.model(), rect, {key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(click(rect, close_corner(rect)), ActionsAre(Texts{"Overlay closed"}));
    data->stage = ImportStage::report;
    rect = drawn();
    // In the report the primary button only closes, and no cancel button is laid out, so its
    // measured width is 0.
    EXPECT_THAT(click(rect, dialog.primary_box(rect)), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_EQ(dialog.cancel_width, 0);
    // The report has no choose buttons.
    EXPECT_TRUE(click(rect, dialog.choose_box(rect, 0)).empty());
}

// Only number, name and group are set; the group decides which menu section the entry falls under.
studio::InstrumentChoice library_instrument(std::uint32_t number, const char* name, const char* group) {
    studio::InstrumentChoice choice;
    choice.number = number;
    choice.name = name;
    choice.group = group;
    return choice;
}

// The first entry with the given label, or null when none matches.
const studio::MenuEntry* entry_named(const studio::PopupMenu& menu, const std::string& label) {
    const auto found = std::ranges::find(menu.entries, label, &studio::MenuEntry::label);
    return found == menu.entries.end() ? nullptr : &*found;
}

// Unpacks the ImportChoose an entry sends. The entry must carry an action, and std::get throws if
// that action is not an ImportChoice holding an ImportChoose, which fails the test.
const studio::ImportChoose& chosen(const studio::MenuEntry& entry) {
    return std::get<studio::ImportChoose>(std::get<studio::Action::ImportChoice>(entry.action->value).action.value);
}

// The sound of a part is chosen from the inspector's instrument menu:
// presets, library instruments of every family, the drum kit and the
// instrument plug-ins, so a part first given a plug-in can go back to it.
TEST_F(ImportDialogTest, AChooseButtonOpensTheInstrumentMenuForItsPart) {
    // Two library instruments of different groups, and two plug-ins of which only the first,
    // listed with true, ends up in the menu.
    listed.instruments = {library_instrument(7, "Grand Piano", "keys"), library_instrument(9, "Chamber Choir", "choir")};
    listed.plugins = {{"big", "Big Synth", "Acme", protocol::PluginFormat::clap, true},
                      {"verb", "Big Verb", "Acme", protocol::PluginFormat::clap, false}};
    // Part 1 now plays the first plug-in, so its menu should mark that entry.
    data->rows[1].choice = {document::SoundChoice::Plugin{model::PluginFormat::clap, "big"}};
    const render::Rect rect = drawn();
    std::vector<studio::Action> actions = click(rect, dialog.choose_box(rect, 1));
    ASSERT_EQ(actions.size(), 1u);
    const auto& menu = std::get<studio::Action::Menu>(actions[0].value).menu;
    // The menu opens from the part's own choose button.
    EXPECT_EQ(menu.anchor, dialog.choose_box(rect, 1));

    std::vector<std::string> labels, sections;
    for (const studio::MenuEntry& entry : menu.entries) {
        labels.push_back(entry.label);
        sections.push_back(entry.section.value_or(""));
    }
    // The order is the eight synth presets, the library instruments in listed order, the drum kit,
    // then the plug-ins; Big Verb is absent.
    EXPECT_EQ(labels, (Texts{"Warm Bass", "Sub Bass", "Pluck", "Electric Keys", "Soft Pad", "Bright Lead", "Brass Stab",
                             "Glass Bell", "Grand Piano", "Chamber Choir", "Synth Drums", "Big Synth"}));
    // The keys family's heading is its message; a category of no family is
    // headed by its own name.
    const std::string keys = localization::format_message(fixture.localizer, "instrument-group-keys");
    EXPECT_EQ(sections, (Texts{"Synth", "Synth", "Synth", "Synth", "Synth", "Synth", "Synth", "Synth", keys, "Choir",
                               "Drums and percussion", "Plugins"}));
    // Each entry's action carries the row the menu was opened for and the sound that entry would
    // set.
    const studio::MenuEntry* plugin = entry_named(menu, "Big Synth");
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(plugin->checked) << "the plug-in the part plays now";
    EXPECT_EQ(chosen(*plugin).row, 1u);
    EXPECT_EQ(chosen(*plugin).sound, (document::SoundChoice{document::SoundChoice::Plugin{model::PluginFormat::clap, "big"}}));
    const studio::MenuEntry* piano = entry_named(menu, "Grand Piano");
    ASSERT_NE(piano, nullptr);
    EXPECT_FALSE(piano->checked);
    // A library instrument is offered as a sampled sound with its number, 7 here.
    EXPECT_EQ(chosen(*piano).sound, (document::SoundChoice{document::SoundChoice::Sampled{7}}));

    // Part 0 plays the drum kit: it alone is marked.
    actions = click(rect, dialog.choose_box(rect, 0));
    ASSERT_EQ(actions.size(), 1u);
    const auto& kit_menu = std::get<studio::Action::Menu>(actions[0].value).menu;
    // Only the entry matching the row's current sound is checked, and row 0 still has the prepared
    // drum kit.
    for (const studio::MenuEntry& entry : kit_menu.entries)
        EXPECT_EQ(entry.checked, entry.label == "Synth Drums") << entry.label;
    EXPECT_EQ(chosen(*entry_named(kit_menu, "Synth Drums")).row, 0u);
}

TEST_F(ImportDialogTest, AnEditedSynthSoundIsOfferedAsCustomSynth) {
    // These are the stock pluck preset's settings; a row set to exactly these counts as that
    // preset.
    const std::optional<model::InstrumentSettings> pluck = model::synth_preset_record(*model::synth_preset("pluck"));
    ASSERT_TRUE(pluck);
    model::InstrumentSettings::Synth settings = std::get<model::InstrumentSettings::Synth>(pluck->value);
    data->rows[0].choice = {document::SoundChoice::Synth{settings}};
    render::Rect rect = drawn();
    std::vector<studio::Action> actions = click(rect, dialog.choose_box(rect, 0));
    ASSERT_EQ(actions.size(), 1u);
    const auto* menu = &std::get<studio::Action::Menu>(actions[0].value).menu;
    // While the settings equal a preset, the menu starts with the presets and marks Pluck.
    EXPECT_EQ(menu->entries.front().label, "Warm Bass");
    EXPECT_TRUE(entry_named(*menu, "Pluck")->checked);

    // Changing one value makes the sound match no preset.
    settings.cutoff += 1;
    data->rows[0].choice = {document::SoundChoice::Synth{settings}};
    // No redraw happens before this click: it reuses the earlier rectangle and reads the changed
    // data through the callback.
    actions = click(rect, dialog.choose_box(rect, 0));
    ASSERT_EQ(actions.size(), 1u);
    menu = &std::get<studio::Action::Menu>(actions[0].value).menu;
    // An unmatched synth sound is offered first as Custom synth and checked, and Pluck loses its
    // mark.
    EXPECT_EQ(menu->entries.front().label, "Custom synth");
    EXPECT_TRUE(menu->entries.front().checked);
    EXPECT_FALSE(entry_named(*menu, "Pluck")->checked);
}

TEST_F(ImportDialogTest, ABodyTallerThanTheDialogScrollsAndHidesItsRowsButtons) {
    // Twelve parts and eight sentences make the body overflow.
    data = prepared(12, 8);
    const render::Rect rect = drawn();
    // The dialog is the 460 of visible body plus 87.
    EXPECT_EQ(rect.height, 460 + 87);
    const render::Rect area = ImportDialog::body_area(rect);
    ASSERT_GT(dialog.body.content, dialog.body.visible);
    // A wheel turn of 100 inside the body scrolls it by exactly 100, which is well within the
    // overflowing content.
    play(dialog, fixture.model(), rect, {wheel(area.x + 50, area.y + 50, 0, 100)});
    EXPECT_EQ(dialog.body.offset, 100);
    // Part 0's button now lies above the body: a click there reaches nothing.
    const render::Rect hidden = dialog.choose_box(rect, 0);
    ASSERT_LT(hidden.bottom(), area.y);
    // A click on a button scrolled out of the body is dropped, even though its box can still be
    // computed.
    EXPECT_TRUE(click(rect, hidden).empty());
}

TEST_F(ImportDialogTest, WithoutAnImportOnlyClosingWorks) {
    // With no data, the dialog has nothing to show or import.
    data.reset();
    // Placed without drawing first, since there is nothing to measure.
    const render::Rect rect = dialog.place(content);
    views::testing::TestFrame frame(1000, 900);
    dialog.draw(fixture.model(), frame.painter, rect);
    EXPECT_TRUE(frame.instances.empty());
    // Enter and Escape both just close the overlay, with no ImportChoice.
    EXPECT_THAT(play(dialog, fixture.model(), rect, {key(views::Key::Enter)}), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(play(dialog, fixture.model(), rect, {key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
}

TEST_F(ImportDialogTest, ImportButtonExplainsItself) {
    const render::Rect rect = drawn();
    const render::Rect box = dialog.primary_box(rect);
    // Probes just inside the primary button's top-left corner.
    const views::HoverHelp help = dialog.hover_help(fixture.model(), rect, box.x + 2, box.y + 2);
    EXPECT_EQ(help.title, "Import");
    EXPECT_EQ(help.manual_anchor, "importing-projects#what-comes-across");
    EXPECT_EQ(help.pointer, views::PointerShape::Hand);
}

TEST_F(ImportDialogTest, AShortenedSoundOrNameShowsWholeInTheHoverHelp) {
    // Far longer than a choose button can show, so the button draws it shortened.
    const std::string sound = "Nothing plays its notes, since the file asked for a sound no library here holds";
    data->rows[1].label = sound;
    const render::Rect rect = drawn();
    const render::Rect button = dialog.choose_box(rect, 1);
    // A point inside row 1's choose button.
    const views::HoverHelp help = dialog.hover_help(fixture.model(), rect, button.x + 20, button.y + 14);
    EXPECT_EQ(help.title, sound);
    EXPECT_EQ(help.pointer, views::PointerShape::Hand);
    // A sound shown whole needs none.
    const render::Rect first = dialog.choose_box(rect, 0);
    // Row 0's short "Synth Drums" label fits, so its help has no title.
    EXPECT_FALSE(dialog.hover_help(fixture.model(), rect, first.x + 20, first.y + 14).title);
}

}  // namespace import_dialog_test
}  // namespace morvalet::dialogs
