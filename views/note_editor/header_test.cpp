#include "views/note_editor/header.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/temporary_folder_for_tests.hpp"
#include "render/testing/image.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace header_test {

using namespace views::testing;
using render::Color;
using render::testing::Image;
using render::testing::Rgba;

using render::testing::looks_like;

TEST(NoteEditorHeader, ControlsKeepTheirPlacesFromTheRightEdge) {
    struct Case {
        float width;
        float name_area;
    };
    for (const Case& c : {Case{900, 900 - 554 - 76}, Case{700, 70}, Case{631, 1}, Case{630, 0}, Case{400, 0}}) {
        const HeaderRects rects = HeaderRects::of({20, 10, c.width, 300});
        const float right = 20 + c.width;
        EXPECT_EQ(rects.name_area, (Rect{88, 14, c.name_area, 24})) << c.width;
        EXPECT_EQ(rects.layout, (Rect{28, 14, 24, 24})) << c.width;
        EXPECT_EQ(rects.key_style.x, 56) << c.width;
        EXPECT_EQ(rects.counts.x, right - 554) << c.width;
        EXPECT_EQ(rects.key, (Rect{right - 400, 14, 84, 24})) << c.width;
        EXPECT_EQ(rects.swing, (Rect{right - 268, 14, 52, 24})) << c.width;
        EXPECT_EQ(rects.grid, (Rect{right - 180, 14, 47, 24})) << c.width;
        EXPECT_EQ(rects.strength, (Rect{right - 125, 14, 52, 24})) << c.width;
        EXPECT_EQ(rects.quantize, (Rect{right - 71, 14, 63, 24})) << c.width;
        EXPECT_EQ(rects.control(HeaderControl::swing), rects.swing);
    }
}

TEST(NoteEditorHeader, ALongLabelGetsRoomFromTheNamesOrIsLeftOut) {
    // "Тональность" and "Raster": the key label needs 45 px more than its
    // place, the grid label 10; the swing label fits.
    const HeaderLabels long_labels{65, 30, 32};
    const HeaderRects roomy = HeaderRects::of({20, 10, 1000, 300}, long_labels);
    const float right = 1020;
    EXPECT_EQ(roomy.grid, (Rect{right - 180, 14, 47, 24}));
    EXPECT_EQ(roomy.grid_label, (Rect{right - 214, 14, 40, 24}));
    EXPECT_EQ(roomy.swing, (Rect{right - 278, 14, 52, 24}));
    EXPECT_EQ(roomy.swing_label, (Rect{right - 314, 14, 38, 24}));
    EXPECT_EQ(roomy.key, (Rect{right - 410, 14, 84, 24}));
    EXPECT_EQ(roomy.key_label, (Rect{right - 477, 14, 69, 24}));
    EXPECT_EQ(roomy.counts.x, right - 609);
    EXPECT_EQ(roomy.name_area.width, 1000 - 554 - 76 - 55);
    // Too narrow for that: the controls keep their places and the labels
    // that need more are left out; the swing label stays.
    const HeaderRects narrow = HeaderRects::of({20, 10, 660, 300}, long_labels);
    EXPECT_EQ(narrow.key, (Rect{680 - 400, 14, 84, 24}));
    EXPECT_EQ(narrow.key_label.width, 0);
    EXPECT_EQ(narrow.grid_label.width, 0);
    EXPECT_EQ(narrow.swing_label, (Rect{680 - 304, 14, 38, 24}));

    // A key value wider than the box's 63 px ("Без тональности", 90 px)
    // widens the box to the left, taking the label and the counts with it.
    const HeaderRects wide_value = HeaderRects::of({20, 10, 1000, 300}, {18, 30, 21, 90});
    EXPECT_EQ(wide_value.key, (Rect{right - 428, 14, 112, 24}));
    EXPECT_EQ(wide_value.key_label, (Rect{right - 450, 14, 24, 24}));
    EXPECT_EQ(wide_value.counts.x, right - 582);
    EXPECT_EQ(wide_value.swing, (Rect{right - 268, 14, 52, 24}));
    // The value keeps its room where the labels then have none.
    const HeaderRects crowded = HeaderRects::of({20, 10, 680, 300}, {65, 30, 32, 90});
    EXPECT_EQ(crowded.key, (Rect{700 - 428, 14, 112, 24}));
    EXPECT_EQ(crowded.key_label.width, 0);
    EXPECT_EQ(crowded.grid_label.width, 0);
}

TEST(NoteEditorHeader, Texts) {
    ViewModelFixture fixture;
    const localization::Localizer& localizer = fixture.localizer;
    const model::NoteMap& chords_notes = *fixture.song.contents.at(chord_notes).notes();
    // Selected notes of other clips do not count as this clip's.
    EXPECT_EQ(counts_text(localizer, chords_notes, {}), "2 notes");
    EXPECT_EQ(counts_text(localizer, chords_notes, {kick}), "2 notes");
    EXPECT_EQ(counts_text(localizer, chords_notes, {kick, note_e4}), "1 selected");
    EXPECT_EQ(counts_text(localizer, chords_notes, {note_c4, note_e4}), "2 selected");
    EXPECT_EQ(counts_text(localizer, model::NoteMap{}, {kick}), "0 notes");

    EXPECT_EQ(key_text(localizer, units::KeyRecord{3, units::KeyMode::major}), "E♭ major");
    EXPECT_EQ(key_text(localizer, units::KeyRecord{9, units::KeyMode::minor}), "A minor");
    EXPECT_EQ(key_text(localizer, units::KeyRecord{6, units::KeyMode::major}), "F♯ major");
    EXPECT_EQ(key_text(localizer, std::nullopt), "No key");
    EXPECT_EQ(percent_text(50), "50 %");
    EXPECT_EQ(percent_text(100), "100 %");
}

// The view drawn 900 px wide with the chords open, as a person sees it.
struct HeaderPictures : ::testing::Test {
    ViewModelFixture fixture;
    NoteEditorView view;
    const render::Theme& theme = fixture.base.theme;

    void SetUp() override {
        fixture.base.selection.editor_clip = chords;
        fixture.base.selection.notes = {note_e4};
        fixture.base.selection.grid = 2;
        fixture.base.selection.strength = 50;
        fixture.song.swing = 30;
        fixture.song.key = units::KeyRecord{3, units::KeyMode::major};
    }

    Image picture(float width = 900, float height = 120) {
        TestFrame frame(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        view.draw(fixture.model(), frame.painter, {0, 0, width, height});
        return frame.rasterize();
    }
};

TEST_F(HeaderPictures, PressedAndHoveredControlsAndThePadsSymbol) {
    view.control(HeaderControl::quantize).pressed = true;
    view.control(HeaderControl::quantize).hovered = true;
    view.control(HeaderControl::grid).hovered = true;
    Image roll = picture();
    // Inside the buttons, clear of their text.
    EXPECT_TRUE(looks_like(roll.at(900 - 71 + 2, 16), theme.surface_active));
    EXPECT_TRUE(looks_like(roll.at(900 - 180 + 2, 16), theme.surface_hover));
    EXPECT_TRUE(looks_like(roll.at(900 - 268 + 2, 16), theme.surface_panel));
    // The pads symbol is dim in the piano roll and lit with pads.
    EXPECT_TRUE(looks_like(roll.at(14, 13), theme.text_tertiary));
    view.layouts[chords] = true;
    Image pads = picture();
    EXPECT_TRUE(looks_like(pads.at(14, 13), theme.text_primary));
    EXPECT_TRUE(looks_like(pads.at(26, 19), theme.text_primary));
    EXPECT_TRUE(looks_like(pads.at(16, 13), theme.surface_panel));  // between two squares
}

TEST_F(HeaderPictures, HeaderAsSeen) {
    view.control(HeaderControl::key).hovered = true;
    const Image image = picture(900, 60);
    base::testing::TemporaryFolder scratch;
    auto differing = render::testing::check_reference(image, MORVALET_TESTDATA, "note-editor-header.png",
                                                      scratch.path(), 2);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

}  // namespace header_test
}  // namespace morvalet::note_editor
