// The synthesiser's lanes, written once for every form: included only by
// synth_lanes_portable.cpp, synth_lanes_avx2.cpp and synth_lanes_avx512.cpp,
// each of which first defines `Ops`, the vector operations of its
// instruction set, and is compiled for that set alone. Everything here has
// internal linkage and is forced inline, and nothing here calls an inline
// function of another header, so no code compiled for a wider set can stand
// in for the portable code of another file.
//
// Ops gives: V (n doubles) and M (a mask of n lanes); load, store, set1;
// add, sub, mul, div (through the operators of V where the set has them);
// twice_less(a, b), 2a − b rounded once (2a is exact, so a fused
// multiply-add rounds it as a multiply and a subtraction do); eq, lt, le,
// gt, ge (ordered, as the scalar comparisons); both, either,
// any, bits (one bit per lane, lane 0 lowest) and from_bits; select(m, a,
// b) (a where m is set); magnitude and negate; and for adding to the block, widen
// (n floats to V), narrow (V to n floats) and through_float (V narrowed to
// 32 bits and widened again).
#include <cstddef>
#include <cstdint>

#include "devices/synth_lanes.hpp"

#define MORVALET_SYNTH_LANES [[gnu::always_inline]] inline

namespace morvalet::devices {
namespace {

// The numbers of SynthStage.
constexpr double stage_attack = 1.0, stage_decay = 2.0, stage_sustain = 3.0, stage_release = 4.0,
                 stage_fade = 5.0;

template <class O>
MORVALET_SYNTH_LANES typename O::V flush_tiny(typename O::V v) {
    return O::select(O::lt(O::magnitude(v), O::set1(1e-25)), O::set1(0.0), v);
}

// The envelopes of `groups` registers of lanes, frame by frame; the voices
// whose level crosses the bound of their stage, or whose fixed length runs
// out, are handed to the voice's own code for that frame.
template <class O, std::size_t groups>
MORVALET_SYNTH_LANES void envelope_frames(SynthLaneRun& r) {
    using V = typename O::V;
    using M = typename O::M;
    constexpr std::size_t n = O::n;
    const std::size_t stride = r.stride;
    const V attack_step = O::set1(r.attack_step), sustain = O::set1(r.sustain),
            decay_by = O::set1(r.decay_by), release_by = O::set1(r.release_by),
            fade_step = O::set1(r.fade_step);
    V level[groups], envelope[groups], counter[groups];
    M attack[groups], decay[groups], held[groups], release[groups], fade[groups];
    const auto load_state = [&] {
        for (std::size_t g = 0; g < groups; ++g) {
            level[g] = O::load(r.level + g * n);
            envelope[g] = O::load(r.envelope + g * n);
            counter[g] = O::load(r.counter + g * n);
            const V stage = O::load(r.stage + g * n);
            attack[g] = O::eq(stage, O::set1(stage_attack));
            decay[g] = O::eq(stage, O::set1(stage_decay));
            held[g] = O::eq(stage, O::set1(stage_sustain));
            release[g] = O::eq(stage, O::set1(stage_release));
            fade[g] = O::eq(stage, O::set1(stage_fade));
        }
    };
    const auto save_state = [&] {
        for (std::size_t g = 0; g < groups; ++g) {
            O::store(r.level + g * n, level[g]);
            O::store(r.envelope + g * n, envelope[g]);
            O::store(r.counter + g * n, counter[g]);
        }
    };
    load_state();
    for (std::size_t i = 0; i < r.frames; ++i) {
        if (i == r.next_expiry) [[unlikely]] {
            save_state();
            synth_envelope_expiry(r, i);
            load_state();
        }
        V next_level[groups], next_envelope[groups], amplitude[groups];
        std::uint32_t crossing = 0;
        for (std::size_t g = 0; g < groups; ++g) {
            const V l = level[g], e = envelope[g];
            const V rising = O::add(l, attack_step);
            V lv = O::select(fade[g], O::sub(l, fade_step), l);
            lv = O::select(release[g], O::mul(l, release_by), lv);
            lv = O::select(held[g], sustain, lv);
            lv = O::select(decay[g], O::add(O::mul(O::sub(l, sustain), decay_by), sustain), lv);
            lv = O::select(attack[g], rising, lv);
            V ev = O::select(release[g], O::mul(e, release_by), e);
            ev = O::select(O::either(decay[g], held[g]), O::mul(e, decay_by), ev);
            ev = O::select(attack[g], rising, ev);
            const M crosses = O::either(
                O::either(
                    O::both(attack[g], O::ge(lv, O::set1(1.0))),
                    O::both(decay[g], O::lt(O::magnitude(O::sub(lv, sustain)), O::set1(0.0005)))),
                O::either(O::both(release[g], O::lt(lv, O::set1(0.0001))),
                          O::both(fade[g], O::le(lv, O::set1(0.0)))));
            crossing |= O::bits(crosses) << (g * n);
            next_level[g] = lv;
            next_envelope[g] = ev;
            amplitude[g] = lv;
        }
        if (crossing != 0) [[unlikely]] {
            for (std::size_t g = 0; g < groups; ++g) {
                O::store(r.level + g * n, next_level[g]);
                O::store(r.envelope + g * n, next_envelope[g]);
                O::store(r.counter + g * n, counter[g]);
                O::store(r.amplitude + i * stride + g * n, amplitude[g]);
            }
            synth_envelope_turn(r, i, crossing);
            load_state();
            for (std::size_t g = 0; g < groups; ++g) {
                next_level[g] = level[g];
                next_envelope[g] = envelope[g];
                amplitude[g] = O::load(r.amplitude + i * stride + g * n);
            }
        }
        std::uint32_t due = r.due[i];
        for (std::size_t g = 0; g < groups; ++g) {
            const M sounding = O::either(
                O::either(O::either(attack[g], decay[g]), O::either(held[g], release[g])), fade[g]);
            const V e = flush_tiny<O>(next_envelope[g]);
            const M now_due = O::both(sounding, O::eq(counter[g], O::set1(0.0)));
            due |= O::bits(now_due) << (g * n);
            counter[g] = O::select(now_due, O::set1(7.0), O::sub(counter[g], O::set1(1.0)));
            O::store(r.amplitude + i * stride + g * n, amplitude[g]);
            O::store(r.filter_envelope + i * stride + g * n, e);
            level[g] = next_level[g];
            envelope[g] = e;
        }
        r.due[i] = due;
    }
    save_state();
}

// The correction of a step at the wrap, two samples wide (the voice's
// poly_blep): the quotient is only taken when some lane is next to a wrap.
template <class O>
MORVALET_SYNTH_LANES typename O::V poly_blep(typename O::V phase, typename O::V dt) {
    using V = typename O::V;
    using M = typename O::M;
    const M low = O::lt(phase, dt);
    const M high = O::gt(phase, O::sub(O::set1(1.0), dt));
    if (!O::any(O::either(low, high))) return O::set1(0.0);
    const V t = O::div(O::select(low, phase, O::sub(phase, O::set1(1.0))), dt);
    const V t2 = O::mul(t, t);
    const V twice = O::mul(O::set1(2.0), t);
    const V rising = O::sub(O::sub(twice, t2), O::set1(1.0));
    const V falling = O::add(O::add(t2, twice), O::set1(1.0));
    return O::select(low, rising, O::select(high, falling, O::set1(0.0)));
}

// sine_of_turns in every lane.
template <class O>
MORVALET_SYNTH_LANES typename O::V sine_of_turns(typename O::V turns) {
    using V = typename O::V;
    const V folded =
        O::select(O::ge(turns, O::set1(0.75)), O::sub(turns, O::set1(1.0)),
                  O::select(O::ge(turns, O::set1(0.25)), O::sub(O::set1(0.5), turns), turns));
    const V x = O::mul(O::set1(6.283185307179586), folded);
    const V x2 = O::mul(x, x);
    V sum = O::set1(-1.0 / 51090942171709440000.0);
    sum = O::add(O::mul(sum, x2), O::set1(1.0 / 121645100408832000.0));
    sum = O::sub(O::mul(sum, x2), O::set1(1.0 / 355687428096000.0));
    sum = O::add(O::mul(sum, x2), O::set1(1.0 / 1307674368000.0));
    sum = O::sub(O::mul(sum, x2), O::set1(1.0 / 6227020800.0));
    sum = O::add(O::mul(sum, x2), O::set1(1.0 / 39916800.0));
    sum = O::sub(O::mul(sum, x2), O::set1(1.0 / 362880.0));
    sum = O::add(O::mul(sum, x2), O::set1(1.0 / 5040.0));
    sum = O::sub(O::mul(sum, x2), O::set1(1.0 / 120.0));
    sum = O::add(O::mul(sum, x2), O::set1(1.0 / 6.0));
    sum = O::sub(O::mul(sum, x2), O::set1(1.0));
    return O::mul(O::negate(x), sum);
}

template <class O, SynthWaveform waveform>
MORVALET_SYNTH_LANES typename O::V oscillator(typename O::V phase, typename O::V dt) {
    using V = typename O::V;
    if constexpr (waveform == SynthWaveform::saw) {
        return O::sub(O::sub(O::mul(O::set1(2.0), phase), O::set1(1.0)), poly_blep<O>(phase, dt));
    } else if constexpr (waveform == SynthWaveform::square) {
        V shifted = O::add(phase, O::set1(0.5));
        shifted = O::select(O::ge(shifted, O::set1(1.0)), O::sub(shifted, O::set1(1.0)), shifted);
        const V level = O::select(O::lt(phase, O::set1(0.5)), O::set1(1.0), O::set1(-1.0));
        return O::sub(O::add(level, poly_blep<O>(phase, dt)), poly_blep<O>(shifted, dt));
    } else if constexpr (waveform == SynthWaveform::triangle) {
        return O::sub(O::mul(O::set1(4.0), O::magnitude(O::sub(phase, O::set1(0.5)))),
                      O::set1(1.0));
    } else {
        return sine_of_turns<O>(phase);
    }
}

template <class O>
MORVALET_SYNTH_LANES typename O::V advance(typename O::V phase, typename O::V dt) {
    const typename O::V next = O::add(phase, dt);
    return O::select(O::ge(next, O::set1(1.0)), O::sub(next, O::set1(1.0)), next);
}

// Oscillators and filters over frames [from, to); with `masked`, lanes
// whose `active` is clear keep their state as it is.
template <class O, SynthWaveform waveform, std::size_t groups, bool masked>
MORVALET_SYNTH_LANES void lane_frames(SynthLaneRun& r, std::size_t from, std::size_t to,
                                      const typename O::M* active) {
    using V = typename O::V;
    using M = typename O::M;
    constexpr std::size_t n = O::n;
    constexpr std::uint32_t lane_bits = (1u << n) - 1;
    // Half a cycle: a bent increment is held below it as the voice holds it.
    const V max_increment = O::set1(0.49);
    const std::size_t stride = r.stride;
    V p1[groups], p2[groups], dt1[groups], dt2[groups], m1[groups], m2[groups], loudness[groups],
        a1[groups], a2[groups], a3[groups];
    for (std::size_t g = 0; g < groups; ++g) {
        p1[g] = O::load(r.phase1 + g * n);
        p2[g] = O::load(r.phase2 + g * n);
        dt1[g] = O::load(r.increment1 + g * n);
        dt2[g] = O::load(r.increment2 + g * n);
        m1[g] = O::load(r.ic1 + g * n);
        m2[g] = O::load(r.ic2 + g * n);
        loudness[g] = O::load(r.loudness + g * n);
        a1[g] = O::load(r.a1 + g * n);
        a2[g] = O::load(r.a2 + g * n);
        a3[g] = O::load(r.a3 + g * n);
    }
    for (std::size_t i = from; i < to; ++i) {
        const V factor = O::set1(r.factor[i]);
        const std::uint32_t due = r.due[i];
        for (std::size_t g = 0; g < groups; ++g) {
            const std::size_t at = i * stride + g * n;
            const M changes = O::from_bits((due >> (g * n)) & lane_bits);
            a1[g] = O::select(changes, O::load(r.next_a1 + at), a1[g]);
            a2[g] = O::select(changes, O::load(r.next_a2 + at), a2[g]);
            a3[g] = O::select(changes, O::load(r.next_a3 + at), a3[g]);

            // std::min(increment × factor, 0.49)
            const V d1 = O::mul(dt1[g], factor), d2 = O::mul(dt2[g], factor);
            const V bent1 = O::select(O::lt(max_increment, d1), max_increment, d1);
            const V bent2 = O::select(O::lt(max_increment, d2), max_increment, d2);
            const V x = O::mul(O::set1(0.5), O::add(oscillator<O, waveform>(p1[g], bent1),
                                                    oscillator<O, waveform>(p2[g], bent2)));
            const V next1 = advance<O>(p1[g], bent1);
            const V next2 = advance<O>(p2[g], bent2);

            const V t = O::sub(x, m2[g]);
            const V band = O::add(O::mul(a1[g], m1[g]), O::mul(a2[g], t));
            const V low = O::add(O::add(m2[g], O::mul(a2[g], m1[g])), O::mul(a3[g], t));
            V next_m1 = O::twice_less(band, m1[g]);
            V next_m2 = O::twice_less(low, m2[g]);
            // Memories this small come only as a voice dies away; testing for
            // them beside the filter keeps the test out of its chain.
            if (O::any(O::either(O::lt(O::magnitude(next_m1), O::set1(1e-25)),
                                 O::lt(O::magnitude(next_m2), O::set1(1e-25))))) [[unlikely]] {
                next_m1 = flush_tiny<O>(next_m1);
                next_m2 = flush_tiny<O>(next_m2);
            }
            O::store(r.made + at, O::mul(O::mul(loudness[g], low), O::load(r.amplitude + at)));
            if constexpr (masked) {
                const M on = active[g];
                p1[g] = O::select(on, next1, p1[g]);
                p2[g] = O::select(on, next2, p2[g]);
                m1[g] = O::select(on, next_m1, m1[g]);
                m2[g] = O::select(on, next_m2, m2[g]);
            } else {
                p1[g] = next1;
                p2[g] = next2;
                m1[g] = next_m1;
                m2[g] = next_m2;
            }
        }
    }
    for (std::size_t g = 0; g < groups; ++g) {
        O::store(r.phase1 + g * n, p1[g]);
        O::store(r.phase2 + g * n, p2[g]);
        O::store(r.ic1 + g * n, m1[g]);
        O::store(r.ic2 + g * n, m2[g]);
        O::store(r.a1 + g * n, a1[g]);
        O::store(r.a2 + g * n, a2[g]);
        O::store(r.a3 + g * n, a3[g]);
    }
}

// The run in stretches between the frames where a voice falls idle or
// starts its pending note: within a stretch the lanes that sound stay the
// same.
template <class O, SynthWaveform waveform, std::size_t groups>
MORVALET_SYNTH_LANES void run_lanes(SynthLaneRun& r) {
    using M = typename O::M;
    constexpr std::size_t n = O::n;
    std::size_t longest = 0;
    for (std::size_t slot = 0; slot < r.lanes; ++slot)
        longest = r.count[slot] > longest ? r.count[slot] : longest;
    std::size_t i = 0;
    while (i < longest) {
        std::size_t next = longest;
        std::uint32_t sounding = 0;
        for (std::size_t slot = 0; slot < r.lanes; ++slot) {
            if (r.restart[slot] == i) {
                r.phase1[slot] = r.phase2[slot] = 0.0;
                r.ic1[slot] = r.ic2[slot] = 0.0;
                r.increment1[slot] = r.restart_increment1[slot];
                r.increment2[slot] = r.restart_increment2[slot];
                r.loudness[slot] = r.restart_loudness[slot];
            }
            if (r.count[slot] > i) {
                sounding |= 1u << slot;
                next = r.count[slot] < next ? r.count[slot] : next;
            }
            if (r.restart[slot] > i) next = r.restart[slot] < next ? r.restart[slot] : next;
        }
        // Lanes past the voices in use sound nothing that is kept.
        const std::uint32_t all = (1u << r.lanes) - 1;
        if (sounding == all) {
            lane_frames<O, waveform, groups, false>(r, i, next, nullptr);
        } else {
            M active[groups];
            const std::uint32_t on = sounding | ~all;
            for (std::size_t g = 0; g < groups; ++g)
                active[g] = O::from_bits((on >> (g * n)) & ((1u << n) - 1));
            lane_frames<O, waveform, groups, true>(r, i, next, active);
        }
        i = next;
    }
    for (std::size_t slot = 0; slot < r.lanes; ++slot)
        for (std::size_t f = 0; f < r.count[slot]; ++f)
            r.output[slot][f] = r.made[f * r.stride + slot];
}

template <class O, std::size_t groups>
MORVALET_SYNTH_LANES void run_waveform(SynthLaneRun& r) {
    switch (r.waveform) {
        case SynthWaveform::saw:
            return run_lanes<O, SynthWaveform::saw, groups>(r);
        case SynthWaveform::square:
            return run_lanes<O, SynthWaveform::square, groups>(r);
        case SynthWaveform::triangle:
            return run_lanes<O, SynthWaveform::triangle, groups>(r);
        case SynthWaveform::sine:
            return run_lanes<O, SynthWaveform::sine, groups>(r);
    }
}

// The registers a run of `stride` lanes takes.
template <class O, class Run>
MORVALET_SYNTH_LANES void by_groups(SynthLaneRun& r, Run run) {
    constexpr std::size_t n = O::n;
    if (r.stride <= n) return run.template operator()<1>();
    if constexpr (16 / n >= 2)
        if (r.stride <= 2 * n) return run.template operator()<2>();
    if constexpr (16 / n >= 4)
        if (r.stride <= 4 * n) return run.template operator()<4>();
    if constexpr (16 / n >= 8) return run.template operator()<8>();
}

template <class O>
MORVALET_SYNTH_LANES void all_envelopes(SynthLaneRun& r) {
    by_groups<O>(r, [&]<std::size_t groups>() { envelope_frames<O, groups>(r); });
}

template <class O>
MORVALET_SYNTH_LANES void all_lanes(SynthLaneRun& r) {
    by_groups<O>(r, [&]<std::size_t groups>() { run_waveform<O, groups>(r); });
}

// dsp::read_sample of lanes already widened: a sample that is not finite
// reads as 0.
template <class O>
MORVALET_SYNTH_LANES typename O::V finite_or_zero(typename O::V v) {
    return O::select(O::eq(O::sub(v, v), O::set1(0.0)), v, O::set1(0.0));
}

// dsp::write_sample(dsp::read_sample(sample) + y) for one frame.
MORVALET_SYNTH_LANES float add_sample(float sample, double y) {
    const double read = __builtin_isfinite(sample) ? static_cast<double>(sample) : 0.0;
    const float narrowed = static_cast<float>(read + y);
    return __builtin_isfinite(narrowed) ? narrowed : 0.0f;
}

// O::n frames at a time while every voice sounds, then frame by frame.
template <class O>
MORVALET_SYNTH_LANES void add_all(const SynthLaneRun& r, float* left, float* right,
                                  std::size_t frames) {
    using V = typename O::V;
    constexpr std::size_t n = O::n;
    std::size_t all_sound = frames;
    for (std::size_t slot = 0; slot < r.lanes; ++slot)
        all_sound = r.count[slot] < all_sound ? r.count[slot] : all_sound;
    std::size_t i = 0;
    if (r.lanes != 0) {
        for (; i + n <= all_sound; i += n) {
            V l = finite_or_zero<O>(O::widen(left + i));
            V rr = finite_or_zero<O>(O::widen(right + i));
            for (std::size_t slot = 0; slot < r.lanes; ++slot) {
                const V y = O::load(&r.output[slot][i]);
                l = finite_or_zero<O>(O::through_float(O::add(l, y)));
                rr = finite_or_zero<O>(O::through_float(O::add(rr, y)));
            }
            O::narrow(left + i, l);
            O::narrow(right + i, rr);
        }
    }
    for (; i < frames; ++i)
        for (std::size_t slot = 0; slot < r.lanes; ++slot)
            if (i < r.count[slot]) {
                left[i] = add_sample(left[i], r.output[slot][i]);
                right[i] = add_sample(right[i], r.output[slot][i]);
            }
}

}  // namespace
}  // namespace morvalet::devices

#undef MORVALET_SYNTH_LANES
