// Fuzz target for reading a dropped list of files: any bytes another program
// drops give absolute paths without NUL bytes, at most one per line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/window/uri_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const auto paths = morvalet::window_shell::file_paths_of_uri_list(list);
    const auto lines = static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')) + 1;
    if (paths.size() > lines) std::abort();
    for (const auto& path : paths) {
        const std::string& bytes = path.native();
        if (bytes.empty() || bytes.front() != '/' || bytes.find('\0') != std::string::npos) std::abort();
    }
    return 0;
}
