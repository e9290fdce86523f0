// Sixteen inputs at once, one input per 32-bit lane of a 512-bit vector.
#include <immintrin.h>

#include <cstring>

#include "platform/blake3/compress.hpp"

namespace morvalet::blake3::detail {
namespace {

using V = __m512i;

MORVALET_BLAKE3_INLINE V add(V a, V b) { return _mm512_add_epi32(a, b); }
MORVALET_BLAKE3_INLINE V xor_(V a, V b) { return _mm512_xor_si512(a, b); }
MORVALET_BLAKE3_INLINE V set1(std::uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }
MORVALET_BLAKE3_INLINE V rot16(V x) { return _mm512_ror_epi32(x, 16); }
MORVALET_BLAKE3_INLINE V rot12(V x) { return _mm512_ror_epi32(x, 12); }
MORVALET_BLAKE3_INLINE V rot8(V x) { return _mm512_ror_epi32(x, 8); }
MORVALET_BLAKE3_INLINE V rot7(V x) { return _mm512_ror_epi32(x, 7); }

MORVALET_BLAKE3_INLINE void round_fn(V v[16], const V m[16], int r) {
    const std::uint8_t* s = schedule.word[r];
    v[0] = add(v[0], m[s[0]]);
    v[1] = add(v[1], m[s[2]]);
    v[2] = add(v[2], m[s[4]]);
    v[3] = add(v[3], m[s[6]]);
    v[0] = add(v[0], v[4]);
    v[1] = add(v[1], v[5]);
    v[2] = add(v[2], v[6]);
    v[3] = add(v[3], v[7]);
    v[12] = rot16(xor_(v[12], v[0]));
    v[13] = rot16(xor_(v[13], v[1]));
    v[14] = rot16(xor_(v[14], v[2]));
    v[15] = rot16(xor_(v[15], v[3]));
    v[8] = add(v[8], v[12]);
    v[9] = add(v[9], v[13]);
    v[10] = add(v[10], v[14]);
    v[11] = add(v[11], v[15]);
    v[4] = rot12(xor_(v[4], v[8]));
    v[5] = rot12(xor_(v[5], v[9]));
    v[6] = rot12(xor_(v[6], v[10]));
    v[7] = rot12(xor_(v[7], v[11]));
    v[0] = add(v[0], m[s[1]]);
    v[1] = add(v[1], m[s[3]]);
    v[2] = add(v[2], m[s[5]]);
    v[3] = add(v[3], m[s[7]]);
    v[0] = add(v[0], v[4]);
    v[1] = add(v[1], v[5]);
    v[2] = add(v[2], v[6]);
    v[3] = add(v[3], v[7]);
    v[12] = rot8(xor_(v[12], v[0]));
    v[13] = rot8(xor_(v[13], v[1]));
    v[14] = rot8(xor_(v[14], v[2]));
    v[15] = rot8(xor_(v[15], v[3]));
    v[8] = add(v[8], v[12]);
    v[9] = add(v[9], v[13]);
    v[10] = add(v[10], v[14]);
    v[11] = add(v[11], v[15]);
    v[4] = rot7(xor_(v[4], v[8]));
    v[5] = rot7(xor_(v[5], v[9]));
    v[6] = rot7(xor_(v[6], v[10]));
    v[7] = rot7(xor_(v[7], v[11]));

    v[0] = add(v[0], m[s[8]]);
    v[1] = add(v[1], m[s[10]]);
    v[2] = add(v[2], m[s[12]]);
    v[3] = add(v[3], m[s[14]]);
    v[0] = add(v[0], v[5]);
    v[1] = add(v[1], v[6]);
    v[2] = add(v[2], v[7]);
    v[3] = add(v[3], v[4]);
    v[15] = rot16(xor_(v[15], v[0]));
    v[12] = rot16(xor_(v[12], v[1]));
    v[13] = rot16(xor_(v[13], v[2]));
    v[14] = rot16(xor_(v[14], v[3]));
    v[10] = add(v[10], v[15]);
    v[11] = add(v[11], v[12]);
    v[8] = add(v[8], v[13]);
    v[9] = add(v[9], v[14]);
    v[5] = rot12(xor_(v[5], v[10]));
    v[6] = rot12(xor_(v[6], v[11]));
    v[7] = rot12(xor_(v[7], v[8]));
    v[4] = rot12(xor_(v[4], v[9]));
    v[0] = add(v[0], m[s[9]]);
    v[1] = add(v[1], m[s[11]]);
    v[2] = add(v[2], m[s[13]]);
    v[3] = add(v[3], m[s[15]]);
    v[0] = add(v[0], v[5]);
    v[1] = add(v[1], v[6]);
    v[2] = add(v[2], v[7]);
    v[3] = add(v[3], v[4]);
    v[15] = rot8(xor_(v[15], v[0]));
    v[12] = rot8(xor_(v[12], v[1]));
    v[13] = rot8(xor_(v[13], v[2]));
    v[14] = rot8(xor_(v[14], v[3]));
    v[10] = add(v[10], v[15]);
    v[11] = add(v[11], v[12]);
    v[8] = add(v[8], v[13]);
    v[9] = add(v[9], v[14]);
    v[5] = rot7(xor_(v[5], v[10]));
    v[6] = rot7(xor_(v[6], v[11]));
    v[7] = rot7(xor_(v[7], v[8]));
    v[4] = rot7(xor_(v[4], v[9]));
}

// Row k of v (word j of input k) becomes lane k of v[j].
MORVALET_BLAKE3_INLINE void transpose16(V v[16]) {
    // Pairs of rows interleave words; then pairs of pairs interleave word
    // pairs: each 128-bit lane of g[4x + j] then holds word j + 4t of rows
    // 4x to 4x + 3, t being the lane.
    V p[16];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        p[2 * i] = _mm512_unpacklo_epi32(v[2 * i], v[2 * i + 1]);
        p[2 * i + 1] = _mm512_unpackhi_epi32(v[2 * i], v[2 * i + 1]);
    }
    V g[16];
#pragma GCC unroll 4
    for (int x = 0; x < 4; ++x) {
        const V lo_a = p[4 * x], hi_a = p[4 * x + 1], lo_b = p[4 * x + 2], hi_b = p[4 * x + 3];
        g[4 * x + 0] = _mm512_unpacklo_epi64(lo_a, lo_b);
        g[4 * x + 1] = _mm512_unpackhi_epi64(lo_a, lo_b);
        g[4 * x + 2] = _mm512_unpacklo_epi64(hi_a, hi_b);
        g[4 * x + 3] = _mm512_unpackhi_epi64(hi_a, hi_b);
    }
    // Gather lane t of the four groups into word j + 4t.
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        const V x01_lo = _mm512_shuffle_i32x4(g[j], g[4 + j], 0x44);
        const V x01_hi = _mm512_shuffle_i32x4(g[j], g[4 + j], 0xEE);
        const V x23_lo = _mm512_shuffle_i32x4(g[8 + j], g[12 + j], 0x44);
        const V x23_hi = _mm512_shuffle_i32x4(g[8 + j], g[12 + j], 0xEE);
        v[j] = _mm512_shuffle_i32x4(x01_lo, x23_lo, 0x88);
        v[j + 4] = _mm512_shuffle_i32x4(x01_lo, x23_lo, 0xDD);
        v[j + 8] = _mm512_shuffle_i32x4(x01_hi, x23_hi, 0x88);
        v[j + 12] = _mm512_shuffle_i32x4(x01_hi, x23_hi, 0xDD);
    }
}

MORVALET_BLAKE3_INLINE V load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }

constexpr std::size_t prefetch_distance = 4 * block_len;

void hash16(const std::uint8_t* const* inputs, std::size_t blocks, const std::uint32_t key[8],
            std::uint64_t counter, bool increment_counter, std::uint8_t flags,
            std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
    V h[16];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) h[i] = set1(key[i]);
    alignas(64) std::uint32_t lo[16], hi[16];
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k) {
        const std::uint64_t c = counter + (increment_counter ? static_cast<std::uint64_t>(k) : 0);
        lo[k] = static_cast<std::uint32_t>(c);
        hi[k] = static_cast<std::uint32_t>(c >> 32);
    }
    const V counter_lo = _mm512_load_si512(lo);
    const V counter_hi = _mm512_load_si512(hi);
    std::uint8_t block_flags = flags | flags_start;
    for (std::size_t b = 0; b < blocks; ++b) {
        if (b + 1 == blocks) block_flags |= flags_end;
        const std::size_t offset = b * block_len;
        V m[16];
#pragma GCC unroll 16
        for (int k = 0; k < 16; ++k) m[k] = load(inputs[k] + offset);
        // Sixteen inputs a chunk apart are more streams than the processor
        // follows by itself: each input's next lines are asked for a few
        // blocks ahead, so that bytes not yet in the cache arrive in time.
#pragma GCC unroll 16
        for (int k = 0; k < 16; ++k)
            _mm_prefetch(reinterpret_cast<const char*>(inputs[k] + offset + prefetch_distance), _MM_HINT_T0);
        transpose16(m);
        V v[16] = {h[0],
                   h[1],
                   h[2],
                   h[3],
                   h[4],
                   h[5],
                   h[6],
                   h[7],
                   set1(iv[0]),
                   set1(iv[1]),
                   set1(iv[2]),
                   set1(iv[3]),
                   counter_lo,
                   counter_hi,
                   set1(block_len),
                   set1(block_flags)};
        // Unrolled, each round reads its message words at fixed places.
#pragma GCC unroll 7
        for (int r = 0; r < 7; ++r) round_fn(v, m, r);
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) h[i] = xor_(v[i], v[i + 8]);
        block_flags = flags;
    }
    // Only the first eight words of each transposed row are chaining value.
#pragma GCC unroll 8
    for (int i = 8; i < 16; ++i) h[i] = _mm512_setzero_si512();
    transpose16(h);
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k) _mm512_mask_storeu_epi32(out + 32 * k, 0x00FF, h[k]);
}

}  // namespace

void hash_many_avx512(const std::uint8_t* const* inputs, std::size_t num_inputs, std::size_t blocks,
                      const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                      std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end,
                      std::uint8_t* out) {
    while (num_inputs >= 16) {
        hash16(inputs, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
        if (increment_counter) counter += 16;
        inputs += 16;
        num_inputs -= 16;
        out += 16 * out_len;
    }
    if (num_inputs < 2) {
        hash_many_avx2(inputs, num_inputs, blocks, key, counter, increment_counter, flags, flags_start, flags_end,
                       out);
        return;
    }
    // A few inputs left over still go sixteen at a time, the spare lanes
    // hashing the first input again: that costs no more than one pass of
    // the narrower forms, which would take several.
    const std::uint8_t* padded[16];
    for (std::size_t k = 0; k < 16; ++k) padded[k] = inputs[k < num_inputs ? k : 0];
    std::uint8_t all_out[16 * out_len];
    hash16(padded, blocks, key, counter, increment_counter, flags, flags_start, flags_end, all_out);
    std::memcpy(out, all_out, num_inputs * out_len);
}

}  // namespace morvalet::blake3::detail
