/*
 * Checks describe and debug_form on one case of each kind, including a text with quotes and a
 * newline and an empty Corrupt text.
 */
#include "formats/audio/decode_error.hpp"

#include <gtest/gtest.h>

namespace morvalet::decode {
namespace {

TEST(DecodeErrorForm, NamesTheKindAndQuotesItsText) {
    struct Case {
        DecodeError error;
        const char* display;
        const char* diagnostic;
    };
    // The empty Corrupt text still gets its colon and space in the display form, and the
    // diagnostic escapes the quotes and the newline.
    const Case cases[] = {
        {DecodeError::unsupported("no \"codec\"\n"), "not a supported audio format: no \"codec\"\n",
         R"(Unsupported("no \"codec\"\n"))"},
        {DecodeError::corrupt("bad header"), "the file is damaged: bad header", R"(Corrupt("bad header"))"},
        {DecodeError::corrupt(""), "the file is damaged: ", R"(Corrupt(""))"},
        {DecodeError::empty(), "the file contains no audio", "Empty"},
        {DecodeError::too_long(), "the recording is too long to hold in memory", "TooLong"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(c.error), c.display);
        EXPECT_EQ(debug_form(c.error), c.diagnostic);
    }
}

}  // namespace
}  // namespace morvalet::decode
