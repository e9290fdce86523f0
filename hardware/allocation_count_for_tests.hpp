#pragma once
// For tests: counts the allocations made on the calling thread while armed,
// so a test can show that a callback allocates nothing.
#include <cstddef>

namespace morvalet::hardware::testing {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    std::size_t count() const;
};

}  // namespace morvalet::hardware::testing
