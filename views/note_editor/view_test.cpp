#include "views/note_editor/view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "model/project.hpp"
#include "render/testing/image.hpp"
#include "views/note_editor/layout.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace view_test {

using namespace views::testing;

units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// The small song with an empty notes clip "Empty" (1,35) on the keys at
// beat 8.
struct NoteEditorFixture : ::testing::Test {
    ViewModelFixture fixture;
    NoteEditorView view;
    const ObjectId empty_clip = id(35);

    void SetUp() override {
        fixture.song.contents.emplace(id(45), model::ContentRecord{model::NoteMap{}});
        fixture.song.clips.emplace(empty_clip, *model::clip_new("Empty", empty_clip, keys, id(45), beats(8), beats(4)));
    }
};

TEST(PianoRollLayout, DividesTheView) {
    const PianoRollLayout roll = PianoRollLayout::of({10, 20, 300, 400}, true);
    EXPECT_EQ(roll.header, (Rect{10, 20, 300, 32}));
    EXPECT_EQ(roll.key_column, (Rect{10, 68, 56, 296}));
    EXPECT_EQ(roll.ruler, (Rect{66, 52, 244, 16}));
    EXPECT_EQ(roll.notes, (Rect{66, 68, 244, 296}));
    EXPECT_EQ(roll.lane_label, (Rect{10, 364, 56, 56}));
    EXPECT_EQ(roll.velocity_lane, (Rect{66, 364, 244, 56}));
    EXPECT_EQ(PianoRollLayout::of({10, 20, 300, 400}, false).notes, (Rect{54, 68, 256, 296}));

    // 104 px and less leave no notes area; the lane then starts below the
    // ruler and keeps what is left.
    for (float height : {104.0f, 60.0f}) {
        const PianoRollLayout short_roll = PianoRollLayout::of({10, 20, 300, height}, true);
        EXPECT_EQ(short_roll.notes.height, 0) << height;
        EXPECT_EQ(short_roll.key_column.height, 0) << height;
        EXPECT_EQ(short_roll.velocity_lane.y, 68) << height;
        EXPECT_EQ(short_roll.velocity_lane.height, height - 48) << height;
    }
    // A narrow view gives the key column all of it.
    EXPECT_EQ(PianoRollLayout::of({0, 0, 30, 400}, true).notes.width, 0);
    // A NaN width yields the other operand of each limit.
    const PianoRollLayout nan_roll = PianoRollLayout::of({0, 0, NAN, 400}, true);
    EXPECT_EQ(nan_roll.key_column.width, 56);
    EXPECT_EQ(nan_roll.notes.width, 0);
}

TEST(PianoRollLayout, MapsPitchAndTime) {
    const Rect notes{100, 50, 400, 300};
    EXPECT_EQ(row_top(notes, 127, 0), 50);
    EXPECT_EQ(row_top(notes, 60, 24), 50 + 67 * 12 - 24);
    EXPECT_EQ(semitone_of(6099), 60);
    EXPECT_EQ(semitone_of(-1), -1);
    EXPECT_EQ(x_of_beat(2.5, 100, 48, 30), 100 + 120 - 30);
    model::ClipRecord clip = *model::clip_new("c", id(90), id(2), id(91), beats(8), beats(4));
    clip.content_offset = beats(3, 2);
    EXPECT_EQ(clip_origin(clip), 6.5);
}

TEST_F(NoteEditorFixture, OpeningAClipJumpsToItsStartAndCentresItsNotes) {
    // A clip without notes centres middle C: 6 + 67 × 12 − a / 2, within
    // 0 … 1536 − a, for a notes area a px high.
    struct Case {
        float height;
        float scroll_y;
    };
    for (const Case& c : {Case{400, 6 + 67 * 12 - 148}, Case{104, 6 + 67 * 12}, Case{2000, 0}}) {
        NoteEditorView fresh;
        fresh.sync_open_clip(fixture.song, empty_clip, 30, c.height);
        EXPECT_EQ(fresh.open_clip, empty_clip);
        EXPECT_EQ(fresh.scroll_y, c.scroll_y) << c.height;
        EXPECT_EQ(fresh.scroll_x, 384);  // beat 8 at 48 px per beat
    }
    // The chords span C4 to E4: their middle row, pitch 62, is centred.
    view.pad_scroll_y = 40;
    view.sync_open_clip(fixture.song, chords, 0, 400);
    EXPECT_EQ(view.scroll_y, (127 - 62) * 12 + 6 - 148);
    EXPECT_EQ(view.scroll_x, 0);
    EXPECT_EQ(view.pad_scroll_y, 0);
    // High notes are limited to the bottom of the rows.
    fixture.song.contents.at(chord_notes).notes()->at(note_e4).pitch = 0;
    fixture.song.contents.at(chord_notes).notes()->at(note_c4).pitch = 100;
    NoteEditorView low;
    low.sync_open_clip(fixture.song, chords, 0, 400);
    EXPECT_EQ(low.scroll_y, 1536 - 296);
}

TEST_F(NoteEditorFixture, TheSameClipKeepsThePersonsScrollAndARestoredPlaceSurvives) {
    view.sync_open_clip(fixture.song, chords, 0, 400);
    view.scroll_x = 10;
    view.scroll_y = 20;
    view.pad_scroll_y = 30;
    view.sync_open_clip(fixture.song, chords, 0, 400);
    EXPECT_EQ(view.scroll_x, 10);
    EXPECT_EQ(view.scroll_y, 20);
    EXPECT_EQ(view.pad_scroll_y, 30);

    // Back to a clip through the places history: its zoom and scroll stay.
    view.sync_open_clip(fixture.song, empty_clip, 0, 400);
    const views::ViewPlace place{beat, 100, 7, 9};
    view.restore_place(place);
    EXPECT_EQ(view.saved_place(), place);
    view.sync_open_clip(fixture.song, beat, 0, 400);
    EXPECT_EQ(view.pixels_per_beat, 100);
    EXPECT_EQ(view.scroll_x, 7);
    EXPECT_EQ(view.scroll_y, 9);

    // Closing the clip forgets it, so opening it again recentres.
    view.sync_open_clip(fixture.song, std::nullopt, 0, 400);
    EXPECT_EQ(view.open_clip, std::nullopt);
    view.sync_open_clip(fixture.song, beat, 0, 400);
    EXPECT_EQ(view.scroll_x, 400);
}

TEST_F(NoteEditorFixture, AClipChangeDropsADragButKeepsABegunGesture) {
    view.sync_open_clip(fixture.song, chords, 0, 400);
    view.drag = NoteDrag{EmptyPress{{5, 5}}};
    view.sync_open_clip(fixture.song, beat, 0, 400);
    EXPECT_FALSE(view.drag.has_value());

    const NoteDrag begun[] = {
        MoveNotes{.begun = true}, ResizeNotes{.begun = true}, VelocityDrag{.begun = true}, PaintPads{.begun = true}};
    for (const NoteDrag& drag : begun) {
        NoteEditorView moving;
        moving.sync_open_clip(fixture.song, chords, 0, 400);
        moving.drag = drag;
        moving.sync_open_clip(fixture.song, std::nullopt, 0, 400);
        ASSERT_TRUE(moving.drag.has_value()) << drag.index();
        EXPECT_EQ(moving.drag->index(), drag.index());
    }
    // Not yet begun, the same drags have nothing to end.
    view.drag = NoteDrag{MoveNotes{}};
    view.sync_open_clip(fixture.song, chords, 0, 400);
    EXPECT_FALSE(view.drag.has_value());
}

TEST_F(NoteEditorFixture, ADrumTracksClipOpensAsPadsUntilChosenOtherwise) {
    const studio::ViewModel model = fixture.model();
    EXPECT_TRUE(view.shows_pads(model, beat));
    EXPECT_FALSE(view.shows_pads(model, chords));
    view.layouts[beat] = false;
    view.layouts[chords] = true;
    EXPECT_FALSE(view.shows_pads(model, beat));
    EXPECT_TRUE(view.shows_pads(model, chords));
    EXPECT_FALSE(view.shows_pads(model, id(999)));
}

// The leftmost column of the band around the middle of a 400 × 200 frame
// that is not the panel's colour.
std::uint32_t text_left(const render::testing::Image& image, render::Color panel) {
    for (std::uint32_t x = 0; x < image.width; ++x)
        for (std::uint32_t y = 88; y < 104; ++y) {
            const render::testing::Rgba p = image.at(x, y);
            if (std::abs(p[0] - panel.r * 255) > 8 || std::abs(p[1] - panel.g * 255) > 8) return x;
        }
    return image.width;
}

TEST_F(NoteEditorFixture, EmptyStatesAreCentredMessages) {
    auto left_of_message = [&](std::optional<ObjectId> open) {
        fixture.base.selection.editor_clip = open;
        TestFrame frame(400, 200);
        NoteEditorView fresh;
        fresh.draw(fixture.model(), frame.painter, {0, 0, 400, 200});
        return text_left(frame.rasterize(), fixture.base.theme.surface_panel);
    };
    const std::uint32_t nothing = left_of_message(std::nullopt);
    EXPECT_EQ(left_of_message(id(999)), nothing);  // a clip that is gone
    // The recording's message is the longer one, so it starts further left.
    const std::uint32_t audio = left_of_message(take);
    EXPECT_LT(audio, nothing);
    EXPECT_GE(audio, 8u);
    EXPECT_LT(nothing, 200u);
    // A track that went missing under its clip shows nothing open too.
    fixture.song.tracks.erase(keys);
    EXPECT_EQ(left_of_message(chords), nothing);
}

TEST(NoteEditorView, HoverFocusesIt) {
    NoteEditorView view;
    views::Actions actions;
    view.hover_changed(true, actions);
    EXPECT_TRUE(view.focused);
    view.hover_changed(false, actions);
    EXPECT_FALSE(view.focused);
    EXPECT_TRUE(actions.empty());
}

}  // namespace view_test
}  // namespace morvalet::note_editor
