/*
 * Tests of starting the sleep inhibitor against a script named systemd-inhibit placed in a
 * temporary folder and found through the given search path. The script records its arguments and
 * where its output and error point, then becomes cat. That lets the tests check the exact command
 * line, that output and error are silenced, that the child keeps running while its pipe is open,
 * and that killing it, closing its input and waiting leaves no zombie.
 */
#include "application/home/sleep_inhibit.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::sleep_inhibit {
namespace sleep_inhibit_test {


// A stand-in "systemd-inhibit" that notes where its output and error go and
// its arguments one a line, and then runs what the real one runs last: cat.
void write_stand_in(const std::filesystem::path& folder) {
    const std::filesystem::path program = folder / "systemd-inhibit";
    // The arguments go to a partial file first and are renamed into place, so a test waiting for
    // the arguments file never reads half of them.
    std::ofstream(program) << "#!/bin/sh\nout=$(readlink /proc/$$/fd/1); error=$(readlink /proc/$$/fd/2)\n"
                              "printf '%s\\n' \"$out\" \"$error\" > \"$(dirname \"$0\")/outputs\"\n"
                              "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.partial\"\n"
                              "mv \"$(dirname \"$0\")/arguments.partial\" \"$(dirname \"$0\")/arguments\"\n"
                              "exec cat\n";
    // owner_all gives the owner execute permission, without which the script could not be run as a
    // program.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// Waits through base::testing::eventually until the file appears, then returns its whole text.
std::string wait_for_file(const std::filesystem::path& path) {
    base::testing::eventually([&] { return std::filesystem::exists(path); });
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace sleep_inhibit_test

TEST(SleepInhibit, RunsOneChildWithTheReasonAsOneArgumentAndEndsWithoutAZombie) {
    base::testing::TemporaryFolder folder;
    sleep_inhibit_test::write_stand_in(folder.path());
    // The search path begins with a relative entry before the folder, so the lookup must pass over
    // it and still find the script.
    const std::string search = "relative:" + folder.path().string();
    auto child = start_on("Morvalet is playing, recording or exporting", search);
    ASSERT_TRUE(child.has_value()) << child.error();
    EXPECT_EQ(sleep_inhibit_test::wait_for_file(folder / "arguments"),
              "--what=sleep:idle\n--who=Morvalet\n--mode=block\n--why=Morvalet is playing, recording or "
              "exporting\ncat\n");
    // The quiet option sends both output and error to /dev/null.
    EXPECT_EQ(sleep_inhibit_test::wait_for_file(folder / "outputs"), "/dev/null\n/dev/null\n");
    EXPECT_EQ(child->try_wait().value(), std::nullopt) << "it runs while its input is open";

    const pid_t pid = child->pid();
    ASSERT_TRUE(child->kill().has_value());
    (void)child->take_input();
    ASSERT_TRUE(child->wait().has_value());
    // waitpid with WNOHANG gives -1 once that pid is no longer a child to wait for, so the earlier
    // wait reaped it.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "the child was reaped";
}

TEST(SleepInhibit, WithoutTheProgramTheFailureComesAtOnce) {
    base::testing::TemporaryFolder folder;
    // The folder holds no systemd-inhibit, so the lookup fails and start_on returns the ENOENT
    // text without starting anything.
    auto child = start_on("reason", folder.path().string());
    ASSERT_FALSE(child.has_value());
    EXPECT_TRUE(child.error().starts_with("the system could not be asked not to sleep: ")) << child.error();
}

}  // namespace morvalet::sleep_inhibit
