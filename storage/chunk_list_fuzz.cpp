// Fuzz target for chunk lists read from the store: any text gives a list
// whose lengths are sound or the reason it is none, never a crash; a list
// read writes a text that reads as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/chunk_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::store;
    auto list = parse_chunk_list(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list) return 0;
    if (!check_chunk_lengths(*list)) std::abort();
    auto again = parse_chunk_list(format_chunk_list(*list));
    if (!again || !(*again == *list)) std::abort();
    return 0;
}
