/*
 * Tests for the cloud link file, each run in its own temporary folder through the Link fixture.
 * They cover a full round trip and the exact written text, fresh links when there is no file or
 * another project, and damaged files set aside. They also check absent and null members read as
 * defaults, newer-format files refused for both reading and writing, and one claim per folder.
 */
#include "cloud/cloud_link.hpp"

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::cloud {
namespace cloud_link_test {

using base::testing::TemporaryFolder;
using document::testing::read_text;
using document::testing::write_text;
namespace fs = std::filesystem;

constexpr std::string_view identity = "0123456789abcdef0123456789abcdef";

// The smallest valid file, holding only the project; `extra` is placed before the closing brace,
// so it must begin with a comma.
std::string minimal_file(std::string extra = {}) {
    return std::string("{\"project\":\"") + std::string(identity) + "\"" + extra + "}";
}

class Link : public ::testing::Test {
protected:
    TemporaryFolder folder;
    fs::path file() const { return folder.path() / "cloud.json"; }
};

// The expected text shows members sorted by name, two-space indentation and both format members
// set to 1 on write, even though link_members does not add them.
TEST_F(Link, WritesEveryMemberAndReadsItBack) {
    CloudLink link = fresh_link(folder.path(), identity);
    ASSERT_TRUE(write_cloud_link(link));
    const std::string empty = read_text(file());
    EXPECT_EQ(empty,
              "{\n  \"announced\": false,\n  \"created\": false,\n  \"cursor\": 0,\n  \"format\": 1,\n"
              "  \"keeping\": false,\n  \"known\": {\n    \"edits\": {},\n    \"versions\": []\n  },\n"
              "  \"named\": null,\n  \"oldest_reader_format\": 1,\n  \"pending\": null,\n"
              "  \"project\": \"0123456789abcdef0123456789abcdef\"\n}");
    mark_created(link, "Song \"one\"");
    // Three version stamps with one repeated, so only two are kept (checked below). Replicas 9 and
    // 10 test the written order of covers.
    note_pulled(link, 4, {{{9, {7, 1, 9}}, {10, {8, 0, 10}}}}, {{3, 0, 9}, {2, 0, 9}, {3, 0, 9}});
    link.pending = Pending{"ab", Prepared{"[1]", {units::ContentHash{}}, {{{9, {7, 1, 9}}}}, {{2, 0, 9}}, 3}};
    ASSERT_TRUE(write_cloud_link(link));
    auto read = read_cloud_link(folder.path(), identity);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, link);
    EXPECT_EQ(read->known.versions.size(), 2U);
    // Replicas come in name order as text, stamps' members in name order.
    const std::string text = read_text(file());
    // Replica keys are compared as text, so "10" comes before "9".
    EXPECT_LT(text.find("\"10\""), text.find("\"9\""));
    EXPECT_LT(text.find("\"logical\""), text.find("\"physical\""));
}

// Checks both fresh-link cases: with no file, nothing is created; with a file for another project,
// its cursor of 5 is not taken, yet the file stays.
TEST_F(Link, StartsFreshWithoutAFileOrForAnotherProject) {
    auto read = read_cloud_link(folder.path(), identity);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, fresh_link(folder.path(), identity));
    EXPECT_FALSE(fs::exists(file()));
    write_text(file(), minimal_file(",\"cursor\":5"));
    auto other = read_cloud_link(folder.path(), "ffffffffffffffffffffffffffffffff");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->cursor, 0U);
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(Link, SetsADamagedFileAsideAndStartsFresh) {
    // In order: not JSON, an unknown top-level member, "known" missing "versions", a negative
    // cursor, a pending batch without "prepared", and no "project".
    const std::string damaged[] = {
        "not json",
        minimal_file(",\"later\":1"),
        minimal_file(",\"known\":{\"edits\":{}}"),
        minimal_file(",\"cursor\":-1"),
        minimal_file(",\"pending\":{\"batch\":\"b\"}"),
        "{\"cursor\":1}",
    };
    for (const std::string& text : damaged) {
        write_text(file(), text);
        auto read = read_cloud_link(folder.path(), identity);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, fresh_link(folder.path(), identity)) << text;
        EXPECT_FALSE(fs::exists(file())) << text;
        // Each damaged text is moved whole to cloud.json.damaged, replacing the one set aside on
        // the previous pass.
        EXPECT_EQ(read_text(folder.path() / "cloud.json.damaged"), text);
    }
}

// Also checks that an unknown member nested inside "known" is accepted, and that the file is not
// set aside.
TEST_F(Link, ReadsAbsentAndNullMembersAsTheirDefaults) {
    write_text(file(), minimal_file(",\"named\":null,\"pending\":null,\"known\":{\"edits\":{},\"versions\":[],\"x\":1}"));
    auto read = read_cloud_link(folder.path(), identity);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, fresh_link(folder.path(), identity));
    EXPECT_TRUE(fs::exists(file()));
}

// Format 2 with oldest reader 2 makes the file unreadable for this program. Both read and write
// fail, and the file's text is left exactly as it was.
TEST_F(Link, LeavesAFileOfANewerProgramAlone) {
    const std::string newer = minimal_file(",\"format\":2,\"oldest_reader_format\":2");
    write_text(file(), newer);
    auto read = read_cloud_link(folder.path(), identity);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(describe_error(read.error()), "made with a newer Morvalet: this project's link to the cloud");
    auto written = write_cloud_link(fresh_link(folder.path(), identity));
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(describe_error(written.error()),
              "the project could not be used: " + file().native() + ": made with a newer Morvalet");
    EXPECT_EQ(read_text(file()), newer);
}

TEST_F(Link, LetsOneSynchronisationOfAFolderRunAtATime) {
    // A symlink gives the folder a second name, so the claim must match by canonical path.
    fs::create_symlink(folder.path(), folder.path() / "again");
    {
        auto claim = claim_synchronisation(folder.path());
        ASSERT_TRUE(claim.has_value());
        auto second = claim_synchronisation(folder.path() / "again");
        ASSERT_FALSE(second.has_value());
        EXPECT_EQ(describe_error(second.error()), "this project is being synchronised already");
        // set_keeping takes the claim itself, so it is refused while the outer claim is held.
        EXPECT_EQ(set_keeping(folder.path(), identity, true).error().kind, CloudError::Kind::AlreadySynchronising);
    }
    // Leaving the block destroys the claim, which frees the folder for set_keeping and for later
    // claims.
    ASSERT_TRUE(set_keeping(folder.path(), identity, true));
    EXPECT_TRUE(read_cloud_link(folder.path(), identity)->keeping);
    EXPECT_TRUE(claim_synchronisation(folder.path()).has_value());
}

}  // namespace cloud_link_test
}  // namespace morvalet::cloud
