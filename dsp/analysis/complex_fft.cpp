#include "dsp/analysis/complex_fft.hpp"

#include <fftw3.h>

#include <bit>
#include <cstring>
#include <map>
#include <utility>

#include "base/panic.hpp"
#include "dsp/analysis/fftw_planner.hpp"

namespace morvalet::stretch {
namespace {

// One in-place plan per size and direction, kept for the life of the
// process (at most 40), so no thread can find one destroyed.
fftw_plan shared_plan(std::uint64_t size, bool inverse, std::complex<double>* data) {
    static auto* const plans = new std::map<std::pair<std::uint64_t, bool>, fftw_plan>;
    std::lock_guard lock(analysis::fftw_planner_lock());
    fftw_plan& plan = (*plans)[{size, inverse}];
    if (plan == nullptr) {
        // Estimated plans never touch the array while planning; every buffer
        // executed later comes from fftw_alloc_complex, so it has the
        // alignment the plan was made for.
        auto* points = reinterpret_cast<fftw_complex*>(data);
        plan = fftw_plan_dft_1d(static_cast<int>(size), points, points, inverse ? FFTW_BACKWARD : FFTW_FORWARD,
                                FFTW_ESTIMATE);
        if (plan == nullptr) base::panic("the transform planner refused a power-of-two size");
    }
    return plan;
}

void run(const void* plan, std::complex<double>* data) {
    // std::complex<double> is laid out as two doubles, as fftw_complex is.
    auto* points = reinterpret_cast<fftw_complex*>(data);
    fftw_execute_dft(static_cast<fftw_plan>(const_cast<void*>(plan)), points, points);
}

}  // namespace

void ComplexFft::FreeBuffer::operator()(std::complex<double>* buffer) const { fftw_free(buffer); }

ComplexFft::~ComplexFft() = default;

void ComplexFft::forward() { run(forward_, buffer_.get()); }

void ComplexFft::inverse() { run(inverse_, buffer_.get()); }

std::optional<ComplexFft> plan_complex_fft(std::uint64_t size) {
    if (size < 2 || size > largest_complex_fft_size || !std::has_single_bit(size)) return std::nullopt;
    ComplexFft plan;
    plan.size_ = size;
    plan.buffer_.reset(reinterpret_cast<std::complex<double>*>(fftw_alloc_complex(size)));
    if (!plan.buffer_) base::panic("out of memory for a transform's buffer");
    std::memset(static_cast<void*>(plan.buffer_.get()), 0, size * sizeof(std::complex<double>));
    plan.forward_ = shared_plan(size, false, plan.buffer_.get());
    plan.inverse_ = shared_plan(size, true, plan.buffer_.get());
    return plan;
}

}  // namespace morvalet::stretch
