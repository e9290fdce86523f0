#pragma once
// A fresh folder under the temporary folder, removed with everything in it
// when the test ends; and whole-file helpers for the tests of this folder.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::diagnostics::testing {

using base::testing::TemporaryFolder;

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace morvalet::diagnostics::testing
