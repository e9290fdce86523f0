// The synthesiser's lanes two at a time, in the SSE2 registers every x86-64
// processor has.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "devices/synth_lanes_forms.hpp"

namespace morvalet::devices {
namespace {

// Each op is static and forced inline, so the templates in synth_lanes_body.hpp see plain SSE2
// intrinsics rather than calls.
#define MORVALET_OPS [[gnu::always_inline]] static inline

// The vector interface that all_envelopes, all_lanes and add_all take as their template argument.
// V holds n doubles. M is a comparison mask of the same width, with each lane all ones or all
// zeros.
struct Ops {
    using V = __m128d;
    using M = __m128d;
    // Two double lanes fill one 128-bit SSE2 register.
    static constexpr std::size_t n = 2;

    MORVALET_OPS V load(const double* from) { return _mm_loadu_pd(from); }
    MORVALET_OPS void store(double* to, V v) { _mm_storeu_pd(to, v); }
    MORVALET_OPS V set1(double x) { return _mm_set1_pd(x); }
    MORVALET_OPS V add(V a, V b) { return _mm_add_pd(a, b); }
    MORVALET_OPS V sub(V a, V b) { return _mm_sub_pd(a, b); }
    MORVALET_OPS V mul(V a, V b) { return _mm_mul_pd(a, b); }
    MORVALET_OPS V div(V a, V b) { return _mm_div_pd(a, b); }
    // Computes 2a − b lane by lane.
    MORVALET_OPS V twice_less(V a, V b) { return _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(2.0), a), b); }
    // The SSE2 compares give all ones where the relation holds and zeros elsewhere. A NaN lane
    // compares false in all five of them.
    MORVALET_OPS M eq(V a, V b) { return _mm_cmpeq_pd(a, b); }
    MORVALET_OPS M lt(V a, V b) { return _mm_cmplt_pd(a, b); }
    MORVALET_OPS M le(V a, V b) { return _mm_cmple_pd(a, b); }
    MORVALET_OPS M gt(V a, V b) { return _mm_cmpgt_pd(a, b); }
    MORVALET_OPS M ge(V a, V b) { return _mm_cmpge_pd(a, b); }
    MORVALET_OPS M both(M a, M b) { return _mm_and_pd(a, b); }
    MORVALET_OPS M either(M a, M b) { return _mm_or_pd(a, b); }
    // movemask takes each lane's sign bit: lane 0 gives bit 0 and lane 1 gives bit 1, so bits
    // returns 0 to 3.
    MORVALET_OPS bool any(M m) { return _mm_movemask_pd(m) != 0; }
    MORVALET_OPS std::uint32_t bits(M m) { return static_cast<std::uint32_t>(_mm_movemask_pd(m)); }
    // The inverse of bits. _mm_set_epi64x takes the high lane first, so bit 1 fills lane 1. For
    // example, b = 2 sets only lane 1.
    MORVALET_OPS M from_bits(std::uint32_t b) {
        return _mm_castsi128_pd(_mm_set_epi64x(b & 2 ? -1 : 0, b & 1 ? -1 : 0));
    }
    // This needs m's lanes to be all ones or all zeros, as the compares give. Set lanes take a and
    // clear lanes take b.
    MORVALET_OPS V select(M m, V a, V b) {
        return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
    }
    // Clears the IEEE sign bit, giving the absolute value; −0.0 becomes +0.0.
    MORVALET_OPS V magnitude(V v) {
        return _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffll)));
    }
    // Flips the sign bit only, so negate(0.0) is −0.0.
    MORVALET_OPS V negate(V v) {
        return _mm_xor_pd(
            v, _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(0x8000000000000000ull))));
    }
    // Reads exactly two floats (8 bytes) and converts them to two doubles.
    MORVALET_OPS V widen(const float* from) {
        return _mm_cvtps_pd(
            _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from))));
    }
    // Writes exactly two floats, the low 8 bytes of the converted register.
    MORVALET_OPS void narrow(float* to, V v) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }
    // Rounds each lane to float precision and back to double.
    MORVALET_OPS V through_float(V v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
};

#undef MORVALET_OPS

}  // namespace
}  // namespace morvalet::devices

#include "devices/synth_lanes_body.hpp"

namespace morvalet::devices::lane_forms {

// The portable entry points named in synth_lanes_forms.hpp instantiate the shared body with these
// two-lane Ops.
void synth_envelopes_portable(SynthLaneRun& run) { all_envelopes<Ops>(run); }
void synth_lanes_portable(SynthLaneRun& run) { all_lanes<Ops>(run); }
void add_synth_lanes_portable(const SynthLaneRun& run, float* left, float* right,
                              std::size_t frames) {
    add_all<Ops>(run, left, right, frames);
}

}  // namespace morvalet::devices::lane_forms
