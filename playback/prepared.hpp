#pragma once
// Prepared variants of recordings: a recording fitted to the song's tempo,
// moved in pitch or reversed, computed ahead of playback off the audio
// thread. Which variants a song needs, which clips cannot follow the tempo,
// and the computing of one variant.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "devices/sample_data.hpp"
#include "dsp/analysis/stretch_progress.hpp"
#include "model/records.hpp"
#include "playback/plan/source.hpp"

namespace morvalet::offline {
struct LoadedRecording;
}

namespace morvalet::prepared {

using plan::PreparedKey;

// A clip the feeder tells the person about, by id and name.
struct NamedClip {
    model::ObjectId clip;
    std::string name;
    friend bool operator==(const NamedClip&, const NamedClip&) = default;
};

// The variants the song's clips play, sorted, each once.
std::vector<PreparedKey> requests(const model::ProjectRecord& song, const plan::PlanSource& source);

// The clips set to follow the tempo whose own tempo is more than four times
// away from the song's at their start, in clip order: they play as recorded.
// (The source is not consulted: the rule depends on tempos alone.)
std::vector<NamedClip> clips_too_far(const model::ProjectRecord& song,
                                     const plan::PlanSource& source);

// The length of a repitched variant of `frames` frames at speed `t`; none
// when it would be longer than a variant may be.
std::optional<std::uint64_t> repitched_frames(double t, std::uint64_t frames);

// Computes the variant `key` names from its recording: a float32 buffer at
// the recording's rate, or the text of the failure. `progress` (may be
// empty) hears fractions 0..1 and answers whether to go on.
base::Result<devices::SampleData, std::string> stretch(const devices::SampleData& recording,
                                                       const PreparedKey& key,
                                                       const stretch::Progress& progress);

// Every variant the song needs that `loaded` lacks, computed from the loaded
// recordings themselves, under their source keys; the cache is not used. The
// first failure ends it with its text.
base::Result<std::vector<offline::LoadedRecording>, std::string> prepare_for_export(
    const model::ProjectRecord& song, const plan::PlanSource& source,
    std::span<const offline::LoadedRecording> loaded, const stretch::Progress& progress);

}  // namespace morvalet::prepared
