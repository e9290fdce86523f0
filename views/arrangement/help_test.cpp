/*
 * Tests the arrangement's rename keys, hover help, drop targets and saved places by scripting
 * presses, keys and typed text against the fixture song in an 800 × 400 view. Rename tests open
 * the field with a double press on the keys' name. They then check how each way out of the field
 * (Enter, Escape, Tab, hovering out, a press elsewhere) commits or drops the name, judged by the
 * emitted actions. The hover table walks pointer positions over buttons, clip parts, the ruler and
 * lanes and compares title, description and pointer with localized text. Coordinates assume a
 * track area starting at x 176.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using namespace views::testing;
using studio::Action;
using views::Actions;
using views::Key;
using views::PointerShape;

// The small song in an 800 × 400 view: rows of 64 px from y 36 (keys,
// drums, vocal, band, bass).
struct Help : ::testing::Test {
    ViewModelFixture fixture;
    ArrangementView view;
    const Rect rect{0, 0, 800, 400};

    // Localized text for a message id, to compare against the help the view produces.
    std::string text(std::string_view id) { return localization::format_message(fixture.localizer, id); }
    // Plays the steps against the view in the fixed rect and returns the resulting actions
    // described as strings.
    std::vector<std::string> run(std::initializer_list<Step> steps) { return describe_all(play(view, fixture.model(), rect, steps)); }
    // Gives "sequence name" for the first RenameTrack edit among the actions, or an empty string
    // when there is none; keys' sequence is 2 in these tests.
    std::string renamed(const std::vector<Action>& actions) {
        for (const Action& a : actions)
            if (const auto* e = std::get_if<Action::Edit>(&a.value))
                if (const auto* r = std::get_if<command::edit::RenameTrack>(&e->edit))
                    return fmt::format("{} {}", r->track.sequence, r->name);
        return "";
    }
    void open_rename() { run({press(40, 45, 2)}); }  // a double press on the keys' name
};

TEST_F(Help, RenameTakesEveryKeyAndCommitsATrimmedName) {
    open_rename();
    ASSERT_TRUE(view.rename_field);
    EXPECT_EQ(view.rename_field->text, "Keys");
    EXPECT_EQ(view.rename_field->anchor, 0u);  // all of it selected
    EXPECT_EQ(view.rename_field->caret, 4u);
    EXPECT_TRUE(view.rename_field->focused);

    Actions actions;
    // A letter that would be a shortcut only types.
    EXPECT_TRUE(view.key(fixture.model(), views::testing::key(U'b'), actions));
    // The typed text replaces the fully selected "Keys", so the field holds exactly what was
    // typed, spaces included.
    EXPECT_TRUE(view.ime(fixture.model(), typed(" Bass  "), actions));
    EXPECT_EQ(view.rename_field->text, " Bass  ");
    EXPECT_TRUE(view.key(fixture.model(), views::testing::key(Key::Enter), actions));
    // Enter commits with the surrounding spaces trimmed and closes the field.
    EXPECT_EQ(renamed(actions), "2 Bass");
    EXPECT_FALSE(view.rename_field);
    EXPECT_FALSE(view.key(fixture.model(), views::testing::key(Key::Escape), actions));  // nothing open: not used
    EXPECT_FALSE(view.ime(fixture.model(), typed("x"), actions));
}

TEST_F(Help, EscapeBlankNamesLeavingAndPressesElsewhere) {
    open_rename();
    Actions actions;
    view.ime(fixture.model(), typed("Other"), actions);
    EXPECT_TRUE(view.key(fixture.model(), views::testing::key(Key::Escape), actions));
    EXPECT_FALSE(view.rename_field);
    // Escape discards the typed name and emits nothing.
    EXPECT_TRUE(actions.empty());

    open_rename();
    view.ime(fixture.model(), typed("   "), actions);
    view.key(fixture.model(), views::testing::key(Key::Enter), actions);
    EXPECT_TRUE(actions.empty());  // an all-blank name commits nothing
    EXPECT_FALSE(view.rename_field);

    open_rename();
    view.ime(fixture.model(), typed("Piano"), actions);
    // Hovering in changes nothing; only hovering out commits.
    view.hover_changed(true, actions);
    EXPECT_TRUE(view.rename_field);
    view.hover_changed(false, actions);
    EXPECT_EQ(renamed(actions), "2 Piano");

    // Tab leaves the field as a click elsewhere does.
    open_rename();
    actions.clear();
    view.ime(fixture.model(), typed("Keys"), actions);
    EXPECT_TRUE(view.key(fixture.model(), views::testing::key(Key::Tab), actions));
    EXPECT_EQ(renamed(actions), "2 Keys");
    EXPECT_FALSE(view.rename_field);

    open_rename();
    actions.clear();
    view.ime(fixture.model(), typed("Organ"), actions);
    view.pointer(fixture.model(), press(40, 45), rect, actions);  // its own name: still open
    EXPECT_TRUE(view.rename_field);
    view.pointer(fixture.model(), press(500, 80), rect, actions);
    EXPECT_EQ(renamed(actions), "2 Organ");
    EXPECT_FALSE(view.rename_field);

    // An automation lane takes its press whole: the rename stays open and
    // nothing is committed until a press lands elsewhere.
    fixture.song.automation[{keys, model::ParameterName::builtin("volume")}] = {
        {id(100), {id(100), rational::exact(1, 1), 0}}};
    open_rename();
    actions.clear();
    view.ime(fixture.model(), typed("Lead"), actions);
    // y 120 lies in keys' new automation lane (y 100 to 144), which swallows the press.
    view.pointer(fixture.model(), press(500, 120), rect, actions);
    EXPECT_EQ(renamed(actions), "");
    EXPECT_TRUE(view.rename_field);
    // y 250 lies outside the lane, so this press commits the pending name.
    view.pointer(fixture.model(), press(500, 250), rect, actions);
    EXPECT_EQ(renamed(actions), "2 Lead");
    EXPECT_FALSE(view.rename_field);
}

TEST_F(Help, HoverTable) {
    studio::Playback& playback = fixture.base.playback;
    struct Case {
        const char* what;
        float x, y;
        std::optional<std::string> title;
        std::optional<std::string> description;
        PointerShape pointer;
    };
    // Checks title, description and pointer for one case, labelled by what, and returns the help
    // for further checks.
    auto check = [&](const Case& c) {
        views::HoverHelp help = view.hover_help(fixture.model(), rect, c.x, c.y);
        EXPECT_EQ(help.title, c.title) << c.what;
        EXPECT_EQ(help.description, c.description) << c.what;
        EXPECT_EQ(help.pointer, c.pointer) << c.what;
        return help;
    };
    // Nothing armed: an instrument track's arm speaks of notes, the audio
    // track's of sound.
    check({"keys arm", 55, 63, text("track-arm"), text("track-arm-notes-description"), PointerShape::Hand});
    check({"vocal arm", 55, 191, text("track-arm"), text("track-arm-description"), PointerShape::Hand});
    // Arming vocal and then recording switches only vocal's arm text, first to armed and then to
    // recording.
    playback.armed_track = vocal;
    check({"armed", 55, 191, text("track-armed"), text("track-armed-description"), PointerShape::Hand});
    playback.recording = true;
    views::HoverHelp recording =
        check({"recording", 55, 191, text("track-recording"), text("track-recording-description"), PointerShape::Hand});
    // Vocal's row top is 164, so its arm button is at 14 + 40, 164 + 26.
    EXPECT_EQ(recording.anchor, (Rect{54, 190, 18, 18}));
    EXPECT_EQ(recording.manual_anchor, "samples#record");
    check({"another while recording", 55, 63, text("track-arm"), text("track-arm-notes-description"),
           PointerShape::Hand});

    views::HoverHelp fade =
        check({"fade handle", 220, 182, text("clip-handle-fade-in"), std::nullopt, PointerShape::ResizeHorizontal});
    // The anchor is the 8 × 8 square centred on the pointer.
    EXPECT_EQ(fade.anchor, (Rect{216, 178, 8, 8}));
    check({"level line", 240, 197, text("clip-handle-level"), std::nullopt, PointerShape::ResizeVertical});
    check({"clip body", 200, 80, std::nullopt, std::nullopt, PointerShape::Grab});
    // x 177 is one pixel into the track area and hits a clip's edge rather than its body.
    check({"clip edge", 177, 80, std::nullopt, std::nullopt, PointerShape::ResizeHorizontal});
    check({"volume", 150, 70, text("track-volume"), std::nullopt, PointerShape::ResizeVertical});
    check({"name", 40, 45, std::nullopt, std::nullopt, PointerShape::Arrow});
    check({"ruler top", 300, 5, text("transport-loop"), std::nullopt, PointerShape::ResizeHorizontal});
    check({"lane bottom", 500, 98, std::nullopt, std::nullopt, PointerShape::ResizeVertical});
    check({"add track", 150, 10, text("track-add"), std::nullopt, PointerShape::Hand});

    Actions ignored;  // a clip held
    // A press on the clip body starts a clip move, so the same point now shows Grabbing.
    view.pointer(fixture.model(), press(200, 80), rect, ignored);
    check({"clip body while dragging", 200, 80, std::nullopt, std::nullopt, PointerShape::Grabbing});
    // The drag is cleared before renaming, so only the open field decides the name's pointer.
    view.drag.reset();
    open_rename();
    check({"name while renaming", 40, 45, std::nullopt, std::nullopt, PointerShape::Text});
}

TEST_F(Help, LanesNameTheirParameterWhateverLiesUnder) {
    model::AutomationTarget cutoff{keys_synth, model::ParameterName::builtin("cutoff")};
    model::AutomationTarget volume{vocal, model::ParameterName::builtin("volume")};
    fixture.song.automation[cutoff] = {{id(100), {id(100), rational::exact(1, 1), 1000}}};
    fixture.song.automation[volume] = {{id(101), {id(101), rational::exact(1, 1), 0}}};
    // The keys lane under a clip's span at y 100 to 144.
    views::HoverHelp help = view.hover_help(fixture.model(), rect, 200, 120);
    EXPECT_EQ(help.title, text("instrument-synth") + ": " + text("synth-cutoff"));
    EXPECT_EQ(help.description,
              localization::format_message(fixture.localizer, "automation-lane-hint", {{"key", "Ctrl"}}));
    EXPECT_EQ(help.manual_anchor, "automation#automation-points");
    EXPECT_EQ(help.pointer, PointerShape::Hand);
    // The lane spans the whole track area, 624 = 800 − 176 wide.
    EXPECT_EQ(help.anchor, (Rect{176, 100, 624, 44}));
    // A track's own volume is named alone; the vocal lane sits under its row.
    EXPECT_EQ(view.hover_help(fixture.model(), rect, 600, 36 + 108 + 64 + 64 + 10).title, text("track-volume"));
}

TEST_F(Help, DropTargets) {
    // Over the keys (an instrument): a new track below the last row.
    std::optional<views::DropTarget> keys_drop = view.drop_target(fixture.model(), rect, 176 + 5.6f * 22, 80);
    ASSERT_TRUE(keys_drop);
    EXPECT_EQ(keys_drop->track, (views::DropTrack{views::DropTrack::New{}}));
    EXPECT_EQ(keys_drop->time, rational::exact(6, 1));
    // Five 64 px rows from 36 put the new track at 356.
    EXPECT_EQ(keys_drop->y, 36 + 5 * 64);
    EXPECT_EQ(keys_drop->height, 64);
    EXPECT_EQ(keys_drop->x, 176 + 6 * 22);
    EXPECT_EQ(keys_drop->width, 800 - (176 + 6 * 22));
    EXPECT_EQ(keys_drop->pixels_per_beat, 22);
    // Over the vocal (audio) track: that track, snapped even with Ctrl.
    std::optional<views::DropTarget> vocal_drop = view.drop_target(fixture.model(), rect, 180, 200);
    ASSERT_TRUE(vocal_drop);
    EXPECT_EQ(vocal_drop->track, (views::DropTrack{views::DropTrack::Existing{vocal}}));
    EXPECT_EQ(vocal_drop->time, rational::exact(0, 1));
    EXPECT_EQ(vocal_drop->y, 164);
    EXPECT_EQ(vocal_drop->height, 64);
    // Outside the track area: none.
    EXPECT_FALSE(view.drop_target(fixture.model(), rect, 100, 200));
    EXPECT_FALSE(view.drop_target(fixture.model(), rect, 300, 20));
}

TEST_F(Help, PlacesComeBackExactlyAndTheNextWheelLimitsThem) {
    view.pixels_per_beat = 1000;  // beyond every limit
    view.scroll_x = 1e6f;
    view.scroll_y = 5000;
    // The saved place keeps the zoom and scrolls exactly as set, with no object.
    std::optional<views::ViewPlace> place = view.saved_place();
    ASSERT_TRUE(place);
    EXPECT_FALSE(place->object);
    ArrangementView other;
    other.restore_place(*place);
    EXPECT_EQ(other.pixels_per_beat, 1000);
    EXPECT_EQ(other.scroll_x, 1e6f);
    EXPECT_EQ(other.scroll_y, 5000);
    Actions actions;
    // The first wheel event clamps both scrolls: scroll_x to (8 + 64) × 1000 − 624, where 624 is
    // the track area's width, and scroll_y to 0.
    other.pointer(fixture.model(), wheel(400, 200, 0, 1), rect, actions);
    EXPECT_EQ(other.scroll_x, (8 + 64) * 1000 - 624);
    EXPECT_EQ(other.scroll_y, 0);
}

}  // namespace
}  // namespace morvalet::arrangement
