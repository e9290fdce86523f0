/*
 * Checks the tempo map's beat and second conversions, the merging of changes that share a
 * position, exact tempo lookups, editing by id and random round trips. It also checks the
 * automation lookups between points.
 */
#include "model/tempo_map.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/automation.hpp"

namespace morvalet::model {
namespace tempo_map_test {

// Builds an exact rational from a numerator and a denominator.
Rational r(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// Starts from the song's tempo and adds each change, and expects every add to succeed, so the ids
// in a test must be distinct.
TempoMap map_with(double tempo, std::vector<TempoChange> changes) {
    TempoMap map = tempo_map::from_tempo(tempo);
    for (auto& change : changes) EXPECT_TRUE(tempo_map::add_change(map, change));
    return map;
}

TEST(TempoMap, ConvertsAcrossAChange) {
    // 120 bpm up to beat 4, then 60 bpm. Beat 4 is at 4 / 2 = 2 s and beat 6 at 2 + 2 / 1 = 4 s.
    // Negative beats follow the first segment backwards, so beat -2 is at -1 s.
    const TempoMap map = map_with(120, {{{1, 1}, r(4), 60}});
    const struct {
        double beats, seconds;
    } cases[] = {{0, 0}, {4, 2}, {6, 4}, {-2, -1}, {2, 1}, {8, 6}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(tempo_map::seconds_at_beat(map, c.beats).seconds, c.seconds) << c.beats;
        EXPECT_DOUBLE_EQ(tempo_map::beat_at_seconds(map, c.seconds), c.beats) << c.seconds;
    }
    // The rate reported is that of the segment used: 60 bpm after beat 4, and 120 bpm for beats
    // before 0.
    EXPECT_DOUBLE_EQ(tempo_map::seconds_at_beat(map, 5).beats_per_second, 1.0);
    EXPECT_DOUBLE_EQ(tempo_map::seconds_at_beat(map, -3).beats_per_second, 2.0);
}

TEST(TempoMap, SegmentsMergeChangesAtOnePosition) {
    // Two changes sit at beat 8 and one at beat 0.
    const TempoMap map = map_with(120, {{{1, 9}, r(8), 90}, {{1, 3}, r(8), 70}, {{2, 1}, r(0), 100}});
    ASSERT_EQ(map.segments.size(), 2u);
    // A change at 0 replaces the song's own tempo in the segments.
    EXPECT_EQ(map.segments[0], (TempoSegment{r(0), 100}));
    // Of two changes at one position the later in id order wins.
    EXPECT_EQ(map.segments[1], (TempoSegment{r(8), 90}));
    // The first segment runs 8 beats at 100 bpm, so the second starts at 8 / (100 / 60) = 4.8 s.
    EXPECT_DOUBLE_EQ(map.seconds[1], 8 / (100.0 / 60));
}

TEST(TempoMap, TempoAtIsExact) {
    const TempoMap map = map_with(120, {{{1, 1}, r(1, 3), 60}});
    EXPECT_EQ(tempo_map::tempo_at(map, r(1, 3)), 60);
    // Just before the change, though 0.333... as a double could compare equal.
    EXPECT_EQ(tempo_map::tempo_at(map, r(333333333333333, 1000000000000000)), 120);
    EXPECT_EQ(tempo_map::tempo_at(map, r(-5)), 120);
}

TEST(TempoMap, ChangesAreAddedMovedAndRemovedById) {
    TempoMap map = map_with(120, {{{1, 1}, r(4), 60}});
    // The id is already taken, so the add is refused even with a different position and tempo.
    EXPECT_EQ(tempo_map::add_change(map, {{1, 1}, r(2), 90}), base::fail(EditRefusal::already_exists({1, 1})));
    EXPECT_FALSE(tempo_map::move_change(map, {1, 1}, r(0)));
    EXPECT_FALSE(tempo_map::move_change(map, {1, 1}, r(-1)));
    EXPECT_FALSE(tempo_map::move_change(map, {1, 2}, r(1)));
    // Positions only need to be above 0, and the derived lists show the move at once.
    EXPECT_TRUE(tempo_map::move_change(map, {1, 1}, r(1, 3)));
    EXPECT_EQ(map.segments.back().at, r(1, 3));
    EXPECT_TRUE(tempo_map::set_change_tempo(map, {1, 1}, 240));
    EXPECT_FALSE(tempo_map::set_change_tempo(map, {7, 7}, 240));
    EXPECT_EQ(tempo_map::find_change(map, {1, 1})->tempo, 240);
    EXPECT_EQ(tempo_map::remove_change(map, {7, 7}), base::fail(EditRefusal::missing({7, 7})));
    EXPECT_EQ(tempo_map::remove_change(map, {1, 1})->tempo, 240);
    // After the only change is removed, the derived lists are rebuilt to exactly those of a fresh
    // map, and the defaulted equality compares them too.
    EXPECT_EQ(map, tempo_map::from_tempo(120));
}

TEST(TempoMap, BeatsSecondsBeatsRoundTripOnRandomMaps) {
    // A fixed seed makes every run draw the same maps.
    std::mt19937_64 random(2024);
    for (int round = 0; round < 200; ++round) {
        std::vector<TempoChange> changes;
        const int count = static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i)
            changes.push_back({{1, static_cast<std::uint64_t>(i)}, r(1 + static_cast<std::int64_t>(random() % 400), 1 + random() % 8),
                               20 + static_cast<double>(random() % 38000) / 100});
        const TempoMap map = map_with(20 + static_cast<double>(random() % 380), changes);
        for (int i = 0; i < 50; ++i) {
            // Beats run from about -206 to about 1856, so both ends of the segment list are
            // extended.
            const double beats = static_cast<double>(static_cast<std::int64_t>(random() % 200000) - 20000) / 97;
            const double seconds = tempo_map::seconds_at_beat(map, beats).seconds;
            // The tolerance grows with the size of the beat value, which allows for double
            // rounding over long songs.
            EXPECT_NEAR(tempo_map::beat_at_seconds(map, seconds), beats, 1e-9 * (1 + std::abs(beats)));
        }
    }
}

TEST(Automation, StraightLinesBetweenPoints) {
    const std::vector<PointRecord> line = {{{1, 1}, r(0), 0}, {{1, 2}, r(4), 1}};
    // Values between points lie on the straight line. Outside the points the nearest point's value
    // holds, and NaN, infinite beats or an empty list give no value.
    EXPECT_EQ(automation::value_at_beats(line, 2), 0.5);
    EXPECT_EQ(automation::value_at_beats(line, -1), 0);
    EXPECT_EQ(automation::value_at_beats(line, 10), 1);
    EXPECT_EQ(automation::value_at_beats(line, NAN), std::nullopt);
    EXPECT_EQ(automation::value_at_beats(line, INFINITY), std::nullopt);
    EXPECT_EQ(automation::value_at_beats({}, 1), std::nullopt);
    EXPECT_EQ(automation::value_at({}, r(1)), std::nullopt);
    EXPECT_EQ(automation::value_at(line, r(1)), 0.25);

    // Two points at beat 2 make a step: up to beat 2 the line runs from 0 to 1, and from beat 2
    // on, the later point's value of 5 holds.
    const std::vector<PointRecord> step = {
        {{1, 1}, r(0), 0}, {{1, 2}, r(2), 1}, {{1, 3}, r(2), 5}, {{1, 4}, r(4), 5}};
    EXPECT_EQ(automation::value_at_beats(step, 1.5), 0.75);
    EXPECT_EQ(automation::value_at(step, r(3, 2)), 0.75);
    for (const double beats : {2.0, 2.5, 4.0, 9.0}) EXPECT_EQ(automation::value_at_beats(step, beats), 5) << beats;
    for (const Rational at : {r(2), r(5, 2), r(9)}) EXPECT_EQ(automation::value_at(step, at), 5);
}

}  // namespace
}  // namespace morvalet::model
