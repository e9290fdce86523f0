/*
 * Tests the arrangement view's pointer handling: presses, drags, double presses, secondary presses
 * and wheel events go into `ArrangementView::pointer` over a small fixture song, and each emitted
 * action becomes one line of text that is compared with the expected list. `say` and the
 * `EditText` visitor reduce an action to a string: an edit's kind plus the few values a test
 * checks, printed by `r`, `i` and `ids`. Steps run either through `play` (via `Pointer::run`) or
 * by calling `pointer` and `drag_ended` directly. Some tests change the fixture's selection or
 * song between runs, so each run sees the state set just before it.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "model/project.hpp"
#include "views/arrangement/input.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace pointer_test {

using namespace views::testing;
using studio::Action;
using views::Actions;
using units::Rational;
namespace edit = command::edit;

// Builds an exact n/d beat value with `rational::exact`; `d` defaults to 1, so `beats(4)` is four
// whole beats.
Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// Whole values print without a denominator, so a snapped offset reads "1" and an off-grid one
// reads "1309/960". Text built by `studio::describe` has its own format and keeps "15/1".
std::string r(const Rational& value) {
    if (value.denominator() == 1) return fmt::format("{}", value.numerator());
    return fmt::format("{}/{}", value.numerator(), value.denominator());
}
// Only the id's sequence number is printed, so an id that `describe` shows as 1:32 appears here as
// 32.
std::string i(model::ObjectId id) { return fmt::format("{}", id.sequence); }
std::string ids(const std::vector<model::ObjectId>& list) {
    std::string out;
    // A comma goes before every id but the first, so an empty list gives an empty string and one
    // id gives no comma.
    for (model::ObjectId id : list) out += (out.empty() ? "" : ",") + i(id);
    return out;
}

// The edit's kind with the values these tests care about.
struct EditText {
        std::string operator()(const edit::MoveClip& e) const {
            // The " to N" suffix appears only when the move names a target track. Without it, each
            // clip keeps its own track.
            return fmt::format("move-clip {} by {}{}", ids(e.clips), r(e.offset), e.track ? " to " + i(*e.track) : "");
        }
        std::string operator()(const edit::PasteClips& e) const {
            return fmt::format("paste {} at {}{}", e.clips.size(), r(e.position), e.track ? " to " + i(*e.track) : "");
        }
        std::string operator()(const edit::TrimClipStart& e) const { return "trim-clip start " + r(e.start); }
        std::string operator()(const edit::TrimClipLength& e) const { return "trim-clip length " + r(e.length); }
        std::string operator()(const edit::FadeClip& e) const {
            return fmt::format("fade-clip{}{}", e.fade_in ? " in " + r(*e.fade_in) : "",
                               e.fade_out ? " out " + r(*e.fade_out) : "");
        }
        std::string operator()(const edit::SetLoop& e) const {
            return fmt::format("set-loop {} to {}", r(e.range.start), r(e.range.end));
        }
        std::string operator()(const edit::MoveTempoChange& e) const { return "move-tempo-change to " + r(e.at); }
        std::string operator()(const edit::SetRecordingSetting& e) const {
            // `std::get` throws `std::bad_variant_access` when the setting holds another
            // alternative, so this overload expects a level setting.
            return fmt::format("set-clip-level {}", std::get<edit::recording::Level>(e.setting).gain);
        }
        std::string operator()(const edit::SetVolume& e) const { return fmt::format("set-volume {}", e.volume); }
        std::string operator()(const edit::Mute& e) const { return fmt::format("mute {} {}", i(e.track), e.muted); }
        std::string operator()(const edit::CreateNotesClip& e) const {
            return fmt::format("create-clip \"{}\" on {} at {} for {}", e.name, i(e.track), r(e.start), r(e.length));
        }
        std::string operator()(const edit::WriteAutomation& e) const {
            // Only the first written point is printed, and `.at(0)` throws on an empty point list.
            return fmt::format("write-automation at {} value {}", r(e.points.at(0).at), e.points.at(0).value);
        }
        std::string operator()(const edit::DeleteAutomation& e) const { return "delete-automation " + ids(e.points); }
        std::string operator()(const edit::MoveAutomationPoint& e) const {
            return fmt::format("move-automation-point {} to {} value {}", i(e.point), r(e.at), e.value);
        }
        // The catch-all overload for edits with no overload of their own: it prints just the
        // kind's name from the type's static `kind`.
        template <class Other>
        std::string operator()(const Other&) const {
            return std::string(command::kind_name(Other::kind));
        }
};

// `std::visit` picks the `EditText` overload that matches the alternative held by the command.
std::string edit_text(const command::EditCommand& command) { return std::visit(EditText{}, command); }

// Plain edits get the prefix "Edit" and gesture steps get "Step". Menus are reduced to their entry
// count and anchor. Everything else, including "Gesture Begin" and "Gesture End", goes through
// `studio::describe`.
std::string say(const Action& action) {
    if (const auto* e = std::get_if<Action::Edit>(&action.value)) return "Edit " + edit_text(e->edit);
    // A gesture that is not a step falls through to the describe call below.
    if (const auto* g = std::get_if<Action::Gesture>(&action.value))
        if (const auto* s = std::get_if<studio::GestureStep::Step>(&g->step.value)) return "Step " + edit_text(s->edit);
    if (const auto* m = std::get_if<Action::Menu>(&action.value))
        return fmt::format("Menu of {} at {},{}", m->menu.entries.size(), m->menu.anchor.x, m->menu.anchor.y);
    return studio::describe(action);
}

// The small song at 22 px per beat in an 800 × 400 view: rows of 64 px from
// y 36 (keys, drums, vocal, band, bass); the chords clip on x 176 to 263,
// the drums' beat on 264 to 351, the vocal take on 220 to 263 (beats 2 to 4).
struct Pointer : ::testing::Test {
    // Holds the song, its base selection and the view model. Tests change `fixture.song` and
    // `fixture.base.selection` in place between runs.
    ViewModelFixture fixture;
    // The view keeps drag state, track heights, scroll and zoom across the calls made on it, so
    // later runs in a test see what earlier ones left.
    ArrangementView view;
    // 800 × 400 px, the size the geometry in the comment above assumes.
    const Rect rect{0, 0, 800, 400};

    // Feeds every step to the view through `play` and turns each action into one text line, in
    // order.
    std::vector<std::string> run(std::initializer_list<Step> steps) {
        std::vector<std::string> out;
        for (const Action& action : play(view, fixture.model(), rect, steps)) out.push_back(say(action));
        return out;
    }
};

using Texts = std::vector<std::string>;
// `ctrl` sets `primary`, the modifier the view reads for the Ctrl or Command key.
const Modifiers shift{.shift = true}, alt{.alt = true}, ctrl{.primary = true};

// Table-driven. Each case sets the selection, starts from a fresh view, sends its pointer events
// in order and compares every resulting action.
TEST_F(Pointer, ClipPressesSelectAndDrag) {
    struct Case {
        const char* what;
        studio::IdSet selected;
        std::vector<Step> steps;
        Texts want;
    };
    // Worked numbers at 22 px a beat: 30 px is 30/22 ≈ 1.36 beats, so the take at beat 2 goes to
    // 3.36 and snaps to 3 (offset 1); 10 px is 0.45 beats and snaps back to 2. With Ctrl, 1.36 ×
    // 960 = 1309.09 rounds to 1309/960. Dragging 100 px left would put the take, the earlier clip
    // at beat 2, below 0, so the offset stops at −2. Dragging one row down keeps the one-row gap
    // between the two rows, and the copy's track reads 4.
    const Case cases[] = {
        {"a still click on one of several selected clips selects it alone at the release",
         {chords, beat},
         {press(200, 80), release(200, 80)},
         {"GoToPlace tracks 1:2 clips 1:30"}},
        {"dragged 3 px all of them move and the selection stays",
         {chords, beat},
         {press(200, 80), move(203, 80), release(203, 80)},
         {"Gesture Begin", "Step move-clip 30,31 by 0", "Gesture End"}},
        {"an unselected clip is selected at once",
         {chords},
         {press(300, 130), release(300, 130)},
         {"GoToPlace tracks 1:3 clips 1:31"}},
        {"Shift takes a selected clip out and the rest move",
         {chords, beat},
         {press(200, 80, 1, shift), move(230, 80), release(230, 80)},
         {"GoToPlace clips 1:31", "Gesture Begin", "Step move-clip 31 by 1", "Gesture End"}},
        {"30 px from beat 2 lands on 3, 10 px stays at 2",
         {take},
         {press(240, 210), move(270, 210), move(250, 210), release(250, 210)},
         {"Gesture Begin", "Step move-clip 32 by 1", "Step move-clip 32 by 0", "Gesture End"}},
        {"Ctrl moves on 1/960 beats",
         {take},
         {press(240, 210), move(270, 210, ctrl)},
         {"Gesture Begin", "Step move-clip 32 by 1309/960"}},
        {"the earliest clip stops at beat 0",
         {take, beat},
         {press(240, 210), move(140, 210)},
         {"Gesture Begin", "Step move-clip 31,32 by -2"}},
        {"Alt at the threshold makes the whole drag a copy",
         {take},
         {press(240, 210), move(243, 210, alt), move(270, 210), release(270, 210)},
         {"Gesture Begin", "Step paste 1 at 2", "Step paste 1 at 3", "Gesture End"}},
        {"Alt pressed later changes nothing",
         {take},
         {press(240, 210), move(243, 210), move(270, 210, alt)},
         {"Gesture Begin", "Step move-clip 32 by 0", "Step move-clip 32 by 1"}},
        {"clips of one track go to the row under the pointer",
         {take},
         {press(240, 210), move(240, 130)},
         {"Gesture Begin", "Step move-clip 32 by 0 to 3"}},
        {"clips of several tracks keep theirs",
         {take, chords},
         {press(240, 210), move(240, 130)},
         {"Gesture Begin", "Step move-clip 30,32 by 0"}},
        {"a copy keeps the rows' distances",
         {take, beat},
         {press(240, 210), move(240, 280, alt)},
         {"Gesture Begin", "Step paste 2 at 2 to 4"}},
    };
    for (const Case& c : cases) {
        // The song is never edited by these cases; only the selection is set per case.
        fixture.base.selection.clips = c.selected;
        // A fresh view drops the drag state left by the previous case.
        view = ArrangementView{};
        std::vector<std::string> got;
        // The lambda collects every action of the case into one list. `std::get` expects every
        // step of a case to be a pointer event and throws otherwise.
        for (const Action& action : [&] {
                 Actions actions;
                 for (const Step& s : c.steps) view.pointer(fixture.model(), std::get<views::PointerEvent>(s), rect, actions);
                 return actions;
             }())
            got.push_back(say(action));
        // The case's description is streamed in so a failure names which case broke.
        EXPECT_EQ(got, c.want) << c.what;
    }
}

// Beat 0 sits at x 176, so x 500 is (500 − 176) / 22 ≈ 14.7 beats and the seek lands on 15. A 2 px
// move still counts as a click, while 3 px starts a marquee. The marquee from (500, 80) to (190,
// 140) covers the chords and beat clips.
TEST_F(Pointer, EmptyLaneClicksSeekAndMarqueesSelect) {
    EXPECT_EQ(run({press(500, 80), move(502, 80), release(502, 80)}),
              (Texts{"Command transport.seek at 15/1", "GoToPlace tracks 1:2"}));
    // A marquee that covers no clip pushes no selection change, even though the clips were
    // unselected.
    EXPECT_EQ(run({press(500, 80), move(503, 80), release(503, 80)}), Texts{});  // a marquee over nothing
    EXPECT_EQ(run({press(500, 80), move(190, 140), release(190, 140)}), (Texts{"GoToPlace clips 1:30 1:31"}));
    fixture.base.selection.clips = {chords, beat};
    // The marquee finds exactly the clips already selected, so nothing is pushed.
    EXPECT_EQ(run({press(500, 80), move(190, 140)}), Texts{});  // the same clips: no change to push
    fixture.base.selection.clips = {take};
    // With Shift the marquee's clips are added to the take already selected.
    EXPECT_EQ(run({press(500, 80), move(190, 140, shift)}), (Texts{"GoToPlace clips 1:30 1:31 1:32"}));
    // The Shift above was only for that run. Without it, the marquee's clips replace the
    // selection.
    EXPECT_EQ(run({press(500, 80), move(190, 140)}), (Texts{"GoToPlace clips 1:30 1:31"}));
    // Below the last row the click seeks without selecting a track.
    EXPECT_EQ(run({press(500, 380), release(500, 380)}), (Texts{"Command transport.seek at 15/1"}));
}

// The third argument to `press` is the press count, so 2 makes a double press.
TEST_F(Pointer, DoublePressesOnLanesCreateNoteClipsOnInstrumentTracks) {
    // Beat 5.5 on the keys row.
    const float x = 176 + 5.5f * 22;
    // Without a modifier the new clip starts at beat 4 and is 4 beats long. With Ctrl, in the next
    // run, it starts on whole beat 5.
    EXPECT_EQ(run({press(x, 80, 2)}), (Texts{"Edit create-clip \"Notes\" on 2 at 4 for 4"}));
    EXPECT_EQ(run({press(x, 80, 2, ctrl)}), (Texts{"Edit create-clip \"Notes\" on 2 at 5 for 4"}));
    EXPECT_EQ(run({press(x, 200, 2)}), Texts{});  // the vocal track plays audio
    // A double press on a note clip opens it.
    EXPECT_EQ(run({press(200, 80, 2)}), (Texts{"GoToPlace editing 1:30 tracks 1:2 clips 1:30"}));
    // A double press on the vocal take, an audio clip, yields nothing.
    EXPECT_EQ(run({press(240, 210, 2)}), Texts{});
}

// The take spans beats 2 to 4, x 220 to 263, and is given a fade-out of 1/2 beat.
TEST_F(Pointer, TrimsFadesAndLevels) {
    model::ClipRecord& clip = fixture.song.clips.at(take);
    clip.fade_out = beats(1, 2);
    // The right edge lands on the grid; the left edge never at or past the end.
    EXPECT_EQ(run({press(261, 210), move(290, 210), release(290, 210)}),
              (Texts{"Gesture Begin", "Step trim-clip length 3", "Gesture End"}));
    EXPECT_EQ(run({press(222, 210), move(224, 210), release(224, 210)}), Texts{});  // under 3 px: a click
    // The left edge moves to x 200, which is beat 1.09 and snaps to 1. The move to x 400 would
    // pass the end and adds no step.
    EXPECT_EQ(run({press(222, 210), move(200, 210), move(400, 210)}), (Texts{"Gesture Begin", "Step trim-clip start 1"}));
    // Fades end on 1/960 beats, never beyond the clip less the other fade.
    EXPECT_EQ(run({press(220, 183), move(250, 183), move(320, 183)}),
              (Texts{"Gesture Begin", "Step fade-clip in 1309/960", "Step fade-clip in 3/2"}));
    // The fade-out starts at 1/2 beat (11 px). Dragging 20 px left adds 20/22 beat, giving 31/22 ≈
    // 1.40909 beats. Times 960 that is 1352.7, which rounds to 1353/960 = 451/320.
    EXPECT_EQ(run({press(252, 183), move(232, 183)}), (Texts{"Gesture Begin", "Step fade-clip out 451/320"}));
    // Where the room left is off the 1/960 grid, rounding must not carry
    // the fade past it: 2 − 1/7 beats would round up to 1783/960.
    clip.fade_out = beats(1, 7);
    // The room is exactly 2 − 1/7 = 13/7 beats, and the fade is clamped to that value instead of a
    // rounded grid value.
    EXPECT_EQ(run({press(220, 183), move(320, 183)}), (Texts{"Gesture Begin", "Step fade-clip in 13/7"}));
    // The fade-out is restored so the level-line run below starts from the same clip.
    clip.fade_out = beats(1, 2);
    // The level line: the body's bottom −24 dB, its top +12 dB, 0.1 dB steps.
    EXPECT_EQ(run({press(240, 197), move(240, 230), move(240, 150), move(240, 204), release(240, 204)}),
              (Texts{"Gesture Begin", "Step set-clip-level -24", "Step set-clip-level 12", "Step set-clip-level -6.5",
                     "Gesture End"}));
}

// A trim started on the take must not push a step after the take is erased from the song between
// pointer events.
TEST_F(Pointer, ATrimOfAClipDeletedMidDragPushesNothing) {
    Actions actions;
    view.pointer(fixture.model(), press(222, 210), rect, actions);
    fixture.song.clips.erase(take);
    view.pointer(fixture.model(), move(200, 210), rect, actions);
    view.pointer(fixture.model(), release(200, 210), rect, actions);
    // The streamed message is evaluated only when the expectation fails, so `front()` is reached
    // only when there is an action to print.
    EXPECT_TRUE(actions.empty()) << say(actions.front());
}

// The press at y 97 is on the keys row's lower edge (the row spans y 36 to 99). Dragging 57 px up
// from the 64 px height would leave 7 px, and the height stops at 36. Dragging far down stops at
// 200.
TEST_F(Pointer, TrackHeightsAndDragEnded) {
    EXPECT_EQ(run({press(100, 97), move(100, 40)}), Texts{});
    EXPECT_EQ(view.track_heights.at(keys), 36);
    Actions actions;
    view.pointer(fixture.model(), move(100, 600), rect, actions);
    EXPECT_EQ(view.track_heights.at(keys), 200);
    // Ending the drag this way puts the row back to its height at the press, clears `drag` and
    // pushes no action.
    view.drag_ended(fixture.model(), actions);
    EXPECT_EQ(view.track_heights.at(keys), 64);
    EXPECT_FALSE(view.drag);
    EXPECT_TRUE(actions.empty());
}

// Adds a tempo change at beat 4 (x 264) so there is a tag to press. The loop strip is around y 5
// and the tempo-and-scrub strip around y 25.
TEST_F(Pointer, RulerLoopScrubAndTempoTags) {
    ASSERT_TRUE(tempo_map::add_change(fixture.song.tempo_map, {id(61), beats(4), 120}));
    tempo_map::rebuild(fixture.song.tempo_map);
    EXPECT_EQ(run({press(300, 5), release(300, 5)}), Texts{});
    // A drag from beat 3 back to beat 1 gives a loop of 1 to 3, in ascending order.
    EXPECT_EQ(run({press(176 + 66, 5), move(176 + 22, 5), release(176 + 22, 5)}),
              (Texts{"Gesture Begin", "Step set-loop 1 to 3", "Gesture End"}));
    // A scrub seeks on the press and on every move. Here x 206 is 1.36 beats and seeks to 1, the
    // same as the press.
    EXPECT_EQ(run({press(176 + 22, 25), move(176 + 30, 25)}),
              (Texts{"Command transport.seek at 1/1", "Command transport.seek at 1/1"}));
    // The tag never reaches beat 0.
    EXPECT_EQ(run({press(270, 25), move(100, 25), move(200, 25), release(200, 25)}),
              (Texts{"Gesture Begin", "Step move-tempo-change to 1", "Gesture End"}));
    // A double press on the tempo tag opens an overlay instead of a gesture.
    EXPECT_EQ(run({press(270, 25, 2)}), (Texts{"Overlay 11"}));
}

TEST_F(Pointer, HeaderButtonsActOnlyWhenReleasedWhereTheyWerePressed) {
    // The release is 64 px lower, over another track's mute, so neither button acts.
    EXPECT_EQ(run({press(15, 63), release(15, 127)}), Texts{});  // released over the drums' mute
    // A release 1 px off is still over the same button, so the mute edit is pushed.
    EXPECT_EQ(run({press(15, 63), release(16, 64)}), (Texts{"Edit mute 2 true"}));
    EXPECT_EQ(run({press(55, 63), release(55, 63)}), (Texts{"Command track.arm track 1:2"}));
    EXPECT_EQ(run({press(100, 90), press(100, 110, 1, shift)}), (Texts{"GoToPlace tracks 1:2", "GoToPlace tracks 1:3"}));
}

// Worked numbers: 66 dB over 180 px is 11/30 dB a pixel. 10 px up from 0 dB is 3.6666667, and the
// 30 px move would reach 11 but stops at 6.
TEST_F(Pointer, HeaderVolumeDragsThroughTheValueControl) {
    // 180 px of travel covers −60 … 6 dB; 30 px up from 0 dB is +11.
    EXPECT_EQ(run({press(150, 70), move(150, 60), move(150, 40), release(150, 40)}),
              (Texts{"Gesture Begin", "Step set-volume 3.6666667", "Step set-volume 6", "Gesture End"}));
    // A Ctrl press sets the default of 0 dB and pushes nothing when the volume is already 0.
    EXPECT_EQ(run({press(150, 70, 1, ctrl)}), Texts{});  // already at the default
    fixture.song.tracks.at(keys).mixer.volume = -6;
    EXPECT_EQ(run({press(150, 70, 1, ctrl)}), (Texts{"Edit set-volume 0"}));
    // A double press on the control pushes nothing, and the next assertion checks it leaves no
    // drag active.
    EXPECT_EQ(run({press(150, 70, 2), release(150, 70)}), Texts{});
    EXPECT_FALSE(view.drag);
}

// A secondary press on an unselected track or clip first selects it, then opens the menu at the
// press point. A press on nothing opens nothing.
TEST_F(Pointer, RightPressesSelectThenOpenTheirMenus) {
    EXPECT_EQ(run({secondary_press(500, 80)}), (Texts{"GoToPlace tracks 1:2", "Menu of 1 at 500,80"}));
    EXPECT_EQ(run({secondary_press(100, 200)}), (Texts{"GoToPlace tracks 1:4", "Menu of 4 at 100,200"}));
    fixture.base.selection.tracks = {vocal, drums};
    // Both selected tracks stay selected, so only the menu is pushed.
    EXPECT_EQ(run({secondary_press(100, 150)}), (Texts{"Menu of 5 at 100,150"}));  // already selected
    fixture.base.selection.tracks.clear();
    // The selection was cleared on the line above, so the press selects the take and its track
    // before the menu.
    EXPECT_EQ(run({secondary_press(240, 210)}), (Texts{"GoToPlace tracks 1:4 clips 1:32", "Menu of 23 at 240,210"}));
    fixture.base.selection.clips = {take, beat};
    EXPECT_EQ(run({secondary_press(240, 210)}), (Texts{"Menu of 7 at 240,210"}));
    EXPECT_EQ(run({secondary_press(500, 380)}), Texts{});  // nothing there
    EXPECT_EQ(run({secondary_press(300, 25)}), (Texts{"Menu of 1 at 300,25"}));  // add a tempo change
    // A marker at beat 2 (x 220) and a second tempo change at beat 8 give the ruler presses below
    // something to hit.
    fixture.song.markers.emplace(id(60), model::Marker{id(60), beats(2), "Verse"});
    ASSERT_TRUE(tempo_map::add_change(fixture.song.tempo_map, {id(61), beats(8), 96}));
    tempo_map::rebuild(fixture.song.tempo_map);
    Actions marker = play(view, fixture.model(), rect, {secondary_press(225, 25)});
    ASSERT_EQ(marker.size(), 1u);
    // The marker's menu is checked through `describe` so its entry text is shown.
    EXPECT_EQ(studio::describe(marker[0]), "Menu [Remove marker: Edit remove-marker]");
    EXPECT_EQ(run({secondary_press(360, 25)}), (Texts{"Menu of 2 at 360,25"}));  // the tempo change's
    // The press near beat 0 finds no tempo change or marker there and opens no menu.
    EXPECT_EQ(run({secondary_press(176 + 5, 25)}), Texts{});                     // at beat 0: none
}

// The keys row is made 200 px tall, so the rows' total height is 200 + 4 × 64.
TEST_F(Pointer, WheelScrollsAndZoomsWithinLimits) {
    view.track_heights[keys] = 200;
    run({wheel(400, 200, 0, 1000)});
    // The vertical limit is the rows' height plus 40 px, less the 364 px under the 36 px ruler.
    EXPECT_EQ(view.scroll_y, 200 + 4 * 64 + 40 - 364);  // 40 px below the last row at most
    run({wheel(400, 200, 30, 0)});
    // A horizontal wheel delta scrolls x directly.
    EXPECT_EQ(view.scroll_x, 30);
    Actions none;
    // With Shift a vertical delta scrolls horizontally. It stops where the last clip end (beat 8)
    // plus 64 beats fills the 624 px lane area (800 − 176).
    view.pointer(fixture.model(), {.kind = views::PointerKind::Wheel, .wheel_y = 5000, .x = 400, .y = 200, .shift = true},
                 rect, none);
    EXPECT_EQ(view.scroll_x, (8 + 64) * 22 - 624);  // 16 bars after the last clip
    view.scroll_x = 0;
    // A primary-modified wheel zooms around the pointer, which is placed at beat 2 (176 + 44).
    view.pointer(fixture.model(),
                 {.kind = views::PointerKind::Wheel, .wheel_y = -40, .x = 176 + 44, .y = 200, .primary = true}, rect,
                 none);
    // A −40 delta multiplies the zoom by e^0.08.
    EXPECT_FLOAT_EQ(view.pixels_per_beat, 22 * std::exp(0.08f));
    // After zooming, the scroll is moved so the beat under the pointer is unchanged.
    EXPECT_NEAR((view.scroll_x + 44) / view.pixels_per_beat, 2, 1e-5);  // beat 2 stays under the pointer
    EXPECT_TRUE(none.empty());
}

// The keys track's volume lane gets one point at beat 1 and −24 dB.
TEST_F(Pointer, AutomationPoints) {
    model::AutomationTarget volume{keys, model::ParameterName::builtin("volume")};
    fixture.song.automation[volume] = {{id(100), {id(100), beats(1), -24}}};
    // The keys lane lies at y 100 to 144; −24 dB is its middle, y 122.
    EXPECT_EQ(run({press(198, 122), move(220, 106), release(220, 106)}),
              (Texts{"Gesture Begin", "Step move-automation-point 100 to 2 value 12", "Gesture End"}));
    // A double press on the point deletes it.
    EXPECT_EQ(run({press(198, 122, 2)}), (Texts{"Edit delete-automation 100"}));
    // A double press on empty lane space writes a new point at the pressed beat (4) and level.
    EXPECT_EQ(run({press(264, 138, 2)}), (Texts{"Edit write-automation at 4 value -60"}));
    // A single press on empty lane space does nothing.
    EXPECT_EQ(run({press(264, 138)}), Texts{});
}

}  // namespace
}  // namespace morvalet::arrangement
