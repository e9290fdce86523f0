/*
 * Test helpers for the packed project file. A map of hashes to bytes can stand on either side: as
 * the source a writer packs from, through `opener`, and as the sink a reader fills, through
 * `store_entry`. Beside it are builders of raw zstd frames and hand-made ustar archives, so a test
 * can hand the reader bytes the writer would never produce. Hashes are BLAKE3 of the bytes.
 */
#pragma once
// A content store kept in memory and packed-file builders for the tests of
// the packed project file.
#include <zstd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/packed_reader.hpp"
#include "document/packed_writer.hpp"
#include "formats/archive/tar_writer.hpp"
#include "platform/blake3/blake3.hpp"

namespace morvalet::document::testing {

inline units::ContentHash hash_of(std::string_view bytes) {
    units::ContentHash hash;
    hash.bytes = blake3::hash(bytes);
    return hash;
}

// Stops at the first failed read as it does at the end, so a failing source gives back only the
// bytes read before the failure.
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
        // The hash is taken before the bytes are moved into the map. Putting equal bytes again
        // lands on the same key and leaves one entry.
        auto hash = hash_of(bytes);
        files[hash] = std::move(bytes);
        return hash;
    }
    // Ascending by hash, because the map keeps its keys in order.
    std::vector<units::ContentHash> hashes() const {
        std::vector<units::ContentHash> out;
        for (const auto& [hash, bytes] : files) out.push_back(hash);
        return out;
    }

    StoreEntry store_entry() {
        // The lambda captures `this`, so the store must outlive it. A read failure returns the
        // source's text and stores nothing of the partial bytes.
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
        // The length given is the real size of the bytes, and the lambda captures `this`, so the
        // store must outlive the opener.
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
    // The checksum flag adds the frame's content checksum. A failure of ZSTD_compress2 gives an
    // empty string rather than an error.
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
        // A real header is made for the content's size, then its name, type flag and checksum are
        // overwritten, so any name or type can be written.
        auto block = *archive::ustar_file_header("placeholder", m.content.size());
        std::fill(block.begin(), block.begin() + 100, '\0');
        std::copy(m.name.begin(), m.name.end(), block.begin());
        block[156] = m.type;
        // The ustar checksum is summed with its own field as spaces. snprintf with size 8 then
        // writes six octal digits and a NUL into bytes 148 to 154, leaving byte 155 a space.
        std::fill(block.begin() + 148, block.begin() + 156, ' ');
        unsigned sum = 0;
        for (char c : block) sum += static_cast<unsigned char>(c);
        std::snprintf(block.data() + 148, 8, "%06o", sum);
        out.append(block.data(), block.size());
        out += m.content;
        out.append(archive::tar_padding(m.content.size()), '\0');
    }
    // Zero blocks close the archive after the last member.
    out.append(archive::tar_end_marker_size, '\0');
    return out;
}

}  // namespace morvalet::document::testing
