/*
 * Gives each settings test a fresh dialog, a draw target and a ViewModelFixture, and replaces the
 * dialog's read_values so that the dialog reads the test's own SettingsValues. Every helper places
 * the dialog in window again and lays it out for the current category, so changes to window,
 * values or dialog fields take effect on the next call. The pointer helpers feed events to
 * dialog.pointer and collect the resulting actions, and keys() does the same through dialog.key.
 */
#pragma once
// For the settings dialog's tests: a dialog over values the test sets, a
// frame to draw it into, and clicks written briefly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/dialogs/settings_dialog.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::dialogs::testing {

using views::testing::ActionsAre;

struct SettingsFixture : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    views::testing::TestFrame frame{1280, 900};
    SettingsValues values;
    SettingsDialog dialog{{}, true};
    render::Rect window{0, 0, 1280, 900};

    SettingsFixture() {
        values.version_line = "Morvalet 0.5.1 · 0123456789ab";
        // The lambda captures this, so edits that a test makes to values reach the dialog on its
        // next read without rebuilding it.
        dialog.read_values = [this](const views::ViewModel&) { return values; };
    }

    render::Rect rect() { return dialog.place(window); }
    // The layout follows the dialog's current category and sign-in step, so a test that switches
    // pages must call this again.
    SettingsLayout layout() { return dialog.layout(dialog.category, rect(), values.account.step); }
    std::optional<render::Rect> button(SettingsButton which) {
        return layout().buttons[static_cast<std::size_t>(which)];
    }
    void draw() { dialog.draw(fixture.model(), frame.painter, rect()); }

    std::vector<studio::Action> events(std::initializer_list<views::PointerEvent> list) {
        std::vector<studio::Action> actions;
        // All events in one list share this rectangle, which is computed once before any of them.
        const render::Rect at = rect();
        for (const auto& event : list) dialog.pointer(fixture.model(), event, at, actions);
        return actions;
    }
    std::vector<studio::Action> click(float x, float y) {
        // The move comes first so that hover state is set before the press.
        return events({views::testing::move(x, y), views::testing::press(x, y), views::testing::release(x, y)});
    }
    std::vector<studio::Action> click(render::Rect target) {
        return click(target.x + target.width / 2, target.y + target.height / 2);
    }
    std::vector<studio::Action> keys(std::initializer_list<views::KeyEvent> list) {
        std::vector<studio::Action> actions;
        // Every key must be handled: an unhandled key fails the test even when it produces no
        // action.
        for (const auto& event : list) EXPECT_TRUE(dialog.key(fixture.model(), event, actions));
        return actions;
    }
    bool type(std::string text) {
        std::vector<studio::Action> actions;
        return dialog.ime(fixture.model(), views::testing::committed(std::move(text)), actions);
    }
};

// "settings.change" as the actions describe it.
inline std::string change(int kind, int value, std::string scale = "0") {
    // change(0, 1) gives "Command settings.change settings change 0 1 0". The last field is the
    // scale text, "0" unless a preset sends one.
    return "Command settings.change settings change " + std::to_string(kind) + " " + std::to_string(value) + " " + scale;
}

}  // namespace morvalet::dialogs::testing
