// Fuzz target for instrument bundles from anywhere: any bytes must give a
// bundle whose files the manifest names or an InstrumentFileError, never a
// crash or more memory than the bundle limit allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/instruments/instrument_bundle.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    auto bundle = archive::read_instrument_bundle(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "grand-piano");
    if (!bundle) return 0;
    const auto named = formats::manifest_file_names(bundle->manifest);
    for (const auto& [name, content] : bundle->files)
        if (!named.contains(name) || name == "manifest.json") std::abort();
    return 0;
}
