/*
 * Tests `write_file_whole` and `PartialFile`, which write a target by filling a partial file
 * beside it and then renaming it over the target. The tests cover folder creation, what lies at
 * the partial's name beforehand, removal of a partial that is dropped or not placed, and writers
 * racing in one process. They also check that a failed write leaves the old contents. The last two
 * tests rerun this binary under strace through `traced_write` and compare the order of its
 * file-system calls with the durable order.
 */
#include "platform/files/whole_file_writer.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::files {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// Reads the whole file as bytes, with no newline translation; a file that cannot be opened reads
// as an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates first, so the file holds exactly `text` afterwards; used to plant old targets, victims
// and stale partials.
void write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The first write needs `create_folders` because a/b does not exist yet; the second uses default
// options and relies on those folders. The name checked at the end is the target's name with
// ".partial" appended, the name `partial_path` gives here.
TEST(WholeFileWriter, ReplacesTheTargetAndMakesMissingFolders) {
    TemporaryFolder folder;
    const fs::path target = folder / "a" / "b" / "settings.json";
    ASSERT_TRUE(write_file_whole(target, partial_path(target), "first", {.create_folders = true}));
    ASSERT_TRUE(write_file_whole(target, partial_path(target), "second"));
    EXPECT_EQ(read_text(target), "second");
    EXPECT_FALSE(fs::exists(folder / "a" / "b" / "settings.json.partial"));
}

// Each case plants something at the partial's name before the write. With a fixed name, a stale
// regular file or a hard link to the victim is replaced without touching the victim's contents. A
// symbolic link, live or dangling, makes the open fail with ELOOP. With an exclusive name,
// anything already there makes the open fail with EEXIST.
TEST(WholeFileWriter, ReplacesAStalePartialButNeverWritesThroughWhatLiesAtItsName) {
    struct Case {
        const char* planted;
        PartialName name;
        bool succeeds;
        int code;
    };
    const Case cases[] = {
        {"regular", PartialName::fixed, true, 0},
        {"hard link", PartialName::fixed, true, 0},
        {"symbolic link", PartialName::fixed, false, ELOOP},
        {"symbolic link", PartialName::exclusive, false, EEXIST},
        {"dangling link", PartialName::fixed, false, ELOOP},
        {"regular", PartialName::exclusive, false, EEXIST},
    };
    for (const Case& c : cases) {
        // Labels any failure with the planted kind and the naming mode, so the failing row of the
        // table can be told apart.
        SCOPED_TRACE(std::string(c.planted) + (c.name == PartialName::fixed ? " fixed" : " exclusive"));
        // A fresh folder per case, so nothing planted by one row is left for the next.
        TemporaryFolder folder;
        const fs::path target = folder / "file";
        const fs::path partial = folder / "file.partial";
        const fs::path victim = folder / "victim";
        write_text(target, "old");
        write_text(victim, "precious");
        const std::string planted = c.planted;
        if (planted == "regular") write_text(partial, "left by a dead run");
        if (planted == "hard link") fs::create_hard_link(victim, partial);
        if (planted == "symbolic link") fs::create_symlink(victim, partial);
        if (planted == "dangling link") fs::create_symlink(folder / "nowhere", partial);

        auto written = write_file_whole(target, partial, "new", {.name = c.name});
        EXPECT_EQ(read_text(victim), "precious");
        // The dangling link points at "nowhere", so following it on open would create that file;
        // it must never appear.
        EXPECT_FALSE(fs::exists(folder / "nowhere"));
        if (c.succeeds) {
            ASSERT_TRUE(written) << describe(written.error());
            EXPECT_EQ(read_text(target), "new");
            // `symlink_status` looks at the name itself rather than what it points to, so a link
            // left at the partial's name would still count.
            EXPECT_FALSE(fs::exists(fs::symlink_status(partial)));
        } else {
            ASSERT_FALSE(written);
            // On refusal the failure is reported at the open step with the system error number,
            // and nothing has been written through to the target.
            EXPECT_EQ(written.error().step, FileError::Step::open);
            EXPECT_EQ(written.error().code, c.code);
            EXPECT_EQ(describe(written.error()), c.code == ELOOP ? "Too many levels of symbolic links" : "File exists");
            EXPECT_EQ(read_text(target), "old");
        }
    }
}

TEST(WholeFileWriter, APartialFileDroppedBeforeCommitIsRemoved) {
    TemporaryFolder folder;
    const fs::path target = folder / "take.wav";
    {
        auto file = PartialFile::create(target, partial_path(target));
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write("half"));
        // The partial still exists after the move, so moving does not remove it. Leaving the scope
        // destroys both objects, and the partial must then be gone with the target still never
        // created.
        PartialFile moved = std::move(*file);
        EXPECT_TRUE(fs::exists(folder / "take.wav.partial"));
    }
    EXPECT_FALSE(fs::exists(folder / "take.wav.partial"));
    EXPECT_FALSE(fs::exists(target));
}

// Of files made where none was, the first one placed stays: the later ones
// say so and leave no partial behind.
TEST(WholeFileWriter, ACommitUnlessPresentNeverReplaces) {
    TemporaryFolder folder;
    const fs::path target = folder / "machine.json";
    // Each call fills its own partial (".1.partial", then ".2.partial"), so the two writes do not
    // share a file. `value_or(false)` treats a failed commit as "not placed", while
    // `EXPECT_TRUE(placed)` still reports the failure.
    const auto place = [&](const std::string& text, const std::string& suffix) {
        auto file = PartialFile::create(target, fs::path(target.native() + suffix));
        EXPECT_TRUE(file);
        EXPECT_TRUE(file->write(text));
        auto placed = file->commit_unless_present();
        EXPECT_TRUE(placed);
        return placed.value_or(false);
    };
    EXPECT_TRUE(place("first", ".1.partial"));
    EXPECT_FALSE(place("second", ".2.partial"));
    EXPECT_EQ(read_text(target), "first");
    // The folder's only entry must be the target, so the second, unplaced partial was removed too.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// Four threads each write the target ten times through the same fixed partial name. Even-numbered
// threads write 200000 'b' bytes and odd-numbered threads write 200000 'a' bytes. No write may
// fail, and the final contents must be wholly one text or the other, never a mix.
TEST(WholeFileWriter, WritersOfOneProcessTakeTurnsOnAFixedName) {
    TemporaryFolder folder;
    const fs::path target = folder / "known-projects.json";
    const std::string a(200000, 'a');
    const std::string b(200000, 'b');
    std::vector<std::thread> writers;
    // Atomic because all four threads may count a failure at the same time.
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([&, i] {
            for (int n = 0; n < 10; ++n)
                if (!write_file_whole(target, partial_path(target), i % 2 ? a : b)) ++failures;
        });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0);
    const std::string text = read_text(target);
    EXPECT_TRUE(text == a || text == b);
}

TEST(WholeFileWriter, AFailedWriteLeavesTheTargetAndNoPartial) {
    TemporaryFolder folder;
    const fs::path target = folder / "project.json";
    write_text(target, "old");
    // A child whose files may not grow past 16 bytes meets a full disk.
    const pid_t child = ::fork();
    // `fork` returns -1 on failure; 0 in the child and the child's pid in the parent.
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto written = write_file_whole(target, partial_path(target), std::string(4096, 'x'));
        ::_exit(!written && written.error().step == FileError::Step::write && written.error().code == EFBIG ? 0 : 1);
    }
    int status = 0;
    // The parent waits for this child only, then checks its exit status; a crash or a nonzero exit
    // both fail the test.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The 4096 bytes never reached the target: it still reads "old", and the partial was removed.
    EXPECT_EQ(read_text(target), "old");
    EXPECT_FALSE(fs::exists(folder / "project.json.partial"));
}

// Run by the tests below under strace; it writes one file where it is told.
TEST(WholeFileWriter, DISABLED_WriteOneFileForStrace) {
    // The target comes from the environment. `MORVALET_FILES_CREATE` counts as set with any value,
    // including an empty one.
    const char* target = std::getenv("MORVALET_FILES_TARGET");
    ASSERT_NE(target, nullptr);
    const bool create = std::getenv("MORVALET_FILES_CREATE") != nullptr;
    ASSERT_TRUE(write_file_whole(target, partial_path(target), "contents", {.create_folders = create}));
}

// The file-system calls of one traced write of `target`, in order, with every
// path shown relative to `base`: "open partial", "write file", "sync file",
// "rename", "mkdir a", "open folder a", "sync folder a" and the like.
std::vector<std::string> traced_write(const fs::path& base, const fs::path& target, bool create_folders) {
    // The trace log lies in `base`, beside the folders being written rather than inside them.
    const fs::path log = base / "trace";
    // Reruns this same test binary through /proc/<pid>/exe with only the disabled strace test
    // selected. `-f` follows every thread and child, and only the listed system calls are logged.
    // The binary's own output is discarded.
    const std::string command = std::string(create_folders ? "MORVALET_FILES_CREATE=1 " : "") +
                                "MORVALET_FILES_TARGET='" + target.native() + "' strace -f -qq -o '" + log.native() +
                                "' -e trace=openat,write,fsync,fdatasync,rename,renameat,renameat2,mkdir,mkdirat "
                                "/proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_also_run_disabled_tests "
                                "--gtest_filter=WholeFileWriter.DISABLED_WriteOneFileForStrace >/dev/null 2>&1";
    // A failed command counts as "cannot trace" only when the target was also not written. If the
    // file was written despite a nonzero status, the log is parsed anyway.
    if (std::system(command.c_str()) != 0 && !fs::exists(target)) return {"strace cannot trace here"};

    // The partial's full path, matched in the log with its quotes so that a longer path sharing
    // the prefix does not match.
    const std::string partial = partial_path(target).native();
    // Removed from logged paths, so steps read "chunks/ab" rather than absolute paths.
    const std::string prefix = base.native() + "/";
    std::ifstream in(log);
    std::string line;
    std::vector<std::string> steps;
    // Descriptor numbers are reused once closed, so each open says what its
    // number stands for from then on.
    std::map<std::string, std::string> opened;
    // Captures the folder path relative to `base` and the descriptor number returned, for opens
    // that carry O_DIRECTORY.
    const std::regex folder_open("openat\\(AT_FDCWD, \"" + prefix + "([^\"]*)\", [^)]*O_DIRECTORY[^)]*\\) = (\\d+)$");
    // Matches both `mkdir("...")` and `mkdirat(AT_FDCWD, "...")`; group 3 is the relative path.
    const std::regex made("mkdir(at)?\\((AT_FDCWD, )?\"" + prefix + "([^\"]*)\"");
    const std::regex result(R"(= (\d+)$)");
    // The first argument of these calls is the descriptor; the optional comma also allows a call
    // logged with that one argument only.
    const std::regex descriptor_call(R"((write|fsync|fdatasync)\((\d+),?)");
    std::smatch m;
    while (std::getline(in, line)) {
        const bool is_open = line.find("openat(") != std::string::npos;
        // Tested before the folder pattern, so the partial's open is never taken for a folder.
        // Each open of the partial must carry O_NOFOLLOW, and its descriptor is then known as
        // "file".
        if (is_open && line.find('"' + partial + '"') != std::string::npos && std::regex_search(line, m, result)) {
            EXPECT_NE(line.find("O_NOFOLLOW"), std::string::npos) << line;
            opened[m[1]] = "file";
            steps.push_back("open partial");
        } else if (std::regex_search(line, m, folder_open)) {
            opened[m[2]] = "folder " + m[1].str();
            steps.push_back("open folder " + m[1].str());
        } else if (std::regex_search(line, m, made)) {
            steps.push_back("mkdir " + m[3].str());
        } else if (line.find("rename") != std::string::npos && line.find('"' + partial + '"') != std::string::npos) {
            steps.push_back("rename");
        } else if (std::regex_search(line, m, descriptor_call) && opened.contains(m[2])) {
            const std::string what = opened[m[2]];
            steps.push_back(m[1] == "write" ? "write " + what : "sync " + what);
        }
    }
    return steps;
}

// The durable order is: the contents are synced before the rename, and the target's folder is
// synced after the rename. Skipped when strace is absent or cannot trace in this environment.
TEST(WholeFileWriter, SystemCallsComeInTheDurableOrder) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    TemporaryFolder folder;
    fs::create_directory(folder / "out");
    const auto steps = traced_write(folder.path(), folder / "out" / "file", false);
    // The single-entry sentinel from `traced_write` means tracing was not possible, not that the
    // order was wrong.
    if (steps == std::vector<std::string>{"strace cannot trace here"}) GTEST_SKIP() << steps.front();
    EXPECT_EQ(read_text(folder / "out" / "file"), "contents");
    const std::vector<std::string> expected = {"open partial", "write file", "sync file",
                                               "rename",       "open folder out", "sync folder out"};
    EXPECT_EQ(steps, expected);
}

// "chunks" already exists, so only "ab" and "cd" are made. Each new folder is made, and then its
// parent is opened and synced, before the next level or the file itself.
TEST(WholeFileWriter, NewFoldersAreSyncedIntoTheirParentsBeforeTheFileIsWritten) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    TemporaryFolder folder;
    fs::create_directory(folder / "chunks");
    const auto steps = traced_write(folder.path(), folder / "chunks" / "ab" / "cd" / "file", true);
    if (steps == std::vector<std::string>{"strace cannot trace here"}) GTEST_SKIP() << steps.front();
    const std::vector<std::string> expected = {
        "mkdir chunks/ab",          "open folder chunks",       "sync folder chunks",
        "mkdir chunks/ab/cd",       "open folder chunks/ab",    "sync folder chunks/ab",
        "open partial",             "write file",               "sync file",
        "rename",                   "open folder chunks/ab/cd", "sync folder chunks/ab/cd"};
    EXPECT_EQ(steps, expected);
}

}  // namespace
}  // namespace morvalet::files
