/*
 * Converts one track's plan into engine notes and audio clips, with positions as doubles in beats.
 * Both lists are stable-sorted by start, so items with equal starts keep their plan order. Every
 * note is kept. A region is dropped when its gain or source offset is not finite, or when it
 * follows the tempo without a positive, finite seconds_per_beat.
 */
#include "engine/track_content.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

#include "playback/plan/plan.hpp"

namespace morvalet::engine {

namespace {

double beats(units::Rational r) {
    return static_cast<double>(r.numerator()) / static_cast<double>(r.denominator());
}

// The total order of doubles: -0 before +0, NaN last.
template <class T>
bool starts_before(const T& a, const T& b) {
    // strong_order orders every double, NaN included, as std::stable_sort requires; a plain <
    // would leave NaN starts unordered.
    return std::strong_order(a.start, b.start) < 0;
}

double held_fade(double fade, double length) {
    if (!std::isfinite(fade)) return 0.0;
    // A fade is held within the clip: 3 beats on a 2-beat clip becomes 2, and a clip whose end is
    // before its start gets no fade.
    return std::clamp(fade, 0.0, std::max(0.0, length));
}

}  // namespace

TrackContent build_track_content(const plan::TrackPlan& track) {
    TrackContent content;
    content.notes.reserve(track.notes.size());
    for (const plan::NoteEvent& note : track.notes) {
        content.notes.push_back({beats(note.start), beats(note.end), note.pitch, note.velocity});
    }
    std::stable_sort(content.notes.begin(), content.notes.end(), starts_before<EngineNote>);

    for (const plan::AudioRegion& region : track.regions) {
        if (!std::isfinite(region.gain) || !std::isfinite(region.source_start)) continue;
        if (region.following &&
            !(std::isfinite(region.seconds_per_beat) && region.seconds_per_beat > 0.0))
            continue;
        AudioClip clip;
        clip.beat_locked = region.following;
        clip.seconds_per_beat = region.seconds_per_beat;
        clip.start = beats(region.start);
        clip.end = beats(region.end);
        clip.audio_id = region.source;
        clip.offset = region.source_start;
        const double length = clip.end - clip.start;
        clip.fade_in = held_fade(beats(region.fade_in), length);
        clip.fade_out = held_fade(beats(region.fade_out), length);
        clip.gain = region.gain;
        content.clips.push_back(clip);
    }
    std::stable_sort(content.clips.begin(), content.clips.end(), starts_before<AudioClip>);
    return content;
}

}  // namespace morvalet::engine
