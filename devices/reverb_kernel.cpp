#include "devices/reverb_kernel.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

#include "dsp/sample.hpp"
#include "devices/kernel_constants.hpp"

namespace morvalet::devices {
namespace {


// Each line's longest delay (1.6 × its base time) plus 1.2 ms of room for
// the modulation, in seconds.
constexpr std::array<double, reverb_line_count> line_room = {0.05128, 0.06184, 0.06696, 0.07688,
                                                             0.08616, 0.09704, 0.10888, 0.11912};
constexpr std::array<double, reverb_line_count> line_base_ms = {31.3, 37.9, 41.1, 47.3,
                                                                53.1, 59.9, 67.3, 73.7};
// The longest pre-delay (0.2 s) plus the latest tap at the largest size.
constexpr double pre_delay_room = 0.28;

constexpr std::array<double, reverb_taps_per_side> left_tap_ms = {7.1, 11.3, 17.9, 23.3, 31.7, 41.9};
constexpr std::array<double, reverb_taps_per_side> left_tap_gain = {0.42, 0.34, 0.28, 0.22, 0.17, 0.12};
constexpr std::array<double, reverb_taps_per_side> right_tap_ms = {8.3, 13.7, 19.1, 26.9, 35.3, 44.3};
constexpr std::array<double, reverb_taps_per_side> right_tap_gain = {0.4, 0.33, 0.27, 0.21, 0.16, 0.11};

constexpr std::array<std::array<double, reverb_diffuser_sections>, 2> diffuser_coefficients = {{
    {0.47940086558884, 0.8762184935393101, 0.9765975895081993, 0.9974992559355491},
    {0.16175849836770106, 0.7330289323414905, 0.9453497003291133, 0.9905991566845292},
}};

constexpr double modulation_hz = 0.37;
constexpr double modulation_depth = 0.0006;  // s
constexpr double high_pass_hz = 120.0;
constexpr double ramp_seconds = 0.02;

// The integer nearest to x, halves away from zero; 0 when x is not above 0.
std::size_t nearest(double x) {
    if (!(x > 0.0)) return 0;
    return static_cast<std::size_t>(std::round(x));
}

// Values that have decayed this far, and values that are not numbers, are
// exact zeros: the network stays free of denormals and reaches true silence.
// Written as one comparison that a NaN fails, so it compiles to a select.
double flush(double value) { return std::fabs(value) >= 1e-15 ? value : 0.0; }

bool finite_number(const KernelValue& value) {
    return value.kind == KernelValueKind::number && std::isfinite(value.number);
}

bool all_zero(std::span<const float> samples) {
    return std::ranges::all_of(samples, [](float x) { return x == 0.0f; });
}

template <std::size_t N>
bool all_zero(const std::array<double, N>& values) {
    return std::ranges::all_of(values, [](double x) { return x == 0.0; });
}

// Reads a line `delay` samples behind its write position, interpolating
// between neighbours; an index at or past the capacity reads 0.
double read_line(const std::vector<float>& line, std::size_t write, double delay) {
    const double capacity = static_cast<double>(line.size());
    double position = static_cast<double>(write) - delay;
    while (position < 0.0) position += capacity;
    const double floor = std::floor(position);
    const double f = position - floor;
    const auto i0 = static_cast<std::size_t>(floor);
    const std::size_t i1 = i0 + 1 == line.size() ? 0 : i0 + 1;
    const double v0 = i0 < line.size() ? line[i0] : 0.0;
    const double v1 = i1 < line.size() ? line[i1] : 0.0;
    return v0 + (v1 - v0) * f;
}

}  // namespace

ReverbKernel::ReverbKernel(std::uint32_t sample_rate) {
    // A rate of 0 Hz never comes from a device; holding it at 1 keeps every
    // division below defined.
    const double rate = static_cast<double>(std::max(sample_rate, 1u));
    ReverbState& s = state_;
    s.rate = rate;
    for (std::size_t j = 0; j < reverb_line_count; ++j)
        s.lines[j].assign(nearest(line_room[j] * rate) + 4, 0.0f);
    for (std::vector<float>& buffer : s.pre_delay) buffer.assign(nearest(pre_delay_room * rate) + 4, 0.0f);
    s.modulation_step = modulation_hz / rate;
    s.high_pass_coefficient = std::exp(-two_pi * high_pass_hz / rate);
    s.mix = dsp::Ramp(0.0f, static_cast<std::uint32_t>(nearest(ramp_seconds * rate)));
    compute_coefficients();
}

void ReverbKernel::compute_coefficients() {
    ReverbState& s = state_;
    const double rate = s.rate;
    const double size = std::clamp(decay_ / 5.0 + 0.7, 0.7, 1.6);
    const double c1 = std::cos(two_pi * 700.0 / rate);
    const double c2 = std::cos(two_pi * 8000.0 / rate);
    for (std::size_t j = 0; j < reverb_line_count; ++j) {
        const double t = line_base_ms[j] * size / 1000.0;
        s.line_delay[j] = t * rate;
        const double g = std::pow(10.0, -3.0 * t / decay_);
        const double h = std::pow(10.0, -3.0 * t / ((0.2 + 0.6 * brightness_) * decay_));
        double l = 0.0;
        if (g * g - h * h > 2.220446049250313e-16) {
            const double q = h * h * (c1 - c2) / (g * g - h * h) + c1;
            const double a = q > 1.0 ? 1.0 / (std::sqrt(q * q - 1.0) + q) : 0.0;
            const double o = std::max(std::min(0.999 / g, 1.15), 1.0);
            const double o2 = (o * o - 1.0) / (2.0 * (1.0 - c1));
            const double b = o2 > 0.0 ? (2.0 * o2 + 1.0 - std::sqrt(4.0 * o2 + 1.0)) / (2.0 * o2) : 0.0;
            l = std::min(a, b);
            // At rates far below any device's, 700 Hz can land on a multiple
            // of the rate and the formulas divide by zero; such a line is
            // left undamped rather than unstable.
            if (!(l >= 0.0 && l < 1.0)) l = 0.0;
        }
        s.damping[j] = l;
        s.line_gain[j] = l == 0.0 ? g : g * std::sqrt(l * l + 1.0 - 2.0 * l * c1);
    }
    s.pre_delay_samples = nearest(pre_delay_ * rate);
    for (std::size_t k = 0; k < reverb_taps_per_side; ++k) {
        s.tap_offsets[k] = s.pre_delay_samples + nearest(left_tap_ms[k] * size / 1000.0 * rate);
        s.tap_offsets[reverb_taps_per_side + k] =
            s.pre_delay_samples + nearest(right_tap_ms[k] * size / 1000.0 * rate);
    }
}

bool ReverbKernel::set_parameter(std::uint32_t number, KernelValue value) {
    if (!finite_number(value)) return false;
    const double v = value.number;
    switch (number) {
        case 301: {
            if (!(v > -1.0 && v < 2.0)) return false;  // keeps the narrowing defined
            const float mix = static_cast<float>(v);
            if (!(mix >= 0.0f && mix <= 1.0f)) return false;
            state_.mix.set_target(mix);
            return true;
        }
        case 302:
            if (!(v >= 0.1 && v <= 8.0)) return false;
            decay_ = v;
            break;
        case 303:
            if (!(v >= 0.0 && v <= 0.2)) return false;
            pre_delay_ = v;
            break;
        case 304:
            if (!(v >= 0.0 && v <= 1.0)) return false;
            brightness_ = v;
            break;
        default:
            return false;
    }
    compute_coefficients();
    return true;
}

void ReverbKernel::clear() {
    ReverbState& s = state_;
    for (std::vector<float>& line : s.lines) std::ranges::fill(line, 0.0f);
    for (std::vector<float>& buffer : s.pre_delay) std::ranges::fill(buffer, 0.0f);
    s.damping_memory.fill(0.0);
    s.line_output.fill(0.0);
    for (auto& chain : s.diffusers) chain.fill({});
    s.held_left = 0.0;
    s.high_pass_input.fill(0.0);
    s.high_pass_output.fill(0.0);
    s.silence = UINT64_MAX;
    s.active = false;
}

void ReverbKernel::reset() { clear(); }

bool ReverbKernel::resting() const {
    const ReverbState& s = state_;
    if (s.silence < s.pre_delay[0].size() || !s.mix.is_idle()) return false;
    if (!all_zero(s.damping_memory) || !all_zero(s.line_output) || s.held_left != 0.0) return false;
    if (!all_zero(s.high_pass_input) || !all_zero(s.high_pass_output)) return false;
    for (const auto& chain : s.diffusers)
        for (const ReverbAllpassMemory& m : chain)
            if (m.in1 != 0.0 || m.in2 != 0.0 || m.out1 != 0.0 || m.out2 != 0.0) return false;
    return true;
}

void ReverbKernel::process(ProcessContext& context) {
    ReverbState& s = state_;
    const std::size_t n = context.frames();
    const std::span<float> left = context.left.first(n);
    const std::span<float> right = context.right.first(n);

    if (s.mix.current() <= 0.0f && s.mix.target() <= 0.0f) {
        // Fully dry: the input passes untouched, and a tail left from before
        // must not come back when the mix rises again.
        if (s.active) clear();
        return;
    }
    if (all_zero(left) && all_zero(right) && resting()) {
        s.modulation_phase += static_cast<double>(n) * s.modulation_step;
        s.modulation_phase -= std::floor(s.modulation_phase);
        return;
    }
    s.active = true;

    std::vector<float>& pre_left = s.pre_delay[0];
    std::vector<float>& pre_right = s.pre_delay[1];
    const std::size_t pre_length = pre_left.size();
    const double modulation = modulation_depth * s.rate;
    const double r = s.high_pass_coefficient;
    // How far ahead of the write position, wrapping once, each tap reads:
    // pre_length − offset mod pre_length, in 1 .. pre_length. Worked out
    // once per call so that a frame wraps by a comparison, not a division.
    std::array<std::size_t, 2 * reverb_taps_per_side> tap_ahead;
    for (std::size_t k = 0; k < tap_ahead.size(); ++k) tap_ahead[k] = pre_length - s.tap_offsets[k] % pre_length;
    const std::size_t delayed_ahead = pre_length - s.pre_delay_samples % pre_length;

    for (std::size_t i = 0; i < n; ++i) {
        const double x_left = dsp::read_sample(left[i]);
        const double x_right = dsp::read_sample(right[i]);
        const double mix = s.mix.next();

        const std::size_t w = s.pre_delay_write;
        pre_left[w] = static_cast<float>(x_left);
        pre_right[w] = static_cast<float>(x_right);
        // Offsets stay below the buffer's length; a tap of offset 0 reads
        // the sample just written.
        const auto back = [&](std::size_t ahead) {
            const std::size_t at = w + ahead;
            return at >= pre_length ? at - pre_length : at;
        };
        double early_left = 0.0, early_right = 0.0;
        for (std::size_t k = 0; k < reverb_taps_per_side; ++k) {
            early_left += left_tap_gain[k] * pre_left[back(tap_ahead[k])];
            early_right += right_tap_gain[k] * pre_right[back(tap_ahead[reverb_taps_per_side + k])];
        }
        const double delayed_left = pre_left[back(delayed_ahead)];
        const double delayed_right = pre_right[back(delayed_ahead)];
        s.pre_delay_write = w + 1 == pre_length ? 0 : w + 1;

        s.modulation_phase += s.modulation_step;
        s.modulation_phase -= std::floor(s.modulation_phase);
        const double sweep = std::sin(two_pi * s.modulation_phase);

        std::array<double, reverb_line_count> y{};
        double sum = 0.0;
        for (std::size_t j = 0; j < reverb_line_count; ++j) {
            double delay = s.line_delay[j];
            if (j == 2) delay += modulation * sweep;
            if (j == 5) delay -= modulation * sweep;
            const double v = read_line(s.lines[j], s.line_write[j], delay);
            y[j] = flush(s.damping_memory[j] * s.damping[j] + v * s.line_gain[j]);
            s.damping_memory[j] = y[j];
            s.line_output[j] = y[j];
            sum += y[j];
        }
        const double mean = 0.25 * sum;

        const double feed_left = (0.3 * early_left + delayed_left) * 0.35;
        const double feed_right = (0.3 * early_right + delayed_right) * 0.35;
        bool silent = x_left == 0.0 && x_right == 0.0;
        for (std::size_t j = 0; j < reverb_line_count; ++j) {
            // A value too large for the buffer is written as 0, so the
            // network never holds an infinity.
            const float written = dsp::write_sample(y[j] - mean + (j % 2 == 0 ? feed_left : feed_right));
            std::vector<float>& line = s.lines[j];
            line[s.line_write[j]] = written;
            s.line_write[j] = s.line_write[j] + 1 == line.size() ? 0 : s.line_write[j] + 1;
            silent = silent && written == 0.0f;
        }
        if (!silent) {
            s.silence = 0;
        } else if (s.silence != UINT64_MAX) {
            ++s.silence;
        }

        std::array<double, 2> chain = {
            0.86 * (y[0] + y[1] + y[2] + y[3] - y[4] - y[5] - y[6] - y[7]),
            0.86 * (y[0] - y[1] + y[2] - y[3] + y[4] - y[5] + y[6] - y[7]),
        };
        for (std::size_t side = 0; side < 2; ++side) {
            for (std::size_t section = 0; section < reverb_diffuser_sections; ++section) {
                ReverbAllpassMemory& m = s.diffusers[side][section];
                const double in = chain[side];
                const double out = flush(diffuser_coefficients[side][section] * (in + m.out2) - m.in2);
                m.in2 = m.in1;
                m.in1 = in;
                m.out2 = m.out1;
                m.out1 = out;
                chain[side] = out;
            }
        }
        const double wet_left = 0.3 * s.held_left + 0.5 * early_left;
        s.held_left = chain[0];
        const double wet_right = 0.3 * chain[1] + 0.5 * early_right;

        const std::array<double, 2> wet = {wet_left, wet_right};
        std::array<double, 2> out{};
        for (std::size_t side = 0; side < 2; ++side) {
            out[side] = flush(r * (s.high_pass_output[side] + wet[side] - s.high_pass_input[side]));
            s.high_pass_input[side] = wet[side];
            s.high_pass_output[side] = out[side];
        }

        left[i] = dsp::write_sample(out[0] * mix + x_left * (1.0 - mix));
        right[i] = dsp::write_sample(out[1] * mix + x_right * (1.0 - mix));
    }
}

bool ReverbKernel::take_over(Kernel& old) {
    ReverbKernel* previous = same_type_as<ReverbKernel>(old);
    if (previous == nullptr) return false;
    const float own_mix = state_.mix.target();
    std::swap(state_, previous->state_);
    // The tail goes on from where the old reverb was; the mix glides from
    // its value there to this reverb's own.
    state_.mix = dsp::Ramp(state_.mix.current(), state_.mix.length());
    state_.mix.set_target(own_mix);
    compute_coefficients();
    return true;
}

TypeIdentity ReverbKernel::as_any() const { return typeid(ReverbKernel); }

}  // namespace morvalet::devices
