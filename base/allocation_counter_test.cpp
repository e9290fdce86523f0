/*
 * Tests of AllocationScope. The first runs a table of allocating and freeing snippets, C++ and C,
 * each inside a fresh scope, and compares the counts. The second checks that a scope ignores
 * another thread's allocations, that nested scopes each count from their own opening, and that a
 * scope opened later starts at zero. C allocations are counted only when the sanitizer's hooks are
 * installed; without them those cases still run their work, but their counts are not checked.
 */
#include <gtest/gtest.h>
#include <fftw3.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "base/allocation_counter_for_tests.hpp"

namespace morvalet::base::testing {
namespace {

// Through volatile pointers, so the compiler cannot leave a pair out.
void* volatile kept = nullptr;

TEST(AllocationScope, CountsEachAllocationAndFreeOfItsThread) {
    const bool hooked = install_allocation_hooks();
    struct Case {
        const char* what;
        void (*work)();
        long allocations;
        long frees;
        bool c_allocation;  // seen only through the sanitizer's hooks
    };
    // The cases depend on their order: delete frees what new left in kept, and free releases what
    // malloc left there.
    const Case cases[] = {
        {"new", [] { kept = new int(1); }, 1, 0, false},
        {"delete", [] { delete static_cast<int*>(kept); }, 0, 1, false},
        {"new[] and delete[]", [] {
             kept = new char[40];
             delete[] static_cast<char*>(kept);
         }, 1, 1, false},
        {"delete of nothing", [] { delete static_cast<int*>(nullptr); }, 0, 0, false},
        {"malloc", [] { kept = std::malloc(24); }, 1, 0, true},
        {"free", [] { std::free(kept); }, 0, 1, true},
        {"fftw_malloc and fftw_free", [] {
             kept = fftw_malloc(4096);
             fftw_free(kept);
         }, 1, 1, true},
    };
    for (const Case& c : cases) {
        if (c.c_allocation && !hooked) {
            // Keep the pairs balanced; only the counting is left out.
            c.work();
            continue;
        }
        long allocations = 0, frees = 0;
        {
            // A new scope for each case, so each case counts from its own opening whatever the
            // previous case did.
            AllocationScope scope;
            c.work();
            // Read while the scope is still open, before its destructor disarms this thread's
            // counting.
            allocations = scope.allocations();
            frees = scope.frees();
        }
        EXPECT_EQ(allocations, c.allocations) << c.what;
        EXPECT_EQ(frees, c.frees) << c.what;
    }
}

TEST(AllocationScope, CountsNothingOutsideItNorWhatOtherThreadsDo) {
    std::atomic<bool> opened{false}, done{false};
    std::thread other([&] {
        while (!opened) std::this_thread::yield();
        // A hundred allocations and frees on another thread, all finished before the inner scope
        // opens; none of them may appear in outer's counts.
        for (int i = 0; i < 100; ++i) delete[] new char[64];
        done = true;
    });
    long allocations = 0, frees = 0, nested = 0;
    {
        AllocationScope outer;
        // Set only after outer is open, so the other thread's work falls within outer's lifetime
        // and is left out only because it runs on another thread.
        opened = true;
        while (!done) std::this_thread::yield();
        {
            AllocationScope inner;
            kept = new int(3);
            nested = inner.allocations();
        }
        allocations = outer.allocations();
        frees = outer.frees();
    }
    other.join();
    // Freed after both scopes have closed, so outer's frees stay at 0.
    delete static_cast<int*>(kept);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(allocations, 1);  // the nested scope's new, not the other thread's
    EXPECT_EQ(frees, 0);
    // A scope opened after the fact starts from nothing.
    AllocationScope later;
    EXPECT_EQ(later.allocations(), 0);
    EXPECT_EQ(later.frees(), 0);
}

}  // namespace
}  // namespace morvalet::base::testing
