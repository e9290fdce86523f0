#pragma once
// How an imported audio file becomes a clip: whether it carries the tempo
// its analysis found, whether it follows the song's tempo, and how long it
// is in beats.
#include <optional>

#include "document/recordings/recorded_clip.hpp"
#include "model/records.hpp"
#include "units/rational.hpp"

namespace morvalet::studio {

struct ImportedClipTempo {
    std::optional<double> tempo;  // beats per minute the clip carries
    bool follows = false;         // follows the song's tempo
};

// A tempo is carried when its confidence is at least 0.2 for whole bars, or
// 0.33 otherwise; it is followed only for a file of at most 30 seconds whose
// confidence is at least 0.85, or at least 0.2 with whole bars.
ImportedClipTempo imported_clip_tempo(const document::StoredRecording& entry);

// Whether audio may go on this track: one of the song's tracks, not the
// master, played by no instrument.
bool is_audio_track(const model::ProjectRecord& song, model::ObjectId track);

// A clip that follows the tempo lasts tempo / 60 × its seconds in beats;
// any other lasts its seconds along the song's tempo map from `position`.
double imported_clip_beats(const model::ProjectRecord& song, const document::StoredRecording& entry,
                           units::Rational position, const ImportedClipTempo& tempo);

}  // namespace morvalet::studio
