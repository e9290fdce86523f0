#include "dsp/analysis/tempo.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/analysis/autocorrelation.hpp"
#include "dsp/analysis/onset.hpp"

namespace morvalet::analysis {
namespace {

// Coarse frames see beat-length structure; fine frames place onsets and the
// first beat.
constexpr std::uint64_t coarse_overlap = 16;
constexpr double coarse_window_seconds = 0.17;
constexpr std::uint64_t fine_overlap = 4;
constexpr double fine_window_seconds = 0.023;

// A log-normal preference for tempos near 120 beats per minute, 0.9 octave wide.
double tempo_prior(double beats_per_minute) {
    const double octaves = std::log2(beats_per_minute / 120.0) / 0.9;
    return std::exp(-0.5 * octaves * octaves);
}

std::uint64_t frames_at_least_one(double frames) {
    const double rounded = std::round(frames);
    return rounded >= 1.0 ? static_cast<std::uint64_t>(rounded) : 1;
}

// The envelope averaged over about 50 ms, so that a beat's onset spread over
// neighbouring frames correlates as one.
std::vector<double> smoothed(const std::vector<float>& envelope, double frames_per_second) {
    const std::uint64_t n = envelope.size();
    const std::uint64_t g = frames_at_least_one(0.05 * frames_per_second);
    const std::uint64_t half = g / 2;
    std::vector<double> out(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::uint64_t from = i > half ? i - half : 0;
        const std::uint64_t to = std::min(from + g, n);
        double sum = 0.0;
        for (std::uint64_t j = from; j < to; ++j) sum += envelope[j];
        out[i] = sum / static_cast<double>(to - from);
    }
    return out;
}

// The phase (in fine frames) whose beat grid, one beat every `period` frames,
// collects the most onset strength; phase 0 wins among equals.
std::uint64_t best_beat_phase(const std::vector<float>& strength, double period) {
    const double length = static_cast<double>(strength.size());
    const double phases = std::max(std::ceil(period), 1.0);
    // With a period of a frame or less there is only phase 0 to choose.
    if (phases <= 1.0) return 0;
    std::uint64_t best_phase = 0;
    double best_sum = 0.0;
    for (std::uint64_t p = 0; static_cast<double>(p) < phases; ++p) {
        double sum = 0.0;
        for (double t = static_cast<double>(p); t < length; t += period) {
            const double index = std::round(t);
            if (index < length) sum += strength[static_cast<std::size_t>(index)];
        }
        if (p == 0 || sum > best_sum) {
            best_phase = p;
            best_sum = sum;
        }
    }
    return best_phase;
}

}  // namespace

std::optional<TempoEstimate> estimate_tempo(std::span<const float> samples,
                                            std::uint32_t sample_rate) {
    // A rate of 0 has no time axis.
    if (sample_rate == 0) return std::nullopt;
    if (static_cast<double>(samples.size()) / static_cast<double>(sample_rate) < 2.0)
        return std::nullopt;

    const OnsetEnvelope coarse =
        spectral_flux(samples, sample_rate, coarse_overlap, coarse_window_seconds);
    const double fps = coarse.frames_per_second;
    const std::uint64_t n = coarse.strength.size();
    if (n == 0) return std::nullopt;

    const std::vector<double> s = smoothed(coarse.strength, fps);

    // Without peaks well above the typical level there is no pulse to find.
    std::vector<double> sorted = s;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[n / 2];
    const double top = sorted[n - 1];
    if (top < 1.5 * median) return std::nullopt;

    std::vector<double> x(n);
    double mean = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) {
        x[i] = std::max(s[i] - median, 0.0);
        mean += x[i];
    }
    mean /= static_cast<double>(n);
    for (double& v : x) v -= mean;
    const Autocorrelation acf(std::move(x));
    if (top < 0.05 || !(acf.energy() > 0.0)) return std::nullopt;

    // Lags from about 200 down to 60 beats per minute.
    const std::uint64_t unclamped_shortest = static_cast<std::uint64_t>(std::floor(0.3 * fps));
    const std::uint64_t shortest = std::max<std::uint64_t>(unclamped_shortest, 1);
    const std::uint64_t longest = static_cast<std::uint64_t>(std::ceil(fps));
    if (longest < shortest) return std::nullopt;
    std::uint64_t l0 = shortest;
    double c0 = 0.0;
    double best_score = 0.0;
    for (std::uint64_t lag = shortest; lag <= longest; ++lag) {
        const double c = acf.at(lag);
        const double score = tempo_prior(60.0 * fps / static_cast<double>(lag)) * c;
        if (lag == shortest || score > best_score) {
            l0 = lag;
            c0 = c;
            best_score = score;
        }
    }
    if (!(c0 > 0.0)) return std::nullopt;

    // A pulse at half the lag that correlates nearly as well is the beat;
    // the longer lag was a bar or a pair of beats.
    const std::uint64_t h = l0 / 2;
    if (h >= std::max<std::uint64_t>(unclamped_shortest, 2)) {
        const LagCorrelation half = best_lag_between(acf, h - 1, h + 1);
        if (half.correlation >= 0.8 * c0) {
            l0 = half.lag;
            c0 = half.correlation;
        }
    }

    // Refining a multiple of the lag and dividing it back gives a finer
    // fraction of a frame.
    const std::uint64_t m = n / 2;
    double lag;
    if (4 * l0 + 2 < m)
        lag = refine_lag(acf, 4 * l0, 4) / 4.0;
    else if (2 * l0 + 2 < m)
        lag = refine_lag(acf, 2 * l0, 2) / 2.0;
    else
        lag = refine_lag(acf, l0, 1);

    const double beats_per_minute = 60.0 * fps / lag;
    if (!std::isfinite(beats_per_minute) || !(lag > 0.0)) return std::nullopt;

    TempoEstimate estimate;
    estimate.beats_per_minute = std::clamp(beats_per_minute, 60.0, 200.0);

    const OnsetEnvelope fine =
        spectral_flux(samples, sample_rate, fine_overlap, fine_window_seconds);
    const double onsets = static_cast<double>(pick_onsets(fine).size());
    const float confidence =
        static_cast<float>(std::clamp(c0 * std::clamp((onsets - 3.0) / 5.0, 0.0, 1.0), 0.0, 1.0));
    estimate.confidence = std::isfinite(confidence) ? confidence : 0.0f;

    const double fps2 = fine.frames_per_second;
    const std::uint64_t phase = best_beat_phase(fine.strength, lag * fps2 / fps);
    // The same one-frame offset as onset times.
    estimate.first_beat = static_cast<double>(phase + 1) / fps2 + fine.first_frame_seconds;
    return estimate;
}

}  // namespace morvalet::analysis
