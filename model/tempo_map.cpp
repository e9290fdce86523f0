/*
 * Keeps a song's tempo changes keyed by id and derives two parallel lists from them and the song's
 * own tempo: segments, each a start position with the tempo from there on, and the seconds at
 * which each segment starts. Every edit that succeeds calls rebuild, so the derived lists stay in
 * step with tempo_changes, and an edit that fails leaves the map untouched. The beat, second and
 * tempo lookups use upper_bound on the derived lists to find the segment in force, then read it as
 * a straight line. The first segment also covers positions before 0, and the last one continues
 * past its start.
 */
#include "model/tempo_map.hpp"

#include <algorithm>

namespace morvalet::tempo_map {

using model::TempoSegment;

// rebuild runs here as well, so the derived lists match `tempo` and not the 120 that TempoMap's
// field initialisers assume.
TempoMap from_tempo(double tempo) {
    TempoMap map;
    map.tempo = tempo;
    rebuild(map);
    return map;
}

std::vector<TempoChange> changes_in_order(const TempoMap& map) {
    std::vector<TempoChange> changes;
    changes.reserve(map.tempo_changes.size());
    for (const auto& [id, change] : map.tempo_changes) changes.push_back(change);
    // The map is in id order already; a stable sort keeps ties by id.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.at < b.at; });
    return changes;
}

void rebuild(TempoMap& map) {
    // Segment 0 always starts at position 0 with the song's own tempo, so the list is never empty
    // after a rebuild.
    map.segments.assign(1, TempoSegment{Rational(), map.tempo});
    for (const TempoChange& change : changes_in_order(map)) {
        // Changes come sorted by position, so only the last segment can share a start. A later
        // change at that start overwrites the tempo instead of adding a zero-length segment. A
        // change at 0 therefore replaces the song's own tempo.
        if (change.at == map.segments.back().at)
            map.segments.back().tempo = change.tempo;
        else
            map.segments.push_back({change.at, change.tempo});
    }
    map.seconds.assign(1, 0.0);
    // Each start time is the previous start plus the previous segment's length in beats, divided
    // by that segment's beats per second. With 120 bpm and a change to 60 at beat 4, seconds
    // becomes [0, 4 / 2 = 2].
    for (std::size_t j = 1; j < map.segments.size(); ++j) {
        const double beats = rational::to_beats(map.segments[j].at) - rational::to_beats(map.segments[j - 1].at);
        map.seconds.push_back(map.seconds[j - 1] + beats / (map.segments[j - 1].tempo / 60.0));
    }
}

base::Status<EditRefusal> add_change(TempoMap& map, TempoChange change) {
    const ObjectId id = change.id;
    // emplace inserts nothing when the id is taken, so a refused add leaves both the change and
    // the derived lists as they were.
    if (!map.tempo_changes.emplace(id, std::move(change)).second) return base::fail(EditRefusal::already_exists(id));
    rebuild(map);
    return {};
}

base::Result<TempoChange, EditRefusal> remove_change(TempoMap& map, ObjectId id) {
    const auto found = map.tempo_changes.find(id);
    if (found == map.tempo_changes.end()) return base::fail(EditRefusal::missing(id));
    // The change is copied out before erase, because erase invalidates `found`.
    TempoChange removed = found->second;
    map.tempo_changes.erase(found);
    rebuild(map);
    return removed;
}

bool move_change(TempoMap& map, ObjectId id, Rational at) {
    const auto found = map.tempo_changes.find(id);
    // Both checks come before any write, so a false return leaves the map unchanged. A position
    // already used by another change is accepted, and rebuild merges the two.
    if (at <= Rational() || found == map.tempo_changes.end()) return false;
    found->second.at = at;
    rebuild(map);
    return true;
}

bool set_change_tempo(TempoMap& map, ObjectId id, double tempo) {
    const auto found = map.tempo_changes.find(id);
    if (found == map.tempo_changes.end()) return false;
    found->second.tempo = tempo;
    rebuild(map);
    return true;
}

// The pointer stays valid until that change is erased or the map is destroyed.
const TempoChange* find_change(const TempoMap& map, ObjectId id) {
    const auto found = map.tempo_changes.find(id);
    return found == map.tempo_changes.end() ? nullptr : &found->second;
}

namespace {

// The segment in force is the last whose start is not after the point, or the
// first for a point before every start; `count` is the number of starts not
// after the point.
std::size_t in_force(std::size_t count) { return count == 0 ? 0 : count - 1; }

// Segments and seconds are rebuilt together; a map whose derived lists were
// never built is read as its own tempo from 0.
bool derived_lists_usable(const TempoMap& map) {
    // rebuild fills both lists together, so equal sizes with at least one entry means every
    // segment has its start time.
    return !map.segments.empty() && map.segments.size() == map.seconds.size();
}

}  // namespace

// upper_bound counts the segment starts that are at or before `beats`, and in_force turns that
// count into an index. With segments at 0 (120 bpm) and 4 (60 bpm), beats 5 gives a count of 2, so
// segment 1 is used and the result is 2 + 1 / 1 = 3 seconds. Beats -3 gives a count of 0, so
// segment 0 is used and the result is -1.5 seconds.
SecondsAtBeat seconds_at_beat(const TempoMap& map, double beats) {
    if (!derived_lists_usable(map)) return {beats / (map.tempo / 60.0), map.tempo / 60.0};
    const auto& segments = map.segments;
    const std::size_t i = in_force(static_cast<std::size_t>(
        std::upper_bound(segments.begin(), segments.end(), beats,
                         [](double b, const TempoSegment& s) { return b < rational::to_beats(s.at); }) -
        segments.begin()));
    const double beats_per_second = segments[i].tempo / 60.0;
    return {map.seconds[i] + (beats - rational::to_beats(segments[i].at)) / beats_per_second, beats_per_second};
}

double beat_at_seconds(const TempoMap& map, double seconds) {
    // The search on seconds relies on that list rising, which holds while every tempo is positive.
    // Each segment then maps seconds back to beats on its own line.
    if (!derived_lists_usable(map)) return map.tempo / 60.0 * seconds;
    const std::size_t i = in_force(static_cast<std::size_t>(
        std::upper_bound(map.seconds.begin(), map.seconds.end(), seconds) - map.seconds.begin()));
    return map.segments[i].tempo / 60.0 * (seconds - map.seconds[i]) + rational::to_beats(map.segments[i].at);
}

// The comparison stays on Rational, so a position just short of a change's start is not rounded
// onto it.
double tempo_at(const TempoMap& map, Rational position) {
    if (!derived_lists_usable(map)) return map.tempo;
    const auto& segments = map.segments;
    const std::size_t i = in_force(static_cast<std::size_t>(
        std::upper_bound(segments.begin(), segments.end(), position,
                         [](Rational p, const TempoSegment& s) { return p < s.at; }) -
        segments.begin()));
    return segments[i].tempo;
}

}  // namespace morvalet::tempo_map
