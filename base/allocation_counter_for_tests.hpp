#pragma once
// Replaces the global allocation functions of a test program with ones that
// count every allocation of every thread, so a test can show that audio-thread
// code allocates nothing. The replacements are definitions: include this
// header in exactly one source file of a test program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace morvalet::base::testing {
inline std::atomic<long> allocations{0};

inline void* counted_allocation(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace morvalet::base::testing

void* operator new(std::size_t size) {
    if (void* p = morvalet::base::testing::counted_allocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The library's temporary buffers (std::stable_sort) ask for the no-throw
// forms; they must come from malloc too, since every delete frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return morvalet::base::testing::counted_allocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return morvalet::base::testing::counted_allocation(size);
}
// g++ cannot see that these frees pair with the mallocs above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
