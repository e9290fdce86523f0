#include "dsp/analysis/tonal_stretch.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "dsp/analysis/complex_fft.hpp"
#include "dsp/sample.hpp"

namespace morvalet::stretch {
namespace {

using Complex = std::complex<double>;

// Plain products: the library's operator* also mends infinities, which these
// finite values never need, and costs a call per product.
inline Complex mul(Complex a, Complex b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
inline Complex mul_conj(Complex a, Complex b) {  // a × conj(b)
    return {a.real() * b.real() + a.imag() * b.imag(), a.imag() * b.real() - a.real() * b.imag()};
}
inline double norm(Complex a) { return a.real() * a.real() + a.imag() * a.imag(); }

// The modified Bessel function of the first kind and order 0, from its power
// series: at most 40 terms, stopping once a term is below 1e-16 of the sum.
double bessel_i0(double z) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k <= 40; ++k) {
        term *= (z / 2.0) / k;
        const double squared = term * term;
        sum += squared;
        if (squared < 1e-16 * sum) break;
    }
    return sum;
}

std::int64_t ceil_div(std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// A 32-bit xorshift generator; u in [0, 1).
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) * 0x1p-32;
    }

private:
    std::uint32_t state_ = 0x5157EE7Cu;
};

// The frame geometry and the odd-frequency transform of zero-phase frames:
// bins centred at (k + ½) × rate / N. A real frame of N samples has N / 2
// independent such bins, computed with one complex transform of N / 2 points:
// the even and odd samples travel as the real and imaginary parts.
class OddTransform {
public:
    OddTransform(std::int64_t length, std::int64_t n, ComplexFft fft)
        : length_(length), n_(n), fft_(std::move(fft)) {
        const std::int64_t m = n / 2;
        pre_.resize(static_cast<std::size_t>(m));
        post_.resize(static_cast<std::size_t>(m));
        frame_.assign(static_cast<std::size_t>(n), 0.0);
        for (std::int64_t j = 0; j < m; ++j) {
            pre_[j] = std::polar(
                1.0, -std::numbers::pi * static_cast<double>(j) / static_cast<double>(m));
            post_[j] = std::polar(
                1.0, -std::numbers::pi * (static_cast<double>(j) + 0.5) / static_cast<double>(m));
        }
    }

    std::vector<double> window;
    std::int64_t centre = 0;

    // X[k] = Σ z[n] · e^(−2πi·(k + ½)·n / N) of the windowed frame of
    // `channel` centred at `position`, the window's centre at z[0] and the
    // part before it wrapped to the end, negated.
    void analyse_frame(std::span<const float> channel, std::int64_t position,
                       std::span<Complex> out) {
        std::fill(frame_.begin(), frame_.end(), 0.0);
        const auto count = static_cast<std::int64_t>(channel.size());
        for (std::int64_t i = 0; i < length_; ++i) {
            const std::int64_t at = position - centre + i;
            if (at < 0 || at >= count) continue;
            const double v = dsp::read_sample(channel[static_cast<std::size_t>(at)]) * window[i];
            if (i >= centre)
                frame_[i - centre] = v;
            else
                frame_[n_ - centre + i] = -v;
        }
        const std::int64_t m = n_ / 2;
        auto buffer = fft_.buffer();
        for (std::int64_t j = 0; j < m; ++j)
            buffer[j] = mul(Complex(frame_[2 * j], frame_[2 * j + 1]), pre_[j]);
        fft_.forward();
        for (std::int64_t k = 0; k < m; ++k) {
            const Complex c = buffer[k];
            const Complex mirror = std::conj(buffer[m - 1 - k]);
            const Complex even = 0.5 * (c + mirror);
            const Complex odd_times_i = 0.5 * (c - mirror);  // i × (odd half's spectrum)
            out[k] = even + mul(post_[k], Complex(odd_times_i.imag(), -odd_times_i.real()));
        }
    }

    // The exact inverse: y[n] = (2 / N) × Re(Σ Y[k] · e^(+2πi·(k + ½)·n / N)),
    // n = 0 … N − 1, left in frame().
    void synthesise(std::span<const Complex> spectrum) {
        const std::int64_t m = n_ / 2;
        auto buffer = fft_.buffer();
        for (std::int64_t k = 0; k < m; ++k) {
            const Complex y = spectrum[k];
            const Complex mirror = std::conj(spectrum[m - 1 - k]);
            const Complex even = 0.5 * (y + mirror);
            const Complex odd = 0.5 * mul_conj(y - mirror, post_[k]);
            buffer[k] = even + Complex(-odd.imag(), odd.real());
        }
        fft_.inverse();
        const double scale = 1.0 / static_cast<double>(m);
        for (std::int64_t j = 0; j < m; ++j) {
            const Complex pair = mul_conj(buffer[j], pre_[j]) * scale;
            frame_[2 * j] = pair.real();
            frame_[2 * j + 1] = pair.imag();
        }
    }

    std::span<const double> frame() const { return frame_; }

private:
    std::int64_t length_;
    std::int64_t n_;
    ComplexFft fft_;
    std::vector<Complex> pre_;   // e^(−iπ·j / M)
    std::vector<Complex> post_;  // e^(−iπ·(k + ½) / M)
    std::vector<double> frame_;
};

// The Kaiser window of `length` whose shape follows the overlap, scaled so
// that the squares of the overlapping windows sum to 1.
std::vector<double> overlap_window(std::int64_t length, std::int64_t hop) {
    const double r = static_cast<double>(length) / static_cast<double>(hop);
    const double a =
        std::max(r + 8.0 / ((r + 3.0) * (r + 3.0)) + 0.25 * std::max(3.0 - r, 0.0), 2.0);
    const double beta = std::numbers::pi * std::sqrt((a / 2.0) * (a / 2.0) - 1.0);
    const double i0_beta = bessel_i0(beta);
    std::vector<double> w(static_cast<std::size_t>(length), 0.0);
    for (std::int64_t i = 0; i < length; ++i) {
        const double x =
            static_cast<double>(2 * i + (length % 2)) / static_cast<double>(length) - 1.0;
        if (std::fabs(x) < 1.0) w[i] = bessel_i0(beta * std::sqrt(1.0 - x * x)) / i0_beta;
    }
    for (std::int64_t m = 0; m < std::min(length, hop); ++m) {
        double s = 0.0;
        for (std::int64_t j = m; j < length; j += hop) s += w[j] * w[j];
        if (s > 0.0) {
            const double scale = 1.0 / std::sqrt(s);
            for (std::int64_t j = m; j < length; j += hop) w[j] *= scale;
        }
    }
    return w;
}

// The index of the largest window value: the middle unless a strictly
// larger value lies elsewhere.
std::int64_t window_centre(const std::vector<double>& w) {
    std::size_t best = w.size() / 2;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] > w[best]) best = i;
    return static_cast<std::int64_t>(best);
}

// The value of `values` (0 outside) at bin index i, where i may lie anywhere.
template <class T>
T at_bin(std::span<const T> values, double i) {
    if (!(i >= 0.0) || i >= static_cast<double>(values.size())) return T{};
    return values[static_cast<std::size_t>(i)];
}

struct ChannelState {
    std::vector<Complex> now, previous, output, interpolated_now;
    std::vector<double> power, interpolated_power;
    explicit ChannelState(std::size_t bins)
        : now(bins),
          previous(bins),
          output(bins),
          interpolated_now(bins),
          power(bins, 0.0),
          interpolated_power(bins, 0.0) {}
};

// For every output bin, where its content comes from and how its power scales.
struct BinMapping {
    std::vector<double> source;
    std::vector<double> gain;
};

// Moves spectral peaks of the channels' summed power: multiplied by `pitch`
// below the limit frequency, shifted by a constant above it, the bins between
// peaks warped smoothly. Without peaks the mapping stays as it was.
struct PeakScratch {
    std::vector<double> sum, envelope, old_places, new_places;
};

void map_bins(std::vector<ChannelState>& states, double pitch, double limit, std::int64_t n,
              std::int64_t hop, PeakScratch& scratch, BinMapping& mapping) {
    std::vector<double>& sum = scratch.sum;
    std::vector<double>& envelope = scratch.envelope;
    const auto bins = static_cast<std::int64_t>(sum.size());
    std::fill(sum.begin(), sum.end(), 0.0);
    for (auto& state : states)
        for (std::int64_t k = 0; k < bins; ++k) sum[k] += state.power[k];

    const double g = 1.0 / (0.5 * static_cast<double>(n) / static_cast<double>(hop) + 1.0);
    envelope = sum;
    double s = 0.0;
    for (int pass = 0; pass < 4; ++pass) {
        if (pass % 2 == 0) {
            for (std::int64_t k = bins - 1; k >= 0; --k)
                envelope[k] = s = s + g * (envelope[k] - s);
        } else {
            for (std::int64_t k = 0; k < bins; ++k) envelope[k] = s = s + g * (envelope[k] - s);
        }
    }

    std::vector<double>& old_places = scratch.old_places;
    std::vector<double>& new_places = scratch.new_places;
    old_places.clear();
    new_places.clear();
    const double size = static_cast<double>(n);
    for (std::int64_t k = 0; k < bins;) {
        if (!(sum[k] > envelope[k])) {
            ++k;
            continue;
        }
        double weighted = 0.0;
        double total = 0.0;
        for (; k < bins && sum[k] > envelope[k]; ++k) {
            weighted += static_cast<double>(k) * sum[k];
            total += sum[k];
        }
        const double q = weighted / total;
        const double phi = (q + 0.5) / size;
        const double moved = phi > limit ? phi + (pitch - 1.0) * limit : phi * pitch;
        old_places.push_back(q);
        new_places.push_back(moved * size - 0.5);
    }
    if (old_places.empty()) return;

    // Bin indices from places, kept within 0 … bins.
    const auto clamp_bin = [bins](double place) {
        if (!(place > 0.0)) return std::int64_t{0};
        return place >= static_cast<double>(bins) ? bins : static_cast<std::int64_t>(place);
    };
    const std::size_t last = old_places.size() - 1;
    for (std::int64_t k = 0; k < clamp_bin(std::ceil(new_places[0])); ++k) {
        mapping.source[k] = static_cast<double>(k) + (old_places[0] - new_places[0]);
        mapping.gain[k] = 1.0;
    }
    for (std::size_t j = 0; j < last; ++j) {
        const double from = new_places[j];
        const double to = new_places[j + 1];
        const double delta = old_places[j] - from;
        const double delta_next = old_places[j + 1] - to;
        for (std::int64_t k = clamp_bin(std::ceil(from)); k < clamp_bin(std::ceil(to)); ++k) {
            const double u = (static_cast<double>(k) - from) / (to - from);
            mapping.source[k] =
                static_cast<double>(k) + delta + (3.0 - 2.0 * u) * u * u * (delta_next - delta);
            mapping.gain[k] = 1.0 + 6.0 * u * (1.0 - u) * (delta_next - delta) / (to - from);
        }
    }
    for (std::int64_t k = clamp_bin(new_places[last]); k < bins; ++k) {
        mapping.source[k] = static_cast<double>(k) + (old_places[last] - new_places[last]);
        mapping.gain[k] = 1.0;
    }
}

}  // namespace

Complex interpolate_bin(std::span<const Complex> spectrum, double position) {
    const double i = std::floor(position);
    const Complex low = at_bin(spectrum, i);
    const Complex high = at_bin(spectrum, i + 1.0);
    return low + (position - i) * (high - low);
}

std::optional<std::vector<std::vector<float>>> stretch_tonal(
    std::span<const std::span<const float>> channels, std::uint32_t sample_rate,
    std::uint64_t out_len, double pitch, const Progress& progress) {
    if (channels.empty() || out_len == 0)
        return std::vector<std::vector<float>>(channels.size(), std::vector<float>(out_len, 0.0f));
    const double rate = static_cast<double>(sample_rate);
    const auto hop = std::max<std::int64_t>(static_cast<std::int64_t>(0.03 * rate), 2);
    const auto length = std::max<std::int64_t>(static_cast<std::int64_t>(0.12 * rate), 8);
    const auto n = static_cast<std::int64_t>(std::bit_ceil(static_cast<std::uint64_t>(length)));
    const std::int64_t bins = n / 2;
    // Planned before anything of the window's size is allocated.
    auto fft = plan_complex_fft(static_cast<std::uint64_t>(bins));
    if (!fft) return std::nullopt;
    const std::int64_t lobe =
        std::max<std::int64_t>(std::llround(static_cast<double>(n) / static_cast<double>(hop)), 1);
    const double limit = 8000.0 / rate / std::sqrt(pitch);
    const bool transposing = !(std::fabs(pitch - 1.0) <= 0x1p-52);

    OddTransform transform(length, n, std::move(*fft));
    transform.window = overlap_window(length, hop);
    transform.centre = window_centre(transform.window);
    const std::vector<double>& w = transform.window;
    const std::int64_t c = transform.centre;

    // e^(iθ[k]): the advance of bin k's centre frequency over one hop.
    std::vector<Complex> advance(static_cast<std::size_t>(bins));
    for (std::int64_t k = 0; k < bins; ++k)
        advance[k] = std::polar(1.0, 2.0 * std::numbers::pi * (static_cast<double>(k) + 0.5) *
                                         static_cast<double>(hop) / static_cast<double>(n));

    const auto len = static_cast<double>(channels[0].size());
    const auto out_length = static_cast<std::int64_t>(out_len);
    const std::int64_t first = -ceil_div(length - c, hop);
    const std::int64_t last = ceil_div(out_length + c, hop);
    const std::size_t channel_count = channels.size();
    // Frame f adds into [base(f), base(f) + length) of the overlap-add, and
    // base grows by a hop a frame. Only that span is held, in doubles, with
    // the window sum beside it; every index before it is final and moves
    // into the result, divided by its window sum, as soon as the next frame
    // starts beyond it. The sums are the same, added in the same order, as
    // over a whole-length buffer.
    const auto start = hop * (-first) + c;  // the overlap-add index of output sample 0
    std::vector<std::vector<float>> result(channel_count, std::vector<float>(out_len));
    const auto span_length = static_cast<std::size_t>(length);
    std::vector<std::vector<double>> accumulators(channel_count, std::vector<double>(span_length, 0.0));
    std::vector<double> window_sum(span_length, 0.0);
    std::int64_t span_start = 0;  // the overlap-add index of the span's first value
    const auto settle = [&](std::int64_t until) {
        if (until <= span_start) return;
        const auto moved = static_cast<std::size_t>(std::min<std::int64_t>(until - span_start, length));
        for (std::size_t k = 0; k < moved; ++k) {
            const std::int64_t j = span_start + static_cast<std::int64_t>(k) - start;
            if (j < 0 || static_cast<std::uint64_t>(j) >= out_len) continue;
            const double sum = window_sum[k];
            for (std::size_t ch = 0; ch < channel_count; ++ch)
                result[ch][static_cast<std::size_t>(j)] =
                    sum > 1e-9 ? dsp::write_sample(accumulators[ch][k] / sum) : 0.0f;
        }
        const auto shift = [moved](std::vector<double>& values) {
            std::copy(values.begin() + static_cast<std::ptrdiff_t>(moved), values.end(), values.begin());
            std::fill(values.end() - static_cast<std::ptrdiff_t>(moved), values.end(), 0.0);
        };
        for (std::vector<double>& acc : accumulators) shift(acc);
        shift(window_sum);
        span_start = std::max(span_start + static_cast<std::int64_t>(moved), until);
    };

    std::vector<ChannelState> states(channel_count, ChannelState(static_cast<std::size_t>(bins)));
    BinMapping mapping{std::vector<double>(static_cast<std::size_t>(bins), 0.0),
                       std::vector<double>(static_cast<std::size_t>(bins), 1.0)};
    if (!transposing)
        for (std::int64_t k = 0; k < bins; ++k) mapping.source[k] = static_cast<double>(k);
    PeakScratch scratch;
    scratch.sum.resize(static_cast<std::size_t>(bins));
    scratch.envelope.resize(static_cast<std::size_t>(bins));
    Noise noise;

    const auto input_centre = [&](std::int64_t f) {
        return static_cast<std::int64_t>(
            std::round(static_cast<double>(hop) * static_cast<double>(f) * len /
                       static_cast<double>(out_length)));
    };

    for (std::int64_t f = first; f <= last; ++f) {
        if ((f - first) % 16 == 0 && progress &&
            !progress(progress_value(static_cast<double>(f - first),
                                     static_cast<double>(last - first + 1))))
            return std::nullopt;

        const std::int64_t p = input_centre(f);
        const std::int64_t p1 = input_centre(f - 1);
        const double s = std::max(
            static_cast<double>(hop) / static_cast<double>(std::max<std::int64_t>(p - p1, 1)), 0.5);

        // Two analyses one hop apart in the input: the phase advance is
        // always measured over exactly the synthesis hop.
        for (std::size_t ch = 0; ch < channel_count; ++ch) {
            ChannelState& state = states[ch];
            transform.analyse_frame(channels[ch], p - hop, state.previous);
            transform.analyse_frame(channels[ch], p, state.now);
            for (std::int64_t k = 0; k < bins; ++k) {
                state.previous[k] = mul(state.previous[k], advance[k]);
                state.output[k] = mul(state.output[k], advance[k]);
                state.power[k] = norm(state.now[k]);
            }
        }
        if (transposing) map_bins(states, pitch, limit, n, hop, scratch, mapping);

        // Each output bin read at its source, its phase advanced by the
        // measured one.
        for (ChannelState& state : states) {
            const std::span<const double> power(state.power);
            const std::span<const Complex> now(state.now);
            const std::span<const Complex> previous(state.previous);
            for (std::int64_t k = 0; k < bins; ++k) {
                const double x = mapping.source[k];
                const double i = std::floor(x);
                const double t = x - i;
                const double p0 = at_bin(power, i);
                const double power_here =
                    std::max(mapping.gain[k], 0.0) * (p0 + t * (at_bin(power, i + 1.0) - p0));
                const Complex a = interpolate_bin(now, x);
                const Complex b = interpolate_bin(previous, x);
                const double scale =
                    1.0 / (std::max(state.interpolated_power[k], power_here) + 1e-15);
                state.output[k] = mul(state.output[k], mul_conj(a, b)) * scale;
                state.interpolated_now[k] = a;
                state.interpolated_power[k] = power_here;
            }
        }

        // Vertical coherence from the loudest channel of each bin; the other
        // channels keep their phase differences to it.
        const auto offset = [&] {
            return s > 2.0 ? noise.next() * (2.0 * s - 4.0) + (4.0 - s) : s;
        };
        for (std::int64_t k = 0; k < bins; ++k) {
            std::size_t row = 0;
            for (std::size_t ch = 1; ch < channel_count; ++ch)
                if (states[ch].interpolated_power[k] > states[row].interpolated_power[k]) row = ch;
            ChannelState& r = states[row];
            const std::span<const Complex> row_now(r.now);
            const Complex a_k = r.interpolated_now[k];
            const double x_k = mapping.source[k];
            const double d = k >= 1 ? offset() : 0.0;
            const double e = k + 1 < bins ? offset() : 0.0;
            const double dl = static_cast<double>(lobe);

            Complex predicted(0.0, 0.0);
            if (k >= 1)
                predicted += mul(r.output[k - 1], mul_conj(a_k, interpolate_bin(row_now, x_k - d)));
            if (k >= lobe)
                predicted +=
                    mul(r.output[k - lobe], mul_conj(a_k, interpolate_bin(row_now, x_k - d * dl)));
            if (k + 1 < bins) {
                const Complex above = mul_conj(r.interpolated_now[k + 1],
                                               interpolate_bin(row_now, mapping.source[k + 1] - e));
                predicted += mul_conj(r.output[k + 1], above);
            }
            if (k + lobe < bins) {
                const Complex above =
                    mul_conj(r.interpolated_now[k + lobe],
                             interpolate_bin(row_now, mapping.source[k + lobe] - e * dl));
                predicted += mul_conj(r.output[k + lobe], above);
            }

            const double p_k = r.interpolated_power[k];
            const double w2 = norm(predicted);
            r.output[k] = w2 > 1e-15 ? predicted * std::sqrt(p_k / w2)
                                     : a_k * std::sqrt(p_k / (norm(a_k) + 1e-15));
            for (std::size_t ch = 0; ch < channel_count; ++ch) {
                if (ch == row) continue;
                ChannelState& other = states[ch];
                const Complex a_c = other.interpolated_now[k];
                const Complex q = mul(mul_conj(a_c, a_k), r.output[k]);
                const double q2 = norm(q);
                const double p_c = other.interpolated_power[k];
                other.output[k] = q2 > 1e-15 ? q * std::sqrt(p_c / q2)
                                             : a_c * std::sqrt(p_c / (norm(a_c) + 1e-15));
            }
        }

        // Overlap-add; the window sum divides it out as samples settle.
        const std::int64_t base = hop * (f - first);
        settle(base);
        const auto offset_in_span = static_cast<std::size_t>(base - span_start);
        for (std::size_t ch = 0; ch < channel_count; ++ch) {
            transform.synthesise(states[ch].output);
            const std::span<const double> y = transform.frame();
            double* acc = accumulators[ch].data() + offset_in_span;
            for (std::int64_t i = 0; i < length; ++i) {
                const double v = i >= c ? y[i - c] : -y[n - c + i];
                acc[i] += v * w[i];
            }
        }
        double* sums = window_sum.data() + offset_in_span;
        for (std::int64_t i = 0; i < length; ++i) sums[i] += w[i] * w[i];
    }
    settle(span_start + length);
    return result;
}

}  // namespace morvalet::stretch
