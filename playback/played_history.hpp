#pragma once
// What was played recently while nothing recorded, so that the last phrase
// played on a track can still become a clip afterwards.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include "model/object_id.hpp"
#include "playback/note_take.hpp"
#include "units/rational.hpp"

namespace morvalet::note_take {

inline constexpr std::size_t max_history_entries = 50000;
inline constexpr std::chrono::seconds history_age{600};
// A capture's positions from elapsed time stop here.
inline constexpr double furthest_capture_beat = 10000000.0;

// Where the playhead was when an event arrived: `playing` means the
// transport played with an output open.
struct PlayheadSnapshot {
    bool playing = false;
    std::optional<Rational> position;  // meaningful only while playing
    friend bool operator==(const PlayheadSnapshot&, const PlayheadSnapshot&) = default;
};

struct PlayedEntry {
    PlayheadSnapshot playhead;
    PlayedEvent event;
};

// Oldest first; bounded by count and by age.
using PlayedHistory = std::deque<PlayedEntry>;

void remember_played(PlayedHistory& history, const PlayedEvent& event, const PlayheadSnapshot& playhead);

// The last phrase played on `track` as a clip. A phrase played while the
// transport stood still is placed from `transport_position` on, by elapsed
// time at `beats_per_second`, rounded to 1/960 beat.
std::optional<NoteClip> capture_played(const PlayedHistory& history, model::ObjectId track,
                                       Rational transport_position, double beats_per_second,
                                       const std::optional<LoopRange>& loop, Rational bar_length);

}  // namespace morvalet::note_take
