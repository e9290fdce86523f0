/*
 * Checks the track's control list, the inspector's refresh and two small helpers against the
 * shared inspector fixture's song. Most tests edit the song or the view state directly, call
 * refresh_now, and then read what refresh left in view.state: control ranges, reset values,
 * labels, choice segments, group tabs and scroll. Ids such as vocal, keys, compressor, equalizer,
 * to_drums and to_bass come from the testing namespaces. Expected numbers such as a send's reset
 * of -12 or a preset's cutoff of 360 come from that fixture and the catalogue.
 */
#include <gtest/gtest.h>

#include "views/inspector/controls.hpp"
#include "views/inspector/inspector_fixture_for_tests.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::inspector {
namespace controls_test {

using namespace inspector::testing;
using views::testing::bass;
using views::testing::drums;
using views::testing::keys;
using views::testing::keys_synth;
using views::testing::vocal;

// The text must parse as a parameter name, because the optional from from_text is dereferenced
// without a check.
ParameterName name(std::string_view text) { return *ParameterName::from_text(text); }

// Builds the target for one catalogue parameter of a device; controls_of_track lists targets in
// this form and the control map is keyed by them.
ControlTarget parameter(model::DeviceKind kind, ObjectId device, std::string_view key) {
    return ControlTarget::of_parameter(kind, device, name(key));
}

// refresh_now refreshes against the first id in the fixture's track selection. find_track's result
// is dereferenced, so that id must name a track still in the song.
struct Controls : ::testing::Test, InspectorFixture {
    void refresh_now() { refresh(view.state, model(), data, *model::find_track(fixture.song, *fixture.base.selection.tracks.begin())); }
    // at throws when the target has no record, so tests call contains first wherever the record
    // may be gone.
    const widgets::ValueControl& control(const ControlTarget& target) { return view.state.controls.at(target).control; }
};

// Only the first four positions are fixed: volume, pan, then the sends in their destination
// tracks' order. Device parameters come later and are therefore searched for by value.
TEST_F(Controls, ListsTheMixKnobsSendsInTrackOrderAndOnlyContinuousShownParameters) {
    const std::vector<ControlTarget> targets = controls_of_track(fixture.song, vocal);
    ASSERT_GE(targets.size(), 4u);
    EXPECT_EQ(targets[0], ControlTarget::volume());
    EXPECT_EQ(targets[1], ControlTarget::pan());
    // Drums stands before the group holding Bass.
    EXPECT_EQ(targets[2], ControlTarget::send(to_drums));
    EXPECT_EQ(targets[3], ControlTarget::send(to_bass));
    auto listed = [&](ObjectId device, model::DeviceKind kind, std::string_view key) {
        return std::find(targets.begin(), targets.end(), parameter(kind, device, key)) != targets.end();
    };
    // Threshold and listen-low-cut are continuous and must be listed; source is not continuous and
    // must be absent.
    EXPECT_TRUE(listed(compressor, model::DeviceKind::compressor, "listen-low-cut"));
    EXPECT_TRUE(listed(compressor, model::DeviceKind::compressor, "threshold"));
    EXPECT_FALSE(listed(compressor, model::DeviceKind::compressor, "source"));

    const std::vector<ControlTarget> synth = controls_of_track(fixture.song, keys);
    EXPECT_TRUE(std::find(synth.begin(), synth.end(), parameter(model::DeviceKind::synth, keys_synth, "cutoff")) !=
                synth.end());
    // Waveform and preset stay off the knob list; waveform shows up as choice segments in
    // SegmentsAndGroupTabsByKind instead.
    for (std::string_view hidden : {"waveform", "preset"})
        EXPECT_TRUE(std::find(synth.begin(), synth.end(), parameter(model::DeviceKind::synth, keys_synth, hidden)) ==
                    synth.end())
            << hidden;
}

// The warm-bass preset sets cutoff's reset value to 360 and detune's to 6. With the preset set to
// none, the catalogue defaults of 1800 and 8 apply instead.
TEST_F(Controls, ASynthPresetGivesTheResetValuesAndNoPresetTheCatalogueDefaults) {
    select(keys);
    const ControlTarget cutoff = parameter(model::DeviceKind::synth, keys_synth, "cutoff");
    const ControlTarget detune = parameter(model::DeviceKind::synth, keys_synth, "detune");
    device(keys_synth).parameters.insert_or_assign(name("preset"), model::ParameterValue::choice("warm-bass"));
    refresh_now();
    EXPECT_DOUBLE_EQ(control(cutoff).default_value, 360);
    EXPECT_DOUBLE_EQ(control(detune).default_value, 6);
    // The shown range, not the hard one.
    EXPECT_DOUBLE_EQ(control(cutoff).max, 18000);
    EXPECT_EQ(control(cutoff).scale, widgets::ValueScale::Logarithmic);

    // Changing the preset and refreshing again must replace the earlier reset values, so they
    // cannot be kept from the first refresh.
    device(keys_synth).parameters.insert_or_assign(name("preset"), model::ParameterValue::choice("none"));
    refresh_now();
    EXPECT_DOUBLE_EQ(control(cutoff).default_value, 1800);
    EXPECT_DOUBLE_EQ(control(detune).default_value, 8);
}

TEST_F(Controls, RecordsFollowTheSongAndAreDroppedWithTheirDeviceOrTrack) {
    refresh_now();
    const ControlTarget threshold = parameter(model::DeviceKind::compressor, compressor, "threshold");
    ASSERT_TRUE(view.state.controls.contains(threshold));
    // A send's label is built from its destination track's name.
    EXPECT_EQ(view.state.controls.at(ControlTarget::send(to_drums)).label, "to Drums");
    EXPECT_DOUBLE_EQ(control(ControlTarget::send(to_drums)).default_value, -12);

    // A parameter the device keeps no number for keeps its last state.
    device(compressor).parameters.erase(name("threshold"));
    // The volume edit must reach its knob on the same refresh in which a sibling parameter lost
    // its number.
    fixture.song.tracks.at(vocal).mixer.volume = -4;
    refresh_now();
    EXPECT_TRUE(view.state.controls.contains(threshold));
    EXPECT_DOUBLE_EQ(control(ControlTarget::volume()).value, -4);

    // Removing the whole device drops its control records, but the equalizer on the same track
    // keeps its group tabs.
    fixture.song.devices.erase(compressor);
    refresh_now();
    EXPECT_FALSE(view.state.controls.contains(threshold));
    EXPECT_TRUE(view.state.group_tabs.contains(equalizer));

    // Selecting another track clears the old track's tabs and send controls and resets scroll.
    // Setting a nonzero scroll first makes that reset visible.
    view.state.scroll = 40;
    select(drums);
    refresh_now();
    EXPECT_TRUE(view.state.group_tabs.empty());
    EXPECT_FALSE(view.state.controls.contains(ControlTarget::send(to_drums)));
    EXPECT_EQ(view.state.scroll, 0);
}

TEST_F(Controls, WhilePlayingAKnobFollowsItsCurveUntilItIsHeld) {
    // One automation point at time zero, value -20, on vocal's volume. At position 2 the curve
    // still reads -20, and a refresh during playback must copy that into the knob.
    fixture.song.automation[{vocal, name("volume")}].emplace(id(90), model::PointRecord{id(90), units::Rational{}, -20});
    fixture.base.playback.playing = true;
    fixture.base.playback.position = 2;
    refresh_now();
    EXPECT_DOUBLE_EQ(control(ControlTarget::volume()).value, -20);

    // A knob that is being dragged keeps the user's value of 3 instead of the curve's -20.
    view.state.controls.at(ControlTarget::volume()).control.drag = widgets::DragState::Dragging;
    view.state.controls.at(ControlTarget::volume()).control.value = 3;
    refresh_now();
    EXPECT_DOUBLE_EQ(control(ControlTarget::volume()).value, 3);

    // Once playback stops and the knob is released, it shows the mixer's stored volume again,
    // which is 0 in the fixture.
    fixture.base.playback.playing = false;
    view.state.controls.at(ControlTarget::volume()).control.drag = widgets::DragState::Idle;
    refresh_now();
    EXPECT_DOUBLE_EQ(control(ControlTarget::volume()).value, 0);
}

// The equalizer gets one tab per band, six in all, and none of its parameters gets choice
// segments. The synth gets segments for waveform and no group tabs.
TEST_F(Controls, SegmentsAndGroupTabsByKind) {
    refresh_now();
    ASSERT_TRUE(view.state.group_tabs.contains(equalizer));
    EXPECT_EQ(view.state.group_tabs.at(equalizer).segments,
              (std::vector<std::string>{"Band 1", "Band 2", "Band 3", "Band 4", "Band 5", "Band 6"}));
    for (const auto& [key, segments] : view.state.choice_segments) EXPECT_NE(key.first, equalizer);

    select(keys);
    refresh_now();
    ASSERT_TRUE(view.state.choice_segments.contains({keys_synth, name("waveform")}));
    EXPECT_EQ(view.state.choice_segments.at({keys_synth, name("waveform")}).segments,
              (std::vector<std::string>{"Saw", "Square", "Triangle", "Sine"}));
    EXPECT_TRUE(view.state.group_tabs.empty());
}

TEST_F(Controls, APluginShowsItsFaceOrItsFirst24Knobs) {
    model::PluginIdentity identity;
    identity.name = "Wide";
    identity.id = "wide";
    // Forty knobs labelled knob 0 to knob 39, each with range 0 to 1, default 0.25 and an id equal
    // to its index.
    for (std::uint32_t k = 0; k < 40; ++k) identity.knobs.push_back({"knob " + std::to_string(k), 0, 1, 0.25, false, k});
    model::DeviceRecord plugin = *device::new_plugin(id(80), vocal, order_key(0x70), identity);
    // The song gets a copy made before the face is set below. Refresh therefore sees a plug-in
    // without a face and lists the first 24 knobs, p0 to p23, but not p30.
    fixture.song.devices.emplace(plugin.id, plugin);
    EXPECT_EQ(plugin_knob_ids(plugin).size(), 24u);
    plugin.face = {7, 3};
    // A face gives its knobs in its own order; they are not sorted by id.
    EXPECT_EQ(plugin_knob_ids(plugin), (std::vector<std::uint32_t>{7, 3}));

    refresh_now();
    const ControlTarget p0 = parameter(model::DeviceKind::plugin, id(80), "p0");
    ASSERT_TRUE(view.state.controls.contains(p0));
    EXPECT_DOUBLE_EQ(control(p0).default_value, 0.25);
    EXPECT_EQ(view.state.controls.at(p0).label, "knob 0");
    EXPECT_TRUE(view.state.controls.contains(parameter(model::DeviceKind::plugin, id(80), "p23")));
    EXPECT_FALSE(view.state.controls.contains(parameter(model::DeviceKind::plugin, id(80), "p30")));
}

// The rows span 0–100, 100–200 and 200–300, so their middles are 50, 150 and 250; row 2 is the
// dragged one. At y 40 no middle is above. At 120 only 50 is. At 260 both 50 and 250 are, with row
// 3 last. At 50 the middle is not strictly above.
TEST(DevicesBefore, CountsTheCardsWhoseMiddleIsAboveThePointer) {
    const std::vector<ChainRow> rows{{id(1), 0, 100}, {id(2), 100, 200}, {id(3), 200, 300}};
    EXPECT_TRUE(devices_before(rows, id(2), 40).empty());
    EXPECT_EQ(devices_before(rows, id(2), 120).size(), 1u);
    EXPECT_EQ(devices_before(rows, id(2), 260).back().device, id(3));
    // Exactly on a middle is not above it.
    EXPECT_TRUE(devices_before(rows, id(2), 50).empty());
}

}  // namespace controls_test
}  // namespace morvalet::inspector
