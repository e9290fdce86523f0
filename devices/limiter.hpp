#pragma once
// The look-ahead brickwall limiter: raises the track by an input gain and
// holds its true peaks (estimated between samples) at or below a ceiling.
// The audio is delayed by the look-ahead plus the true-peak detector's delay,
// so the gain is already down when a peak arrives; it falls as a linear fade
// over the look-ahead and recovers with the release time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "devices/effect_kernel.hpp"
#include "dsp/analysis/true_peak.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices::limiter {

struct LimiterSettings {
    double release = 0.1;   // s, 0.01..2
    float ceiling = -1.0f;  // dB, −24..0
    float gain = 0.0f;      // dB, 0..36
};

// Samples of look-ahead at `rate`: 5 ms rounded, at least 2.
std::size_t look_ahead(double rate);

// The true-peak detector's delay plus the one sample by which a peak between
// two estimates is caught late: with the look-ahead, the kernel's latency.
inline constexpr std::size_t detector_delay = 11;

// The smallest required gain over the last look-ahead samples, kept as a
// queue increasing from front to back in a ring of look-ahead + 1 entries.
struct MinimumQueue {
    struct Entry {
        double value = 0.0;
        std::uint64_t stamp = 0;
    };
    std::vector<Entry> ring;
    std::size_t front = 0;
    std::size_t size = 0;
    std::uint64_t stamp = 0;

    // Enters `value` and gives the minimum over the last `window` entries.
    double push(double value, std::size_t window);
    void clear() {
        front = 0;
        size = 0;
        stamp = 0;
    }
};

struct LimiterState {
    std::size_t look_ahead = 2;
    std::array<dsp::TruePeakDetector, 2> detectors;
    double previous_peak = 0.0;
    double ceiling = 0.0;  // linear
    dsp::Ramp gain_db;
    double gain = 0.0;  // linear, from gain_db
    MinimumQueue minimum;
    double smoothed = 1.0;
    double release_coefficient = 0.0;
    // The smoothed gain averaged over the look-ahead, which turns each drop
    // into a linear fade.
    std::vector<double> averages;
    std::size_t average_at = 0;
    double average_sum = 0.0;
    std::array<std::vector<double>, 2> delayed;
    std::size_t delay_at = 0;
    double meter = 1.0;  // the smallest averaged gain of the last block
    std::uint32_t rate = 0;
};

class LimiterKernel final : public EffectKernel<LimiterKernel, LimiterSettings, LimiterState> {
public:
    static constexpr EffectKind effect = EffectKind::limiter;

    LimiterKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<LimiterSettings>> parameters();
    static bool valid(const LimiterSettings& settings);

    void apply(const LimiterSettings& settings);
    void silence();

    std::int64_t latency() const override {
        return static_cast<std::int64_t>(state_.look_ahead + detector_delay);
    }
    std::optional<float> meter() const override;
    void process(ProcessContext& context) override;
};

}  // namespace morvalet::devices::limiter
