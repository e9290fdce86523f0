/*
 * Keeps a bounded, oldest-first record of note and pedal events with the playhead state at
 * arrival, and turns the latest phrase on one track into a clip. capture_played filters by track
 * and walks back from the newest entry to the phrase start. It places each entry from the playhead
 * snapshots or from wall time since the first note-on, then feeds every entry in order through the
 * take clock and closes held notes.
 */
#include "playback/played_history.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace morvalet::note_take {
namespace {

// A gap whose whole seconds exceed this ends a phrase.
constexpr std::int64_t longest_pause_seconds = 7;

bool is_remembered(PlayedEvent::Kind kind) {
    return kind == PlayedEvent::Kind::NoteOn || kind == PlayedEvent::Kind::NoteOff || kind == PlayedEvent::Kind::Pedal;
}

// The position of an event played while stopped, `elapsed` after the
// phrase's first note-on; none beyond what a song holds.
std::optional<Rational> position_by_time(Rational transport_position, double beats_per_second, double elapsed) {
    const double beats = rational::to_beats(transport_position) + beats_per_second * elapsed;
    // The test is negated so that a NaN is refused too. The end is inclusive: 9999998 plus 2 beats
    // passes, 9999999 plus 2 fails.
    if (!(beats >= 0.0 && beats <= furthest_capture_beat)) return std::nullopt;
    // 12.0028 beats is 11522.688 ticks, kept as 11523/960.
    const auto ticks = static_cast<std::int64_t>(std::round(beats * 960.0));
    return rational::from_parts({ticks, 960});
}

}  // namespace

void remember_played(PlayedHistory& history, const PlayedEvent& event, const PlayheadSnapshot& playhead) {
    if (!is_remembered(event.kind)) return;
    history.push_back({playhead, event});
    // Age is measured against the newest arrival, not the clock, and only beyond 600 s, so an
    // entry exactly 600 s older stays.
    while (history.size() > max_history_entries || event.arrived - history.front().event.arrived > history_age)
        history.pop_front();
}

std::optional<NoteClip> capture_played(const PlayedHistory& history, model::ObjectId track,
                                       Rational transport_position, double beats_per_second,
                                       const std::optional<LoopRange>& loop, Rational bar_length) {
    std::vector<const PlayedEntry*> selected;
    for (const auto& entry : history)
        if (entry.event.track == track) selected.push_back(&entry);
    if (selected.empty()) return std::nullopt;

    std::size_t first = selected.size() - 1;
    while (first > 0) {
        const PlayedEntry& earlier = *selected[first - 1];
        const PlayedEntry& later = *selected[first];
        // An earlier entry stamped later gives a negative gap and goes on.
        const auto gap = std::chrono::duration_cast<std::chrono::seconds>(later.event.arrived - earlier.event.arrived);
        // duration_cast truncates, so a 7.9 s gap counts as 7 and joins, while 8 s counts as 8 and
        // splits.
        if (gap.count() > longest_pause_seconds) break;
        // A switch between stopped and playing also starts a new phrase, since the two are placed
        // differently.
        if (earlier.playhead.playing != later.playhead.playing) break;
        --first;
    }

    const PlayedEntry* first_note = nullptr;
    for (std::size_t i = first; i < selected.size() && first_note == nullptr; ++i)
        if (selected[i]->event.kind == PlayedEvent::Kind::NoteOn) first_note = selected[i];
    if (first_note == nullptr) return std::nullopt;

    TakeClock clock;
    Rational placed = transport_position;
    Rational computed = transport_position;
    for (std::size_t i = first; i < selected.size(); ++i) {
        const PlayedEntry& entry = *selected[i];
        // The first note-on's state decides placement for the whole phrase, including entries
        // before it.
        if (first_note->playhead.playing) {
            // A snapshot without a position reuses the previous entry's placement, or the
            // transport position for the first entry.
            computed = entry.playhead.position.value_or(placed);
        } else {
            double elapsed = 0.0;
            // Entries that arrived before the first note-on, such as an earlier pedal, get zero
            // elapsed time and land at the transport position.
            if (entry.event.arrived > first_note->event.arrived)
                elapsed = std::chrono::duration<double>(entry.event.arrived - first_note->event.arrived).count();
            const auto position = position_by_time(transport_position, beats_per_second, elapsed);
            if (!position) return std::nullopt;
            computed = *position;
        }
        placed = advance_clock(clock, computed, loop);
        record_event(clock.take, placed, entry.event);
    }
    // Notes still held end at the last event.
    close_held_notes(clock.take, advance_clock(clock, computed, loop));
    return make_clip(std::move(clock.take.notes), track, bar_length);
}

}  // namespace morvalet::note_take
