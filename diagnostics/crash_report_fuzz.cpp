// Fuzz target for stored crash reports: any text reads as a report of
// format 1 or as none, never a crash; a report read writes a text that reads
// as the same report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagnostics/crash_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    auto report = crash::parse_report(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!report) return 0;
    auto text = crash::report_text(*report);
    if (!text) return 0;  // no longer than a stored report may be
    auto again = crash::parse_report(*text);
    if (!again || !(*again == *report)) std::abort();
    return 0;
}
