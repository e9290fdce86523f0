// The synthesiser's lanes eight at a time, in AVX-512 registers. Compiled
// with -mavx512f -mavx512vl; run only where the processor has them.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "devices/synth_lanes_forms.hpp"

namespace morvalet::devices {
namespace {

#define MORVALET_OPS [[gnu::always_inline]] static inline

// M is an 8-bit mask with one bit per lane, so `both`, `either`, `any`, `bits` and `from_bits` are
// plain integer operations.
struct Ops {
    using V = __m512d;
    using M = __mmask8;
    static constexpr std::size_t n = 8;

    MORVALET_OPS V load(const double* from) { return _mm512_loadu_pd(from); }
    MORVALET_OPS void store(double* to, V v) { _mm512_storeu_pd(to, v); }
    MORVALET_OPS V set1(double x) { return _mm512_set1_pd(x); }
    MORVALET_OPS V add(V a, V b) { return _mm512_add_pd(a, b); }
    MORVALET_OPS V sub(V a, V b) { return _mm512_sub_pd(a, b); }
    MORVALET_OPS V mul(V a, V b) { return _mm512_mul_pd(a, b); }
    MORVALET_OPS V div(V a, V b) { return _mm512_div_pd(a, b); }
    MORVALET_OPS V twice_less(V a, V b) { return _mm512_fmsub_pd(_mm512_set1_pd(2.0), a, b); }
    // The masked compares write their bits directly. They are ordered, so a lane holding NaN gives
    // 0.
    MORVALET_OPS M eq(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    MORVALET_OPS M lt(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    MORVALET_OPS M le(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    MORVALET_OPS M gt(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    MORVALET_OPS M ge(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
    MORVALET_OPS M both(M a, M b) { return static_cast<M>(a & b); }
    MORVALET_OPS M either(M a, M b) { return static_cast<M>(a | b); }
    MORVALET_OPS bool any(M m) { return m != 0; }
    MORVALET_OPS std::uint32_t bits(M m) { return m; }
    // Bits above 7 are dropped by the cast to eight bits.
    MORVALET_OPS M from_bits(std::uint32_t b) { return static_cast<M>(b); }
    // `mask_blend` takes its second source where the bit is set, so passing (b, a) yields a in the
    // lanes where m is set.
    MORVALET_OPS V select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
    MORVALET_OPS V magnitude(V v) { return _mm512_abs_pd(v); }
    // The sign bit is flipped through the integer view, because a double XOR is not part of
    // AVX-512F alone.
    MORVALET_OPS V negate(V v) {
        return _mm512_castsi512_pd(
            _mm512_xor_si512(_mm512_castpd_si512(v),
                             _mm512_set1_epi64(static_cast<long long>(0x8000000000000000ull))));
    }
    // Loads eight floats (32 bytes, unaligned) and widens them exactly. `narrow` rounds eight
    // doubles to floats and stores 32 bytes.
    MORVALET_OPS V widen(const float* from) { return _mm512_cvtps_pd(_mm256_loadu_ps(from)); }
    MORVALET_OPS void narrow(float* to, V v) { _mm256_storeu_ps(to, _mm512_cvtpd_ps(v)); }
    MORVALET_OPS V through_float(V v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }
};

#undef MORVALET_OPS

}  // namespace
}  // namespace morvalet::devices

#include "devices/synth_lanes_body.hpp"

namespace morvalet::devices::lane_forms {

// The dispatch in synth_lanes.cpp reaches these only for LaneForm::avx512.
void synth_envelopes_avx512(SynthLaneRun& run) { all_envelopes<Ops>(run); }
void synth_lanes_avx512(SynthLaneRun& run) { all_lanes<Ops>(run); }
void add_synth_lanes_avx512(const SynthLaneRun& run, float* left, float* right,
                            std::size_t frames) {
    add_all<Ops>(run, left, right, frames);
}

}  // namespace morvalet::devices::lane_forms
