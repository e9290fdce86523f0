// Fuzz target for the tar reader: any bytes give entries whose content reads
// to exactly their size (none for links, folders, devices, pipes and the pax
// global header, whatever their size says), or an ArchiveError, never a
// crash.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/archive/byte_source.hpp"
#include "formats/archive/tar_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::archive;
    MemorySource bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    TarReader tar(bytes);
    std::array<std::byte, 4096> buffer;
    for (;;) {
        auto entry = tar.next();
        if (!entry || !*entry) return 0;
        std::uint64_t read = 0;
        for (;;) {
            auto got = tar.content().read(buffer);
            if (!got) return 0;
            if (*got == 0) break;
            read += *got;
        }
        const char type = (*entry)->type;
        const bool has_content = !((type >= '1' && type <= '6') || type == 'g');
        if (read != (has_content ? (*entry)->size : 0)) std::abort();
    }
}
