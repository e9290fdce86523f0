#pragma once
// Shared by the store's tests: a private temporary folder with its own
// runtime folder for holds, and small file helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "units/content_hash.hpp"

namespace morvalet::store::testing {

namespace fs = std::filesystem;

using TempFolder = base::testing::TemporaryFolder;

// Every test gets a folder of its own and a runtime folder inside it. The
// folders a test points elsewhere are pointed back when it ends, so later
// tests' folders stay inside the test program's own.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
            if (const char* value = std::getenv(name)) kept_.emplace_back(name, value);
        runtime_ = temp_.path() / "runtime";
        fs::create_directories(runtime_);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) ::unsetenv(name);
        for (const auto& [name, value] : kept_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    fs::path dir(const std::string& name) const { return temp_.path() / name; }

    TempFolder temp_;
    fs::path runtime_;
    std::vector<std::pair<std::string, std::string>> kept_;
};

inline std::vector<std::uint8_t> seeded_bytes(std::size_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; i += 8) {
        const std::uint64_t r = rng();
        for (std::size_t j = 0; j < 8 && i + j < n; ++j)
            v[i + j] = static_cast<std::uint8_t>(r >> (8 * j));
    }
    return v;
}

inline void write_file_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void write_file_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    write_file_bytes(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::string read_file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The digest the outside tool gives for a file.
inline std::string b3sum(const fs::path& path) {
    const std::string command = "b3sum --no-names '" + path.string() + "'";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char line[128];
        if (std::fgets(line, sizeof line, p)) out.assign(line, 64);
        ::pclose(p);
    }
    return out;
}

inline std::string hex(const units::ContentHash& h) { return units::content_hash_to_hex(h); }

inline units::ContentHash hash_of_hex(std::string_view text) {
    return *units::content_hash_from_hex(text);
}

}  // namespace morvalet::store::testing
