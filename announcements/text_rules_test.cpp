/*
 * Tests the small parsers and rules the announcement files lean on: the three-number version form
 * and its numeric order, the site address rule, the localised text rule and trimming, language
 * choice, strict base64 and calendar day numbers. Each table of bad inputs streams the failing
 * string into the assertion message, so a failing case names itself.
 */
#include "announcements/text_rules.hpp"

#include <gtest/gtest.h>

#include "announcements/encoding.hpp"
#include "announcements/version.hpp"

namespace morvalet::announcements {
namespace text_rules_test {

TEST(Versions, ReadOnlyTheThreeNumberFormAndOrderNumerically) {
    ASSERT_EQ(parse_version("0.5.1"), (Version{0, 5, 1}));
    EXPECT_EQ(version_text(*parse_version("0.5.1")), "0.5.1");
    // The largest 32-bit value is the top accepted component; one more, on the next line,
    // overflows and is refused.
    EXPECT_EQ(parse_version("4294967295.0.0"), (Version{4294967295u, 0, 0}));
    // Also refused: leading zeros, two or four parts, a trailing or leading dot, a sign, a space,
    // a suffix, and empty input or parts.
    for (const char* bad : {"4294967296.0.0", "0.05.1", "1.2", "1.2.3.4", "1.2.3.", ".1.2", "+1.2.3", "1. 2.3",
                            "1.2.3-rc1", "", "..", "1..3"})
        EXPECT_FALSE(parse_version(bad)) << bad;
    // Components compare as numbers, so 9 comes before 10, which plain text order would reverse.
    EXPECT_LT(*parse_version("0.9.7"), *parse_version("0.10.0"));
    EXPECT_LT(*parse_version("0.99.99"), *parse_version("1.0.0"));
}

TEST(LinkRule, AcceptsOnlySecureAddressesOnTheSiteDomain) {
    const std::string_view domain = "site.example";
    // A query or fragment may follow the host directly, and '-', '_' and '~' are fine in the path.
    for (const char* good : {"https://site.example", "https://a.b.site.example/path?x=1", "https://site.example?q",
                             "https://site.example#top", "https://www.site.example/a-b_c~"})
        EXPECT_TRUE(is_site_address(good, domain)) << good;
    // Each fails for one reason: no host, plain http, upper case, a port, a trailing dot, an empty
    // label, punycode, a dash at a label edge either side, a host that only ends in the same
    // letters, a space, a non-ASCII byte, a user part, a backslash, and a host that goes on past
    // the domain.
    for (const char* bad : {"https://", "http://site.example", "https://Site.example", "https://site.example:443",
                            "https://site.example./", "https://a..site.example", "https://xn--a.site.example",
                            "https://a-.site.example", "https://-a.site.example", "https://evilsite.example",
                            "https://site.example/a b", "https://site.example/\xC3\xA9", "https://u@site.example",
                            "https://site.example\\x", "https://site.example.evil"})
        EXPECT_FALSE(is_site_address(bad, domain)) << bad;
}

TEST(TextRule, NeedsEnglishAndNoBlankEntry) {
    EXPECT_TRUE(is_valid_text({{"en", "Hello"}, {"de", "Hallo"}}));
    EXPECT_FALSE(is_valid_text({{"de", "Hallo"}}));
    EXPECT_FALSE(is_valid_text({{"en", "Hello"}, {"fr", "  \t"}}));
    // No-break and ideographic spaces are white space too.
    EXPECT_FALSE(is_valid_text({{"en", "\xC2\xA0\xE3\x80\x80"}}));
    // Both ends are trimmed but the inner space between "a" and "b" stays.
    EXPECT_EQ(trim_unicode_space("\xE2\x80\x83 a b\xC2\xA0"), "a b");
}

TEST(TextChoice, TriesTheCodeThenItsLanguageThenEnglish) {
    const std::vector<std::string> brazilian{"pt_BR"};
    // "pt_BR" is tried as "pt-BR" first.
    EXPECT_EQ(choose_text({{"en", "e"}, {"pt", "p"}, {"pt-BR", "b"}}, brazilian), "b");
    EXPECT_EQ(choose_text({{"en", "e"}, {"pt", "p"}}, brazilian), "p");
    // No case folding: "pt-br" is not found, and with no "pt" entry English is chosen.
    EXPECT_EQ(choose_text({{"en", "e"}, {"pt-br", "x"}}, brazilian), "e");
    // Neither the code, its language nor English: no text at all.
    EXPECT_EQ(choose_text({{"de", "d"}}, brazilian), std::nullopt);
}

TEST(Base64, IsStrict) {
    const std::vector<std::uint8_t> bytes{'a', 'b', 'c', 'd'};
    // Four bytes take a second group with two padding characters.
    EXPECT_EQ(encode_base64(bytes), "YWJjZA==");
    EXPECT_EQ(decode_base64("YWJjZA=="), bytes);
    // An unpadded full group of four characters is accepted.
    EXPECT_EQ(decode_base64("YWJj"), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    // Refused: empty input, missing padding, white space, a misplaced '=', non-zero unused bits in
    // the last character, data after padding, too much padding, and a character outside the
    // standard alphabet.
    for (const char* bad : {"", "YWJjZA", "YWJj ZA==", "YWJjZA=\n", "YW=jZA==", "YWJjZB==", "YWJjZA=a", "YQ==YQ==",
                            "Y===", "YWJ-"})
        EXPECT_FALSE(decode_base64(bad)) << bad;
}

TEST(CalendarDays, CountFromTheEpochWithGregorianLeapYears) {
    EXPECT_EQ(day_number("1970-01-01"), 0);
    // 56 years from 1970 with 14 leap days give 20454 for 2026-01-01; adding 334 days before
    // December and 15 more gives 20803.
    EXPECT_EQ(day_number("2026-12-16"), 20803);
    // Days before the epoch count negative.
    EXPECT_EQ(day_number("1969-12-31"), -1);
    // 2000 is a leap year as a multiple of 400, and a signed year with fewer than four digits is
    // accepted.
    for (const char* good : {"2024-02-29", "2000-02-29", "+999-01-01"}) EXPECT_TRUE(day_number(good)) << good;
    // 2100 is no leap year, being a century not divisible by 400; the rest break the month or day
    // range, field width, field count or separator.
    for (const char* bad : {"2023-02-29", "2100-02-29", "2025-13-01", "2025-2-01", "2025-01-00", "2025-01-01-01",
                            "25-01-01", "2025-01-32", "2025/01/01"})
        EXPECT_FALSE(day_number(bad)) << bad;
}

}  // namespace text_rules_test
}  // namespace morvalet::announcements
