// Fuzz target for the web studio's project file: any bytes give a header
// with members within the size limit, or a project file error, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/imports/web_project_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    archive::MemorySource bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto bundle = document::read_web_archive(bytes);
    if (!bundle) return 0;
    std::uint64_t total = 0;
    for (const auto& [name, member] : bundle->members) total += member.size();
    if (bundle->header.version != 1 || total > document::most_web_member_bytes) std::abort();
    return 0;
}
