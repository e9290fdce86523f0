#pragma once
// What happens inside the stretch a render is about to produce: its spans
// of one tempo without a loop wrap, each track's note events at their
// frames, the metronome clicks, and the click synthesiser itself. On the
// audio thread: fills lists whose room is reserved, never allocates.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/engine.hpp"

namespace morvalet::engine {

// One span as the schedulers see it: frames since the anchor run from
// `first` to `first + frames`; events at or after `limit` (a tempo change
// or the loop end) belong to the next span.
struct SpanWindow {
    std::uint64_t offset = 0;  // in the stretch
    std::int64_t first = 0;
    std::int64_t frames = 0;
    double anchor = 0.0;
    double beats_per_frame = 0.0;
    std::optional<double> limit;
};

// Turns the pending auditions into timed note starts and clears them.
void queue_auditions(Engine& engine);

// For a note the track's instrument still sounds from an earlier render: a
// note-off in `span` when its end (beats) falls inside it and the queue has
// room.
void schedule_note_end(EngineTrack& track, const SpanWindow& span, std::uint64_t serial,
                       double end);

// Lays out spans, note events, clicks and the stop fade for n frames; the
// transport (or the stop fade) moves on by n frames.
void schedule_spans(Engine& engine, std::uint64_t n);

// Clicks on the metronome beats of one span, up to `limit`.
void schedule_clicks(Engine& engine, const SpanWindow& span, std::optional<double> limit);

// Adds the clicks of `clicks` (the engine's queued ones, or those laid out
// for another stretch), and the tail of the last one, to both channels.
void render_clicks(Engine& engine, std::span<const Click> clicks, std::span<float> left, std::span<float> right);

}  // namespace morvalet::engine
