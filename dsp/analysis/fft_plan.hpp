#pragma once
// A forward real-to-complex transform of a power-of-two length with the
// buffers one analysis reuses for every frame.
#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace morvalet::analysis {

// One planned transform, shared by every FftPlan of the same size. Planning
// is serialised inside; executing a shared plan on separate buffers is safe
// from any number of threads at once.
class RealTransform;

class FftPlan {
public:
    FftPlan(FftPlan&&) noexcept = default;
    FftPlan& operator=(FftPlan&&) noexcept = default;
    ~FftPlan();

    // N, the transform length.
    std::uint64_t size() const { return size_; }

    // The N real input samples; the caller fills them before `execute`.
    std::span<double> scratch() { return {scratch_.get(), size_}; }

    // The size / 2 + 1 unnormalised bins of the last `execute`:
    // bin b = sum over n of x[n] * e^(-2*pi*i*b*n/N).
    std::span<const std::complex<double>> output() const;

    // Transforms `scratch` into `output`. Allocates nothing and does not
    // change `scratch`.
    void execute();

private:
    friend std::optional<FftPlan> plan_fft(std::uint64_t size);
    struct FreeBuffer {
        void operator()(void* buffer) const;
    };
    FftPlan() = default;

    std::shared_ptr<const RealTransform> transform_;
    std::unique_ptr<double[], FreeBuffer> scratch_;
    std::unique_ptr<double[], FreeBuffer> output_;  // interleaved re, im
    std::uint64_t size_ = 0;
};

inline constexpr std::uint64_t largest_fft_size = std::uint64_t{1} << 20;

// No plan unless `size` is a power of two with 2 <= size <= 2^20.
std::optional<FftPlan> plan_fft(std::uint64_t size);

}  // namespace morvalet::analysis
