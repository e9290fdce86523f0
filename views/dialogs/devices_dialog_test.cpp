/*
 * Tests the devices dialog's layout arithmetic, that its placement matches the layout, what
 * drawing does to the description line counts and status dots, and which input closes it. Dot
 * colours are checked by rasterising a test frame and reading the pixel at a dot's centre.
 */
#include "views/dialogs/devices_dialog.hpp"

#include <gtest/gtest.h>

#include "views/dialogs/dialog_frame.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace devices_dialog_test {

using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using views::testing::press;
using views::testing::release;
using Texts = std::vector<std::string>;
using studio::DeviceEntry;

// The window's content area the dialog is placed in.
constexpr render::Rect content{0, 0, 1000, 900};

// One output in use, the same interface as an input not in use, and a MIDI keyboard in use, so
// each section has exactly one row.
std::vector<DeviceEntry> interface_and_keyboard() {
    return {{"hw:1", "Desk Interface", "2 channels", true, DeviceEntry::audio_output},
            {"hw:1", "Desk Interface", "2 channels", false, DeviceEntry::audio_input},
            {"midi:1", "Keys", "", true, DeviceEntry::midi_input}};
}

// The colour nearest the middle of the status dot of row `row` of the section.
render::testing::Rgba dot(const DevicesDialog& dialog, const views::ViewModel& model, render::Rect rect,
                          std::size_t section, int row) {
    // Draws a copy so the caller's dialog keeps its description line counts; the layout comes from
    // the copy so it matches what was drawn.
    DevicesDialog copy = dialog;
    views::testing::TestFrame frame(1000, 900);
    copy.draw(model, frame.painter, rect);
    const DevicesLayout layout = devices_dialog_layout(copy, rect.y + 41);
    // The dot's centre: 15 + 4 px in from the dialog's left and 9 + 4 px below its row's top.
    return frame.rasterize().at(static_cast<std::uint32_t>(rect.x + 19),
                                static_cast<std::uint32_t>(layout.first_row_y[section] + 26 * row + 13));
}

// Compares colour channels only, each within 8 of the 0–255 value; alpha is not checked.
bool near(render::testing::Rgba pixel, render::Color color) {
    return std::abs(pixel[0] - color.r * 255) < 8 && std::abs(pixel[1] - color.g * 255) < 8 &&
           std::abs(pixel[2] - color.b * 255) < 8;
}

// With the default two description lines: title 53, description 75, first row 75 + 28 + 6 = 109.
TEST(DevicesLayoutTest, SectionsFollowEachOtherWithAnEmptySectionTakingOneRow) {
    DevicesDialog dialog(interface_and_keyboard());
    const DevicesLayout one = devices_dialog_layout(dialog, 41);
    EXPECT_EQ(one.title_y[0], 53);
    EXPECT_EQ(one.description_y[0], 75);
    EXPECT_EQ(one.first_row_y[0], 75 + 28 + 6);
    EXPECT_EQ(one.title_y[1], one.first_row_y[0] + 26 + 12);
    EXPECT_EQ(one.height, one.first_row_y[2] + 26 + 12 - 41);
    // No MIDI device: the empty text takes the row the device took.
    dialog.devices.pop_back();
    EXPECT_EQ(devices_dialog_layout(dialog, 41).height, one.height);
    // One line of description less makes the dialog 14 px shorter.
    dialog.description_lines[1] = 1;
    EXPECT_EQ(devices_dialog_layout(dialog, 41).height, one.height - 14);
    EXPECT_EQ(dialog.place(content).height, 41 + one.height - 14);
}

// For both device lists the last row plus the 12 px margin ends exactly at the placed dialog's
// bottom.
TEST(DevicesLayoutTest, TheLastRowLiesInsideTheDialog) {
    for (const bool midi : {true, false}) {
        DevicesDialog dialog(interface_and_keyboard());
        if (!midi) dialog.devices.pop_back();  // "No MIDI device is connected." takes the row
        const render::Rect rect = dialog.place(content);
        const DevicesLayout layout = devices_dialog_layout(dialog, rect.y + 41);
        EXPECT_EQ(layout.first_row_y[2] + 26 + 12, rect.bottom()) << midi;
    }
}

// After a draw every description count is a whole number of at least one line.
TEST(DevicesDialogTest, DrawingSettlesTheDescriptionLinesAndMarksWhatIsInUse) {
    views::testing::ViewModelFixture fixture;
    DevicesDialog dialog(interface_and_keyboard());
    const render::Rect rect = dialog.place(content);
    views::testing::TestFrame frame(1000, 900);
    dialog.draw(fixture.model(), frame.painter, rect);
    for (float lines : dialog.description_lines) {
        EXPECT_GE(lines, 1);
        EXPECT_EQ(lines, std::floor(lines));
    }
    const render::Theme& theme = fixture.base.theme;
    EXPECT_TRUE(near(dot(dialog, fixture.model(), rect, 0, 0), theme.accent));          // output in use
    // The input is not in use, so its dot's centre shows the raised surface inside the ring.
    EXPECT_TRUE(near(dot(dialog, fixture.model(), rect, 1, 0), theme.surface_raised));  // input: a ring
    EXPECT_TRUE(near(dot(dialog, fixture.model(), rect, 2, 0), theme.accent));          // MIDI always in use
}

// A click in the dialog's body followed by Enter produces no action at all.
TEST(DevicesDialogTest, OnlyTheCloseCornerEscapeAndAPressOutsideDoAnything) {
    views::testing::ViewModelFixture fixture;
    DevicesDialog dialog(interface_and_keyboard());
    const render::Rect rect = dialog.place(content);
    const render::Rect corner = close_corner(rect);
    EXPECT_TRUE(play(dialog, fixture.model(), rect, {press(rect.x + 40, rect.y + 120), release(rect.x + 40, rect.y + 120),
                                                     key(views::Key::Enter)})
                    .empty());
    EXPECT_THAT(play(dialog, fixture.model(), rect, {press(corner.x + 3, corner.y + 3), release(corner.x + 3, corner.y + 3)}),
                ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(play(dialog, fixture.model(), rect, {key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(play(dialog, fixture.model(), rect, {press(2, 2)}), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect, corner.x + 3, corner.y + 3).pointer, views::PointerShape::Hand);
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect, rect.x + 40, rect.y + 120).pointer, views::PointerShape::Arrow);
}

}  // namespace devices_dialog_test
}  // namespace morvalet::dialogs
