// The value painters as a person sees them: frames drawn through the
// reference rasteriser and probed at known places, and one committed
// reference of a row of knobs (written with MORVALET_UPDATE_REFERENCES=1).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/temporary_folder_for_tests.hpp"
#include "render/painter.hpp"
#include "render/testing/frame_raster.hpp"
#include "render/testing/shared_text_system.hpp"
#include "render/theme.hpp"
#include "widgets/value.hpp"

namespace morvalet::widgets {
namespace {

using render::testing::Rgba;

struct ValuePictures : ::testing::Test {
    std::vector<render::Instance> instances;
    render::TextSystem& system = render::testing::fresh_text_system();
    const render::Theme& theme = render::theme::builtin(render::ThemeSide::Dark);
    render::Painter painter{{0, 0, 400, 200}, instances, system, 1, std::nullopt};

    render::testing::Image frame(std::uint32_t w, std::uint32_t h) {
        return render::testing::rasterize_frame(instances, system.atlas, w, h);
    }
    static int distance(Rgba pixel, render::Color c) {
        int d = 0;
        const float channels[] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(pixel[i] - static_cast<int>(std::lround(channels[i] * 255))));
        return d;
    }
    // Nearer to `a` than to `b`.
    static bool nearer(Rgba pixel, render::Color a, render::Color b) { return distance(pixel, a) < distance(pixel, b); }
};

Knob knob(double value, bool bipolar = false) {
    Knob k;
    k.label = "Cutoff";
    k.control.min = 0;
    k.control.max = 1;
    k.control.value = value;
    k.control.bipolar = bipolar;
    return k;
}

TEST_F(ValuePictures, KnobsShowTheirValue) {
    // Three knobs side by side, dials centred at x = 24, 80, 136 and y = 16.
    value::draw_knob(knob(0), painter, theme, {0, 0, 48, 72}, "0.00");
    value::draw_knob(knob(0.5, true), painter, theme, {56, 0, 48, 72}, "C");
    value::draw_knob(knob(1), painter, theme, {112, 0, 48, 72}, "1.00");
    render::testing::Image image = frame(168, 72);
    auto at = [&](float cx, double degrees, double radius) {
        double r = degrees * 3.14159265358979 / 180;
        return image.at(static_cast<std::uint32_t>(cx + radius * std::cos(r)),
                        static_cast<std::uint32_t>(16 + radius * std::sin(r)));
    };
    // The track's top stays the track's colour at 0 and at the bipolar
    // middle, and takes the arc's colour at 1.
    EXPECT_TRUE(nearer(at(24, 270, 12.5), theme.surface_active, theme.text_secondary));
    EXPECT_TRUE(nearer(at(80, 270, 12.5), theme.surface_active, theme.text_secondary));
    EXPECT_TRUE(nearer(at(136, 270, 12.5), theme.text_secondary, theme.surface_active));
    EXPECT_TRUE(nearer(at(136, 140, 12.5), theme.text_secondary, theme.surface_active));
    // The pointer: lower left at 0, up at the middle, lower right at 1; the
    // cap elsewhere.
    EXPECT_TRUE(nearer(at(24, 135, 4.5), theme.text_secondary, theme.surface_raised));
    EXPECT_TRUE(nearer(at(24, 45, 4.5), theme.surface_raised, theme.text_secondary));
    EXPECT_TRUE(nearer(at(80, 270, 4.5), theme.text_secondary, theme.surface_raised));
    EXPECT_TRUE(nearer(at(136, 45, 4.5), theme.text_secondary, theme.surface_raised));
    // Nothing beyond the track.
    EXPECT_EQ(image.at(2, 2)[3], 0);

    base::testing::TemporaryFolder scratch;
    auto differing = render::testing::check_reference(image, MORVALET_TESTDATA, "knobs.png", scratch.path(), 2);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

TEST_F(ValuePictures, FaderHandleSitsAtItsValue) {
    ValueControl c;
    c.min = -60;
    c.max = 6;
    c.default_value = 0;
    c.value = value::value_at(c, 0.75);
    value::draw_fader(c, painter, theme, {10, 10, 20, 100});
    render::testing::Image image = frame(40, 120);
    // Handle from y 30 to 40: its edge, its inside; the groove below it.
    EXPECT_EQ(distance(image.at(20, 35), theme.surface_active), 0);
    EXPECT_EQ(distance(image.at(20, 30), theme.border_strong), 0);
    EXPECT_EQ(distance(image.at(10, 35), theme.border_strong), 0);
    EXPECT_EQ(distance(image.at(20, 80), theme.surface_window), 0);
    EXPECT_EQ(image.at(12, 80)[3], 0);
    // The default mark at 60/66 of the way up.
    auto mark_y = static_cast<std::uint32_t>(10 + (1 - 60.0 / 66) * 100);
    EXPECT_LE(distance(image.at(13, mark_y), theme.border_strong), 3);  // a line not on the pixel grid
    EXPECT_GT(image.at(13, mark_y)[3], 200);
    EXPECT_EQ(image.at(13, mark_y + 2)[3], 0);
}

TEST_F(ValuePictures, MetersAndTheirPeaks) {
    const render::Color green{0.2f, 0.8f, 0.3f, 1};
    value::draw_meter({-60, -60}, painter, theme, {10, 10, 6, 132}, green);
    value::draw_meter({-6, 3}, painter, theme, {30, 10, 6, 132}, green);
    render::testing::Image image = frame(50, 150);
    // No bar at -60 dB; the 0 dB mark at 60/66 of the height.
    EXPECT_EQ(distance(image.at(13, 138), theme.surface_window), 0);
    EXPECT_EQ(distance(image.at(13, 40), theme.surface_window), 0);
    // -6 dB fills 54/66 of 132 px from the bottom (y 34 up to 142).
    EXPECT_EQ(distance(image.at(33, 138), green), 0);
    EXPECT_EQ(distance(image.at(33, 50), green), 0);
    EXPECT_EQ(distance(image.at(33, 30), theme.surface_window), 0);
    // The +3 dB peak line at y = 142 - 63/66 · 132 = 16, in the recording colour.
    EXPECT_EQ(distance(image.at(33, 16), theme.recording), 0);
}

TEST_F(ValuePictures, FittedTextShortensWithAnEllipsisButNeverToAStub) {
    // Room for "…" alone, or for "Res…": too little to read, so nothing.
    value::draw_fitted_text(painter, "Resonance", {0, 0, 4, 14}, render::TextStyle::Ui, theme.text_secondary, 11);
    EXPECT_EQ(instances.size(), 0u);
    float stub = render::text::measure(painter, "Res\u2026", render::TextStyle::Ui, 11).width;
    value::draw_fitted_text(painter, "Resonance", {0, 0, stub + 0.01f, 14}, render::TextStyle::Ui,
                            theme.text_secondary, 11);
    EXPECT_EQ(instances.size(), 0u);
    float whole = render::text::measure(painter, "Resonance", render::TextStyle::Ui, 11).width;
    value::draw_fitted_text(painter, "Resonance", {0, 0, whole + 1, 14}, render::TextStyle::Ui, theme.text_secondary,
                            11);
    std::size_t all = instances.size();
    EXPECT_EQ(all, 9u);
    instances.clear();
    float cut = render::text::measure(painter, "Reso\u2026", render::TextStyle::Ui, 11).width;
    value::draw_fitted_text(painter, "Resonance", {0, 0, cut + 0.01f, 14}, render::TextStyle::Ui,
                            theme.text_secondary, 11);
    EXPECT_EQ(instances.size(), 5u);  // "Reso" and "…"
}

}  // namespace
}  // namespace morvalet::widgets
