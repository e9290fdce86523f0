#pragma once
// Turning a validated manifest and the files loaded so far into the
// instrument the sampler plays. Whatever is loaded is spread over the whole
// keyboard and velocity range, so a half-loaded instrument plays every key.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devices/sampled_instrument.hpp"
#include "formats/instruments/manifest.hpp"

namespace morvalet::instruments {

// File name (as the manifest writes it) to the id its samples were loaded
// under; a file that failed is absent.
using LoadedFiles = std::map<std::string, devices::SampleId, std::less<>>;

struct KeyRange {
    std::int32_t lowest = 0;   // cents
    std::int32_t highest = 0;  // cents
    friend bool operator==(const KeyRange&, const KeyRange&) = default;
};

// For each distinct semitone (floor of cents / 100) of `pitches`, the keys
// its samples play, in cents. Exact mapping: its own key only. Nearest:
// every key goes to the nearest sampled semitone (halfway to the lower one),
// the outermost reaching the instrument's lowest and highest pitch.
std::map<std::int32_t, KeyRange> key_ranges(const std::vector<std::int32_t>& pitches,
                                            const formats::Manifest& manifest);

// Never fails; reads no sample data.
devices::SampledInstrument build_instrument(const formats::Manifest& manifest, const LoadedFiles& loaded);

}  // namespace morvalet::instruments
