/*
 * Decides how an analysed recording becomes a clip. imported_clip_tempo turns the tempo the
 * analysis found, and how sure it was, into whether the clip carries that tempo and whether it
 * follows the song. imported_clip_beats then measures the clip in beats from that choice, or along
 * the song's tempo map.
 */
#include "application/studio/imports/imported_audio.hpp"

#include "model/tempo_map.hpp"

namespace morvalet::studio {

namespace imported_audio {
constexpr double carried_with_whole_bars = 0.2;
constexpr double carried_otherwise = 0.33;
constexpr double followed_otherwise = 0.85;
constexpr double longest_followed_seconds = 30.0;
}  // namespace imported_audio

ImportedClipTempo imported_clip_tempo(const document::StoredRecording& entry) {
    if (!entry.analysis || !entry.analysis->tempo) return {};
    const analysis::TempoRecord& found = *entry.analysis->tempo;
    const double confidence = found.confidence;
    const double needed = found.whole_bars ? imported_audio::carried_with_whole_bars : imported_audio::carried_otherwise;
    // Written negated so that a NaN confidence is refused too.
    if (!(confidence >= needed)) return {};
    ImportedClipTempo chosen{found.beats_per_minute, false};
    // With whole bars the 0.2 here equals the carried threshold, so every carried whole-bar tempo
    // of 30 seconds or less follows. Without whole bars, a confidence of 0.5 carries but does not
    // follow.
    chosen.follows = entry.analysis->seconds <= imported_audio::longest_followed_seconds &&
                     (confidence >= imported_audio::followed_otherwise ||
                      (found.whole_bars && confidence >= imported_audio::carried_with_whole_bars));
    return chosen;
}

double imported_clip_beats(const model::ProjectRecord& song, const document::StoredRecording& entry,
                           units::Rational position, const ImportedClipTempo& tempo) {
    if (tempo.follows && tempo.tempo) return *tempo.tempo / 60.0 * entry.seconds;
    const double at = rational::to_beats(position);
    const double start = tempo_map::seconds_at_beat(song.tempo_map, at).seconds;
    // Maps the start to seconds, adds the length and maps back, so tempo changes within the clip
    // count.
    return tempo_map::beat_at_seconds(song.tempo_map, start + entry.seconds) - at;
}

bool is_audio_track(const model::ProjectRecord& song, model::ObjectId track) {
    return track != song.master && model::find_track(song, track) && !model::track_instrument(song, track);
}

}  // namespace morvalet::studio
