#pragma once
// A content store kept in memory and packed-file builders for the tests of
// the packed project file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zstd.h>

#include <cstdio>
#include <filesystem>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/packed/packed_reader.hpp"
#include "document/packed/packed_writer.hpp"
#include "formats/archive/tar_writer.hpp"
#include "platform/blake3/blake3.hpp"

namespace morvalet::document::testing {

struct Run {
    int status = -1;
    std::string output;
};

// Runs a shell command line and gives its exit status and standard output.
inline Run run(const std::string& command) {
    Run result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        auto end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

inline std::string quoted(const std::filesystem::path& path) { return "'" + path.native() + "'"; }

// The system's zstd, tar and b3sum judge a packed file: zstd accepts it,
// passing over the header; the archive lists only `hashes`' entries, in that
// (ascending) order, mode 0644, owner 0/0, mtime 0, of `sizes` when given;
// and each extracted object's BLAKE3 equals its name. `scratch` is an empty
// folder to extract into.
inline void expect_outside_programs_accept(const std::filesystem::path& target, const std::filesystem::path& scratch,
                                           const std::vector<units::ContentHash>& hashes,
                                           const std::vector<std::size_t>& sizes = {}) {
    EXPECT_EQ(run("zstd -q -t " + quoted(target)).status, 0);
    const auto listing = run("zstd -q -dc " + quoted(target) + " | tar -tv --numeric-owner --full-time");
    ASSERT_EQ(listing.status, 0);
    const auto lines = lines_of(listing.output);
    ASSERT_EQ(lines.size(), hashes.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string name = "objects/" + units::content_hash_to_hex(hashes[i]);
        EXPECT_EQ(lines[i].rfind("-rw-r--r-- 0/0 ", 0), 0u) << lines[i];
        const std::string size = i < sizes.size() ? " " + std::to_string(sizes[i]) : std::string();
        EXPECT_TRUE(lines[i].ends_with(size + " 1970-01-01 00:00:00 " + name)) << lines[i];
    }

    ASSERT_EQ(run("zstd -q -dc " + quoted(target) + " | tar -x -C " + quoted(scratch)).status, 0);
    const auto sums = run("cd " + quoted(scratch / "objects") + " && b3sum *");
    ASSERT_EQ(sums.status, 0);
    const auto sum_lines = lines_of(sums.output);
    ASSERT_EQ(sum_lines.size(), hashes.size());
    for (const auto& line : sum_lines) EXPECT_EQ(line.substr(0, 64), line.substr(66)) << line;
}

inline units::ContentHash hash_of(std::string_view bytes) {
    units::ContentHash hash;
    hash.bytes = blake3::hash(bytes);
    return hash;
}

inline std::string read_to_end(archive::ByteSource& source) {
    std::string out;
    std::byte buffer[4096];
    for (;;) {
        auto got = source.read(buffer);
        if (!got || *got == 0) return out;
        out.append(reinterpret_cast<const char*>(buffer), *got);
    }
}

// Stored files by their hash.
struct MemoryStore {
    std::map<units::ContentHash, std::string> files;

    units::ContentHash put(std::string bytes) {
        auto hash = hash_of(bytes);
        files[hash] = std::move(bytes);
        return hash;
    }
    std::vector<units::ContentHash> hashes() const {
        std::vector<units::ContentHash> out;
        for (const auto& [hash, bytes] : files) out.push_back(hash);
        return out;
    }

    StoreEntry store_entry() {
        return
            [this](archive::ByteSource& content) -> base::Result<units::ContentHash, std::string> {
                std::string bytes;
                std::byte buffer[4096];
                for (;;) {
                    auto got = content.read(buffer);
                    if (!got) return base::fail(got.error().text);
                    if (*got == 0) break;
                    bytes.append(reinterpret_cast<const char*>(buffer), *got);
                }
                return put(std::move(bytes));
            };
    }

    // Opens a file the way the store does: the length its list claims and a
    // reader of the bytes.
    OpenStoredFile opener() const {
        return
            [this](const units::ContentHash& hash) -> base::Result<PackedSourceFile, std::string> {
                auto found = files.find(hash);
                if (found == files.end())
                    return base::fail(units::content_hash_to_hex(hash) + " is not in the store");
                return PackedSourceFile{found->second.size(),
                                        std::make_unique<archive::MemorySource>(found->second)};
            };
    }
};

// One zstd frame of `bytes` with its checksum, as a packed file holds it.
inline std::string zstd_frame(std::string_view bytes) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    auto size = ZSTD_compress2(context, out.data(), out.size(), bytes.data(), bytes.size());
    ZSTD_freeCCtx(context);
    out.resize(ZSTD_isError(size) ? 0 : size);
    return out;
}

struct TarMember {
    std::string name;
    std::string content;
    char type = '0';
};

// An ustar archive of `members` as given, names not checked.
inline std::string tar_of(const std::vector<TarMember>& members) {
    std::string out;
    for (const auto& m : members) {
        auto block = *archive::ustar_file_header("placeholder", m.content.size());
        std::fill(block.begin(), block.begin() + 100, '\0');
        std::copy(m.name.begin(), m.name.end(), block.begin());
        block[156] = m.type;
        std::fill(block.begin() + 148, block.begin() + 156, ' ');
        unsigned sum = 0;
        for (char c : block) sum += static_cast<unsigned char>(c);
        std::snprintf(block.data() + 148, 8, "%06o", sum);
        out.append(block.data(), block.size());
        out += m.content;
        out.append(archive::tar_padding(m.content.size()), '\0');
    }
    out.append(archive::tar_end_marker_size, '\0');
    return out;
}

}  // namespace morvalet::document::testing
