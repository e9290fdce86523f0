// Replaces the global allocation functions of the test executable so that
// CountAllocations can see them.
#include <cstdlib>
#include <new>

#include "hardware/allocation_count_for_tests.hpp"

namespace {
// Per thread, so allocations of other threads never enter a test's count, and only while a counter
// is armed.
thread_local bool armed = false;
thread_local std::size_t allocations = 0;

void* allocate(std::size_t size) {
    if (armed) ++allocations;
    // malloc(0) may return null, so at least one byte is asked for and a null always means
    // failure.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    if (armed) ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at alignment 64
    // become 128.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate_aligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate_aligned(size, a); }
// Both allocation paths take memory from malloc or aligned_alloc, so free releases it whichever
// delete is called.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace morvalet::hardware::testing {
// The count starts from zero at each arming; counters alive together on one thread share it.
CountAllocations::CountAllocations() {
    allocations = 0;
    armed = true;
}
CountAllocations::~CountAllocations() { armed = false; }
std::size_t CountAllocations::count() const { return allocations; }
}  // namespace morvalet::hardware::testing

#include <gtest/gtest.h>

#include <memory>

// The counter the callback tests rely on sees an allocation when one happens.
TEST(CountAllocations, SeesAnAllocation) {
    morvalet::hardware::testing::CountAllocations allocations;
    auto held = std::make_unique<int>(3);
    // make_unique of one int makes exactly one call to operator new.
    EXPECT_EQ(allocations.count(), 1u);
}
