/*
 * Tests for the inspector's chain section, driven through the shared inspector fixture. Each test
 * draws the view, lays it out for the first selected track, clicks the centre of a laid-out rect
 * with a scripted press and release, and checks the actions that come back. Menus are read from
 * the first returned action, so a click that opens a menu must return it first.
 */
#include <gtest/gtest.h>

#include "devices/catalogue/catalogue.hpp"
#include "views/inspector/inspector_fixture_for_tests.hpp"
#include "views/inspector/layout.hpp"
#include "views/testing/script.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::inspector {
namespace chain_test {

using namespace inspector::testing;
using namespace views::testing;
using studio::Action;

// The constructor draws once, so that `now()` has drawn state to lay out before any test body
// runs.
struct Chain : ::testing::Test, InspectorFixture {
    Chain() { draw(); }

    // Lays out the inspector for the first track in the selection, using the current view state
    // and pane.
    InspectorLayout now() { return layout(view.state, fixture.song, *fixture.base.selection.tracks.begin(), pane); }
    // Presses and releases at the rect's centre. For example, x 10 and width 20 give x 20.
    std::vector<Action> click(Rect r) {
        const float x = r.x + r.width / 2;
        const float y = r.y + r.height / 2;
        return play(view, model(), pane, {press(x, y), release(x, y)});
    }
    // Needs at least one action, and the first one must be a Menu. Otherwise `at` or `std::get`
    // throws and the test fails.
    static const studio::PopupMenu& menu_of(const std::vector<Action>& actions) {
        return std::get<Action::Menu>(actions.at(0).value).menu;
    }
    static std::vector<std::string> labels(const studio::PopupMenu& menu, bool checked_only = false) {
        std::vector<std::string> out;
        for (const auto& entry : menu.entries)
            if (!checked_only || entry.checked) out.push_back(entry.label);
        return out;
    }
    // Throws instead of returning a dangling reference when no row matches both device and key.
    const ParameterRow& row(const std::vector<ParameterRow>& rows, ObjectId device, std::string_view key) {
        for (const ParameterRow& r : rows)
            if (r.device == device && r.parameter.text() == key) return r;
        throw std::logic_error("no row");
    }
};

TEST_F(Chain, TheSourceMenuListsTheOtherTracksButNeverItsOwnOrTheMaster) {
    // Of the inspector's tracks, the source list shows five entries, with only "Nothing" checked.
    // The entry at index 2, the first real track, produces a setting edit.
    const auto actions = click(row(now().drop_down_rows, compressor, "source").rect);
    const studio::PopupMenu& menu = menu_of(actions);
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"Nothing", "Keys", "Drums", "Band", "Bass"}));
    EXPECT_EQ(labels(menu, true), (std::vector<std::string>{"Nothing"}));
    EXPECT_TRUE(menu.align_right);
    EXPECT_EQ(describe(*menu.entries[2].action), "Edit change-setting");
}

TEST_F(Chain, ThePresetsMenuMarksALoadedPresetUntilAnyValueDiffers) {
    const DeviceCard card = now().device_cards[0];
    const auto* compressor_kind = devices::catalogue::description(devices::catalogue::DeviceKind::compressor);
    const auto& punchy = compressor_kind->presets[1];
    // Builds the parameter values of the compressor's second preset and writes them onto the
    // device, so that they match that preset exactly.
    const auto values = device::default_parameter_values(*compressor_kind, punchy.settings);
    ASSERT_TRUE(values);
    for (const auto& [name, value] : *values) device(compressor).parameters.insert_or_assign(name, value);
    EXPECT_EQ(labels(menu_of(click(card.presets)), true), (std::vector<std::string>{"Punchy drums"}));
    const auto opened = click(card.presets);
    EXPECT_EQ(describe(*menu_of(opened).entries[1].action), "Edit load-starting-point");

    // A difference of only 1e-6 in ratio clears the mark, so the preset match is exact and not
    // rounded.
    device(compressor).parameters.insert_or_assign(*ParameterName::from_text("ratio"),
                                                   model::ParameterValue::number(4.000001));
    EXPECT_TRUE(labels(menu_of(click(card.presets)), true).empty());
}

TEST_F(Chain, AToggleFlipsItsStoredFlagAndTheRemoveButtonRemoves) {
    const InspectorLayout out = now();
    const auto on = click(row(out.toggle_rows, equalizer, "band-1-on").rect);
    ASSERT_THAT(on, ActionsAre(std::vector<std::string>{"Edit change-setting"}));
    // The toggle edit carries `true`, the flipped value of the stored flag.
    EXPECT_TRUE(*std::get<command::edit::ChangeSetting>(std::get<Action::Edit>(on[0].value).edit).value.as_toggle());
    // A flag the device does not keep does nothing.
    device(equalizer).parameters.erase(*ParameterName::from_text("band-1-on"));
    EXPECT_TRUE(click(row(out.toggle_rows, equalizer, "band-1-on").rect).empty());

    EXPECT_THAT(click(out.device_cards[1].remove), ActionsAre(std::vector<std::string>{"Edit remove-device"}));
}

TEST_F(Chain, PluginButtonsRunTheirCommands) {
    model::PluginIdentity identity;
    identity.name = "Wide";
    identity.id = "wide";
    identity.knobs = {{"Width", 0, 1, 0.5, false, 1}};
    // Adds a plugin device with id 80 to the vocal track and marks its status as failed. The
    // restart button should show only because of that status.
    fixture.song.devices.emplace(id(80), *device::new_plugin(id(80), vocal, order_key(0x70), identity));
    data.plugin_states[id(80)] = feeder::PluginStatus{feeder::PluginStatus::Kind::failed, "it crashed"};
    draw();
    const PluginRow row = now().plugin_rows.at(0);
    ASSERT_TRUE(row.restart_shown);
    EXPECT_THAT(click(row.window), ActionsAre(std::vector<std::string>{"Command device.open-window device 1:80"}));
    EXPECT_THAT(click(row.knobs), ActionsAre(std::vector<std::string>{"Overlay 8"}));
    EXPECT_THAT(click(row.restart), ActionsAre(std::vector<std::string>{"Command device.restart-plugin device 1:80"}));
}

TEST_F(Chain, TheInstrumentButtonOpensThePickerForTheTrack) {
    // Selecting keys makes the instrument button present in the next layout.
    select(keys);
    draw();
    const InspectorLayout out = now();
    ASSERT_TRUE(out.instrument_button);
    const auto actions = click(*out.instrument_button);
    const studio::PopupMenu& menu = menu_of(actions);
    EXPECT_FALSE(menu.align_right);
    // The synth keeps its catalogue defaults, which no preset has.
    EXPECT_EQ(menu.entries.front().label, "Custom synth");
    for (const auto& entry : menu.entries) {
        if (entry.label == "Synth Drums") {
            EXPECT_EQ(describe(*entry.action), "Edit change-instrument");
        }
    }
}

TEST_F(Chain, AValueTypedIntoAKnobIsOneEditAndACancelledDragGoesBack) {
    const Rect volume = now().knobs[0].rect;
    const float x = volume.x + volume.width / 2;
    // The press with the extra argument 2 must open the knob's text edit, as the assertion below
    // requires.
    play(view, model(), pane, {press(x, volume.y + 16, 2), release(x, volume.y + 16)});
    ASSERT_TRUE(view.state.controls.at(ControlTarget::volume()).control.edit);
    views::Actions actions;
    // The typed text begins with U+2212, the minus sign, which must parse to -3.5.
    view.ime(model(), typed("\u22123.5 dB"), actions);
    EXPECT_TRUE(view.key(model(), views::testing::key(views::Key::Enter), actions));
    ASSERT_THAT(actions, ActionsAre(std::vector<std::string>{"Edit set-volume"}));
    EXPECT_FLOAT_EQ(std::get<command::edit::SetVolume>(std::get<Action::Edit>(actions[0].value).edit).volume, -3.5f);

    // This drag has no release, so it stays open. `drag_ended` then cancels it with no action, and
    // the knob returns to Idle with its value back at 0.
    play(view, model(), pane, {press(x, volume.y + 16), move(x, volume.y), move(x, volume.y - 20)});
    EXPECT_TRUE(view.state.gesture_open);
    views::Actions none;
    view.drag_ended(model(), none);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(view.state.gesture_open);
    EXPECT_EQ(view.state.controls.at(ControlTarget::volume()).control.drag, widgets::DragState::Idle);
    EXPECT_DOUBLE_EQ(view.state.controls.at(ControlTarget::volume()).control.value, 0);
}

}  // namespace chain_test
}  // namespace morvalet::inspector
