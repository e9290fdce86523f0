/*
 * Tests three small plan helpers: instrument_numbers, equalizer_curve and ids_for_names. Songs
 * come from the test fixture, and play_sampled adds a sampled instrument directly as a device
 * record. The equaliser test checks the curve against response_db, called with settings rebuilt
 * from the same stored parameters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "devices/equaliser.hpp"
#include "playback/plan/equalizer_curve.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/ids_for_names.hpp"
#include "playback/plan/instrument_numbers.hpp"

namespace morvalet::plan {
namespace {

using ::testing::ElementsAre;
using testing::Song;

// Builds the device from instrument settings instead of the fixture's device helper, so the test
// can choose the instrument number.
void play_sampled(Song& song, model::ObjectId track, std::uint32_t number) {
    const auto id = song.next();
    song.record.devices.emplace(
        id, device::new_with_settings(
                id, track, model::OrderKey::middle(),
                model::InstrumentSettings{model::InstrumentSettings::Sampled{number}}));
}

TEST(InstrumentNumbers, NamesEachSampledInstrumentOnceInRisingOrder) {
    Song song;
    play_sampled(song, song.track(), 12);
    play_sampled(song, song.track(), 3);
    play_sampled(song, song.track(), 12);
    song.device(song.track(), model::DeviceKind::synth);
    song.track();  // no instrument
    // 12 appears twice and 3 once, while the synth and the track with no instrument add nothing,
    // so the result is 3 then 12.
    EXPECT_THAT(instrument_numbers(song.record), ElementsAre(3u, 12u));
    EXPECT_TRUE(instrument_numbers(Song().record).empty());
}

TEST(EqualizerCurve, DrawsTheResponseFrom20HzTo20kHz) {
    Song song;
    auto& eq = song.device(song.track(), model::DeviceKind::equalizer);
    // band-3 names the third band, which the settings hold at index 2.
    song.set(eq, "band-3-on", model::ParameterValue::toggle(true));
    song.set(eq, "band-3-shape", model::ParameterValue::choice("bell"));
    song.set(eq, "band-3-frequency", model::ParameterValue::number(1000));
    song.set(eq, "band-3-gain", model::ParameterValue::number(12));

    const auto curve = equalizer_curve(eq, 48000);
    ASSERT_TRUE(curve.has_value());
    ASSERT_EQ(curve->size(), 96u);
    // 1 kHz lies between points 53 (about 950 Hz) and 54 (about 1020 Hz).
    const auto peak = std::max_element(curve->begin(), curve->end()) - curve->begin();
    EXPECT_TRUE(peak == 53 || peak == 54) << peak;
    EXPECT_NEAR((*curve)[peak], 12.0f, 0.5f);

    devices::equalizer::EqualizerSettings settings;
    // Band 3 is rebuilt by hand, and the other bands copy their stored on, frequency, gain and
    // width from the device, so both computations see the same bands.
    settings.bands[2] = {1000, 1.5, 0, 12.0f, true};
    for (std::size_t b : {0, 1, 3, 4, 5}) {
        const auto names = device::equalizer_band_parameters(b);
        auto& band = settings.bands[b];
        band.on = *device::parameter(eq, names[0])->as_toggle();
        band.frequency = *device::parameter(eq, names[2])->as_number();
        band.gain = static_cast<float>(*device::parameter(eq, names[3])->as_number());
        band.width = *device::parameter(eq, names[4])->as_number();
    }
    EXPECT_EQ(curve->front(), devices::equalizer::response_db(settings, 48000, 20.0));
    EXPECT_FLOAT_EQ(curve->back(), devices::equalizer::response_db(settings, 48000, 20000.0));
}

TEST(EqualizerCurve, GivesNoneForAnythingButACompleteEqualizer) {
    Song song;
    const auto track = song.track();
    EXPECT_FALSE(equalizer_curve(song.device(track, model::DeviceKind::compressor), 48000));

    const auto& eq = song.device(track, model::DeviceKind::equalizer);
    ASSERT_TRUE(equalizer_curve(eq, 48000));
    // A rate no band fits leaves every band out rather than failing.
    const auto at_no_rate = equalizer_curve(eq, 0);
    ASSERT_TRUE(at_no_rate);
    EXPECT_TRUE(std::all_of(at_no_rate->begin(), at_no_rate->end(),
                            [](float v) { return std::isfinite(v); }));

    auto missing = eq;
    // Each broken copy changes one parameter of an otherwise complete equaliser. A missing width,
    // a number where a toggle belongs and an unknown shape each give none.
    missing.parameters.erase(model::ParameterName::builtin("band-6-width"));
    EXPECT_FALSE(equalizer_curve(missing, 48000));

    auto wrong_kind = eq;
    wrong_kind.parameters.insert_or_assign(model::ParameterName::builtin("band-2-on"),
                                           model::ParameterValue::number(1));
    EXPECT_FALSE(equalizer_curve(wrong_kind, 48000));

    auto unknown_shape = eq;
    unknown_shape.parameters.insert_or_assign(model::ParameterName::builtin("band-4-shape"),
                                              model::ParameterValue::choice("notch"));
    EXPECT_FALSE(equalizer_curve(unknown_shape, 48000));
}

TEST(IdsForNames, KeepsTheNamesOrderAndSkipsUnknownNames) {
    const std::map<std::string, std::uint64_t> table{{"pedal-down.flac", 7}, {"pedal-up.flac", 9}};
    // Unknown names are dropped and repeated names repeat their id, in the order of the input.
    EXPECT_THAT(
        ids_for_names({"pedal-up.flac", "missing.flac", "pedal-down.flac", "pedal-up.flac"}, table),
        ElementsAre(9u, 7u, 9u));
    EXPECT_TRUE(ids_for_names({}, table).empty());
}

}  // namespace
}  // namespace morvalet::plan
