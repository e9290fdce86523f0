#pragma once
// The waveform overviews the arrangement draws, kept by the studio between
// frames: one per decoded recording, its peaks lent from the decoded entry in
// `Studio::analyses`, so that neither a new recording nor a new frame copies
// the peaks of the others.
#include "application/studio/transport/recording_progress.hpp"
#include "views/view_model/recording_analysis.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::studio {

class Studio;

// The overview of one decoded recording: its peaks and rates as the decoder
// delivered them, its tempo when the analysis trusts it; no name.
AudioOverview audio_overview_of(const DecodedEntry& entry);

// Files the overview of the recording `Studio::analyses` now holds under
// `recording`, keeping its name; the other overviews stay as they are. Call it
// whenever that entry is filed or replaced: the overview lends its peaks.
void file_audio_overview(Studio& studio, const model::ContentHash& recording);

// Names every overview after the first clip that plays its recording, in the
// order the song shows its clips (as the browser lists recordings); an
// overview no clip plays has no name. Call it once the song changed.
void name_audio_overviews(Studio& studio);

// The take being recorded as the views see it, its peaks lent from the
// overview that grows while it runs.
RecordingTake recording_take_of(const TakeOverview& overview);

}  // namespace morvalet::studio
