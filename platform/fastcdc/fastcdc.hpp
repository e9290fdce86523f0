#pragma once
// Content-defined chunking, FastCDC 2020 with normalisation level 1, two
// bytes per step and no seed: cut points depend on nothing but the bytes, so
// every computer cuts the same file into the same chunks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace morvalet::fastcdc {

inline constexpr std::size_t min_chunk_size = 262144;
inline constexpr std::size_t average_chunk_size = 1048576;
inline constexpr std::size_t max_chunk_size = 4194304;

// The masks for 21 bits (before the average size is reached) and for 19 bits
// (after it).
inline constexpr std::uint64_t small_chunk_mask = 0x0000d91767537000;
inline constexpr std::uint64_t large_chunk_mask = 0x0000d91707537000;

extern const std::array<std::uint64_t, 256> gear;

// The length of the chunk that starts `data`: the first cut point. Looks at
// no more than `max_chunk_size` bytes; when `data` holds no more than
// `min_chunk_size` bytes, the whole of it is one chunk. 0 only for no data.
std::size_t find_cut(std::span<const std::uint8_t> data);

}  // namespace morvalet::fastcdc
