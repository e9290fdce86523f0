/*
 * Builds and parses the header of a packed project file. The writer lays out a frame head (magic
 * and a length patched in at the end), the letters, the format number twice, and two chunks, each
 * a one-byte name length, the name, a four-byte little-endian data length and the data. The reader
 * takes the bytes after the frame head and letters. It fails only on a chunk that is truncated,
 * nameless or repeated; chunks it cannot use are counted or left empty.
 */
#include "document/packed/packed_header.hpp"

#include <cstring>
#include <limits>
#include <set>

#include "platform/json/reader.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::document {
namespace {

// Lowest byte first: 1 becomes 01 00 00 00.
void put_u32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// Needs at least four bytes, which are not checked here. It reads from the last byte down,
// shifting each earlier one in below it, so 01 00 00 00 gives 1.
std::uint32_t get_u32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

// The name length must fit in one byte and the data length in a u32. For "head" with 32 bytes of
// data this writes 1 + 4 + 4 + 32 = 41 bytes.
void put_chunk(std::string& out, std::string_view name, std::string_view data) {
    out.push_back(static_cast<char>(name.size()));
    out += name;
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
}

std::optional<WrittenBy> parse_written_by(std::string_view data) {
    platform::json::Reader reader(data);
    auto record = read_written_by(reader);
    // A record that does not parse, or anything after it that leaves the reader short of its end,
    // leaves written_by empty rather than failing the header.
    if (!record || !reader.end()) return std::nullopt;
    return std::move(*record);
}

}  // namespace

base::Result<std::string, std::string> write_packed_header(const units::ContentHash& head) {
    return write_packed_header(head, WrittenBy::this_build());
}

base::Result<std::string, std::string> write_packed_header(const units::ContentHash& head,
                                                           const WrittenBy& written_by) {
    std::string json;
    platform::json::Writer writer(json);
    write_written_by(writer, written_by);
    // The chunk's length field is a u32, so larger JSON cannot be framed.
    if (json.size() > std::numeric_limits<std::uint32_t>::max())
        return base::fail(std::string("a chunk is too large"));

    // The frame head (magic and length) comes first; the length is filled in
    // once the header is complete.
    std::string out;
    put_u32(out, packed_frame_magic);
    // Placeholder for the frame length, patched below once the size is known.
    put_u32(out, 0);
    out += packed_letters;
    // Format, then the oldest reader format; this writer sets both to the same number.
    put_u32(out, packed_format);
    put_u32(out, packed_format);
    put_chunk(
        out, "head",
        std::string_view(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size()));
    put_chunk(out, "written_by", json);

    // The frame length counts everything after the eight bytes of magic and length.
    std::size_t length = out.size() - 8;
    if (length > packed_header_cap)
        return base::fail(std::string("the file's header is too large"));
    std::string frame_length;
    put_u32(frame_length, static_cast<std::uint32_t>(length));
    // Overwrites the placeholder at bytes 4 to 7.
    out.replace(4, 4, frame_length);
    return out;
}

base::Result<PackedHeader, std::string> read_packed_header(std::string_view bytes) {
    static const std::string cut_short = "its header is cut short";
    if (bytes.size() < 8) return base::fail(cut_short);
    PackedHeader header;
    header.format = get_u32(bytes);
    header.oldest_reader_format = get_u32(bytes.substr(4));
    bytes.remove_prefix(8);

    // std::less<> lets a string_view name be compared with the stored strings.
    std::set<std::string, std::less<>> seen;
    while (!bytes.empty()) {
        std::size_t name_length = static_cast<unsigned char>(bytes[0]);
        if (name_length == 0) return base::fail(std::string("a chunk in its header has no name"));
        bytes.remove_prefix(1);
        // Makes sure the four length bytes exist before get_u32 reads them. This cannot overflow,
        // since name_length is at most 255.
        if (bytes.size() < name_length + 4) return base::fail(cut_short);
        auto name = bytes.substr(0, name_length);
        std::size_t data_length = get_u32(bytes.substr(name_length));
        bytes.remove_prefix(name_length + 4);
        // The length may be up to 0xffffffff; comparing it against what is left fails it as cut
        // short.
        if (bytes.size() < data_length) return base::fail(cut_short);
        auto data = bytes.substr(0, data_length);
        bytes.remove_prefix(data_length);
        // The check comes after the chunk is consumed, so a truncated repeat reports cut short.
        // Unknown names may not repeat either.
        if (!seen.emplace(name).second)
            return base::fail(std::string("a chunk in its header is there twice"));

        if (name == "head") {
            // A head of any other size is passed over and leaves head empty.
            if (data.size() == 32) {
                units::ContentHash head;
                std::memcpy(head.bytes.data(), data.data(), 32);
                header.head = head;
            }
        } else if (name == "written_by") {
            header.written_by = parse_written_by(data);
        } else {
            ++header.other_chunks;
        }
    }
    return header;
}

}  // namespace morvalet::document
