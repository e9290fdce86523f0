// Fuzz target for the song reader: any text reads as a stored song or
// fails, never crashes. A song that also passes the whole-song check writes
// a text that reads and checks again and writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/song_rules.hpp"
#include "versioning/project_json.hpp"

namespace {

using namespace morvalet;

// The checked song in `text` written again, or none.
std::optional<std::string> rewritten(std::string_view text) {
    auto stored = platform::json::read_document(text, versioning::read_json<model::StoredProject>);
    if (!stored) return std::nullopt;
    auto song = model::check_project(std::move(*stored));
    if (!song) return std::nullopt;
    std::string out;
    versioning::write_json(*song, out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto written = rewritten(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!written) return 0;
    const auto again = rewritten(*written);
    if (!again || *again != *written) std::abort();
    return 0;
}
