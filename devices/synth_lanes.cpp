/*
 * Maps a lane form to its register width and to the form's routines for the three passes over a
 * SynthLaneRun. The passes share the run's state: the lanes pass reads the `count`, `restart` and
 * `due` values that the envelopes pass writes. The adding pass reads the `output` rows that the
 * lanes pass leaves. So a run goes through envelopes, then lanes, then adding, all in the same
 * form.
 */
#include "devices/synth_lanes.hpp"

#include "devices/synth_lanes_forms.hpp"

namespace morvalet::devices {

// Doubles per register in each form: 512, 256 and 128 bits each hold 8, 4 and 2 doubles.
std::size_t synth_lane_width(dsp::LaneForm form) {
    switch (form) {
        case dsp::LaneForm::avx512:
            return 8;
        case dsp::LaneForm::avx2:
            return 4;
        case dsp::LaneForm::portable:
            return 2;
    }
    // Reached only for a form value outside the three named cases, which then gets the portable
    // width.
    return 2;
}

// The width doubles until it covers the voices. For example, AVX2 with 5 voices goes 4, then 8.
// AVX-512 with 3 voices stays at 8, and so does any form with 0 voices, at its own width. With at
// most 16 voices the stride stays at or below 16, the slots each frame of the run holds.
std::size_t synth_lane_stride(dsp::LaneForm form, std::size_t voices) {
    std::size_t stride = synth_lane_width(form);
    while (stride < voices) stride *= 2;
    return stride;
}

void run_synth_envelopes(dsp::LaneForm form, SynthLaneRun& run) {
    switch (form) {
        case dsp::LaneForm::avx512:
            return lane_forms::synth_envelopes_avx512(run);
        case dsp::LaneForm::avx2:
            return lane_forms::synth_envelopes_avx2(run);
        case dsp::LaneForm::portable:
            return lane_forms::synth_envelopes_portable(run);
    }
}

void run_synth_lanes(dsp::LaneForm form, SynthLaneRun& run) {
    switch (form) {
        case dsp::LaneForm::avx512:
            return lane_forms::synth_lanes_avx512(run);
        case dsp::LaneForm::avx2:
            return lane_forms::synth_lanes_avx2(run);
        case dsp::LaneForm::portable:
            return lane_forms::synth_lanes_portable(run);
    }
}

// The spans go on as bare pointers, so `left` and `right` must each hold at least `frames` floats.
void add_synth_lanes(dsp::LaneForm form, const SynthLaneRun& run, std::span<float> left,
                     std::span<float> right, std::size_t frames) {
    switch (form) {
        case dsp::LaneForm::avx512:
            return lane_forms::add_synth_lanes_avx512(run, left.data(), right.data(), frames);
        case dsp::LaneForm::avx2:
            return lane_forms::add_synth_lanes_avx2(run, left.data(), right.data(), frames);
        case dsp::LaneForm::portable:
            return lane_forms::add_synth_lanes_portable(run, left.data(), right.data(), frames);
    }
}

}  // namespace morvalet::devices
