/*
 * Tests the whole-file reader and the per-notice reader of the notices file on texts built from
 * small helpers. The tests cover which notices are accepted or skipped, whole-file refusals for
 * bad links, the format gate and duplicate fields, and the exact text written back for the kept
 * values.
 */
#include "announcements/notices_file.hpp"

#include <gtest/gtest.h>

#include "platform/json/writer.hpp"

namespace morvalet::announcements {
namespace notices_file_test {

constexpr std::string_view domain = "site.example";

// The default head is format 1 with oldest reader 1. `notices` goes into the array verbatim, so an
// empty string gives an empty array.
std::string notices_file(std::string_view notices, std::string_view head = R"("format": 1, "oldest_reader_format": 1)") {
    return std::string("{") + std::string(head) + R"(, "sequence": 1, "published": "p", "notices": [)" +
           std::string(notices) + "]}";
}

// A notice with the given id and extra members.
std::string notice(std::string_view id, std::string_view extra = "") {
    // `extra` comes after the required members, so a key repeated in it is the later one and wins.
    return std::string(R"({"id": ")") + std::string(id) +
           R"(", "severity": "urgent", "title": {"en": "T"}, "body": {"en": "B"})" + std::string(extra) + "}";
}

TEST(NoticesFile, KeepsEveryValueAndReadsOnlyTheFitNotices) {
    const std::string id80(80, 'a');
    // Eighteen values in all. Only "kept", "second", the 80-character id and "leap" are expected
    // to pass. The others fail as a repeated id, as non-objects, through unknown or bad applies_to
    // fields, through a bad id, a missing English title or a blank translation, through a numeric
    // severity, or through an impossible date. "second" has equal from and before versions, and
    // that still reads.
    const std::string values[] = {
        notice("kept", R"(, "unknown": {"deep": [1, 2.50]}, "severity": "critical")"),  // later key wins
        notice("kept"),                                                                // same id: skipped
        R"("a string")",
        "12",
        notice("second", R"(, "applies_to": {"versions": {"from": "1.2.3", "before": "1.2.3"}})"),
        notice("bad-applies", R"(, "applies_to": {"unknown": 1})"),
        notice("bad-range", R"(, "applies_to": {"versions": {"until": "1.0.0"}})"),
        notice("bad-os", R"(, "applies_to": {"operating_systems": ["beos"]})"),
        notice("Notice-1"),
        notice(""),
        notice(id80),
        notice(id80 + "a"),
        notice("no-english", R"(, "title": {"de": "T"})"),
        notice("blank-french", R"(, "body": {"en": "B", "fr": "  "})"),
        notice("number-severity", R"(, "severity": 2)"),
        notice("leap", R"(, "starts": "2024-02-29", "ends": "2025-01-01")"),
        notice("not-leap", R"(, "starts": "2025-02-29")"),
        notice("bad-month", R"(, "ends": "2025-13-01")"),
    };
    std::string joined;
    // The values are joined with ", " into one array body.
    for (const auto& value : values) joined += (joined.empty() ? "" : ", ") + value;
    const auto file = read_notices_file(notices_file(joined), domain);
    ASSERT_TRUE(file) << file.error();
    // Every value is kept at file level, including the string, the number and the notices that are
    // skipped later.
    ASSERT_EQ(file->notices.size(), std::size(values));

    const auto read = read_notices(*file, domain);
    std::vector<std::string> ids;
    for (const auto& n : read.accepted) ids.push_back(n.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"kept", "second", id80, "leap"}));
    // 18 values less 4 accepted gives 14 skipped.
    EXPECT_EQ(read.skipped, std::size(values) - 4);
    // The later "severity": "critical" replaced "urgent", and an unknown name reads as `other`.
    EXPECT_EQ(read.accepted[0].severity, Severity::other);
    ASSERT_TRUE(read.accepted[1].applies_to);
    EXPECT_EQ(read.accepted[1].applies_to->versions->from, (Version{1, 2, 3}));

    // Written back whole: the string, the number and the unknown member too,
    // keys in byte order and numbers as received.
    std::string out;
    platform::json::Writer writer(out);
    write_notice_values(writer, file->notices);
    // Non-object values are written back compact and unchanged.
    EXPECT_NE(out.find(R"("a string",12,)"), std::string::npos) << out;
    // The keys come out as body, id, severity, title, unknown, in byte order, with the later
    // severity and with 2.50 as written.
    EXPECT_NE(out.find(R"({"body":{"en":"B"},"id":"kept","severity":"critical","title":{"en":"T"},"unknown":{"deep":[1,2.50]}})"),
              std::string::npos)
        << out;
}

TEST(NoticesFile, FirstOfAnIdSkippedForAnotherReasonLetsTheSecondIn) {
    // The first "same" lacks an English title and is skipped, so the second one, with title "T",
    // is accepted.
    const auto file =
        read_notices_file(notices_file(notice("same", R"(, "title": {"de": "x"})") + ", " + notice("same")), domain);
    ASSERT_TRUE(file);
    const auto read = read_notices(*file, domain);
    ASSERT_EQ(read.accepted.size(), 1u);
    EXPECT_EQ(read.accepted[0].title.at("en"), "T");
}

TEST(NoticesFile, RefusesTheWholeFileForAForeignOrNullLink) {
    // A null link, a link on another host and a numeric link each refuse the whole file with the
    // exact message shown. An empty expected text marks a file that must be accepted.
    const std::pair<std::string, std::string> cases[] = {
        {notice("a", R"(, "link": null)"), "the link null is not an address on site.example"},
        {notice("a", R"(, "link": "https://other.example/x")"),
         R"(the link "https://other.example/x" is not an address on site.example)"},
        {notice("a", R"(, "link": 5)"), "the link 5 is not an address on site.example"},
        {"", ""},
        {notice("a", R"(, "link": "https://site.example/x")"), ""},
    };
    for (const auto& [values, expected] : cases) {
        const auto file = read_notices_file(notices_file(values), domain);
        if (expected.empty()) {
            ASSERT_TRUE(file) << file.error();
        } else {
            ASSERT_FALSE(file) << values;
            EXPECT_EQ(file.error(), expected);
        }
    }
    // An empty notices array has nothing to skip.
    EXPECT_EQ(read_notices(*read_notices_file(notices_file(""), domain), domain).skipped, 0u);
}

TEST(NoticesFile, GatesOnTheFormat) {
    EXPECT_TRUE(read_notices_file(notices_file("", R"("format": 2, "oldest_reader_format": 1)"), domain));
    // The gate refuses before the notices are read, so the bare "1" in the array is never looked
    // at.
    EXPECT_EQ(read_notices_file(notices_file("1", R"("format": 2, "oldest_reader_format": 2)"), domain).error(),
              "the notices file needs a reader of format 2, newer than this build");
    // An oldest reader format above the file's own format is reported as inconsistent.
    EXPECT_EQ(read_notices_file(notices_file("", R"("format": 1, "oldest_reader_format": 2)"), domain).error(),
              "no format 1 readable from format 2 ever existed");
    // A field repeated at file level refuses the whole file, unlike a key repeated inside a kept
    // notice.
    const auto doubled = read_notices_file(R"({"format": 1, "oldest_reader_format": 1, "sequence": 1,
        "published": "p", "published": "q", "notices": []})", domain);
    ASSERT_FALSE(doubled);
    EXPECT_NE(doubled.error().find("duplicate field `published`"), std::string::npos) << doubled.error();
}

}  // namespace notices_file_test
}  // namespace morvalet::announcements
