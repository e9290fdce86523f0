#pragma once
// A running magnitude spectrum in dB of the mono sum of a stereo signal, for
// the spectrum display: bins jump up at once and fall by at most 30 dB per
// second, with a floor of -120 dB. Fed block by block on the audio thread.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dsp/analysis/fft_plan.hpp"

namespace morvalet::spectrum {

class Analyser {
public:
    static constexpr std::uint64_t smallest_window = 256;
    static constexpr std::uint64_t largest_window = 32768;
    static constexpr float floor_db = -120.0f;

    // No analyser unless the window length is a power of two from 256 to
    // 32768. Every buffer is made here.
    static std::optional<Analyser> create(std::uint32_t sample_rate, std::uint64_t window_length);

    std::uint64_t size() const { return plan.size(); }

    analysis::FftPlan plan;  // its scratch holds the windowed frame
    std::vector<double> window;  // periodic Hann
    double scale = 0.0;  // 2 / sum of the window: a full-scale sine on a bin reads 0 dB
    std::vector<double> ring;  // the last N mono samples
    std::uint64_t write_at = 0;  // the next ring position, also the oldest sample
    std::uint64_t countdown = 0;  // samples until the next analysis
    std::uint64_t hop = 0;  // N / 4
    std::vector<double> real;  // the last transform's N / 2 + 1 bins
    std::vector<double> imag;
    std::vector<float> levels;  // dB per bin; bin b lies at b * sample_rate / N Hz
    std::uint32_t sample_rate = 0;
    float fall_db = 0.0f;  // the fall per analysis
    // How many of the newest ring samples are 0, at most N: at N the ring
    // holds silence and an analysis needs no transform, since every bin of
    // it is 0. A stopped studio feeds silence for hours.
    std::uint64_t quiet_run = 0;
    // Every level is at the floor (and stays there while silence comes).
    bool at_floor = true;

private:
    explicit Analyser(analysis::FftPlan plan) : plan(std::move(plan)) {}
};

// Consumes min(left.size(), right.size()) sample pairs (not finite counts as
// 0) and analyses every hop samples. Allocates nothing.
void magnitude_db(Analyser& analyser, std::span<const float> left, std::span<const float> right);

}  // namespace morvalet::spectrum

namespace morvalet::analysis {

// The engine's way to make a spectrum analyser: the window of `size` points
// and its transform, or nothing outside 256 ... 32768 or for a size that is
// not a power of two.
inline std::optional<spectrum::Analyser> new_window(std::uint32_t sample_rate, std::uint64_t size) {
    return spectrum::Analyser::create(sample_rate, size);
}

}  // namespace morvalet::analysis
