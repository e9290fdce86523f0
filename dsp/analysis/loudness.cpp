#include "dsp/analysis/loudness.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace morvalet::loudness {
namespace {

constexpr double no_loudness = -std::numeric_limits<double>::infinity();
constexpr double bin_width_db = 0.1;

// Recursive states this small are flushed so that no subnormal numbers reach
// the audio thread. A section's two memories go together: flushing one
// while the other stays hands the filter a step far louder than its decayed
// tail, and a silence then keeps it ringing near 1e-24 for ever instead of
// ending in true zeros.
constexpr double flush_below = 1e-25;

// The analogue prototypes of BS.1770 brought to any rate with the bilinear
// transform, so the weighting holds at 44100 Hz as well as at 48000 Hz.
Biquad pre_filter_for(double rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad high_pass_for(double rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// One section of each channel side by side, the left in the low lane: each
// lane takes Biquad::run's steps in its order, flushing included, so the
// two channels give what they give one at a time.
struct SectionPair {
    __m128d b0, b1, b2, a1, a2, s1, s2;

    SectionPair(const Biquad& left, const Biquad& right)
        : b0(_mm_setr_pd(left.b0, right.b0)),
          b1(_mm_setr_pd(left.b1, right.b1)),
          b2(_mm_setr_pd(left.b2, right.b2)),
          a1(_mm_setr_pd(left.a1, right.a1)),
          a2(_mm_setr_pd(left.a2, right.a2)),
          s1(_mm_setr_pd(left.s1, right.s1)),
          s2(_mm_setr_pd(left.s2, right.s2)) {}

    static __m128d small(__m128d state) {
        const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), state);
        return _mm_cmplt_pd(magnitude, _mm_set1_pd(flush_below));
    }

    __m128d run(__m128d x) {
        const __m128d y = _mm_add_pd(_mm_mul_pd(b0, x), s1);
        const __m128d next1 = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(b1, x), _mm_mul_pd(a1, y)), s2);
        const __m128d next2 = _mm_sub_pd(_mm_mul_pd(b2, x), _mm_mul_pd(a2, y));
        const __m128d both_small = _mm_and_pd(small(next1), small(next2));
        s1 = _mm_andnot_pd(both_small, next1);
        s2 = _mm_andnot_pd(both_small, next2);
        return y;
    }

    void store(Biquad& left, Biquad& right) const {
        _mm_storel_pd(&left.s1, s1);
        _mm_storeh_pd(&right.s1, s1);
        _mm_storel_pd(&left.s2, s2);
        _mm_storeh_pd(&right.s2, s2);
    }
};

bool silent(std::span<const float> samples) {
    return std::ranges::all_of(samples, [](float sample) { return sample == 0.0f; });
}

}  // namespace

double loudness_of(double mean_square) {
    if (!(mean_square > 0.0)) return no_loudness;
    return 10.0 * std::log10(mean_square) - 0.691;
}

double Biquad::run(double x) {
    const double y = b0 * x + s1;
    s1 = b1 * x - a1 * y + s2;
    s2 = b2 * x - a2 * y;
    if (std::abs(s1) < flush_below && std::abs(s2) < flush_below) s1 = s2 = 0.0;
    return y;
}

Histogram::Histogram() : counts(bins, 0), energies(bins, 0.0) {}

void Histogram::add(double mean_square) {
    if (!(mean_square > 0.0)) return;
    const double level = loudness_of(mean_square);
    if (!(level >= absolute_gate_lufs)) return;
    const double at = std::floor((level - absolute_gate_lufs) / bin_width_db);
    const std::size_t k = at >= static_cast<double>(bins - 1) ? bins - 1 : static_cast<std::size_t>(std::max(at, 0.0));
    if (counts[k] != UINT32_MAX) ++counts[k];
    energies[k] += mean_square;
    ++changes;
}

Histogram::Above Histogram::count_above(double level) const {
    const double at = std::ceil((level - absolute_gate_lufs) / bin_width_db);
    // Not a number starts at the first bin, as a level far below the gate does.
    const std::size_t first = !(at > 0.0) ? 0 : at >= static_cast<double>(bins) ? bins : static_cast<std::size_t>(at);
    std::uint64_t count = 0;
    double energy = 0.0;
    for (std::size_t k = first; k < bins; ++k) {
        count += counts[k];
        energy += energies[k];
    }
    return {count > 0, energy / static_cast<double>(count)};
}

void Histogram::clear() {
    std::fill(counts.begin(), counts.end(), 0);
    std::fill(energies.begin(), energies.end(), 0.0);
    ++changes;
}

Meter::Meter(std::uint32_t sample_rate) : segment_length(std::max<std::uint64_t>(sample_rate / 10, 1)) {
    for (auto& channel : filters) {
        channel.pre_filter = pre_filter_for(sample_rate);
        channel.high_pass = high_pass_for(sample_rate);
    }
}

void Meter::process(std::span<const float> left, std::span<const float> right) {
    const std::size_t pairs = std::min(left.size(), right.size());
    // The true peak is the largest of every sample's estimate, so each
    // channel's detector takes the whole run at once.
    for (std::size_t channel = 0; channel < 2; ++channel)
        keep_peak(process_peak(channel, (channel == 0 ? left : right).first(pairs)));
    process_gating(left, right);
}

double Meter::process_peak(std::size_t channel, std::span<const float> samples) {
    return peak_detectors[channel].push_block(samples);
}

void Meter::keep_peak(double peak) {
    if (peak > true_peak) true_peak = peak;  // a NaN never wins
}

void Meter::process_gating(std::span<const float> left, std::span<const float> right) {
    const std::size_t pairs = std::min(left.size(), right.size());
    if (resting() && silent(left.first(pairs)) && silent(right.first(pairs))) {
        // Filters at rest fed zeros give zeros: only the sub-blocks move on,
        // each with its sum unchanged, as the filters would leave them.
        for (std::size_t left_over = pairs; left_over > 0;) {
            const auto step = std::min<std::uint64_t>(left_over, segment_length - segment_filled);
            segment_filled += step;
            left_over -= static_cast<std::size_t>(step);
            if (segment_filled == segment_length) complete_segment();
        }
        return;
    }
    SectionPair pre_filter(filters[0].pre_filter, filters[1].pre_filter);
    SectionPair high_pass(filters[0].high_pass, filters[1].high_pass);
    const auto finite = [](float sample) { return std::isfinite(sample) ? static_cast<double>(sample) : 0.0; };
    for (std::size_t i = 0; i < pairs; ++i) {
        const __m128d y = high_pass.run(pre_filter.run(_mm_setr_pd(finite(left[i]), finite(right[i]))));
        const double y_left = _mm_cvtsd_f64(y), y_right = _mm_cvtsd_f64(_mm_unpackhi_pd(y, y));
        segment_sum += y_left * y_left;
        segment_sum += y_right * y_right;
        if (++segment_filled == segment_length) complete_segment();
    }
    pre_filter.store(filters[0].pre_filter, filters[1].pre_filter);
    high_pass.store(filters[0].high_pass, filters[1].high_pass);
}

bool Meter::resting() const {
    return std::ranges::all_of(filters, [](const KWeighting& channel) {
        return channel.pre_filter.s1 == 0.0 && channel.pre_filter.s2 == 0.0 && channel.high_pass.s1 == 0.0 &&
               channel.high_pass.s2 == 0.0;
    });
}

void Meter::complete_segment() {
    segments[next_slot] = segment_sum / static_cast<double>(segment_filled);
    next_slot = (next_slot + 1) % segment_slots;
    ++completed;
    segment_filled = 0;
    segment_sum = 0.0;
    // 400 ms gating blocks, each overlapping the one before by 75%.
    if (completed >= 4) gating.add(mean_of_newest(4));
}

double Meter::mean_of_newest(std::uint64_t count) const {
    double sum = 0.0;
    for (std::uint64_t i = 1; i <= count; ++i) sum += segments[(next_slot + segment_slots - i) % segment_slots];
    return sum / static_cast<double>(count);
}

void Meter::reset() {
    for (auto& channel : filters) {
        channel.pre_filter.s1 = channel.pre_filter.s2 = 0.0;
        channel.high_pass.s1 = channel.high_pass.s2 = 0.0;
    }
    for (auto& detector : peak_detectors) detector.clear();
    true_peak = 0.0;
    segment_filled = 0;
    segment_sum = 0.0;
    segments.fill(0.0);
    next_slot = 0;
    completed = 0;
    gating.clear();
}

double momentary_loudness(const Meter& meter) {
    const std::uint64_t n = std::min<std::uint64_t>(meter.completed, 4);
    return n == 0 ? no_loudness : loudness_of(meter.mean_of_newest(n));
}

double short_term_loudness(const Meter& meter) {
    const std::uint64_t n = std::min<std::uint64_t>(meter.completed, Meter::segment_slots);
    return n == 0 ? no_loudness : loudness_of(meter.mean_of_newest(n));
}

double integrated_loudness(const Meter& meter) {
    Meter::Integrated& kept = meter.integrated_;
    if (kept.changes == meter.gating.changes) return kept.lufs;
    const auto all = meter.gating.count_above(absolute_gate_lufs);
    double lufs = no_loudness;
    if (all.any) {
        const auto gated = meter.gating.count_above(loudness_of(all.mean) - 10.0);
        lufs = loudness_of(gated.any ? gated.mean : all.mean);
    }
    kept = {meter.gating.changes, lufs};
    return lufs;
}

double true_peak_db(const Meter& meter) {
    return meter.true_peak > 0.0 ? 20.0 * std::log10(meter.true_peak) : no_loudness;
}

}  // namespace morvalet::loudness
