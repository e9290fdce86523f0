/*
 * Unit tests for the view helpers and for the defaults of the View interface. They check pan text
 * at the centre, at both sides, under rounding and for non-finite input. They check grid steps in
 * two metres, the independence of a cloned selection, repitching and its 32-bit ceiling, and clamp
 * with its panic. BareView overrides only draw and pointer, and the last test checks that every
 * other virtual gives its default answer.
 */
#include "views/helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::views {
namespace {

using units::NoteValue;

TEST(ViewHelpers, PanText) {
    // 0.004 and −0.004 round to 0 percent and show "C", whereas 0.006 rounds up to 1. NaN and
    // infinity are treated as centred.
    const std::pair<double, const char*> cases[] = {
        {0, "C"}, {0.004, "C"}, {-0.004, "C"}, {-0.25, "25 L"}, {0.25, "25 R"},
        {1, "100 R"}, {-1, "100 L"}, {NAN, "C"}, {INFINITY, "C"}, {0.006, "1 R"},
    };
    for (const auto& [pan, text] : cases) EXPECT_EQ(pan_text(pan), text) << pan;
}

TEST(ViewHelpers, GridSteps) {
    struct Case {
        std::uint8_t grid;
        NoteValue unit;
        std::uint8_t beats_per_bar;
        std::optional<units::Rational> step;
    };
    auto r = [](std::int64_t n, std::uint64_t d) { return std::optional(rational::exact(n, d)); };
    // Covers both metres for the bar and beat kinds: quarter in 4 gives 4 and 1, eighth in 6 gives
    // 3 and 1/2. Kind 6 ("Off") and the unknown kind 7 both give none.
    const Case cases[] = {
        {0, NoteValue::quarter, 4, r(4, 1)}, {1, NoteValue::quarter, 4, r(1, 1)},
        {0, NoteValue::eighth, 6, r(3, 1)},  {1, NoteValue::eighth, 6, r(1, 2)},
        {2, NoteValue::eighth, 6, r(1, 2)},  {3, NoteValue::quarter, 4, r(1, 4)},
        {4, NoteValue::quarter, 4, r(1, 8)}, {5, NoteValue::eighth, 6, r(1, 3)},
        {6, NoteValue::quarter, 4, std::nullopt}, {7, NoteValue::quarter, 4, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(grid_step(c.grid, c.unit, c.beats_per_bar), c.step) << int(c.grid);
}

TEST(ViewHelpers, SetsNotesAndClamp) {
    Selection selection;
    selection.tracks = {testing::keys, testing::drums};
    selection.editor_clip = testing::chords;
    Selection copy = clone_selection(selection);
    // Inserting into the copy must leave the original at its two tracks.
    copy.tracks.insert(testing::bass);
    EXPECT_EQ(selection.tracks.size(), 2u);
    EXPECT_FALSE(id_sets_equal(selection.tracks, copy.tracks));
    // Expects keys before drums, the order in which the set yields them.
    EXPECT_EQ(ids_of_set(selection.tracks), (std::vector<model::ObjectId>{testing::keys, testing::drums}));
    EXPECT_EQ(clone_id_set(std::optional<IdSet>{}), std::nullopt);

    // Default CopiedNote pitches are 6000, as checked below. Moving by −12 semitones subtracts
    // 1200, so 6000 becomes 4800 and 6400 becomes 5200.
    std::vector<command::CopiedNote> notes(2);
    notes[1].pitch = 6400;
    auto moved = repitch_notes(notes, -12);
    EXPECT_EQ(moved[0].pitch, 4800);
    EXPECT_EQ(moved[1].pitch, 5200);
    EXPECT_EQ(notes[0].pitch, 6000);
    // 6000 + 0x7fffffff×100 is far past the int32 range, so the result saturates at 0x7fffffff.
    EXPECT_EQ(repitch_notes(notes, 0x7fffffff)[0].pitch, 0x7fffffff);

    EXPECT_EQ(clamp(5, 0, 3), 3);
    EXPECT_EQ(clamp(-5, 0, 3), 0);
    // The panic ends the process, so the check runs in a death test and matches the message that
    // names both bounds.
    EXPECT_DEATH(clamp(1, 4, 3), "views::clamp was given 4 above 3");
}

// A view that supplies only what it must answers every default.
struct BareView : View {
    void draw(const ViewModel&, render::Painter&, render::Rect) override {}
    // Acts only on a release, so the scripted press and key below must produce nothing.
    void pointer(const ViewModel&, const PointerEvent& event, render::Rect, Actions& actions) override {
        if (event.kind == PointerKind::Release) actions.push_back({studio::Action::Command{"view.browser"}});
    }
};

TEST(ViewInterface, DefaultsOfABareView) {
    testing::ViewModelFixture fixture;
    studio::ViewModel model = fixture.model();
    BareView bare;
    View& view = bare;
    Actions actions;
    // Each call below goes through the View reference, so these answers are the base class
    // defaults and not BareView's.
    EXPECT_FALSE(view.key(model, testing::key(Key::Enter), actions));
    EXPECT_FALSE(view.ime(model, testing::typed("a"), actions));
    HoverHelp help = view.hover_help(model, {0, 0, 10, 10}, 1, 1);
    EXPECT_EQ(help.title, std::nullopt);
    EXPECT_EQ(help.pointer, PointerShape::Arrow);
    EXPECT_EQ(view.drop_target(model, {0, 0, 10, 10}, 1, 1), std::nullopt);
    view.drag_ended(model, actions);
    EXPECT_EQ(view.saved_place(), std::nullopt);
    view.restore_place({});
    view.hover_changed(true, actions);
    EXPECT_FALSE(view.animating(model, 1.0));
    EXPECT_FALSE(view.musical_typing());
    EXPECT_FALSE(view.wants_raw_keys());
    EXPECT_FALSE(view.raw_key(model, {"KeyZ"}, actions));
    EXPECT_FALSE(view.command(model, "note-input.toggle", actions));
    // None of the default handlers pushed an action.
    EXPECT_TRUE(actions.empty());

    EXPECT_THAT(testing::play(view, model, {0, 0, 10, 10},
                              {testing::press(1, 1), testing::key(U'a'), testing::release(2, 2)}),
                testing::ActionsAre(std::vector<std::string>{"Command view.browser"}));
    // Also checks the fixture itself: six tracks and the built-in dark theme.
    EXPECT_EQ(model.project->tracks.size(), 6u);
    EXPECT_EQ(model.theme, render::theme::builtin(render::ThemeSide::Dark));
}

}  // namespace
}  // namespace morvalet::views
