#include "playback/instrument_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvalet::instruments {
namespace {

using formats::Manifest;
using formats::PitchMapping;

Manifest keyboard(PitchMapping mapping) {
    Manifest manifest;
    manifest.lowest_pitch = 2100;
    manifest.highest_pitch = 10800;
    manifest.pitch_mapping = mapping;
    manifest.gain = 1.0f;
    manifest.layers = {{0.0f, 1.0f, 1.0f}};
    return manifest;
}

TEST(KeyRanges, CoverTheKeyboardByNearestSampleOrOnlyTheirOwnKey) {
    using Ranges = std::map<std::int32_t, KeyRange>;
    struct Case {
        PitchMapping mapping;
        std::vector<std::int32_t> pitches;
        Ranges expected;
    };
    const Case cases[] = {
        {PitchMapping::Nearest, {6000, 6400}, {{60, {2100, 6200}}, {64, {6300, 10800}}}},
        {PitchMapping::Exact, {6400, 6000}, {{60, {6000, 6000}}, {64, {6400, 6400}}}},
        {PitchMapping::Nearest, {6000}, {{60, {2100, 10800}}}},
        // Repeats and cents inside one semitone count once; a middle sample
        // starts one key above the lower midpoint.
        {PitchMapping::Nearest, {6050, 6000, 6400, 7000},
         {{60, {2100, 6200}}, {64, {6300, 6700}}, {70, {6800, 10800}}}},
        // A sample outside the instrument's range widens it.
        {PitchMapping::Nearest, {1200, 12000}, {{12, {1200, 6600}}, {120, {6700, 12000}}}},
        {PitchMapping::Nearest, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_ranges(c.pitches, keyboard(c.mapping)), c.expected) << c.pitches.size();
}

// Three layers as written 0–0.4, 0.5–0.8, 0.81–1, one note each on its own
// file, plus releases, pedal noises and choke groups.
Manifest layered() {
    Manifest manifest = keyboard(PitchMapping::Nearest);
    manifest.gain = 2.0f;
    manifest.layers = {{0.0f, 0.4f, 0.5f}, {0.5f, 0.8f, 1.0f}, {0.81f, 1.0f, 1.5f}};
    manifest.notes = {{"soft.wav", 0, 6000}, {"mid.wav", 1, 6000}, {"loud.wav", 2, 6000}, {"soft-e.wav", 0, 6400}};
    manifest.releases = {{"rel-c.wav", 6000}, {"rel-e.wav", 6400}};
    manifest.pedal_down = {"down-1.wav", "down-2.wav", "down-3.wav"};
    manifest.pedal_up = {"up.wav"};
    manifest.choke_groups = {{3600, 3800}};
    manifest.articulation.kind = formats::Articulation::Sustained{0.25};
    return manifest;
}

TEST(BuildInstrument, LoadedLayersShareTheWholeVelocityRange) {
    struct Case {
        LoadedFiles loaded;
        std::vector<std::pair<float, float>> spans;  // per zone, in zone order
    };
    const Case cases[] = {
        {{{"soft.wav", 1}, {"mid.wav", 2}, {"loud.wav", 3}}, {{0.0f, 0.45f}, {0.45f, 0.805f}, {0.805f, 1.0f}}},
        {{{"soft.wav", 1}, {"loud.wav", 3}}, {{0.0f, 0.605f}, {0.605f, 1.0f}}},
        {{{"mid.wav", 2}}, {{0.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        const devices::SampledInstrument built = build_instrument(layered(), c.loaded);
        ASSERT_EQ(built.zones.size(), c.spans.size());
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_FLOAT_EQ(built.zones[i].lowest_velocity, c.spans[i].first) << i;
            EXPECT_FLOAT_EQ(built.zones[i].highest_velocity, c.spans[i].second) << i;
        }
    }
}

TEST(BuildInstrument, ZonesReleasesPedalsAndGains) {
    const LoadedFiles loaded{{"soft.wav", 11}, {"soft-e.wav", 12}, {"mid.wav", 13}, {"rel-c.wav", 21},
                             {"down-1.wav", 31}, {"down-3.wav", 33}, {"up.wav", 41}};
    const devices::SampledInstrument built = build_instrument(layered(), loaded);

    // Layer by layer, manifest order within a layer; the layer's gain times
    // the instrument's.
    ASSERT_EQ(built.zones.size(), 3u);
    EXPECT_EQ(built.zones[0], (devices::SampleZone{11, 6000, 2100, 6200, 0.0f, 0.45f, 1.0f}));
    EXPECT_EQ(built.zones[1], (devices::SampleZone{12, 6400, 6300, 10800, 0.0f, 0.45f, 1.0f}));
    EXPECT_EQ(built.zones[2], (devices::SampleZone{13, 6000, 2100, 10800, 0.45f, 1.0f, 2.0f}));

    // The one release in memory covers the keyboard; the pedal file that
    // failed (down-2) is missing and the others keep their order.
    ASSERT_EQ(built.release_zones.size(), 1u);
    EXPECT_EQ(built.release_zones[0], (devices::SampleZone{21, 6000, 2100, 10800, 0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(built.pedal_down, (std::vector<devices::SampleId>{31, 33}));
    EXPECT_EQ(built.pedal_up, (std::vector<devices::SampleId>{41}));
    EXPECT_EQ(built.choke_groups, (std::vector<std::vector<std::int32_t>>{{3600, 3800}}));
    EXPECT_EQ(built.articulation, layered().articulation);
    EXPECT_EQ(built.release_level, 1.0f);
    EXPECT_EQ(built.pedal_noise_level, 2.0f);

    // Nothing loaded: no zones of any kind, the choke groups still copied.
    const devices::SampledInstrument empty = build_instrument(layered(), {});
    EXPECT_TRUE(empty.zones.empty());
    EXPECT_TRUE(empty.release_zones.empty());
    EXPECT_TRUE(empty.pedal_down.empty());
    EXPECT_EQ(empty.choke_groups, layered().choke_groups);
}

TEST(BuildInstrument, UnwrittenVelocitiesBecomeZero) {
    Manifest manifest = layered();
    manifest.layers[0].highest_velocity = std::numeric_limits<float>::quiet_NaN();
    const devices::SampledInstrument built = build_instrument(manifest, {{"soft.wav", 1}, {"mid.wav", 2}});
    ASSERT_EQ(built.zones.size(), 2u);
    EXPECT_EQ(built.zones[0].highest_velocity, 0.0f);
    EXPECT_EQ(built.zones[1].lowest_velocity, 0.0f);
}

}  // namespace
}  // namespace morvalet::instruments
