#pragma once
// Band-limited change of length of one channel: each output sample is read
// between the input samples through a Kaiser-windowed sinc kernel kept in a
// table. Offline, on whole channels, from background threads.
#include <cstdint>
#include <span>
#include <vector>

namespace morvalet::resample {

// The kernel for reading input samples `step` apart (input count / output
// count): its passband edge relative to the input's Nyquist frequency, its
// reach on either side in input samples, and its values at every
// 1 / entries_per_sample input samples from distance 0.
struct SincKernel {
    double cutoff = 1.0;       // min(1 / step, 1): below 1 only when shortening
    double half_width = 24.0;  // 24 / cutoff
    double entries_per_sample = 256.0;
    std::vector<double> table;  // ceil(entries_per_sample * half_width) + 2 entries

    // The kernel at `distance` input samples, linear between table entries;
    // 0 beyond the table.
    double at(double distance) const;
};

// The most entries a kernel table holds. Up to a shortening by 682 the table
// has 256 entries per input sample; beyond that its entries spread out so
// that a drastic shortening cannot ask for gigabytes. Even then every lobe of
// the kernel keeps over a hundred thousand entries.
inline constexpr std::uint64_t largest_kernel_table = std::uint64_t{1} << 22;

// `step` must be finite and > 0.
SincKernel sinc_kernel(double step);

// Exactly `target_count` samples covering the duration of `samples`: output
// j reads the input at step * j. Not-finite input samples count as 0, and a
// sum that is not finite is written as 0. No input, or no output, gives
// `target_count` zeros.
std::vector<float> resample_sinc(std::span<const float> samples, std::uint64_t target_count);

}  // namespace morvalet::resample
