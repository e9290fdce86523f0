/*
 * Checks FieldHistoryTexts against a studio from the test fixture: the collapsing, order and cap
 * of earlier values, the last-change sentence, the empty answers on the start screen, and a
 * plug-in knob's own text.
 */
#include "application/home/field_history.hpp"

#include <gtest/gtest.h>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "model/device.hpp"

namespace morvalet::home {
namespace field_history_test {

command::Field volume_of(model::ObjectId track) { return command::Field::of(command::FieldKind::track_volume, track); }

}  // namespace field_history_test

TEST(FieldHistory, RunsOfOneValueShowOnceNewestFirst) {
    using field_history_test::volume_of;
    studio::testing::StudioFixture fixture;
    auto studio = fixture.open();
    const model::ObjectId keys = studio::testing::track_named(*studio, "Keys");
    FieldHistoryTexts texts(studio.get());
    // Before any edit the track's volume has no earlier values.
    EXPECT_TRUE(texts.earlier_values(volume_of(keys)).empty());

    // A minute apart, so that no two edits are taken for one.
    const auto set = [&](float volume) {
        fixture.wall_ms += 60'000;
        studio->apply_edit(command::edit::SetVolume{keys, volume});
    };
    // Newest first the values are -12, -9, -12, -12; the two oldest are one run, so three rows are
    // left: -12, -9 and -12.
    for (float volume : {-12.0f, -12.0f, -9.0f, -12.0f}) set(volume);
    const auto rows = texts.earlier_values(volume_of(keys));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(command::field_values_equal(rows[0].value, command::FieldValue{command::field_value::Volume{-12.0f}}));
    EXPECT_TRUE(command::field_values_equal(rows[1].value, command::FieldValue{command::field_value::Volume{-9.0f}}));
    // The same value gets the same label whether or not it is the newest, and a different value a
    // different label.
    EXPECT_EQ(rows[0].label, rows[2].label);
    EXPECT_NE(rows[0].label, rows[1].label);
    // The edits were made on this computer, so the time's text says so.
    EXPECT_NE(rows[0].detail.find("on this computer"), std::string::npos) << rows[0].detail;

    const auto last = texts.last_change({keys});
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->starts_with("Last changed: ")) << *last;

    // Twenty more values, all different, give far more than twelve rows, which the cap cuts to
    // most_earlier_values.
    for (int i = 0; i < 20; ++i) set(-20.0f - static_cast<float>(i));
    EXPECT_EQ(texts.earlier_values(volume_of(keys)).size(), most_earlier_values);
}

TEST(FieldHistory, OnTheStartScreenThereIsNothingToTell) {
    studio::testing::StudioFixture fixture;
    fixture.with_project = false;
    auto studio = fixture.open();
    FieldHistoryTexts texts(studio.get());
    // Without a project both queries answer empty, as does a FieldHistoryTexts pointed at no
    // studio.
    EXPECT_EQ(texts.last_change({model::ObjectId{1, 1}}), std::nullopt);
    EXPECT_TRUE(texts.earlier_values(field_history_test::volume_of(model::ObjectId{1, 1})).empty());
    EXPECT_TRUE(FieldHistoryTexts().earlier_values(field_history_test::volume_of(model::ObjectId{1, 1})).empty());
}

TEST(FieldHistory, APluginKnobShowsThePluginsOwnTextWhenTheStudioKnowsIt) {
    studio::testing::StudioFixture fixture;
    auto studio = fixture.open();
    model::PluginIdentity identity;
    identity.name = "Warm";
    identity.id = "org.example.warm";
    identity.knobs = {{"Drive", 0.0, 1.0, 0.5, false, 1}};
    ASSERT_TRUE(studio->apply_edit(command::edit::AddPlugin{studio::testing::track_named(*studio, "Keys"),
                                                            command::Placement::last(), identity}));
    model::ObjectId plugin{};
    // The plug-in's device id is found by scanning the song's devices for the one that has a
    // plug-in.
    for (const auto& [id, device] : studio->song()->devices)
        if (device.plugin) plugin = id;
    // Knob number 1 is used both for the parameter's name and for the text noted below.
    const model::ParameterName knob = device::plugin_parameter_name(1);
    for (double value : {0.25, 0.75}) {
        fixture.wall_ms += 60'000;
        ASSERT_TRUE(studio->apply_edit(
            command::edit::ChangeSetting{plugin, knob, model::ParameterValue::number(value)}));
    }
    // Only the newer value, 0.75, gets a plug-in text, so only the first row shows it and the
    // older row falls back to the generic words.
    studio->view_state.knob_texts.insert(plugin, 1, 0.75, "Hot");

    FieldHistoryTexts texts(studio.get());
    const auto rows = texts.earlier_values(command::Field::device_parameter(plugin, knob));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "Hot");
    EXPECT_NE(rows[1].label, "Hot");
    EXPECT_FALSE(rows[1].label.empty());
}

}  // namespace morvalet::home
