/*
 * Checks the writer's exact bytes, the reader's tolerance of unusable chunks, its refusal texts
 * for structural faults, and the header size cap at both the writer and the whole-file reader. The
 * helpers u32 and chunk re-encode the layout on their own, so the bytes are checked against an
 * independent encoding.
 */
#include "document/packed/packed_header.hpp"

#include <gtest/gtest.h>

#include <string>

#include "document/packed/packed_reader.hpp"
#include "document/packed/packed_test_support.hpp"

namespace morvalet::document {
namespace {

using testing::hash_of;

// Little-endian, lowest byte first, like the writer.
std::string u32(std::uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

// The name length goes into a single byte, so names must stay under 256 bytes.
std::string chunk(std::string_view name, std::string_view data) {
    return std::string(1, static_cast<char>(name.size())) + std::string(name) + u32(data.size()) +
           std::string(data);
}

const units::ContentHash head = hash_of("the head");
const std::string head_bytes(reinterpret_cast<const char*>(head.bytes.data()), 32);
// A complete record whose version differs from this build's, so a read that took it from the chunk
// can be told apart.
const std::string written_by_json =
    R"({"application":"Morvalet","version":"0.6.0","build":"abcdefabcdef","system":"linux"})";

TEST(PackedHeader, WritesTheFrameLettersAndChunksInOrder) {
    auto header = write_packed_header(head);
    ASSERT_TRUE(header);
    auto expected_json = R"({"application":"Morvalet","version":"0.5.1","build":")" +
                         WrittenBy::this_build().build + R"(","system":"linux"})";
    auto body = "MORVALET" + u32(1) + u32(1) + chunk("head", head_bytes) +
                chunk("written_by", expected_json);
    // The body's length is 8 + 4 + 4 + 41 + (1 + 10 + 4 + JSON length), and it is placed after the
    // four magic bytes.
    EXPECT_EQ(*header, std::string("\x50\x2a\x4d\x18", 4) + u32(body.size()) + body);

    // Skips the magic, the length and the eight letters.
    auto read = read_packed_header(std::string_view(*header).substr(16));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->format, 1u);
    EXPECT_EQ(read->oldest_reader_format, 1u);
    EXPECT_EQ(read->head, head);
    EXPECT_EQ(read->written_by, WrittenBy::this_build());
    EXPECT_EQ(read->other_chunks, 0u);
}

TEST(PackedHeader, ReadsWhatItCanAndPassesOverTheRest) {
    struct Case {
        const char* what;
        std::string bytes;
        bool has_head;
        bool has_written_by;
        std::size_t other_chunks;
        std::uint32_t format;
    };
    // Format 1 and oldest reader format 1.
    const auto formats = u32(1) + u32(1);
    const Case cases[] = {
        {"only formats", formats, false, false, 0, 1},
        {"31-byte head", formats + chunk("head", head_bytes.substr(1)), false, false, 0, 1},
        {"33-byte head", formats + chunk("head", head_bytes + "x"), false, false, 0, 1},
        {"extra chunk",
         formats + chunk("head", head_bytes) + chunk("cover-art", "png") + chunk("x", ""), true,
         false, 2, 1},
        {"broken written_by",
         formats + chunk("head", head_bytes) + chunk("written_by", "{\"application\":"), true,
         false, 0, 1},
        {"written_by lacking a key", formats + chunk("written_by", R"({"application":"Morvalet"})"),
         false, false, 0, 1},
        {"written_by with white space after",
         formats + chunk("written_by", written_by_json + " \n"), false, true, 0, 1},
        {"written_by with more after", formats + chunk("written_by", written_by_json + "{}"), false,
         false, 0, 1},
        {"newer format, old reader", u32(7) + u32(1) + chunk("head", head_bytes), true, false, 0,
         7},
    };
    // Every case is read successfully; only what is kept from it differs.
    for (const auto& c : cases) {
        auto read = read_packed_header(c.bytes);
        ASSERT_TRUE(read) << c.what << ": " << read.error();
        EXPECT_EQ(read->head.has_value(), c.has_head) << c.what;
        EXPECT_EQ(read->written_by.has_value(), c.has_written_by) << c.what;
        EXPECT_EQ(read->other_chunks, c.other_chunks) << c.what;
        EXPECT_EQ(read->format, c.format) << c.what;
    }
    // The version comes from the chunk, not from this build.
    auto read = read_packed_header(formats + chunk("written_by", written_by_json));
    ASSERT_TRUE(read && read->written_by);
    EXPECT_EQ(read->written_by->version, "0.6.0");
}

TEST(PackedHeader, RefusesBrokenChunks) {
    const auto formats = u32(1) + u32(1);
    const auto good = chunk("head", head_bytes);
    struct Case {
        std::string bytes;
        std::string reason;
    };
    // Cut short covers fewer than eight bytes, a name longer than the bytes left, a data length
    // with only two of its four bytes, data one byte short, and a data length of 0xffffffff over
    // one byte.
    const Case cases[] = {
        {"", "its header is cut short"},
        {u32(1) + "abc", "its header is cut short"},
        {formats + std::string(1, '\0') + u32(0), "a chunk in its header has no name"},
        {formats + "\x05"
                   "hea",
         "its header is cut short"},
        {formats + "\x04"
                   "head"
                   "\x20\x00",
         "its header is cut short"},
        {formats + good.substr(0, good.size() - 1), "its header is cut short"},
        {formats +
             "\x01"
             "a" +
             u32(0xffffffff) + "x",
         "its header is cut short"},
        {formats + good + good, "a chunk in its header is there twice"},
        {formats + chunk("x", "1") + chunk("x", "2"), "a chunk in its header is there twice"},
    };
    for (const auto& c : cases) {
        auto read = read_packed_header(c.bytes);
        ASSERT_FALSE(read) << c.reason;
        EXPECT_EQ(read.error(), c.reason);
    }
}

// A header of exactly the cap is both written and read; one byte more is
// refused by the writer and by the reader of the file.
TEST(PackedHeader, HoldsSixteenMebibytesAndNotOneByteMore) {
    // Clearing application gives the smallest header; adding that many 'a' characters grows the
    // frame length one for one.
    WrittenBy big = WrittenBy::this_build();
    big.application.clear();
    auto smallest = write_packed_header(head, big);
    ASSERT_TRUE(smallest);
    // Fills the frame length exactly to packed_header_cap.
    big.application.assign(packed_header_cap - (smallest->size() - 8), 'a');

    auto at_cap = write_packed_header(head, big);
    ASSERT_TRUE(at_cap) << at_cap.error();
    // The cap plus the eight bytes of magic and length.
    EXPECT_EQ(at_cap->size(), packed_header_cap + 8);
    // The reader has no cap of its own here; read_packed_file applies it.
    auto read = read_packed_header(std::string_view(*at_cap).substr(16));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->written_by, big);

    // Reading the whole file gets past the header (and then finds no frame).
    testing::MemoryStore store;
    archive::MemorySource file(*at_cap);
    // Fails only after the header is accepted, because nothing follows it.
    auto whole = read_packed_file(file, store.store_entry());
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error().reason, "the file is damaged: it ends inside its compressed data");

    big.application.push_back('a');
    auto over = write_packed_header(head, big);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "the file's header is too large");

    // Patches the length field to one over the cap and appends a byte, so the frame really is that
    // long. read_packed_file refuses it from the length alone.
    auto too_long = at_cap->substr(0, 4) + u32(packed_header_cap + 1) + at_cap->substr(8) + "a";
    archive::MemorySource over_file(too_long);
    whole = read_packed_file(over_file, store.store_entry());
    ASSERT_FALSE(whole);
    EXPECT_EQ(describe(whole.error()),
              "The project file is damaged: its header is larger than any header is.");
}

}  // namespace
}  // namespace morvalet::document
