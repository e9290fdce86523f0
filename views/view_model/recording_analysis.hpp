#pragma once
// What the views show about a decoded recording: its waveform overview as
// the decoder delivered it, its tempo and whether that tempo can be trusted,
// and its key when the analysis is sure of one.
#include <optional>
#include <string>

#include "document/recordings/analysis_record.hpp"
#include "dsp/peak_reduction.hpp"

namespace morvalet::studio {

struct DecodedEntry {
    dsp::PeakOverview waveform;
    double tempo = 0.0;  // beats per minute; 0 when the analysis found none
    bool tempo_trusted = false;
    std::optional<std::string> key_text;  // "F major", "E♭ minor"
};

// A found tempo whose confidence is at least 0.2 over whole bars, else at
// least 0.33.
bool tempo_trusted(const analysis::Record& record);

// The key as the song names keys, for a tonal recording whose key
// confidence is at least 0.6; none otherwise.
std::optional<std::string> key_text(const analysis::Record& record);

DecodedEntry decoded_entry(dsp::PeakOverview waveform, const analysis::Record& record);

}  // namespace morvalet::studio
