#include "dsp/analysis/complex_fft.hpp"

#include <bit>
#include <numbers>
#include <utility>

namespace morvalet::stretch {

std::optional<ComplexFft> plan_complex_fft(std::uint64_t size) {
    if (size < 2 || size > largest_complex_fft_size || !std::has_single_bit(size))
        return std::nullopt;
    ComplexFft plan;
    plan.buffer_.assign(size, {0.0, 0.0});
    plan.twiddles_.resize(size / 2);
    for (std::uint64_t j = 0; j < size / 2; ++j)
        plan.twiddles_[j] = std::polar(
            1.0, -2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(size));
    const int bits = std::countr_zero(size);
    plan.reversed_.resize(size);
    for (std::uint64_t i = 0; i < size; ++i) {
        std::uint64_t r = 0;
        for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
        plan.reversed_[i] = static_cast<std::uint32_t>(r);
    }
    return plan;
}

void ComplexFft::run(bool inverse) {
    const std::uint64_t n = buffer_.size();
    for (std::uint64_t i = 0; i < n; ++i)
        if (i < reversed_[i]) std::swap(buffer_[i], buffer_[reversed_[i]]);
    for (std::uint64_t length = 2; length <= n; length <<= 1) {
        const std::uint64_t half = length / 2;
        const std::uint64_t stride = n / length;
        for (std::uint64_t start = 0; start < n; start += length) {
            for (std::uint64_t j = 0; j < half; ++j) {
                const std::complex<double> w =
                    inverse ? std::conj(twiddles_[j * stride]) : twiddles_[j * stride];
                const std::complex<double> odd = buffer_[start + j + half] * w;
                const std::complex<double> even = buffer_[start + j];
                buffer_[start + j] = even + odd;
                buffer_[start + j + half] = even - odd;
            }
        }
    }
}

}  // namespace morvalet::stretch
