#include "dsp/analysis/fft_plan.hpp"

#include <fftw3.h>

#include <bit>
#include <cstring>
#include <map>
#include <mutex>

#include "base/panic.hpp"
#include "dsp/analysis/fftw_planner.hpp"

namespace morvalet::analysis {

class RealTransform {
public:
    explicit RealTransform(fftw_plan plan) : plan_(plan) {}
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;
    fftw_plan get() const { return plan_; }

private:
    // Plans are kept for the life of the process: there are at most 20
    // sizes, and destroying a plan would need the planner lock too.
    fftw_plan plan_;
};

std::mutex& fftw_planner_lock() {
    static std::mutex lock;
    return lock;
}

namespace {

std::shared_ptr<const RealTransform> shared_transform(std::uint64_t size, double* in, fftw_complex* out) {
    // Never destroyed, so that no thread can find it gone while the program ends.
    static auto* const transforms = new std::map<std::uint64_t, std::shared_ptr<const RealTransform>>;
    std::lock_guard lock(fftw_planner_lock());
    auto& entry = (*transforms)[size];
    if (!entry) {
        // Estimated plans never touch the arrays while planning. Every buffer
        // handed to the plan later comes from fftw_alloc_*, so it has the
        // alignment the plan was made for.
        fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(size), in, out, FFTW_ESTIMATE);
        if (plan == nullptr) base::panic("the transform planner refused a power-of-two size");
        entry = std::make_shared<const RealTransform>(plan);
    }
    return entry;
}

}  // namespace

void FftPlan::FreeBuffer::operator()(void* buffer) const { fftw_free(buffer); }

FftPlan::~FftPlan() = default;

std::span<const std::complex<double>> FftPlan::output() const {
    // std::complex<double> is laid out as two doubles, as fftw_complex is.
    return {reinterpret_cast<const std::complex<double>*>(output_.get()), size_ / 2 + 1};
}

void FftPlan::execute() {
    fftw_execute_dft_r2c(transform_->get(), scratch_.get(), reinterpret_cast<fftw_complex*>(output_.get()));
}

std::optional<FftPlan> plan_fft(std::uint64_t size) {
    if (size < 2 || size > largest_fft_size || !std::has_single_bit(size)) return std::nullopt;
    FftPlan plan;
    plan.size_ = size;
    plan.scratch_.reset(fftw_alloc_real(size));
    plan.output_.reset(reinterpret_cast<double*>(fftw_alloc_complex(size / 2 + 1)));
    if (!plan.scratch_ || !plan.output_) base::panic("out of memory for a transform's buffers");
    std::memset(plan.scratch_.get(), 0, size * sizeof(double));
    std::memset(plan.output_.get(), 0, (size / 2 + 1) * 2 * sizeof(double));
    plan.transform_ = shared_transform(size, plan.scratch_.get(), reinterpret_cast<fftw_complex*>(plan.output_.get()));
    return plan;
}

}  // namespace morvalet::analysis
