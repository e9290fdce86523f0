// Fuzz target for history heads and segments: any bytes read as one or as a
// HistoryError, never a crash; what reads writes a text that reads again
// and writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "versioning/stored_objects.hpp"

namespace {

template <class Read>
void check_rewrite(std::string_view bytes, Read read) {
    auto value = read(bytes);
    if (!value) return;
    std::string written;
    morvalet::versioning::write_json(*value, written);
    auto again = read(written);
    if (!again) std::abort();
    std::string rewritten;
    morvalet::versioning::write_json(*again, rewritten);
    if (rewritten != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::versioning;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_rewrite(bytes, read_head_bytes);
    check_rewrite(bytes, read_segment_bytes);
    return 0;
}
