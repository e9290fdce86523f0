#pragma once
// For fuzz targets of readers that take a path: each input is written to one
// file in a private temporary folder, and whatever a reader left beside it
// (a damaged file set aside, a partial file) is removed first, so that
// millions of runs leave nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::base::testing {

class FuzzInputFile {
public:
    explicit FuzzInputFile(std::string name) : path_(folder_ / name) {}

    // Puts `data` in the file, alone in its folder, and gives its path.
    const std::filesystem::path& hold(const std::uint8_t* data, std::size_t size) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path(), ec))
            std::filesystem::remove_all(entry.path(), ec);
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush()) std::abort();
        return path_;
    }

private:
    TemporaryFolder folder_;
    std::filesystem::path path_;
};

}  // namespace morvalet::base::testing
