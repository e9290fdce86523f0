/*
 * Checks both text forms of an export error: the debugging form for every kind and for texts that
 * need quoting, and the bare text that describe gives.
 */
#include "playback/export_error.hpp"

#include <gtest/gtest.h>

namespace morvalet::exporting {
namespace {

TEST(ExportError, DebuggingFormNamesTheKindAndQuotesTheText) {
    struct Case {
        ExportError error;
        std::string_view form;
    };
    using namespace std::string_literals;
    // The cases cover an empty text, quotes and backslashes, control bytes with an embedded zero,
    // and a byte that is not UTF-8, which the quoting turns into a replacement character.
    const Case cases[] = {
        {ExportError::cancelled(), "Cancelled"},
        {ExportError::write("TooLong"), R"(Write("TooLong"))"},
        {ExportError::render(""), R"(Render(""))"},
        {ExportError::incomplete("the plugin \u201cEcho\u201d cannot be played into the file: x"),
         "Incomplete(\"the plugin \u201cEcho\u201d cannot be played into the file: x\")"},
        {ExportError::render("say \"hi\" \\ now"), R"(Render("say \"hi\" \\ now"))"},
        {ExportError::write("a\tb\rc\nd"s + '\0' + "e"), R"(Write("a\tb\rc\nd\0e"))"},
        {ExportError::render("\x1b[1m\x7f"), R"(Render("\u{1b}[1m\u{7f}"))"},
        // A C1 control, then a byte that is not UTF-8 at all.
        {ExportError::render("\u0085|\xff"), "Render(\"\\u{85}|\uFFFD\")"},
    };
    // Streaming the expected form names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(debug_form(c.error), c.form) << c.form;
}

TEST(ExportError, DescribeGivesTheBareText) {
    EXPECT_EQ(describe(ExportError::write("TooLong")), "TooLong");
    EXPECT_EQ(describe(ExportError::incomplete("say \"hi\"")), "say \"hi\"");
    // Cancelled carries no text, so describe falls back to the kind's name.
    EXPECT_EQ(describe(ExportError::cancelled()), "Cancelled");
}

}  // namespace
}  // namespace morvalet::exporting
