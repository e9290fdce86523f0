/*
 * Checks the inspector's hover help: titles, descriptions, manual anchors and pointer shapes for
 * knobs, a device card's bypass and remove buttons, a device heading, a segmented row, the name
 * field and empty space. The fixture draws once when it is built, so the layout has measured
 * widths and information height to work from. `now` rebuilds the layout for the Vocal track. `at`
 * asks for help at the centre of a rectangle.
 */
#include <gtest/gtest.h>

#include "views/inspector/inspector_fixture_for_tests.hpp"
#include "views/inspector/layout.hpp"

namespace morvalet::inspector {
namespace help_test {

using namespace inspector::testing;
using views::PointerShape;
using views::testing::vocal;

struct Help : ::testing::Test, InspectorFixture {
    // The draw sets the measured widths and heights in the view's state that the layout and the
    // help both read.
    Help() { draw(); }
    InspectorLayout now() { return layout(view.state, fixture.song, vocal, pane); }
    // Probes the centre. For a knob at {8, 46, 68, 68} it asks at (42, 80).
    views::HoverHelp at(Rect r) { return view.hover_help(model(), pane, r.x + r.width / 2, r.y + r.height / 2); }
};

TEST_F(Help, KnobsNameTheirValueAndOnlyAutomatableOnesMentionCurves) {
    fixture.song.tracks.at(vocal).mixer.volume = -6;
    // Redrawn after the change, so the title shows the new mixer volume.
    draw();
    const InspectorLayout out = now();
    // The mix knobs come first in the layout: volume, pan, then one per send, so index 0 is volume
    // and index 2 is a send.
    const views::HoverHelp volume = at(out.knobs[0].rect);
    EXPECT_EQ(volume.title, "Volume: -6.0 dB");
    ASSERT_TRUE(volume.description);
    // The gesture the knob answers to: an Alt-press gives it a curve.
    EXPECT_TRUE(volume.description->ends_with("Alt-click to give this knob a curve, so that it can move over time."));
    EXPECT_EQ(volume.manual_anchor, "tracks#volume");
    EXPECT_EQ(volume.pointer, PointerShape::ResizeVertical);

    const views::HoverHelp send = at(out.knobs[2].rect);
    EXPECT_EQ(send.manual_anchor, "mixer#sends");
    // A send's description carries no right-click sentence.
    EXPECT_EQ(send.description->find("Right-click"), std::string::npos);

    // A knob without its record reads its label and nothing after it.
    view.state.controls.erase(ControlTarget::pan());
    EXPECT_EQ(at(out.knobs[1].rect).title, "Pan: ");
}

TEST_F(Help, TheBypassButtonSaysWhatAClickWouldDo) {
    // The card's rectangles don't depend on the enabled flag, so one layout serves both probes.
    const DeviceCard card = now().device_cards[0];
    EXPECT_EQ(at(card.bypass).title, "Switch off");
    device(compressor).enabled = false;
    EXPECT_EQ(at(card.bypass).title, "Switch on");
    EXPECT_EQ(at(card.remove).manual_anchor, "devices#devices-remove");
}

TEST_F(Help, AHeadingAddsTheLoadSentenceOnlyWhenMeasured) {
    const DeviceCard card = now().device_cards[0];
    // A 20 px slice of the heading, 20 px in from its left, well clear of the buttons at the
    // right.
    const Rect strip{card.heading.x + 20, card.heading.y, 20, card.heading.height};
    const views::HoverHelp quiet = at(strip);
    EXPECT_EQ(quiet.title, "Compressor");
    EXPECT_EQ(quiet.pointer, PointerShape::Arrow);
    EXPECT_EQ(quiet.description->find("of each audio block"), std::string::npos);
    // `data` is what the view's readings hook returns, so the new load is seen without a redraw.
    // 0.12 reads as 12%.
    data.devices.device_loads[compressor] = 0.12f;
    EXPECT_NE(at(strip).description->find("12% of each audio block"), std::string::npos);
}

TEST_F(Help, SegmentsGiveAHandWithoutATooltipAndEmptySpaceNothing) {
    // The Keys synth has a parameter with four or fewer choices, which gives a segmented row.
    select(views::testing::keys);
    draw();
    const InspectorLayout out = layout(view.state, fixture.song, views::testing::keys, pane);
    const views::HoverHelp segment = at(out.segmented_rows[0].rect);
    EXPECT_FALSE(segment.title);
    EXPECT_EQ(segment.pointer, PointerShape::Hand);
    // (150, 890) is near the bottom of the 900 px pane, below all content.
    const views::HoverHelp empty = view.hover_help(model(), pane, 150, 890);
    EXPECT_FALSE(empty.title);
    EXPECT_EQ(empty.pointer, PointerShape::Arrow);
    EXPECT_EQ(at(out.name_field).pointer, PointerShape::Text);
}

}  // namespace help_test
}  // namespace morvalet::inspector
