// The panel view state gathered from a studio of the test fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "application/shell/panel_view_state.hpp"
#include "application/shell/views_host.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"

namespace morvalet::studio {
namespace panel_view_state_test {

// Sets one value of each kind on the fixture's studio and interface, then checks the gathered
// state and the view model filled from it.
TEST(PanelViewState, CopiesTheSwitchesReadingsPanesAndStudioFlags) {
    testing::InterfaceFixture interface;
    StudioUi& ui = *interface.ui;
    shell::ViewsHost host;
    ui.window = {0, 0, 1600, 1000};
    ui.studio->settings.technical_details = true;
    ui.studio->settings.count_in_bars = 2;
    ui.studio->settings.crash_reports = "never";
    ui.studio->settings.show_activity_in_discord = true;
    ui.studio->mono = true;
    ui.studio->settings.interface_scale = 1.1f;
    // The stored number 2 must read as Off.
    ui.studio->settings.animations = 2;
    ui.studio->settings.language = "de";
    // Memory 123456 and 60 frames per second, which must replace the transport's own readings.
    ui.readings = {123456, 60};
    ui.keyboard_kept = true;
    // These are oldest first, so the model's last edit must be the second.
    ui.studio->last_changes = {"Added a track", "Renamed the project"};

    PanelViewState state = gather_view_state(ui);
    EXPECT_TRUE(state.settings.technical_details);
    EXPECT_EQ(state.settings.count_in_bars, 2);
    EXPECT_EQ(state.settings.crash_reports, "never");
    EXPECT_TRUE(state.settings.show_activity_in_discord);
    EXPECT_TRUE(state.mono);
    // A scale of 1.1 must come through the effective scale unchanged.
    EXPECT_FLOAT_EQ(state.interface_scale, 1.1f);
    EXPECT_EQ(state.settings.animations, Animations::Off);
    ASSERT_TRUE(state.language.has_value());
    EXPECT_EQ(state.language->code, "de");
    EXPECT_EQ(state.transport.memory, 123456u);
    EXPECT_EQ(state.transport.frames, 60u);
    EXPECT_TRUE(state.keyboard_kept);
    // The fixture's 1600 by 1000 window arranges both the browser and the inspector panes.
    EXPECT_TRUE(state.browser_pane);
    EXPECT_TRUE(state.inspector_pane);
    // This holds even when the build defines no version.
    EXPECT_FALSE(state.version.empty());

    ViewModel model;
    fill_view_model(state, model);
    EXPECT_TRUE(model.mono);
    EXPECT_TRUE(model.panels.technical_details);
    EXPECT_TRUE(model.panels.browser_open);
    EXPECT_TRUE(model.panels.musical_typing);
    EXPECT_EQ(model.last_edit, "Renamed the project");
    EXPECT_EQ(model.processes.size(), state.processes.size());

    // A language that is not offered, like none, leaves the system's.
    ui.studio->settings.language = "xx";
    EXPECT_FALSE(gather_view_state(ui).language.has_value());
    ui.studio->settings.language.reset();
    EXPECT_FALSE(gather_view_state(ui).language.has_value());

    // Without the browser among the window's panes its flag is false, and
    // the song the view model holds stays.
    shell::set_panel_open(ui, host, "browser", false);
    // A fresh view context holds the song, and the overload must keep it while filling the panel
    // fields.
    model = ui.view_context(1);
    const auto* song = model.project;
    gather_view_state(ui, model);
    EXPECT_FALSE(model.panels.browser_open);
    EXPECT_TRUE(model.panels.inspector_open);
    EXPECT_EQ(model.project, song);
}

}  // namespace panel_view_state_test
}  // namespace morvalet::studio
