#pragma once
// Forward and inverse complex transforms of one power-of-two size with their
// buffer, for the tonal stretch. Radix 2, in place; plain code rather than
// the shared real-transform planner, so that plans are made on any thread
// without a lock.
#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvalet::stretch {

class ComplexFft {
public:
    std::uint64_t size() const { return buffer_.size(); }

    // The points transformed in place by `forward` and `inverse`.
    std::span<std::complex<double>> buffer() { return buffer_; }

    // X[k] = Σ x[n] · e^(−2πi·k·n / size).
    void forward() { run(false); }
    // x[n] = Σ X[k] · e^(+2πi·k·n / size), without the 1 / size.
    void inverse() { run(true); }

private:
    friend std::optional<ComplexFft> plan_complex_fft(std::uint64_t size);
    ComplexFft() = default;
    void run(bool inverse);

    std::vector<std::complex<double>> buffer_;
    std::vector<std::complex<double>> twiddles_;  // e^(−2πi·j / size), j < size / 2
    std::vector<std::uint32_t> reversed_;         // bit-reversed index of each point
};

inline constexpr std::uint64_t largest_complex_fft_size = std::uint64_t{1} << 20;

// None unless `size` is a power of two from 2 to 2^20.
std::optional<ComplexFft> plan_complex_fft(std::uint64_t size);

}  // namespace morvalet::stretch
