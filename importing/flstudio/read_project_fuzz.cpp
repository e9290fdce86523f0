// Fuzz target for the FL Studio project reader and its conversion into an
// imported song: any bytes give a project or an import error, and a project
// gives a song or an import error, never a crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "importing/flstudio/project_to_song.hpp"
#include "importing/flstudio/read_project.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::flp;
    const auto project = read_project(std::span(data, size));
    if (project) (void)project_to_song(*project);
    return 0;
}
