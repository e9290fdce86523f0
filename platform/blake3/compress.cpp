/*
 * Supplies the BLAKE3 compression function and the portable multi-input hasher, and maps each form
 * to its hash_many and to how many inputs it handles at once. compress_in_place runs seven rounds
 * of the g mixing over a 16-word state built from the chaining value, the IV, the counter, the
 * block length and the flags. hash_many_portable chains that compression over each input's blocks
 * in turn.
 */
#include "platform/blake3/compress.hpp"

#include <bit>

namespace morvalet::blake3::detail {
namespace {

// Mixes four state words with two message words, using additions and rotations by 16, 12, 8 and 7.
inline void g(std::uint32_t* v, int a, int b, int c, int d, std::uint32_t x, std::uint32_t y) {
    v[a] = v[a] + v[b] + x;
    v[d] = std::rotr(v[d] ^ v[a], 16);
    v[c] = v[c] + v[d];
    v[b] = std::rotr(v[b] ^ v[c], 12);
    v[a] = v[a] + v[b] + y;
    v[d] = std::rotr(v[d] ^ v[a], 8);
    v[c] = v[c] + v[d];
    v[b] = std::rotr(v[b] ^ v[c], 7);
}

// Mixes the four columns and then the four diagonals, taking message words in the order the
// schedule gives for round r.
inline void round_fn(std::uint32_t* v, const std::uint32_t* m, int r) {
    const std::uint8_t* s = schedule.word[r];
    g(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
    g(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
    g(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
    g(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
    g(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
    g(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
    g(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
    g(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
}

}  // namespace

void compress_in_place(std::uint32_t cv[8], const std::uint8_t block[block_len], std::uint8_t len,
                       std::uint64_t counter, std::uint8_t flags) {
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = load32(block + 4 * i);
    std::uint32_t v[16] = {
        cv[0],
        cv[1],
        cv[2],
        cv[3],
        cv[4],
        cv[5],
        cv[6],
        cv[7],
        iv[0],
        iv[1],
        iv[2],
        iv[3],
        static_cast<std::uint32_t>(counter),
        static_cast<std::uint32_t>(counter >> 32),
        len,
        flags,
    };
    // Only the first half of the state is kept, each word XORed with its partner in the second
    // half.
    for (int r = 0; r < 7; ++r) round_fn(v, m, r);
    for (int i = 0; i < 8; ++i) cv[i] = v[i] ^ v[i + 8];
}

void hash_many_portable(const std::uint8_t* const* inputs, std::size_t num_inputs,
                        std::size_t blocks, const std::uint32_t key[8], std::uint64_t counter,
                        bool increment_counter, std::uint8_t flags, std::uint8_t flags_start,
                        std::uint8_t flags_end, std::uint8_t* out) {
    for (std::size_t n = 0; n < num_inputs; ++n) {
        std::uint32_t cv[8];
        for (int i = 0; i < 8; ++i) cv[i] = key[i];
        // flags_start goes only on the first block and flags_end only on the last; a one-block
        // input gets both.
        std::uint8_t block_flags = flags | flags_start;
        for (std::size_t b = 0; b < blocks; ++b) {
            if (b + 1 == blocks) block_flags |= flags_end;
            compress_in_place(cv, inputs[n] + b * block_len, block_len, counter, block_flags);
            block_flags = flags;
        }
        for (int i = 0; i < 8; ++i) store32(out + 4 * i, cv[i]);
        out += out_len;
        // Chunks take consecutive counters, while parents keep one counter for every input.
        if (increment_counter) ++counter;
    }
}

HashMany hash_many_for(Form form) {
    switch (form) {
        case Form::portable:
            return hash_many_portable;
        case Form::sse41:
            return hash_many_sse41;
        case Form::avx2:
            return hash_many_avx2;
        case Form::avx512:
            return hash_many_avx512;
    }
    return hash_many_portable;
}

// The number of inputs each form's hash_many is given at once; Tree uses it as its degree.
std::size_t simd_degree(Form form) {
    switch (form) {
        case Form::portable:
            return 1;
        case Form::sse41:
            return 4;
        case Form::avx2:
            return 8;
        case Form::avx512:
            return 16;
    }
    return 1;
}

}  // namespace morvalet::blake3::detail
