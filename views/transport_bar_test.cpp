/*
 * Checks the transport bar from the outside through a view-model fixture. The texts for position
 * and memory and the load meter's latching are tested as plain functions. The bar's behaviour is
 * driven with scripted pointer, key and text events, and the actions it pushes are compared as
 * descriptions such as "Edit set-tempo" or "Command transport.toggle". The layout is recomputed
 * from the same fixture model, so each test can aim at the centre of a real control.
 */
#include "views/transport_bar.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "commands/edit_command.hpp"
#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "model/tempo_map.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "widgets/clipboard.hpp"

namespace morvalet::views {
namespace transport_bar_test {

using testing::ActionsAre;
using Texts = std::vector<std::string>;

TEST(TransportTexts, Position) {
    struct Case {
        double beats;
        int per_bar;
        int unit;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ticks are 960 a beat and truncated, so 0.5 gives 480 and 0.99999999 gives 959, not a
    // rollover. The bar pads to three digits but grows to "1000". In 6/8, 1.5 beats reach the
    // fourth beat and 3 beats start bar 2. Negative and NaN positions show the start, and 0 beats
    // per bar counts like 1.
    const Case cases[] = {
        {0, 4, 4, "001.1.000"},          {0.5, 4, 4, "001.1.480"},         {4, 4, 4, "002.1.000"},
        {0.99999999, 4, 4, "001.1.959"}, {998 * 4 + 2, 4, 4, "999.3.000"},  {999 * 4, 4, 4, "1000.1.000"},
        {1.5, 6, 8, "001.4.000"},        {3, 6, 8, "002.1.000"},           {7 * 2 + 1, 7, 4, "003.2.000"},
        {-3, 4, 4, "001.1.000"},         {nan, 4, 4, "001.1.000"},         {5, 1, 4, "006.1.000"},
        {5, 0, 4, "006.1.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transport::position_text(c.beats, c.per_bar, c.unit), c.text) << c.beats << " in " << c.per_bar
                                                                               << "/" << c.unit;
}

TEST(TransportTexts, MemoryAndLoadLatch) {
    // Sizes count in thousands: under a thousand MB the figure is rounded whole megabytes. 999.6
    // MB rounds up, so it is written as "1.0 GB" instead of "1000 MB".
    EXPECT_EQ(transport::memory_text(412'300'000), "412 MB");
    EXPECT_EQ(transport::memory_text(999'400'000), "999 MB");
    EXPECT_EQ(transport::memory_text(999'600'000), "1.0 GB");
    EXPECT_EQ(transport::memory_text(1'349'000'000), "1.3 GB");

    LoadMeter meter;
    // The first sample at 1.0 latches at once. The NaN and the -1 are both skipped: by 1.3 a
    // quarter second has passed since 1.0, yet the average still stays 0.2. The 0.3 at 1.25 then
    // latches the 0.9 and 0.3 samples, averaging 0.6 with peak 0.9, and resets count.
    transport::sample_load(meter, false, 0.5f, 0);  // no device: no sample
    EXPECT_FALSE(meter.latched);
    transport::sample_load(meter, true, 0.2f, 1.0);  // the first sample latches at once
    EXPECT_FLOAT_EQ(meter.average, 0.2f);
    transport::sample_load(meter, true, 0.9f, 1.1);
    transport::sample_load(meter, true, std::numeric_limits<float>::quiet_NaN(), 1.3);  // skipped entirely
    transport::sample_load(meter, true, -1, 1.3);
    EXPECT_FLOAT_EQ(meter.average, 0.2f);  // a quarter second has not passed
    transport::sample_load(meter, true, 0.3f, 1.25);
    EXPECT_FLOAT_EQ(meter.average, (0.9f + 0.3f) / 2);
    EXPECT_FLOAT_EQ(meter.shown_peak, 0.9f);
    EXPECT_EQ(meter.count, 0u);
}

// A 1400 by 36 bar. placed() lays it out from the fixture's current model. click() presses and
// releases at a box's centre and returns everything pushed.
struct TransportBarTest : ::testing::Test {
    testing::ViewModelFixture fixture;
    TransportBar bar;
    render::Rect rect{0, 0, 1400, 36};
    model::ObjectId change{1, 60};

    TransportLayout placed() { return transport::layout(bar, fixture.model(), fixture.model().panels, rect); }
    static float mid_x(render::Rect r) { return r.x + r.width / 2; }
    static float mid_y(render::Rect r) { return r.y + r.height / 2; }
    Actions click(render::Rect box, std::uint8_t clicks = 1) {
        Actions actions;
        const studio::ViewModel model = fixture.model();
        transport::transport_pointer(bar, model, testing::press(mid_x(box), mid_y(box), clicks), rect, actions);
        transport::transport_pointer(bar, model, testing::release(mid_x(box), mid_y(box)), rect, actions);
        return actions;
    }
    // Puts a 90 BPM tempo change with id `change` at beat 16 and rebuilds the map so lookups see
    // it.
    void add_change_at_beat_16() {
        tempo_map::add_change(fixture.song.tempo_map, model::TempoChange{change, rational::exact(16, 1), 90});
        tempo_map::rebuild(fixture.song.tempo_map);
    }
};

// At beat 4 the playhead is before the change, so the song's own tempo is shown. At beat 20 the
// press takes the change as its target and shows 90, and the target is kept until release.
TEST_F(TransportBarTest, TempoTargetFollowsThePlayheadUntilADragStarts) {
    add_change_at_beat_16();
    fixture.base.playback.position = 4;
    transport::refresh_tempo(bar, fixture.model());
    EXPECT_EQ(bar.tempo_change, std::nullopt);
    EXPECT_DOUBLE_EQ(bar.tempo.value, fixture.song.tempo_map.tempo);

    fixture.base.playback.position = 20;
    const render::Rect tempo = placed().tempo;
    Actions actions;
    const studio::ViewModel model = fixture.model();
    transport::transport_pointer(bar, model, testing::press(mid_x(tempo), mid_y(tempo)), rect, actions);
    EXPECT_EQ(bar.tempo_change, change);
    EXPECT_DOUBLE_EQ(bar.tempo.value, 90);
    transport::transport_pointer(bar, model, testing::move(mid_x(tempo), mid_y(tempo) - 10), rect, actions);
    // The playhead moving back during the drag does not change the target.
    fixture.base.playback.position = 4;
    transport::transport_pointer(bar, fixture.model(), testing::move(mid_x(tempo), mid_y(tempo) - 20), rect, actions);
    transport::transport_pointer(bar, fixture.model(), testing::release(mid_x(tempo), mid_y(tempo) - 20), rect,
                                 actions);
    // One begin, one step per move and one end. The steps go to the targeted change
    // (set-tempo-change) rather than the song's tempo.
    EXPECT_THAT(actions, ActionsAre(Texts{"Gesture Begin", "Gesture Step set-tempo-change",
                                          "Gesture Step set-tempo-change", "Gesture End"}));
}

// The range is 20 to 400, 380 wide, so the full range spans 180 px. A 90 px upward drag adds 190:
// 120 becomes 310.
TEST_F(TransportBarTest, TempoDragRangeAndCancel) {
    fixture.song.tempo_map = tempo_map::from_tempo(120);
    const render::Rect tempo = placed().tempo;
    const studio::ViewModel model = fixture.model();
    Actions actions;
    const float y = mid_y(tempo);
    transport::transport_pointer(bar, model, testing::press(mid_x(tempo), y), rect, actions);
    transport::transport_pointer(bar, model, testing::move(mid_x(tempo), y - 90), rect, actions);
    EXPECT_NEAR(bar.tempo.value, 310, 1e-9);  // 90 px is half of the range
    transport::transport_cancel_drag(bar);
    EXPECT_DOUBLE_EQ(bar.tempo.value, 120);
    EXPECT_EQ(bar.tempo.drag, widgets::DragState::Idle);

    bar = {};
    actions.clear();
    transport::transport_pointer(bar, model, testing::press(mid_x(tempo), y), rect, actions);
    transport::transport_pointer(bar, model, testing::move(mid_x(tempo), y - 90, {.shift = true}), rect, actions);
    // Shift moves a tenth as far: 90 px adds 19, giving 139.
    EXPECT_NEAR(bar.tempo.value, 139, 1e-9);
}

TEST_F(TransportBarTest, TempoKeys) {
    fixture.song.tempo_map = tempo_map::from_tempo(120);
    widgets::KeptCopyClipboard clipboard;
    Actions actions;
    const studio::ViewModel model = fixture.model();
    // Not focused: the key bindings get the arrows.
    EXPECT_FALSE(transport::transport_key(bar, model, testing::key(Key::ArrowUp), clipboard, actions));
    bar.tempo.focused = true;
    struct Case {
        KeyEvent key;
        double tempo;
    };
    // Each step starts from the song's tempo, which these actions would set.
    const Case cases[] = {
        {testing::key(Key::ArrowUp), 123.8}, {testing::key(Key::ArrowDown, {.shift = true}), 119.62},
        {testing::key(Key::PageDown), 82},   {testing::key(Key::Home), 20},
        {testing::key(Key::End), 400},
    };
    for (const Case& c : cases) {
        // With no target, each key edits the song's tempo, so every action is a set-tempo.
        bar.tempo_change.reset();
        ASSERT_TRUE(transport::transport_key(bar, model, c.key, clipboard, actions));
        EXPECT_NEAR(bar.tempo.value, c.tempo, 1e-9);
    }
    EXPECT_THAT(actions, ActionsAre(Texts(5, "Edit set-tempo")));
    EXPECT_FALSE(transport::transport_key(bar, model, testing::key(Key::Tab), clipboard, actions));

    // Enter types; the typed field takes the value.
    actions.clear();
    fixture.song.tempo_map = tempo_map::from_tempo(92.5);
    bar = {};
    bar.tempo.focused = true;
    const studio::ViewModel typed_model = fixture.model();
    // Enter opens the field with the tempo in its shortest form, "92.5" rather than "92.50", and
    // with all of it selected.
    ASSERT_TRUE(transport::transport_key(bar, typed_model, testing::key(Key::Enter), clipboard, actions));
    ASSERT_TRUE(bar.tempo.edit);
    EXPECT_EQ(bar.tempo.edit->text, "92.5");
    EXPECT_TRUE(transport::transport_ime(bar, testing::typed("1")));  // replaces the selected text
    EXPECT_TRUE(transport::transport_key(bar, typed_model, testing::key(Key::Enter), clipboard, actions));
    // An out-of-range value keeps the field open and marked invalid, and pushes nothing.
    EXPECT_TRUE(bar.tempo.edit && bar.tempo.edit->invalid);  // 1 BPM is refused
    widgets::text_field::replace_selection(*bar.tempo.edit, "");
    // The caret and anchor are both set to 3, past "128", an empty selection at the end of the
    // text.
    bar.tempo.edit->text = "128";
    bar.tempo.edit->caret = bar.tempo.edit->anchor = 3;
    EXPECT_TRUE(transport::transport_key(bar, typed_model, testing::key(Key::Enter), clipboard, actions));
    EXPECT_FALSE(bar.tempo.edit);
    // Only the accepted "128" produced an action; the refused Enter added none.
    EXPECT_THAT(actions, ActionsAre(Texts{"Edit set-tempo"}));
}

TEST_F(TransportBarTest, ButtonsActOnReleaseTapOnPress) {
    fixture.base.transport.undo_label = "Rename project";
    const TransportLayout l = placed();
    struct Case {
        render::Rect box;
        Texts on_press;
        Texts on_release;
    };
    // Tap tempo acts on the press so taps follow the finger; every other button acts on the
    // release over itself.
    const Case cases[] = {
        {l.play, {}, {"Command transport.toggle"}},
        {l.tap_tempo, {"Command transport.tap-tempo"}, {}},
        {l.return_to_start, {}, {"Command transport.home"}},
        {l.count_in, {}, {"Command transport.count-in"}},
        {l.undo, {}, {"Command history.undo"}},
        {l.redo, {}, {}},  // nothing to redo
        {l.commands, {}, {"Command view.palette"}},
    };
    const studio::ViewModel model = fixture.model();
    for (const Case& c : cases) {
        Actions pressed, released;
        transport::transport_pointer(bar, model, testing::press(mid_x(c.box), mid_y(c.box)), rect, pressed);
        transport::transport_pointer(bar, model, testing::release(mid_x(c.box), mid_y(c.box)), rect, released);
        EXPECT_THAT(pressed, ActionsAre(c.on_press)) << c.box.x;
        EXPECT_THAT(released, ActionsAre(c.on_release)) << c.box.x;
    }
    // A press on one control and a release on another does nothing.
    Actions actions;
    transport::transport_pointer(bar, model, testing::press(mid_x(l.play), mid_y(l.play)), rect, actions);
    transport::transport_pointer(bar, model, testing::release(mid_x(l.loop), mid_y(l.loop)), rect, actions);
    EXPECT_TRUE(actions.empty());
    // Over the position display an event that causes nothing is not used.
    EXPECT_FALSE(transport::transport_pointer(bar, model, testing::move(mid_x(l.position), mid_y(l.position)), rect,
                                              actions));
    EXPECT_TRUE(transport::transport_pointer(bar, model, testing::move(mid_x(l.play), mid_y(l.play)), rect, actions));
}

TEST_F(TransportBarTest, RenameThenPlayAppliesTheNameFirst) {
    const TransportLayout l = placed();
    // A single click does not open the field; the double-click below opens it with the whole name
    // selected, anchor 0 and caret at the end.
    EXPECT_TRUE(click(l.project_name).empty());  // a single click does nothing
    EXPECT_FALSE(bar.rename);
    Actions actions;
    const studio::ViewModel model = fixture.model();
    transport::transport_pointer(bar, model, testing::press(mid_x(l.project_name), 10, 2), rect, actions);
    ASSERT_TRUE(bar.rename);
    EXPECT_EQ(bar.rename->text, fixture.song.name);
    EXPECT_EQ(bar.rename->anchor, 0u);
    EXPECT_EQ(bar.rename->caret, fixture.song.name.size());
    transport::transport_ime(bar, testing::typed("Night drive"));
    // Pressing play with the rename open commits the name before the play button's command.
    EXPECT_THAT(click(l.play), ActionsAre(Texts{"Edit rename-project", "Command transport.toggle"}));
    EXPECT_FALSE(bar.rename);

    // Losing the focus applies a typed name and drops a typed tempo.
    transport::transport_pointer(bar, model, testing::press(mid_x(l.project_name), 10, 2), rect, actions);
    bar.tempo.edit = widgets::TextField{"99"};
    actions.clear();
    transport::transport_focus_changed(bar, false, actions);
    EXPECT_THAT(actions, ActionsAre(Texts{"Edit rename-project"}));
    EXPECT_FALSE(bar.tempo.edit);
}

TEST_F(TransportBarTest, TimeSignatureMenu) {
    struct Case {
        std::uint8_t beats;
        units::NoteValue unit;
        std::optional<std::size_t> current;
    };
    // current is the index of the choice that should be checked: 4/4 is index 2 and 12/8 index 7.
    // 6/4 and 7/4 are not among the eight, so nothing is checked.
    const Case cases[] = {{4, units::NoteValue::quarter, 2},
                          {12, units::NoteValue::eighth, 7},
                          {6, units::NoteValue::quarter, std::nullopt},
                          {7, units::NoteValue::quarter, std::nullopt}};
    for (const Case& c : cases) {
        fixture.song.time_signature = {c.beats, c.unit};
        const std::vector<studio::MenuEntry> items = transport::time_signature_choices(fixture.model());
        ASSERT_EQ(items.size(), 8u);
        EXPECT_EQ(items[4].label, "6/8");
        for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].checked, c.current == i) << items[i].label;
    }
    // Every list has 6/8 at index 4, and choosing it yields a single edit whose time signature is
    // six eighths.
    const std::vector<studio::MenuEntry> items = transport::time_signature_choices(fixture.model());
    Actions chosen{*items[4].action};
    EXPECT_THAT(chosen, ActionsAre(Texts{"Edit set-time-signature"}));
    const auto& edit = std::get<command::edit::SetTimeSignature>(std::get<studio::Action::Edit>(chosen[0].value).edit);
    EXPECT_EQ(edit.time_signature, (model::TimeSignatureRecord{6, units::NoteValue::eighth}));

    // The button opens the menu at itself.
    const Actions opened = click(placed().time_signature);
    ASSERT_EQ(opened.size(), 1u);
    const auto& menu = std::get<studio::Action::Menu>(opened[0].value).menu;
    EXPECT_EQ(menu.entries.size(), 8u);
    EXPECT_EQ(menu.anchor, placed().time_signature);
}

// Save shows its bound keys, sections run "Project" through index 11 and "Studio" after it, and
// with keep_in_sync set only index 6 is checked. The icon checks pin which entries share an icon.
TEST_F(TransportBarTest, ProjectMenu) {
    fixture.shortcuts.keys["project.save"] = {"Ctrl", "S"};
    fixture.base.transport.keep_in_sync = true;
    const Actions opened = click(placed().project_menu);
    ASSERT_EQ(opened.size(), 1u);
    const auto& entries = std::get<studio::Action::Menu>(opened[0].value).menu.entries;
    ASSERT_EQ(entries.size(), 14u);
    EXPECT_EQ(entries[0].label, "Save project");
    EXPECT_EQ(entries[0].keys, (Texts{"Ctrl", "S"}));
    EXPECT_EQ(entries[0].section, "Project");
    EXPECT_EQ(entries[11].section, "Project");
    EXPECT_EQ(entries[12].section, "Studio");
    EXPECT_EQ(entries[13].label, "Settings…");
    EXPECT_EQ(studio::describe(*entries[13].action), "Command view.settings");
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].checked, i == 6) << entries[i].label;
    EXPECT_EQ(entries[3].icon, entries[4].icon);
    EXPECT_EQ(entries[10].icon, entries[11].icon);
    EXPECT_EQ(entries[3].icon, entries[10].icon);
    EXPECT_NE(entries[0].icon, entries[3].icon);
}

// Both an idle and a busy state are walked over every control and all three readouts (technical
// details on), checking that no message id leaks into a title or description and that the undo and
// count-in titles fill their arguments.
TEST_F(TransportBarTest, HoverHelpHasNoRawIds) {
    fixture.shortcuts.keys["history.undo"] = {"Ctrl", "Z"};
    fixture.base.panels.technical_details = true;
    for (bool busy : {false, true}) {
        fixture.base.transport.undo_label = busy ? std::optional<std::string>("Rename project") : std::nullopt;
        fixture.base.transport.count_in_bars = busy ? 2 : 0;
        fixture.base.playback.playing = busy;
        fixture.base.transport.audio_open = busy;
        fixture.song.loop_enabled = busy;
        const studio::ViewModel model = fixture.model();
        const TransportLayout l = transport::layout(bar, model, model.panels, rect);
        const render::Rect boxes[] = {l.project_menu, l.return_to_start, l.play,     l.record, l.loop,
                                      l.metronome,    l.count_in,        l.tap_tempo, l.position, l.tempo,
                                      l.time_signature, l.undo,          l.redo,     l.project_name, l.commands,
                                      (*l.readouts)[0], (*l.readouts)[1], (*l.readouts)[2]};
        for (const render::Rect& box : boxes) {
            const HoverHelp help = transport::transport_hover_help(bar, model, rect, mid_x(box), mid_y(box));
            ASSERT_TRUE(help.title) << box.x;
            for (const auto* text : {&*help.title, help.description ? &*help.description : nullptr}) {
                if (!text) continue;
                EXPECT_EQ(text->find("transport-"), std::string::npos) << *text;
                EXPECT_EQ(text->find("command-"), std::string::npos) << *text;
                EXPECT_EQ(text->find("action-"), std::string::npos) << *text;
            }
        }
        const HoverHelp undo = transport::transport_hover_help(bar, model, rect, mid_x(l.undo), mid_y(l.undo));
        EXPECT_EQ(*undo.title, busy ? "Undo: Rename project" : "Nothing to undo");
        EXPECT_EQ(undo.keys, (Texts{"Ctrl", "Z"}));
        const HoverHelp count_in =
            transport::transport_hover_help(bar, model, rect, mid_x(l.count_in), mid_y(l.count_in));
        EXPECT_EQ(*count_in.title, busy ? "Count-in: 2 bars" : "Count-in is off");
        const HoverHelp tempo = transport::transport_hover_help(bar, model, rect, mid_x(l.tempo), mid_y(l.tempo));
        EXPECT_EQ(tempo.pointer, PointerShape::ResizeVertical);
    }
}

TEST_F(TransportBarTest, TheWindowsFrameDecidesTheButtonsAndTheDragHandle) {
    struct Case {
        std::uint32_t mode;
        std::uint8_t clicks;
        Texts on_position;
    };
    // Mode 0 leaves the frame to the window system, so a press on the position pushes nothing.
    // Modes 1 and 2 make the position a drag handle ("Window 0"), and in mode 2 a double-click
    // pushes "Window 2".
    const Case cases[] = {
        {0, 1, {}},  // the window system's frame: the bar is no handle
        {1, 1, {"Window 0"}},
        {2, 1, {"Window 0"}},
        {2, 2, {"Window 2"}},
    };
    for (const Case& c : cases) {
        fixture.base.window_frame = {c.mode, 30, false};
        bar = {};
        const studio::ViewModel model = fixture.model();
        const TransportLayout l = placed();  // laid out before the bar saw the frame
        Actions actions;
        transport::transport_pointer(bar, model, testing::press(mid_x(l.position), mid_y(l.position), c.clicks), rect,
                                     actions);
        EXPECT_THAT(actions, ActionsAre(c.on_position)) << c.mode;
        const TransportLayout followed = placed();
        // After the event the layout follows the frame: mode 1 moves the project menu from 6 to
        // 36, and mode 2 keeps 132 px for the window buttons plus an 8 px margin at the right.
        EXPECT_EQ(followed.project_menu.x, c.mode == 1 ? 36 : 6) << c.mode;
        EXPECT_EQ(followed.commands.right(), c.mode == 2 ? 1400 - 132 - 8 : 1400 - 8) << c.mode;
    }
    // In mode Own the close button closes; a press on the tempo does not drag the window.
    fixture.base.window_frame = {2, 0, true};
    bar = {};
    EXPECT_THAT(click(window_button_rect(rect, 2)), ActionsAre(Texts{"Window 3"}));
    EXPECT_TRUE(click(placed().tempo).empty());
}

}  // namespace transport_bar_test
}  // namespace morvalet::views
