// Fuzz target for converting an earlier packed file: any bytes give a
// converted file or a failure that leaves nothing at the new place, never a
// crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/convert_packed.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    // One scratch folder for the whole run, removed when the fuzzer exits.
    struct ScratchFolder {
        fs::path path;
        ScratchFolder() {
            std::string pattern = (fs::temp_directory_path() / "morvalet-convert-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
            path = pattern;
        }
        ~ScratchFolder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const ScratchFolder scratch;
    const fs::path& folder = scratch.path;
    const fs::path old = folder / "old.pack";
    const fs::path place = folder / "new.morvalet";
    {
        std::ofstream out(old, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const morvalet::cli::Outcome outcome = morvalet::cli::convert_packed(old.string(), place.string());
    if (outcome.failed && fs::exists(place)) std::abort();
    std::error_code ignored;
    fs::remove(place, ignored);
    return 0;
}
