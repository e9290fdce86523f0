/*
 * Drives BrowserView's pointer, key, IME, drag and hover handlers through BrowserFixture, whose
 * run feeds a sequence of events and returns the actions they pushed. Coordinates follow the
 * fixture's 208 by 600 pane with the library link: header above y 36, tabs from y 40 to 60, load
 * button from 69 and link from 97 on the Samples tab, and 24 px list rows from 125 reached through
 * row_y. View state carries over between run calls within a test, so each step builds on the ones
 * before.
 */
#include <gtest/gtest.h>

#include "views/browser/browser_fixture_for_tests.hpp"

namespace morvalet::browser {
namespace input_test {

using namespace browser::testing;
using namespace views::testing;
using studio::Action;
using Texts = std::vector<std::string>;

views::KeyEvent press_key(views::Key k) { return views::testing::key(k); }
views::KeyEvent press_key(char32_t c) { return views::testing::key(c); }

struct Browser : ::testing::Test, BrowserFixture {
    // Fails unless exactly one action was pushed. std::get throws if that action is not GoToPlace,
    // which also fails the test.
    const studio::Selection& pushed(const std::vector<Action>& actions) {
        EXPECT_EQ(actions.size(), 1u);
        return std::get<Action::GoToPlace>(actions.at(0).value).place;
    }
};

// press(100, 50) lands on the second tab (x 69 to 133), Project, and press(30, 50) on the first,
// Samples.
TEST_F(Browser, ATabPressShowsItsListFromTheTopKeepingTheSearch) {
    view.state.search.text = "a";
    view.state.offset = 40;
    view.state.hover = 2;
    // Switching tabs pushes no action, and the release after it pushes none either.
    EXPECT_TRUE(run({press(100, 50), release(100, 50)}).empty());
    EXPECT_EQ(view.state.tab, views::BrowserTab::Project);
    EXPECT_EQ(view.state.offset, 0);
    EXPECT_FALSE(view.state.hover);
    EXPECT_EQ(view.state.search.text, "a");
    // The tab already shown still goes back to the top.
    view.state.offset = 30;
    run({press(100, 50)});
    EXPECT_EQ(view.state.tab, views::BrowserTab::Project);
    EXPECT_EQ(view.state.offset, 0);
    run({press(30, 50)});
    EXPECT_EQ(view.state.tab, views::BrowserTab::Samples);
}

TEST_F(Browser, AClickOnAProjectRowSelectsItsTrackOrClipAlone) {
    view.state.tab = views::BrowserTab::Project;
    fixture.base.selection.editor_clip = beat;
    fixture.base.selection.grid = 5;
    fixture.base.selection.strength = 50;
    fixture.base.selection.tracks = {drums, vocal};
    fixture.base.selection.notes = {note_c4};

    // Per the fixture's project, row 0 is the Keys track. The prior notes and tracks must be gone,
    // while the grid and editor clip stay.
    const studio::Selection track = pushed(run({press(100, row_y(0))}));  // Keys
    EXPECT_EQ(track.tracks, studio::IdSet{keys});
    EXPECT_TRUE(track.clips.empty());
    EXPECT_TRUE(track.notes.empty());
    EXPECT_EQ(track.editor_clip, beat);
    EXPECT_EQ(track.grid, 5);
    EXPECT_EQ(track.strength, 100);

    const studio::Selection clip = pushed(run({press(100, row_y(5))}));  // Take 1 on Vocal
    EXPECT_EQ(clip.tracks, studio::IdSet{vocal});
    EXPECT_EQ(clip.clips, studio::IdSet{take});
    EXPECT_EQ(clip.editor_clip, beat);

    // A double click opens a clip of notes, not one of audio.
    EXPECT_EQ(pushed(run({press(100, row_y(1), 2)})).editor_clip, chords);
    EXPECT_EQ(pushed(run({press(100, row_y(5), 2)})).editor_clip, beat);

    // Below the last row, and in the footer, nothing is selected.
    EXPECT_TRUE(run({press(100, row_y(8)), press(100, 580)}).empty());
}

TEST_F(Browser, HoverFollowsThePointerOverTheShownRows) {
    view.state.tab = views::BrowserTab::Project;
    // Hover is set on move alone, with no press.
    run({move(100, row_y(3))});
    EXPECT_EQ(view.state.hover, 3u);
    run({move(100, row_y(8))});
    EXPECT_FALSE(view.state.hover);
    run({move(100, row_y(2)), leave(100, row_y(2))});
    EXPECT_FALSE(view.state.hover);
    // The rows are the filtered ones: "drums" leaves Drums and Beat.
    view.state.search.text = "drums";
    run({move(100, row_y(1))});
    EXPECT_EQ(view.state.hover, 1u);
    run({move(100, row_y(2))});
    EXPECT_FALSE(view.state.hover);
}

TEST_F(Browser, ADoubleClickOnASamplePlacesIt) {
    // The first press and release are a single click and only record the press; the second press,
    // with two clicks, places the sample.
    const auto actions = run({press(100, row_y(0)), release(100, row_y(0)), press(100, row_y(0), 2)});
    ASSERT_THAT(actions, ActionsAre(Texts{"Command sample.place sample"}));
    const auto& place = std::get<Action::CommandWithArgument>(actions[0].value);
    EXPECT_EQ(std::get<studio::CommandArgument::SamplePlacement>(place.argument.value).recording, recording());
    // Not below the rows.
    EXPECT_TRUE(run({press(100, row_y(1), 2)}).empty());
}

TEST_F(Browser, AMoveOfMoreThanFourPixelsBeginsOneDrag) {
    const float y = row_y(0);
    // Both moves are exactly 4 px from the press, which is not more than the threshold, so no drag
    // starts.
    EXPECT_TRUE(run({press(100, y), move(104, y), move(100, y + 4)}).empty());
    EXPECT_FALSE(view.state.dragging);
    // (103, y + 3) is about 4.24 px away and starts the drag; the two moves after it push nothing
    // more.
    const auto actions = run({move(103, y + 3), move(140, y + 50), move(150, y + 80)});
    ASSERT_THAT(actions, ActionsAre(Texts{"SampleDrag Take 1"}));
    EXPECT_EQ(std::get<Action::SampleDrag>(actions[0].value).drag.recording, recording());
    EXPECT_TRUE(view.state.dragging);
    // The release ends it; the next press starts afresh.
    run({release(150, y + 80)});
    EXPECT_FALSE(view.state.pressed_sample);
    EXPECT_FALSE(view.state.dragging);
    // After the release no press is held, so even a long move starts nothing.
    EXPECT_TRUE(run({move(100, y + 20)}).empty());
    EXPECT_THAT(run({press(100, y), move(100, y + 20)}), ActionsAre(Texts{"SampleDrag Take 1"}));
}

TEST_F(Browser, ADoubleClickThenAMovePlacesAndDrags) {
    const float y = row_y(0);
    // The placement comes from the press and the drag from the move, in that order.
    EXPECT_THAT(run({press(100, y), release(100, y), press(100, y, 2), move(100, y + 10)}),
                ActionsAre(Texts{"Command sample.place sample", "SampleDrag Take 1"}));
}

TEST_F(Browser, ACancelledDragForgetsThePress) {
    const float y = row_y(0);
    run({press(100, y)});
    ASSERT_TRUE(view.state.pressed_sample);
    views::Actions actions;
    // The drag is cancelled directly, not through a release event.
    view.drag_ended(model(), actions);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(view.state.pressed_sample);
    EXPECT_TRUE(run({move(100, y + 30)}).empty());
    // A press beside the rows holds no sample.
    EXPECT_TRUE(run({press(100, row_y(3)), move(100, row_y(6))}).empty());
}

TEST_F(Browser, TheLoadButtonAndTheLinkActOnAReleaseInsideAfterAPressInside) {
    // y 80 lies inside the load button, which spans y 69 to 93.
    EXPECT_THAT(run({move(100, 80), press(100, 80), release(100, 80)}),
                ActionsAre(Texts{"Command project.import-audio"}));
    EXPECT_TRUE(view.state.import_button.hovered);
    EXPECT_FALSE(view.state.import_button.pressed);
    // A press inside with a release outside does nothing, and the outside release also clears the
    // button's hover.
    EXPECT_TRUE(run({press(100, 80), release(100, 300)}).empty());
    EXPECT_FALSE(view.state.import_button.hovered);
    // A press outside with a release inside does nothing either.
    EXPECT_TRUE(run({press(100, 300), release(100, 80)}).empty());

    view.library_page = "https://samples.example/library";
    // y 108 lies inside the link, which spans y 97 to 121.
    EXPECT_THAT(run({press(100, 108), release(100, 108)}),
                ActionsAre(Texts{"OpenPath https://samples.example/library"}));
    run({move(100, 108)});
    EXPECT_TRUE(view.state.library_link.hovered);
    run({leave(100, 108)});
    EXPECT_FALSE(view.state.library_link.hovered);
    // A build without the page's address offers no link: the list takes
    // its place.
    view.library_page.clear();
    // Without the link the list starts at 97, so y 108 falls on list space; whatever it pushes, it
    // must not open a page.
    for (const std::string& action : views::testing::describe_all(run({press(100, 108), release(100, 108)})))
        EXPECT_EQ(action.find("OpenPath"), std::string::npos) << action;
    EXPECT_FALSE(view.state.library_link.hovered);
    // The Project tab has neither.
    view.state.tab = views::BrowserTab::Project;
    // On the Project tab the list starts at 69, so y 80 is a track row and the press selects it.
    EXPECT_TRUE(run({press(100, 80), release(100, 80)}).size() == 1u);  // a track row there
    EXPECT_FALSE(view.state.import_button.pressed);
}

TEST_F(Browser, TheWheelScrollsOnlyAListLongerThanItsRoom) {
    // One sample in 451 px: nothing to scroll.
    run({move(100, row_y(0)), wheel(100, 300, 0, 40)});
    EXPECT_EQ(view.state.offset, 0);
    add_recordings(24);  // 25 rows of 24 px: 600 in 451
    run({wheel(100, 300, 0, 40)});
    EXPECT_EQ(view.state.offset, 40);
    run({wheel(100, 300, 0, 1000)});
    // 25 rows of 24 px are 600 px; 600 − 451 gives the maximum offset of 149.
    EXPECT_EQ(view.state.offset, 149);
    // A NaN step is dropped and leaves the offset where it was.
    run({wheel(100, 300, 0, std::numeric_limits<float>::quiet_NaN())});
    EXPECT_EQ(view.state.offset, 149);
    // Outside the list the wheel does nothing.
    run({wheel(100, 50, 0, -100), wheel(100, 590, 0, -100)});
    EXPECT_EQ(view.state.offset, 149);
    // Scrolled rows are hit where they are drawn.
    run({move(100, 130)});
    EXPECT_EQ(view.state.hover, 6u);  // (130 − 125 + 149) / 24
    run({wheel(100, 300, 0, -500)});
    EXPECT_EQ(view.state.offset, 0);
    // The wheel clears hover, since the rows have moved under the pointer.
    EXPECT_FALSE(view.state.hover);
}

TEST_F(Browser, TheSearchFieldTakesKeysWhileFocused) {
    views::Actions actions;
    EXPECT_FALSE(view.key(model(), press_key(U'a'), actions));
    EXPECT_FALSE(view.ime(model(), typed("a"), actions));
    // y 18 lies in the header, so the press focuses the search.
    run({press(100, 18)});
    EXPECT_TRUE(view.state.search_focused);
    EXPECT_TRUE(view.ime(model(), typed("Take"), actions));
    EXPECT_EQ(view.state.search.text, "Take");
    view.state.hover = 0;
    EXPECT_TRUE(view.key(model(), press_key(views::Key::Backspace), actions));
    EXPECT_EQ(view.state.search.text, "Tak");
    EXPECT_FALSE(view.state.hover);
    // Tab is never taken, even while the field has focus.
    EXPECT_FALSE(view.key(model(), press_key(views::Key::Tab), actions));
    // Escape empties the search first, then leaves the field.
    EXPECT_TRUE(view.key(model(), press_key(views::Key::Escape), actions));
    EXPECT_EQ(view.state.search.text, "");
    EXPECT_TRUE(view.state.search_focused);
    EXPECT_TRUE(view.key(model(), press_key(views::Key::Escape), actions));
    EXPECT_FALSE(view.state.search_focused);
    // Enter leaves it too, keeping the text; a press below the header as well.
    run({press(100, 18)});
    view.ime(model(), typed("x"), actions);
    EXPECT_TRUE(view.key(model(), press_key(views::Key::Enter), actions));
    EXPECT_FALSE(view.state.search_focused);
    EXPECT_EQ(view.state.search.text, "x");
    // The second press is inside the pane but below the header, so it drops focus.
    run({press(100, 18), press(100, 300)});
    EXPECT_FALSE(view.state.search_focused);
    EXPECT_FALSE(view.key(model(), press_key(U'y'), actions));
    // Losing the keyboard focus leaves the field.
    run({press(10, 18)});  // on the magnifier: still the field
    EXPECT_TRUE(view.state.search_focused);
    view.hover_changed(false, actions);
    EXPECT_FALSE(view.state.search_focused);
    // Leaving the pane resets the field without pushing any action.
    EXPECT_TRUE(actions.empty());
}

TEST_F(Browser, TheSearchFiltersWhatIsUnderThePointer) {
    add_recordings(2);  // Take 1, Loop 1, Loop 2
    view.state.search.text = " LOOP 2 ";
    // The filter drops Take 1 and Loop 1, so Loop 2 becomes row 0. This relies on matching that
    // ignores case and surrounding blanks.
    EXPECT_THAT(run({press(100, row_y(0)), move(100, row_y(0) + 10)}), ActionsAre(Texts{"SampleDrag Loop 2"}));
}

TEST_F(Browser, HoverHelpNamesWhatIsUnderThePointer) {
    fixture.shortcuts.keys["project.import-audio"] = {"Ctrl", "I"};
    const studio::ViewModel m = model();
    using Shape = views::PointerShape;
    // The header gives only a text pointer, with no title.
    EXPECT_EQ(view.hover_help(m, pane, 100, 18), views::HoverHelp{.pointer = Shape::Text});
    EXPECT_EQ(view.hover_help(m, pane, 100, 50).pointer, Shape::Hand);
    EXPECT_FALSE(view.hover_help(m, pane, 100, 50).title);

    const views::HoverHelp load = view.hover_help(m, pane, 100, 80);
    EXPECT_EQ(load.title, "Load audio files");
    EXPECT_EQ(load.keys, (Texts{"Ctrl", "I"}));
    EXPECT_EQ(load.manual_anchor, "samples#import");
    // The anchor is the load button's rectangle: x 8, y 36 + 33, width 208 − 16.
    EXPECT_EQ(load.anchor, (Rect{8, 69, 192, 24}));
    EXPECT_EQ(load.pointer, Shape::Hand);

    const views::HoverHelp link = view.hover_help(m, pane, 100, 108);
    EXPECT_EQ(link.title, "Morvalet sample library");
    EXPECT_EQ(link.manual_anchor, "samples#what-is-a-sample");
    EXPECT_TRUE(link.keys.empty());

    const views::HoverHelp sample = view.hover_help(m, pane, 100, row_y(0));
    EXPECT_EQ(sample.title, "Take 1");
    EXPECT_EQ(sample.description, "Drag it onto a track to place it there. Double-click places it at the playback "
                                  "cursor, on the selected audio track or a new one.");
    EXPECT_EQ(sample.anchor, (Rect{0, 125, 208, 24}));
    // Empty list space below the single sample gives arrow help, which is expected to equal a
    // default HoverHelp.
    EXPECT_EQ(view.hover_help(m, pane, 100, row_y(1)), views::HoverHelp{});

    view.state.tab = views::BrowserTab::Project;
    // Project row 7 exists and gets a hand with no text; row 8 lies past the last row.
    EXPECT_EQ(view.hover_help(m, pane, 100, row_y(7)), views::HoverHelp{.pointer = Shape::Hand});
    EXPECT_EQ(view.hover_help(m, pane, 100, row_y(8)), views::HoverHelp{});
}

}  // namespace input_test
}  // namespace morvalet::browser
