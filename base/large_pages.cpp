/*
 * Advises MADV_HUGEPAGE over the 2 MiB-aligned span inside the buffer, ignoring any refusal.
 */
#include "base/large_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace morvalet::base {

void prefer_large_pages(void* start, std::size_t bytes) noexcept {
    constexpr std::uintptr_t large_page = std::uintptr_t{2} << 20;
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    // For example, a start of 0x200100 and 5 MiB give first 0x400000 and end 0x600000, which is
    // one large page.
    const std::uintptr_t first = (from + large_page - 1) & ~(large_page - 1);
    const std::uintptr_t end = (from + bytes) & ~(large_page - 1);
    if (end > first) (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace morvalet::base
