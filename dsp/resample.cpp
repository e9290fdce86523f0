#include "dsp/resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::resample {
namespace {

constexpr double kaiser_beta = 9.0;
constexpr double zero_crossings = 24.0;  // on each side, at the cutoff's spacing
constexpr double finest_entries_per_sample = 256.0;

// The modified Bessel function of the first kind and order 0, from its power
// series.
double bessel_i0(double z) {
    double sum = 1.0;
    double root = 1.0;  // (z/2)^k / k!
    for (int k = 1; k <= 40; ++k) {
        root *= (z / 2.0) / k;
        const double term = root * root;
        sum += term;
        if (term < 1e-16 * sum) break;
    }
    return sum;
}

}  // namespace

double SincKernel::at(double distance) const {
    const double u = std::fabs(distance) * entries_per_sample;
    // floor(u) + 1 < size exactly when u < size − 1; then u is small and not
    // negative, so truncating is its floor, with no call into the library.
    if (!(u < static_cast<double>(table.size()) - 1.0)) return 0.0;
    const auto i = static_cast<std::size_t>(static_cast<std::int64_t>(u));
    const double floor_u = static_cast<double>(i);
    return table[i] + (u - floor_u) * (table[i + 1] - table[i]);
}

SincKernel sinc_kernel(double step) {
    SincKernel kernel;
    kernel.cutoff = std::min(1.0 / step, 1.0);
    kernel.half_width = zero_crossings / kernel.cutoff;
    const double largest = static_cast<double>(largest_kernel_table);
    if (std::ceil(finest_entries_per_sample * kernel.half_width) + 2.0 > largest)
        kernel.entries_per_sample = (largest - 2.0) / kernel.half_width;
    const auto size =
        static_cast<std::size_t>(std::ceil(kernel.entries_per_sample * kernel.half_width)) + 2;

    const double c = kernel.cutoff;
    const double d = kernel.half_width;
    const double i0_beta = bessel_i0(kaiser_beta);
    kernel.table.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        const double t = static_cast<double>(i) / kernel.entries_per_sample;
        const double sinc =
            c * t < 1e-12 ? c : c * std::sin(std::numbers::pi * c * t) / (std::numbers::pi * c * t);
        const double r = t / d;
        const double window =
            std::fabs(r) < 1.0 ? bessel_i0(kaiser_beta * std::sqrt(1.0 - r * r)) / i0_beta : 0.0;
        kernel.table[i] = sinc * window;
    }
    return kernel;
}

namespace {

// The direct form: every tap reads the kernel at its own distance. For the
// kernels whose table is not 256 entries per input sample, and those so wide
// that a table of phases would be larger than the input.
void resample_direct(std::span<const float> samples, const SincKernel& kernel, double step,
                     std::span<float> out) {
    const double d = kernel.half_width;
    const double last = static_cast<double>(samples.size() - 1);
    for (std::uint64_t j = 0; j < out.size(); ++j) {
        const double x = step * static_cast<double>(j);
        const double from = std::max(std::ceil(x - d), 0.0);
        const double to = std::min(std::floor(x + d), last);
        if (from > to) continue;
        double sum = 0.0;
        for (auto k = static_cast<std::size_t>(from); k <= static_cast<std::size_t>(to); ++k)
            sum += dsp::read_sample(samples[k]) * kernel.at(x - static_cast<double>(k));
        out[j] = dsp::write_sample(sum);
    }
}

using Lanes = double __attribute__((vector_size(32)));
constexpr std::size_t lane_count = sizeof(Lanes) / sizeof(double);

// The kernel cut into phases: output j at x = step·j reads the input from
// floor(x) − reach on, and its fraction of a sample puts it between two of
// the 256 phases a sample holds. Row p holds the kernel at the taps' whole
// distances from phase p, and beside it how much that changes by phase
// p + 1, so that reading between the phases is the table's own straight
// line between entries, done once per output rather than once per tap.
struct PhaseTable {
    std::size_t reach = 0;  // taps before floor(x)
    std::size_t taps = 0;   // per row, a multiple of lane_count
    // Per phase: `taps` values, then `taps` changes. The taps that lie
    // within the half width only for some outputs of a phase are 0 here and
    // kept apart, in `edges`, to be added where they lie within it.
    std::vector<double> rows;
    std::vector<std::size_t> edge_taps;
    std::vector<double> edges;  // per phase and edge tap: value, change

    const double* row(std::size_t phase) const { return rows.data() + phase * 2 * taps; }
    const double* edge(std::size_t phase) const { return edges.data() + phase * 2 * edge_taps.size(); }
};

PhaseTable phase_table(const SincKernel& kernel) {
    constexpr auto phases = static_cast<std::size_t>(finest_entries_per_sample);
    const std::size_t size = kernel.table.size();
    // The kernel is not 0 while |distance| · 256 < size − 1.
    const auto reach = static_cast<std::size_t>(std::ceil(static_cast<double>(size - 1) / finest_entries_per_sample));
    PhaseTable t;
    t.reach = reach;
    t.taps = (2 * reach + 2 + lane_count - 1) / lane_count * lane_count;
    const auto entry = [&](std::size_t p, std::size_t tap) {
        // Tap `tap` is at distance p / 256 + reach − tap samples.
        const auto distance = static_cast<std::int64_t>(p) + 256 * (static_cast<std::int64_t>(reach) - static_cast<std::int64_t>(tap));
        const auto n = static_cast<std::size_t>(distance < 0 ? -distance : distance);
        return n + 1 < size ? kernel.table[n] : 0.0;
    };
    // Tap t lies within the half width d of every output when
    // reach + 1 − d ≤ t ≤ reach + d; the others only of some.
    const double d = kernel.half_width, r = static_cast<double>(reach);
    const double first_inner = std::max(std::ceil(r + 1.0 - d), 0.0);
    const double last_inner = std::floor(r + d);
    for (std::size_t tap = 0; tap < t.taps; ++tap) {
        const auto at = static_cast<double>(tap);
        if (at < first_inner || at > last_inner) t.edge_taps.push_back(tap);
    }
    t.rows.resize(phases * 2 * t.taps);
    t.edges.resize(phases * 2 * t.edge_taps.size());
    for (std::size_t p = 0; p < phases; ++p) {
        double* row = t.rows.data() + p * 2 * t.taps;
        for (std::size_t tap = 0; tap < t.taps; ++tap) {
            row[tap] = entry(p, tap);
            row[t.taps + tap] = entry(p + 1, tap) - row[tap];
        }
        double* edge = t.edges.data() + p * 2 * t.edge_taps.size();
        for (std::size_t e = 0; e < t.edge_taps.size(); ++e) {
            const std::size_t tap = t.edge_taps[e];
            edge[2 * e] = row[tap];
            edge[2 * e + 1] = row[t.taps + tap];
            row[tap] = row[t.taps + tap] = 0.0;
        }
    }
    return t;
}

__attribute__((target_clones("avx2", "default")))
void resample_phases(std::span<const double> padded, const PhaseTable& table, double step, double d,
                     std::span<float> out) {
    const std::size_t taps = table.taps;
    const auto reach = static_cast<double>(table.reach);
    for (std::uint64_t j = 0; j < out.size(); ++j) {
        const double x = step * static_cast<double>(j);
        const double whole = std::floor(x);
        const double u = (x - whole) * finest_entries_per_sample;
        const auto phase = static_cast<std::size_t>(u);
        const double between = u - static_cast<double>(phase);
        // padded[i + reach] is input sample i.
        const double* in = padded.data() + static_cast<std::size_t>(whole);
        const double* row = table.row(phase);
        Lanes at{}, change{};
        for (std::size_t k = 0; k < taps; k += lane_count) {
            Lanes s, value, slope;
            std::memcpy(&s, in + k, sizeof s);
            std::memcpy(&value, row + k, sizeof value);
            std::memcpy(&slope, row + taps + k, sizeof slope);
            at += s * value;
            change += s * slope;
        }
        // The lanes are added in one fixed order, whichever form runs.
        double value_sum = 0.0, slope_sum = 0.0;
        for (std::size_t i = 0; i < lane_count; ++i) {
            value_sum += at[i];
            slope_sum += change[i];
        }
        // Input sample k is read when ceil(x − d) ≤ k ≤ floor(x + d).
        const double from = std::ceil(x - d), to = std::floor(x + d);
        const double* edge = table.edge(phase);
        for (std::size_t e = 0; e < table.edge_taps.size(); ++e) {
            const double k = whole - reach + static_cast<double>(table.edge_taps[e]);
            if (k < from || k > to) continue;
            const double s = in[table.edge_taps[e]];
            value_sum += s * edge[2 * e];
            slope_sum += s * edge[2 * e + 1];
        }
        out[j] = dsp::write_sample(value_sum + between * slope_sum);
    }
}

}  // namespace

std::vector<float> resample_sinc(std::span<const float> samples, std::uint64_t target_count) {
    std::vector<float> out(target_count, 0.0f);
    if (samples.empty() || target_count == 0) return out;

    const double step = static_cast<double>(samples.size()) / static_cast<double>(target_count);
    const SincKernel kernel = sinc_kernel(step);
    const std::size_t phase_entries =
        static_cast<std::size_t>(finest_entries_per_sample) * 2 * (kernel.table.size() / 128 + 2);
    if (kernel.entries_per_sample != finest_entries_per_sample || phase_entries > samples.size() + (1u << 16)) {
        resample_direct(samples, kernel, step, out);
        return out;
    }
    const PhaseTable table = phase_table(kernel);
    // The input with room for a whole row of taps on either side, read as 0.
    std::vector<double> padded(table.reach + samples.size() + table.taps + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) padded[table.reach + i] = dsp::read_sample(samples[i]);
    resample_phases(padded, table, step, kernel.half_width, out);
    return out;
}

}  // namespace morvalet::resample
