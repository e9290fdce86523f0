#pragma once
// Loudness of a stereo signal as ITU-R BS.1770 measures it: K-weighting,
// 100 ms sub-blocks of mean square, 400 ms gating blocks every 100 ms kept in
// a histogram, and the true peak. Fed block by block on the audio thread.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/analysis/true_peak.hpp"

namespace morvalet::loudness {

// Loudness in LUFS of a mean square; minus infinity when it is <= 0.
double loudness_of(double mean_square);

// One section in transposed direct form II.
struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;

    double run(double x);
};

// The absolute gate: nothing quieter counts as loudness, and a reading
// below it is silence.
inline constexpr double absolute_gate_lufs = -70.0;

// The two K-weighting sections of one channel: the pre-filter (a high
// shelf) and then the high-pass.
struct KWeighting {
    Biquad pre_filter;
    Biquad high_pass;
};

// Blocks by loudness in 0.1 dB bins from -70 LUFS: bin k holds blocks in
// [-70 + 0.1 k, -70 + 0.1 (k + 1)), the last bin also everything above.
class Histogram {
public:
    static constexpr std::size_t bins = 750;

    struct Above {
        bool any = false;
        double mean = 0.0;  // the mean energy of those blocks; NaN when none
    };

    Histogram();

    // Adds one gating block by its mean square. Blocks with no loudness or
    // below -70 LUFS are never counted; a count stays at its largest value.
    void add(double mean_square);

    // The blocks of the bins from clamp(ceil((level + 70) / 0.1), 0, 750) on.
    Above count_above(double level) const;

    // Empties every bin without giving back memory.
    void clear();

    std::vector<std::uint32_t> counts;  // saturating at 4294967295
    std::vector<double> energies;  // sum of the blocks' mean squares per bin
    std::uint64_t changes = 0;  // blocks counted and clearings, so readers can keep what they derived
};

class Meter {
public:
    static constexpr std::size_t segment_slots = 30;  // 3 s of sub-blocks

    // Computes the filter coefficients for the rate and allocates the
    // histogram: the only allocation of a meter.
    explicit Meter(std::uint32_t sample_rate);

    // Consumes min(left.size(), right.size()) sample pairs; a sample that is
    // not finite counts as 0. Allocates nothing.
    void process(std::span<const float> left, std::span<const float> right);

    // The two halves of process, for a caller that runs them side by side:
    // the gating blocks alone (the filters and the histogram), and one
    // channel's true peak alone (its detector), whose result the caller
    // folds into true_peak with keep_peak. Each touches only its own members.
    void process_gating(std::span<const float> left, std::span<const float> right);
    double process_peak(std::size_t channel, std::span<const float> samples);
    void keep_peak(double peak);

    // Forgets everything measured, keeping the coefficients and the memory,
    // so that a new measurement can start on the audio thread.
    void reset();

    std::array<KWeighting, 2> filters;  // left, right
    std::array<dsp::TruePeakDetector, 2> peak_detectors;
    double true_peak = 0.0;  // linear, the largest since creation
    std::uint64_t segment_length = 1;  // samples in 100 ms
    std::uint64_t segment_filled = 0;
    double segment_sum = 0.0;  // squared K-weighted samples of both channels
    std::array<double, segment_slots> segments{};  // mean squares of completed sub-blocks
    std::uint64_t next_slot = 0;  // the newest is at next_slot - 1, modulo 30
    std::uint64_t completed = 0;
    Histogram gating;

private:
    // The integrated loudness as of `gating.changes`: it follows from the
    // histogram alone, which a silence leaves as it is.
    struct Integrated {
        std::uint64_t changes = UINT64_MAX;
        double lufs = 0.0;
    };
    mutable Integrated integrated_;

    // Every filter memory is zero, so silence passes through as zeros.
    bool resting() const;
    void complete_segment();
    double mean_of_newest(std::uint64_t count) const;

    friend double momentary_loudness(const Meter&);
    friend double short_term_loudness(const Meter&);
    friend double integrated_loudness(const Meter&);
};

// The readings derived from a meter, in LUFS (minus infinity when there is
// nothing to measure).
double momentary_loudness(const Meter& meter);   // the last 400 ms
double short_term_loudness(const Meter& meter);  // the last 3 s
double integrated_loudness(const Meter& meter);  // gated at -70 LUFS and 10 LU below the mean
double true_peak_db(const Meter& meter);         // dBTP

}  // namespace morvalet::loudness
