// Fuzz target for instrument manifests: any text gives a manifest that names
// only files the bundle holds, or a FormatError, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "formats/instruments/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::formats;
    static const std::set<std::string, std::less<>> files{
        "C4-soft.flac", "C4-loud.flac", "rel/C4.flac", "pedal-down.flac", "pedal-up.flac"};
    auto manifest = validate_manifest(std::string_view(reinterpret_cast<const char*>(data), size), "grand-piano", files);
    if (!manifest) return 0;
    for (std::string_view name : manifest_file_names(*manifest))
        if (!files.contains(name)) std::abort();
    return 0;
}
