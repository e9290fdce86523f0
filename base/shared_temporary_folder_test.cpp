// The temporary folder every test program gets
// (testing/shared_temporary_folder.cpp): what a program that was killed left
// behind goes when the next one starts, and nothing of a program still
// running does. Other test programs may start meanwhile and clear it first.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"

namespace shared_temporary_folder_test {

namespace fs = std::filesystem;

// This program's own folder, and the folder the test programs' folders live in.
fs::path own_folder() { return fs::path(std::getenv("TMPDIR")); }
fs::path root() { return own_folder().parent_path(); }

std::set<fs::path> program_folders() {
    std::set<fs::path> found;
    for (const auto& entry : fs::directory_iterator(root()))
        if (entry.path().filename().native().starts_with("morvalet-tests-")) found.insert(entry.path());
    return found;
}

// Starts this program again as a test program of its own (not one nested in
// this one's folder), running the tests `filter` names.
pid_t start_again(const std::string& filter) {
    std::vector<std::string> environment{"TMPDIR=" + root().native()};
    for (char** at = environ; *at != nullptr; ++at)
        if (const std::string_view entry(*at); !entry.starts_with("MORVALET_TESTS_FOLDER=") && !entry.starts_with("TMPDIR="))
            environment.emplace_back(entry);
    const std::string filter_argument = "--gtest_filter=" + filter;
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
        char* argv[] = {const_cast<char*>("base_tests"), const_cast<char*>(filter_argument.c_str()), nullptr};
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(127);
    }
    return child;
}

int wait_for(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

}  // namespace shared_temporary_folder_test

// Run as a child of the test below: holds its folder until killed.
TEST(SharedTemporaryFolderChild, StaysUntilKilled) {
    if (std::getenv("MORVALET_SHARED_FOLDER_CHILD") == nullptr) GTEST_SKIP() << "run by SharedTemporaryFolder";
    std::ofstream(shared_temporary_folder_test::own_folder() / "big") << std::string(1 << 20, 'x');
    std::ofstream(shared_temporary_folder_test::own_folder() / "ready") << "ready";
    std::this_thread::sleep_for(std::chrono::minutes(10));
}

TEST(SharedTemporaryFolder, WhatAKilledProgramLeftGoesWhenTheNextStartsAndNothingOfALivingOne) {
    using namespace shared_temporary_folder_test;
    if (std::getenv("MORVALET_TESTS_FOLDER") == nullptr || own_folder().filename().native().rfind("morvalet-tests-", 0) != 0)
        GTEST_SKIP() << "this program runs inside another's folder";
    ASSERT_TRUE(fs::exists(own_folder() / ".owner"));

    // A program killed while it held its folder leaves it behind.
    const auto before = program_folders();
    ::setenv("MORVALET_SHARED_FOLDER_CHILD", "1", 1);
    const pid_t killed = start_again("SharedTemporaryFolderChild.StaysUntilKilled");
    ::unsetenv("MORVALET_SHARED_FOLDER_CHILD");
    fs::path left;
    ASSERT_TRUE(morvalet::base::testing::eventually([&] {
        for (const auto& folder : program_folders())
            if (!before.contains(folder) && fs::exists(folder / "ready")) left = folder;
        return !left.empty();
    }));
    ::kill(killed, SIGKILL);
    wait_for(killed);

    // A folder without its lock file: an old one goes, a young one (its
    // program may be about to lock it) stays.
    const fs::path old_unlocked = root() / "morvalet-tests-t22old";
    const fs::path young_unlocked = root() / "morvalet-tests-t22new";
    for (const auto& folder : {old_unlocked, young_unlocked}) fs::create_directories(folder / "inside");
    fs::last_write_time(old_unlocked, fs::file_time_type::clock::now() - std::chrono::hours(2));

    // The next program to start clears what has no running owner.
    const int status = wait_for(start_again("-*"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists(left)) << "the killed program's folder";
    EXPECT_FALSE(fs::exists(old_unlocked));
    EXPECT_TRUE(fs::exists(young_unlocked));
    EXPECT_TRUE(fs::exists(own_folder() / ".owner")) << "this program still runs";
    fs::remove_all(young_unlocked);
}
