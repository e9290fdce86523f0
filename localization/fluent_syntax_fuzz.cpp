// Fuzz target for the message file parser: any text gives entries and the
// offsets of the entries it dropped, in order and inside the text, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localization/fluent_syntax.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::localization::fluent;
    const Resource resource = parse_resource(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t previous = 0;
    for (std::size_t offset : resource.error_offsets) {
        if (offset < previous || offset > size) std::abort();
        previous = offset;
    }
    for (const Entry& entry : resource.entries)
        if (entry.id.empty() || (!entry.value && entry.attributes.empty())) std::abort();
    return 0;
}
