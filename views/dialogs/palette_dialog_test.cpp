/*
 * Tests the command palette from several sides: which rows a query keeps, the command rows and
 * their group icons, where the dialog is placed and how tall it is, keyboard selection that wraps
 * and scrolls, wheel scrolling with a carried remainder, the pointer, the footer's count words,
 * the lit row, and knob rows that run their own edit. Each fixture test drives one PaletteDialog
 * over four commands through `play`, which feeds the steps to the dialog inside the rect that
 * `place` gives and collects the actions. After each run the tests read the dialog's public
 * `selected`, `first_visible`, `wheel_remainder` and `query` directly, so steps in one test build
 * on the state left by the earlier ones.
 */
#include "views/dialogs/palette_dialog.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "commands/edit_command.hpp"
#include "render/icons.hpp"
#include "views/dialogs/query_words.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace palette_dialog_test {

using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using Lines = std::vector<std::string>;

// The window content that every fixture test places the dialog in.
constexpr render::Rect content{0, 0, 1000, 700};

// The five message ids of the command palette, in the order PaletteTexts takes them.
studio::PaletteTexts command_texts() {
    return {"palette-placeholder", "palette-no-match", "palette-count", "palette-count-more", "palette-run"};
}

// Each entry is id, label and group; the last one has a German label and group, so lower-casing of
// "Ü" gets a case.
std::vector<studio::PaletteRow> four_commands() {
    return palette_rows(std::vector<studio::PaletteEntry>{{"transport.toggle", "Play or stop", "Transport"},
                                                          {"track.add.synth", "Add synth track", "Track"},
                                                          {"view.browser", "Show or hide the browser", "View"},
                                                          {"view.overview", "Übersicht", "Ansicht"}});
}

// Rows "Command 0" … in the group "Numbered", running "numbered.<i>".
std::vector<studio::PaletteRow> numbered(std::size_t count) {
    // Built through palette_rows like the real command rows, so these rows also carry no action of
    // their own.
    std::vector<studio::PaletteEntry> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back({"numbered." + std::to_string(i), "Command " + std::to_string(i), "Numbered"});
    return palette_rows(entries);
}

// A row's label and group are joined with one space before matching, so a word can match in either
// part but not across the join.
TEST(PaletteMatches, RowsStayWhenTheirNameAndGroupHoldEveryWord) {
    const auto rows = four_commands();
    // A few cases traced: "or" keeps "play or stop" and "show or hide…"; "view show" keeps row 2
    // through its group "view"; "synthtrack" keeps nothing because the text is "add synth track
    // track"; "e t" keeps rows 2 and 3, the only texts holding both letters; "über view" keeps
    // nothing because row 3's group is "ansicht".
    const std::pair<std::string, std::vector<std::size_t>> cases[] = {
        {"", {0, 1, 2, 3}},      {" \t ", {0, 1, 2, 3}},   {"PLAY", {0}},          {"synth ADD", {1}},
        {"add  synth", {1}},     {"or", {0, 2}},           {"view show", {2}},     {"stop transport", {0}},
        {"synthtrack", {}},      {"ÜBER", {3}},            {"über view", {}},      {"e t", {2, 3}},
        {"k s", {1}},            {"synth\u3000track", {1}},  // an input method's wide space parts words too
        {"xylophone", {}},       {"stop track", {}},       // a word in neither the label nor the group
    };
    // The query is streamed with a failure, so a broken case names itself.
    for (const auto& [query, kept] : cases) EXPECT_EQ(palette_matches(rows, query), kept) << query;
    // Tabs and runs of spaces part words without leaving empty ones, and each word comes back
    // lower-cased.
    EXPECT_EQ(query_words(" Add\tSYNTH "), (Lines{"add", "synth"}));
}

TEST(PaletteRows, CommandsRunThemselvesAndGroupsHaveTheirIcons) {
    const auto rows = four_commands();
    // A command row has no action and is not marked shown; choosing it runs its command id.
    EXPECT_FALSE(rows[0].action);
    EXPECT_FALSE(rows[0].shown);
    EXPECT_EQ(rows[1].command_id, "track.add.synth");

    // The project, history and idea groups share one icon, and the note-input and note groups
    // share another, different one.
    const render::Icon* project = group_icon("project.save");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(group_icon("history.undo"), project);
    EXPECT_EQ(group_icon("idea.back-to-song"), project);
    EXPECT_EQ(group_icon("note-input.toggle"), group_icon("note.quantize"));
    EXPECT_NE(group_icon("note.quantize"), nullptr);
    EXPECT_NE(group_icon("note.quantize"), project);
    EXPECT_EQ(group_icon("transport.toggle"), &render::icons::play);
    EXPECT_NE(group_icon("device.knob"), nullptr);
    EXPECT_EQ(group_icon("transport"), &render::icons::play);  // an id without a "." is all group
    // Groups with no icon, and the empty id, give a null icon.
    for (const char* id : {"settings.change", "process.cancel", ""}) EXPECT_EQ(group_icon(id), nullptr) << id;
}

struct PaletteTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    // Every test starts from a fresh dialog over the four commands.
    PaletteDialog dialog{four_commands(), command_texts()};

    // Placed again on each call, so the rect follows the current matches and rows.
    render::Rect rect() { return dialog.place(content); }
    std::vector<studio::Action> run(std::initializer_list<views::testing::Step> steps) {
        return play(dialog, fixture.model(), rect(), steps);
    }
    // The middle of the `shown`-th drawn row.
    std::pair<float, float> row_point(std::size_t shown) {
        const render::Rect r = rect();
        // The first row starts 49 px below the dialog's top, and each row is 32 px (row_height);
        // adding 16 gives the middle of the row.
        return {r.x + r.width / 2, r.y + 49 + 32 * static_cast<float>(shown) + 16};
    }
};

TEST_F(PaletteTest, IsPlacedBelowTheTopAndSizedByTheMatches) {
    // The width is 640, centred in 1000: (1000 − 640) / 2 = 180. The top is 96 below the content.
    // The height is 82 plus 32 for each of the 4 matches, which is 210.
    EXPECT_EQ(rect(), (render::Rect{180, 96, 640, 82 + 4 * 32}));
    // A narrow content gives 300 − 32 = 268 wide at 10 + 16 = 26, and 20 + 96 = 116 down; the
    // height stays 210 although the content is only 50 tall.
    EXPECT_EQ(dialog.place({10, 20, 300, 50}), (render::Rect{26, 116, 268, 210}));  // not limited by the height
    dialog.rows = numbered(15);
    // There are 15 matches, but only rows_shown (10) count toward the height: 82 + 320.
    EXPECT_EQ(rect().height, 82 + 10 * 32);
    run({views::testing::typed("nothing like it")});
    // With no match the height is 142, which is 60 more than the bare 82.
    EXPECT_EQ(rect().height, 142);
    // A content narrower than the 32 px margins gives a width of 0, not a negative one.
    EXPECT_EQ(dialog.place({0, 0, 20, 300}).width, 0);
}

TEST_F(PaletteTest, TypingNarrowsTheRowsAndEnterClosesBeforeRunningTheSelectedOne) {
    run({key(views::Key::ArrowDown)});
    EXPECT_EQ(dialog.selected, 1u);
    EXPECT_TRUE(run({views::testing::typed("o")}).empty());
    // Typing gives no action and moves the selection back to the first match.
    EXPECT_EQ(dialog.selected, 0u);  // a new query starts at its first match
    // Only "play or stop" and "show or hide the browser" hold an "o".
    EXPECT_EQ(dialog.matching_rows(), (std::vector<std::size_t>{0, 2}));
    run({key(views::Key::ArrowDown)});
    // Selection 1 among the matches {0, 2} is row 2, so Enter closes the palette first and then
    // runs view.browser.
    EXPECT_THAT(run({key(views::Key::Enter)}), ActionsAre(Lines{"Overlay closed", "Command view.browser"}));

    // A deleted character changes the query too.
    run({key(views::Key::ArrowDown), key(views::Key::Backspace)});
    // Backspace empties the query, which counts as a change, so the selection set to 1 by the
    // arrow goes back to 0.
    EXPECT_EQ(dialog.selected, 0u);
    EXPECT_EQ(dialog.query.text, "");
}

TEST_F(PaletteTest, WithNothingMatchingEnterDoesNothingAndEscapeCloses) {
    run({views::testing::typed("zzz")});
    EXPECT_TRUE(dialog.matching_rows().empty());
    // With no matches there is nothing to run or move to, so the selection stays 0 and no action
    // comes out.
    EXPECT_TRUE(run({key(views::Key::Enter), key(views::Key::ArrowDown), key(views::Key::ArrowUp)}).empty());
    EXPECT_EQ(dialog.selected, 0u);
    EXPECT_THAT(run({key(views::Key::Escape)}), ActionsAre(Lines{"Overlay closed"}));
    // Zero matches takes the plural words.
    EXPECT_EQ(dialog.count_words(fixture.model(), 0), "commands");
}

// Moving the selection scrolls only as far as needed to keep it among the rows_shown (10) visible
// rows.
TEST_F(PaletteTest, UpAndDownWrapAndTheShownRowsFollow) {
    dialog.rows = numbered(15);
    struct Step {
        views::Key key;
        std::size_t selected, first_visible;
    };
    // Up from 0 wraps to 14 and scrolls to 14 − 10 + 1 = 5; down from 14 wraps to 0 at the top; 13
    // is still in view, so the view stays at 5.
    const Step steps[] = {
        {views::Key::ArrowUp, 14, 5},  // from the first to the last, shown as the tenth
        {views::Key::ArrowDown, 0, 0},
        {views::Key::ArrowUp, 14, 5},   {views::Key::ArrowUp, 13, 5},
    };
    for (const Step& step : steps) {
        run({key(step.key)});
        EXPECT_EQ(dialog.selected, step.selected);
        EXPECT_EQ(dialog.first_visible, step.first_visible);
    }
    dialog.selected = dialog.first_visible = 0;
    // Ten downs reach 10, one past the view 0–9, so the view moves by one to 1; ten ups return to
    // 0 and scroll back to the top.
    for (int i = 0; i < 10; ++i) run({key(views::Key::ArrowDown)});
    EXPECT_EQ(dialog.selected, 10u);
    EXPECT_EQ(dialog.first_visible, 1u);
    for (int i = 0; i < 10; ++i) run({key(views::Key::ArrowUp)});
    EXPECT_EQ(dialog.selected, 0u);
    EXPECT_EQ(dialog.first_visible, 0u);
}

// The wheel delta builds up in logical px, and each whole 32-px row moves first_visible by one.
TEST_F(PaletteTest, TheWheelScrollsWholeRowsWithinTheMatchesAndLeavesTheSelection) {
    dialog.rows = numbered(15);
    dialog.selected = 3;
    const auto [x, y] = row_point(0);
    struct Step {
        float delta;
        std::size_t first_visible;
        float remainder;
    };
    // Traced: 20 is kept as 20; 20 + 20 = 40 is one row with 8 left; 8 + 100 = 108 is three rows
    // (4) with 12 left; 12 + 64 = 76 would reach 6, but 15 − 10 = 5 is the limit, and 12 is still
    // what is left; 12 − 50 = −38 is one row up with −6 left; −6 − 1000 = −1006 is 31 rows up with
    // −14 left, stopped at 0.
    const Step steps[] = {
        {20, 0, 20}, {20, 1, 8},   // small turns add up to a whole row
        {100, 4, 12}, {64, 5, 12},  // no further than the last ten rows
        {-50, 4, -6}, {-1000, 0, -14},
    };
    for (const Step& step : steps) {
        run({views::testing::wheel(x, y, 0, step.delta)});
        EXPECT_EQ(dialog.first_visible, step.first_visible) << step.delta;
        EXPECT_FLOAT_EQ(dialog.wheel_remainder, step.remainder) << step.delta;
    }
    // A NaN delta leaves the remainder as it was.
    run({views::testing::wheel(x, y, 0, std::nanf(""))});
    EXPECT_FLOAT_EQ(dialog.wheel_remainder, -14);
    // A huge delta is limited to the last ten rows instead of overflowing the index, and the
    // selection set to 3 never moved.
    run({views::testing::wheel(x, y, 0, 3e38f)});  // far past any index
    EXPECT_EQ(dialog.first_visible, 5u);
    EXPECT_EQ(dialog.selected, 3u);
}

TEST_F(PaletteTest, PointerSelectsOnMoveRunsOnReleaseAndClosesOnAPressOutside) {
    dialog.rows = numbered(15);
    dialog.first_visible = 2;
    // Shown slot 1 with first_visible 2 is match 3.
    const auto [x, y] = row_point(1);
    EXPECT_TRUE(run({views::testing::move(x, y), views::testing::press(x, y)}).empty());
    EXPECT_EQ(dialog.selected, 3u);  // the highlight follows without scrolling
    EXPECT_EQ(dialog.first_visible, 2u);
    // Only the release runs the row: close first, then the command.
    EXPECT_THAT(run({views::testing::release(x, y)}), ActionsAre(Lines{"Overlay closed", "Command numbered.3"}));

    const render::Rect r = rect();
    // Releases over the header (20 px down, above the rows at 49) or left of the dialog run
    // nothing.
    EXPECT_TRUE(run({views::testing::release(x, r.y + 20), views::testing::release(r.x - 1, y)}).empty());
    EXPECT_TRUE(run({views::testing::leave(x, y)}).empty());
    // A press outside the dialog, primary or secondary, only closes it.
    EXPECT_THAT(run({views::testing::press(5, 5)}), ActionsAre(Lines{"Overlay closed"}));
    EXPECT_THAT(run({views::testing::secondary_press(r.right() + 5, y)}), ActionsAre(Lines{"Overlay closed"}));
    // The pointer is a hand over a row and an arrow over the header.
    EXPECT_EQ(dialog.hover_help(fixture.model(), r, x, y).pointer, views::PointerShape::Hand);
    EXPECT_EQ(dialog.hover_help(fixture.model(), r, x, r.y + 20).pointer, views::PointerShape::Arrow);
}

TEST_F(PaletteTest, OnlyDrawnRowsAreUnderThePointer) {
    const render::Rect r = rect();  // four matches
    const float top = r.y + 49;
    // Rows hold their top and left edges, and the last row's bottom edge at top + 128 is outside;
    // anything left of the dialog or above the first row misses.
    const std::pair<std::pair<float, float>, PaletteHit> cases[] = {
        {{r.x, top}, {true, 0}},
        {{r.right() - 0.5f, top + 32 * 3 + 31}, {true, 3}},
        {{r.x - 0.5f, top}, {}},
        {{r.x + 5, top - 0.5f}, {}},
        {{r.x + 5, top + 32 * 4}, {}},
    };
    for (const auto& [point, hit] : cases) EXPECT_EQ(dialog.row_at(r, point.first, point.second), hit) << point.second;
    // Past the matches while scrolled: a slot with no row is not inside.
    dialog.first_visible = 2;
    // Scrolled by 2, shown slot 2 stands for match 4, but only matches 0–3 exist, so the hit keeps
    // index 4 with `inside` false.
    EXPECT_EQ(dialog.row_at(r, r.x + 5, top + 32 * 2 + 1), (PaletteHit{false, 4}));
}

TEST_F(PaletteTest, TheFooterCountsTheMatchesAndSaysWhenThereAreMore) {
    const studio::ViewModel model = fixture.model();
    // One takes the singular; up to rows_shown (10) takes the plain plural; above 10 adds the
    // scroll hint.
    EXPECT_EQ(dialog.count_words(model, 1), "command");
    EXPECT_EQ(dialog.count_words(model, 10), "commands");
    EXPECT_EQ(dialog.count_words(model, 11), "commands, scroll for more");
    // The words come from the texts alone, so a dialog with no rows and the knob message ids
    // counts knobs.
    PaletteDialog knobs({}, {"plugin-knobs-placeholder", "plugin-knobs-no-match", "plugin-knobs-count",
                             "plugin-knobs-count-more", "plugin-knobs-run"});
    EXPECT_EQ(knobs.count_words(model, 1), "knob");
    EXPECT_EQ(knobs.count_words(model, 30), "knobs, scroll for more");
}

TEST_F(PaletteTest, TheSelectedRowIsLitAndNoMatchDrawsNoRows) {
    const render::Theme& theme = fixture.base.theme;
    dialog.selected = 1;
    // Each sample draws into a fresh frame and reads the pixel 6 px left of the dialog's right
    // edge and 4 px below the top of the given shown row.
    const auto pixel_at = [&](std::size_t shown) {
        views::testing::TestFrame frame(1000, 700);
        dialog.draw(fixture.model(), frame.painter, rect());
        // Right of the labels, where no text or key cap is drawn.
        return frame.rasterize().at(static_cast<std::uint32_t>(rect().right() - 6),
                                    static_cast<std::uint32_t>(rect().y + 49 + 32 * static_cast<float>(shown) + 4));
    };
    // Matches when each channel is within 2 of the colour scaled to 0–255.
    const auto near = [](render::testing::Rgba pixel, render::Color color) {
        return std::abs(pixel[0] - color.r * 255) < 3 && std::abs(pixel[1] - color.g * 255) < 3 &&
               std::abs(pixel[2] - color.b * 255) < 3;
    };
    // The selected row is filled with surface_active; the others with surface_raised.
    EXPECT_TRUE(near(pixel_at(1), theme.surface_active));
    EXPECT_TRUE(near(pixel_at(0), theme.surface_raised));
    // With no matches no row is drawn, so the same spot shows the dialog's surface.
    run({views::testing::typed("zzz")});
    EXPECT_TRUE(near(pixel_at(1), theme.surface_raised));

    // A window too small for the dialog draws without failing.
    views::testing::TestFrame frame(10, 10);
    // Placed in a 10×10 window the dialog has zero width; drawing it must still not fail.
    dialog.draw(fixture.model(), frame.painter, dialog.place({0, 0, 10, 10}));
}

TEST_F(PaletteTest, AKnobRowClosesThenDoesItsOwnEdit) {
    const model::ObjectId device{1, 9};
    // Knob rows carry their own Edit action; one is marked shown and one is not, and the second
    // one's edit lists knobs 1 and 2.
    std::vector<studio::PaletteRow> rows = {
        {"Cutoff", "Shown", studio::Action{studio::Action::Edit{command::edit::ChooseKnobsShown{device, {}}}},
         "device.knob", true},
        {"Resonance", "Not shown",
         studio::Action{studio::Action::Edit{command::edit::ChooseKnobsShown{device, {1, 2}}}}, "device.knob", false},
    };
    dialog.rows = std::move(rows);
    // "reso" matches only the second row, so Enter closes the palette and then gives that row's
    // edit, not a command.
    const std::vector<studio::Action> actions = run({views::testing::typed("reso"), key(views::Key::Enter)});
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(studio::describe(actions[0]), "Overlay closed");
    // The edit is the row's own, with its knob list unchanged.
    const auto& edit = std::get<command::edit::ChooseKnobsShown>(std::get<studio::Action::Edit>(actions[1].value).edit);
    EXPECT_EQ(edit.knobs, (std::vector<std::uint32_t>{1, 2}));
}

}  // namespace palette_dialog_test
}  // namespace morvalet::dialogs
