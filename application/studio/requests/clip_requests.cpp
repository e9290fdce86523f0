/*
 * Carries out the studio's clip requests on the current song. The per-clip requests filter the
 * selection to clips showing a recording with selected_clips, look each clip up again in song()
 * and send one edit per changed clip through apply_edit, so each clip is its own undo step; a clip
 * that would pass a limit is skipped with a status message while the rest go on. Following sets
 * analysed tempos clip by clip first and then follows in one edit; the song's tempo, splitting,
 * consolidating and looping build one edit for the whole selection, and duplicating swaps the
 * selection for the new clips.
 */
#include "application/studio/requests/clip_requests.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "application/studio/record/studio.hpp"
#include "model/project.hpp"
#include "model/tempo_map.hpp"
#include "units/rational.hpp"
#include "views/view_model/recording_analysis.hpp"

namespace morvalet::studio {

namespace clip_requests {

namespace edit = command::edit;
namespace recording = command::edit::recording;

// The clip and its recording in the song as it stands now; none for an id
// that names no clip or a clip of notes.
struct AudioClip {
    const model::ClipRecord* clip;
    const model::AudioReferenceRecord* audio;
};

// Gives none for a missing song, an id with no clip, or a clip whose content is missing or holds
// no recording; the pointers come from the song as it is at the call.
std::optional<AudioClip> audio_clip(const model::ProjectRecord* song, model::ObjectId id) {
    if (!song) return std::nullopt;
    const auto* clip = model::find_clip(*song, id);
    if (!clip) return std::nullopt;
    const auto* content = model::find_content(*song, clip->content);
    if (!content || !content->audio()) return std::nullopt;
    return AudioClip{clip, content->audio()};
}

// Wraps one clip id as the clip list of a recording setting edit, so each per-clip change is
// undone on its own.
edit::SetRecordingSetting setting_for(model::ObjectId clip, command::edit::RecordingSetting setting) {
    return edit::SetRecordingSetting{{clip}, std::move(setting)};
}

// The analysed tempo of the recording when the analysis is trusted.
std::optional<double> trusted_tempo(const Studio& studio, const model::AudioReferenceRecord& audio) {
    // No analysis entry, or one that tempo_trusted rejects, gives none and the caller leaves the
    // clip's tempo unset.
    const auto found = studio.analysis_index.find(audio.recording);
    if (found == studio.analysis_index.end() || !tempo_trusted(found->second)) return std::nullopt;
    return found->second.tempo->beats_per_minute;
}

}  // namespace clip_requests

// Keeps the selection's order, dropping every id that audio_clip rejects.
std::vector<model::ObjectId> selected_clips(const Studio& studio, const Selection& selection) {
    std::vector<model::ObjectId> found;
    const model::ProjectRecord* song = studio.song();
    for (const model::ObjectId id : selection.clips)
        if (clip_requests::audio_clip(song, id)) found.push_back(id);
    return found;
}

void Studio::set_clips_follow_tempo(const Selection& selection, model::AudioFollowing mode) {
    using namespace clip_requests;
    const auto clips = selected_clips(*this, selection);
    if (clips.empty()) return;
    for (const model::ObjectId id : clips) {
        const auto found = audio_clip(song(), id);
        // A clip with its own tempo keeps it; only clips without one may take the analysed tempo.
        if (!found || found->audio->tempo) continue;
        // Each analysed tempo is its own edit before the single following edit, so a clip given a
        // trusted 124 costs two undo steps and one without costs one.
        if (const auto tempo = trusted_tempo(*this, *found->audio))
            apply_edit(setting_for(id, recording::Tempo{*tempo}));
    }
    // One edit switches following for every recording in the selection; the mode is stored as its
    // byte value.
    apply_edit(edit::SetRecordingSetting{clips, recording::Following{static_cast<std::uint8_t>(mode)}});
}

void Studio::scale_clip_tempo(const Selection& selection, double factor) {
    using namespace clip_requests;
    for (const model::ObjectId id : selected_clips(*this, selection)) {
        const auto found = audio_clip(song(), id);
        if (!found) continue;
        // Scales the clip's own tempo, or the song's tempo at the clip's start when it has none: a
        // song at 150 doubled gives 300, and 300 doubled again gives 600, which is refused.
        const double base = found->audio->tempo ? *found->audio->tempo
                                                : tempo_map::tempo_at(song()->tempo_map, found->clip->start);
        const double scaled = base * factor;
        // Limits are inclusive and a NaN or infinite result fails isfinite: halving 40 gives 20
        // and is kept, halving 39 gives 19.5 and is refused with a message, and the other clips
        // still go on.
        if (std::isfinite(scaled) && scaled >= 20.0 && scaled <= 400.0)
            apply_edit(setting_for(id, recording::Tempo{scaled}));
        else
            push_status(format("status-clip-tempo-out-of-range"));
    }
}

void Studio::clip_tempo_from_song(const Selection& selection) {
    using namespace clip_requests;
    const auto clips = selected_clips(*this, selection);
    if (clips.empty()) return;
    std::optional<units::Rational> earliest;
    for (const model::ObjectId id : clips) {
        // selected_clips has already checked each id, so this lookup is relied on to succeed.
        const auto start = audio_clip(song(), id)->clip->start;
        // Finds the earliest start among the clips; for clips starting at 8 and 4 it is 4.
        if (!earliest || start < *earliest) earliest = start;
    }
    // Every clip takes the song's tempo at that one position in a single edit, replacing any own
    // tempo.
    apply_edit(edit::SetRecordingSetting{clips, recording::Tempo{tempo_map::tempo_at(song()->tempo_map, *earliest)}});
}

void Studio::transpose_clips(const Selection& selection, std::int8_t step) {
    using namespace clip_requests;
    for (const model::ObjectId id : selected_clips(*this, selection)) {
        const auto found = audio_clip(song(), id);
        if (!found) continue;
        // Saturates at the limits of the stored signed byte.
        const int moved = std::clamp(int{found->audio->transposition} + int{step},
                                     int{std::numeric_limits<std::int8_t>::min()},
                                     int{std::numeric_limits<std::int8_t>::max()});
        // The sum is taken in int so the signed byte cannot overflow; the result must stay within
        // two octaves: 24 + 1 = 25 is refused with a message and the clip kept, while -23 - 1 =
        // -24 is applied.
        if (moved >= -24 && moved <= 24)
            apply_edit(setting_for(id, recording::Transposition{static_cast<std::int8_t>(moved)}));
        else
            push_status(format("status-clip-transposed-far"));
    }
}

void Studio::change_clip_level(const Selection& selection, float step) {
    using namespace clip_requests;
    for (const model::ObjectId id : selected_clips(*this, selection)) {
        const auto found = audio_clip(song(), id);
        if (!found) continue;
        // With limits of 60 dB down and 24 dB up, -59 lowered by 1 gives -60 and is applied, while
        // -59.5 lowered by 1 gives -60.5 and is refused.
        const float level = found->audio->gain + step;
        // Written so that a level that is not a number falls outside.
        if (level >= model::clip_level_lowest_db && level <= model::clip_level_highest_db)
            apply_edit(setting_for(id, recording::Level{level}));
        else
            push_status(format("status-clip-level-limit"));
    }
}

void Studio::reverse_clips(const Selection& selection) {
    using namespace clip_requests;
    for (const model::ObjectId id : selected_clips(*this, selection)) {
        const auto found = audio_clip(song(), id);
        if (!found) continue;
        // Each clip's own flag is inverted, so a selection mixing reversed and plain clips swaps
        // each rather than setting all alike.
        apply_edit(setting_for(id, recording::Reversed{!found->audio->reversed}));
    }
}

void Studio::fade_clips(const Selection& selection, FadeEnd end) {
    using namespace clip_requests;
    // Set once any clip is faded; the hint is pushed only when no clip was.
    bool faded = false;
    for (const model::ObjectId id : selected_clips(*this, selection)) {
        const auto found = audio_clip(song(), id);
        if (!found) continue;
        const model::ClipRecord& clip = *found->clip;
        // The cursor must lie strictly inside the clip; on its start or end there is nothing to
        // fade.
        if (!(clip.start < cursor && cursor < clip.end)) continue;
        // Positions on unrelated fine grids can leave a difference that does
        // not fit 64 bits; such a clip is not faded.
        const auto length = end == FadeEnd::in ? rational::checked_sub(cursor, clip.start)
                                               : rational::checked_sub(clip.end, cursor);
        if (!length) continue;
        // Only the requested end gets a length: for a clip from 4 to 12 and the cursor at 13/2, a
        // fade in is 5/2 and a fade out 11/2.
        edit::FadeClip fade{id, std::nullopt, std::nullopt};
        (end == FadeEnd::in ? fade.fade_in : fade.fade_out) = *length;
        apply_edit(fade);
        faded = true;
    }
    if (!faded) push_status(format("status-fade-needs-cursor"));
}

void Studio::split_clips(const Selection& selection) {
    // Splits every selected clip at the cursor in one edit, clips of notes included; an empty
    // selection or no song does nothing.
    if (selection.clips.empty() || !song()) return;
    apply_edit(command::edit::SplitClip{{selection.clips.begin(), selection.clips.end()}, cursor});
}

void Studio::consolidate_clips(const Selection& selection) {
    if (!song()) return;
    // Fewer than two clips is answered with a status message and no edit.
    if (selection.clips.size() < 2) {
        push_status(format("status-consolidate-needs-clips"));
        return;
    }
    const model::ProjectRecord& now = *song();
    std::optional<model::ObjectId> track;
    for (const model::ObjectId id : selection.clips) {
        const auto* clip = model::find_clip(now, id);
        const auto* content = clip ? model::find_content(now, clip->content) : nullptr;
        // Every clip must exist, lie on the same track as the first, and not hold a recording;
        // content that cannot be found does not count as a recording.
        const bool usable = clip && (!track || *track == clip->track) && !(content && content->audio());
        if (!usable) {
            // The first unusable clip stops the request, reported as a problem rather than a
            // status, and nothing is consolidated.
            push_problem(format("status-consolidate-refused"));
            return;
        }
        track = clip->track;
    }
    apply_edit(command::edit::ConsolidateClips{{selection.clips.begin(), selection.clips.end()}});
}

void Studio::duplicate_clips(Selection& selection) {
    if (selection.clips.empty() || !song()) return;
    // Ids before the edit, so the duplicates can be found afterwards as the ids that are new.
    IdSet before;
    for (const auto& [id, clip] : song()->clips) before.insert(id);
    // If the edit is not applied the selection is left as it was.
    if (!apply_edit(command::edit::DuplicateClip{{selection.clips.begin(), selection.clips.end()}, false})) return;
    IdSet made;
    for (const auto& [id, clip] : song()->clips)
        if (!before.contains(id)) made.insert(id);
    // The duplicates replace the selection; if no new clip appeared the old selection stays.
    if (!made.empty()) selection.clips = std::move(made);
}

void Studio::loop_selection(const Selection& selection) {
    const model::ProjectRecord* now = song();
    if (!now) return;
    std::optional<units::Rational> earliest;
    std::optional<units::Rational> latest;
    // Stale ids are skipped; any existing clip, recording or notes, widens the range.
    for (const model::ObjectId id : selection.clips) {
        const auto* clip = model::find_clip(*now, id);
        if (!clip) continue;
        if (!earliest || clip->start < *earliest) earliest = clip->start;
        if (!latest || clip->end > *latest) latest = clip->end;
    }
    if (earliest) {
        // The range must start at or after zero and not be empty: clips from 4 to 8 and from 8 to
        // 12 loop 4 to 12.
        const auto [from, to] = std::minmax(*earliest, *latest);
        if (from >= units::Rational() && from < to) {
            apply_edit(command::edit::SetLoop{model::LoopRangeRecord{from, to}});
            return;
        }
    }
    // Reached when no selected clip exists or the range fails those checks; the loop is left
    // unchanged.
    push_status(format("status-loop-needs-clips"));
}

}  // namespace morvalet::studio
