#pragma once
// For tests: counts the allocations and frees made on the calling thread
// while an AllocationScope is open, so a test can show that audio-thread
// code neither allocates nor frees. Include it anywhere in a test program.
//
// Under the sanitizers the counts come from the address sanitizer's malloc
// and free hooks: they see every allocation, C ones included (malloc,
// fftw_malloc, ALSA's), and ASan keeps checking new against delete. In a
// tree without sanitizers every test program links replacements of the
// global operator new and delete (base/testing/replaced_allocation.cpp),
// which see only C++ allocations: C allocations are then unseen.
#include <atomic>
#include <cstddef>
#include <ostream>

namespace morvalet::base::testing {

// Every allocation of every thread since the program started, whether a
// scope is open or not.
inline std::atomic<long> allocations{0};

struct ThreadAllocationCounts {
    int armed = 0;  // open scopes on this thread
    long allocations = 0;
    long frees = 0;
};
inline thread_local ThreadAllocationCounts thread_allocation_counts;

// Called for each allocation and each free of a non-null pointer.
inline void count_allocation() noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ThreadAllocationCounts& counts = thread_allocation_counts;
    if (counts.armed > 0) ++counts.allocations;
}
inline void count_free() noexcept {
    ThreadAllocationCounts& counts = thread_allocation_counts;
    if (counts.armed > 0) ++counts.frees;
}

// What a scope counted; compare it with `no_allocations` in tests.
struct AllocationCount {
    long allocations = 0;
    long frees = 0;
    friend bool operator==(const AllocationCount&, const AllocationCount&) = default;
    friend std::ostream& operator<<(std::ostream& out, const AllocationCount& count) {
        return out << count.allocations << " allocations and " << count.frees << " frees";
    }
};
inline constexpr AllocationCount no_allocations{};

// Installs the sanitizer's hooks once; false where there is no sanitizer
// (the replaced operators count instead).
inline bool install_allocation_hooks() noexcept;

// Counts what this thread allocates and frees from its opening to each
// reading. Scopes may nest; each counts from its own opening.
class AllocationScope {
public:
    AllocationScope() noexcept : start_(open()) {}
    ~AllocationScope() { --thread_allocation_counts.armed; }
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    long allocations() const noexcept { return thread_allocation_counts.allocations - start_.allocations; }
    long frees() const noexcept { return thread_allocation_counts.frees - start_.frees; }
    AllocationCount count() const noexcept { return {allocations(), frees()}; }

private:
    static ThreadAllocationCounts open() noexcept {
        install_allocation_hooks();
        ++thread_allocation_counts.armed;
        return thread_allocation_counts;
    }
    ThreadAllocationCounts start_;
};

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

inline bool install_allocation_hooks() noexcept {
    static const bool installed = [] {
        if (__sanitizer_install_malloc_and_free_hooks == nullptr) return false;
        return __sanitizer_install_malloc_and_free_hooks(
                   [](const volatile void*, std::size_t) { count_allocation(); },
                   [](const volatile void* p) {
                       if (p != nullptr) count_free();
                   }) != 0;
    }();
    return installed;
}

// Installed as the program starts, so `allocations` counts from then on.
inline const bool allocation_hooks_installed = install_allocation_hooks();

}  // namespace morvalet::base::testing
