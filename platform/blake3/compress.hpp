#pragma once
// The BLAKE3 compression function and the "many inputs at once" entry that
// the wide forms implement. Internal to platform/blake3.
#include <cstddef>
#include <cstdint>

#include "platform/blake3/blake3.hpp"

// The wide forms force their helpers inline into the block loop: a call
// between them would take the message and the state out of the registers.
#define MORVALET_BLAKE3_INLINE [[gnu::always_inline]] inline

namespace morvalet::blake3::detail {

inline constexpr std::size_t block_len = 64;
inline constexpr std::size_t chunk_len = 1024;
inline constexpr std::size_t out_len = 32;
inline constexpr std::size_t max_simd_degree = 16;

enum : std::uint8_t {
    chunk_start = 1 << 0,
    chunk_end = 1 << 1,
    parent = 1 << 2,
    root = 1 << 3,
};

inline constexpr std::uint32_t iv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                        0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// The message word order of each of the seven rounds: round r+1 permutes the
// order of round r.
struct Schedule {
    std::uint8_t word[7][16];
};
constexpr Schedule make_schedule() {
    constexpr std::uint8_t permutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
    Schedule s{};
    for (int i = 0; i < 16; ++i) s.word[0][i] = static_cast<std::uint8_t>(i);
    for (int r = 1; r < 7; ++r)
        for (int i = 0; i < 16; ++i) s.word[r][i] = s.word[r - 1][permutation[i]];
    return s;
}
inline constexpr Schedule schedule = make_schedule();

inline std::uint32_t load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline void store32(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

// Compresses one block into `cv` (the first 8 output words).
void compress_in_place(std::uint32_t cv[8], const std::uint8_t block[block_len], std::uint8_t len,
                       std::uint64_t counter, std::uint8_t flags);

// Hashes `num_inputs` inputs of `blocks` whole blocks each, all starting from
// `key`, writing one 32-byte chaining value per input to `out`. Input i uses
// the counter `counter + i` when `increment_counter`, else `counter`. The
// first block gets `flags | flags_start`, the last `flags | flags_end`.
using HashMany = void (*)(const std::uint8_t* const* inputs, std::size_t num_inputs,
                          std::size_t blocks, const std::uint32_t key[8], std::uint64_t counter,
                          bool increment_counter, std::uint8_t flags, std::uint8_t flags_start,
                          std::uint8_t flags_end, std::uint8_t* out);

void hash_many_portable(const std::uint8_t* const* inputs, std::size_t num_inputs,
                        std::size_t blocks, const std::uint32_t key[8], std::uint64_t counter,
                        bool increment_counter, std::uint8_t flags, std::uint8_t flags_start,
                        std::uint8_t flags_end, std::uint8_t* out);
void hash_many_sse41(const std::uint8_t* const* inputs, std::size_t num_inputs, std::size_t blocks,
                     const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                     std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end,
                     std::uint8_t* out);
void hash_many_avx2(const std::uint8_t* const* inputs, std::size_t num_inputs, std::size_t blocks,
                    const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                    std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end,
                    std::uint8_t* out);
void hash_many_avx512(const std::uint8_t* const* inputs, std::size_t num_inputs, std::size_t blocks,
                      const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                      std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end,
                      std::uint8_t* out);

HashMany hash_many_for(Form form);
std::size_t simd_degree(Form form);

}  // namespace morvalet::blake3::detail
