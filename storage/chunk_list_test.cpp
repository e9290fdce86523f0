/*
 * Tests the chunk list text both ways. A two-chunk list and an empty list format to exact texts
 * and parse back to equal lists. Carriage returns, a missing last line feed and leading plus signs
 * are all accepted. Each broken text must be refused with the first rule it breaks, and
 * check_chunk_lengths must give the parser's wording.
 */
#include "storage/chunk_list.hpp"

#include <gtest/gtest.h>

#include "storage/test_support.hpp"

namespace morvalet::store {
namespace {

using testing::hash_of_hex;

// Three well-formed hashes as 64 lowercase hex digits, distinct so the lines cannot be mixed up.
const std::string A(64, 'a');
const std::string B = "b" + std::string(63, '0');
const std::string F(64, 'f');

ChunkList two_chunks() {
    return ChunkList{hash_of_hex(F), 30, {{hash_of_hex(A), 10}, {hash_of_hex(B), 20}}};
}

// The exact text the two-chunk list formats to, with lengths 10 and 20 adding up to the file's 30.
const std::string two_chunks_text =
    "morvalet chunk list 1\nfile " + F + "\nlength 30\nchunk " + A + " 10\nchunk " + B + " 20\n";

TEST(ChunkListText, FormatsAndParsesBack) {
    EXPECT_EQ(format_chunk_list(two_chunks()), two_chunks_text);
    EXPECT_EQ(parse_chunk_list(two_chunks_text), two_chunks());

    // With no chunks and length 0, the text is just the three header lines.
    const ChunkList empty{hash_of_hex(F), 0, {}};
    EXPECT_EQ(format_chunk_list(empty), "morvalet chunk list 1\nfile " + F + "\nlength 0\n");
    EXPECT_EQ(parse_chunk_list(format_chunk_list(empty)), empty);
}

TEST(ChunkListText, AcceptsCarriageReturnsAMissingLastLineFeedAndPlusSigns) {
    std::string crlf;
    // Every line feed turns into a carriage return and a line feed.
    for (char c : two_chunks_text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(parse_chunk_list(crlf), two_chunks());
    // The same text without its final line feed.
    EXPECT_EQ(parse_chunk_list(two_chunks_text.substr(0, two_chunks_text.size() - 1)),
              two_chunks());
    // "+30" and "+10" read as 30 and 10.
    EXPECT_EQ(parse_chunk_list("morvalet chunk list 1\nfile " + F + "\nlength +30\nchunk " + A +
                               " +10\nchunk " + B + " 20\n"),
              two_chunks());
}

// Cases with more than one fault name the first one the parser meets. For example, a zero chunk
// length is refused before the sum, and the overflowing pair before the final sum comparison.
TEST(ChunkListText, RefusesBrokenListsWithTheFirstBrokenRule) {
    const std::string head = "morvalet chunk list 1\nfile " + F + "\n";
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "it does not start with the chunk list header"},
        {"morvalet chunk list 2\nfile " + F + "\nlength 0\n",
         "it does not start with the chunk list header"},
        {"morvalet chunk list 1\n", "the file hash is missing or malformed"},
        {"morvalet chunk list 1\nfile " + std::string(64, 'F') + "\nlength 0\n",
         "the file hash is missing or malformed"},
        {"morvalet chunk list 1\nfile  " + F + "\nlength 0\n",
         "the file hash is missing or malformed"},
        {head, "the length is missing or malformed"},
        {head + "length -1\n", "the length is missing or malformed"},
        {head + "length 18446744073709551616\n", "the length is missing or malformed"},
        {head + "length +\n", "the length is missing or malformed"},
        {head + "length 10\nchunk " + A + "  10\n", "\"chunk " + A + "  10\" is not a chunk line"},
        {head + "length 10\n\nchunk " + A + " 10\n", "\"\" is not a chunk line"},
        {head + "length 10\nchunk " + A + " 10 \n", "\"chunk " + A + " 10 \" is not a chunk line"},
        {head + "length 10\nchunk\t" + A + " 10\n", "\"chunk\\t" + A + " 10\" is not a chunk line"},
        {head + "length 10\nchunk " + A.substr(1) + " 10\n",
         "\"" + A.substr(1) + "\" is not a hash"},
        {head + "length 10\nchunk " + A + " ten\n", "\"ten\" is not a length"},
        {head + "length 0\nchunk " + A + " 0\n", "a chunk cannot be empty"},
        {head + "length 0\nchunk " + A + " 18446744073709551615\nchunk " + A + " 1\n",
         "the lengths overflow"},
        {head + "length 10\nchunk " + A + " 11\n", "the chunks add up to 11 bytes, not 10"},
        {head + "length 10\n", "the chunks add up to 0 bytes, not 10"},
    };
    // Each case must be refused with exactly its reason; the text is printed with any failure.
    for (const auto& c : cases) {
        const auto parsed = parse_chunk_list(c.text);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error(), c.reason) << c.text;
    }
}

TEST(ChunkListText, LengthCheckGivesTheParsersReasons) {
    ChunkList list = two_chunks();
    EXPECT_TRUE(check_chunk_lengths(list));
    // The chunks still add up to 30, so only the sum rule breaks.
    list.length = 29;
    EXPECT_EQ(check_chunk_lengths(list).error(), "the chunks add up to 30 bytes, not 29");
    // A zero-length chunk is now first in the list, and its rule is reported ahead of the sum
    // mismatch, as the parser would report it.
    list.chunks[0].length = 0;
    EXPECT_EQ(check_chunk_lengths(list).error(), "a chunk cannot be empty");
}

}  // namespace
}  // namespace morvalet::store
