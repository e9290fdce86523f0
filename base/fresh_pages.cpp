/*
 * Gives the kernel two hints for a fresh buffer. One marks only the whole 2 MiB pages inside it
 * for large pages. The other, starting from the system page that holds the start, asks for every
 * page to be made present for writing. prepare_fresh_pages marks first, then populates.
 */
#include "base/fresh_pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace morvalet::base {
namespace {

constexpr std::uintptr_t huge_page = std::uintptr_t{2} << 20;

std::uintptr_t page_size() {
    // sysconf is asked only on the first call; the static keeps its answer.
    static const auto size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

void prefer_large_pages(void* start, std::size_t bytes) {
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (at + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t end = (at + bytes) & ~(huge_page - 1);
    if (end > first) (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void make_present(void* start, std::size_t bytes) {
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    // Rounds down because madvise needs a page-aligned start. For example, 0x1234 with 4 KiB pages
    // becomes 0x1000.
    const std::uintptr_t first = at & ~(page_size() - 1);
    const std::uintptr_t end = at + bytes;
    if (bytes > 0 && end > first) (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

void prepare_fresh_pages(void* start, std::size_t bytes) {
    prefer_large_pages(start, bytes);
    make_present(start, bytes);
}

}  // namespace morvalet::base
