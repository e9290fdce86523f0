/*
 * Runs a set of filter bands, each kept in a slot with ramps for log2 frequency, gain, Q and a
 * dry/wet mix. set_band installs a change at once when the band is silent, glides toward it when
 * the filter kind stays the same, or fades out, swaps and fades back in. A gliding band has its
 * coefficients redesigned on a fixed grid of samples. process skips a silent block when every band
 * is at rest, groups settled bands into an SSE cascade, and runs gliding or fading bands sample by
 * sample. The kernel adds a table of five parameters per band, and the response functions report
 * each requested design in dB.
 */
#include "devices/equaliser.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "dsp/sample.hpp"

namespace morvalet::devices::equalizer {

namespace {

// Each ramp of a slot takes this long; dsp::ramp_length turns it into a number of samples at the
// engine's rate.
constexpr double ramp_seconds = 0.02;
// This is 1/√2, the fixed Q given to design for both cut shapes. The band's width is ignored for
// cuts.
constexpr double cut_q = 0.7071067811865476;
// Coefficients follow a gliding band on this grid of samples.
constexpr std::uint64_t redesign_interval = 8;

// Works on the section kind stored in a request, whereas the overload below works on a user-facing
// shape.
bool is_cut(std::uint8_t kind) {
    return kind == static_cast<std::uint8_t>(SectionKind::high_pass) ||
           kind == static_cast<std::uint8_t>(SectionKind::low_pass);
}

bool is_cut(Shape shape) { return shape == Shape::low_cut || shape == Shape::high_cut; }

// Shape to section kind and order: the cuts are fourth-order Butterworth
// filters in two sections.
std::pair<SectionKind, std::uint8_t> section_of(Shape shape) {
    // Bells and shelves use order 0. The two cuts use order 1, which design turns into two
    // sections.
    switch (shape) {
        case Shape::bell:
            return {SectionKind::peak, 0};
        case Shape::low_shelf:
            return {SectionKind::low_shelf, 0};
        case Shape::high_shelf:
            return {SectionKind::high_shelf, 0};
        case Shape::low_cut:
            return {SectionKind::high_pass, 1};
        case Shape::high_cut:
            return {SectionKind::low_pass, 1};
    }
    // A value outside Shape falls back to a bell.
    return {SectionKind::peak, 0};
}

BandRequest request_of(const EqualizerBandSettings& band) {
    const Shape shape = static_cast<Shape>(band.shape);
    const auto [kind, order] = section_of(shape);
    // Gain is passed for cuts too, where the shown code does not use it for choosing or checking.
    return {band.frequency, is_cut(shape) ? cut_q : q_of_width(band.width), band.gain,
            static_cast<std::uint8_t>(kind), order};
}

// Inclusive limits, with a NaN refused: for example, a Q of 0.1 passes and 0.09 fails.
bool q_in_range(double q) { return q >= 0.1 && q <= 40.0; }

// Transposed direct-form sections in series: the output of each section is the input of the next.
// Only the first design.count memory pairs are touched.
double run_sections(const Design& design, std::array<std::array<double, 2>, max_sections>& memories,
                    double x) {
    double y = x;
    for (std::size_t i = 0; i < design.count; ++i) {
        const Section& s = design.sections[i];
        std::array<double, 2>& m = memories[i];
        const double out = s.b0 * y + m[0];
        m[0] = dsp::flush_tiny(s.b1 * y - s.a1 * out + m[1]);
        m[1] = dsp::flush_tiny(s.b2 * y - s.a2 * out);
        y = out;
    }
    return y;
}

// Checks every memory of both channels, including section slots beyond design.count. These are
// cleared together by install and by the fade-out path.
bool memories_silent(const BandSlot& slot) {
    for (const auto& channel : slot.memories)
        for (const auto& section : channel)
            if (section[0] != 0.0 || section[1] != 0.0) return false;
    return true;
}

// A settled band whose sections all pass their input (a bell or shelf at
// 0 dB) and whose memories are clear. Running it only turns values that are
// not finite into 0 and −0 into +0 (y = 1·x + 0), and its memories stay
// clear, so that is all it needs.
bool passes_unchanged(const BandSlot& slot) {
    // A band with no sections is not a pass, so a settled one goes to the cascade instead.
    if (slot.design.count == 0) return false;
    for (std::size_t i = 0; i < slot.design.count; ++i) {
        const Section& s = slot.design.sections[i];
        if (s.b0 != 1.0 || s.b1 != 0.0 || s.b2 != 0.0 || s.a1 != 0.0 || s.a2 != 0.0) return false;
    }
    return memories_silent(slot);
}

// What a band that passes its input does to a block: finite values
// unchanged but for −0, which becomes +0; anything else 0.
void pass_samples(std::span<float> samples) {
    for (float& x : samples) {
        const auto bits = std::bit_cast<std::uint32_t>(x);
        // An exponent field of all ones means ±inf or NaN, which becomes 0. Adding +0 turns −0
        // into +0 and leaves every other finite value unchanged.
        x = (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : x + 0.0f;
    }
}

// Both channels of a section's state side by side, left in the low half.
__m128d flush_tiny(__m128d state) {
    // Clearing the sign bit gives each lane's magnitude. Magnitudes below 1e-25, for example
    // 3e-26, become +0.
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), state);
    // Not below the limit keeps the value, as the scalar form keeps a NaN.
    return _mm_and_pd(state, _mm_cmpnlt_pd(magnitude, _mm_set1_pd(1e-25)));
}

// A sample pair as the next band reads what this band wrote: narrowed to
// 32 bits and 0 where that is not finite.
__m128d through_float(__m128d value) {
    // Narrowing overflows a value such as 1e40 to inf. The compare is false for inf and NaN, so
    // those lanes become 0, as in the scalar path between bands.
    const __m128d narrowed = _mm_cvtps_pd(_mm_cvtpd_ps(value));
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), narrowed);
    return _mm_and_pd(narrowed, _mm_cmple_pd(magnitude, _mm_set1_pd(std::numeric_limits<float>::max())));
}

// Settled bands run one after another over a block, both channels of each
// section in one vector and every band's sections in one pass per frame, so
// a frame's later sections overlap the next frame's earlier ones. The
// arithmetic is the scalar form's, operation for operation, and each band's
// output is narrowed to 32 bits before the next band reads it, as when the
// bands run one by one.
class SettledCascade {
public:
    // Stores pointers only, so each added slot must stay alive until run.
    void add(BandSlot& slot) { slots_[count_++] = &slot; }
    bool empty() const { return count_ == 0; }

    void run(std::span<float> left, std::span<float> right) {
        struct Lane {
            __m128d b0, b1, b2, a1, a2, m0, m1;
        };
        // Holds room for every slot's full set of sections. ends[k] is one past the last lane of
        // the k-th added band.
        std::array<Lane, slot_count * max_sections> lanes;
        std::array<std::size_t, slot_count> ends{};
        std::size_t used = 0;
        for (std::size_t k = 0; k < count_; ++k) {
            const BandSlot& slot = *slots_[k];
            for (std::size_t i = 0; i < slot.design.count; ++i) {
                const Section& s = slot.design.sections[i];
                // _mm_set_pd takes its high lane first, so the right channel's memory goes high
                // and the left's goes low.
                lanes[used++] = {_mm_set1_pd(s.b0), _mm_set1_pd(s.b1), _mm_set1_pd(s.b2),
                                 _mm_set1_pd(s.a1), _mm_set1_pd(s.a2),
                                 _mm_set_pd(slot.memories[1][i][0], slot.memories[0][i][0]),
                                 _mm_set_pd(slot.memories[1][i][1], slot.memories[0][i][1])};
            }
            ends[k] = used;
        }
        for (std::size_t f = 0; f < left.size(); ++f) {
            __m128d y = _mm_set_pd(dsp::read_sample(right[f]), dsp::read_sample(left[f]));
            std::size_t lane = 0;
            for (std::size_t k = 0; k < count_; ++k) {
                // Between bands the pair is narrowed through 32 bits, matching what the next band
                // would read from the block.
                if (k > 0) y = through_float(y);
                for (; lane < ends[k]; ++lane) {
                    Lane& l = lanes[lane];
                    const __m128d out = _mm_add_pd(_mm_mul_pd(l.b0, y), l.m0);
                    l.m0 = flush_tiny(_mm_add_pd(_mm_sub_pd(_mm_mul_pd(l.b1, y), _mm_mul_pd(l.a1, out)), l.m1));
                    l.m1 = flush_tiny(_mm_sub_pd(_mm_mul_pd(l.b2, y), _mm_mul_pd(l.a2, out)));
                    y = out;
                }
            }
            // The low lane is the left channel. unpackhi moves the high lane down to give the
            // right channel.
            left[f] = dsp::write_sample(_mm_cvtsd_f64(y));
            right[f] = dsp::write_sample(_mm_cvtsd_f64(_mm_unpackhi_pd(y, y)));
        }
        // Writes the lanes' memories back into their slots in the same order they were loaded, so
        // later blocks and the scalar path continue from them.
        std::size_t lane = 0;
        for (std::size_t k = 0; k < count_; ++k) {
            BandSlot& slot = *slots_[k];
            for (std::size_t i = 0; i < slot.design.count; ++i, ++lane) {
                alignas(16) double m0[2], m1[2];
                _mm_store_pd(m0, lanes[lane].m0);
                _mm_store_pd(m1, lanes[lane].m1);
                for (std::size_t c = 0; c < 2; ++c) {
                    slot.memories[c][i][0] = m0[c];
                    slot.memories[c][i][1] = m1[c];
                }
            }
        }
        // Emptied after each run, so one cascade can collect the next group of settled bands.
        count_ = 0;
    }

private:
    std::array<BandSlot*, slot_count> slots_{};
    std::size_t count_ = 0;
};

}  // namespace

// Every band starts faded out (mix 0), with all four ramps sharing one length.
EqualizerEngine::EqualizerEngine(std::uint32_t rate) : rate_(rate) {
    const std::uint32_t length = dsp::ramp_length(ramp_seconds, rate);
    for (BandSlot& slot : slots_) {
        slot.log2_frequency = dsp::Ramp(0.0f, length);
        slot.gain = dsp::Ramp(0.0f, length);
        slot.q = dsp::Ramp(0.0f, length);
        slot.mix = dsp::Ramp(0.0f, length);
    }
}

// Checks every band, even one that is off. Each comparison is negated so that a NaN frequency
// fails. At 48000 Hz the frequency limit is 23520 Hz.
bool EqualizerEngine::valid(const EqualizerSettings& settings, double rate) {
    for (const EqualizerBandSettings& band : settings.bands) {
        if (band.shape > static_cast<std::uint32_t>(Shape::high_cut)) return false;
        if (!(band.frequency <= 0.49 * rate)) return false;
        if (!is_cut(static_cast<Shape>(band.shape)) && !q_in_range(q_of_width(band.width)))
            return false;
    }
    return true;
}

// An off band is sent a default request. A refused request is ignored, so that band keeps whatever
// it had before.
void EqualizerEngine::apply(const EqualizerSettings& settings) {
    for (std::size_t b = 0; b < band_count; ++b) {
        const EqualizerBandSettings& band = settings.bands[b];
        (void)set_band(b, band.on ? request_of(band) : BandRequest{});
    }
}

// Returns false for a refused request and leaves the slot untouched. Turning a band off only fades
// it out; its design and memories stay until the fade ends.
bool EqualizerEngine::set_band(std::size_t index, const BandRequest& request) {
    BandSlot& slot = slots_[index];
    if (request.kind == kind_off) {
        slot.requested.kind = kind_off;
        slot.pending.kind = kind_off;
        slot.mix.set_target(0.0f);
        return true;
    }
    // The tests are negated so that a NaN frequency or gain is refused. The range is 10 Hz to
    // 0.49·rate, with at most 30 dB of gain either way.
    if (!(request.frequency >= 10.0 && request.frequency <= 0.49 * rate_) ||
        !(std::fabs(request.gain) <= 30.0)) {
        return false;
    }
    slot.requested = request;
    // A band that is silent and at rest can change at once without a click: install, then fade in.
    if (slot.mix.current() <= 0.0f && slot.mix.is_idle()) {
        install(slot, request);
        slot.mix.set_target(1.0f);
    } else if (request.kind != slot.design_kind ||
               (is_cut(request.kind) && request.order != slot.design_order)) {
        // A new shape cannot glide from the old one: fade out, swap, fade in.
        slot.pending = request;
        slot.mix.set_target(0.0f);
    } else {
        // Any pending swap is dropped. The ramps carry the band to the new values, and process
        // redesigns the band while ramping is true.
        slot.pending.kind = kind_off;
        slot.log2_frequency.set_target(static_cast<float>(std::log2(request.frequency)));
        slot.gain.set_target(request.gain);
        slot.q.set_target(static_cast<float>(request.q));
        slot.ramping = true;
        slot.mix.set_target(1.0f);
    }
    return true;
}

// Jumps the band straight to `request`: settled ramps, a fresh design and cleared memories. The
// mix is left to the caller.
void EqualizerEngine::install(BandSlot& slot, const BandRequest& request) {
    slot.design_kind = request.kind;
    slot.design_order = request.order;
    slot.log2_frequency.set_target(static_cast<float>(std::log2(request.frequency)));
    slot.gain.set_target(request.gain);
    slot.q.set_target(static_cast<float>(request.q));
    slot.log2_frequency.settle();
    slot.gain.settle();
    slot.q.settle();
    slot.design = design(static_cast<SectionKind>(request.kind), request.order, rate_,
                         request.frequency, request.gain, request.q);
    slot.memories = {};
    slot.ramping = false;
    slot.pending.kind = kind_off;
}

// Moves every band to its final condition with no fade: a requested band is installed at full mix,
// and any other band is silenced. Pending swaps are dropped.
void EqualizerEngine::reset() {
    for (BandSlot& slot : slots_) {
        slot.pending.kind = kind_off;
        if (slot.requested.kind != kind_off) {
            install(slot, slot.requested);
            slot.mix.set_target(1.0f);
        } else {
            slot.mix.set_target(0.0f);
            slot.memories = {};
            slot.ramping = false;
        }
        slot.mix.settle();
    }
}

// True when no band can change or hold any signal. Each band is either fully out with nothing
// pending, or fully in, not gliding, and with zero memories.
bool EqualizerEngine::idle() const {
    return std::all_of(slots_.begin(), slots_.end(), [](const BandSlot& slot) {
        const bool faded_out =
            slot.pending.kind == kind_off && slot.mix.is_idle() && slot.mix.current() <= 0.0f;
        const bool settled_on = slot.mix.current() >= 1.0f && slot.mix.is_idle() && !slot.ramping &&
                                memories_silent(slot);
        return faded_out || settled_on;
    });
}

void EqualizerEngine::process(std::span<float> left, std::span<float> right) {
    const std::size_t n = std::min(left.size(), right.size());
    // −0 compares equal to 0, so an all −0 block is skipped and left as it is.
    const auto zero = [](float x) { return x == 0.0f; };  // NaN is not zero
    if (idle() && std::all_of(left.begin(), left.begin() + n, zero) &&
        std::all_of(right.begin(), right.begin() + n, zero)) {
        // The counter advances even when work is skipped, keeping the redesign grid tied to
        // absolute sample positions however blocks are split.
        counter_ += n;
        return;
    }
    const std::array<std::span<float>, 2> channels{left.first(n), right.first(n)};
    SettledCascade settled;
    // A band that passes its input has run but left its mark on the block
    // yet: a band after it that reads the block afresh makes that mark moot.
    bool pass_due = false;
    for (BandSlot& slot : slots_) {
        // Skips a band that is out and staying out, with nothing waiting to be installed.
        if (slot.mix.current() <= 0.0f && slot.mix.target() <= 0.0f &&
            slot.pending.kind == kind_off)
            continue;
        if (slot.mix.current() >= 1.0f && slot.mix.is_idle() && !slot.ramping) {
            if (passes_unchanged(slot)) {
                pass_due = true;
            } else {
                // A settled band's output depends neither on the sign of a
                // zero it reads nor on a value it reads as 0.
                settled.add(slot);
                // The settled band reads the block through the cascade, so a pass queued before it
                // no longer needs to run.
                pass_due = false;
            }
            continue;
        }
        // A gliding or fading band mixes its input into its output, so it
        // reads the block exactly as the bands before it left it.
        if (!settled.empty()) settled.run(channels[0], channels[1]);
        if (pass_due) {
            pass_samples(channels[0]);
            pass_samples(channels[1]);
            pass_due = false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (slot.ramping) {
                slot.log2_frequency.next();
                slot.gain.next();
                slot.q.next();
                // Redesigns only at absolute sample indices divisible by 8. If counter_ is 1001,
                // the first redesign in the block is at i = 7.
                if ((counter_ + i) % redesign_interval == 0) {
                    slot.design =
                        design(static_cast<SectionKind>(slot.design_kind), slot.design_order, rate_,
                               std::exp2(static_cast<double>(slot.log2_frequency.current())),
                               slot.gain.current(), slot.q.current());
                    // Cleared only at a redesign, so the last design built uses the settled ramp
                    // values.
                    slot.ramping =
                        !slot.log2_frequency.is_idle() || !slot.gain.is_idle() || !slot.q.is_idle();
                }
            }
            const double m = slot.mix.next();
            for (std::size_t c = 0; c < 2; ++c) {
                const double x = dsp::read_sample(channels[c][i]);
                const double y = run_sections(slot.design, slot.memories[c], x);
                // Blends dry and filtered by the mix. For example, x = 1, y = 0.5 and m = 0.25
                // give 0.875.
                channels[c][i] = dsp::write_sample(x + (y - x) * m);
            }
            // At the end of a fade-out the band either clears its memories or installs the pending
            // request and starts fading in, within the same block.
            if (m <= 0.0 && slot.mix.is_idle()) {
                if (slot.pending.kind == kind_off) {
                    slot.memories = {};
                    slot.ramping = false;
                } else {
                    install(slot, slot.pending);
                    slot.mix.set_target(1.0f);
                }
            }
        }
    }
    // Runs whatever settled bands and deferred pass are still queued after the last gliding band.
    if (!settled.empty()) settled.run(channels[0], channels[1]);
    if (pass_due) {
        pass_samples(channels[0]);
        pass_samples(channels[1]);
    }
    counter_ += n;
}

double EqualizerEngine::slot_response_db(std::size_t index, double frequency) const {
    const BandSlot& slot = slots_[index];
    const double omega = 2.0 * std::numbers::pi * frequency / rate_;
    // An off band, or a frequency whose angle is not finite, adds 0 dB.
    if (slot.requested.kind == kind_off || !std::isfinite(omega)) return 0.0;
    const BandRequest& r = slot.requested;
    // Uses the requested values rather than the current point of a glide, so the reading shows
    // where the band is heading.
    const Design d =
        design(static_cast<SectionKind>(r.kind), r.order, rate_, r.frequency, r.gain, r.q);
    // The squared magnitude is floored at 1e-30, so a reading never drops below −300 dB.
    return 10.0 * std::log10(std::fmax(squared_magnitude(d, omega), 1e-30));
}

// Adds each band's dB to totals, since magnitudes of filters in series multiply. Only the first
// min(frequencies, totals) entries are touched.
void EqualizerEngine::add_response_db(std::span<const double> frequencies, std::span<double> totals) const {
    for (const BandSlot& slot : slots_) {
        if (slot.requested.kind == kind_off) continue;
        const BandRequest& r = slot.requested;
        const Design d =
            design(static_cast<SectionKind>(r.kind), r.order, rate_, r.frequency, r.gain, r.q);
        for (std::size_t i = 0; i < frequencies.size() && i < totals.size(); ++i) {
            const double omega = 2.0 * std::numbers::pi * frequencies[i] / rate_;
            if (!std::isfinite(omega)) continue;
            totals[i] += 10.0 * std::log10(std::fmax(squared_magnitude(d, omega), 1e-30));
        }
    }
}

void response_db(const EqualizerSettings& settings, std::uint32_t rate, std::span<const double> frequencies,
                 std::span<float> out) {
    // A throwaway engine: every band starts out, so each accepted request installs at once.
    EqualizerEngine engine(rate);
    for (std::size_t b = 0; b < band_count; ++b) {
        const EqualizerBandSettings& band = settings.bands[b];
        if (!band.on || band.shape > static_cast<std::uint32_t>(Shape::high_cut)) continue;
        const BandRequest request = request_of(band);
        // Skips a band that valid would refuse. set_band can still refuse an out-of-range
        // frequency or gain, which leaves that band adding nothing.
        if (!is_cut(static_cast<Shape>(band.shape)) && !q_in_range(request.q)) continue;
        (void)engine.set_band(b, request);
    }
    std::vector<double> totals(frequencies.size(), 0.0);
    engine.add_response_db(frequencies, totals);
    for (std::size_t i = 0; i < frequencies.size() && i < out.size(); ++i) out[i] = static_cast<float>(totals[i]);
}

// Runs the span form with one frequency and one output.
float response_db(const EqualizerSettings& settings, std::uint32_t rate, double frequency) {
    float total = 0.0f;
    response_db(settings, rate, std::span<const double>(&frequency, 1), std::span<float>(&total, 1));
    return total;
}

EqualizerKernel::EqualizerKernel(std::uint32_t rate, std::size_t /*max_block*/)
    : EffectKernel({EqualizerSettings{}, rate}, EqualizerEngine(rate)) {
    start();
}

namespace {

using KernelSettings = EqualizerKernelSettings;
using Parameter = EffectParameter<KernelSettings>;

// The five parameters of band `b` (0..5), numbered 401 + 10·b onwards.
template <std::size_t b>
constexpr std::array<Parameter, 5> band_parameters() {
    // Band b takes numbers 401 + 10·b to 405 + 10·b. For example, 434 is band 3's gain and 412 is
    // band 1's shape.
    constexpr std::uint32_t base = 400 + 10 * b;
    return {{
        {base + 1, KernelValueKind::toggle,
         [](KernelSettings& s, const KernelValue& v) { s.equalizer.bands[b].on = v.toggle; }},
        {base + 2, KernelValueKind::choice,
         [](KernelSettings& s, const KernelValue& v) { s.equalizer.bands[b].shape = v.choice; }},
        {base + 3, KernelValueKind::number,
         [](KernelSettings& s, const KernelValue& v) {
             s.equalizer.bands[b].frequency = v.number;
         }},
        {base + 4, KernelValueKind::number,
         [](KernelSettings& s, const KernelValue& v) {
             // Narrowed to float, the precision in which the engine ramps gain.
             s.equalizer.bands[b].gain = static_cast<float>(v.number);
         }},
        {base + 5, KernelValueKind::number,
         [](KernelSettings& s, const KernelValue& v) { s.equalizer.bands[b].width = v.number; }},
    }};
}

// Concatenates the band tables in band order, five entries per band.
template <std::size_t... b>
constexpr std::array<Parameter, 5 * sizeof...(b)> all_parameters(std::index_sequence<b...>) {
    std::array<Parameter, 5 * sizeof...(b)> out{};
    std::size_t at = 0;
    for (const auto& band : {band_parameters<b>()...})
        for (const Parameter& p : band) out[at++] = p;
    return out;
}

// Built at compile time, so parameters() returns a view of fixed storage.
constexpr auto parameter_table = all_parameters(std::make_index_sequence<band_count>{});

}  // namespace

std::span<const EffectParameter<EqualizerKernelSettings>> EqualizerKernel::parameters() {
    return parameter_table;
}

// The kernel's own limits come first, then the engine's checks of shape, Nyquist margin and Q. At
// a rate of 32000 Hz the limit is 15680 Hz, so a 20000 Hz band is refused.
bool EqualizerKernel::valid(const EqualizerKernelSettings& s) {
    for (const EqualizerBandSettings& band : s.equalizer.bands) {
        if (!within(band.frequency, 20.0, 20000.0) || !within(band.gain, -24.0, 24.0) ||
            !within(band.width, 0.1, 4.0)) {
            return false;
        }
    }
    return EqualizerEngine::valid(s.equalizer, s.rate);
}

void EqualizerKernel::process(ProcessContext& context) {
    // The engine processes only min(left, right) frames; any extra frames in the longer span are
    // left as they are.
    state_.process(context.left, context.right);
}

}  // namespace morvalet::devices::equalizer
