/*
 * Applies recording settings (gain, tempo following, own tempo, transposition, reversal) to the
 * audio contents behind a set of clips. When a recording's effective tempo changes, the length and
 * content offset of every clip using that content are rescaled by a factor and snapped to a fine
 * beat grid. The command entry point first validates every clip and the setting, collecting each
 * content once. Only after that does it dispatch the setting to a direct field assignment or to
 * follow_tempo or set_recording_tempo.
 */
#include "commands/recording_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "commands/content_steps.hpp"
#include "commands/shared_steps.hpp"
#include "commands/storable_values.hpp"
#include "model/project.hpp"

namespace morvalet::command {

namespace fv = field_value;
using units::Rational;

namespace {

// Rescaled times are snapped to this grid, so one step is 1/96000 of a beat.
constexpr std::int64_t grid_steps_per_beat = 96000;

const model::AudioReferenceRecord* recording_of(const model::ProjectRecord& project,
                                                ObjectId content) {
    auto const* record = model::find_content(project, content);
    return record ? record->audio() : nullptr;
}

// round(beats × factor × 96000), halves away from zero; none when the result
// is not finite or too large to be a time.
std::optional<std::int64_t> rescaled_steps(Rational value, double factor) {
    // Example: half a beat with factor 1.5 gives 0.5 × 1.5 × 96000 = 72000 steps, which on_grid
    // turns back into exactly 3/4 beat. The product is a double, so exactness holds only to the
    // grid.
    double const product =
        rational::to_beats(value) * factor * static_cast<double>(grid_steps_per_beat);
    if (!std::isfinite(product)) return std::nullopt;
    double const steps = std::round(product);
    // Step counts above 9e15 are refused. Counts at or below the int64 minimum are clamped to that
    // minimum instead of being refused.
    if (steps > 9e15) return std::nullopt;
    if (steps <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(steps);
}

Rational on_grid(std::int64_t steps) { return rational::exact(steps, grid_steps_per_beat); }

}  // namespace

// The reference tempo is the tempo map's value at the earliest start among clips using this
// content. With no such clip, it is read at a default-constructed position.
double tempo_at_first_clip(const model::ProjectRecord& project, ObjectId content) {
    std::optional<Rational> earliest;
    for (auto const& [_, clip] : project.clips)
        if (clip.content == content && (!earliest || clip.start < *earliest)) earliest = clip.start;
    return tempo_map::tempo_at(project.tempo_map, earliest.value_or(Rational()));
}

EditOutcome rescale_clips_of_content(EditContext& context, ObjectId content, double factor) {
    // Factors within 1e-12 of one succeed without touching any clip.
    if (std::abs(factor - 1) < 1e-12) return {};
    // Matching clips are copied in clip id order, so the loop works from values taken before any
    // assignment.
    std::vector<model::ClipRecord> clips;
    for (auto const& [_, clip] : context.project.clips)  // clip id order
        if (clip.content == content) clips.push_back(clip);
    for (auto const& clip : clips) {
        auto const length_steps = rescaled_steps(clip.length, factor);
        if (!length_steps) return base::fail(EditError::out_of_range());
        // Lengths are kept at least one grid step. A length that rounds to zero or below becomes
        // 1/96000 beat.
        auto const length = on_grid(std::max<std::int64_t>(*length_steps, 1));
        auto const offset_steps = rescaled_steps(clip.content_offset, factor);
        if (!offset_steps) return base::fail(EditError::out_of_range());
        // Offsets that round below one step, negative ones included, become zero.
        auto const offset = *offset_steps < 1 ? Rational() : on_grid(*offset_steps);
        // The end check fails before this clip is assigned, but clips earlier in the list have
        // already been assigned by then.
        if (!rational::checked_add(clip.start, length)) return base::fail(EditError::overflow());
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_length, clip.id),
                                      fv::Duration{length}));
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_content_offset, clip.id),
                                      fv::Duration{offset}));
    }
    return {};
}

EditOutcome follow_tempo(EditContext& context, ObjectId content, model::AudioFollowing mode) {
    auto const* recording = recording_of(context.project, content);
    if (!recording) return base::fail(EditError::missing(content));
    using model::AudioFollowing;
    // The song tempo, both modes and the own tempo are read before any assignment, so they
    // describe the recording as it was.
    double const song_tempo = tempo_at_first_clip(context.project, content);
    bool const follows = mode != AudioFollowing::as_recorded;
    bool const followed = recording->following != AudioFollowing::as_recorded;
    auto const own = recording->tempo;

    // A recording that starts to follow takes the song's tempo as its own.
    if (follows && !own)
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::audio_tempo, content),
                                      fv::OwnTempo{song_tempo}));
    // The following mode is assigned even when it does not change.
    MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::audio_following, content),
                                  fv::Following{mode}));

    // Example with own tempo 120 and song tempo 100: leaving a following mode for as_recorded
    // gives 100/120, so lengths shrink to 5/6. Starting to follow gives 120/100 = 1.2. Starting to
    // follow with no own tempo gives 100/100, because the song tempo was just stored as the own
    // tempo. Moving between following modes, or staying as recorded, gives 1.
    double factor = 1;
    if (followed && own)
        factor = follows ? 1 : song_tempo / *own;
    else if (follows)
        factor = own.value_or(song_tempo) / song_tempo;
    return rescale_clips_of_content(context, content, factor);
}

EditOutcome set_recording_tempo(EditContext& context, ObjectId content,
                                std::optional<double> tempo) {
    auto const* recording = recording_of(context.project, content);
    if (!recording) return base::fail(EditError::missing(content));
    // The old tempo and the following mode are captured before the new tempo is assigned.
    auto const old_tempo = recording->tempo;
    bool const follows = recording->following != model::AudioFollowing::as_recorded;
    double const reference = tempo_at_first_clip(context.project, content);
    MORVALET_CHECK(
        assign_in_edit(context, Field::of(FieldKind::audio_tempo, content), fv::OwnTempo{tempo}));
    // A recording played as recorded only stores the new tempo, and its clip times stay as they
    // are.
    if (!follows) return {};
    // A missing tempo on either side counts as the reference tempo. Example: old 100, new 125
    // gives a factor of 1.25; clearing an own tempo of 120 with reference 100 gives 100/120.
    return rescale_clips_of_content(context, content,
                                    tempo.value_or(reference) / old_tempo.value_or(reference));
}

}  // namespace morvalet::command

namespace morvalet::command::rules {

namespace fv = field_value;
namespace rec = edit::recording;

namespace {

// A stored recording keeps a finite gain, one of the three following modes,
// an own tempo of 20 to 400 beats per minute and at most two octaves of
// transposition; a setting outside these is refused.
bool setting_fits(const edit::RecordingSetting& setting) {
    return std::visit(
        []<class S>(const S& s) {
            // Any alternative not named here passes unchecked.
            if constexpr (std::is_same_v<S, rec::Level>)
                return std::isfinite(s.gain);
            else if constexpr (std::is_same_v<S, rec::Following>)
                return s.following <= 2;
            else if constexpr (std::is_same_v<S, rec::Tempo>)
                return !s.tempo || storable_tempo(*s.tempo);
            else if constexpr (std::is_same_v<S, rec::Transposition>)
                return s.semitones >= -24 && s.semitones <= 24;
            else
                return true;
        },
        setting);
}

// Level and transposition are plain field assignments, while following and tempo go through
// helpers that may also rescale clips. Every other alternative sets the reversed flag.
EditOutcome apply_setting(EditContext& context, ObjectId content,
                          const edit::RecordingSetting& setting) {
    return std::visit(
        [&]<class S>(const S& s) -> EditOutcome {
            if constexpr (std::is_same_v<S, rec::Level>)
                return assign_in_edit(context, Field::of(FieldKind::audio_gain, content),
                                      fv::Level{s.gain});
            else if constexpr (std::is_same_v<S, rec::Following>)
                return follow_tempo(context, content,
                                    static_cast<model::AudioFollowing>(s.following));
            else if constexpr (std::is_same_v<S, rec::Tempo>)
                return set_recording_tempo(context, content, s.tempo);
            else if constexpr (std::is_same_v<S, rec::Transposition>)
                return assign_in_edit(context, Field::of(FieldKind::audio_transposition, content),
                                      fv::Transposition{s.semitones});
            else
                return assign_in_edit(context, Field::of(FieldKind::audio_reversed, content),
                                      fv::Flag{s.reversed});
        },
        setting);
}

}  // namespace

EditOutcome apply(EditContext& context, const edit::SetRecordingSetting& command) {
    // An empty clip list succeeds with no change.
    if (command.clips.empty()) return {};
    std::vector<ObjectId> recordings;
    // Every clip is checked before anything is assigned. A missing clip, or one whose content is
    // absent or not audio, fails the whole command unchanged.
    for (auto const id : command.clips) {
        auto const* clip = model::find_clip(context.project, id);
        if (!clip) return base::fail(EditError::missing(id));
        auto const* content = model::find_content(context.project, clip->content);
        if (!content || !content->audio()) return base::fail(EditError::not_audio(id));
        // Several clips can share one recording. Each content is kept once, in first-seen order,
        // so a rescale is never applied twice.
        if (std::find(recordings.begin(), recordings.end(), clip->content) == recordings.end())
            recordings.push_back(clip->content);
    }
    // The range check runs after the clip checks, so a missing or non-audio clip is reported ahead
    // of an out-of-range setting.
    if (!setting_fits(command.setting)) return base::fail(EditError::out_of_range());
    // The setting is applied once per distinct recording, in the order collected above.
    for (auto const content : recordings)
        MORVALET_CHECK(apply_setting(context, content, command.setting));
    return {};
}

}  // namespace morvalet::command::rules
