/*
 * Tests the song functions, the name rules and parameter values. Most songs come from fresh_song,
 * whose master is (3, 1). The `track` helper puts tracks straight into the map with a one-byte
 * order key and no checks, so some tests build unchecked data on purpose. Orphans, parent cycles
 * and a master that is its own parent show that the walks still end.
 */
#include "model/project.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/names.hpp"

namespace morvalet::model {
namespace {

// The exact rational n/d; d defaults to 1.
Rational r(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

constexpr std::uint64_t replica = 3;

ProjectRecord fresh_song() {
    IdAllocator ids{replica, 1};
    return *new_project(ids);
}

// `key_byte` must not be 0, since the from_bytes result is dereferenced unchecked.
TrackRecord track(ProjectRecord& song, std::uint64_t sequence, ObjectId parent, std::uint8_t key_byte) {
    TrackRecord t;
    t.id = {replica, sequence};
    t.parent = parent;
    t.order = *OrderKey::from_bytes({key_byte});
    t.name = "Track " + std::to_string(sequence);
    song.tracks.emplace(t.id, t);
    return t;
}

TEST(NewProject, HoldsOnlyItsMaster) {
    IdAllocator ids{replica, 7};
    const auto song = new_project(ids);
    ASSERT_TRUE(song);
    // Making the song takes one id, moving the allocator from 7 to 8.
    EXPECT_EQ(ids.next, 8u);
    EXPECT_EQ(song->master, (ObjectId{replica, 7}));
    EXPECT_EQ(song->name, "Untitled");
    EXPECT_EQ(song->schema_version, 2u);
    EXPECT_EQ(song->tempo_map, tempo_map::from_tempo(120));
    EXPECT_EQ(song->time_signature, (TimeSignatureRecord{4, NoteValue::quarter}));
    EXPECT_EQ(song->loop_range, (LoopRangeRecord{r(0), r(32)}));
    EXPECT_TRUE(song->loop_enabled);
    EXPECT_FALSE(song->metronome);
    ASSERT_EQ(song->tracks.size(), 1u);
    const TrackRecord& master = song->tracks.begin()->second;
    EXPECT_EQ(master.name, "Master");
    EXPECT_EQ(master.parent, std::nullopt);
    EXPECT_EQ(master.order.bytes(), std::vector<std::uint8_t>{0x80});
    EXPECT_EQ(master.color, TrackColor::slate);
    EXPECT_EQ(master.mixer, (Mixer{0, 0, false, false}));
    EXPECT_TRUE(song->clips.empty() && song->devices.empty() && song->markers.empty() && !song->key && !song->note);

    // An allocator at the maximum is exhausted; one below it hands out max - 1 and then nothing,
    // so the maximum itself is never handed out.
    IdAllocator exhausted{replica, std::numeric_limits<std::uint64_t>::max()};
    EXPECT_FALSE(new_project(exhausted));
    IdAllocator last{replica, std::numeric_limits<std::uint64_t>::max() - 1};
    EXPECT_EQ(last.allocate(), (ObjectId{replica, std::numeric_limits<std::uint64_t>::max() - 1}));
    EXPECT_EQ(last.allocate(), std::nullopt);
}

TEST(Tracks, DepthFirstOrderAndNesting) {
    ProjectRecord song = fresh_song();
    const ObjectId master = song.master;
    const auto b = track(song, 10, master, 0x80);
    const auto a = track(song, 11, master, 0x40);
    const auto c = track(song, 12, a.id, 0x80);
    const auto orphan = track(song, 13, {replica, 99}, 0x80);
    // Two siblings with one key fall back to id order.
    const auto d = track(song, 15, c.id, 0x20);
    // d and e share key 0x20; e has the lower sequence (14), so it comes first.
    const auto e = track(song, 14, c.id, 0x20);

    std::vector<ObjectId> order;
    for (const TrackRecord* t : tracks_in_order(song)) order.push_back(t->id);
    // a (0x40) comes before b (0x80) under the master; a's subtree comes before b: c, then c's
    // children e and d. The orphan's parent (3, 99) has no record, so it never appears.
    EXPECT_EQ(order, (std::vector<ObjectId>{a.id, c.id, e.id, d.id, b.id}));
    EXPECT_TRUE(find_track(song, orphan.id));
    EXPECT_FALSE(find_track(song, {replica, 99}));

    EXPECT_TRUE(is_inside_track(song, a.id, d.id));
    EXPECT_TRUE(is_inside_track(song, a.id, a.id));
    EXPECT_TRUE(is_inside_track(song, master, d.id));
    EXPECT_FALSE(is_inside_track(song, b.id, d.id));
    // The orphan's chain stops at the missing parent 99 without meeting the master.
    EXPECT_FALSE(is_inside_track(song, master, orphan.id));

    // Unchecked data: a cycle of parents and a master naming itself end.
    song.tracks[a.id].parent = c.id;
    // With a and c now parents of each other, d's walk d, c, a, c, ... stops at the step limit and
    // gives false.
    EXPECT_FALSE(is_inside_track(song, master, d.id));
    song.tracks[master].parent = master;
    // The master's children are now the master itself and b; the master is skipped as already
    // visited. Only b is added, and a, c, d and e sit in the cycle out of reach.
    EXPECT_EQ(tracks_in_order(song).size(), 1u);
}

TEST(Clips, KeepTheirEndAndSortOnTheirTrack) {
    ProjectRecord song = fresh_song();
    const ObjectId on = song.master;
    auto first = clip_new("a", {replica, 20}, on, {replica, 30}, r(4), r(2));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->end, r(6));
    EXPECT_FALSE(clip_new("", {replica, 21}, on, {}, r(-1), r(1)));
    EXPECT_FALSE(clip_new("", {replica, 21}, on, {}, r(0), r(0)));
    // A start at the int64 maximum plus length 1 overflows the end.
    EXPECT_FALSE(clip_new("", {replica, 21}, on, {}, r(std::numeric_limits<std::int64_t>::max()), r(1)));

    EXPECT_TRUE(clip_set_start(*first, r(1, 2)));
    EXPECT_EQ(first->end, r(5, 2));
    EXPECT_FALSE(clip_set_start(*first, r(-1, 2)));
    EXPECT_FALSE(clip_set_length(*first, r(0)));
    // 1/2 plus the int64 maximum overflows, so the length stays 2, as checked next.
    EXPECT_FALSE(clip_set_length(*first, r(std::numeric_limits<std::int64_t>::max())));
    EXPECT_EQ(first->length, r(2));
    EXPECT_TRUE(clip_set_length(*first, r(8)));
    EXPECT_EQ(first->end, r(17, 2));

    song.clips.emplace(first->id, *first);
    const auto later = *clip_new("b", {replica, 19}, on, {replica, 30}, r(1, 2), r(100));
    song.clips.emplace(later.id, later);
    std::vector<ObjectId> order;
    for (const ClipRecord* c : clips_on_track(song, on)) order.push_back(c->id);
    // Both clips start at 1/2; the tie falls to id order, so id 19 comes before id 20.
    EXPECT_EQ(order, (std::vector<ObjectId>{later.id, first->id}));
    // The later clip ends at 1/2 + 100 = 201/2, above the first clip's 17/2.
    EXPECT_EQ(song_end(song), r(201, 2));
    EXPECT_EQ(song_end(fresh_song()), r(0));

    // Both ids are missing, and the track (405) is the one named.
    EXPECT_EQ(set_clip_track(song, {replica, 404}, {replica, 405}), base::fail(EditRefusal::missing({replica, 405})));
    EXPECT_EQ(set_clip_track(song, {replica, 404}, on), base::fail(EditRefusal::missing({replica, 404})));
    EXPECT_TRUE(set_clip_track(song, first->id, on));
}

TEST(Song, BarLengths) {
    ProjectRecord song = fresh_song();
    const struct {
        std::uint8_t beats;
        NoteValue unit;
        Rational length;
    } cases[] = {{4, NoteValue::quarter, r(4)}, {6, NoteValue::eighth, r(3)}, {7, NoteValue::sixteenth, r(7, 4)},
                 {3, NoteValue::half, r(6)},    {0, NoteValue::quarter, r(0)}};
    for (const auto& c : cases) {
        song.time_signature = {c.beats, c.unit};
        EXPECT_EQ(bar_length(song), c.length);
    }
}

TEST(Song, MarkersAndCurvePointsInPositionOrder) {
    ProjectRecord song = fresh_song();
    song.markers.emplace(ObjectId{1, 3}, Marker{{1, 3}, r(2), "b"});
    song.markers.emplace(ObjectId{1, 1}, Marker{{1, 1}, r(2), "a"});
    song.markers.emplace(ObjectId{1, 2}, Marker{{1, 2}, r(1), "c"});
    std::vector<std::string> names;
    for (const Marker* m : markers_in_order(song)) names.push_back(m->name);
    // c at position 1 comes first; a and b share position 2 and are ordered by id, (1, 1) before
    // (1, 3).
    EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b"}));

    const AutomationTarget target{song.master, ParameterName::builtin("volume")};
    EXPECT_TRUE(curve_points(song, target).empty());
    song.automation[target] = {{{1, 9}, {{1, 9}, r(1), -3}}, {{1, 4}, {{1, 4}, r(3), -6}}, {{1, 5}, {{1, 5}, r(1), 2}}};
    std::vector<ObjectId> ids;
    for (const PointRecord& p : curve_points(song, target)) ids.push_back(p.id);
    // (1, 5) and (1, 9) share position 1 and are ordered by id; (1, 4) at position 3 comes last.
    EXPECT_EQ(ids, (std::vector<ObjectId>{{1, 5}, {1, 9}, {1, 4}}));
    EXPECT_EQ(find_curve_point(song, target, {1, 4})->value, -6);
    EXPECT_FALSE(find_curve_point(song, target, {1, 6}));
    // Another parameter of the same track has no curve, so the point is not found there.
    EXPECT_FALSE(find_curve_point(song, {song.master, ParameterName::builtin("pan")}, {1, 4}));
}

TEST(Song, HighestSequenceCountsEveryKindOfObject) {
    ProjectRecord song = fresh_song();  // master (3, 1)
    EXPECT_EQ(highest_sequence_of_replica(song, replica), 1u);
    EXPECT_EQ(highest_sequence_of_replica(song, replica + 1), 0u);

    song.markers.emplace(ObjectId{replica, 40}, Marker{{replica, 40}, r(0), "m"});
    EXPECT_EQ(highest_sequence_of_replica(song, replica), 40u);
    ASSERT_TRUE(tempo_map::add_change(song.tempo_map, {{replica, 41}, r(4), 90}));
    EXPECT_EQ(highest_sequence_of_replica(song, replica), 41u);

    NoteMap notes;
    notes.emplace(ObjectId{replica, 50}, NoteRecord{{replica, 50}, 6000, r(0), r(1), 100});
    // The note's id 50 counts although its content's own id is only 2.
    song.contents.emplace(ObjectId{replica, 2}, ContentRecord{notes});
    EXPECT_EQ(highest_sequence_of_replica(song, replica), 50u);
    song.automation[{song.master, ParameterName::builtin("volume")}].emplace(ObjectId{replica, 60},
                                                                             PointRecord{{replica, 60}, r(0), 0});
    EXPECT_EQ(highest_sequence_of_replica(song, replica), 60u);
    // Other replicas' ids never count.
    song.sends.emplace(ObjectId{replica + 1, 900}, SendRecord{{replica + 1, 900}, {}, {}, 0});
    EXPECT_EQ(highest_sequence_of_replica(song, replica), 60u);
}

TEST(Names, KebabAndTrimmedNames) {
    for (const char* good : {"a", "0", "band-1-on", "x9-y"}) EXPECT_TRUE(is_kebab_name(good)) << good;
    // Kebab form allows lowercase letters and digits in words joined by single hyphens; empty
    // text, edge hyphens, double hyphens, capitals, other separators and non-ASCII are refused.
    for (const char* bad : {"", "-a", "a-", "a--b", "A", "a_b", "a b", "é"}) EXPECT_FALSE(is_kebab_name(bad)) << bad;
    EXPECT_EQ(kebab_name("band-1-on"), "band-1-on");
    EXPECT_EQ(kebab_name("Band"), std::nullopt);

    // Unicode spaces are trimmed as well as ASCII ones, inner runs of space stay, and text that is
    // all space gives none.
    EXPECT_EQ(trim_name("\u3000\u3000"), std::nullopt);
    EXPECT_EQ(trim_name(""), std::nullopt);
    EXPECT_EQ(trim_name("  my  song "), "my  song");
    EXPECT_EQ(trim_name("\u00a0Bass\u2028\t"), "Bass");
    EXPECT_EQ(read_name(" \n "), base::fail(RuleError{"a name is not empty after trimming"}));
    EXPECT_EQ(read_name(" Drums"), "Drums");
}

TEST(Names, ParameterNames) {
    const std::string longest(31, 'a');
    // 31 bytes is the longest name accepted; 32 is refused below.
    EXPECT_EQ(read_parameter_name(longest)->text(), longest);
    for (const std::string& bad : {std::string(32, 'a'), std::string("-a"), std::string("a-"), std::string("a--b"),
                                  std::string(""), std::string("Cutoff")})
        EXPECT_EQ(read_parameter_name(bad),
                  base::fail(RuleError{"a parameter name is lowercase words joined by hyphens"}))
            << bad;
    // Byte-wise with a proper prefix first.
    EXPECT_LT(ParameterName::builtin("band"), ParameterName::builtin("band-1"));
    // '-' sorts below '1' in ASCII, so "band-1" comes before "band1".
    EXPECT_LT(ParameterName::builtin("band-1"), ParameterName::builtin("band1"));
    EXPECT_EQ(ParameterName::builtin("mix"), *ParameterName::from_text("mix"));
}

TEST(ParameterValues, EqualityIsExactAndByVariant) {
    using V = ParameterValue;
    EXPECT_EQ(V::number(0.5), V::number(0.5));
    // Plain == on doubles would call 0.0 and -0.0 equal and NaN unequal to itself; the bitwise
    // rule gives the opposite results.
    EXPECT_FALSE(parameter_value::equals(V::number(0.0), V::number(-0.0)));
    EXPECT_TRUE(parameter_value::equals(V::number(NAN), V::number(NAN)));
    // A toggle and a number are never equal, even for true and 1.
    EXPECT_FALSE(parameter_value::equals(V::toggle(true), V::number(1)));
    EXPECT_FALSE(parameter_value::equals(V::choice("saw"), V::choice("sine")));
    EXPECT_TRUE(parameter_value::equals(V::track(std::nullopt), V::track(std::nullopt)));
    EXPECT_FALSE(parameter_value::equals(V::track(ObjectId{1, 2}), V::track(std::nullopt)));
    EXPECT_EQ(V::choice("saw").kind(), ParameterValueKind::choice);
    // A getter for another kind gives null rather than converting.
    EXPECT_EQ(V::number(1).as_choice(), nullptr);
}

}  // namespace
}  // namespace morvalet::model
