// Fuzz target for the notices file: any text gives a file or an error text,
// never a crash, and reading its notices one by one never fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "announcements/notices_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto file = announcements::read_notices_file(text, "site.example");
    if (!file) return 0;
    const auto read = announcements::read_notices(*file, "site.example");
    if (read.accepted.size() + read.skipped != file->notices.size()) std::abort();
    return 0;
}
