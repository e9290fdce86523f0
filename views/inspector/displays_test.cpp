/*
 * Tests the equaliser geometry helpers, the drag on the equaliser's band points, the
 * gain-reduction meter's fill, and the text and warning colour of drop-down rows. The free tests
 * call the helpers directly on a fresh device. The Displays fixture draws the inspector once, then
 * finds the equaliser display's rectangle in the layout so presses can be placed on it. Each
 * gesture is played through the view and judged by the actions it emits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/testing/image.hpp"
#include "views/inspector/displays.hpp"
#include "views/inspector/inspector_fixture_for_tests.hpp"
#include "views/inspector/layout.hpp"
#include "views/testing/script.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::inspector {
namespace displays_test {

using namespace inspector::testing;
using namespace views::testing;
using render::Color;

using render::testing::looks_like;

// Dereferences without a check, so it is only given names that parse.
ParameterName name(std::string_view text) { return *ParameterName::from_text(text); }

// Overwrites all four of a band's parameters, so calling it again with another shape replaces the
// earlier one.
void set_band(model::DeviceRecord& eq, std::size_t band, std::string_view shape, double hertz, double gain) {
    const auto names = device::equalizer_band_parameters(band);
    eq.parameters.insert_or_assign(names[0], model::ParameterValue::toggle(true));
    eq.parameters.insert_or_assign(names[1], model::ParameterValue::choice(std::string(shape)));
    eq.parameters.insert_or_assign(names[2], model::ParameterValue::number(hertz));
    eq.parameters.insert_or_assign(names[3], model::ParameterValue::number(gain));
}

TEST(EqualizerGeometry, BandPointsSitOnTheLogarithmicAxisAndCutsOnTheMiddleLine) {
    // On the logarithmic axis, 1000 Hz sits at log(1000/20)/log(1000) = 1.699/3 ≈ 0.566. Values
    // below 20 Hz or above 20 kHz clamp to the edges.
    EXPECT_NEAR(frequency_position(1000), 0.566, 0.001);
    EXPECT_EQ(frequency_position(5), 0);
    EXPECT_EQ(frequency_position(40000), 1);
    EXPECT_EQ(equalizer_gain_range(), 18);

    model::DeviceRecord eq = device::new_builtin(id(61), id(4), order_key(0x60), model::DeviceKind::equalizer);
    set_band(eq, 2, "bell", 1000, 9);
    ASSERT_TRUE(eq_band_point(eq, 2));
    EXPECT_EQ(eq_band_point(eq, 2)->gain, 9);
    // A cut shape reports gain 0 even though 9 is stored.
    set_band(eq, 2, "low-cut", 1000, 9);
    EXPECT_EQ(eq_band_point(eq, 2)->gain, 0);
    // Storing a toggle in the gain slot makes the band yield no point at all.
    eq.parameters.insert_or_assign(device::equalizer_band_parameters(2)[3], model::ParameterValue::toggle(true));
    EXPECT_FALSE(eq_band_point(eq, 2));

    // Dragged to the far right and above the top: the hard top of frequency,
    // the display's range of gain.
    set_band(eq, 1, "bell", 1000, 0);
    // A pointer at x=900 on a 200-wide display, and 300 px above its top, clamps to 20 kHz and to
    // the +18 dB edge of the range.
    const auto values = eq_band_values_at({0, 0, 200, 112}, 18, eq, 1, 900, -300);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[0].second, 20000);
    EXPECT_DOUBLE_EQ(values[1].second, 18);
    set_band(eq, 1, "high-cut", 1000, 0);
    // A cut band yields only its frequency, with no gain pair.
    EXPECT_EQ(eq_band_values_at({0, 0, 200, 112}, 18, eq, 1, 100, 10).size(), 1u);
}

// The constructor draws once, so each test starts from a drawn view. equalizer_display returns an
// empty Rect when no display belongs to the equaliser, which the width check below catches.
struct Displays : ::testing::Test, InspectorFixture {
    Displays() { draw(); }
    Rect equalizer_display() {
        for (const DisplayArea& area : layout(view.state, fixture.song, vocal, pane).displays)
            if (area.device == equalizer) return area.rect;
        return {};
    }
};

TEST_F(Displays, APressNearestAPointTakesItsBandAndTheDragIsOneGesture) {
    model::DeviceRecord& eq = device(equalizer);
    // All six bands are switched off first, so only the two bands set below can be taken by the
    // press.
    for (std::size_t band = 0; band < 6; ++band)
        eq.parameters.insert_or_assign(device::equalizer_band_parameters(band)[0], model::ParameterValue::toggle(false));
    const Rect display = equalizer_display();
    ASSERT_GT(display.width, 0);
    // Bands 2 and 4 (indices 1 and 3) 9 px either side of the press.
    const float y = display.y + display.height / 2;
    const float x = display.x + display.width / 2;
    // Inverts frequency_position across the display: 20·1000^t. The centre (t=0.5) is about 632
    // Hz, and the two points lie 9 px either side of it.
    auto hertz_at = [&](float px) { return 20 * std::pow(1000.0, (px - display.x) / display.width); };
    set_band(eq, 1, "bell", hertz_at(x - 9), 0);
    set_band(eq, 3, "bell", hertz_at(x + 9), 0);
    // Press at the centre, drag to the top edge 30 px to the right, then release. All of this must
    // come out as one begin/step/end gesture.
    const auto actions = play(view, model(), pane, {press(x, y), move(x + 30, display.y), release(x + 30, display.y)});
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Gesture Begin", "Gesture Step change-setting",
                                                             "Gesture End"}));
    // With both points 9 px away, band index 1 is the one taken, and group 1 is remembered for the
    // equaliser.
    EXPECT_EQ(view.state.remembered_groups.at(equalizer), 1u);
    const auto& step = std::get<studio::GestureStep::Step>(std::get<studio::Action::Gesture>(actions[1].value).step.value);
    const auto& settings = std::get<command::edit::ChangeSettings>(step.edit).settings;
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].parameter.text(), "band-2-frequency");
    // The top edge of the display maps to the +18 end of the gain range.
    EXPECT_NEAR(*settings[1].value.as_number(), 18, 1e-9);

    // Far from every point nothing is taken.
    EXPECT_TRUE(play(view, model(), pane, {press(display.x + 2, display.y + 2)}).empty());
}

// A reading of -30 colours x=140 with the accent. A reading of 0.4 leaves even x=10 in the window
// surface colour.
TEST_F(Displays, TheReductionMeterFillsWithTheReading) {
    TestFrame frame(200, 20);
    const render::Theme& theme = fixture.base.theme;
    draw_reduction_meter(frame.painter, theme, {0, 0, 200, 16}, -30.0f);
    const auto full = frame.rasterize();
    EXPECT_TRUE(looks_like(full.at(140, 8), theme.accent));

    TestFrame none(200, 20);
    draw_reduction_meter(none.painter, theme, {0, 0, 200, 16}, 0.4f);
    EXPECT_TRUE(looks_like(none.rasterize().at(10, 8), theme.surface_window));
}

// An unknown option reads as empty text, not "Nothing". Only an absent value reads "Nothing".
TEST_F(Displays, DropDownRowsReadTheChosenOptionOrSource) {
    model::DeviceRecord delay = device::new_builtin(id(62), vocal, order_key(0x70), model::DeviceKind::delay);
    const ParameterName time = name("time");
    const ParameterName source = name("source");
    auto read = [&](const model::DeviceRecord& d, const ParameterName& p) {
        const RowValue value = drop_down_value(fixture.song, fixture.localizer, d, p);
        return std::pair{value.text, value.warning};
    };
    delay.parameters.insert_or_assign(time, model::ParameterValue::choice("1-4"));
    EXPECT_EQ(read(delay, time), (std::pair<std::string, bool>{"1/4", false}));
    delay.parameters.insert_or_assign(time, model::ParameterValue::choice("1-5"));
    EXPECT_EQ(read(delay, time), (std::pair<std::string, bool>{"", false}));
    delay.parameters.erase(time);
    EXPECT_EQ(read(delay, time), (std::pair<std::string, bool>{"Nothing", false}));

    // The compressor's source reads "Nothing" when unset and the track's name when set. It reads
    // as a removed track, in the warning colour, once the id matches no track in the song.
    model::DeviceRecord& listening = device(compressor);
    EXPECT_EQ(read(listening, source), (std::pair<std::string, bool>{"Nothing", false}));
    listening.parameters.insert_or_assign(source, model::ParameterValue::track(views::testing::drums));
    EXPECT_EQ(read(listening, source), (std::pair<std::string, bool>{"Drums", false}));
    listening.parameters.insert_or_assign(source, model::ParameterValue::track(id(404)));
    EXPECT_EQ(read(listening, source), (std::pair<std::string, bool>{"A removed track", true}));
}

// Scans the first drop-down row, from 120 to 20 px left of its right edge and 6 px in from top and
// bottom. Any single pixel in the warning colour passes.
TEST_F(Displays, ASourceNamingADeletedTrackReadsInTheWarningColour) {
    device(compressor).parameters.insert_or_assign(name("source"), model::ParameterValue::track(id(404)));
    TestFrame frame(300, 900);
    view.draw(model(), frame.painter, pane);
    const Rect row = layout(view.state, fixture.song, vocal, pane).drop_down_rows[0].rect;
    const auto image = frame.rasterize();
    bool warned = false;
    for (float px = row.right() - 120; px < row.right() - 20; px += 1)
        for (float py = row.y + 6; py < row.bottom() - 6; py += 1)
            if (looks_like(image.at(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py)), fixture.base.theme.warning))
                warned = true;
    EXPECT_TRUE(warned);
}

}  // namespace displays_test
}  // namespace morvalet::inspector
