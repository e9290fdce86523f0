/*
 * Checks debug_quoted against a table of texts and their expected quoted forms: plain, quote and
 * backslash escapes, the named escapes, controls, hidden, private-use and noncharacter code
 * points, and a sequence cut off at the end.
 */
#include "base/debug_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace morvalet::base {
namespace {

TEST(DebugQuoted, EscapesWhatWouldNotShowPlainly) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", R"("")"},
        {"plain text, é and 音", "\"plain text, é and 音\""},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {std::string("a\0b\nc\rd\te", 9), R"("a\0b\nc\rd\te")"},
        {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
        {"\xc2\x85|\xc2\xa0|\xc2\xad|\xe2\x80\x8b|\xe2\x80\xa8|\xef\xbb\xbf", R"("\u{85}|\u{a0}|\u{ad}|\u{200b}|\u{2028}|\u{feff}")"},
        {"\xee\x80\x80|\xef\xbf\xbe|\xf4\x8f\xbf\xbf", R"("\u{e000}|\u{fffe}|\u{10ffff}")"},
        {"cut \xe2\x82", "\"cut \xef\xbf\xbd\""},
    };
    // The streamed expected text names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(debug_quoted(c.text), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace morvalet::base
