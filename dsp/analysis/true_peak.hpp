#pragma once
// Estimates the peak magnitude of one channel between its samples by
// eight-times oversampling. The estimate describes the signal 12 samples
// back: the detector delays by 12 samples.
#include <array>
#include <cstddef>
#include <span>

namespace morvalet::dsp {

class TruePeakDetector {
public:
    static constexpr std::size_t taps = 24;
    static constexpr std::size_t phases = 7;
    static constexpr std::size_t delay = 12;

    // Computes the interpolation coefficients (never on the audio thread)
    // and starts from silence.
    TruePeakDetector();

    // Enters one sample (not finite counts as 0) and returns the estimated
    // true peak, >= 0. Allocates nothing.
    double push(double x);

    // Enters the samples in order and returns the largest estimate among
    // them (0 for none): the same as the largest that push would return
    // for each. Allocates nothing.
    double push_block(std::span<const float> samples);

    // Back to silence; the coefficients stay.
    void clear();

private:
    // coefficients_[j] holds h(p + 8 j) of the windowed-sinc prototype for
    // the phases p = 1 to 7 in lanes p − 1, with a zero eighth: each tap
    // feeds the seven sums side by side in vector registers, and every sum
    // still adds its taps in order, as it would one phase at a time.
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));
    std::array<std::array<Pair, 4>, taps> coefficients_{};
    // The same, phase by phase: by_phase_[p − 1][j] is h(p + 8 j).
    std::array<std::array<double, taps>, phases> by_phase_{};
    // Rounded to floats, for a quick first look at a block: where no estimate
    // in floats comes near the largest so far, no exact one can beat it.
    std::array<std::array<float, taps>, phases> by_phase_floats_{};
    // How far an estimate in floats can stray from the exact one, per unit
    // of the largest sample magnitude that reaches it.
    double float_error_ = 0.0;
    // The last 24 samples, written twice so that the 24 from any position
    // lie side by side: history_[position_ + k] is the sample k steps back.
    std::array<double, 2 * taps> history_{};
    std::size_t position_ = 0;  // the newest sample; the history runs backwards

    void enter(double sample);
};

}  // namespace morvalet::dsp
