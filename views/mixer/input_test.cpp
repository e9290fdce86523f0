/*
 * Tests the mixer's layout arithmetic, how value events become actions, the volume text, and the
 * view's pointer, key, typed-text and hover-help handling on the small test song. The fixture
 * plays steps through the view and collects the actions, which are compared by short descriptions
 * such as "Gesture Step set-volume". The view keeps its per-strip state between runs, so the key
 * and wheel tests build on earlier steps, while the pointer scripts reset the view before each
 * script.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "views/mixer/layout.hpp"
#include "views/mixer/view.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::mixer {
namespace input_test {

using namespace views::testing;
using studio::Action;
using widgets::ValueEvent;

// The small song in 800 × 300: Keys, Drums, Vocal, Band and Bass strips
// from x 0 (76 px each), the master at 380 and the meter panel at 464.
// Faders are 120 high from y 152; the Keys fader lies at x 21.5, its knob
// square at (22, 26), mute at (16, 100) and solo at (40, 100).
constexpr Rect view_rect{0, 0, 800, 300};

// Each test gets a fresh song fixture and an empty view.
struct Mixer : ::testing::Test {
    ViewModelFixture fixture;
    MixerView view;

    // Plays the steps against the fixture's current model, so changes to the fixture show in the
    // next run. The rect defaults to the 800 × 300 view.
    std::vector<Action> run(std::initializer_list<Step> steps, Rect rect = view_rect) {
        return play(view, fixture.model(), rect, steps);
    }
};

// The content is 5 × 76 + 84 + 196 = 660 px, so a 500 px view scrolls at most 160.
TEST(MixerLayout, ScrollExtentAndStrips) {
    model::ProjectRecord song = small_song();
    // Five track strips, the master and the panel: 660 px.
    EXPECT_EQ(clamp_scroll(song, 500, 1000), 160);
    // Scroll clamps to 0 below and, for an infinite request, to 0 rather than the maximum. At 800
    // px everything fits, so any scroll gives 0.
    EXPECT_EQ(clamp_scroll(song, 500, -5), 0);
    EXPECT_EQ(clamp_scroll(song, 500, std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(clamp_scroll(song, 800, 50), 0);
    // With the view at x 10 and scroll 100, strip 1 starts at 10 + 76 − 100 = −14. The master
    // starts at 10 + 380 − 100 = 290, and the panel follows at 290 + 84 = 374.
    std::vector<StripLayout> strips = strip_layouts(song, {10, 0, 500, 300}, 100);
    ASSERT_EQ(strips.size(), 6u);
    EXPECT_EQ(strips[1].strip, (Rect{-14, 0, 76, 300}));
    EXPECT_EQ(strips[5].kind, StripKind::Master);
    EXPECT_EQ(strips[5].strip, (Rect{290, 0, 84, 300}));
    EXPECT_EQ(meter_panel_layout(song, {10, 0, 500, 300}, 100)->panel, (Rect{374, 0, 196, 300}));

    // The fader grows with the view from 154 px up to 120 px high at 274.
    for (auto [height, fader] : {std::pair{154.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 46.0f}, {274.0f, 120.0f},
                                 {400.0f, 120.0f}}) {
        // The fader is the view height less 154, clamped to 0 … 120, with its bottom 28 px above
        // the view's bottom. For example, 200 gives 46 px starting at y 200 − 28 − 46 = 126.
        const StripLayout strip = strip_layouts(song, {0, 0, 800, height}, 0)[0];
        EXPECT_EQ(strip.fader, (Rect{21.5f, height - 28 - fader, 20, fader})) << height;
        EXPECT_EQ(strip.left_meter.height, fader);
    }

    // The master alone: 280 px.
    model::ProjectRecord alone = small_song();
    // Only the master is left: 84 + 196 = 280 px, so a 200 px view scrolls up to 80.
    std::erase_if(alone.tracks, [&](const auto& entry) { return entry.first != alone.master; });
    EXPECT_EQ(clamp_scroll(alone, 200, 1000), 80);
    EXPECT_EQ(clamp_scroll(alone, 300, 1000), 0);
    EXPECT_EQ(strip_layouts(alone, view_rect, 0).size(), 1u);

    // No master in the track map: neither its strip nor the panel.
    song.tracks.erase(song.master);
    // Without the master, five strips make 380 px, so a 100 px view scrolls up to 280.
    EXPECT_EQ(clamp_scroll(song, 100, 1000), 280);
    strips = strip_layouts(song, view_rect, 0);
    EXPECT_EQ(strips.size(), 5u);
    EXPECT_EQ(strips.back().kind, StripKind::Track);
    EXPECT_FALSE(meter_panel_layout(song, view_rect, 0));
}

// Each case sends one event through both pushers. Pan is valid within ±1 and volume within −60 …
// 12. End and Cancel carry no value, so NaN does not stop them.
TEST(MixerValues, EventsBecomeActionsAndInvalidValuesAreDropped) {
    struct Case {
        ValueEvent event;
        double pan;
        double volume;
        std::vector<std::string> pan_actions;
        std::vector<std::string> volume_actions;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {ValueEvent::None, 0.5, -6, {}, {}},
        {ValueEvent::DragBegan, 0.5, -6, {"Gesture Begin", "Gesture Step set-pan"},
         {"Gesture Begin", "Gesture Step set-volume"}},
        {ValueEvent::DragBegan, 1.5, -61, {"Gesture Begin"}, {"Gesture Begin"}},
        {ValueEvent::Changed, 0.5, 12, {"Gesture Step set-pan"}, {"Gesture Step set-volume"}},
        {ValueEvent::Changed, nan, 12.1, {}, {}},
        {ValueEvent::DragEnded, nan, nan, {"Gesture End"}, {"Gesture End"}},
        {ValueEvent::DragCancelled, 0, 0, {"Gesture Cancel"}, {"Gesture Cancel"}},
        {ValueEvent::Set, -1, -60, {"Edit set-pan"}, {"Edit set-volume"}},
        {ValueEvent::Set, -1.01, -60.1, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Action> pan;
        std::vector<Action> volume;
        push_pan_result(c.event, keys, pan, c.pan);
        push_volume_result(c.event, keys, volume, c.volume);
        EXPECT_THAT(pan, ActionsAre(c.pan_actions)) << static_cast<int>(c.event) << " " << c.pan;
        EXPECT_THAT(volume, ActionsAre(c.volume_actions)) << static_cast<int>(c.event) << " " << c.volume;
    }
    // The Set edit carries the track and the exact value.
    std::vector<Action> set;
    push_volume_result(ValueEvent::Set, keys, set, -6.5);
    const auto& edit = std::get<command::edit::SetVolume>(std::get<Action::Edit>(set[0].value).edit);
    EXPECT_EQ(edit.track, keys);
    EXPECT_EQ(edit.volume, -6.5f);
}

// −60 and values within rounding of it read −∞ dB. Values outside the range, or NaN, give empty
// text.
TEST(MixerValues, VolumeText) {
    const std::pair<double, const char*> cases[] = {
        {-60, "-∞ dB"}, {-59.9999985, "-∞ dB"}, {-6, "-6.0 dB"}, {6, "6.0 dB"}, {12, "12.0 dB"},
        {-60.1, ""},    {12.1, ""},              {std::nan(""), ""},
    };
    for (auto [db, text] : cases) EXPECT_EQ(volume_text(db), text) << db;
}

// (31, y) lies on the Keys fader and (38, 40) on its knob. (26, 110) is Keys mute and (126, 110)
// is Drums solo. The mono check is at 422 and the overs line at (480, 66). By these scripts, the
// press only selects, the first move begins the gesture and the release ends it.
TEST_F(Mixer, PointerScripts) {
    struct Script {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> actions;
    };
    const Script scripts[] = {
        {"a fader drag is one gesture, and the press selects the track",
         {press(31, 200), move(31, 190), move(31, 180), release(31, 180)},
         {"GoToPlace tracks 1:2", "Gesture Begin", "Gesture Step set-volume", "Gesture Step set-volume",
          "Gesture End"}},
        {"a knob drag", {press(38, 40), move(38, 30), release(38, 30)},
         {"GoToPlace tracks 1:2", "Gesture Begin", "Gesture Step set-pan", "Gesture End"}},
        {"mute and solo toggle", {press(26, 110), release(26, 110), press(126, 110), release(126, 110)},
         {"GoToPlace tracks 1:2", "Edit mute", "GoToPlace tracks 1:3", "Edit solo"}},
        {"a release elsewhere is no click", {press(26, 110), release(60, 200)}, {"GoToPlace tracks 1:2"}},
        {"the master's mono check selects nothing", {press(422, 110), release(422, 110)}, {"Command mixer.mono"}},
        {"the overs line forgets the overs", {press(480, 66)}, {"Command mixer.forget-overs"}},
        {"a press outside the view", {press(900, 200)}, {}},
    };
    // Every script starts from a fresh view. Each step is played separately and its actions are
    // appended.
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        view = MixerView{};
        std::vector<Action> actions;
        for (const Step& step : script.steps) {
            std::vector<Action> got = run({step});
            actions.insert(actions.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
        }
        EXPECT_THAT(actions, ActionsAre(script.actions));
    }
}

// (100, 10) lies on the Drums strip (76 … 152), above its controls.
TEST_F(Mixer, AStripPressKeepsTheRestOfTheSelection) {
    fixture.base.selection.strength = 75;
    fixture.base.selection.grid = 2;
    fixture.base.selection.editor_clip = chords;
    fixture.base.selection.clips = {chords};
    fixture.base.selection.notes = {note_c4};
    const std::vector<Action> actions = run({press(100, 10)});
    ASSERT_EQ(actions.size(), 1u);
    const studio::Selection& selection = std::get<Action::GoToPlace>(actions[0].value).place;
    EXPECT_EQ(selection.tracks, studio::IdSet{drums});
    EXPECT_TRUE(selection.clips.empty());
    EXPECT_TRUE(selection.notes.empty());
    EXPECT_EQ(selection.strength, 75);
    EXPECT_EQ(selection.grid, 2);
    EXPECT_EQ(selection.editor_clip, chords);
}

// y 150 lies just above the Keys fader top at 152 but inside its hit rect, which is the anchor
// {21.5, 147, 20, 130}. The knob anchor is the square {22, 26, 32, 32}. Only the menu is pushed,
// with no selection.
TEST_F(Mixer, SecondaryPressOpensEarlierValuesAndSelectsNothing) {
    for (auto [x, y] : {std::pair{31.0f, 150.0f}, {38.0f, 40.0f}}) {
        const std::vector<Action> actions = run({secondary_press(x, y)});
        ASSERT_EQ(actions.size(), 1u) << y;
        const auto& menu = std::get<Action::Menu>(actions[0].value).menu;
        EXPECT_EQ(menu.anchor, y > 100 ? (Rect{21.5f, 147, 20, 130}) : (Rect{22, 26, 32, 32}));
        EXPECT_TRUE(std::any_of(menu.entries.begin(), menu.entries.end(), [](const studio::MenuEntry& entry) {
            return entry.action && std::holds_alternative<Action::UndoMine>(entry.action->value);
        }));
    }
}

// A 500 px view scrolls at most 160. 50 plus the larger axis 30 gives 80, NaN and infinite deltas
// change nothing, and +1000 clamps to 160.
TEST_F(Mixer, WheelScrollsOnlyByFiniteDeltas) {
    constexpr Rect narrow{0, 0, 500, 300};
    run({wheel(100, 100, 0, 50)}, narrow);
    EXPECT_EQ(view.scroll_x, 50);
    run({wheel(100, 100, 30, 5)}, narrow);  // the larger axis counts
    EXPECT_EQ(view.scroll_x, 80);
    run({wheel(100, 100, 0, std::numeric_limits<float>::quiet_NaN())}, narrow);
    run({wheel(100, 100, std::numeric_limits<float>::infinity(), 0)}, narrow);
    EXPECT_EQ(view.scroll_x, 80);
    run({wheel(100, 100, 0, 1000)}, narrow);
    EXPECT_EQ(view.scroll_x, 160);
}

// Moving onto the Keys fader focuses it. Arrows then edit and plain letters pass on. Once Enter
// opens the field, every key is taken. Leaving the view closes the field without committing the
// typed text, so no actions remain.
TEST_F(Mixer, KeysGoToTheControlUnderThePointer) {
    bool used = false;
    std::vector<Action> actions;
    // Nothing focused: the arrows pass on.
    EXPECT_FALSE(view.key(fixture.model(), views::testing::key(views::Key::ArrowUp), actions));
    run({move(31, 200)});
    used = view.key(fixture.model(), views::testing::key(U'a'), actions);
    EXPECT_FALSE(used);  // a key the fader does not use goes on to the shortcuts
    EXPECT_TRUE(view.key(fixture.model(), views::testing::key(views::Key::ArrowUp), actions));
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Edit set-volume"}));
    // Typing into the fader's field takes every key until it closes.
    actions.clear();
    EXPECT_FALSE(view.key(fixture.model(), views::testing::key(views::Key::Enter), actions));  // opens the field
    ASSERT_TRUE(view.strips.at(keys).volume.edit);
    EXPECT_TRUE(view.key(fixture.model(), views::testing::key(U'a'), actions));
    EXPECT_TRUE(view.ime(fixture.model(), typed("-3"), actions));
    view.hover_changed(false, actions);
    EXPECT_FALSE(view.strips.at(keys).volume.edit);
    EXPECT_FALSE(view.strips.at(keys).volume.focused);
    EXPECT_TRUE(actions.empty());
}

// (60, 290) is on the Keys strip below its controls, and (480, 80) is in the panel between rows:
// neither gets help. (10, 30) still answers Pan, left of the knob square. Mixer help never lists
// keys.
TEST_F(Mixer, HoverHelp) {
    struct Case {
        float x;
        float y;
        std::optional<std::string> title;
        views::PointerShape pointer;
    };
    const Case cases[] = {
        {26, 110, "Mute", views::PointerShape::Hand},
        {31, 148, "Volume", views::PointerShape::ResizeVertical},
        {10, 30, "Pan", views::PointerShape::ResizeVertical},
        {60, 290, std::nullopt, views::PointerShape::Arrow},
        {480, 64, "Overs", views::PointerShape::Hand},
        {480, 200, "Spectrum", views::PointerShape::Arrow},
        {480, 80, std::nullopt, views::PointerShape::Arrow},
    };
    for (const Case& c : cases) {
        const views::HoverHelp help = view.hover_help(fixture.model(), view_rect, c.x, c.y);
        EXPECT_EQ(help.title, c.title) << c.x << ", " << c.y;
        EXPECT_EQ(help.pointer, c.pointer) << c.x << ", " << c.y;
        EXPECT_TRUE(help.keys.empty());
    }
    // With mono on, the help links the mono manual section and sits on the check's 20 × 20 rect at
    // (412, 100).
    fixture.base.mono = true;
    const views::HoverHelp mono = view.hover_help(fixture.model(), view_rect, 422, 110);
    EXPECT_EQ(mono.manual_anchor, "meters#meters-mono");
    EXPECT_EQ(mono.anchor, (Rect{412, 100, 20, 20}));
}

}  // namespace input_test
}  // namespace morvalet::mixer
