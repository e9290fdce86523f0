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
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::mixer {
namespace text_fit_test {

using namespace views::testing;

struct Span {
    float left = 0;
    float right = 0;
    bool any = false;
};

// The extent of the glyphs of `color` whose centres lie in `band` (scale 1).
Span glyphs_in(const std::vector<render::Instance>& instances, render::Color color, Rect band) {
    Span span;
    for (const render::Instance& instance : instances) {
        if (static_cast<render::InstanceKind>(instance.kind) != render::InstanceKind::Glyph) continue;
        if (std::abs(instance.color[0] - color.r) > 0.002f || std::abs(instance.color[1] - color.g) > 0.002f ||
            std::abs(instance.color[2] - color.b) > 0.002f)
            continue;
        const float x = instance.center[0], y = instance.center[1];
        if (x < band.x || x >= band.right() || y < band.y || y >= band.bottom()) continue;
        const float left = x - instance.size[0] / 2, right = x + instance.size[0] / 2;
        span.left = span.any ? std::min(span.left, left) : left;
        span.right = span.any ? std::max(span.right, right) : right;
        span.any = true;
    }
    return span;
}

constexpr float slack = 1.5f;  // a glyph's bitmap may reach a pixel past its advance

void expect_inside(const Span& span, float left, float right, const std::string& what) {
    EXPECT_TRUE(span.any) << what << " drew nothing";
    if (!span.any) return;
    EXPECT_GE(span.left, left - slack) << what;
    EXPECT_LE(span.right, right + slack) << what;
}

TEST(MixerTexts, StayInsideTheirBoxesInEveryLanguage) {
    for (const localization::Language& language : localization::languages()) {
        const std::string code(language.code);
        ViewModelFixture fixture;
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
            const Rect name_band{strip.strip.x, strip.name.y, strip.strip.width, strip.name.height};
            const Span name = glyphs_in(frame.instances, theme.text_primary, name_band);
            if (name.any) expect_inside(name, strip.name.x + 6, strip.name.right(), code + " strip name");
            if (!strip.pan) continue;
            const Rect& knob = *strip.pan;
            const Rect label_band{area.x, knob.y + 36, area.width, 14};
            // Only this strip's label: glyphs centred within the strip.
            const Rect own{strip.strip.x, label_band.y, strip.strip.width, label_band.height};
            const Span label = glyphs_in(frame.instances, theme.text_secondary, own);
            expect_inside(label, knob.x, knob.right(), code + " pan label");
        }
        const auto panel = meter_panel_layout(strips, area);
        ASSERT_TRUE(panel) << code;
        for (const Rect& line : {panel->loudness_song, panel->loudness_now, panel->true_peak, panel->overs}) {
            const Span label = glyphs_in(frame.instances, theme.text_tertiary, line);
            const Span value = glyphs_in(frame.instances, theme.text_secondary, line);
            ASSERT_TRUE(label.any && value.any) << code;
            expect_inside(label, line.x, value.left - 2, code + " meter panel label");
        }
    }
}

TEST(MixerTexts, FollowALanguageChangeOnTheNextFrame) {
    ViewModelFixture fixture;
    MixerView view;
    const Rect area{0, 0, 1000, 300};
    {
        TestFrame frame(1000, 300);
        view.draw(fixture.model(), frame.painter, area);
    }
    ASSERT_TRUE(view.strips.contains(keys));
    EXPECT_EQ(view.strips.at(keys).pan.label, "Pan");
    fixture.localizer = localization::bundles_for_language("de");
    const std::string german = localization::format_message(fixture.localizer, "track-pan");
    ASSERT_NE(german, "Pan");
    {
        TestFrame frame(1000, 300);
        view.draw(fixture.model(), frame.painter, area);
    }
    EXPECT_EQ(view.strips.at(keys).pan.label, german);
}

}  // namespace text_fit_test
}  // namespace morvalet::mixer
