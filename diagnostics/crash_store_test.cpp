/*
 * Checks crash report storage in temporary folders: file naming with clash numbers, pruning to the
 * ten newest reports, the size limit, concurrent stores, symbolic links at partial names, listing
 * order, deletion, os-release parsing and package names. report_at builds reports that differ only
 * in time and message, and names_in lists a folder's entries sorted, partial files included.
 * Several tests read files back through read_report_file to prove each store wrote its own
 * content.
 */
#include "diagnostics/crash_store.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "diagnostics/crash_json.hpp"
#include "diagnostics/testing_folder.hpp"

namespace morvalet::diagnostics {
namespace crash_store_test {
namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::write_file;

// The build identity and system are fixed, so only the time and message set reports apart.
CrashReport report_at(std::string occurred, std::string message = "") {
    CrashReport report = CrashReport::create(Crashed::application(), {"0.5.1", "c", "t", "deb", "release"}, System{}, 1);
    report.occurred = std::move(occurred);
    report.message = std::move(message);
    return report;
}

// Lists every entry, not just reports, so leftover partial files or foreign files show in the
// result.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Three stores with one time and one process must get the plain name, then -2 and -3.
TEST(CrashStore, NamesReportsByStampAndProcessWithClashNumbers) {
    TemporaryFolder folder;
    const int pid = ::getpid();
    for (int i = 0; i < 3; ++i) {
        const auto stored = crash::store_report(folder.path(), report_at("2026-03-05T07:08:09Z", std::to_string(i)));
        ASSERT_TRUE(stored);
        // Reading each message back proves each call wrote its own file rather than overwriting
        // one.
        EXPECT_EQ(crash::read_report_file(*stored)->report.message, std::to_string(i));
    }
    // In sorted order the -2 and -3 names come before the plain one, since '-' sorts before '.'.
    EXPECT_EQ(names_in(folder / "crashes"),
              (std::vector<std::string>{fmt::format("crash-20260305T070809Z-{}-2.json", pid),
                                        fmt::format("crash-20260305T070809Z-{}-3.json", pid),
                                        fmt::format("crash-20260305T070809Z-{}.json", pid)}));
}

TEST(CrashStore, KeepsTheTenNewestReportsAndNeverTheOneJustWritten) {
    TemporaryFolder folder;
    // Neither file ends in a true .json extension, so pruning must leave both alone.
    write_file(folder / "crashes/notes.txt", "kept");
    write_file(folder / "crashes/.json", "not an extension");
    // Eleven reports at seconds 10 to 20: one above the limit, so the second-10 report is pruned.
    for (int second = 10; second <= 20; ++second)
        ASSERT_TRUE(crash::store_report(folder.path(), report_at(fmt::format("2026-03-05T07:08:{}Z", second))));
    auto files = crash::report_files(folder / "crashes");
    ASSERT_EQ(files.size(), 10u);
    EXPECT_NE(files.front().filename().string().find("T070811Z"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "crashes/notes.txt"));
    EXPECT_TRUE(fs::exists(folder / "crashes/.json"));

    // A report whose name sorts first (the clock was set back) stays; the
    // oldest of the others goes in its place.
    const auto early = crash::store_report(folder.path(), report_at("2020-01-01T00:00:00Z"));
    ASSERT_TRUE(early);
    files = crash::report_files(folder / "crashes");
    ASSERT_EQ(files.size(), 10u);
    // The early report sorts first yet stays; the second-11 report is removed instead, so the
    // second-12 report follows it.
    EXPECT_EQ(files.front(), *early);
    EXPECT_NE(files[1].filename().string().find("T070812Z"), std::string::npos);
}

TEST(CrashStore, RefusesReportsLargerThanOneMebibyte) {
    TemporaryFolder folder;
    // A message of 1 << 20 bytes plus the JSON around it exceeds the limit, so nothing is written.
    const auto stored = crash::store_report(folder.path(), report_at("2026-03-05T07:08:09Z", std::string(1 << 20, 'x')));
    ASSERT_FALSE(stored);
    EXPECT_EQ(describe(stored.error()), "the report is larger than 1048576 bytes");
    EXPECT_TRUE(crash::report_files(folder / "crashes").empty());

    write_file(folder / "file", "");
    // With a regular file standing in for the journal folder, creating "crashes" inside it fails
    // as a File error.
    const auto blocked = crash::store_report(folder / "file", report_at("2026-03-05T07:08:09Z"));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().kind, StoreError::Kind::File);
}

TEST(CrashStore, ThreadsStoringInTheSameSecondNeverShareAFile) {
    constexpr int threads_count = 8;
    for (int round = 0; round < 10; ++round) {
        TemporaryFolder folder;
        // A countdown barrier: each thread decrements, then spins until all have arrived, so the
        // eight stores start together in one time stamp.
        std::atomic<int> waiting{threads_count};
        // Each slot is written by one thread only and read after all joins.
        std::vector<std::optional<fs::path>> stored(threads_count);
        std::vector<std::thread> threads;
        for (int t = 0; t < threads_count; ++t) {
            threads.emplace_back([&, t] {
                waiting.fetch_sub(1);
                while (waiting.load() > 0) std::this_thread::yield();
                auto path = crash::store_report(folder.path(), report_at("2026-03-05T07:08:09Z", std::to_string(t)));
                if (path) stored[t] = *path;
            });
        }
        for (auto& t : threads) t.join();
        std::set<fs::path> distinct;
        for (int t = 0; t < threads_count; ++t) {
            ASSERT_TRUE(stored[t]);
            distinct.insert(*stored[t]);
            const auto read = crash::read_report_file(*stored[t]);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->report.message, std::to_string(t));
        }
        EXPECT_EQ(distinct.size(), std::size_t{threads_count});
        // The count equals the threads, so no partial file was left behind.
        EXPECT_EQ(names_in(folder / "crashes").size(), std::size_t{threads_count});  // no partial file left
    }
}

TEST(CrashStore, ALinkAtAPartialNameIsPassedOverNotFollowed) {
    TemporaryFolder folder;
    fs::create_directories(folder / "crashes");
    write_file(folder / "victim", "precious");
    const std::string first = "crash-20260305T070809Z-" + std::to_string(::getpid());
    // A link at the first partial name points outside the folder; storing must not write through
    // it.
    fs::create_symlink(folder / "victim", folder / "crashes" / (first + ".partial"));
    const auto stored = crash::store_report(folder.path(), report_at("2026-03-05T07:08:09Z", "after the link"));
    ASSERT_TRUE(stored);
    // The linked name is passed over, so the report takes clash number 2.
    EXPECT_EQ(stored->filename(), first + "-2.json");
    EXPECT_EQ(testing::read_file(folder / "victim"), "precious");
    EXPECT_EQ(crash::read_report_file(*stored)->report.message, "after the link");
}

TEST(CrashStore, ListsReadableReportsOldestFirstAndDeletesEverything) {
    TemporaryFolder folder;
    ASSERT_TRUE(crash::store_report(folder.path(), report_at("2026-03-05T07:08:09Z", "second")));
    ASSERT_TRUE(crash::store_report(folder.path(), report_at("2026-03-05T07:08:09Z", "third")));
    // Named to sort last, yet the oldest by its time.
    write_file(folder / "crashes/zzz.json", *crash::report_text(report_at("2025-01-01T00:00:00Z", "first")));
    // A report of format 2 carries a time older than every other and must still be left out.
    write_file(folder / "crashes/format2.json",
               [] {
                   std::string text = *crash::report_text(report_at("2020-01-01T00:00:00Z"));
                   // 11 is the length of "\"format\": 1", so exactly that text is replaced.
                   text.replace(text.find("\"format\": 1"), 11, "\"format\": 2");
                   return text;
               }());
    write_file(folder / "crashes/broken.json", "{");
    write_file(folder / "crashes/x.partial", "{");
    // A directory named like a report cannot be read, so it is left out too.
    fs::create_directory(folder / "crashes/sub.json");

    const auto reports = crash::list_reports(folder.path());
    // Only the two stored reports and zzz.json are readable reports of format 1.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].report.message, "first");
    // Same time: name order, and "-2.json" sorts before ".json".
    EXPECT_EQ(reports[1].report.message, "third");
    EXPECT_EQ(reports[2].report.message, "second");
    // text is the file's exact content, not a fresh serialization.
    EXPECT_EQ(reports[0].text, testing::read_file(folder / "crashes/zzz.json"));
    EXPECT_EQ(reports[0].path, folder / "crashes/zzz.json");
    EXPECT_TRUE(fs::exists(folder / "crashes/format2.json"));  // passed over, untouched

    crash::delete_reports(folder.path());
    EXPECT_TRUE(fs::is_empty(folder / "crashes"));
    // Deleting and listing in a folder that does not exist must both succeed quietly.
    crash::delete_reports(folder / "missing");
    EXPECT_TRUE(crash::list_reports(folder / "missing").empty());
}

TEST(CrashStore, ReadsTheDistributionFromOsRelease) {
    struct Case {
        std::string_view text;
        std::string_view key;
        std::optional<std::string> value;
    };
    // Covers quoted and bare values, CRLF endings, an empty value, stacked and inner quotes, a key
    // that only prefixes another, a leading space and empty text.
    const Case values[] = {
        {"NAME=\"Debian\"\nID=debian\nVERSION_ID=\"12\"\n", "ID", "debian"},
        {"ID_LIKE=debian\nVERSION_ID=12\nID=ubuntu\r\n", "ID", "ubuntu"},
        {"ID=\n", "ID", ""},
        {"ID=\"\"quoted\"\"\n", "ID", "quoted"},
        {"ID=a\"b\n", "ID", "a\"b"},
        {"ID_LIKE=debian\nVERSION_ID=12\n", "ID", std::nullopt},
        {" ID=x\n", "ID", std::nullopt},
        {"", "ID", std::nullopt},
    };
    for (const Case& c : values) EXPECT_EQ(crash::os_release_value(c.text, c.key), c.value) << c.text;

    struct File {
        std::optional<std::string_view> text;
        std::optional<std::string> os_version;
    };
    const File files[] = {
        {"ID=\"ubuntu\"\nVERSION_ID=\"24.04\"\n", "ubuntu 24.04"},
        {"ID=arch\n", "arch"},
        {"NAME=x\n", std::nullopt},
        {"ID=\xFF\n", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const File& f : files) {
        TemporaryFolder folder;
        if (f.text) write_file(folder / "os-release", *f.text);
        const System system = crash::read_os_release(folder / "os-release");
        EXPECT_EQ(system.os_version, f.os_version);
        // The fixed fields come out the same whatever the file holds.
        EXPECT_EQ(system.os, "linux");
        EXPECT_EQ(system.architecture, "x86_64");
        EXPECT_EQ(system.graphics, std::nullopt);
    }
}

TEST(CrashStore, TakesAPackageNameOnlyWhenItIsAcceptable) {
    const BuildIdentity build{"0.5.1", "c", "t", "source", "release"};
    struct Case {
        std::optional<std::string_view> text;
        std::string_view package;
    };
    // No-break and ideographic spaces are trimmed too; upper case, an inner space, 33 bytes and
    // white space alone keep "source", while 32 bytes are accepted.
    const Case cases[] = {
        {" flatpak\n", "flatpak"},
        {"deb-2", "deb-2"},
        {"\u00A0snap\u3000", "snap"},
        {"Flatpak", "source"},
        {"my package", "source"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "source"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {"  \n", "source"},
        {std::nullopt, "source"},
    };
    for (const Case& c : cases) EXPECT_EQ(crash::with_package(build, c.text).package, c.package);
}

}  // namespace
}  // namespace morvalet::diagnostics
