// Fuzz target for the import of another program's file: any bytes give an
// imported song or an import error, never a crash, and the same bytes give
// the same result twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "importing/import_other_project.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    const auto first = formats::import_other_project(std::span(data, size));
    const auto second = formats::import_other_project(std::span(data, size));
    if (first.has_value() != second.has_value()) std::abort();
    if (first && !(*first == *second)) std::abort();
    return 0;
}
