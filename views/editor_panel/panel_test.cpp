/*
 * Tests the editor panel, which shows a row of three tabs (Notes, Mixer, Keyboard) above a body
 * that holds the wrapped note editor, the mixer or a piano keyboard. The tests cover the tab
 * geometry before and after the first draw, switching tabs by presses, musical typing, how the end
 * of a drag and leaving the panel reach every editor, and releasing piano notes when the keyboard
 * is left. LoggingEditor is the wrapped view and writes each call it receives into a shared log,
 * so a test can tell which events pass through the panel. The Panel fixture owns the view model,
 * that log and the panel, and `run` plays scripted steps through `play` and returns the actions
 * they produced.
 */
#include "views/editor_panel/panel.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::editor_panel {
namespace panel_test {

using namespace views::testing;
using studio::Action;

// Stands in for the note editor and notes what reaches it.
class LoggingEditor : public views::View {
public:
    // Holds a reference into the fixture's log and does not copy it, so the log must outlive the
    // editor.
    explicit LoggingEditor(std::vector<std::string>& log) : log_(log) {}
    void draw(const views::ViewModel&, render::Painter&, Rect rect) override {
        // Records the rect the panel hands down, which shows where the body starts under the tab
        // row.
        log_.push_back(fmt::format("draw {} {} {} {}", rect.x, rect.y, rect.width, rect.height));
    }
    void pointer(const views::ViewModel&, const views::PointerEvent& event, Rect rect, views::Actions&) override {
        // Records the event kind as its integer together with the rect's y and height, so a test
        // can check both which events were forwarded and that they came with the body rect.
        log_.push_back(fmt::format("pointer {} at {} {}", static_cast<int>(event.kind), rect.y, rect.height));
    }
    void drag_ended(const views::ViewModel&, views::Actions&) override { log_.push_back("drag_ended"); }
    void hover_changed(bool hovered, views::Actions&) override { log_.push_back(fmt::format("hover {}", hovered)); }
    bool command(const views::ViewModel&, std::string_view id, views::Actions&) override {
        log_.push_back(fmt::format("command {}", id));
        // Declines every command, so any id the panel leaves to the editor ends with the panel
        // answering false.
        return false;
    }

private:
    std::vector<std::string>& log_;
};

struct Panel : ::testing::Test {
    ViewModelFixture fixture;
    // Declared before `panel` so it is built first and destroyed last, after the editor that
    // refers to it.
    std::vector<std::string> log;
    EditorPanel panel{std::make_unique<LoggingEditor>(log)};

    std::vector<Action> run(std::initializer_list<Step> steps, Rect rect = {0, 0, 600, 300}) {
        // Uses a 600×300 rect at the origin unless a test passes another; with that rect the tab
        // row covers y 5 to 29 and the body starts at y 33.
        return play(panel, fixture.model(), rect, steps);
    }
};

TEST_F(Panel, TabsBeforeAndAfterTheFirstDraw) {
    constexpr Rect rect{10, 20, 600, 300};
    TabRow row = panel.tab_row(rect);
    // Before any draw the tabs are a fixed 60×24, inset 6 from the left and 5 from the top and
    // spaced 4 apart: 10+6=16, 16+60+4=80, 80+60+4=144. The body starts 33 below the top, so its
    // height is 300−33=267.
    EXPECT_EQ(row.tabs[0], (Rect{16, 25, 60, 24}));
    EXPECT_EQ(row.tabs[1], (Rect{80, 25, 60, 24}));
    EXPECT_EQ(row.tabs[2], (Rect{144, 25, 60, 24}));
    EXPECT_EQ(row.body, (Rect{10, 53, 600, 267}));
    panel.keyboard.musical_typing = true;
    // With musical typing on, the third tab grows from 60 to 72.
    EXPECT_EQ(panel.tab_row(rect).tabs[2].width, 72);

    TestFrame frame(620, 320);
    // Drawing measures the tab labels and hands the editor the body rect, which the log shows as
    // 10 53 600 267.
    panel.draw(fixture.model(), frame.painter, rect);
    EXPECT_EQ(log, std::vector<std::string>{"draw 10 53 600 267"});
    row = panel.tab_row(rect);
    EXPECT_GT(panel.label_widths[0], 0);
    EXPECT_EQ(row.tabs[0].width, panel.label_widths[0] + 16);
    EXPECT_EQ(row.tabs[1].x, row.tabs[0].right() + 4);
    // Musical typing is still on from above, so the third tab takes 28 beyond its label where the
    // others take 16.
    EXPECT_EQ(row.tabs[2].width, panel.label_widths[2] + 28);

    // Less than the tab row: the body is empty at the bottom.
    EXPECT_EQ(panel.tab_row({0, 0, 600, 20}).body, (Rect{0, 20, 600, 0}));
}

TEST_F(Panel, PressesInTheTabRowSwitchTabsAndGoNoFurther) {
    // With the 600-wide rect the first tab spans 6 to 66 and the second starts at 70, so x=68
    // falls in the gap. x=300 lies past the third tab, which ends at 194, and y=31 is below the
    // tabs but above the body. None of these presses switches tabs, produces actions or reaches
    // the editor.
    EXPECT_TRUE(run({press(68, 10), press(300, 10), press(30, 31)}).empty());
    EXPECT_EQ(panel.active_tab, EditorTab::Notes);
    EXPECT_TRUE(log.empty());
    run({press(80, 10)});
    EXPECT_EQ(panel.active_tab, EditorTab::Mixer);
    // The press at 150 selects the Keyboard tab. The following press in the body goes to the
    // keyboard, so the editor's log stays empty.
    run({press(150, 10), press(140, 200)});
    EXPECT_EQ(panel.active_tab, EditorTab::Keyboard);
    run({press(10, 10), press(100, 200), move(100, 10)});
    // The press at x=10 returns to the Notes tab. After that, a press in the body and a move back
    // over the tab row both reach the editor, with the body's y of 33 and height of 267.
    EXPECT_EQ(log, (std::vector<std::string>{"pointer 1 at 33 267", "pointer 0 at 33 267"}));
    EXPECT_TRUE(panel.tab_hovered);
    EXPECT_EQ(panel.hovered_tab, 1);
    // The move at (100, 10) lies over the second tab, so the panel marks that tab hovered and
    // shows a hand pointer there.
    EXPECT_EQ(panel.hover_help(fixture.model(), {0, 0, 600, 300}, 100, 10).pointer, views::PointerShape::Hand);
}

TEST_F(Panel, MusicalTypingWhicheverTabIsShown) {
    for (EditorTab tab : {EditorTab::Notes, EditorTab::Mixer}) {
        panel.active_tab = tab;
        std::vector<Action> actions;
        // The toggle is answered by the panel itself, whichever of these tabs is shown, and it
        // also turns on raw keys. Each pass toggles twice, so musical typing ends off.
        EXPECT_TRUE(panel.command(fixture.model(), "note-input.toggle", actions));
        EXPECT_TRUE(panel.musical_typing());
        EXPECT_TRUE(panel.wants_raw_keys());
        EXPECT_TRUE(panel.command(fixture.model(), "note-input.toggle", actions));
        EXPECT_FALSE(panel.musical_typing());
    }
    std::vector<Action> actions;
    EXPECT_FALSE(panel.command(fixture.model(), "edit.copy", actions));
    // An id the panel does not handle is passed on to the note editor, and the editor's false
    // answer comes back.
    EXPECT_EQ(log, std::vector<std::string>{"command edit.copy"});
}

TEST_F(Panel, DragEndedAndLeavingReachEveryEditor) {
    panel.active_tab = EditorTab::Keyboard;
    // A fader of the mixer held since a press at −12 dB, now at −3.
    mixer::StripState& strip = panel.mixer.strips[keys];
    // A mixer fader on the Keys track is set up as mid-drag, with the value it had at the press
    // kept apart from its present value.
    strip.volume.drag = widgets::DragState::Dragging;
    strip.volume.press_value = -12;
    strip.volume.value = -3;
    // A piano key held with the pointer on the Keys track.
    panel.keyboard.pointer_note = 60;
    panel.keyboard.track = keys;
    std::vector<Action> actions;
    panel.drag_ended(fixture.model(), actions);
    // Although the Keyboard tab is shown, drag_ended reaches the mixer and the piano alike. The
    // held piano note is released, and the fader is put back at its press value instead of keeping
    // −3.
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note Off 6000 on 1:2"}));
    EXPECT_EQ(strip.volume.drag, widgets::DragState::Idle);
    EXPECT_EQ(strip.volume.value, -12);
    EXPECT_FALSE(panel.keyboard.pointer_note);
    EXPECT_FALSE(panel.keyboard.track);

    strip.volume.focused = true;
    panel.hover_changed(false, actions);
    EXPECT_FALSE(strip.volume.focused);
    // The editor behind the hidden Notes tab also sees the end of the drag and the hover change.
    EXPECT_EQ(log, (std::vector<std::string>{"drag_ended", "hover false"}));

    // The keyboard tab answers no key, text or animation of its own.
    EXPECT_FALSE(panel.key(fixture.model(), views::testing::key(views::Key::ArrowUp), actions));
    EXPECT_FALSE(panel.animating(fixture.model(), 0));
}

TEST_F(Panel, TheKeyboardTabPlaysThePianoAndLeavingItLetsGo) {
    constexpr Rect rect{0, 0, 1048, 300};
    // Choosing an editor clip gives the piano a track to play, which the Note On below reports.
    fixture.base.selection.editor_clip = chords;
    run({press(150, 10)}, rect);
    ASSERT_EQ(panel.active_tab, EditorTab::Keyboard);
    TestFrame frame(1048, 300);
    panel.draw(fixture.model(), frame.painter, rect);
    // Under the Keyboard tab only the keyboard draws, so the editor's log stays empty.
    EXPECT_TRUE(log.empty()) << "the note editor is not drawn under the keyboard";

    // Middle C, low on its white key, with the pointer, and Z held by
    // musical typing.
    const Rect body = panel.tab_row(rect).body;
    // Lays out the keyboard in the same body rect the panel uses, so the key rects found here
    // match where the panel will look for the press.
    const keyboard::KeyboardLayout placed = keyboard::keyboard_layout(panel.keyboard, body);
    Rect c4{};
    for (const views::PianoKey& key : keyboard::key_rects(placed.piano))
        if (key.note == 60) c4 = {key.x, key.y, key.width, key.height};
    EXPECT_THAT(run({press(c4.x + c4.width / 2, c4.bottom() - 4)}, rect),
                ActionsAre(std::vector<std::string>{"Note On 6000 on 1:2"}));
    EXPECT_EQ(panel.hover_help(fixture.model(), rect, placed.pedal.x + 2, placed.pedal.y + 2).title, "Pedal");
    std::vector<Action> actions;
    EXPECT_TRUE(panel.command(fixture.model(), "note-input.toggle", actions));
    // KeyZ is taken as a note only because musical typing was just switched on.
    EXPECT_TRUE(panel.raw_key(fixture.model(), views::RawKeyEvent{"KeyZ"}, actions));

    // Showing the mixer lets go of both; musical typing stays on.
    actions = run({press(80, 10)}, rect);
    EXPECT_EQ(panel.active_tab, EditorTab::Mixer);
    // Leaving the keyboard tab releases the typed note (4800) before the pointer's note (6000).
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note Off 4800 on 1:2", "Note Off 6000 on 1:2"}));
    EXPECT_TRUE(panel.musical_typing());

    // So does a dialog or the window taking the keys.
    EXPECT_TRUE(panel.raw_key(fixture.model(), views::RawKeyEvent{"KeyX"}, actions));
    // Clears the actions so that only what release_keys emits is checked. KeyX, typed on the Mixer
    // tab, left its note held, and release_keys lets it go as 5000.
    actions.clear();
    panel.release_keys(actions);
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note Off 5000 on 1:2"}));
}

}  // namespace panel_test
}  // namespace morvalet::editor_panel
