/*
 * Turns the decoder's entries in `Studio::analyses` into the waveform overviews the arrangement
 * draws. These are kept in `Studio::audio_overviews` under the recording's hash. Filing an
 * overview builds it from the current entry, or drops it when the entry is gone, and keeps any
 * name it already had. Naming is a separate pass over the song's recording uses, run after the
 * song changes. The take being recorded is turned into its view form apart from these.
 */
#include "application/studio/view_data/audio_overviews.hpp"

#include <map>
#include <string>

#include "application/studio/record/studio.hpp"
#include "model/project.hpp"

namespace morvalet::studio {

AudioOverview audio_overview_of(const DecodedEntry& entry) {
    AudioOverview overview;
    // A tempo is shown only when the analysis trusts it and it is positive; otherwise it stays
    // unset.
    if (entry.tempo_trusted && entry.tempo > 0) overview.tempo = entry.tempo;
    // The peaks are lent from the entry, not copied; the tests check that the data pointers match,
    // so the entry must outlive the overview.
    overview.peaks = entry.waveform.peaks;
    overview.peaks_per_second = entry.waveform.pairs_per_second;
    overview.sample_rate = entry.waveform.sample_rate;
    return overview;
}

void file_audio_overview(Studio& studio, const model::ContentHash& recording) {
    const auto decoded = studio.analyses.find(recording);
    // With no decoded entry left, the overview goes too, so nothing lends freed peaks.
    if (decoded == studio.analyses.end()) {
        studio.audio_overviews.erase(recording);
        return;
    }
    AudioOverview overview = audio_overview_of(decoded->second);
    const auto [kept, added] = studio.audio_overviews.try_emplace(recording);
    // A recording decoded again keeps the name its clips give it.
    if (!added) overview.name = std::move(kept->second.name);
    kept->second = std::move(overview);
}

void name_audio_overviews(Studio& studio) {
    std::map<model::ContentHash, const std::string*> names;
    if (const model::ProjectRecord* song = studio.song())
        for (const model::RecordingUse& use : model::recording_uses(*song))
            if (!use.first->name.empty()) names.emplace(use.audio->recording, &use.first->name);
    for (auto& [recording, overview] : studio.audio_overviews) {
        const auto found = names.find(recording);
        // A recording no named clip plays loses its name. The comparison avoids reassigning a name
        // that is unchanged.
        if (found == names.end())
            overview.name.reset();
        else if (overview.name != *found->second)
            overview.name = *found->second;
    }
}

RecordingTake recording_take_of(const TakeOverview& overview) {
    RecordingTake take;
    take.track = overview.track;
    // A start whose parts do not make a valid rational falls back to beat zero.
    take.start = rational::from_parts(overview.start).value_or(units::Rational{});
    take.peaks = overview.peaks;
    take.peaks_per_second = overview.peaks_per_second;
    take.peaks_offset_seconds = overview.latency;
    return take;
}

}  // namespace morvalet::studio
