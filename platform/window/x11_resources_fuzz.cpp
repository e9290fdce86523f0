// Fuzz target for the desktop's resources: any text gives a usable scale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/window/x11_resources.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const double scale = morvalet::window_shell::scale_factor_of_resources(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!std::isfinite(scale) || scale <= 0 || scale > 16) std::abort();
    return 0;
}
