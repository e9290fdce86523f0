/*
 * Records live note events into a take and turns the take into a clip. record_event pairs each
 * note on with its note off through the held and sustained maps, and finish_note appends the
 * result under the note cap. advance_clock turns playhead positions into take positions, splitting
 * sounding notes at a loop wrap, ignoring small wobbles and ending notes at a seek. finish
 * advances the clock to the stop position, ends every sounding note there and passes a copy of the
 * notes to make_clip, which aligns the clip to bar lines.
 */
#include "playback/note_take.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morvalet::note_take {
namespace {

// Length given to a note whose computed length is not positive or overflows.
const Rational shortest_note = Rational::from_reduced(1, 960);
// Playhead estimates wobble; a step back this small is not a seek.
const Rational largest_wobble = Rational::from_reduced(1, 16);

// Rounds onto 1 to 127: 0.5 gives round(63.5) = 64, 0 gives 1 and 1.2 gives 127. The negated
// comparison also sends NaN to 1.
std::uint8_t velocity_byte(float velocity) {
    // NaN and out-of-range values from an input still give a playable note.
    const double scaled = std::round(static_cast<double>(velocity) * 127.0);
    if (!(scaled >= 1.0)) return 1;
    if (scaled >= 127.0) return 127;
    return static_cast<std::uint8_t>(scaled);
}

}  // namespace

bool wrapped_round_loop(Rational previous, Rational current, Rational loop_start, Rational loop_end) {
    if (!(current < previous)) return false;
    if (previous < loop_start || loop_end < previous) return false;
    const auto back = rational::checked_sub(previous, current);
    if (!back) return false;
    const auto length = rational::checked_sub(loop_end, loop_start);
    if (!length) return false;
    const auto doubled = rational::checked_add(*back, *back);
    if (!doubled) return false;
    return *length < *doubled;
}

// The cap is checked first, so a full take only counts notes. For example, start 4 and end 4 give
// a zero length, which becomes 1/960.
void finish_note(NoteTake& take, std::int32_t key, Rational start, std::uint8_t velocity, Rational end) {
    if (take.notes.size() >= max_take_notes) {
        ++take.dropped;
        return;
    }
    auto length = rational::checked_sub(end, start);
    if (!length || *length <= Rational()) length = shortest_note;
    take.notes.push_back({start, *length, key, velocity});
}

void record_event(NoteTake& take, Rational position, const PlayedEvent& event) {
    switch (event.kind) {
    case PlayedEvent::Kind::NoteOn: {
        std::optional<SoundingKey> previous;
        // A retriggered key is ended at this position whether it was held or only sustained.
        // Because a key leaves one map before entering the other, it is never in both.
        if (auto node = take.held.extract(event.key)) {
            previous = node.mapped();
        } else if (auto sustained = take.sustained.extract(event.key)) {
            previous = sustained.mapped();
        }
        if (previous) finish_note(take, event.key, previous->start, previous->velocity, position);
        take.held[event.key] = {position, velocity_byte(event.velocity)};
        break;
    }
    case PlayedEvent::Kind::NoteOff: {
        // A note off for a key that is not held, including one that is only sustained, is ignored.
        auto node = take.held.extract(event.key);
        if (!node) break;
        // With the pedal down, the note's end is decided later, at the pedal up.
        if (take.pedal_down) {
            take.sustained[event.key] = node.mapped();
        } else {
            finish_note(take, event.key, node.mapped().start, node.mapped().velocity, position);
        }
        break;
    }
    case PlayedEvent::Kind::Pedal:
        // A pedal down only sets the flag, and keys already held stay held. A pedal up ends every
        // sustained key at this position, in key order.
        take.pedal_down = event.pedal_down;
        if (!event.pedal_down) {
            auto sustained = std::exchange(take.sustained, {});
            for (const auto& [key, sounding] : sustained) finish_note(take, key, sounding.start, sounding.velocity, position);
        }
        break;
    case PlayedEvent::Kind::Other:
        break;
    }
}

void close_held_notes(NoteTake& take, Rational position) {
    // Both maps are emptied before notes are written; pedal_down is left unchanged.
    auto held = std::exchange(take.held, {});
    auto sustained = std::exchange(take.sustained, {});
    for (const auto& [key, sounding] : held) finish_note(take, key, sounding.start, sounding.velocity, position);
    for (const auto& [key, sounding] : sustained) finish_note(take, key, sounding.start, sounding.velocity, position);
}

// The first position and every forward step are accepted and stored. A step back is handled as a
// loop wrap, a wobble of at most 1/16 beat or a seek, in that order.
Rational advance_clock(TakeClock& clock, Rational position, const std::optional<LoopRange>& loop) {
    if (!clock.last || position >= *clock.last) {
        clock.last = position;
        return position;
    }
    const Rational last = *clock.last;
    NoteTake& take = clock.take;
    if (loop && wrapped_round_loop(last, position, loop->start, loop->end)) {
        // A note held across the loop's end goes on from the loop's start.
        auto held = take.held;
        auto sustained = take.sustained;
        close_held_notes(take, loop->end);
        for (auto& [key, sounding] : held) sounding.start = loop->start;
        for (auto& [key, sounding] : sustained) sounding.start = loop->start;
        take.held = std::move(held);
        take.sustained = std::move(sustained);
        clock.last = position;
        return position;
    }
    const auto back = rational::checked_sub(last, position);
    // On a wobble, last stays at the furthest position, so the next event is placed there and
    // later steps are compared to it. An overflowing subtraction falls through to the seek branch.
    if (back && *back <= largest_wobble) return last;
    close_held_notes(take, last);
    clock.last = position;
    return position;
}

// Shifts each start by the clip start, keeping length, pitch and velocity. A missing clip start or
// any overflow gives no result.
std::optional<std::vector<TakeNote>> relative_notes(const std::vector<TakeNote>& notes,
                                                    std::optional<Rational> clip_start) {
    if (!clip_start) return std::nullopt;
    std::vector<TakeNote> relative;
    relative.reserve(notes.size());
    for (const auto& note : notes) {
        const auto start = rational::checked_sub(note.start, *clip_start);
        if (!start) return std::nullopt;
        relative.push_back({*start, note.length, note.pitch, note.velocity});
    }
    return relative;
}

// For example, with bar_length 4 and notes starting at 5 (length 1) and 9.5 (length 1), first is 5
// and last is 10.5. floor_div gives bar 1, so the clip starts at 4 and covers 6.5, which
// fit_whole_steps turns into a whole-bar length.
std::optional<NoteClip> make_clip(std::vector<TakeNote> notes, model::ObjectId track, Rational bar_length) {
    if (notes.empty() || bar_length <= Rational()) return std::nullopt;
    Rational first = notes.front().start;
    std::optional<Rational> last;
    for (const auto& note : notes) {
        first = std::min(first, note.start);
        const auto end = rational::checked_add(note.start, note.length);
        if (!end) return std::nullopt;
        // last is the latest end of any note, which need not be the end of the note that starts
        // last.
        if (!last || *last < *end) last = end;
    }
    const auto bars_before = rational::floor_div(first, bar_length);
    if (!bars_before) return std::nullopt;
    const auto start = rational::checked_mul(Rational::whole(*bars_before), bar_length);
    // A negative start, which would be a clip before the song's start, gives no clip.
    if (!start || *start < Rational()) return std::nullopt;
    const auto covered = rational::checked_sub(*last, *start);
    if (!covered) return std::nullopt;
    const auto length = rational::fit_whole_steps(*covered, bar_length);
    if (!length) return std::nullopt;
    // stable_sort keeps notes with the same start and pitch in recording order.
    std::stable_sort(notes.begin(), notes.end(), [](const TakeNote& a, const TakeNote& b) {
        if (a.start != b.start) return a.start < b.start;
        return a.pitch < b.pitch;
    });
    auto relative = relative_notes(notes, *start);
    if (!relative) return std::nullopt;
    return NoteClip{std::move(*relative), track, *start, *length};
}

// The stop position goes through advance_clock first, so a wrap or seek at stop is applied before
// every sounding note is ended at the resulting position.
std::optional<NoteClip> finish(NoteTakeRecording& recording, Rational stop_position,
                               const std::optional<LoopRange>& loop, Rational bar_length) {
    const Rational end = advance_clock(recording.clock, stop_position, loop);
    close_held_notes(recording.clock.take, end);
    return make_clip(recording.clock.take.notes, recording.track, bar_length);
}

}  // namespace morvalet::note_take
