// Fuzz target for the prepared-variant reader: any file in the cache must
// read as none or as a whole variant whose header and length agree, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/temporary_folder_for_tests.hpp"
#include "playback/prepared_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    static const base::testing::TemporaryFolder root;
    static const prepared::PreparedKey key{};
    static const std::filesystem::path file = [] {
        const auto place = prepared::path(root.path(), key);
        std::filesystem::create_directories(place.parent_path());
        return place;
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto variant = prepared::read(root.path(), key);
    if (!variant) return 0;
    const auto& channels = variant->float_channels;
    if (variant->rate == 0 || channels.empty() || channels.size() > 2) std::abort();
    for (const auto& channel : channels)
        if (channel.size() != variant->frames) std::abort();
    if (24 + 4 * channels.size() * variant->frames != size) std::abort();
    return 0;
}
