#pragma once
// The song's tempo over time: its own tempo from position 0 and the tempo
// changes after it, with the derived segments and the seconds at which each
// begins. Positions are exact; seconds are doubles.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "model/edit_refusal.hpp"
#include "model/object_id.hpp"
#include "units/rational.hpp"

namespace morvalet::model {

using units::Rational;

struct TempoChange {
    ObjectId id{};
    Rational at;          // beats, above 0
    double tempo = 120;   // beats per minute
    friend bool operator==(const TempoChange&, const TempoChange&) = default;
};

struct TempoSegment {
    Rational at;
    double tempo = 120;
    friend bool operator==(const TempoSegment&, const TempoSegment&) = default;
};

struct TempoMap {
    double tempo = 120;  // the song's own tempo, in force from position 0
    std::map<ObjectId, TempoChange> tempo_changes;
    // Derived from the two above by tempo_map::rebuild; never edited directly.
    std::vector<TempoSegment> segments{TempoSegment{Rational(), 120}};
    std::vector<double> seconds{0.0};

    friend bool operator==(const TempoMap&, const TempoMap&) = default;
};

}  // namespace morvalet::model

namespace morvalet::tempo_map {

using model::EditRefusal;
using model::ObjectId;
using model::TempoChange;
using model::TempoMap;
using units::Rational;

// A map holding only `tempo`: one segment at 0 starting at 0 seconds.
TempoMap from_tempo(double tempo);

void rebuild(TempoMap& map);

// Refuses an id already present (AlreadyExists); the position is not checked.
base::Status<EditRefusal> add_change(TempoMap& map, TempoChange change);
base::Result<TempoChange, EditRefusal> remove_change(TempoMap& map, ObjectId id);
// False when `at` is not above 0 or the id is absent.
bool move_change(TempoMap& map, ObjectId id, Rational at);
bool set_change_tempo(TempoMap& map, ObjectId id, double tempo);
const TempoChange* find_change(const TempoMap& map, ObjectId id);

// The changes sorted by position, ties by id.
std::vector<TempoChange> changes_in_order(const TempoMap& map);

struct SecondsAtBeat {
    double seconds = 0;
    double beats_per_second = 2;  // of the segment used
};

// Outside the segments the nearest segment's tempo goes on in a straight line.
SecondsAtBeat seconds_at_beat(const TempoMap& map, double beats);
double beat_at_seconds(const TempoMap& map, double seconds);
double tempo_at(const TempoMap& map, Rational position);

}  // namespace morvalet::tempo_map
