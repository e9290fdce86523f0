// Fuzz target for the payload of a pulled batch: any bytes give the batch's
// records or a failure, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cloud/pull_batches.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)morvalet::cloud::read_payload(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
