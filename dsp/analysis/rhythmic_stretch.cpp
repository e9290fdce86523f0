#include "dsp/analysis/rhythmic_stretch.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/fresh_pages.hpp"
#include "dsp/analysis/onset.hpp"
#include "dsp/sample.hpp"

namespace morvalet::stretch {
namespace {

// round(seconds × rate), halves away from zero, in samples.
std::int64_t samples_of(double seconds, std::uint32_t sample_rate) {
    return static_cast<std::int64_t>(std::round(seconds * static_cast<double>(sample_rate)));
}

struct Anchor {
    double output = 0.0;
    double input = 0.0;
};

struct LockedRegion {
    double start = 0.0;
    double end = 0.0;
};

struct TimeMap {
    std::vector<Anchor> anchors;  // both coordinates strictly increasing, from (0, 0)
    std::vector<LockedRegion> locked;

    // The input position for output position x, linear between anchors and
    // along the first or last pair outside them.
    double input_at(double x) const {
        if (anchors.size() < 2)
            return anchors.empty() ? x : anchors[0].input + x - anchors[0].output;
        auto after =
            std::upper_bound(anchors.begin(), anchors.end(), x,
                             [](double value, const Anchor& a) { return value < a.output; });
        std::size_t right = static_cast<std::size_t>(after - anchors.begin());
        right = std::clamp<std::size_t>(right, 1, anchors.size() - 1);
        const Anchor& l = anchors[right - 1];
        const Anchor& r = anchors[right];
        const double extent = r.output - l.output;
        if (!(extent > 0.0)) return l.input;
        return l.input + (x - l.output) * (r.input - l.input) / extent;
    }

    // Regions are ordered and apart, so only the last one starting at or
    // before x can hold it.
    bool is_locked(double x) const {
        auto after =
            std::upper_bound(locked.begin(), locked.end(), x,
                             [](double value, const LockedRegion& r) { return value < r.start; });
        return after != locked.begin() && x <= std::prev(after)->end;
    }
};

// Onset positions in samples, each moved to the first sample near it that
// reaches a quarter of the loudest one there.
std::vector<double> find_attacks(const std::vector<float>& mono, std::uint32_t sample_rate) {
    const auto envelope = analysis::spectral_flux(mono, sample_rate, 4, 0.023);
    const auto times = analysis::pick_onsets(envelope);
    const double search = static_cast<double>(samples_of(0.015, sample_rate));
    const double count = static_cast<double>(mono.size());
    std::vector<double> attacks;
    attacks.reserve(times.size());
    for (double t : times) {
        double p = t * static_cast<double>(sample_rate);
        if (!std::isfinite(p)) continue;
        const double low = std::min(std::max(p - search, 0.0), count);
        const double high = std::min(std::max(p + search, 0.0), count);
        const auto first = static_cast<std::size_t>(std::ceil(low));
        const auto end = static_cast<std::size_t>(std::ceil(high));
        float loudest = 0.0f;
        for (std::size_t i = first; i < end; ++i) loudest = std::max(loudest, std::fabs(mono[i]));
        if (loudest > 0.0f) {
            const float threshold = 0.25f * loudest;
            for (std::size_t i = first; i < end; ++i) {
                if (std::fabs(mono[i]) >= threshold) {
                    p = static_cast<double>(i);
                    break;
                }
            }
        }
        attacks.push_back(p);
    }
    return attacks;
}

TimeMap build_time_map(const std::vector<double>& attacks, std::uint32_t sample_rate,
                       std::uint64_t count_u, std::uint64_t target_u) {
    const double count = static_cast<double>(count_u);
    const double target = static_cast<double>(target_u);
    const double pre_roll = static_cast<double>(samples_of(0.02, sample_rate));
    const double post_roll = static_cast<double>(samples_of(0.025, sample_rate));
    // A lock of no samples would give two equal anchors (only at rates below
    // 167 Hz, where the minimum lock rounds to 0).
    const double minimum_lock = std::max(static_cast<double>(samples_of(0.003, sample_rate)), 1.0);
    const double ratio = target / count;
    const double shrink = std::min(ratio, 1.0);

    TimeMap map;
    map.anchors.push_back({0.0, 0.0});
    for (std::size_t n = 0; n < attacks.size(); ++n) {
        const double p = attacks[n];
        const Anchor last = map.anchors.back();
        const double q = ratio * p;
        // Locked before the attack, never reaching back to the previous anchor.
        const double a = std::min({pre_roll, p - last.input - 1.0, q - last.output - 1.0});
        if (a < 0.0) continue;
        const double next = n + 1 < attacks.size() ? attacks[n + 1] : count;
        const double b = std::min(
            {post_roll, (next - p) * shrink - pre_roll - minimum_lock, count - p, target - q});
        if (!(b >= minimum_lock)) continue;
        map.anchors.push_back({q - a, p - a});
        map.anchors.push_back({q + b, p + b});
        map.locked.push_back({q - a, q + b});
    }
    const Anchor last = map.anchors.back();
    if (last.output < target && last.input < count) map.anchors.push_back({target, count});
    return map;
}

// The sample at `index`, 0 outside the samples or where not finite.
double at(std::span<const float> samples, std::int64_t index) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= samples.size()) return 0.0;
    return dsp::read_sample(samples[static_cast<std::size_t>(index)]);
}

using Lanes = double __attribute__((vector_size(32)));
constexpr int lanes = 4;
constexpr int lane_groups = 4;
constexpr std::int64_t side_by_side = lanes * lane_groups;

// Sixteen neighbouring candidates from `first`, summed side by side: each
// lane keeps its own candidate's sums in the order one candidate alone
// would add them, so the sums are the same bits, only without waiting on
// each addition. `guide` and `squares` hold the candidates' samples and
// their squares; `reference` the continuing samples. The wide form runs
// where the processor has it; neither form fuses a multiply into an add.
__attribute__((target_clones("avx2", "default"))) void sum_sixteen(
    const double* guide, const double* squares, const double* reference, std::int64_t compared,
    double* cross_out, double* energy_out) {
    Lanes cross[lane_groups] = {};
    Lanes energy[lane_groups] = {};
    for (std::int64_t j = 0; j < compared; ++j) {
        const double r = reference[j];
        const Lanes rj = {r, r, r, r};
        const std::int64_t at = 2 * j;
        for (int g = 0; g < lane_groups; ++g) {
            Lanes candidate, square;
            __builtin_memcpy(&candidate, guide + at + g * lanes, sizeof candidate);
            __builtin_memcpy(&square, squares + at + g * lanes, sizeof square);
            cross[g] += rj * candidate;
            energy[g] += square;
        }
    }
    for (int g = 0; g < lane_groups; ++g)
        for (int k = 0; k < lanes; ++k) {
            cross_out[g * lanes + k] = cross[g][k];
            energy_out[g * lanes + k] = energy[g][k];
        }
}

// Scratch of one search: the continuing samples and the stretch of the
// guide the candidates read, widened once, with their squares.
struct SearchScratch {
    std::vector<double> reference;
    std::vector<double> guide;
    std::vector<double> squares;
};

// The start near `ideal` whose half grain looks most like the one that
// continues the previous grain at `natural`, comparing every second sample.
std::int64_t most_similar_start(std::span<const float> mono, std::int64_t natural,
                                std::int64_t ideal, std::int64_t tolerance, std::int64_t half,
                                SearchScratch& scratch) {
    const std::int64_t compared = (half + 1) / 2;
    scratch.reference.resize(static_cast<std::size_t>(compared));
    for (std::int64_t j = 0; j < compared; ++j)
        scratch.reference[static_cast<std::size_t>(j)] = at(mono, natural + 2 * j);
    const double* r = scratch.reference.data();

    // Every sample any candidate reads, 0 outside the guide, from the first
    // candidate on; padded so the last group of sixteen reads inside.
    const std::int64_t first = ideal - tolerance;
    const std::int64_t last = ideal + tolerance;
    const std::int64_t candidates = last - first + 1;
    const std::int64_t groups = (candidates + side_by_side - 1) / side_by_side;
    const auto span = static_cast<std::size_t>(groups * side_by_side + 2 * (compared - 1));
    scratch.guide.resize(span);
    scratch.squares.resize(span);
    for (std::size_t i = 0; i < span; ++i) {
        const double v = at(mono, first + static_cast<std::int64_t>(i));
        scratch.guide[i] = v;
        scratch.squares[i] = v * v;
    }

    std::int64_t best_start = first;
    double best = -INFINITY;
    double cross[side_by_side], energy[side_by_side];
    for (std::int64_t g = 0; g < groups; ++g) {
        const std::int64_t offset = g * side_by_side;
        sum_sixteen(scratch.guide.data() + offset, scratch.squares.data() + offset, r, compared, cross,
                    energy);
        for (std::int64_t k = 0; k < side_by_side && offset + k < candidates; ++k) {
            const double similarity = cross[k] / std::sqrt(1e-12 + energy[k]);
            if (similarity > best) {
                best = similarity;
                best_start = first + offset + k;
            }
        }
    }
    return best_start;
}

}  // namespace

std::optional<std::vector<std::vector<float>>> stretch_rhythmic(
    std::span<const std::span<const float>> channels, std::uint32_t sample_rate,
    std::uint64_t target, const Progress& progress) {
    const std::size_t channel_count = channels.size();
    const std::uint64_t count = channel_count == 0 ? 0 : channels[0].size();
    if (channel_count == 0 || target == 0 || count == 0)
        return std::vector<std::vector<float>>(channel_count, std::vector<float>(target, 0.0f));

    // The guide that onsets and similarity are judged on. A channel shorter
    // than the first reads as silence beyond its end.
    std::vector<float> mono;
    mono.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        double sum = 0.0;
        for (const auto& channel : channels) sum += at(channel, static_cast<std::int64_t>(i));
        mono.push_back(dsp::write_sample(sum / static_cast<double>(channel_count)));
    }

    const TimeMap map = build_time_map(find_attacks(mono, sample_rate), sample_rate, count, target);

    const std::int64_t half = std::max<std::int64_t>(samples_of(0.03, sample_rate) / 2, 1);
    const std::int64_t grain = 2 * half;
    const std::int64_t tolerance = samples_of(0.01, sample_rate);
    std::vector<double> window(static_cast<std::size_t>(grain));
    for (std::int64_t k = 0; k < grain; ++k)
        window[static_cast<std::size_t>(k)] =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) /
                                 static_cast<double>(grain));

    // Each grain adds into [x − half, x + half) of the output. Only that
    // span is held, in doubles; every sample before it is final and moves
    // into the result as soon as the next grain starts beyond it. The sums
    // are the same, added in the same order, as over a whole-length buffer.
    const std::uint64_t accumulated = target + static_cast<std::uint64_t>(grain);
    // Filled in order as the samples settle, so that nothing is written
    // twice; what no grain reached stays silence.
    std::vector<std::vector<float>> result(channel_count);
    for (auto& channel : result) {
        channel.reserve(target);
        base::prepare_fresh_pages(channel.data(), target * sizeof(float));
    }
    const auto span_length = static_cast<std::size_t>(grain);
    std::vector<std::vector<double>> accumulators(channel_count, std::vector<double>(span_length, 0.0));
    std::int64_t span_start = 0;  // the output index of accumulators[c][0]
    // Moves output samples [span_start, until) into the result and the
    // span on to start at `until`.
    const auto settle = [&](std::int64_t until) {
        if (until <= span_start) return;
        const auto moved = static_cast<std::size_t>(std::min<std::int64_t>(until - span_start, grain));
        for (std::size_t c = 0; c < channel_count; ++c) {
            std::vector<double>& acc = accumulators[c];
            std::vector<float>& into = result[c];
            const auto from = static_cast<std::uint64_t>(span_start);
            if (from < target) {
                if (into.size() < from) into.resize(from, 0.0f);
                const std::size_t kept = std::min<std::uint64_t>(moved, target - from);
                for (std::size_t k = 0; k < kept; ++k) into.push_back(dsp::write_sample(acc[k]));
            }
            std::copy(acc.begin() + static_cast<std::ptrdiff_t>(moved), acc.end(), acc.begin());
            std::fill(acc.end() - static_cast<std::ptrdiff_t>(moved), acc.end(), 0.0);
        }
        span_start += static_cast<std::int64_t>(moved);
        if (span_start < until) span_start = until;  // a jump past a whole span: nothing was added there
    };
    const std::uint64_t grains =
        (target + static_cast<std::uint64_t>(half) - 1) / static_cast<std::uint64_t>(half) + 1;

    std::int64_t previous_start = 0;
    SearchScratch scratch;
    for (std::uint64_t g = 0; g < grains; ++g) {
        if (g % 256 == 0 && progress &&
            !progress(progress_value(static_cast<double>(g), static_cast<double>(grains))))
            return std::nullopt;

        const std::int64_t x = static_cast<std::int64_t>(g) * half;
        const std::int64_t m =
            static_cast<std::int64_t>(std::round(map.input_at(static_cast<double>(x))));
        const std::int64_t ideal = m - half;
        std::int64_t start = ideal;
        if (g != 0 && !map.is_locked(static_cast<double>(x))) {
            const std::int64_t natural = previous_start + half;
            start = std::llabs(ideal - natural) <= tolerance
                        ? natural
                        : most_similar_start(mono, natural, ideal, tolerance, half, scratch);
        }
        previous_start = start;

        const std::int64_t first_output = x - half;
        settle(first_output);
        for (std::size_t c = 0; c < channel_count; ++c) {
            std::vector<double>& acc = accumulators[c];
            for (std::int64_t k = 0; k < grain; ++k) {
                const std::int64_t out = first_output + k;
                if (out < 0 || static_cast<std::uint64_t>(out) >= accumulated) continue;
                acc[static_cast<std::size_t>(out - span_start)] +=
                    at(channels[c], start + k) * window[static_cast<std::size_t>(k)];
            }
        }
    }
    settle(span_start + grain);
    for (auto& channel : result) channel.resize(target, 0.0f);
    return result;
}

}  // namespace morvalet::stretch
