/*
 * Tests load_bundle and, through a Localizer holding the loaded bundles, format_message. They
 * cover which language codes are accepted, how syntax errors are reported by line and duplicate
 * ids by id, and how patterns lose their common indent. They also cover how references, cycles and
 * missing arguments make formatting fall back to the id, and how select expressions pick a variant
 * by exact number, plural category or text. Randomly damaged files must be either refused with a
 * description or formatted to non-empty text. The helper single wraps one loaded bundle in a
 * Localizer.
 */
#include "localization/bundle.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "localization/localizer.hpp"

namespace morvalet::localization {
namespace {

// A failed load is recorded as a test failure with its description but does not stop the helper,
// so the caller gets a Localizer with no bundles instead of a crash.
Localizer single(std::string_view code, std::string_view source) {
    auto bundle = load_bundle(code, source);
    EXPECT_TRUE(bundle) << (bundle ? "" : describe(bundle.error()));
    Localizer localizer;
    // The bundle is dereferenced only on success; a failed Result has no bundle to move.
    if (bundle) localizer.bundles.push_back(std::move(*bundle));
    return localizer;
}

// Every rejected code, the empty one included, must be described with the code quoted in
// backticks. The accepted list shows the shapes that pass: a two- or three-letter language, a
// script (Hans, Latn), a region of letters or digits (BR, 419) and a variant (1996).
TEST(LoadBundle, RejectsCodesThatAreNoLanguageIdentifier) {
    for (const char* code : {"", "e", "english1", "en-", "en--US", "12", "en-US-x", "en_US!"}) {
        const auto bundle = load_bundle(code, "a = b\n");
        ASSERT_FALSE(bundle) << code;
        EXPECT_EQ(bundle.error().kind, BundleError::Kind::BadLanguageCode);
        EXPECT_EQ(describe(bundle.error()), fmt::format("`{}` is not a language code", code));
    }
    for (const char* code : {"en", "pt-BR", "zh-Hans", "sr-Latn-RS", "de-CH-1996", "es-419", "ast"})
        EXPECT_TRUE(load_bundle(code, "a = b\n")) << code;
}

TEST(LoadBundle, ReportsTheLinesOfEverySyntaxError) {
    const auto bundle = load_bundle("en",
                                    "ok = fine\n"
                                    "broken = { $x\n"
                                    "also-ok = fine\n"
                                    "\n"
                                    "= no id\n"
                                    "select = { $n ->\n"
                                    "    [one] one\n"
                                    "}\n"
                                    "stray = text } here\n");
    ASSERT_FALSE(bundle);
    EXPECT_EQ(bundle.error().kind, BundleError::Kind::SyntaxErrors);
    EXPECT_EQ(describe(bundle.error()), "Fluent syntax errors at lines [2, 5, 6, 9]");
}

TEST(LoadBundle, RejectsMalformedInputWithoutCrashing) {
    const std::string cases[] = {
        "a = {",
        "a = { \"open",
        "a = { \"\\u12\" }",
        "a = { -term(x: 1) }",
        "a = { FUNC() }",
        "a =",
        "-term =\n    .attr = x",
        "a = { $n ->\n   *[one] x\n   *[other] y\n}",
        "a = { $n -> }",
        "#bad comment",
        "a = " + std::string(200, '{') + std::string(200, '}'),
        "ok = fine\nbad = \xff\xfe\n",
        "a = { a.b ->\n *[x] y\n}",
        // Selects nested in variants, deeper than the stack would hold.
        [] {
            // Each line opens one more select inside a default variant, so 20000 lines pass the
            // parser's nesting limit long before the end; the parser must fail on depth instead of
            // recursing on.
            std::string source = "a = { $x ->\n";
            for (int i = 0; i < 20000; ++i) source += " *[o] { $x ->\n";
            return source;
        }(),
    };
    for (const std::string& source : cases) {
        const auto bundle = load_bundle("en", source);
        ASSERT_FALSE(bundle) << source;
        EXPECT_EQ(bundle.error().kind, BundleError::Kind::SyntaxErrors) << source;
    }
}

// Although `-t` is also repeated, the error names `a`. A term keeps its leading hyphen in its id,
// so `-a` and `a` are different keys.
TEST(LoadBundle, RejectsAnIdDefinedTwice) {
    const auto bundle =
        load_bundle("en", "# comment\na = one\nb = two\n-t = term\na = again\n-t = again\n");
    ASSERT_FALSE(bundle);
    EXPECT_EQ(bundle.error().kind, BundleError::Kind::DuplicateMessage);
    EXPECT_EQ(describe(bundle.error()), "message `a` is defined twice");
    // A term and a message of the same name are different entries.
    EXPECT_TRUE(load_bundle("en", "-a = term\na = message\n"));
}

// The block value starts on the next line with four spaces, and four is the smallest indent among
// its lines. The blank line therefore stays a bare line break, the six-space line keeps two
// spaces, and the last line is the argument. Trailing spaces at a pattern's end are dropped and
// CRLF becomes LF. Number literals print in short form, so -1.50 prints as -1.5.
TEST(Patterns, KeepTheirLinesWithoutTheCommonIndent) {
    const Localizer localizer =
        single("en",
               "# comment\n"
               "## section\n"
               "\n"
               "block =\n"
               "    First line\n"
               "\n"
               "      indented more\n"
               "    { $x }\n"
               "\n"
               "inline = Starts here\n"
               "  and goes on   \n"
               "trailing = spaces   \n"
               "crlf = one\r\n"
               "  two\r\n"
               "escapes = { \"\\\"q\\\" \\\\ \\u00e9 \\U01F600\" }{ 5 }{ -1.50 }\n"
               "braces = {\"{\"}x{\"}\"}\n");
    EXPECT_EQ(format_message(localizer, "block", {{"x", "end"}}),
              "First line\n\n  indented more\nend");
    EXPECT_EQ(format_message(localizer, "inline"), "Starts here\nand goes on");
    EXPECT_EQ(format_message(localizer, "trailing"), "spaces");
    EXPECT_EQ(format_message(localizer, "crlf"), "one\ntwo");
    EXPECT_EQ(format_message(localizer, "escapes"),
              "\"q\" \\ \u00e9 \U0001F600"
              "5-1.5");
    // A brace can appear in output only as a string literal, since a bare one in text is a syntax
    // error.
    EXPECT_EQ(format_message(localizer, "braces"), "{x}");
}

// The term is reached only through messages. `needs` has a variable, `passes` references `needs`,
// and `loop-a` and `loop-b` reference each other. The chain l0 to l9 multiplies its text tenfold
// at each level.
TEST(Patterns, ResolveReferencesAndReportTheirFailures) {
    const Localizer localizer = single("en",
                                       "-brand = Studio\n"
                                       "    .short = St\n"
                                       "name = { -brand } ({ -brand.short })\n"
                                       "uses = Open { name }, { with-attributes.tip }\n"
                                       "with-attributes =\n"
                                       "    .tip = a tip\n"
                                       "needs = { $who } came\n"
                                       "passes = { needs }\n"
                                       "loop-a = { loop-b }\n"
                                       "loop-b = { loop-a }\n"
                                       "missing = { nowhere }\n"
                                       "term-sees-nothing = { -uses-arg }\n"
                                       "-uses-arg = { $who }\n"
                                       "nested = { { $who } }\n"
                                       "l0 = {l1}{l1}{l1}{l1}{l1}{l1}{l1}{l1}{l1}{l1}\n"
                                       "l1 = {l2}{l2}{l2}{l2}{l2}{l2}{l2}{l2}{l2}{l2}\n"
                                       "l2 = {l3}{l3}{l3}{l3}{l3}{l3}{l3}{l3}{l3}{l3}\n"
                                       "l3 = {l4}{l4}{l4}{l4}{l4}{l4}{l4}{l4}{l4}{l4}\n"
                                       "l4 = {l5}{l5}{l5}{l5}{l5}{l5}{l5}{l5}{l5}{l5}\n"
                                       "l5 = {l6}{l6}{l6}{l6}{l6}{l6}{l6}{l6}{l6}{l6}\n"
                                       "l6 = {l7}{l7}{l7}{l7}{l7}{l7}{l7}{l7}{l7}{l7}\n"
                                       "l7 = {l8}{l8}{l8}{l8}{l8}{l8}{l8}{l8}{l8}{l8}\n"
                                       "l8 = {l9}{l9}{l9}{l9}{l9}{l9}{l9}{l9}{l9}{l9}\n"
                                       "l9 = laugh\n");
    // A term and its attribute format inside a message even though a term asked for by its own id
    // does not.
    EXPECT_EQ(format_message(localizer, "name"), "Studio (St)");
    EXPECT_EQ(format_message(localizer, "uses"), "Open Studio (St), a tip");
    EXPECT_EQ(format_message(localizer, "passes", {{"who", "Ann"}}), "Ann came");
    // The outer braces hold a nested placeable whose only expression is the variable.
    EXPECT_EQ(format_message(localizer, "nested", {{"who", "Ann"}}), "Ann");
    // A message of attributes only, a term, a cycle and a dangling
    // reference give the id.
    // A message whose references multiply past all reason fails instead of
    // writing ten billion texts; a small expansion still formats.
    EXPECT_EQ(format_message(localizer, "l8"),
              "laughlaughlaughlaughlaughlaughlaughlaughlaughlaugh");
    // `passes` fails because `needs` lacks `who`, and the failure carries to the referring
    // message. `nowhere` has no entry at all. `l0` reaches l9 through nine tenfold levels, 10^9
    // copies, while `l8` reaches it through one.
    for (const char* id :
         {"with-attributes", "-brand", "loop-a", "missing", "passes", "nowhere", "l0"})
        EXPECT_EQ(format_message(localizer, id), id);
    // A term does not see the message's arguments, so `-uses-arg` fails even with `who` given, and
    // the message falls back to its id.
    EXPECT_EQ(format_message(localizer, "term-sees-nothing", {{"who", "Ann"}}),
              "term-sees-nothing");
}

// The cases show the order of matching. An exact number key wins first, so 0 picks [0]. Next comes
// the plural category of a numeric argument in the bundle's language. Last, a text argument equal
// to an identifier key matches. A text is never read as a number, so "0" and "one" reach the
// default.
TEST(Selectors, PickVariantsByNumberCategoryAndText) {
    const char* source =
        "pick = { $n ->\n"
        "    [0] zero exactly\n"
        "    [one] one of { $n }\n"
        "    [few] few of { $n }\n"
        "    [many] many of { $n }\n"
        "    [red] the red one\n"
        "   *[other] other { $n }\n"
        "}\n";
    const Localizer english = single("en", source);
    // The same source under Russian rules sends 21 to one, 3 to few, 5 to many and 1.5 to other,
    // where English sends 3 to other.
    const Localizer russian = single("ru", source);
    const struct {
        const Localizer& localizer;
        MessageArgument argument;
        const char* text;
    } cases[] = {
        {english, {"n", 0}, "zero exactly"},
        {english, {"n", 1}, "one of 1"},
        {english, {"n", 1.5}, "other 1.5"},
        {english, {"n", 3}, "other 3"},
        {english, {"n", "red"}, "the red one"},
        {english, {"n", "one"}, "other one"},  // a text never matches a category
        {english, {"n", "0"}, "other 0"},
        {russian, {"n", 21}, "one of 21"},
        {russian, {"n", 3}, "few of 3"},
        {russian, {"n", 5}, "many of 5"},
        {russian, {"n", 1.5}, "other 1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_message(c.localizer, "pick", {c.argument}), c.text) << c.text;
    // The selector's argument is missing: the message cannot be formatted.
    EXPECT_EQ(format_message(english, "pick"), "pick");
}

}  // namespace
}  // namespace morvalet::localization

namespace morvalet::localization {
namespace {

// Damaged message files are refused or formatted, never read out of bounds:
// random cuts, flips and insertions of the characters the syntax gives
// meaning to, run under the sanitizers.
TEST(LoadBundle, SurvivesDamagedFiles) {
    // The source holds every construct the parser knows: comments, a multi-line value, a select
    // with number, category and default keys, a term with an attribute, references, string and
    // number literals, and nested placeables.
    const std::string original =
        "# comment\n"
        "plain = Text\n"
        "multi =\n    one\n\n    two { $x }\n"
        "pick = { $count ->\n    [0] none\n    [one] { $count } clip\n   *[other] { $count } "
        "clips\n}\n"
        "-term = Term\n    .attr = Attribute\n"
        "refs = { -term } { -term.attr } { plain } { \"lit\\u00e9\" } { -2.5 }\n"
        "nested = { { { $x } } }\n";
    // The characters the syntax gives meaning to, plus two letters, a digit and a UTF-8 lead byte
    // with no continuation, so the edits also test the encoding check.
    const char alphabet[] = "{}[]*.-$\"\\\n\r =#ab0\xc3";
    // A fixed seed makes every run produce the same 20000 damaged files, so a failure can be
    // reproduced.
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        std::string source = original;
        // Each file gets one to four edits. An edit erases up to 8 characters, replaces one,
        // inserts one, or truncates at the chosen position.
        const int edits = 1 + static_cast<int>(random() % 4);
        // Editing stops once the text is empty, since `random() % source.size()` would then divide
        // by zero.
        for (int edit = 0; edit < edits && !source.empty(); ++edit) {
            const std::size_t at = random() % source.size();
            switch (random() % 4) {
                case 0:
                    source.erase(at, 1 + random() % 8);
                    break;
                case 1:
                    // `sizeof alphabet - 1` leaves out the array's terminating zero.
                    source[at] = alphabet[random() % (sizeof alphabet - 1)];
                    break;
                case 2:
                    source.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]);
                    break;
                case 3:
                    source.resize(at);
                    break;
            }
        }
        auto bundle = load_bundle("en", source);
        if (!bundle) {
            EXPECT_FALSE(describe(bundle.error()).empty());
            continue;
        }
        Localizer localizer;
        localizer.bundles.push_back(std::move(*bundle));
        // Every id must format to non-empty text whether it resolves or not: a failure yields the
        // id itself. `-term` is asked for by its own id on purpose.
        for (const char* id : {"plain", "multi", "pick", "refs", "nested", "-term"})
            for (const double count : {0.0, 1.0, 7.0})
                EXPECT_FALSE(format_message(localizer, id, {{"x", "v"}, {"count", count}}).empty());
    }
}

}  // namespace
}  // namespace morvalet::localization
