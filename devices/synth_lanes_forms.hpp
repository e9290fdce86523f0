#pragma once
// The synthesiser's lanes in each form (synth_lanes_portable.cpp,
// synth_lanes_avx2.cpp, synth_lanes_avx512.cpp); synth_lanes.cpp calls the
// one the run asks for.
#include <cstddef>

#include "devices/synth_lanes.hpp"

namespace morvalet::devices::lane_forms {

void synth_envelopes_portable(SynthLaneRun& run);
void synth_lanes_portable(SynthLaneRun& run);
void add_synth_lanes_portable(const SynthLaneRun& run, float* left, float* right,
                              std::size_t frames);

void synth_envelopes_avx2(SynthLaneRun& run);
void synth_lanes_avx2(SynthLaneRun& run);
void add_synth_lanes_avx2(const SynthLaneRun& run, float* left, float* right, std::size_t frames);

void synth_envelopes_avx512(SynthLaneRun& run);
void synth_lanes_avx512(SynthLaneRun& run);
void add_synth_lanes_avx512(const SynthLaneRun& run, float* left, float* right, std::size_t frames);

}  // namespace morvalet::devices::lane_forms
