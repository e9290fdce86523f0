/*
 * Turns decoded channels into an analysis Record. The length comes from the shortest channel, and
 * at most analysed_seconds of the channels are averaged into one mono signal. That signal goes to
 * the tempo estimator, the key estimator and spectral flux. A tempo estimate is moved onto whole
 * 4/4 bars when the full length supports it, and the onset strengths from the flux decide whether
 * the recording counts as rhythmic. Every step is a plain function of its inputs, with no shared
 * state.
 */
#include "document/recordings/analyse_recording.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>

#include "dsp/analysis/onset.hpp"
#include "dsp/analysis/tempo.hpp"

namespace morvalet::analysis {
namespace {

// The onset strength the rhythmic test looks at.
constexpr std::uint64_t onset_overlap = 4;
// Window length in seconds, passed to spectral_flux together with onset_overlap.
constexpr double onset_window_seconds = 0.023;

constexpr double longest_fitted_seconds = 30.0;
// A relative bound: a candidate of 120 agrees with estimates from about 119.28 to 120.72.
constexpr double fitting_tolerance = 0.006;

// With no channels the result is 0. Otherwise it is the smallest channel size, so every index
// below it is valid in every channel.
std::size_t shortest_channel(std::span<const std::vector<float>> channels) {
    if (channels.empty()) return 0;
    std::size_t frames = std::numeric_limits<std::size_t>::max();
    for (const auto& channel : channels) frames = std::min(frames, channel.size());
    return frames;
}

// min(frames, 120 × rate), the product taken in 64-bit floating point and
// saturating on the way back to a count.
std::size_t analysed_frames(std::size_t frames, std::uint32_t sample_rate) {
    const double limit = analysed_seconds * static_cast<double>(sample_rate);
    // The negated test keeps frames whenever the limit can't be represented as a size_t, where the
    // cast back would be undefined. For example, 48000 Hz gives a limit of 5,760,000 frames.
    if (!(limit < static_cast<double>(std::numeric_limits<std::size_t>::max()))) return frames;
    return std::min(frames, static_cast<std::size_t>(limit));
}

// The difference is measured relative to x: v = 120 against x = 120.5 gives about 0.0041, which is
// within the tolerance.
bool agrees(double v, double x) { return std::fabs(v - x) / x <= fitting_tolerance; }

}  // namespace

std::vector<float> mono_mix(std::span<const std::vector<float>> channels, std::size_t frames) {
    // With no channels the divisor is 1 rather than 0, so each frame comes out as negative zero.
    const float count = channels.empty() ? 1.0f : static_cast<float>(channels.size());
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // From negative zero, so that a frame of negative zeros stays one.
        float sum = -0.0f;
        // frames must not exceed any channel's size; analyse_recording passes at most the shortest
        // one.
        for (const auto& channel : channels)
            if (std::isfinite(channel[i])) sum += channel[i];
        mono[i] = sum / count;
    }
    return mono;
}

FittedTempo fit_whole_bars(double seconds, double estimate) {
    const FittedTempo unfitted{estimate, false};
    // The negated test also rejects NaN and 0 seconds.
    if (!(seconds > 0.0) || seconds > longest_fitted_seconds) return unfitted;
    std::vector<double> candidates;
    for (const double bars : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0}) {
        // 240 is 4 beats times 60 seconds, so v is the tempo at which the recording spans that
        // many bars; 8 s over 4 bars gives 120.
        const double v = 240.0 * bars / seconds;
        if (agrees(v, estimate) || agrees(v, estimate * 0.5) || agrees(v, estimate * 2.0)) candidates.push_back(v);
    }
    if (candidates.empty()) return unfitted;
    // Candidates rise with the bar count, so this picks the slowest one from 75 up to but not
    // including 150.
    const auto in_range = std::find_if(candidates.begin(), candidates.end(),
                                       [](double v) { return 75.0 <= v && v < 150.0; });
    double chosen = 0.0;
    if (in_range != candidates.end()) {
        chosen = *in_range;
    } else {
        // Otherwise the candidate nearest the estimate itself wins, and on a tie the earlier one
        // is kept.
        chosen = candidates.front();
        for (const double v : candidates)
            if (std::fabs(v - estimate) < std::fabs(chosen - estimate)) chosen = v;
    }
    // A chosen candidate outside 20 to 400 falls back to the estimate. For 0.5 s at 240, only 480
    // agrees, so 240 is kept unfitted.
    if (std::isfinite(chosen) && chosen >= 20.0 && chosen <= 400.0) return {chosen, true};
    return unfitted;
}

bool is_rhythmic(std::span<const float> onset_strength) {
    const std::size_t m = onset_strength.size();
    if (m == 0) return false;
    double sum = 0.0;
    for (const float value : onset_strength) sum += value;
    const double mean = sum / static_cast<double>(m);
    std::vector<float> sorted(onset_strength.begin(), onset_strength.end());
    // strong_order gives a total order even when NaNs are present, which operator< would not.
    std::sort(sorted.begin(), sorted.end(), [](float a, float b) {
        return std::strong_order(a, b) < 0;
    });
    // Index m − m/20 − 1: of 20 values it takes the 19th smallest (index 18), and of 19 values the
    // largest.
    const float high = sorted[m - m / 20 - 1];
    // Requiring mean > 0 keeps all-zero or negative input from passing and avoids dividing by
    // zero.
    return mean > 0.0 && static_cast<double>(high) / mean >= 6.0;
}

Record analyse_recording(std::span<const std::vector<float>> channels, std::uint32_t sample_rate) {
    Record record;
    // Without a rate no frame has a time: nothing is measured, and every
    // step below would divide by it.
    if (sample_rate == 0) return record;
    const std::size_t frames = shortest_channel(channels);
    // The full length is recorded and used for bar fitting, even when only the first part is
    // analysed.
    record.seconds = static_cast<double>(frames) / static_cast<double>(sample_rate);
    const std::vector<float> mono = mono_mix(channels, analysed_frames(frames, sample_rate));

    if (const auto estimate = estimate_tempo(mono, sample_rate)) {
        const FittedTempo fitted = fit_whole_bars(record.seconds, estimate->beats_per_minute);
        record.tempo = TempoRecord{.beats_per_minute = fitted.beats_per_minute,
                                   .confidence = estimate->confidence,
                                   .first_beat = estimate->first_beat,
                                   .whole_bars = fitted.whole_bars};
    }
    record.key = estimate_key(mono, sample_rate);
    record.rhythmic = is_rhythmic(spectral_flux(mono, sample_rate, onset_overlap, onset_window_seconds).strength);
    return record;
}

}  // namespace morvalet::analysis
