/*
 * Pins the texts of store errors. It checks the sentence people see for each listed StoreError
 * alternative, the escaping done by quoted_text, the round trip of a store error through an
 * IoFailure and back, and the diagnostic forms, including nested system errors. Two fixed hashes,
 * file_f and chunk_c, with their hex texts F and C, fill the hash fields. The expected system
 * texts assume Linux errno numbers and messages (ENOENT 2, EACCES 13, EIO 5).
 */
#include "storage/store_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "storage/test_support.hpp"

namespace morvalet::store {
namespace store_error_test {

using testing::hash_of_hex;

// The two hashes differ in their first and last digits, so a text that swaps the file for the
// chunk fails.
const ContentHash file_f =
    hash_of_hex("f000000000000000000000000000000000000000000000000000000000000001");
const ContentHash chunk_c =
    hash_of_hex("c000000000000000000000000000000000000000000000000000000000000002");
const std::string F = testing::hex(file_f);
const std::string C = testing::hex(chunk_c);

TEST(StoreErrorText, EveryVariantReadsAsThePeopleSeeIt) {
    const struct {
        StoreError error;
        std::string text;
    } cases[] = {
        {io_error("/s/chunks", ENOENT), "/s/chunks: No such file or directory (os error 2)"},
        {StoreError{StoreError::Io{std::string("/s/caf\xe9"), io_failure_from_errno(EACCES)}},
         "/s/caf\xef\xbf\xbd: Permission denied (os error 13)"},
        {StoreError{StoreError::Source{io_failure_from_errno(EIO)}},
         "the content could not be read: Input/output error (os error 5)"},
        {StoreError{StoreError::Missing{file_f}}, F + " is not in the store"},
        {corrupted(file_f, {Corruption::ChunkChanged{chunk_c}}),
         F + " is damaged: chunk " + C + " does not match its hash"},
        {corrupted(file_f, {Corruption::ChunkMissing{chunk_c}}),
         F + " is damaged: chunk " + C + " is missing"},
        {corrupted(file_f, {Corruption::ChunkLength{chunk_c}}),
         F + " is damaged: chunk " + C + " has the wrong length"},
        {corrupted(file_f, {Corruption::UnreadableChunkList{"it is not text"}}),
         F + " is damaged: its chunk list cannot be read: it is not text"},
        {corrupted(file_f, {Corruption::FileChanged{}}),
         F + " is damaged: its chunks do not add up to the file"},
        {StoreError{StoreError::InvalidReferenceName{"say \"hi\"\n"}},
         "\"say \\\"hi\\\"\\n\" cannot be used as a reference name"},
        {StoreError{StoreError::DamagedReferences{"/s/references/project"}},
         "/s/references/project is not a list of hashes"},
        {StoreError{StoreError::NewerLayout{2, 1}},
         "the store is laid out as 2, by a newer Morvalet; this one knows up to 1"},
        {StoreError{StoreError::DamagedLayout{"/s/layout"}},
         "/s/layout does not say how the store is laid out"},
        {StoreError{StoreError::RefusedChunk{chunk_c, "a chunk is never empty"}},
         "the bytes offered as chunk " + C + " were refused: a chunk is never empty"},
    };
    // Each case is checked on its own, so one wrong text does not hide the others.
    for (const auto& c : cases) EXPECT_EQ(describe_error(c.error), c.text);
}

TEST(StoreErrorText, QuotedTextsEscapeControlAndInvisibleCharacters) {
    // Even an empty text gets its pair of quotes.
    EXPECT_EQ(quoted_text(""), "\"\"");
    EXPECT_EQ(quoted_text("a\\b\t\r\n"), "\"a\\\\b\\t\\r\\n\"");
    EXPECT_EQ(quoted_text(std::string_view("\0\x01\x7f", 3)), "\"\\0\\u{1}\\u{7f}\"");
    // A zero-width space is escaped, while a printable non-ASCII letter is copied as it is.
    EXPECT_EQ(quoted_text("zero\u200bwidth caf\u00e9"), "\"zero\\u{200b}width caf\u00e9\"");
    EXPECT_EQ(quoted_text("bad \xff byte"), "\"bad \xef\xbf\xbd byte\"");
}

TEST(StoreErrorText, ReadFailuresComeBackAsTheStoreErrorTheyCarry) {
    const StoreError missing = corrupted(file_f, {Corruption::ChunkMissing{chunk_c}});
    // Wrapping the error in an IoFailure keeps its text. error_from_read_failure then unwraps it
    // back to the same error.
    const IoFailure carried = io_failure_from_store_error(missing);
    EXPECT_EQ(describe_io_failure(carried), describe_error(missing));
    EXPECT_EQ(describe_error(error_from_read_failure(file_f, carried)), describe_error(missing));

    // A failure of the system itself names the file's hash where a path
    // would stand.
    const StoreError os = error_from_read_failure(file_f, io_failure_from_errno(EIO));
    EXPECT_EQ(describe_error(os), F + ": Input/output error (os error 5)");
    // ASSERT first so that the following dereference of cause(os) never reads a null pointer.
    ASSERT_NE(cause(os), nullptr);
    EXPECT_EQ(cause(os)->code, EIO);
    // Corrupted has no underlying I/O failure.
    EXPECT_EQ(cause(missing), nullptr);
}

TEST(StoreErrorText, DiagnosticFormsNameVariantsAndFields) {
    EXPECT_EQ(diagnostic(corrupted(file_f, {Corruption::ChunkMissing{chunk_c}})),
              "Corrupted { file: ContentHash(" + F + "), corruption: ChunkMissing(ContentHash(" +
                  C + ")) }");
    EXPECT_EQ(diagnostic(StoreError{StoreError::NewerLayout{2, 1}}),
              "NewerLayout { found: 2, known: 1 }");
    EXPECT_EQ(diagnostic(Corruption{Corruption::FileChanged{}}), "FileChanged");
}

TEST(StoreErrorText, DiagnosticFormsNestSystemErrorsAndEscapeQuotedTexts) {
    const struct {
        StoreError error;
        std::string text;
    } cases[] = {
        {io_error("/s/chunks", ENOENT),
         R"(Io { path: "/s/chunks", source: Os { code: 2, message: "No such file or directory" } })"},
        {StoreError{StoreError::Io{std::string("/s/\"a\"\\b\tc\nd\re\x1b"), io_failure(IoFailure::Kind::other, "cut short")}},
         R"(Io { path: "/s/\"a\"\\b\tc\nd\re\u{1b}", source: Custom { kind: Other, error: "cut short" } })"},
        {StoreError{StoreError::Source{io_failure_from_store_error(StoreError{StoreError::Missing{file_f}})}},
         "Source(Custom { kind: InvalidData, error: Missing(ContentHash(" + F + ")) })"},
        {StoreError{StoreError::InvalidReferenceName{std::string("a\0b", 3)}}, R"(InvalidReferenceName("a\0b"))"},
        {StoreError{StoreError::DamagedReferences{"/s/references/p"}}, R"(DamagedReferences("/s/references/p"))"},
        {StoreError{StoreError::RefusedChunk{chunk_c, "too long"}},
         "RefusedChunk { hash: ContentHash(" + C + R"(), reason: "too long" })"},
    };
    for (const auto& c : cases) EXPECT_EQ(diagnostic(c.error), c.text);
}

}  // namespace
}  // namespace morvalet::store
