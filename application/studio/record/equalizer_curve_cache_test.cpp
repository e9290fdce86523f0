/*
 * Checks through the devices view that an equaliser's curve is reused while its settings stay the
 * same and recomputed when they change. It also checks that the cache drops the curve once its
 * track is no longer shown.
 */
#include "application/studio/record/equalizer_curve_cache.hpp"

#include <gtest/gtest.h>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/plan/equalizer_curve.hpp"
#include "views/view_model/devices_view_data.hpp"

namespace morvalet::studio {
TEST(EqualizerCurveCache, ACurveFollowsItsSettingsAndOnlyShownOnesAreKept) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const model::ObjectId keys = testing::track_named(*studio, "Keys");
    ASSERT_TRUE(studio->apply_edit(command::edit::AddDevice{
        keys, command::Placement::last(), static_cast<std::uint8_t>(model::DeviceKind::equalizer), {}}));
    model::ObjectId equalizer{};
    for (const model::DeviceRecord* device : model::devices_on_track(*studio->song(), keys))
        if (device->kind == model::DeviceKind::equalizer) equalizer = device->id;
    studio->shown_track = keys;

    // The expected curve is worked out directly at 48000 Hz, the rate the view data is compared
    // against.
    const auto expected = [&] { return *plan::equalizer_curve(studio->song()->devices.at(equalizer), 48000); };
    const std::vector<float> flat = studio->devices_view_data().equalizer_curves.at(equalizer);
    EXPECT_EQ(flat, expected());
    // A second frame with unchanged settings gives the same curve.
    EXPECT_EQ(studio->devices_view_data().equalizer_curves.at(equalizer), flat);

    ASSERT_TRUE(studio->apply_edit(command::edit::ChangeSetting{
        equalizer, model::ParameterName::builtin("band-3-gain"), model::ParameterValue::number(12)}));
    const std::vector<float> raised = studio->devices_view_data().equalizer_curves.at(equalizer);
    EXPECT_NE(raised, flat);
    EXPECT_EQ(raised, expected());
    EXPECT_TRUE(studio->equalizer_curves_drawn.contains(equalizer));

    studio->shown_track.reset();
    // With no track shown, the curve leaves both the view data and the cache.
    EXPECT_FALSE(studio->devices_view_data().equalizer_curves.contains(equalizer));
    EXPECT_FALSE(studio->equalizer_curves_drawn.contains(equalizer));
}

}  // namespace morvalet::studio
