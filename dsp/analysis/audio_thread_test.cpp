// The blocks fed on the audio thread neither allocate nor free, C allocations
// (FFTW's) included where the sanitizer's hooks count them.
#include <gtest/gtest.h>

#include "base/allocation_counter_for_tests.hpp"
#include "dsp/analysis/loudness.hpp"
#include "dsp/analysis/signals_for_tests.hpp"
#include "dsp/analysis/spectrum.hpp"
#include "dsp/analysis/true_peak.hpp"

namespace morvalet::analysis {
namespace {

template <class Work>
base::testing::AllocationCount allocations_during(Work&& work) {
    base::testing::AllocationScope scope;
    work();
    return scope.count();
}

TEST(AudioThread, MeteringAndSpectraAllocateNothing) {
    const auto left = testing::sine(997, 0.7, 1.0, 48000);
    const auto right = testing::sine(3000, 0.3, 1.0, 48000);
    loudness::Meter meter(48000);
    auto analyser = spectrum::Analyser::create(48000, 4096);
    ASSERT_TRUE(analyser);
    dsp::TruePeakDetector detector;
    double peak = 0.0;

    const base::testing::AllocationCount counted = allocations_during([&] {
        for (std::size_t at = 0; at + 256 <= left.size(); at += 256) {
            const auto l = std::span(left).subspan(at, 256);
            const auto r = std::span(right).subspan(at, 256);
            meter.process(l, r);
            spectrum::magnitude_db(*analyser, l, r);
            for (float x : l) peak = std::max(peak, detector.push(x));
        }
        meter.reset();
    });
    EXPECT_EQ(counted, base::testing::no_allocations);
    // The work really ran: sub-blocks completed, analyses happened.
    EXPECT_GT(peak, 0.69);
    EXPECT_GT(analyser->levels[85], -20.0f);
    // The counter does see allocations.
    // Through a volatile pointer, so the compiler cannot leave the pair out.
    EXPECT_EQ(allocations_during([] {
                  static int* volatile kept;
                  kept = new int(1);
                  delete kept;
              }),
              (base::testing::AllocationCount{1, 1}));
}

}  // namespace
}  // namespace morvalet::analysis
