// Fuzz target for the cloud link file: any bytes in cloud.json give a link
// or a failure, never a crash; a link read back from what was written is the
// same link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "base/temporary_folder_for_tests.hpp"
#include "cloud/cloud_link.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace cloud = morvalet::cloud;
    static morvalet::base::testing::TemporaryFolder folder;
    constexpr std::string_view identity = "0123456789abcdef0123456789abcdef";
    {
        std::ofstream out(folder.path() / "cloud.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto link = cloud::read_cloud_link(folder.path(), identity);
    if (link && cloud::write_cloud_link(*link)) {
        auto again = cloud::read_cloud_link(folder.path(), identity);
        if (!again || *again != *link) std::abort();
    }
    return 0;
}
