/*
 * Boosts each stereo sample by a gliding input gain, works out the gain its true peak needs to
 * stay under the ceiling, and applies that gain to audio delayed by the look-ahead plus the
 * detector delay. The required gain passes through a sliding minimum, an instant-attack release
 * follower and a moving average, all over the look-ahead. apply turns the settings into the values
 * process reads, and silence returns every ring to zero audio and unity gain.
 */
#include "devices/limiter.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "dsp/sample.hpp"

namespace morvalet::devices::limiter {

namespace {

constexpr double look_ahead_seconds = 0.005;
constexpr double gain_ramp_seconds = 0.02;

// Each delay line holds the look-ahead plus the detector delay, the latency the kernel reports;
// the minimum queue needs one slot more than its window.
LimiterState fresh_state(std::uint32_t rate) {
    LimiterState s;
    s.rate = rate;
    s.look_ahead = look_ahead(rate);
    s.gain_db = dsp::Ramp(0.0f, dsp::ramp_length(gain_ramp_seconds, rate));
    s.minimum.ring.resize(s.look_ahead + 1);
    s.averages.assign(s.look_ahead, 1.0);
    for (std::vector<double>& ring : s.delayed) ring.assign(s.look_ahead + detector_delay, 0.0);
    return s;
}

}  // namespace

// At 48000 Hz, round(240.0) gives 240. NaN fails the comparison, and zero, negative or tiny rates
// round to at most 2, so all of them give 2.
std::size_t look_ahead(double rate) {
    const double samples = std::round(look_ahead_seconds * rate);
    if (!(samples > 2.0) || std::isinf(samples)) return 2;
    // Far beyond any audio rate; only keeps the conversion defined.
    return static_cast<std::size_t>(std::min(samples, 1e9));
}

// A new value drops every later entry not below it, since those can never be the minimum again.
// Stamps rise by one per push, so only the front can age out: with window 2, the push stamped 2
// drops the entry stamped 0.
double MinimumQueue::push(double value, std::size_t window) {
    const std::size_t capacity = ring.size();
    while (size > 0 && ring[(front + size - 1) % capacity].value >= value) --size;
    ring[(front + size) % capacity] = {value, stamp};
    ++size;
    if (stamp - ring[front].stamp >= window) {
        front = (front + 1) % capacity;
        --size;
    }
    ++stamp;
    return ring[front].value;
}

LimiterKernel::LimiterKernel(std::uint32_t rate, std::size_t /*max_block*/)
    : EffectKernel({}, fresh_state(rate)) {
    start();
}

std::span<const EffectParameter<LimiterSettings>> LimiterKernel::parameters() {
    using S = LimiterSettings;
    static constexpr EffectParameter<S> table[] = {
        {701, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.gain = static_cast<float>(v.number); }},
        {702, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.ceiling = static_cast<float>(v.number); }},
        {703, KernelValueKind::number, [](S& s, const KernelValue& v) { s.release = v.number; }},
    };
    return table;
}

bool LimiterKernel::valid(const LimiterSettings& s) {
    return within(s.release, 0.01, 2.0) && within(s.ceiling, -24.0, 0.0) &&
           within(s.gain, 0.0, 36.0);
}

void LimiterKernel::apply(const LimiterSettings& s) {
    // −1 dB gives 10^(−0.05) ≈ 0.891.
    state_.ceiling = std::pow(10.0, s.ceiling / 20.0);
    state_.release_coefficient = dsp::time_coefficient(s.release, state_.rate);
    state_.gain_db.set_target(s.gain);
}

void LimiterKernel::silence() {
    LimiterState& l = state_;
    for (dsp::TruePeakDetector& detector : l.detectors) detector.clear();
    for (std::vector<double>& ring : l.delayed) std::fill(ring.begin(), ring.end(), 0.0);
    l.delay_at = 0;
    l.minimum.clear();
    std::fill(l.averages.begin(), l.averages.end(), 1.0);
    l.average_at = 0;
    l.average_sum = static_cast<double>(l.look_ahead);
    l.previous_peak = 0.0;
    l.smoothed = 1.0;
    l.gain_db.settle();
    l.gain = std::pow(10.0, l.gain_db.current() / 20.0);
    l.meter = 1.0;
}

// The deepest reduction of the last block in dB, capped at 0.
std::optional<float> LimiterKernel::meter() const {
    return meter_reading(std::min(dsp::level_db(state_.meter), 0.0));
}

void LimiterKernel::process(ProcessContext& context) {
    LimiterState& l = state_;
    const std::size_t n = context.frames();
    const std::size_t window = l.look_ahead;
    const std::size_t delay_length = l.delayed[0].size();
    l.meter = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        // gain starts at 0, so the first sample computes it; while the ramp is idle the last value
        // is reused.
        if (!l.gain_db.is_idle() || !(l.gain > 0.0)) {
            l.gain = std::pow(10.0, l.gain_db.next() / 20.0);
        }
        const double x_left = dsp::read_sample(context.left[i]) * l.gain;
        const double x_right = dsp::read_sample(context.right[i]) * l.gain;

        // Two consecutive estimates, so a peak that falls between the
        // estimates of two samples is covered by both.
        const double peak = std::max(l.detectors[0].push(x_left), l.detectors[1].push(x_right));
        const double p = std::max(peak, l.previous_peak);
        l.previous_peak = peak;
        // With a ceiling of 0.891, a peak of 1.0 needs a gain of 0.891; peaks at or below the
        // ceiling need 1.
        const double required = p > l.ceiling ? l.ceiling / p : 1.0;

        const double m = l.minimum.push(required, window);
        // Drops are taken at once; recoveries follow the release time.
        l.smoothed = m < l.smoothed ? m : dsp::follow(l.smoothed, m, l.release_coefficient);

        // The minimum holds each drop for a whole window, so the average of the last window values
        // reaches it in equal steps.
        l.average_sum += l.smoothed - l.averages[l.average_at];
        l.averages[l.average_at] = l.smoothed;
        if (++l.average_at == window) {
            l.average_at = 0;
            // Summed afresh once per turn, so rounding never accumulates.
            l.average_sum = std::accumulate(l.averages.begin(), l.averages.end(), 0.0);
        }
        const double a = l.average_sum / static_cast<double>(window);
        l.meter = std::min(l.meter, a);

        // Reading the slot before overwriting it delays each channel by the ring's full length.
        context.left[i] = dsp::write_sample(l.delayed[0][l.delay_at] * a);
        context.right[i] = dsp::write_sample(l.delayed[1][l.delay_at] * a);
        l.delayed[0][l.delay_at] = x_left;
        l.delayed[1][l.delay_at] = x_right;
        if (++l.delay_at == delay_length) l.delay_at = 0;
    }
}

}  // namespace morvalet::devices::limiter
