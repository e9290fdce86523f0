/*
 * Reduces an analysis record to what the views show: tempo_trusted and key_text each judge one
 * finding, and decoded_entry gathers both with the waveform and the raw tempo into one entry.
 */
#include "views/view_model/recording_analysis.hpp"

#include <utility>

#include "units/key.hpp"

namespace morvalet::studio {

bool tempo_trusted(const analysis::Record& record) {
    if (!record.tempo) return false;
    // The confidence is single precision, and so are the limits it meets.
    const float least = record.tempo->whole_bars ? 0.2f : 0.33f;
    return record.tempo->confidence >= least;
}

std::optional<std::string> key_text(const analysis::Record& record) {
    // The negated comparison also refuses a NaN confidence, and a tonic above 11 is refused before
    // it indexes note_names.
    if (!record.key || record.rhythmic || !(record.key->confidence >= 0.6f) || record.key->tonic > 11)
        return std::nullopt;
    const units::KeyRecord key{record.key->tonic, record.key->minor ? units::KeyMode::minor : units::KeyMode::major};
    std::string text(key::note_names(key)[key.tonic]);
    text += record.key->minor ? " minor" : " major";
    return text;
}

DecodedEntry decoded_entry(dsp::PeakOverview waveform, const analysis::Record& record) {
    DecodedEntry entry;
    entry.waveform = std::move(waveform);
    entry.tempo = record.tempo ? record.tempo->beats_per_minute : 0.0;
    entry.tempo_trusted = tempo_trusted(record);
    entry.key_text = key_text(record);
    return entry;
}

}  // namespace morvalet::studio
