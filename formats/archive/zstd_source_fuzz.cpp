// Fuzz target for the zstd reader: any bytes decompress as one whole frame
// or give an ArchiveError, never a crash, whatever window the frame asks for.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/archive/byte_source.hpp"
#include "formats/archive/zstd_source.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::archive;
    MemorySource compressed(std::string_view(reinterpret_cast<const char*>(data), size));
    ZstdSource frame(compressed);
    std::array<std::byte, 65536> buffer;
    for (;;) {
        auto got = frame.read(buffer);
        if (!got || *got == 0) return 0;
    }
}
