// The blocks fed on the audio thread allocate nothing: every operator new of
// this test executable is counted while the counter is armed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "dsp/analysis/loudness.hpp"
#include "dsp/analysis/signals_for_tests.hpp"
#include "dsp/analysis/spectrum.hpp"
#include "dsp/analysis/true_peak.hpp"

namespace {
std::atomic<bool> armed{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacements pair malloc with free, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (armed.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The library's temporary buffers (std::stable_sort) ask for the no-throw
// forms; left alone they would come from the default new and reach free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (armed.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace morvalet::analysis {
namespace {

template <class Work>
long allocations_during(Work&& work) {
    allocations = 0;
    armed = true;
    work();
    armed = false;
    return allocations.load();
}

TEST(AudioThread, MeteringAndSpectraAllocateNothing) {
    const auto left = testing::sine(997, 0.7, 1.0, 48000);
    const auto right = testing::sine(3000, 0.3, 1.0, 48000);
    loudness::Meter meter(48000);
    auto analyser = spectrum::Analyser::create(48000, 4096);
    ASSERT_TRUE(analyser);
    dsp::TruePeakDetector detector;
    double peak = 0.0;

    const long counted = allocations_during([&] {
        for (std::size_t at = 0; at + 256 <= left.size(); at += 256) {
            const auto l = std::span(left).subspan(at, 256);
            const auto r = std::span(right).subspan(at, 256);
            meter.process(l, r);
            spectrum::magnitude_db(*analyser, l, r);
            for (float x : l) peak = std::max(peak, detector.push(x));
        }
        meter.reset();
    });
    EXPECT_EQ(counted, 0);
    // The work really ran: sub-blocks completed, analyses happened.
    EXPECT_GT(peak, 0.69);
    EXPECT_GT(analyser->levels[85], -20.0f);
    // The counter does see allocations.
    // Through a volatile pointer, so the compiler cannot leave the pair out.
    EXPECT_GT(allocations_during([] {
                  static int* volatile kept;
                  kept = new int(1);
                  delete kept;
              }),
              0);
}

}  // namespace
}  // namespace morvalet::analysis
