// Fuzz target for the header of packed project files: any bytes read as a
// header or as the reason the file is damaged, never a crash; the head a
// header names is written into a header that names it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/packed/packed_header.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::document;
    auto header = read_packed_header(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!header || !header->head) return 0;
    auto written = header->written_by ? write_packed_header(*header->head, *header->written_by)
                                      : write_packed_header(*header->head);
    if (!written) return 0;  // a written_by too long for its chunk
    // The frame's magic, its length and the letters come before the fields.
    auto again = read_packed_header(std::string_view(*written).substr(16));
    if (!again || again->head != header->head || again->format != packed_format) std::abort();
    return 0;
}
