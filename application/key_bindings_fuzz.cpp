// Fuzz target for key-bindings.json: any bytes give bindings or one of the
// failures, never a crash; what is read names only commands of the table,
// each with a shortcut that reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "application/command_table.hpp"
#include "application/key_bindings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::application;
    const auto read = parse_key_bindings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) {
        if (describe(read.error()).empty()) std::abort();
        return 0;
    }
    for (const auto& [id, texts] : read->user) {
        if (!find_spec(id) || texts.size() > 1) std::abort();
        if (texts.empty()) continue;
        const auto shortcut = parse_shortcut(texts.front());
        if (!shortcut || shortcut_text(*shortcut) != texts.front()) std::abort();
    }
    (void)command_for_key(*read, "KeyZ", false, false, true);
    return 0;
}
