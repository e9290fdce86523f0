/*
 * Tests three interface requests on an InterfaceFixture. Select all is checked across focus and
 * editor clip; the bookmarks menu is checked for its empty entry, its anchor and its newest-first
 * order. Note input is checked for the order in which views are offered the command and what is
 * left queued.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "versioning/ideas.hpp"

namespace morvalet::studio {
namespace interface_requests_test {

// Only with the focus on "editor" and the editor on a notes clip does select all pick that clip's
// notes, leaving the clip selection as it was. Any other focus, no focus, or an audio clip in the
// editor selects every clip and no notes.
TEST(SelectAll, TheEditorsNotesOnlyWhileItHasTheFocusOnANotesClip) {
    testing::InterfaceFixture state;
    auto& studio = *state.ui->studio;
    const auto chords = state.clip_named("Chords");
    const auto take = state.clip_named("Take");
    // One note is added to Chords so that a notes selection has something to hold.
    ASSERT_TRUE(studio.apply_edit(command::edit::AddNoteToClip{chords, {rational::exact(0, 1), rational::exact(1, 1)}}));
    const auto& notes = *studio.song()->contents.at(studio.song()->clips.at(chords).content).notes();
    ASSERT_EQ(notes.size(), 1u);
    IdSet every_clip;
    for (const auto& [id, clip] : studio.song()->clips) every_clip.insert(id);

    struct Case {
        const char* name;
        std::optional<std::string> focus;
        model::ObjectId editor_clip;
        IdSet clips;
        IdSet notes;
    };
    const Case cases[] = {
        {"the editor on an audio clip", "editor", take, every_clip, {}},
        {"the editor on a notes clip", "editor", chords, {take}, {notes.begin()->first}},
        {"another pane on a notes clip", "arrangement", chords, every_clip, {}},
        {"no focus", std::nullopt, chords, every_clip, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.fixture.window_services.focus = c.focus;
        InterfacePlace place;
        place.editor_clip = c.editor_clip;
        place.tracks = {state.track_named("Voice")};
        place.clips = {take};
        // Grid and tracks are set only to check that select all leaves every other field as it
        // was.
        place.grid = 5;
        state.ui->place = place;
        state.ui->select_all();
        InterfacePlace expected = place;
        expected.clips = c.clips;
        expected.notes = c.notes;
        EXPECT_EQ(state.ui->place, expected);
    }
}

TEST(ShowBookmarks, ANewestFirstMenuAtTheWindowsMiddle) {
    testing::InterfaceFixture state;
    auto& window = state.fixture.window_services;
    // Anchor traced: x is 10 + 800 / 2 = 410 and y is 20 + 40 = 60, a 1 by 1 point.
    state.ui->window = render::Rect{10, 20, 800, 600};
    state.ui->show_bookmarks();
    ASSERT_EQ(window.menus.size(), 1u);
    ASSERT_EQ(window.menus[0].entries.size(), 1u);
    EXPECT_EQ(window.menus[0].entries[0].label, "No bookmarks yet: press B where the song sounds right");
    // With no bookmarks, the menu holds one entry, the bookmark-none text, which has no action to
    // run.
    EXPECT_FALSE(window.menus[0].entries[0].action);
    EXPECT_EQ(window.menus[0].anchor, (render::Rect{410, 60, 1, 1}));

    // Names three versions, A, B and C in turn, which get indexes 0, 1 and 2.
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(versioning::name_version(*state.ui->studio->history(), name, state.fixture.wall_ms));
    state.ui->show_bookmarks();
    ASSERT_EQ(window.menus.size(), 2u);
    const auto& entries = window.menus[1].entries;
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& entry : entries) {
        ASSERT_TRUE(entry.action);
        const auto& run = std::get<Action::CommandWithArgument>(entry.action->value);
        EXPECT_EQ(run.id, "history.try-again-from");
        shown.emplace_back(entry.label,
                           std::to_string(std::get<CommandArgument::Bookmark>(run.argument.value).index));
        EXPECT_EQ(entry.description, "Just now");
    }
    // Shown newest first, from C with index 2 down to A with index 0, each described as just made.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"C", "2"}, {"B", "1"}, {"A", "0"}}));
}

// Views are offered the command in name order a, b, c: a does not take it and b does, so c is
// never offered, and b's pushed action stays in actions.
TEST(ToggleNoteInput, OfferedToTheViewsInNameOrderUntilOneTakesIt) {
    testing::InterfaceFixture state;
    state.add_view("c", false, false).takes = {"note-input.toggle"};
    auto& b = state.add_view("b", false, false);
    b.takes = {"note-input.toggle"};
    b.push = {Action{Action::Window{3}}};
    state.add_view("a", false, false).takes = {"view.zoom-in"};
    state.ui->toggle_note_input();
    EXPECT_EQ(*state.log, (std::vector<std::string>{"a offered note-input.toggle", "b offered note-input.toggle"}));
    ASSERT_EQ(state.ui->actions.size(), 1u) << "what the view queued waits for the next performing";

    // When no view takes the command, nothing is queued, the place is unchanged and no status is
    // given.
    testing::InterfaceFixture none;
    none.add_view("a", false, false);
    const InterfacePlace before = none.ui->place;
    none.ui->toggle_note_input();
    EXPECT_TRUE(none.ui->actions.empty());
    EXPECT_EQ(none.ui->place, before);
    EXPECT_TRUE(none.status().empty());
}

}  // namespace interface_requests_test
}  // namespace morvalet::studio
