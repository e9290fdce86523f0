#include "formats/instruments/tar_zst.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "base/fresh_pages.hpp"
#include "base/utf8.hpp"
#include "formats/archive/byte_source.hpp"
#include "formats/archive/member_path.hpp"
#include "formats/archive/tar_reader.hpp"
#include "formats/archive/zstd_source.hpp"

namespace morvalet::archive {
namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                               : a + b;
}

// Gives out at most `limit` bytes of another stream and then reports its end,
// so that a small bundle cannot inflate into far more memory than it may hold.
class LimitedSource final : public ByteSource {
public:
    LimitedSource(ByteSource& inner, std::uint64_t limit) : inner_(inner), left_(limit) {}
    base::Result<std::size_t, ArchiveError> read(std::span<std::byte> buffer) override {
        if (left_ == 0 || buffer.empty()) return 0;
        auto size = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left_));
        auto got = MORVALET_TRY(inner_.read(buffer.first(size)));
        left_ -= got;
        return got;
    }

private:
    ByteSource& inner_;
    std::uint64_t left_;
};

constexpr std::size_t first_room = 64 * 1024;
constexpr std::size_t zstd_block_size = 128 * 1024;  // the most one decompressed block holds

// `content` in storage of twice its capacity. Its bytes are copied over
// only once the pages they go to are present (`reserve` would copy first).
void grow(std::string& content) {
    std::string grown;
    grown.reserve(std::max(2 * content.capacity(), first_room));
    // Members are written once, front to back, into fresh memory.
    base::make_present(grown.data(), content.size());
    grown.assign(content);
    content.swap(grown);
}

// An entry's whole content, decompressed straight into its storage, which
// grows as the bytes arrive: never sized from the header, which may lie.
base::Result<std::string, ArchiveError> read_content(ByteSource& source) {
    std::string content;
    for (;;) {
        if (content.size() == content.capacity()) grow(content);
        const std::size_t at = content.size();
        // No more pages are made present than the next read is likely to
        // fill: a decompressed block at most.
        const std::size_t room = std::min(content.capacity() - at, zstd_block_size);
        std::optional<ArchiveError> failed;
        std::size_t got = 0;
        content.resize_and_overwrite(at + room, [&](char* data, std::size_t) {
            base::make_present(data + at, room);
            auto read = source.read(std::as_writable_bytes(std::span(data + at, room)));
            if (read) got = *read;
            else failed = std::move(read).error();
            return at + got;
        });
        if (failed) return base::fail(std::move(*failed));
        if (got == 0) return content;
    }
}

ArchiveReadError damaged_by(const ArchiveError& error) {
    return {ArchiveReadError::Kind::Damaged, error.text};
}
ArchiveReadError refused(std::string text) { return {ArchiveReadError::Kind::Refused, std::move(text)}; }

}  // namespace

base::Result<std::vector<ArchiveMember>, ArchiveReadError> read_tar_zst(std::string_view bytes,
                                                                       std::uint64_t limit) {
    MemorySource compressed(bytes);
    ZstdSource decompressed(compressed);
    LimitedSource limited(decompressed, saturating_add(limit, tar_structure_allowance));
    TarReader tar(limited);

    std::vector<ArchiveMember> members;
    std::uint64_t total = 0;
    for (;;) {
        auto next = tar.next();
        if (!next) return base::fail(damaged_by(next.error()));
        if (!*next) return members;
        const TarEntry& entry = **next;
        if (!base::is_valid_utf8(entry.name)) return base::fail(refused("a file name that is not text"));
        if (entry.is_folder()) continue;
        // Contiguous files ('7') are refused along with every other kind.
        if (entry.type != '0' && entry.type != '\0')
            return base::fail(refused(fmt::format("{} is not a plain file", entry.name)));
        if (!is_safe_member_path(entry.name))
            return base::fail(refused(fmt::format("{} leaves the archive", entry.name)));
        total = saturating_add(total, entry.size);
        if (total > limit) return base::fail(refused("more data than this kind of file holds"));

        auto content = read_content(tar.content());
        if (!content) return base::fail(damaged_by(content.error()));
        members.push_back({entry.name, std::move(*content)});
    }
}

}  // namespace morvalet::archive
