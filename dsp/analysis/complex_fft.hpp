#pragma once
// Forward and inverse complex transforms of one power-of-two size with their
// buffer, for the tonal stretch. In place, on plans shared by every
// transform of the same size.
#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace morvalet::stretch {

class ComplexFft {
public:
    ComplexFft(ComplexFft&&) noexcept = default;
    ComplexFft& operator=(ComplexFft&&) noexcept = default;
    ~ComplexFft();

    std::uint64_t size() const { return size_; }

    // The points transformed in place by `forward` and `inverse`.
    std::span<std::complex<double>> buffer() { return {buffer_.get(), size_}; }

    // X[k] = Σ x[n] · e^(−2πi·k·n / size). Allocates nothing.
    void forward();
    // x[n] = Σ X[k] · e^(+2πi·k·n / size), without the 1 / size.
    void inverse();

private:
    friend std::optional<ComplexFft> plan_complex_fft(std::uint64_t size);
    struct FreeBuffer {
        void operator()(std::complex<double>* buffer) const;
    };
    ComplexFft() = default;

    std::unique_ptr<std::complex<double>[], FreeBuffer> buffer_;
    const void* forward_ = nullptr;  // the library's shared plans, never destroyed
    const void* inverse_ = nullptr;
    std::uint64_t size_ = 0;
};

inline constexpr std::uint64_t largest_complex_fft_size = std::uint64_t{1} << 20;

// None unless `size` is a power of two from 2 to 2^20.
std::optional<ComplexFft> plan_complex_fft(std::uint64_t size);

}  // namespace morvalet::stretch
