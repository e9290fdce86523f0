#include "dsp/analysis/spectrum.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>

namespace morvalet::spectrum {

std::optional<Analyser> Analyser::create(std::uint32_t sample_rate, std::uint64_t window_length) {
    const std::uint64_t n = window_length;
    if (n < smallest_window || n > largest_window || !std::has_single_bit(n)) return std::nullopt;
    auto plan = analysis::plan_fft(n);
    if (!plan) return std::nullopt;

    Analyser analyser(std::move(*plan));
    analyser.window.resize(n);
    for (std::uint64_t k = 0; k < n; ++k)
        analyser.window[k] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n));
    analyser.scale = 2.0 / std::accumulate(analyser.window.begin(), analyser.window.end(), 0.0);
    analyser.ring.assign(n, 0.0);
    analyser.real.assign(n / 2 + 1, 0.0);
    analyser.imag.assign(n / 2 + 1, 0.0);
    analyser.levels.assign(n / 2 + 1, floor_db);
    analyser.quiet_run = n;
    analyser.hop = n / 4;
    analyser.countdown = analyser.hop;
    analyser.sample_rate = sample_rate;
    const double fall = static_cast<double>(analyser.hop) * 30.0 / static_cast<double>(sample_rate);
    analyser.fall_db = std::isfinite(fall) ? static_cast<float>(fall) : 0.0f;
    return analyser;
}

namespace {

double finite_or_zero(float sample) { return std::isfinite(sample) ? sample : 0.0; }

// The level a bin of this magnitude reads in one analysis.
float level_of(const Analyser& a, double magnitude) {
    // fmax passes over a NaN magnitude, reading it as the floor.
    const double level = 20.0 * std::log10(std::fmax(magnitude * a.scale, 1e-6));
    return std::isfinite(level) ? std::max(static_cast<float>(level), Analyser::floor_db) : 0.0f;
}

// Every bin keeps the larger of its fallen level and `reading`.
void fall_towards(Analyser& a, std::size_t b, float reading) {
    a.levels[b] = std::max(std::max(a.levels[b] - a.fall_db, reading), Analyser::floor_db);
}

void analyse(Analyser& a) {
    if (a.quiet_run >= a.size()) {
        // The transform of silence is 0 in every bin, and so is its
        // magnitude: what it reads is one value for all of them.
        std::fill(a.real.begin(), a.real.end(), 0.0);
        std::fill(a.imag.begin(), a.imag.end(), 0.0);
        const float reading = level_of(a, 0.0);
        bool at_floor = true;
        for (std::size_t b = 0; b < a.levels.size(); ++b) {
            fall_towards(a, b, reading);
            at_floor = at_floor && a.levels[b] == Analyser::floor_db;
        }
        a.at_floor = at_floor;
        return;
    }
    const std::uint64_t n = a.size();
    const auto frame = a.plan.scratch();
    // Oldest sample first: the ring's oldest sample is at write_at.
    for (std::uint64_t j = 0; j < n; ++j) {
        std::uint64_t at = a.write_at + j;
        if (at >= n) at -= n;
        frame[j] = a.ring[at] * a.window[j];
    }
    a.plan.execute();
    const auto bins = a.plan.output();
    for (std::size_t b = 0; b < bins.size(); ++b) {
        a.real[b] = bins[b].real();
        a.imag[b] = bins[b].imag();
    }
    for (std::size_t b = 0; b < a.levels.size(); ++b) fall_towards(a, b, level_of(a, std::hypot(a.real[b], a.imag[b])));
    a.at_floor = false;
}

// Whether every sample of both channels is a zero.
bool silent(std::span<const float> left, std::span<const float> right, std::size_t pairs) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < pairs; ++i)
        bits |= (std::bit_cast<std::uint32_t>(left[i]) | std::bit_cast<std::uint32_t>(right[i])) & 0x7FFF'FFFFu;
    return bits == 0;
}

}  // namespace

void magnitude_db(Analyser& analyser, std::span<const float> left, std::span<const float> right) {
    const std::size_t pairs = std::min(left.size(), right.size());
    const std::uint64_t n = analyser.size();
    if (analyser.quiet_run >= n && silent(left, right, pairs)) {
        // Silence into silence: the ring stays as it is but for where it is
        // written, and each analysis falls to the floor without a transform.
        std::size_t left_to_go = pairs;
        while (left_to_go > 0) {
            const std::size_t step = std::min<std::uint64_t>(left_to_go, analyser.countdown);
            analyser.write_at = (analyser.write_at + step) % n;
            analyser.countdown -= step;
            left_to_go -= step;
            if (analyser.countdown == 0) {
                analyser.countdown = analyser.hop;
                if (!analyser.at_floor) analyse(analyser);
            }
        }
        return;
    }
    for (std::size_t i = 0; i < pairs; ++i) {
        const double mono = 0.5 * (finite_or_zero(left[i]) + finite_or_zero(right[i]));
        analyser.ring[analyser.write_at] = mono;
        analyser.quiet_run = mono == 0.0 ? std::min(analyser.quiet_run + 1, n) : 0;
        if (++analyser.write_at == n) analyser.write_at = 0;
        if (--analyser.countdown == 0) {
            analyser.countdown = analyser.hop;
            analyse(analyser);
        }
    }
}

}  // namespace morvalet::spectrum
