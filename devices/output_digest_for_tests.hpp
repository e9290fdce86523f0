#pragma once
// For tests: a digest of a kernel's exact output, so that a faster kernel is
// known to make the same samples bit for bit.
#include <bit>
#include <cstdint>
#include <span>

namespace morvalet::devices::testing {

inline constexpr std::uint64_t empty_output_digest = 0xcbf29ce484222325u;

// Folds the bits of every frame's left and then right sample into `digest`.
inline void fold_output(std::uint64_t& digest, std::span<const float> left, std::span<const float> right) {
    for (std::size_t k = 0; k < left.size() && k < right.size(); ++k)
        for (const float v : {left[k], right[k]}) {
            digest ^= std::bit_cast<std::uint32_t>(v);
            digest *= 0x100000001b3u;
        }
}

}  // namespace morvalet::devices::testing
