// In every language the header's labels and values, the velocity label and
// the drum rows' names stay inside their boxes: a text too long for its box
// ends in an ellipsis instead of running into the control beside it or
// being cut at an edge. The boxes are the layout's; the text is measured as
// the painter laid it out (its glyph quads).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/language.hpp"
#include "localization/localizer.hpp"
#include "views/note_editor/header.hpp"
#include "views/note_editor/layout.hpp"
#include "views/note_editor/step_view.hpp"
#include "views/note_editor/view.hpp"
#include "views/testing/glyphs.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::note_editor {
namespace text_fit_test {

using namespace views::testing;

TEST(NoteEditorTexts, StayInsideTheirBoxesInEveryLanguage) {
    for (const localization::Language& language : localization::languages()) {
        const std::string code(language.code);
        ViewModelFixture fixture;
        fixture.localizer = localization::bundles_for_language(code);
        fixture.base.selection.strength = 100;
        const render::Theme& theme = fixture.base.theme;
        const Rect view_rect{0, 0, 1000, 400};

        // The piano roll of the chords.
        fixture.base.selection.editor_clip = chords;
        {
            NoteEditorView view;
            TestFrame frame(1000, 400);
            view.draw(fixture.model(), frame.painter, view_rect);
            const HeaderRects rects = HeaderRects::of(view_rect, view.header_labels);
            const struct {
                Rect label;
                Rect box;
                const char* name;
            } labelled[] = {{rects.key_label, rects.key, "key"},
                            {rects.swing_label, rects.swing, "swing"},
                            {rects.grid_label, rects.grid, "grid"}};
            for (const auto& l : labelled) {
                // Every tertiary glyph from the label to the end of its box is
                // the label's.
                const Rect band{l.label.x, l.label.y, l.box.right() - l.label.x, l.label.height};
                expect_glyphs_inside(glyphs_in(frame.instances, theme.text_tertiary, band), l.label.x + 4, l.label.right(),
                              code + " " + l.name + " label");
            }
            for (const auto& [box, name] : {std::pair{rects.key, "key"}, std::pair{rects.swing, "swing"},
                                            std::pair{rects.grid, "grid"}, std::pair{rects.strength, "strength"}}) {
                // The value ends before the chevron's stroke.
                expect_glyphs_inside(glyphs_in(frame.instances, theme.text_primary, box), box.x + 5, box.right() - 15,
                              code + " " + name + " value");
            }
            const PianoRollLayout layout = PianoRollLayout::of(view_rect, view.piano_keys);
            const Rect lane{layout.lane_label.x, layout.velocity_lane.y, layout.notes.x - layout.lane_label.x,
                            layout.velocity_lane.height};
            expect_glyphs_inside(glyphs_in(frame.instances, theme.text_tertiary, lane), layout.lane_label.x,
                          layout.notes.x - 5, code + " velocity label");
        }

        // The pads of the beat: each row's name inside the names column.
        fixture.base.selection.editor_clip = beat;
        {
            NoteEditorView view;
            view.layouts[beat] = true;
            TestFrame frame(1000, 400);
            view.draw(fixture.model(), frame.painter, view_rect);
            const auto steps = step_view::layout(view, fixture.model(), view_rect);
            ASSERT_TRUE(steps) << code;
            const Rect& names = steps->names_column;
            const Rect wide{names.x, names.y, view_rect.width, names.height};
            expect_glyphs_inside(glyphs_in(frame.instances, theme.text_secondary, wide), names.x + 8, names.right() - 4,
                          code + " drum rows");
        }
    }
}

TEST(NoteEditorTexts, AVelocityLabelLongerThanItsColumnTakesTheLinesAboveOrShowsWholeInHelp) {
    const Rect view_rect{0, 0, 1000, 400};
    struct Case {
        const char* code;
        int lines;      // drawn
        bool helped;    // the hover help shows the label whole
    };
    for (const Case c : {Case{"en", 1, false}, Case{"ru", 2, false}, Case{"de", 1, true}}) {
        ViewModelFixture fixture;
        fixture.localizer = localization::bundles_for_language(c.code);
        fixture.base.selection.editor_clip = chords;
        const render::Theme& theme = fixture.base.theme;
        NoteEditorView view;
        TestFrame frame(1000, 400);
        view.draw(fixture.model(), frame.painter, view_rect);
        const PianoRollLayout layout = PianoRollLayout::of(view_rect, view.piano_keys);
        const Rect& label = layout.lane_label;
        int lines = 0;
        for (int line = 0; line < 3; ++line) {
            const float top = label.bottom() - 17.5f - 14.0f * static_cast<float>(line);
            if (glyphs_in(frame.instances, theme.text_tertiary, {label.x, top, label.width, 14}).any) ++lines;
        }
        EXPECT_EQ(lines, c.lines) << c.code;
        const views::HoverHelp help = view.hover_help(fixture.model(), view_rect, label.x + 20, label.y + 30);
        if (c.helped)
            EXPECT_EQ(help.title, localization::format_message(fixture.localizer, "note-editor-velocity")) << c.code;
        else
            EXPECT_FALSE(help.title) << c.code;
    }
}

}  // namespace text_fit_test
}  // namespace morvalet::note_editor
