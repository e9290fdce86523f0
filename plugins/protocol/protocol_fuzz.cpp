// Fuzz target for the readers of the host's lines: any bytes must give a
// message or the finding that the line is none, and a message read must
// write back to a line that reads as the same message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plugins/protocol/protocol.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::protocol;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (auto reply = read_reply(line)) {
        const std::string written = reply_line(*reply);
        const auto again = read_reply(std::string_view(written).substr(0, written.size() - 1));
        if (!again || !(*again == *reply)) std::abort();
    }
    if (auto request = read_request(line)) {
        if (auto written = write_request(*request)) {
            const auto again = read_request(std::string_view(*written).substr(0, written->size() - 1));
            if (!again || !(*again == *request)) std::abort();
        }
    }
    (void)read_scan_outcome(line);
    (void)state_bytes(line);
    return 0;
}
