// Fuzz target for the answer-head line reader: any bytes give none or a
// lower-case name with a visible-ASCII value, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "network/answer_head.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto header = morvalet::network::read_header_line(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!header) return 0;
    for (char c : header->first)
        if (c >= 'A' && c <= 'Z') std::abort();
    for (char c : header->second)
        if (c != '\t' && (c < 0x20 || c > 0x7E)) std::abort();
    return 0;
}
