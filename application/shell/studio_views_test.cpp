// A whole studio frame drawn through the interface with the real view
// services on software Vulkan, and the services the studio asks of the
// views outside drawing.
#include <gtest/gtest.h>

#include <string>

#include "application/shell/placeholder_overlays.hpp"
#include "application/shell/studio_views.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "render/gpu/testing/offscreen.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/crash_report_dialog.hpp"
#include "views/dialogs/devices_dialog.hpp"
#include "views/dialogs/divergences_dialog.hpp"
#include "views/dialogs/export_dialog.hpp"
#include "views/dialogs/import_dialog.hpp"
#include "views/dialogs/note_dialog.hpp"
#include "views/dialogs/open_project_dialog.hpp"
#include "views/dialogs/palette_dialog.hpp"
#include "views/dialogs/settings_dialog.hpp"
#include "views/dialogs/shortcuts_dialog.hpp"
#include "views/dialogs/start_screen.hpp"
#include "views/dialogs/tempo_dialog.hpp"
#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::shell {
namespace studio_views_test {

using render::Rect;

// An instance counts as inside a band when its vertical extent lies within the band, with half a
// pixel of slack on each side, and it has some width. x is not checked, so anything within the
// band's height counts.
bool inside(const render::Instance& instance, Rect band) {
    const float half_height = instance.size[1] / 2;
    return instance.center[1] - half_height >= band.y - 0.5f &&
           instance.center[1] + half_height <= band.bottom() + 0.5f && instance.size[0] > 0;
}

TEST(StudioViews, AFrameDrawsTheTopBarTheStatusBarAndThePanesInTheirBands) {
    studio::testing::InterfaceFixture interface;
    studio::StudioUi& ui = *interface.ui;
    StudioViews views;
    // The studio gets these views through a pointer to this local, so they must stay alive until
    // the test ends.
    ui.studio->view_services = &views;
    ui.studio->resolved_theme = render::theme::builtin(render::ThemeSide::Dark);
    // Clearing views first makes build_views create every placed pane's view with this host.
    ui.views.clear();
    ui.window = {0, 0, 1600, 1000};
    build_views(ui, views.host);

    // Renders one 1600 by 1000 frame on the software Vulkan backend; the callback draws the
    // studio's frame at time 1.0 through the real painter.
    auto frame = render::testing::render_offscreen(render::testing::Backend::Vulkan, 1600, 1000, 1,
                                                   [&](render::Painter& painter) {
                                                       studio::RenderFramePainter frame_painter(painter);
                                                       ui.draw_frame(frame_painter, 1.0);
                                                   });
    // A machine without the backend skips the test instead of failing it.
    if (!frame) GTEST_SKIP() << frame.error();
    std::size_t top = 0, status = 0, panes = 0;
    for (const auto& instance : frame->instances) {
        if (inside(instance, top_bar_box(ui.window))) ++top;
        if (inside(instance, status_bar_box(ui.window))) ++status;
        if (inside(instance, pane_area(ui.window))) ++panes;
    }
    // The bar's panel, its buttons and texts; the status bar's strip and
    // texts; every pane's own drawing.
    EXPECT_GT(top, 8u);
    EXPECT_GT(status, 2u);
    EXPECT_GT(panes, 8u);
    // The top bar's panel colour shows in the band, the status bar's too.
    const auto& theme = ui.studio->resolved_theme;
    // Pixel (800, 2) lies in the top bar band near the window's top edge; a tolerance of 3 out of
    // 255 allows for colour rounding.
    const auto pixel = frame->gpu.at(800, 2);
    EXPECT_NEAR(pixel[0], theme.surface_panel.r * 255, 3);
    EXPECT_NEAR(pixel[1], theme.surface_panel.g * 255, 3);
    EXPECT_NEAR(pixel[2], theme.surface_panel.b * 255, 3);
}

TEST(StudioViews, AMenuIsAsWideAsItsTextsButAtLeast264AndInsideTheWindow) {
    const std::string description = "Round saw bass with a short filter blip on every note, for a line that walks";
    struct Case {
        float window_width;
        bool long_description;
    };
    // Three fresh fixtures: a wide window with a short entry, a wide window with a long
    // description, and a 400 wide window where the window bounds the menu.
    for (const Case c : {Case{1600, false}, Case{1600, true}, Case{400, true}}) {
        SCOPED_TRACE(std::to_string(c.window_width) + (c.long_description ? " long" : " short"));
        studio::testing::InterfaceFixture interface;
        studio::StudioUi& ui = *interface.ui;
        StudioViews views;
        ui.studio->view_services = &views;
        ui.studio->resolved_theme = render::theme::builtin(render::ThemeSide::Dark);
        ui.views.clear();
        ui.window = {0, 0, c.window_width, 800};
        build_views(ui, views.host);
        studio::PopupMenu menu;
        menu.anchor = {20, 40, 80, 20};
        studio::MenuEntry entry;
        entry.label = "Warm Bass";
        menu.entries.push_back(std::move(entry));
        if (c.long_description) menu.entries.back().description = description;
        // Opening at time 1 places the menu only provisionally at the minimum width; the frame
        // drawn below measures the entries and places it.
        open_menu(ui, views.host, menu, 1);
        float text_width = 0;
        auto frame = render::testing::render_offscreen(render::testing::Backend::Vulkan,
                                                       static_cast<int>(c.window_width), 800, 1,
                                                       [&](render::Painter& painter) {
                                                           // The description is measured inside the render
                                                           // callback because measuring needs the painter.
                                                           text_width = render::text::measure(
                                                               painter, description, render::TextStyle::Ui,
                                                               ui.studio->resolved_theme.text_caption).width;
                                                           studio::RenderFramePainter frame_painter(painter);
                                                           ui.draw_frame(frame_painter, 1.0);
                                                       });
        if (!frame) GTEST_SKIP() << frame.error();
        ASSERT_TRUE(ui.menu && ui.menu->placement);
        const Rect placed = *ui.menu->placement;
        // In a narrow window the menu spans the width less 8 on each side, so 400 gives a width of
        // 384 at x 8.
        if (c.window_width < 1000) {
            EXPECT_EQ(placed.width, c.window_width - 16);
            EXPECT_EQ(placed.x, 8);
        } else if (c.long_description) {
            // The description with the row's margins.
            EXPECT_GE(placed.width, text_width + 28);
            EXPECT_GT(placed.width, 264);
        } else {
            // A single short label measures under the floor, so the width is exactly the 264
            // minimum.
            EXPECT_EQ(placed.width, 264);
        }
        // The pointer hits the menu where it was drawn.
        EXPECT_EQ(views.host.menu->rect, placed);
    }
}

// The fixture's song must hold at least one track with an instrument and one without; the first of
// each is used.
TEST(StudioViews, PlayedNotesGoToTheArmedTrackWithAnInstrumentElseTheFirstSelectedOne) {
    studio::testing::InterfaceFixture interface;
    StudioViews views;
    const model::ProjectRecord& song = *interface.ui->studio->song();
    std::optional<model::ObjectId> playing, silent;
    for (const auto& [id, track] : song.tracks) {
        if (model::track_instrument(song, id)) {
            if (!playing) playing = id;
        } else if (!silent) {
            silent = id;
        }
    }
    ASSERT_TRUE(playing && silent);
    studio::InterfacePlace place;
    place.tracks = {*playing};
    // A silent armed track falls through to the selected playing one. A playing armed track wins
    // even with nothing selected, and a silent armed track with nothing selected gives none.
    EXPECT_EQ(views.note_input_track(song, silent, place), playing);
    EXPECT_EQ(views.note_input_track(song, playing, {}), playing);
    EXPECT_EQ(views.note_input_track(song, silent, {}), std::nullopt);
}

TEST(StudioViews, TheChosenThemeIsResolvedForEachSide) {
    StudioViews views;
    studio::ThemeState chosen;
    // A default ThemeState resolves to the built-in theme of the side asked for.
    EXPECT_EQ(views.apply_tokens(chosen, true), render::theme::builtin(render::ThemeSide::Dark));
    EXPECT_EQ(views.apply_tokens(chosen, false), render::theme::builtin(render::ThemeSide::Light));
    // With the second built-in theme document parsed in, the dark result must differ from the
    // default dark theme, and the two sides must differ from each other.
    chosen.document = *render::theme::parse_document(render::theme::builtin_themes()[1].text);
    EXPECT_NE(views.apply_tokens(chosen, true), render::theme::builtin(render::ThemeSide::Dark));
    EXPECT_NE(views.apply_tokens(chosen, true), views.apply_tokens(chosen, false));
}

TEST(StudioViews, EachDialogIsMadeFromItsContents) {
    StudioViews views;
    // Each call builds a dialog from one alternative, and the test checks its dynamic type.
    const auto made = [&](studio::DialogContents contents) { return views.make_dialog(contents); };
    EXPECT_TRUE(dynamic_cast<dialogs::NoteDialog*>(made({studio::NoteDialogData{"x"}}).get()));
    EXPECT_TRUE(dynamic_cast<dialogs::TempoDialog*>(made({studio::TempoDialogData{}}).get()));
    EXPECT_TRUE(dynamic_cast<dialogs::DevicesDialog*>(made({studio::DevicesDialogData{}}).get()));
    EXPECT_TRUE(dynamic_cast<dialogs::OpenProjectDialog*>(made({studio::OpenProjectDialogData{}}).get()));
    EXPECT_TRUE(dynamic_cast<dialogs::ImportDialog*>(made({studio::ImportReportData{}}).get()));
    auto exporting = made({studio::ExportDialogData{7}});
    ASSERT_TRUE(dynamic_cast<dialogs::ExportDialog*>(exporting.get()));
    // The export dialog keeps the last export number given in its data.
    EXPECT_EQ(dynamic_cast<dialogs::ExportDialog*>(exporting.get())->seen_export, 7u);

    studio::CrashReportDialogData crash;
    // The crash report text splits into lines with no empty line after the final newline, and the
    // second field sets the plugin flag.
    crash.question = {"first\nsecond\n", true};
    auto crash_dialog = made({crash});
    auto* report = dynamic_cast<dialogs::CrashReportDialog*>(crash_dialog.get());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(report->plugin);

    studio::DivergencesDialogData divergences;
    divergences.rows.resize(3);
    auto divergences_dialog = made({divergences});
    auto* listed = dynamic_cast<dialogs::DivergencesDialog*>(divergences_dialog.get());
    ASSERT_TRUE(listed);
    // The dialog records how many rows the contents had when it opened, apart from the rows it
    // reads live.
    EXPECT_EQ(listed->rows_at_open, 3u);
    // Without a studio lent to the frame the lists read as empty.
    EXPECT_TRUE(listed->rows(studio::ViewModel{}).empty());

    EXPECT_TRUE(dynamic_cast<dialogs::ShortcutsDialog*>(made({studio::ShortcutsDialogData{}}).get()));

    // The palette and the knob finder are one dialog over their own rows and texts.
    studio::CommandPaletteData palette{{{"transport.toggle", "Play or stop", "Transport"}},
                                       {"palette-placeholder", "palette-no-match", "palette-count", "palette-count-more",
                                        "palette-run"}};
    auto palette_dialog = made({palette});
    const auto* commands = dynamic_cast<dialogs::PaletteDialog*>(palette_dialog.get());
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->rows.size(), 1u);
    EXPECT_EQ(commands->rows[0].command_id, "transport.toggle");
    // A palette row made from a command entry carries no action of its own.
    EXPECT_FALSE(commands->rows[0].action);
    EXPECT_EQ(commands->texts, palette.texts);
    studio::KnobFinderData knobs;
    // A knob row carries its own action and shown flag, which pass through unchanged.
    knobs.rows.push_back({"Cutoff", "Shown", studio::Action{studio::Action::Command{"x"}}, "device.knob", true});
    knobs.texts.placeholder = "plugin-knobs-placeholder";
    auto knob_dialog = made({knobs});
    const auto* finder = dynamic_cast<dialogs::PaletteDialog*>(knob_dialog.get());
    ASSERT_TRUE(finder);
    ASSERT_EQ(finder->rows.size(), 1u);
    EXPECT_TRUE(finder->rows[0].shown);
    EXPECT_EQ(finder->texts.placeholder, "plugin-knobs-placeholder");
    EXPECT_TRUE(dynamic_cast<dialogs::SettingsDialog*>(made({studio::SettingsDialogData{}}).get()));
}

TEST(StudioViews, TheSettingsDialogAndTheStartScreenReadTheStudio) {
    studio::testing::InterfaceFixture interface;
    studio::Studio& studio = *interface.ui->studio;
    // The studio's stored settings are given values that the dialog must translate into its own
    // fields.
    studio.settings.technical_details = true;
    studio.settings.appearance = 2;  // light, the segments' second
    studio.settings.crash_reports = "never";
    studio.settings.input_device = studio::InputDevice{"hw:1", "USB Microphone"};
    StudioViews views;
    studio::SettingsDialogData data;
    data.connect = true;
    const auto dialog = views.make_dialog(studio::DialogContents{data});
    const auto* settings = dynamic_cast<const dialogs::SettingsDialog*>(dialog.get());
    ASSERT_TRUE(settings);
    // Setting connect in the data opens the dialog on the account category.
    EXPECT_EQ(settings->category, studio::SettingsCategory::account);

    studio::ViewModel model;
    model.studio = &studio;
    // read_values reads the studio through the model: a stored appearance of 2 reads back as 1,
    // and crash reports set to never read back as 2, the dialog's own indices.
    const dialogs::SettingsValues values = settings->read_values(model);
    EXPECT_TRUE(values.technical_details);
    EXPECT_EQ(values.appearance, 1);
    EXPECT_EQ(values.crash_reports, 2);
    EXPECT_EQ(values.input_name, "USB Microphone");
    // The version line must begin with the product name followed by a space.
    EXPECT_EQ(values.version_line.rfind("Morvalet ", 0), 0u);

    // One recent project, focused at index 0, becomes the start screen's Recent entry 0.
    const auto screen = views.make_start_screen({{"Night", "/p/night", "", "today", false}}, 0);
    const auto* start = dynamic_cast<const dialogs::StartScreenView*>(screen.get());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->focus, (dialogs::StartEntry{dialogs::StartEntry::Kind::Recent, 0}));
    // The start screen reads its data from the same model, and here the account state is 0.
    EXPECT_EQ(start->read_data(model).account_state, 0);
}

}  // namespace studio_views_test
}  // namespace morvalet::shell
