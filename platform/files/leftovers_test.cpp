/*
 * Tests the reading of owner ids from partial names, the removal of what ended runs left, the
 * removal of marked paths when a run is stopped, and the owned partial files of PartialFile. Ended
 * and running processes are made with fork and the test's parent; held files are made with flock
 * on a second descriptor.
 */
#include "platform/files/leftovers.hpp"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "platform/files/whole_file_writer.hpp"

namespace morvalet::files {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// The id of a process that ran and has ended.
pid_t ended_process() {
    // The child exits at once; waitpid reaps it, since an unreaped child would still be found by
    // kill and not count as ended.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

TEST(Leftovers, TheOwnerIsReadOnlyFromAnOwnedPartialName) {
    EXPECT_EQ(owned_partial_path("/a/Song.wav"),
              fs::path("/a/Song.wav.morvalet-" + std::to_string(::getpid()) + ".partial"));
    // Besides the last mark winning, these cover a missing mark, a mark with nothing before it,
    // empty, zero-led, non-digit and 11-digit ids, and text after ".partial".
    const std::pair<std::string_view, std::optional<pid_t>> cases[] = {
        {"Song.wav.morvalet-123.partial", 123},
        {"a.morvalet-7.partial.morvalet-42.partial", 42},
        {"Song.wav.partial", std::nullopt},
        {".morvalet-123.partial", std::nullopt},
        {"Song.morvalet-.partial", std::nullopt},
        {"Song.morvalet-0123.partial", std::nullopt},
        {"Song.morvalet-12x.partial", std::nullopt},
        {"Song.morvalet-99999999999.partial", std::nullopt},
        {"Song.morvalet-123.partial~", std::nullopt},
    };
    for (const auto& [name, owner] : cases) EXPECT_EQ(partial_owner(name), owner) << name;
}

// Only what an ended run of this program left goes: the partials of a
// running process, a file still locked by its writer and other files stay.
TEST(Leftovers, APartialOfAnEndedRunGoesAndEverythingElseStays) {
    const TemporaryFolder folder;
    const std::string dead = std::to_string(ended_process());
    // The parent of the test process is running while the test runs.
    const std::string alive = std::to_string(::getppid());
    for (const std::string& name : std::vector<std::string>{"a.wav.morvalet-" + dead + ".partial",
                                                            "b.wav.morvalet-" + alive + ".partial", "c.wav.partial",
                                                            "locked.morvalet-" + dead + ".partial", "keep.wav"})
        std::ofstream(folder / name) << "x";
    // A folder of an ended run goes with everything under it.
    fs::create_directories(folder / ("New.morvalet-" + dead + ".partial") / "objects");
    std::ofstream(folder / ("New.morvalet-" + dead + ".partial") / "objects" / "chunk") << "x";
    fs::create_symlink(folder / "keep.wav", folder / ("link.morvalet-" + dead + ".partial"));
    // A separate open, so flock conflicts with the probe's own open even within this process.
    const int locked = ::open((folder / ("locked.morvalet-" + dead + ".partial")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    remove_partials_of_ended_runs(folder.path());
    // Gone are only the ended run's unlocked file and folder; the link is kept because only
    // regular files and folders are removed.
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"b.wav.morvalet-" + alive + ".partial", "c.wav.partial",
                                     "locked.morvalet-" + dead + ".partial", "keep.wav",
                                     "link.morvalet-" + dead + ".partial"}));
    ::close(locked);
}

TEST(Leftovers, OnlyMarkedPathsGoWhenTheRunIsStopped) {
    const TemporaryFolder folder;
    fs::create_directories(folder / "scratch" / "inner");
    std::ofstream(folder / "partial") << "x";
    std::ofstream(folder / "forgotten") << "x";
    LeftoverMark scratch(folder / "scratch");
    LeftoverMark partial(folder / "partial");
    LeftoverMark forgotten(folder / "forgotten");
    // A forgotten mark leaves its file in place.
    forgotten.forget();
    {
        // The mark is dropped before the file exists, so "kept" is off the list when it is made.
        LeftoverMark dropped(folder / "kept");
    }
    std::ofstream(folder / "kept") << "x";
    remove_leftovers_now();
    // "scratch" goes with its inner folder.
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"forgotten", "kept"}));
}

// A partial file streamed into place carries this process's id and is
// locked while it is written; a target that appeared meanwhile stays.
TEST(Leftovers, AnOwnedPartialFileIsLockedAndCommitsOnlyAsNew) {
    const TemporaryFolder folder;
    auto made = PartialFile::create_owned(folder / "Song.wav");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->partial(), owned_partial_path(folder / "Song.wav"));
    // A second open of the partial file; its non-blocking lock fails because create_owned holds
    // the lock.
    const int other = ::open(made->partial().c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    ASSERT_TRUE(write_all(made->fd(), std::as_bytes(std::span(std::string_view("new")))));
    std::ofstream(folder / "Song.wav") << "there first";
    const auto committed = made->commit_as_new();
    // The partial file is removed on this failure and "Song.wav" keeps what was there first.
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error().code, EEXIST);
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"Song.wav"});

    auto again = PartialFile::create_owned(folder / "Other.wav");
    ASSERT_TRUE(again);
    // An empty partial file commits as an empty target.
    ASSERT_TRUE(again->commit_as_new());
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"Song.wav", "Other.wav"}));
}

}  // namespace
}  // namespace morvalet::files
