// Fuzz target for the catalogue reader: any text must give a catalogue that
// keeps the rules or a FormatError, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "formats/instruments/catalogue.hpp"
#include "formats/instruments/safe_relative_path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    auto catalogue = catalogue::parse_catalog(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!catalogue) return 0;
    std::set<std::uint32_t> numbers;
    std::set<std::string> folders;
    for (const auto& entry : *catalogue) {
        if (entry.number == 0 || !numbers.insert(entry.number).second || !folders.insert(entry.folder).second)
            std::abort();
        if (!instruments::is_safe_relative_path(entry.folder) || entry.folder.find('/') != std::string::npos)
            std::abort();
        if (entry.bundle && (!instruments::is_safe_relative_path(entry.bundle->path) ||
                             (entry.bundle->url && !entry.bundle->url->starts_with("https://"))))
            std::abort();
    }
    return 0;
}
