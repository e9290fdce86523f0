/*
 * Checks the inspector layout in the fixture's 300 by 900 pane by calling layout directly, with no
 * draw, for the Vocal and Keys tracks. It covers the mix knob grid and its wrap, the palette
 * swatches, the instrument button's clamp, folded parameters behind More, the card buttons, the
 * wider gap after a segmented row, and a plugin's source row and status line.
 */
#include <gtest/gtest.h>

#include "views/inspector/inspector_fixture_for_tests.hpp"
#include "views/inspector/layout.hpp"

namespace morvalet::inspector {
namespace layout_test {

using namespace inspector::testing;
using views::testing::keys;
using views::testing::keys_synth;
using views::testing::vocal;

struct Layout : ::testing::Test, InspectorFixture {
    InspectorLayout of(ObjectId track) { return layout(view.state, fixture.song, track, pane); }
};

TEST_F(Layout, AnAudioTrackHasItsMixKnobsOnOneLineAndNoInstrumentRow) {
    const InspectorLayout out = of(vocal);
    ASSERT_GE(out.knobs.size(), 4u);
    // Content starts at 8, and cells are 68 wide at a stride of 72.
    const float xs[] = {8, 80, 152, 224};  // a 300 px pane: cells of 68 with 4 px between
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(out.knobs[j].rect.x, xs[j]);
        // 36 px header plus 10. Vocal has no instrument row.
        EXPECT_EQ(out.knobs[j].rect.y, 46);
        EXPECT_EQ(out.knobs[j].rect.width, 68);
    }
    EXPECT_FALSE(out.instrument_row);
    EXPECT_FALSE(out.instrument_button);
    EXPECT_EQ(out.mix_end, 36 + 10 + 68 + 10);
    EXPECT_EQ(out.info_top, out.mix_end + 11);

    // A fifth knob opens a second line.
    fixture.song.sends.emplace(id(72), model::SendRecord{id(72), vocal, keys, 0});
    const InspectorLayout five = of(vocal);
    EXPECT_EQ(five.knobs[4].rect.x, 8);
    EXPECT_EQ(five.knobs[4].rect.y, 46 + 68);
    EXPECT_EQ(five.mix_end, 36 + 10 + 2 * 68 + 10);
}

TEST_F(Layout, ThePaletteHasTwoLinesOfSixSwatchesOnlyWhileOpen) {
    EXPECT_FALSE(of(vocal).palette_swatches);
    view.state.palette_open = true;
    const InspectorLayout out = of(vocal);
    ASSERT_TRUE(out.palette_swatches);
    ASSERT_EQ(out.palette_swatches->size(), 12u);
    // Swatch 6 starts the second line: x = 20, y = 8 + 32 + 26 = 66.
    EXPECT_EQ((*out.palette_swatches)[6].rect, (Rect{20, 66, 20, 20}));
    // Swatch 11 ends it: x = 20 + 5 × 26 = 150.
    EXPECT_EQ((*out.palette_swatches)[11].rect, (Rect{150, 66, 20, 20}));
}

TEST_F(Layout, TheInstrumentButtonKeepsBetween40AndTheContentLess64) {
    view.state.instrument_name_width = 500;
    const InspectorLayout wide = of(keys);
    ASSERT_TRUE(wide.instrument_button);
    // 500 is clamped to 284 - 64 = 220. The button is right-aligned at 8 + 284 = 292.
    EXPECT_EQ(wide.instrument_button->width, 284 - 64);
    EXPECT_EQ(wide.instrument_button->right(), 292);
    view.state.instrument_name_width = 10;
    // 10 is raised to the minimum of 40.
    EXPECT_EQ(of(keys).instrument_button->width, 40);
}

TEST_F(Layout, FoldedParametersWaitBehindMoreForEveryDeviceOfTheKind) {
    auto low_cut_shown = [&](const InspectorLayout& out) {
        for (const KnobCell& cell : out.knobs)
            if (cell.target.object == compressor && cell.target.parameter.text() == "listen-low-cut") return true;
        return false;
    };
    const InspectorLayout folded = of(vocal);
    ASSERT_EQ(folded.more_buttons.size(), 1u);
    EXPECT_EQ(folded.more_buttons[0].device, compressor);
    EXPECT_EQ(folded.more_buttons[0].rect.height, 24);
    EXPECT_FALSE(low_cut_shown(folded));
    // Unfolding is keyed by the kind's catalogue name id, not by the device.
    view.state.unfolded_kinds.emplace("device-compressor");
    EXPECT_TRUE(low_cut_shown(of(vocal)));
}

TEST_F(Layout, CardsFollowTheChainWithTheirButtonsAtTheRight) {
    const InspectorLayout out = of(vocal);
    ASSERT_EQ(out.device_cards.size(), 2u);
    const DeviceCard& first = out.device_cards[0];
    EXPECT_EQ(first.device, compressor);
    // 11 px above the heading line plus the 14 px line.
    EXPECT_EQ(first.heading.height, 25);
    EXPECT_EQ(first.remove.x, 292 - 16);
    EXPECT_EQ(first.bypass.x, 292 - 36);
    EXPECT_TRUE(first.has_presets);
    EXPECT_EQ(first.presets.x, 292 - 58);
    // Cards are stacked, each starting where the one before ends.
    EXPECT_EQ(out.device_cards[1].heading.y, first.bottom);
    EXPECT_EQ(out.add_effect.y, out.device_cards[1].bottom + 11);
    // The compressor's reduction meter comes first, then its side-chain row.
    ASSERT_FALSE(out.displays.empty());
    // A gain-reduction meter is 16 px tall.
    EXPECT_EQ(out.displays[0].rect.height, 16);
    EXPECT_EQ(out.drop_down_rows[0].parameter.text(), "source");
}

TEST_F(Layout, AFourChoiceSegmentWidensTheGapBetweenKnobLines) {
    const InspectorLayout out = of(keys);
    ASSERT_EQ(out.segmented_rows.size(), 1u);
    std::vector<Rect> synth_knobs;
    for (const KnobCell& cell : out.knobs)
        if (cell.target.object == keys_synth) synth_knobs.push_back(cell.rect);
    ASSERT_GT(synth_knobs.size(), 4u);
    // The synth's segmented row is 34 px tall, and its knobs follow straight after it.
    EXPECT_EQ(synth_knobs[0].y, out.segmented_rows[0].rect.y + 34);
    // The segmented row widened the gap between knob lines from 4 to 10.
    EXPECT_EQ(synth_knobs[4].y - synth_knobs[0].y, 68 + 10);
}

TEST_F(Layout, APluginWithASideChainGetsASourceRowAndItsStatusWhileStarting) {
    model::PluginIdentity identity;
    identity.name = "Pump";
    identity.id = "pump";
    identity.sidechain = true;
    identity.knobs = {{"Depth", 0, 1, 0.5, false, 1}};
    // Order key 0x70 puts the plugin after the compressor (0x40) and the equaliser (0x60), so its
    // card is last.
    fixture.song.devices.emplace(id(80), *device::new_plugin(id(80), vocal, order_key(0x70), identity));
    // While starting, the status line shows but restart isn't offered.
    view.state.plugin_states[id(80)] = feeder::PluginStatus{feeder::PluginStatus::Kind::starting, {}};
    const InspectorLayout out = of(vocal);
    ASSERT_EQ(out.plugin_rows.size(), 1u);
    const PluginRow& row = out.plugin_rows[0];
    EXPECT_TRUE(row.status_shown);
    EXPECT_FALSE(row.restart_shown);
    const DeviceCard& card = out.device_cards.back();
    EXPECT_EQ(card.device, id(80));
    EXPECT_FALSE(card.has_presets);
    // With no presets, the window button takes the slot at 292 - 58.
    EXPECT_EQ(row.window.x, 292 - 58);
    // The status line sits 20 px below the top of the heading line, where the bypass button also
    // sits.
    EXPECT_EQ(row.status.y, card.bypass.y + 20);
    const ParameterRow& source = out.drop_down_rows.back();
    EXPECT_EQ(source.device, id(80));
    EXPECT_EQ(source.rect.y, card.bypass.y + 14 + 30 + 8);
    // The single plugin knob follows the 30 px source row.
    EXPECT_EQ(out.knobs.back().rect.y, source.rect.y + 30);

    view.state.plugin_states[id(80)] = feeder::PluginStatus{feeder::PluginStatus::Kind::failed, "gone"};
    // A failed plugin gets the restart button.
    EXPECT_TRUE(of(vocal).plugin_rows[0].restart_shown);
}

}  // namespace layout_test
}  // namespace morvalet::inspector
