#include "platform/fastcdc/fastcdc.hpp"

namespace morvalet::fastcdc {
namespace {

struct ShiftedGear {
    std::array<std::uint64_t, 256> value;
};

ShiftedGear make_shifted_gear() {
    ShiftedGear s;
    for (std::size_t i = 0; i < 256; ++i) s.value[i] = gear[i] << 1;
    return s;
}

}  // namespace

std::size_t find_cut(std::span<const std::uint8_t> data) {
    static const ShiftedGear shifted = make_shifted_gear();
    const std::uint64_t* const g = gear.data();
    const std::uint64_t* const gs = shifted.value.data();
    constexpr std::uint64_t mask_s = small_chunk_mask, mask_s_ls = small_chunk_mask << 1;
    constexpr std::uint64_t mask_l = large_chunk_mask, mask_l_ls = large_chunk_mask << 1;

    std::size_t n = data.size();
    if (n > max_chunk_size) n = max_chunk_size;
    if (n <= min_chunk_size) return n;
    const std::size_t center = n < average_chunk_size ? n : average_chunk_size;
    const std::uint8_t* const d = data.data();

    // Two bytes per step: the even byte's gear value goes in shifted, so the
    // hash after the odd byte is the same as rolling one byte at a time.
    std::uint64_t h = 0;
    std::size_t i = min_chunk_size / 2;
    // The two gear values are summed apart from the hash, so each step adds
    // to the hash once: the chain carried from step to step is one shift and
    // one add.
    for (; i < center / 2; ++i) {
        const std::size_t a = 2 * i;
        const std::uint64_t even = gs[d[a]];
        const std::uint64_t both = even + g[d[a + 1]];
        const std::uint64_t shifted_h = h << 2;
        if (((shifted_h + even) & mask_s_ls) == 0) return a;
        h = shifted_h + both;
        if ((h & mask_s) == 0) return a + 1;
    }
    for (; i < n / 2; ++i) {
        const std::size_t a = 2 * i;
        const std::uint64_t even = gs[d[a]];
        const std::uint64_t both = even + g[d[a + 1]];
        const std::uint64_t shifted_h = h << 2;
        if (((shifted_h + even) & mask_l_ls) == 0) return a;
        h = shifted_h + both;
        if ((h & mask_l) == 0) return a + 1;
    }
    return n;
}

}  // namespace morvalet::fastcdc
