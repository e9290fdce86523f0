// The synthesiser's lanes four at a time, in AVX2 registers. Compiled with
// -mavx2 -mfma; run only where the processor has both.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "devices/synth_lanes_forms.hpp"

namespace morvalet::devices {
namespace {

// Every operation is forced inline with internal linkage, so its AVX2 and FMA instructions land
// only in this file's code.
#define MORVALET_OPS [[gnu::always_inline]] static inline

// Both V and M are four doubles. A mask lane is all ones or all zeros, as the compares leave it.
struct Ops {
    using V = __m256d;
    using M = __m256d;
    static constexpr std::size_t n = 4;

    MORVALET_OPS V load(const double* from) { return _mm256_loadu_pd(from); }
    MORVALET_OPS void store(double* to, V v) { _mm256_storeu_pd(to, v); }
    MORVALET_OPS V set1(double x) { return _mm256_set1_pd(x); }
    MORVALET_OPS V add(V a, V b) { return _mm256_add_pd(a, b); }
    MORVALET_OPS V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    MORVALET_OPS V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    MORVALET_OPS V div(V a, V b) { return _mm256_div_pd(a, b); }
    // The fused multiply-subtract rounds 2a − b once. This matches the scalar result, because
    // doubling is exact.
    MORVALET_OPS V twice_less(V a, V b) { return _mm256_fmsub_pd(_mm256_set1_pd(2.0), a, b); }
    MORVALET_OPS M eq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    MORVALET_OPS M lt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    MORVALET_OPS M le(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    MORVALET_OPS M gt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    MORVALET_OPS M ge(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    MORVALET_OPS M both(M a, M b) { return _mm256_and_pd(a, b); }
    MORVALET_OPS M either(M a, M b) { return _mm256_or_pd(a, b); }
    MORVALET_OPS bool any(M m) { return _mm256_movemask_pd(m) != 0; }
    // `movemask` gathers each lane's sign bit, lane 0 lowest, giving 0 to 15. An all-ones lane has
    // that bit set.
    MORVALET_OPS std::uint32_t bits(M m) {
        return static_cast<std::uint32_t>(_mm256_movemask_pd(m));
    }
    // Each lane tests its own bit. For example, b = 0b0101 ANDed with (1, 2, 4, 8) gives (1, 0, 4,
    // 0), so lanes 0 and 2 compare equal and become all ones. Bits above 3 fall away in the AND.
    MORVALET_OPS M from_bits(std::uint32_t b) {
        const __m256i lane = _mm256_setr_epi64x(1, 2, 4, 8);
        return _mm256_castsi256_pd(_mm256_cmpeq_epi64(
            _mm256_and_si256(_mm256_set1_epi64x(static_cast<long long>(b)), lane), lane));
    }
    // `blendv` takes its second operand where the mask lane's top bit is set, so passing (b, a)
    // yields a in the lanes where m is set.
    MORVALET_OPS V select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
    // Clearing the sign bit gives the magnitude; negate flips it, so negate(0.0) is −0.0.
    MORVALET_OPS V magnitude(V v) {
        return _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffll)));
    }
    MORVALET_OPS V negate(V v) {
        return _mm256_xor_pd(
            v,
            _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(0x8000000000000000ull))));
    }
    // Loads four floats (16 bytes, unaligned) and widens them exactly. `narrow` rounds to floats,
    // and `through_float` rounds and widens back, giving the value a float sample keeps.
    MORVALET_OPS V widen(const float* from) { return _mm256_cvtps_pd(_mm_loadu_ps(from)); }
    MORVALET_OPS void narrow(float* to, V v) { _mm_storeu_ps(to, _mm256_cvtpd_ps(v)); }
    MORVALET_OPS V through_float(V v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
};

#undef MORVALET_OPS

}  // namespace
}  // namespace morvalet::devices

#include "devices/synth_lanes_body.hpp"

namespace morvalet::devices::lane_forms {

// The dispatch in synth_lanes.cpp calls these only for LaneForm::avx2. Each one runs the shared
// body with this Ops.
void synth_envelopes_avx2(SynthLaneRun& run) { all_envelopes<Ops>(run); }
void synth_lanes_avx2(SynthLaneRun& run) { all_lanes<Ops>(run); }
void add_synth_lanes_avx2(const SynthLaneRun& run, float* left, float* right, std::size_t frames) {
    add_all<Ops>(run, left, right, frames);
}

}  // namespace morvalet::devices::lane_forms
