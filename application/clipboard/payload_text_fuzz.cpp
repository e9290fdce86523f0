// Fuzz target for the clipboard payload reader: any text reads as a payload
// or as nothing, never crashes, and a payload that reads writes back to a
// text that reads to the same payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "application/clipboard/payload_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace application = morvalet::application;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto payload = application::read_clipboard_text(text);
    if (payload && !application::is_clipboard_payload(text)) std::abort();
    if (!payload) return 0;
    if (application::read_clipboard_text(application::write_clipboard_text(*payload)) != payload) std::abort();
    return 0;
}
