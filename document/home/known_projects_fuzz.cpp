// Fuzz target for known-projects.json: any file reads as a list (empty when
// damaged) with a notice only for a newer list, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/fuzz_input_file_for_tests.hpp"
#include "document/home/known_projects.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    static base::testing::FuzzInputFile file("known-projects.json");
    auto [places, notice] = document::read_project_places(file.hold(data, size));
    if (notice && !places.empty()) std::abort();
    return 0;
}
