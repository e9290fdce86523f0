// Eight inputs at once, one input per 32-bit lane of a 256-bit vector.
#include <immintrin.h>

#include "platform/blake3/compress.hpp"

namespace morvalet::blake3::detail {
namespace {

using V = __m256i;

// Each helper acts on the eight 32-bit lanes independently, so one call does the same step for all
// eight inputs; add wraps modulo 2^32 in each lane.
MORVALET_BLAKE3_INLINE V add(V a, V b) { return _mm256_add_epi32(a, b); }
MORVALET_BLAKE3_INLINE V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
MORVALET_BLAKE3_INLINE V set1(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
// Rotating right by 16 moves whole bytes, so one byte shuffle does it: in each lane, result byte 0
// takes source byte 2, byte 1 takes 3, byte 2 takes 0 and byte 3 takes 1. The pattern is written
// twice because the shuffle indexes within each 128-bit half.
MORVALET_BLAKE3_INLINE V rot16(V x) {
    return _mm256_shuffle_epi8(
        x, _mm256_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2, 13, 12, 15, 14, 9,
                           8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
}
// AVX2 has no 32-bit rotate, so rotations that are not whole bytes are built from a right shift
// and a left shift that add up to 32 (12 + 20 here, 7 + 25 below).
MORVALET_BLAKE3_INLINE V rot12(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
// Rotate right by 8: result byte i takes source byte i + 1 of the same lane, and byte 3 takes byte
// 0.
MORVALET_BLAKE3_INLINE V rot8(V x) {
    return _mm256_shuffle_epi8(
        x, _mm256_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1, 12, 15, 14, 13, 8,
                           11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
}
MORVALET_BLAKE3_INLINE V rot7(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }

// The first half mixes the four columns (0,4,8,12) to (3,7,11,15), and the second half the
// diagonals (0,5,10,15), (1,6,11,12), (2,7,8,13), (3,4,9,14). The four mixes of each half are
// independent, so they advance together step by step. Column i takes message words s[2i] and
// s[2i+1], and diagonal i takes s[8+2i] and s[9+2i].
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
MORVALET_BLAKE3_INLINE void transpose8(V v[8]) {
    // Within each 128-bit half, unpacklo interleaves words 0,1 (and 4,5) of two rows and unpackhi
    // words 2,3 (and 6,7), so ab0145 holds a0 b0 a1 b1 | a4 b4 a5 b5.
    const V ab0145 = _mm256_unpacklo_epi32(v[0], v[1]);
    const V ab2367 = _mm256_unpackhi_epi32(v[0], v[1]);
    const V cd0145 = _mm256_unpacklo_epi32(v[2], v[3]);
    const V cd2367 = _mm256_unpackhi_epi32(v[2], v[3]);
    const V ef0145 = _mm256_unpacklo_epi32(v[4], v[5]);
    const V ef2367 = _mm256_unpackhi_epi32(v[4], v[5]);
    const V gh0145 = _mm256_unpacklo_epi32(v[6], v[7]);
    const V gh2367 = _mm256_unpackhi_epi32(v[6], v[7]);
    // The 64-bit unpacks join two row pairs, so abcd04 holds a0 b0 c0 d0 | a4 b4 c4 d4.
    const V abcd04 = _mm256_unpacklo_epi64(ab0145, cd0145);
    const V abcd15 = _mm256_unpackhi_epi64(ab0145, cd0145);
    const V abcd26 = _mm256_unpacklo_epi64(ab2367, cd2367);
    const V abcd37 = _mm256_unpackhi_epi64(ab2367, cd2367);
    const V efgh04 = _mm256_unpacklo_epi64(ef0145, gh0145);
    const V efgh15 = _mm256_unpackhi_epi64(ef0145, gh0145);
    const V efgh26 = _mm256_unpacklo_epi64(ef2367, gh2367);
    const V efgh37 = _mm256_unpackhi_epi64(ef2367, gh2367);
    // Selector 0x20 joins the low halves of both operands and 0x31 the high halves, so word 0 of
    // rows a to h lands in v[0] and word 4 in v[4].
    v[0] = _mm256_permute2x128_si256(abcd04, efgh04, 0x20);
    v[4] = _mm256_permute2x128_si256(abcd04, efgh04, 0x31);
    v[1] = _mm256_permute2x128_si256(abcd15, efgh15, 0x20);
    v[5] = _mm256_permute2x128_si256(abcd15, efgh15, 0x31);
    v[2] = _mm256_permute2x128_si256(abcd26, efgh26, 0x20);
    v[6] = _mm256_permute2x128_si256(abcd26, efgh26, 0x31);
    v[3] = _mm256_permute2x128_si256(abcd37, efgh37, 0x20);
    v[7] = _mm256_permute2x128_si256(abcd37, efgh37, 0x31);
}

// Unaligned load, so inputs need no alignment; on little-endian x86 each lane holds the same word
// load32 would read.
MORVALET_BLAKE3_INLINE V load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }

// Hashes exactly eight inputs with the same block count, lane k carrying input k through every
// compression, and writes their eight 32-byte chaining values to out in input order.
void hash8(const std::uint8_t* const* inputs, std::size_t blocks, const std::uint32_t key[8],
           std::uint64_t counter, bool increment_counter, std::uint8_t flags,
           std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
    V h[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) h[i] = set1(key[i]);
    alignas(32) std::uint32_t lo[8], hi[8];
#pragma GCC unroll 8
    // The per-lane counter is worked out in 64 bits and split afterwards, so a carry reaches the
    // high half: counter 0xFFFFFFFF with k = 1 gives lo 0, hi 1. Each input keeps its counter for
    // all of its blocks.
    for (int k = 0; k < 8; ++k) {
        const std::uint64_t c = counter + (increment_counter ? static_cast<std::uint64_t>(k) : 0);
        lo[k] = static_cast<std::uint32_t>(c);
        hi[k] = static_cast<std::uint32_t>(c >> 32);
    }
    // Aligned loads are allowed here because both arrays are declared alignas(32).
    const V counter_lo = _mm256_load_si256(reinterpret_cast<const V*>(lo));
    const V counter_hi = _mm256_load_si256(reinterpret_cast<const V*>(hi));
    // The first block gets flags_start and the last gets flags_end, so a single block gets both.
    // With zero blocks nothing is compressed and each output is the key.
    std::uint8_t block_flags = flags | flags_start;
    for (std::size_t b = 0; b < blocks; ++b) {
        if (b + 1 == blocks) block_flags |= flags_end;
        const std::size_t offset = b * block_len;
        V m[16];
#pragma GCC unroll 2
        for (int g = 0; g < 2; ++g) {
#pragma GCC unroll 8
            // Half g loads bytes 32g to 32g+31 of the block from every input, so after the
            // transpose m[j] holds message word j of all eight inputs.
            for (int k = 0; k < 8; ++k) m[8 * g + k] = load(inputs[k] + offset + 32 * g);
            transpose8(m + 8 * g);
        }
        // The block length is always 64 because only whole blocks are hashed.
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
        // The new chaining value is the first eight output words, v[i] xor v[i+8].
        for (int i = 0; i < 8; ++i) h[i] = xor_(v[i], v[i + 8]);
        // Blocks after the first carry only flags, and flags_end is added again on the last one.
        block_flags = flags;
    }
    // Transposing back gathers input k's eight words into h[k], which is stored as its 32 bytes at
    // out + 32k.
    transpose8(h);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) _mm256_storeu_si256(reinterpret_cast<V*>(out + 32 * k), h[k]);
}

}  // namespace

// Whole groups of eight go through hash8, and the 0 to 7 inputs left over go to hash_many_sse41
// with the counter and out advanced to match. For example, 13 inputs at counter 5 are hashed here
// with counters 5 to 12, then 5 inputs go on from counter 13, writing at out + 256.
void hash_many_avx2(const std::uint8_t* const* inputs, std::size_t num_inputs, std::size_t blocks,
                    const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                    std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end,
                    std::uint8_t* out) {
    while (num_inputs >= 8) {
        hash8(inputs, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
        if (increment_counter) counter += 8;
        inputs += 8;
        num_inputs -= 8;
        out += 8 * out_len;
    }
    hash_many_sse41(inputs, num_inputs, blocks, key, counter, increment_counter, flags, flags_start,
                    flags_end, out);
}

}  // namespace morvalet::blake3::detail
