/*
 * Reads a tar stream one 512-byte header at a time and refuses any header whose checksum or ustar
 * magic is wrong. next() first discards whatever the caller left of the previous entry's content
 * and padding, then folds any long-name and pax records into the header that follows them. It
 * leaves remaining_ and padding_ set for that entry. Content::read streams from the same archive
 * and lowers remaining_, while the padding waits for the next call to next(). After a zero block,
 * ended_ makes every further call return no entry.
 */
#include "formats/archive/tar_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace morvalet::archive {
namespace {

// Text fields stop at their first NUL; with no NUL the whole width is taken, so a full 100-byte
// name needs no terminator.
std::string_view field(const TarBlock& block, std::size_t offset, std::size_t width) {
    std::string_view text(block.data() + offset, width);
    return text.substr(0, text.find('\0'));
}

bool is_zero_block(const TarBlock& block) {
    return std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; });
}

// A numeric field: octal digits between optional leading blanks and a
// terminating NUL or blanks, or the base-256 form (first byte 0x80) that some
// writers use for large sizes.
std::optional<std::uint64_t> parse_number(const TarBlock& block, std::size_t offset,
                                          std::size_t width) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.data() + offset);
    // In the base-256 form the bytes after the marker are big-endian. The top byte is checked
    // before each shift so that no bits are lost. A 12-byte field holds 11 such bytes, and a value
    // that needs more than 64 bits is refused.
    if (bytes[0] == 0x80) {
        std::uint64_t value = 0;
        for (std::size_t i = 1; i < width; ++i) {
            if (value >> 56) return std::nullopt;
            value = value << 8 | bytes[i];
        }
        return value;
    }
    std::string_view text(block.data() + offset, width);
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t digits_start = at;
    std::uint64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '7') {
        // The multiply would shift out the top three bits, so the value is refused if any of them
        // is set. Example: 0000644 followed by a NUL reads the digits 6, 4 and 4 and gives 420.
        if (value >> 61) return std::nullopt;
        value = value * 8 + static_cast<std::uint64_t>(text[at] - '0');
        ++at;
    }
    // A field of blanks or NULs alone has no digits and is refused rather than read as zero.
    if (at == digits_start) return std::nullopt;
    for (; at < text.size(); ++at)
        if (text[at] != ' ' && text[at] != '\0') return std::nullopt;
    return value;
}

bool checksum_matches(const TarBlock& block) {
    auto stored = parse_number(block, 148, 8);
    if (!stored) return false;
    // Old writers summed signed chars; accept either sum.
    std::uint64_t unsigned_sum = 0;
    std::int64_t signed_sum = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        // The checksum field itself (bytes 148 to 155) counts as eight blanks, adding 256 to
        // either sum.
        char c = (i >= 148 && i < 156) ? ' ' : block[i];
        unsigned_sum += static_cast<unsigned char>(c);
        signed_sum += static_cast<signed char>(c);
    }
    return *stored == unsigned_sum || static_cast<std::int64_t>(*stored) == signed_sum;
}

// Only these two pax keys are kept; a record with any other key must still have the right shape,
// and is then dropped.
struct PaxValues {
    std::optional<std::string> path;
    std::optional<std::uint64_t> size;
};

// Records of the form "<length> <key>=<value>\n", the length counting the
// whole record in decimal.
base::Result<PaxValues, ArchiveError> parse_pax(std::string_view records) {
    PaxValues values;
    while (!records.empty()) {
        auto blank = records.find(' ');
        if (blank == std::string_view::npos || blank == 0)
            return base::fail(damaged("a pax record is malformed"));
        std::size_t length = 0;
        // Example: in "17 path=new/name" plus a newline, the blank is at 2 and the length is 17.
        // The body is the 13 bytes from offset 3, which leaves out the final newline, and 17 bytes
        // are removed. Requiring a length above blank + 1 keeps the body length from going below
        // zero.
        auto [end, ec] = std::from_chars(records.data(), records.data() + blank, length);
        if (ec != std::errc{} || end != records.data() + blank || length <= blank + 1 ||
            length > records.size() || records[length - 1] != '\n')
            return base::fail(damaged("a pax record is malformed"));
        auto record = records.substr(blank + 1, length - blank - 2);
        records.remove_prefix(length);
        auto equals = record.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return base::fail(damaged("a pax record is malformed"));
        auto key = record.substr(0, equals);
        auto value = record.substr(equals + 1);
        // A later record with the same key in one header replaces an earlier one.
        if (key == "path") {
            values.path = std::string(value);
        } else if (key == "size") {
            std::uint64_t size = 0;
            auto [size_end, size_ec] =
                std::from_chars(value.data(), value.data() + value.size(), size);
            if (size_ec != std::errc{} || size_end != value.data() + value.size() || value.empty())
                return base::fail(damaged("a pax record is malformed"));
            values.size = size;
        }
    }
    return values;
}

// The name a header block holds itself: the ustar prefix, "/" and the name.
std::string header_name(const TarBlock& block, std::string_view magic) {
    // The prefix field is read only under the "ustar" magic that ends in a NUL; under the magic
    // that ends in a blank, those bytes are not taken as a prefix.
    auto prefix = magic[5] == '\0' ? field(block, 345, 155) : std::string_view();
    auto name = field(block, 0, 100);
    return prefix.empty() ? std::string(name) : std::string(prefix) + "/" + std::string(name);
}

}  // namespace

base::Result<bool, ArchiveError> TarReader::read_block(TarBlock& block) {
    auto got = MORVALET_TRY(read_fully(archive_, std::as_writable_bytes(std::span(block))));
    // Zero bytes means the stream ended cleanly between blocks; a partial block is damage.
    if (got == 0) return false;
    if (got != block.size()) return base::fail(damaged("the archive ends inside a header"));
    return true;
}

base::Result<void, ArchiveError> TarReader::skip_rest() {
    std::byte scratch[8192];
    while (remaining_ > 0) {
        // A short read is damage, so remaining_ can drop by the whole request. Padding is below
        // 512 bytes and fits the scratch buffer.
        auto want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, sizeof scratch));
        auto got = MORVALET_TRY(read_fully(archive_, std::span(scratch, want)));
        if (got != want) return base::fail(damaged("the archive ends inside an entry"));
        remaining_ -= want;
    }
    if (padding_ > 0) {
        auto got = MORVALET_TRY(read_fully(archive_, std::span(scratch, padding_)));
        if (got != padding_) return base::fail(damaged("the archive ends inside an entry"));
        padding_ = 0;
    }
    return {};
}

base::Result<std::string, ArchiveError> TarReader::read_record(std::uint64_t size, std::size_t cap,
                                                               std::string_view what) {
    // The cap is checked before anything is allocated for the record.
    if (size > cap)
        return base::fail(damaged(std::string(what) + " is larger than any such record is"));
    std::string bytes(static_cast<std::size_t>(size), '\0');
    auto got = MORVALET_TRY(read_fully(archive_, std::as_writable_bytes(std::span(bytes))));
    if (got != bytes.size()) return base::fail(damaged("the archive ends inside an entry"));
    // Setting padding_ and a zero remaining_ lets skip_rest consume just the padding, which leaves
    // the stream at the next header.
    padding_ = tar_padding(size);
    remaining_ = 0;
    MORVALET_CHECK(skip_rest());
    return bytes;
}

base::Result<std::optional<TarEntry>, ArchiveError> TarReader::next() {
    // skip_rest must run before a header is read, or the next block would be content of the
    // previous entry.
    if (ended_) return std::nullopt;
    MORVALET_CHECK(skip_rest());

    // Metadata found so far for the entry being built; it carries across loop turns until an
    // ordinary header uses it.
    std::optional<std::string> long_name;
    PaxValues pax;
    for (;;) {
        TarBlock block;
        if (!MORVALET_TRY(read_block(block)))
            return base::fail(damaged("the archive has no end marker"));
        if (is_zero_block(block)) {
            // One zero block ends the archive; the second one (and any record
            // padding after it) is not needed to know that.
            if (long_name || pax.path || pax.size)
                return base::fail(damaged("the archive ends inside an entry"));
            ended_ = true;
            return std::nullopt;
        }
        if (!checksum_matches(block))
            return base::fail(damaged("an entry header has a wrong checksum"));
        auto magic = std::string_view(block.data() + 257, 6);
        if (magic != std::string_view("ustar\0", 6) && magic != std::string_view("ustar ", 6))
            return base::fail(damaged("an entry header is not in the ustar format"));

        auto size = parse_number(block, 124, 12);
        if (!size) return base::fail(damaged("an entry header has an unreadable size"));
        char type = block[156];

        switch (type) {
            case 'L':
                long_name = MORVALET_TRY(read_record(*size, long_name_cap, "a long name"));
                // The record's own terminating NULs are not part of the name.
                long_name->erase(std::min(long_name->size(), long_name->find('\0')));
                continue;
            case 'K':
                // The long link name is read only to keep the stream aligned, then dropped.
                MORVALET_TRY(read_record(*size, long_name_cap, "a long link name"));
                continue;
            case 'x': {
                auto records = MORVALET_TRY(read_record(*size, pax_record_cap, "a pax header"));
                auto values = MORVALET_TRY(parse_pax(records));
                if (values.path) pax.path = std::move(values.path);
                if (values.size) pax.size = values.size;
                continue;
            }
            case 'g': {
                // A global header is given out as an entry of its own, its
                // values applied to nothing, so that a reader that takes only
                // files and folders refuses it. Its record is read here, so
                // the entry has no content left.
                MORVALET_TRY(read_record(*size, pax_record_cap, "a pax header"));
                TarEntry global;
                global.type = type;
                global.name = header_name(block, magic);
                global.size = *size;
                return global;
            }
            default:
                break;
        }

        TarEntry entry;
        entry.type = type;
        // The name comes from the pax path if there is one, else from the GNU long name, else from
        // the header's own fields. A pax size likewise replaces the header's size.
        if (pax.path) {
            entry.name = std::move(*pax.path);
        } else if (long_name) {
            entry.name = std::move(*long_name);
        } else {
            entry.name = header_name(block, magic);
        }
        entry.size = pax.size ? *pax.size : *size;
        // Links, folders, devices and pipes have no content blocks whatever
        // their size field says; every other kind, known or not, has.
        bool has_content = !(entry.type >= '1' && entry.type <= '6');
        // Example: size 700 leaves 700 content bytes and 324 padding bytes, up to the 1024-byte
        // boundary.
        remaining_ = has_content ? entry.size : 0;
        padding_ = remaining_ == 0 ? 0 : tar_padding(entry.size);
        return entry;
    }
}

base::Result<std::size_t, ArchiveError> TarReader::Content::read(std::span<std::byte> buffer) {
    auto& r = reader_;
    // A read never passes the entry's end, so padding is never handed to the caller. An end of
    // stream while content is still due is damage.
    if (r.remaining_ == 0 || buffer.empty()) return 0;
    auto want = static_cast<std::size_t>(std::min<std::uint64_t>(r.remaining_, buffer.size()));
    auto got = MORVALET_TRY(r.archive_.read(buffer.first(want)));
    if (got == 0) return base::fail(damaged("the archive ends inside an entry"));
    r.remaining_ -= got;
    return got;
}

}  // namespace morvalet::archive
