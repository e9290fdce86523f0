// Fuzz target for recent-projects.json: any file reads as at most twelve
// entries, a damaged one as none with a notice, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/fuzz_input_file_for_tests.hpp"
#include "document/home/recent_projects.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    static base::testing::FuzzInputFile file("recent-projects.json");
    auto [list, notice] = document::read_recent_projects(file.hold(data, size));
    if (list.size() > document::recent_projects_limit || (notice && !list.empty())) std::abort();
    return 0;
}
