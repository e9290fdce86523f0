// Fuzz target for the web studio's project document reader: any bytes give
// a project or one refusal text, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/webstudio/web_project.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto project =
        morvalet::web_studio::read_web_project(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!project && project.error().empty()) std::abort();
    return 0;
}
