#pragma once
// The settings of the recordings that clips show: level, tempo following,
// own tempo, transposition and direction. A setting reaches every clip that
// shows the recording; the tempo settings rescale those clips so that they
// keep showing the same stretch of sound.
#include <optional>

#include "commands/kind_rules.hpp"

namespace morvalet::command {

// The song's tempo where the recording's earliest clip starts (at 0 when no
// clip shows it).
double tempo_at_first_clip(const model::ProjectRecord& project, ObjectId content);

// Switches the recording's following mode, giving it the song's tempo as its
// own when it starts to follow.
EditOutcome follow_tempo(EditContext& context, ObjectId content, model::AudioFollowing mode);

// Sets or clears the recording's own tempo.
EditOutcome set_recording_tempo(EditContext& context, ObjectId content,
                                std::optional<double> tempo);

// Scales the length and content offset of every clip showing the content by
// `factor`, on a grid of 1/96000 beat.
EditOutcome rescale_clips_of_content(EditContext& context, ObjectId content, double factor);

}  // namespace morvalet::command

namespace morvalet::command::rules {

EditOutcome apply(EditContext& context, const edit::SetRecordingSetting& command);

}  // namespace morvalet::command::rules
