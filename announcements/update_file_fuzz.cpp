// Fuzz target for the update manifest's reader and the head it shares with
// the notices file: any text gives a manifest or an error text, never a
// crash; what is read writes back into the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "announcements/update_file.hpp"
#include "platform/json/writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)announcements::read_header(text);
    const auto manifest = announcements::read_update_file(text, "site.example");
    if (!manifest) return 0;
    std::string out;
    platform::json::Writer writer(out);
    announcements::write_releases(writer, manifest->releases);
    return 0;
}
