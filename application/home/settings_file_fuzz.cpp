// Fuzz target for the settings reader: any text gives settings or a failure,
// never a crash, and settings read are written back to a text that reads as
// the same settings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "application/home/settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    const auto read = settings::read_text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) return 0;
    if (read->appearance > 2 || read->animations > 2) std::abort();
    // A scale beyond a float's range is written as the default.
    if (!std::isfinite(read->interface_scale)) return 0;
    const auto again = settings::read_text(settings::settings_text(*read));
    if (!again || *again != *read) std::abort();
    return 0;
}
