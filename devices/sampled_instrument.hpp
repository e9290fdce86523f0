#pragma once
// A sampled instrument as the sampler plays it: which recording sounds for
// which pitch and velocity, how notes end, what sounds when a key is let go,
// which notes cut each other off, and the noises of the sustain pedal.
#include <cstdint>
#include <string>
#include <vector>

#include "devices/sample_data.hpp"
#include "formats/instruments/manifest.hpp"

namespace morvalet::devices {

using formats::Articulation;
using formats::PitchMapping;

// One recording and the pitches and velocities it covers. Pitches are cents
// (key × 100), ranges inclusive; `gain` is linear.
struct SampleZone {
    SampleId sample = 0;
    std::int32_t root = 0;  // the pitch at which the recording plays unchanged
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    float lowest_velocity = 0.0f;
    float highest_velocity = 1.0f;
    float gain = 1.0f;

    // Field by field; a NaN velocity or gain is never equal.
    friend bool operator==(const SampleZone&, const SampleZone&) = default;
};

struct SampledInstrument {
    std::vector<SampleZone> zones;
    PitchMapping pitch_mapping = PitchMapping::Nearest;
    Articulation articulation;
    std::vector<std::vector<std::int32_t>> choke_groups;  // pitches in cents
    // Only their pitch ranges, sample, root and gain are used.
    std::vector<SampleZone> release_zones;
    std::vector<SampleId> pedal_down;
    std::vector<SampleId> pedal_up;
    float release_level = 0.0f;
    float pedal_noise_level = 0.0f;

    friend bool operator==(const SampledInstrument&, const SampledInstrument&) = default;
};

// "Nearest", "Exact".
const char* pitch_mapping_name(PitchMapping mapping);
// "Piano", "Sustained", "Decaying", "OneShot".
const char* articulation_name(const Articulation& articulation);

// The debug text, every member by name: "SampledInstrument { zones: [...], …
// }".
void append_debug_text(std::string& out, const SampledInstrument& instrument);
std::string debug_text(const SampledInstrument& instrument);

}  // namespace morvalet::devices
