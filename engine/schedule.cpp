/*
 * Lays out one stretch of frames: the transport is cut into spans at loop ends and tempo changes,
 * and each span gets note-on and note-off events on the track queues and metronome or count-in
 * clicks. When the transport is stopped, a running stop fade gets a falling-gain span instead, and
 * auditions become immediate note-ons. The transport position is kept as a beat anchor plus frames
 * since it, and each track keeps a cursor into its start-sorted notes; spans, clicks and each
 * event queue have fixed caps, past which items are dropped. render_clicks later turns the queued
 * clicks into decaying sine blips.
 */
#include "engine/schedule.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace morvalet::engine {

namespace {

using devices::TimedNoteEvent;
using devices::TimedNoteEventKind;

// The frame since the span's anchor at which position x takes effect.
std::int64_t frame_of(const SpanWindow& span, double x) {
    // Beats from the anchor divided by beats per frame; with anchor 2.0 and 1/24000 beats per
    // frame, position 2.5 lands at frame 12000.
    return ceil_frames((x - span.anchor) / span.beats_per_frame);
}

// The offset in the stretch of a frame since the anchor, not before the span.
std::uint64_t offset_of(const SpanWindow& span, std::int64_t frame) {
    // The 128-bit difference cannot overflow; frames before the span clamp to its first offset.
    // Example: span first 100, offset 32, frame 150 gives 82.
    const __int128 into = static_cast<__int128>(frame) - span.first;
    if (into <= 0) return span.offset;
    const __int128 most = std::numeric_limits<std::int64_t>::max();
    return span.offset + static_cast<std::uint64_t>(std::min(into, most));
}

std::uint64_t span_end(const SpanWindow& span) {
    // The offset one past the span's last frame in the stretch.
    return span.offset + static_cast<std::uint64_t>(span.frames);
}

// Events past the queue room are dropped, never reallocated.
bool has_room(const EngineTrack& track) { return track.events.size() < event_queue_room; }

// The order is the queue position at push time, so events on one frame keep the order they were
// added in.
std::uint32_t next_order(const EngineTrack& track) {
    return static_cast<std::uint32_t>(track.events.size());
}

void add_note_off(EngineTrack& track, std::uint64_t frame, std::uint64_t serial) {
    track.events.push_back(TimedNoteEvent{std::nullopt, frame, serial, 0.0, next_order(track), 6000,
                                          0.0f, TimedNoteEventKind::note_off});
}

// First queues ends for notes the instrument still sounds, then walks notes from the cursor while
// their starts fall before the span's end and its limit, which relies on notes being sorted by
// start. An id is taken for each note even when the queue is full.
void schedule_notes(Engine& engine, EngineTrack& track, const SpanWindow& span) {
    const std::int64_t span_stop = saturating_add(span.first, span.frames);
    if (track.instrument) {
        track.instrument->for_each_sounding_note(
            [&](std::uint64_t serial, double end) { schedule_note_end(track, span, serial, end); });
    }
    while (track.next_note < track.notes.size()) {
        const EngineNote& note = track.notes[track.next_note];
        if (span.limit && note.start >= *span.limit) break;
        const std::int64_t start = frame_of(span, note.start);
        if (start >= span_stop) break;
        ++track.next_note;
        const std::uint64_t serial = engine.note_context.take_note_id();
        if (!has_room(track)) continue;
        const std::uint64_t on = offset_of(span, start);
        track.events.push_back(TimedNoteEvent{std::nullopt, on, serial, note.end, next_order(track),
                                              note.pitch, note.velocity,
                                              TimedNoteEventKind::note_on});
        // A note ending at or past the limit, or after this span, gets its note-off through
        // schedule_note_end in a later span.
        const bool ends_here = !span.limit || note.end < *span.limit;
        const std::int64_t end = frame_of(span, note.end);
        if (ends_here && end < span_stop && has_room(track)) {
            // A note lasts at least one frame.
            add_note_off(track, std::min(span_end(span), std::max(on + 1, offset_of(span, end))),
                         serial);
        }
    }
}

// Past the room for spans the transport still moves on, and the notes that
// start there are passed over unheard rather than all played late.
void pass_over_notes(EngineTrack& track, const SpanWindow& span) {
    // Same stopping rule as schedule_notes, but only moves the cursor: no events and no note ids.
    const std::int64_t span_stop = saturating_add(span.first, span.frames);
    while (track.next_note < track.notes.size()) {
        const EngineNote& note = track.notes[track.next_note];
        if (span.limit && note.start >= *span.limit) break;
        if (frame_of(span, note.start) >= span_stop) break;
        ++track.next_note;
    }
}

// The metronome clicks up to the span limit; otherwise a count-in clicks until the earlier of its
// end and the limit.
void schedule_span_clicks(Engine& engine, const SpanWindow& span) {
    if (engine.timeline.metronome_on) {
        schedule_clicks(engine, span, span.limit);
    } else if (engine.count_in_active) {
        const double limit =
            span.limit ? std::min(engine.count_in_end, *span.limit) : engine.count_in_end;
        schedule_clicks(engine, span, limit);
    }
}

// At the wrap offset every track gets an end_all_sequenced event, and its cursor moves to the
// first note starting at or after the loop start (found by binary search on the sorted starts).
void wrap_tracks(Engine& engine, std::uint64_t offset) {
    const double loop_start = engine.timeline.loop_start;
    for (EngineTrack& track : engine.tracks) {
        if (has_room(track)) {
            track.events.push_back(TimedNoteEvent{std::nullopt, offset, 0, 0.0, next_order(track),
                                                  6000, 0.0f,
                                                  TimedNoteEventKind::end_all_sequenced});
        }
        const auto first_at_or_after =
            std::partition_point(track.notes.begin(), track.notes.end(),
                                 [&](const EngineNote& note) { return note.start < loop_start; });
        track.next_note = static_cast<std::size_t>(first_at_or_after - track.notes.begin());
    }
}

// Each pass makes one span: r frames from the current position p, cut short at the loop end or the
// next tempo change. Cuts are at least one frame, so every pass moves o forward and the loop ends.
void schedule_playing(Engine& engine, std::uint64_t n) {
    const TimelineState& timeline = engine.timeline;
    std::uint64_t o = 0;
    // Every frame of the stretch moves the transport, also past the room for
    // spans (a very dense tempo map); those frames get no span, notes or
    // clicks, but their tempo changes and loop wraps still count.
    while (o < n) {
        const double a = engine.anchor;
        const double b = segment_at_beats(timeline.segments, a).beats_per_frame;
        std::int64_t k = engine.frames_since_anchor;
        std::int64_t r = static_cast<std::int64_t>(n - o);
        const double p = static_cast<double>(k) * b + a;
        bool wrap = false;
        std::optional<double> limit;

        // Example: anchor 0, 1/24000 beats per frame, loop end at beat 1 gives 24000 frames to the
        // end, more than a 2048-frame stretch, so no cut.
        if (timeline.loop_on && timeline.loop_end > p) {
            const std::int64_t to_end =
                saturating_add(ceil_frames((timeline.loop_end - a) / b), -k);
            if (to_end <= r) {
                r = std::max<std::int64_t>(1, to_end);
                wrap = true;
                limit = timeline.loop_end;
            }
        }
        const auto next =
            std::upper_bound(timeline.segments.begin(), timeline.segments.end(), p,
                             [](double v, const TempoSegment& s) { return v < s.start; });
        // A tempo change at or after the loop end is never reached in this pass, so the loop wrap
        // wins there.
        if (next != timeline.segments.end() && !(wrap && timeline.loop_end <= next->start)) {
            const std::int64_t to_change = saturating_add(ceil_frames((next->start - a) / b), -k);
            if (to_change <= r) {
                r = std::max<std::int64_t>(1, to_change);
                wrap = false;
                limit = next->start;
            }
        }

        const SpanWindow window{o, k, r, a, b, limit};
        if (engine.spans.size() < most_spans) {
            // The last two fields are 1 and 0 here, where the stop fade's span gives a start gain
            // and a falling step per frame.
            engine.spans.push_back({o, r, a, k, b, 1.0, 0.0});
            for (EngineTrack& track : engine.tracks) schedule_notes(engine, track, window);
            schedule_span_clicks(engine, window);
        } else {
            for (EngineTrack& track : engine.tracks) pass_over_notes(track, window);
        }

        k = saturating_add(k, r);
        // The count-in stops once the span's end reaches its end beat.
        if (engine.count_in_active && engine.count_in_end <= static_cast<double>(k) * b + a) {
            engine.count_in_active = false;
        }
        if (limit) {
            // Frames past the exact boundary continue at the new tempo.
            const double past = std::max(0.0, static_cast<double>(k) - (*limit - a) / b);
            engine.anchor =
                *limit + past * segment_at_beats(timeline.segments, *limit).beats_per_frame;
            engine.frames_since_anchor = 0;
        } else {
            engine.frames_since_anchor = k;
        }
        o += static_cast<std::uint64_t>(r);
        // The wrap restarts at the loop start with no frames since it, and tracks rewind from the
        // offset after this span.
        if (wrap) {
            engine.anchor = timeline.loop_start;
            engine.frames_since_anchor = 0;
            wrap_tracks(engine, o);
        }
    }
}

// The span starts at offset 0 and covers at most the fade's remaining frames, with gain
// frames_left / length falling by 1 / length per frame. Example: length 480, 480 left and n = 128
// start at 1.0 and leave 352.
void schedule_stop_fade(Engine& engine, std::uint64_t n) {
    StopFade& fade = engine.stop_fade;
    const std::uint64_t frames = std::min(fade.frames_left, n);
    const double length = static_cast<double>(engine.stop_fade_length);
    const double b = segment_at_beats(engine.timeline.segments, fade.anchor).beats_per_frame;
    engine.spans.push_back({0, static_cast<std::int64_t>(frames), fade.anchor,
                            fade.frames_since_anchor, b,
                            static_cast<double>(fade.frames_left) / length, -1.0 / length});
    fade.frames_since_anchor =
        saturating_add(fade.frames_since_anchor, static_cast<std::int64_t>(frames));
    fade.frames_left -= frames;
    if (fade.frames_left == 0) fade.running = false;
}

struct ClickVoice {
    double pitch;
    double level;
};
// Pitch in Hz and starting level, indexed by the ClickAccent's underlying value.
constexpr ClickVoice click_voices[] = {{1320.0, 0.22}, {1540.0, 0.28}, {1760.0, 0.35}};

}  // namespace

// Auditions for unknown tracks are dropped, and the list is cleared on each call. Each one becomes
// a note-on at offset 0 with an infinite end, carrying audition.frames in the first field that
// sequenced events leave empty; an id is taken even when the queue is full.
void queue_auditions(Engine& engine) {
    for (const Audition& audition : engine.auditions) {
        const auto found = engine.track_map.find(audition.track);
        if (found == engine.track_map.end() || found->second >= engine.tracks.size()) continue;
        EngineTrack& track = engine.tracks[found->second];
        const std::uint64_t serial = engine.note_context.take_note_id();
        if (!has_room(track)) continue;
        track.events.push_back(TimedNoteEvent{
            audition.frames, 0, serial, std::numeric_limits<double>::infinity(), next_order(track),
            audition.pitch, audition.velocity, TimedNoteEventKind::note_on});
    }
    engine.auditions.clear();
}

void schedule_note_end(EngineTrack& track, const SpanWindow& span, std::uint64_t serial,
                       double end) {
    // Ends at or past the limit or after this span are left for a later span's call.
    if (span.limit && end >= *span.limit) return;
    const std::int64_t frame = frame_of(span, end);
    if (frame >= saturating_add(span.first, span.frames) || !has_room(track)) return;
    add_note_off(track, std::min(offset_of(span, frame), span_end(span)), serial);
}

// With the transport stopped and no fade running, the stretch gets no spans.
void schedule_spans(Engine& engine, std::uint64_t n) {
    if (transport_running(engine)) {
        schedule_playing(engine, n);
    } else if (engine.stop_fade.running) {
        schedule_stop_fade(engine, n);
    }
}

void schedule_clicks(Engine& engine, const SpanWindow& span, std::optional<double> limit) {
    const std::int64_t c = engine.timeline.beats_per_bar;
    // The divisor is kept at least 1 so the modulo below never divides by zero.
    const std::int64_t d = std::max<std::int64_t>(c, 1);
    const double e = engine.timeline.beat_length;
    const double beat =
        std::floor((static_cast<double>(span.first) * span.beats_per_frame + span.anchor) / e);
    // A huge or non-finite beat index is skipped so the cast to int64 stays defined.
    if (!std::isfinite(beat) || std::fabs(beat) > 1e15) return;
    auto m = static_cast<std::int64_t>(beat);
    // Compound metres (6/8, 9/8, 12/8) group their beats in threes.
    const std::int64_t g = (e < 1.0 && d % 3 == 0 && c >= 4) ? 3 : d;
    double q = static_cast<double>(m) * e;
    if (limit && *limit <= q) return;
    const std::int64_t span_stop = saturating_add(span.first, span.frames);
    // Only beats before the span are passed over, at most one or two; the
    // bound keeps a degenerate tempo from spinning here.
    for (std::size_t step = 0; step < 4 * most_clicks; ++step) {
        const std::int64_t f = frame_of(span, q);
        if (f >= span.first) {
            if (f >= span_stop || engine.clicks.size() >= most_clicks) return;
            // The double modulo keeps negative beat numbers in range: beat -1 in a bar of 4 gives
            // 3.
            const std::int64_t v = ((m % d) + d) % d;
            const ClickAccent accent = v == 0       ? ClickAccent::bar_start
                                       : v % g == 0 ? ClickAccent::group_start
                                                    : ClickAccent::beat;
            engine.clicks.push_back({offset_of(span, f), accent});
        }
        ++m;
        q = static_cast<double>(m) * e;
        if (limit && *limit <= q) return;
    }
}

// Clicks must be sorted by offset. Each click resets the phase and sets pitch and level, and
// between clicks the level decays per frame. The oscillator lives on the engine, so a click's tail
// carries into the next stretch; once the level falls below 0.0001 the frame is skipped.
void render_clicks(Engine& engine, std::span<const Click> clicks, std::span<float> left, std::span<float> right) {
    ClickOscillator& osc = engine.click;
    const std::size_t n = std::min(left.size(), right.size());
    const double rate = engine.sample_rate;
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (next < clicks.size() && clicks[next].offset <= i) {
            // Clicks on one frame sound once, as the last of them.
            ClickAccent accent = clicks[next].accent;
            while (next < clicks.size() && clicks[next].offset <= i) {
                accent = clicks[next++].accent;
            }
            const ClickVoice& voice = click_voices[static_cast<std::size_t>(accent)];
            osc.pitch = voice.pitch;
            osc.level = voice.level;
            osc.phase = 0.0;
        } else if (osc.level < 0.0001) {
            continue;
        }
        // At 1320 Hz and 48000 Hz the phase advances 0.0275 per frame, wrapping past 1.
        osc.phase += osc.pitch / rate;
        if (osc.phase >= 1.0) osc.phase -= 1.0;
        const auto s = static_cast<float>(std::sin(2.0 * std::numbers::pi * osc.phase) * osc.level);
        left[i] += s;
        right[i] += s;
        osc.level *= osc.decay;
    }
}

}  // namespace morvalet::engine
