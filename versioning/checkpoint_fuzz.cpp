// Fuzz target for stored checkpoints: any bytes read as a checkpoint whose
// song passed the whole-song check, or as a HistoryError, never a crash. A
// checkpoint read writes a text that reads back to the same checkpoint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "versioning/stored_objects.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::versioning;
    auto checkpoint = read_checkpoint_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!checkpoint) return 0;
    std::string written;
    write_json(*checkpoint, written);
    auto again = read_checkpoint_bytes(written);
    if (!again || !(*again == *checkpoint)) std::abort();
    return 0;
}
