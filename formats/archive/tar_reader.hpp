#pragma once
// Reading tar archives (POSIX ustar and pax, and the GNU long-name records)
// entry by entry from a byte stream, without trusting any length in them:
// every header's checksum is checked, content is streamed, and long-name and
// pax records are read only up to small caps of their own.
#include <cstdint>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "formats/archive/byte_source.hpp"
#include "formats/archive/tar_writer.hpp"

namespace morvalet::archive {

// The type flag of an entry as the archive gives it: '0' (or NUL) a regular
// file, '5' a folder, anything else another kind.
struct TarEntry {
    std::string name;  // raw bytes, not checked as text or as a path
    char type = '0';
    std::uint64_t size = 0;

    bool is_regular_file() const { return type == '0' || type == '\0' || type == '7'; }
    bool is_folder() const { return type == '5'; }
};

// The most a GNU long name or long link record may hold.
inline constexpr std::size_t long_name_cap = 4096;
// The most a pax extended header (per entry or global) may hold.
inline constexpr std::size_t pax_record_cap = 65536;

class TarReader {
public:
    explicit TarReader(ByteSource& archive) : archive_(archive), content_(*this) {}

    // The next entry, passing over what is left of the one before; none at the
    // end-of-archive marker. Metadata records (pax, long names) are applied to
    // the entry they precede and are never given out themselves; a pax global
    // header is given out as an entry of type 'g' with no content to read.
    base::Result<std::optional<TarEntry>, ArchiveError> next();

    // The content of the entry `next` gave last; ends with the entry.
    ByteSource& content() { return content_; }

private:
    class Content final : public ByteSource {
    public:
        explicit Content(TarReader& reader) : reader_(reader) {}
        base::Result<std::size_t, ArchiveError> read(std::span<std::byte> buffer) override;

    private:
        TarReader& reader_;
    };

    base::Result<void, ArchiveError> skip_rest();
    base::Result<bool, ArchiveError> read_block(TarBlock& block);
    base::Result<std::string, ArchiveError> read_record(std::uint64_t size, std::size_t cap,
                                                        std::string_view what);

    ByteSource& archive_;
    Content content_;
    std::uint64_t remaining_ = 0;  // content bytes of the current entry not yet read
    std::size_t padding_ = 0;      // zero bytes after them
    bool ended_ = false;
};

}  // namespace morvalet::archive
