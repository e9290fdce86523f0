#pragma once
// Onset strength of a mono recording and the onset times picked from it.
// Pure functions for background threads: each call plans its own transform.
#include <cstdint>
#include <span>
#include <vector>

namespace morvalet::analysis {

struct OnsetEnvelope {
    // One value per analysis frame, >= 0 and finite; high where new sound starts.
    std::vector<float> strength;
    double frames_per_second = 0.0;  // sample_rate / hop
    double first_frame_seconds = 0.0;  // the centre of the first frame
};

// Frames of the power of two at or above max(window_seconds * sample_rate, 64)
// samples, `overlap` frames per window. Too short input, or a window above
// 2^20 samples, gives no strengths; samples that are not finite are silence.
OnsetEnvelope spectral_flux(std::span<const float> samples, std::uint32_t sample_rate,
                            std::uint64_t overlap, double window_seconds);

// Onset times in seconds, ascending.
std::vector<double> pick_onsets(const OnsetEnvelope& envelope);

}  // namespace morvalet::analysis
