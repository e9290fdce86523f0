/*
 * Tests the process-wide journal through its free functions: how each line is built, how the home
 * folder is hidden in messages, how times are written in UTC, how files rotate, how failures close
 * the journal, how files are listed, sized and cleared, and how lines from many threads stay
 * whole. The journal that `open` sets up stays open across tests, so each test that writes opens
 * its own temporary folder first. The home text that `set_home_text` stores also stays between
 * tests, so a case can depend on the one before it.
 */
#include "diagnostics/journal.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "diagnostics/home_mask.hpp"
#include "diagnostics/testing_folder.hpp"

namespace morvalet::journal {
namespace {
namespace fs = std::filesystem;
using diagnostics::testing::read_file;
using diagnostics::testing::TemporaryFolder;
using diagnostics::testing::write_file;

constexpr std::size_t timestamp_length = 24;  // 2026-03-05T07:08:09.045Z

// The file's lines with the leading time cut off, after checking its shape.
std::vector<std::string> lines_without_time(const fs::path& file) {
    static const std::regex time(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )");
    std::vector<std::string> lines;
    std::istringstream in(read_file(file));
    for (std::string line; std::getline(in, line);) {
        // `match_continuous` anchors the pattern at the start of the line, so a time found later
        // in the line does not count. A line that fails is still cut and kept, so the comparisons
        // that follow fail as well.
        EXPECT_TRUE(std::regex_search(line, time, std::regex_constants::match_continuous)) << line;
        lines.push_back(line.substr(timestamp_length + 1));
    }
    return lines;
}

TEST(Journal, FormatsLinesWithLevelTargetAndMaskedOneLineMessage) {
    // The home text must be stored before the lines are written, because masking reads it at write
    // time.
    diagnostics::set_home_text("/home/user/");
    struct Case {
        Level level;
        std::string_view target;
        std::string_view message;
        std::string_view written;
    };
    // "\r\n", "\n" and "\r" each become one " | ". An empty message made of two breaks gives " |
    // | ". The home is masked in both slash forms and without its trailing slash, while the target
    // is written unmasked.
    const Case cases[] = {
        {Level::Info, "studio", "a\r\nb\nc\rd", "I studio: a | b | c | d"},
        {Level::Warning, "graphics", "\n\n", "W graphics:  |  | "},
        {Level::Error, "crash", "saved /home/user/Music", "E crash: saved ~/Music"},
        {Level::Info, "start", "\\home\\user\\x and /home/user", "I start: ~\\x and ~"},
        {Level::Info, "/home/user", "target kept", "I /home/user: target kept"},
    };
    TemporaryFolder folder;
    // A 1 MiB limit keeps every line of the test in journal.log, so no rotation splits them.
    ASSERT_TRUE(open(folder.path(), 1 << 20, 4));
    for (const Case& c : cases) write_line(c.level, c.target, c.message);
    const auto lines = lines_without_time(folder / "journal.log");
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].written);

    // A target is written unchanged even when it breaks the line.
    write_line(Level::Info, "two\nlines", "m");
    // A target is not escaped the way a message is, so the written line really breaks in two.
    EXPECT_THAT(read_file(folder / "journal.log"), testing::EndsWith(" I two\nlines: m\n"));
}

TEST(Journal, MasksTheHomeFolderAsPlainText) {
    struct Case {
        std::string_view home;
        std::string_view text;
        std::string_view masked;
    };
    // Matching is plain text, not path-aware. "/home/us" also hides the start of "/home/user", and
    // each occurrence is replaced, so "/home/user/home/user" gives "~~". A trailing separator on
    // the home matches either slash.
    const Case cases[] = {
        {"/home/user/", "saved /home/user/Music", "saved ~/Music"},
        {"/home/user", "\\home\\user\\x", "~\\x"},
        {"/home/us", "/home/user/x", "~er/x"},
        {"C:\\Users\\me\\\\", "C:/Users/me/a and C:\\Users\\me\\b", "~/a and ~\\b"},
        {"/home/user", "/home/user/home/user", "~~"},
        {"/home/us", "/home/user/x", "~er/x"},
        // A home of one byte is not stored: the previous one stays.
        {"/", "/home/user/x", "~er/x"},
    };
    // Cases run in order against shared state. The last case only passes because the "/home/us"
    // case before it stored that home.
    for (const Case& c : cases) {
        diagnostics::set_home_text(c.home);
        EXPECT_EQ(diagnostics::mask_home_folder(c.text), c.masked) << c.home;
    }
}

TEST(Journal, HomeFolderComesFromHomeLongerThanOneByte) {
    const char* saved = std::getenv("HOME");
    // The text is copied before `setenv`, because `setenv` may invalidate the pointer `getenv`
    // returned.
    const std::string restore = saved ? saved : "";
    ::setenv("HOME", "/", 1);
    EXPECT_EQ(diagnostics::home_folder(), std::nullopt);
    ::setenv("HOME", "/home/user/", 1);
    EXPECT_EQ(diagnostics::home_folder(), "/home/user/");
    ::unsetenv("HOME");
    EXPECT_EQ(diagnostics::home_folder(), std::nullopt);
    // When HOME was unset at the start, it stays unset after the test.
    if (saved) ::setenv("HOME", restore.c_str(), 1);
}

TEST(Journal, FormatsTimestampsInUtc) {
    using namespace std::chrono;
    const auto at = [](int y, unsigned m, unsigned d, int h, int min, int s, int ms) {
        return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s} + milliseconds{ms};
    };
    struct Case {
        system_clock::time_point time;
        bool with_milliseconds;
        std::string_view text;
    };
    // A time before 1970 comes out as the epoch itself. Without milliseconds the fraction is
    // dropped and not rounded.
    const Case cases[] = {
        {at(2026, 3, 5, 7, 8, 9, 45), true, "2026-03-05T07:08:09.045Z"},
        {at(2026, 3, 5, 7, 8, 9, 45), false, "2026-03-05T07:08:09Z"},
        {at(2024, 2, 29, 23, 59, 59, 999), true, "2024-02-29T23:59:59.999Z"},
        {at(2000, 12, 31, 0, 0, 0, 0), false, "2000-12-31T00:00:00Z"},
        {at(1969, 12, 31, 23, 59, 59, 0), true, "1970-01-01T00:00:00.000Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_timestamp(c.time, c.with_milliseconds), c.text);
}

// Lines of exactly 50 bytes: the time, " I t: ", 19 bytes of message, "\n".
std::string message_number(int n) { return fmt::format("message {:011}", n); }

TEST(Journal, RotatesAtTheLimitKeepingFourFiles) {
    TemporaryFolder folder;
    ASSERT_TRUE(open(folder.path(), 100, 4));
    for (int n = 1; n <= 10; ++n) write_line(Level::Info, "t", message_number(n));
    // A line is written while the file holds less than the limit, so each
    // file ends exactly at 100 bytes and the third line starts a new one.
    const auto expect_file = [&](std::string_view name, int first) {
        EXPECT_EQ(lines_without_time(folder / name),
                  (std::vector<std::string>{"I t: " + message_number(first), "I t: " + message_number(first + 1)}))
            << name;
    };
    expect_file("journal.log", 9);
    expect_file("journal.1.log", 7);
    expect_file("journal.2.log", 5);
    expect_file("journal.3.log", 3);
    EXPECT_FALSE(fs::exists(folder / "journal.4.log"));
    EXPECT_EQ(existing_files(folder.path()).size(), 4u);
    // Four files of exactly 100 bytes each.
    EXPECT_EQ(size(folder.path()), 400u);
}

TEST(Journal, OpeningAFullFileRotatesBeforeTheFirstLine) {
    TemporaryFolder folder;
    // 101 bytes are already at or over the 100-byte limit, so `open` rotates before anything is
    // written.
    write_file(folder / "journal.log", std::string(100, 'x') + "\n");
    ASSERT_TRUE(open(folder.path(), 100, 4));
    EXPECT_EQ(read_file(folder / "journal.log"), "");
    EXPECT_EQ(read_file(folder / "journal.1.log"), std::string(100, 'x') + "\n");
}

TEST(Journal, SmallKeepAndZeroLimitStartANewFileForEveryLine) {
    struct Case {
        std::uint64_t keep;
        std::vector<std::string_view> files;
    };
    // With a zero limit every line starts a new file. A keep of 0 or 1 leaves only journal.log,
    // and a keep of 2 also leaves journal.1.log.
    const Case cases[] = {
        {0, {"journal.log"}},
        {1, {"journal.log"}},
        {2, {"journal.log", "journal.1.log"}},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        ASSERT_TRUE(open(folder.path(), 0, c.keep));
        for (int n = 1; n <= 3; ++n) write_line(Level::Info, "t", message_number(n));
        std::vector<fs::path> expected;
        for (std::string_view name : c.files) expected.push_back(folder / name);
        EXPECT_EQ(existing_files(folder.path()), expected) << "keep " << c.keep;
        EXPECT_EQ(lines_without_time(folder / "journal.log"),
                  std::vector<std::string>{"I t: " + message_number(3)});
    }
}

TEST(Journal, AFailedRotationOrWriteClosesTheJournalUntilOpenedAgain) {
    struct Case {
        std::string_view name;
        std::uint64_t limit;
        void (*prepare)(const fs::path& folder);
    };
    const Case cases[] = {
        {"destination is a folder", 0,
         [](const fs::path& folder) {
             fs::remove(folder / "journal.1.log");
             fs::create_directory(folder / "journal.1.log");
         }},
        {"the disk is full", 1 << 20,
         [](const fs::path& folder) {
             fs::remove(folder / "journal.log");
             fs::create_symlink("/dev/full", folder / "journal.log");
         }},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        TemporaryFolder other;
        ASSERT_TRUE(open(folder.path(), c.limit, 4)) << c.name;
        c.prepare(folder.path());
        // Opening a folder that fails leaves the broken journal in place.
        fs::create_directory(other / "journal.log");
        // Here journal.log is a folder, so this `open` fails. The first journal must stay the open
        // one for the next write to fail in its folder.
        EXPECT_FALSE(open(other.path(), 60, 4));
        write_line(Level::Info, "t", message_number(1));  // fails, and closes the journal
        write_line(Level::Info, "t", message_number(2));
        fs::remove(folder / "journal.log");
        fs::remove(folder / "journal.1.log");
        // The files are gone, so any write that still reached the folder would make journal.log
        // again. Its absence shows the journal stayed closed.
        write_line(Level::Info, "t", message_number(3));
        EXPECT_FALSE(fs::exists(folder / "journal.log")) << c.name;
        // Only a new `open` makes writing work again.
        ASSERT_TRUE(open(folder.path(), 1 << 20, 4));
        write_line(Level::Info, "t", message_number(4));
        EXPECT_EQ(lines_without_time(folder / "journal.log"), std::vector<std::string>{"I t: " + message_number(4)})
            << c.name;
    }
}

TEST(Journal, ListsSixtyFourNamesWhateverIsKept) {
    TemporaryFolder folder;
    for (const char* name : {"journal.log", "journal.5.log", "journal.63.log", "journal.64.log", "journal.x.log"})
        write_file(folder / name, "abc");
    fs::create_directory(folder / "journal.2.log");
    EXPECT_EQ(existing_files(folder.path()),
              (std::vector<fs::path>{folder / "journal.log", folder / "journal.5.log", folder / "journal.63.log"}));
    // Three listed files of 3 bytes each; a folder that does not exist has size 0.
    EXPECT_EQ(size(folder.path()), 9u);
    EXPECT_EQ(size(folder / "missing"), 0u);
}

TEST(Journal, ClearingEmptiesTheFilesAndLaterLinesStartAtTheTop) {
    TemporaryFolder folder;
    ASSERT_TRUE(open(folder.path(), 100, 4));
    // With a 100-byte limit, five lines fill three files: 1–2, 3–4 and 5.
    for (int n = 1; n <= 5; ++n) write_line(Level::Info, "t", message_number(n));
    ASSERT_EQ(existing_files(folder.path()).size(), 3u);

    // The trailing "//" still matches the open journal's folder, so clearing writes its own line
    // there.
    clear(folder.path().string() + "//");  // the same folder, written differently
    write_line(Level::Info, "t", "after");
    EXPECT_EQ(existing_files(folder.path()), std::vector<fs::path>{folder / "journal.log"});
    EXPECT_EQ(lines_without_time(folder / "journal.log"),
              (std::vector<std::string>{"I journal: cleared by the person", "I t: after"}));
    // Each line carries 24 bytes of time, a space and a newline, so 26 bytes. The two texts are 32
    // and 10 bytes: 2 × 26 + 32 + 10 = 94.
    EXPECT_EQ(size(folder.path()), 2 * (timestamp_length + 2) + 32 + 10);

    // A folder other than the open journal's is emptied without a line.
    TemporaryFolder other;
    write_file(other / "journal.log", "old\n");
    write_file(other / "journal.1.log", "older\n");
    clear(other.path());
    EXPECT_EQ(existing_files(other.path()), std::vector<fs::path>{other / "journal.log"});
    EXPECT_EQ(read_file(other / "journal.log"), "");
}

TEST(Journal, LinesOfConcurrentWritersStayWholeInExactlyOneFile) {
    TemporaryFolder folder;
    constexpr std::uint64_t limit = 16 * 1024;
    // 4000 lines of 73 bytes come to about 292 000 bytes, roughly 18 files of 16 KiB, which stays
    // under the 64 kept. So no line is dropped by rotation.
    ASSERT_TRUE(open(folder.path(), limit, 64));
    constexpr int writers = 8;
    constexpr int lines_each = 500;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([w] {
            for (int n = 0; n < lines_each; ++n)
                write_line(Level::Info, "load", fmt::format("writer {} line {:04} {}", w, n, std::string(20, 'a' + w)));
        });
    }
    for (auto& t : threads) t.join();

    // The back-reference demands twenty copies of one letter, so bytes from two interleaved lines
    // fail to match.
    static const std::regex whole(R"(I load: writer (\d) line (\d{4}) ([a-h])\3{19})");
    std::set<std::pair<int, int>> seen;
    const auto files = existing_files(folder.path());
    // More than four files proves rotation happened while the threads were writing.
    EXPECT_GT(files.size(), 4u);
    for (const fs::path& file : files) {
        // A line is written while the file is under the limit, so a file can pass the limit by at
        // most one 73-byte line.
        EXPECT_LE(fs::file_size(file), limit + 80) << file;
        for (const std::string& line : lines_without_time(file)) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
            EXPECT_EQ(match[3].str()[0], 'a' + std::stoi(match[1].str()));
            // The set rejects a line that appears twice, in one file or across files. The size
            // check after the loop then shows none were lost.
            EXPECT_TRUE(seen.emplace(std::stoi(match[1].str()), std::stoi(match[2].str())).second) << line;
        }
    }
    EXPECT_EQ(seen.size(), std::size_t{writers * lines_each});
}

}  // namespace
}  // namespace morvalet::journal
