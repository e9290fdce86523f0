// In every language the strips' names and pan labels and the meter panel's
// labels stay inside their boxes (measured as the painter laid the glyphs
// out), and the labels follow a change of language on the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "localization/language.hpp"
#include "localization/localizer.hpp"
#include "views/mixer/layout.hpp"
#include "views/mixer/view.hpp"
#include "views/testing/glyphs.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::mixer {
namespace text_fit_test {

using namespace views::testing;

// For each language the mixer is drawn once; the test then rebuilds the strip and panel layouts
// the view used and checks the glyphs of each text colour against their boxes.
TEST(MixerTexts, StayInsideTheirBoxesInEveryLanguage) {
    for (const localization::Language& language : localization::languages()) {
        const std::string code(language.code);
        ViewModelFixture fixture;
        // The localizer is replaced before model() is taken, so the draw uses this language.
        fixture.localizer = localization::bundles_for_language(code);
        // A long track name must be cut too.
        fixture.song.tracks.at(keys).name = "Keys with a name far too long for a strip";
        const render::Theme& theme = fixture.base.theme;
        const Rect area{0, 0, 1000, 300};
        MixerView view;
        TestFrame frame(1000, 300);
        view.draw(fixture.model(), frame.painter, area);

        const auto strips = strip_layouts(fixture.song, area, 0);
        ASSERT_FALSE(strips.empty()) << code;
        for (const StripLayout& strip : strips) {
            // The band covers the strip's full width so that name glyphs spilling past the name
            // box are still found. The check itself starts 6 px into the box, after the colour
            // chip.
            const Rect name_band{strip.strip.x, strip.name.y, strip.strip.width, strip.name.height};
            const GlyphSpan name = glyphs_in(frame.instances, theme.text_primary, name_band);
            // A strip whose name draws no glyphs is skipped.
            if (name.any) expect_glyphs_inside(name, strip.name.x + 6, strip.name.right(), code + " strip name");
            if (!strip.pan) continue;
            const Rect& knob = *strip.pan;
            // The pan label's row sits 36 px below the top of the pan area.
            const Rect label_band{area.x, knob.y + 36, area.width, 14};
            // Only this strip's label: glyphs centred within the strip.
            const Rect own{strip.strip.x, label_band.y, strip.strip.width, label_band.height};
            const GlyphSpan label = glyphs_in(frame.instances, theme.text_secondary, own);
            expect_glyphs_inside(label, knob.x, knob.right(), code + " pan label");
        }
        // Built from the same strips, so the panel lies right of the master strip exactly as
        // drawn.
        const auto panel = meter_panel_layout(strips, area);
        ASSERT_TRUE(panel) << code;
        for (const Rect& line : {panel->loudness_song, panel->loudness_now, panel->true_peak, panel->overs}) {
            const GlyphSpan label = glyphs_in(frame.instances, theme.text_tertiary, line);
            const GlyphSpan value = glyphs_in(frame.instances, theme.text_secondary, line);
            ASSERT_TRUE(label.any && value.any) << code;
            // The label must end at least 2 px before the first glyph of the value.
            expect_glyphs_inside(label, line.x, value.left - 2, code + " meter panel label");
        }
    }
}

// Hovering a point inside the name box (10 px in, 7 px down) gives the full name anchored on the
// name box, but only for the strip whose name was cut.
TEST(MixerTexts, ANameCutToTheStripShowsWholeInItsHoverHelp) {
    ViewModelFixture fixture;
    fixture.song.tracks.at(keys).name = "Electric Keys and Strings";
    const Rect area{0, 0, 1000, 300};
    MixerView view;
    TestFrame frame(1000, 300);
    view.draw(fixture.model(), frame.painter, area);
    for (const StripLayout& strip : strip_layouts(fixture.song, area, 0)) {
        if (strip.kind == StripKind::Master) continue;
        const views::HoverHelp help = view.hover_help(fixture.model(), area, strip.name.x + 10, strip.name.y + 7);
        if (strip.track->id == keys) {
            EXPECT_EQ(help.title, "Electric Keys and Strings");
            EXPECT_EQ(help.anchor, strip.name);
        } else {
            // A name shown whole needs no help.
            EXPECT_FALSE(help.title) << strip.track->name;
        }
    }
}

// The view keeps per-strip state between draws, and the pan label in it is re-formatted from the
// localizer on each draw.
TEST(MixerTexts, FollowALanguageChangeOnTheNextFrame) {
    ViewModelFixture fixture;
    MixerView view;
    const Rect area{0, 0, 1000, 300};
    {
        TestFrame frame(1000, 300);
        view.draw(fixture.model(), frame.painter, area);
    }
    // The state for a strip exists only after it has been drawn once.
    ASSERT_TRUE(view.strips.contains(keys));
    EXPECT_EQ(view.strips.at(keys).pan.label, "Pan");
    fixture.localizer = localization::bundles_for_language("de");
    const std::string german = localization::format_message(fixture.localizer, "track-pan");
    // If the German text matched the English one, the last check would prove nothing.
    ASSERT_NE(german, "Pan");
    {
        TestFrame frame(1000, 300);
        view.draw(fixture.model(), frame.painter, area);
    }
    EXPECT_EQ(view.strips.at(keys).pan.label, german);
}

}  // namespace text_fit_test
}  // namespace morvalet::mixer
