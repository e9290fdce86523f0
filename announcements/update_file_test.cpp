/*
 * Tests for read_update_file and is_usable_file. They cover releases read in file order with their
 * optional fields defaulted, the format gate refusing a head before any record is read, the error
 * texts for bad records and for addresses off the site domain, and each condition a single
 * download must meet. Every manifest text is built by manifest(), which wraps a head and a release
 * list in one object that also carries "published" and "releases".
 */
#include "announcements/update_file.hpp"

#include <gtest/gtest.h>

#include "platform/json/writer.hpp"

namespace morvalet::announcements {
namespace update_file_test {

// The site domain passed to every read and usability check. Addresses on it or on a subdomain of
// it, such as downloads.site.example, are accepted.
constexpr std::string_view domain = "site.example";

// `head` comes without braces and `releases` without brackets. For example, manifest(readable, "")
// gives a complete object whose "releases" is an empty array.
std::string manifest(std::string_view head, std::string_view releases) {
    return std::string("{") + std::string(head) + R"(, "published": "2026-12-01", "releases": [)" +
           std::string(releases) + "]}";
}

// Format 1 and oldest reader format 1 match this build's reader_format, so the gate reads the
// records that follow.
constexpr std::string_view readable = R"("format": 1, "oldest_reader_format": 1, "sequence": 3)";
// One download that meets each condition is_usable_file checks: an https address under the site
// domain, a non-zero size, 64 lower-case hex digits and a name with no path separator.
constexpr std::string_view good_file =
    R"({"platform": "linux", "architecture": "x64", "package": "appimage", "name": "M.AppImage",
        "url": "https://downloads.site.example/M.AppImage", "bytes": 100,
        "sha256": "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"})";

TEST(UpdateFile, ReadsReleasesInFileOrderWithDefaults) {
    // The second release has a null stage, a page and an "unknown" key. It reads without error, so
    // unknown release keys are skipped.
    const auto text = manifest(readable, std::string(R"({"version": "0.6.0", "date": "d", "files": [)") +
                                             std::string(good_file) +
                                             R"(]}, {"version": "0.6.0", "stage": null, "date": "e", "files": [],
                                                 "page": "https://site.example/r", "unknown": [1]})");
    // Trailing whitespace is accepted; the later case with " x" shows that other trailing
    // characters are not.
    const auto read = read_update_file(text + " \n\t", domain);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->releases.size(), 2u);
    EXPECT_EQ(read->sequence, 3u);
    EXPECT_EQ(read->releases[0].date, "d");
    EXPECT_EQ(read->releases[0].stage, std::nullopt);
    EXPECT_TRUE(read->releases[0].changes.empty());
    EXPECT_EQ(read->releases[0].files.at(0).package, Package::appimage);
    EXPECT_EQ(read->releases[1].page, "https://site.example/r");

    // Written back and read again with the record reader alone.
    std::string out;
    platform::json::Writer writer(out, platform::json::Style::pretty);
    write_releases(writer, read->releases);
    // An absent stage is left out when written, while an empty changes list is still written as an
    // empty array.
    EXPECT_EQ(out.find("\"stage\""), std::string::npos);
    EXPECT_NE(out.find("\"changes\": []"), std::string::npos);
    // `out` is a pretty-printed JSON array. substr(1, size - 2) drops its outer brackets so that
    // manifest() can wrap the releases again.
    const auto again = read_update_file(manifest(readable, out.substr(1, out.size() - 2)), domain);
    ASSERT_TRUE(again) << again.error();
    // Release equality is the defaulted member-wise one, so the releases must come back through
    // the writer and reader field for field.
    EXPECT_EQ(again->releases, read->releases);
}

TEST(UpdateFile, GatesOnTheFormatBeforeReadingTheRecords) {
    // A later format that this reader may still read: its unknown keys are ignored.
    EXPECT_TRUE(read_update_file(manifest(R"("format": 3, "oldest_reader_format": 1, "sequence": 1, "extra": {"x": 1})", ""),
                                 domain));
    // The others stop before the records, which here would not read.
    const std::pair<std::string, std::string> refused[] = {
        {R"("format": 3, "oldest_reader_format": 2, "sequence": 1)",
         "the update file needs a reader of format 2, newer than this build"},
        {R"("format": 1, "oldest_reader_format": 2, "sequence": 1)",
         "the update file cannot be read: no format 1 readable from format 2 ever existed"},
        {R"("format": 0, "oldest_reader_format": 0, "sequence": 1)",
         "the update file cannot be read: no format 0 readable from format 0 ever existed"},
    };
    for (const auto& [head, expected] : refused) {
        // The records here would not read, because a version must be a string. Getting the gate's
        // text instead of a record error shows that the gate runs first.
        const auto read = read_update_file(manifest(head, R"({"version": 7})"), domain);
        ASSERT_FALSE(read) << head;
        EXPECT_EQ(read.error(), expected);
    }
    // A malformed value later in the object fails the whole read, even though the three head keys
    // come before it.
    EXPECT_FALSE(read_header(R"({"format": 1, "sequence": 2, "oldest_reader_format": 1, "x": [}]})"));
    // The keys may come in any order. Header{4, 1, 2} is format 4, oldest reader format 1 and
    // sequence 2.
    EXPECT_EQ(read_header(R"({"sequence": 2, "oldest_reader_format": 1, "format": 4, "x": {"y": []}})"),
              (Header{4, 1, 2}));
}

TEST(UpdateFile, RefusesBadRecordsAndForeignAddresses) {
    const std::string release_with = R"({"version": "1.0.0", "date": "d", "files": [)";
    struct Case {
        std::string text;
        std::string fragment;
    };
    const Case cases[] = {
        {manifest(readable, "") + " x", "trailing characters"},
        {manifest(readable, R"({"version": "1.2", "date": "d", "files": []})"),
         "the update file cannot be read: 1.2 is not a version"},
        {manifest(readable, release_with + R"({"platform": "beos"}]})"), "unknown variant `beos`"},
        {manifest(readable, R"({"version": "1.0.0", "version": "1.0.0"})"), "duplicate field `version`"},
        {manifest(R"("format": 1, "oldest_reader_format": 1, "sequence": -1)", ""), "the update file cannot be read"},
        {manifest(readable, R"({"version": "1.0.0", "date": "d", "files": [], "page": "https://other.example/p"},
                               {"version": "1.0.0", "date": "d", "files": [], "page": "https://b.example/p"})"),
         "the update file cannot be read: https://other.example/p is not an address on site.example"},
        {manifest(readable, release_with + R"({"platform": "linux", "architecture": "x64", "package": "deb",
             "name": "n", "url": "http://site.example/n", "bytes": 1, "sha256": "x"}]})"),
         "http://site.example/n is not an address on site.example"},
    };
    // Each expected text is only looked for inside the error with find, so a case passes when its
    // fragment appears anywhere in the message.
    for (const auto& c : cases) {
        const auto read = read_update_file(c.text, domain);
        ASSERT_FALSE(read) << c.text;
        EXPECT_NE(read.error().find(c.fragment), std::string::npos) << read.error();
    }
}

TEST(UsableFile, NeedsSiteAddressSizeLowerCaseDigestAndPlainName) {
    // 64 times 'a' is a lower-case digest of the right length, and bytes is 100. Each check below
    // changes one field of a copy.
    File file{Platform::linux, Architecture::x64, Package::appimage, "M.AppImage",
              "https://downloads.site.example/M", 100, std::string(64, 'a')};
    EXPECT_TRUE(is_usable_file(file, domain));
    auto changed = [&](auto change) {
        File copy = file;
        change(copy);
        return is_usable_file(copy, domain);
    };
    // Upper-case hex digits are refused even at the right length.
    EXPECT_FALSE(changed([](File& f) { f.sha256 = std::string(64, 'A'); }));
    EXPECT_FALSE(changed([](File& f) { f.sha256 = std::string(63, 'a'); }));
    EXPECT_FALSE(changed([](File& f) { f.bytes = 0; }));
    EXPECT_FALSE(changed([](File& f) { f.name = ""; }));
    // Both slash and backslash are refused in the name.
    EXPECT_FALSE(changed([](File& f) { f.name = "a/b"; }));
    EXPECT_FALSE(changed([](File& f) { f.name = "a\\b"; }));
    EXPECT_FALSE(changed([](File& f) { f.url = "https://other.example/M"; }));
}

}  // namespace update_file_test
}  // namespace morvalet::announcements
