/*
 * Tests Child and write_all by running /bin/sh, grep and ls as real children. Each test reads the
 * piped output to its end, then reaps the child and compares how it ended, as an exit code or a
 * signal. Other tests cover a start that fails, killing, waiting without reaping, the pause limit,
 * which descriptors and signal dispositions a child gets, and a write to an ended child.
 */
#include "platform/process/process.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "base/hang_deadline_for_tests.hpp"

namespace morvalet::process {
namespace {

// Stops at end of file (0) or an error (negative), so it returns only once every write end of the
// pipe is closed, usually when the child ends.
std::string read_to_end(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

Child shell(const std::string& script, Input input = Input::null_device) {
    // Both output and error are piped, and quiet stays false; the script is the single argument
    // after -c.
    auto child = Child::start({"/bin/sh", {"-c", script}, input, true, true});
    if (!child) ADD_FAILURE() << describe(child.error());
    return std::move(*child);
}

TEST(Process, ReportsOutputAndTheEndAsCodeOrSignal) {
    struct Case {
        std::string script;
        std::string output;
        ExitStatus end;
    };
    // The SIGSEGV case has the shell signal itself, so the end is signalled with that number
    // rather than an exit code.
    const Case cases[] = {
        {"printf 'a\\nb'; exit 0", "a\nb", {ExitStatus::Kind::exited, 0}},
        {"echo x; exit 3", "x\n", {ExitStatus::Kind::exited, 3}},
        {"kill -SEGV $$", "", {ExitStatus::Kind::signalled, SIGSEGV}},
        // Standard input from /dev/null reads its end at once.
        {"cat; echo done", "done\n", {ExitStatus::Kind::exited, 0}},
    };
    for (const Case& c : cases) {
        Child child = shell(c.script);
        base::UniqueFd output = child.take_output();
        // The output is drained before waiting, so a child never blocks on a full pipe while the
        // parent sits in wait.
        EXPECT_EQ(read_to_end(output.get()), c.output) << c.script;
        auto end = child.wait();
        ASSERT_TRUE(end) << c.script;
        EXPECT_EQ(*end, c.end) << c.script;
        EXPECT_EQ(child.ended(), c.end);
        // Once reaped, try_wait gives the end that was kept instead of failing.
        EXPECT_EQ(*child.try_wait(), c.end) << "the end is kept once reaped";
    }
}

TEST(Process, AMissingProgramFailsTheStart) {
    auto child = Child::start({"/nonexistent/morvalet-plugin-host", {"run"}, Input::piped, true, true});
    ASSERT_FALSE(child);
    EXPECT_EQ(child.error().code, ENOENT);
    // On Linux ENOENT is 2, which is the number describe appends.
    EXPECT_EQ(describe(child.error()), "No such file or directory (os error 2)");
}

TEST(Process, KillsAndWatchesWithoutWaiting) {
    // exec replaces the shell with sleep, so the child that is killed is sleep itself and no
    // leftover process keeps the pipes open.
    Child child = shell("exec sleep 30");
    auto running = child.try_wait();
    ASSERT_TRUE(running);
    // An empty optional means the child is still running.
    EXPECT_FALSE(running->has_value());
    ASSERT_TRUE(child.kill());
    // Another thread may block on the end without reaping it.
    std::thread watcher([&] { EXPECT_TRUE(child.wait_until_ended()); });
    watcher.join();
    auto end = child.try_wait();
    ASSERT_TRUE(end && end->has_value());
    EXPECT_EQ(**end, (ExitStatus{ExitStatus::Kind::signalled, SIGKILL}));
    EXPECT_TRUE(child.kill()) << "killing a reaped child does nothing";
}

TEST(Process, PausesUntilTheChildEnds) {
    Child child = shell("sleep 0.05");
    // The whole limit would be three hang deadlines.
    const auto start = std::chrono::steady_clock::now();
    // The limit is three hang deadlines, but the check below allows only one, so the pause must
    // end when the child ends.
    child.pause_for_end(3 * base::testing::hang_deadline());
    EXPECT_LT(std::chrono::steady_clock::now() - start, base::testing::hang_deadline()) << "not the whole limit";
    auto end = child.try_wait();
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, (ExitStatus{ExitStatus::Kind::exited, 0}));
    // While it runs, the pause lasts its limit.
    Child running = shell("exec sleep 30");
    // A child running for 30 s outlasts a 5 ms pause, so try_wait then finds it still running.
    running.pause_for_end(std::chrono::milliseconds(5));
    EXPECT_FALSE(running.try_wait()->has_value());
    ASSERT_TRUE(running.kill());
    // Reaps the killed child before the test ends.
    ASSERT_TRUE(running.wait());
}

// Two children report on themselves: grep prints the SigIgn line of its own status, and ls lists
// its own open descriptors.
TEST(Process, TheChildGetsOnlyItsThreeDescriptorsAndDefaultSignals) {
    // The parent ignores SIGPIPE, as the programs do; the child must not.
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    auto status = Child::start({"/bin/grep", {"SigIgn", "/proc/self/status"}, Input::piped, true, true});
    ASSERT_TRUE(status);
    // The three ends are taken and held open while ls starts, so the check below shows that
    // close-on-exec kept them out of ls.
    base::UniqueFd ignored = status->take_output();
    base::UniqueFd status_input = status->take_input();
    base::UniqueFd status_error = status->take_error();
    auto listing = Child::start({"/bin/ls", {"/proc/self/fd"}, Input::piped, true, true});
    ::sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(listing);
    base::UniqueFd fds = listing->take_output();
    // The leading newline bounds every name, the first one included, so "\n1\n" cannot match
    // inside "\n11\n".
    const std::string names = "\n" + read_to_end(fds.get());
    // The parent's ends of both children's pipes stay with the parent (the
    // test program may have inherited other descriptors of its own).
    for (const int kept : {ignored.get(), status_input.get(), status_error.get(), fds.get()})
        EXPECT_EQ(names.find(fmt::format("\n{}\n", kept)), std::string::npos) << kept << names;
    for (const char* standard : {"\n0\n", "\n1\n", "\n2\n"}) EXPECT_NE(names.find(standard), std::string::npos);
    const std::string text = read_to_end(ignored.get());
    // rfind from position 0 checks only for the prefix; substr(8) skips the seven letters and the
    // tab.
    ASSERT_EQ(text.rfind("SigIgn:\t", 0), 0u) << text;
    const unsigned long long mask = std::stoull(text.substr(8), nullptr, 16);
    // Bit SIGPIPE - 1 (bit 12 for signal 13) is set in the mask only when the signal is ignored.
    EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << text;
    ASSERT_TRUE(listing->wait());
    ASSERT_TRUE(status->wait());
}

// The parent ignores SIGPIPE here, so writing to a pipe with no reader fails with EPIPE instead of
// killing the test.
TEST(Process, AWriteToAnEndedChildFailsWithABrokenPipe) {
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    Child child = shell("exit 0", Input::piped);
    base::UniqueFd input = child.take_input();
    // Waiting first means the child's read end is already closed when the write happens.
    ASSERT_TRUE(child.wait());
    const auto wrote = write_all(input.get(), "\"quit\"\n");
    ::sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_FALSE(wrote);
    EXPECT_EQ(wrote.error().code, EPIPE);
}

}  // namespace
}  // namespace morvalet::process
