#pragma once
// For the tests: running this folder's programs as real child processes,
// with an environment of the test's choosing, and the fixtures the project
// maker writes.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/command_output_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"

namespace morvalet::cli::testing {

struct Ran {
    std::string out;
    std::string err;
    int status = -1;
};

// A user number no account has: the program then finds no home folder at
// all, whatever the environment says.
inline constexpr uid_t stranger = 54321;

inline bool can_run_as_stranger() { return ::geteuid() == 0; }

// Whether an earlier entry of `environment` than `at` names the same
// variable as a later one: the later setting holds.
inline bool set_again_later(const std::vector<std::string>& environment, std::size_t at) {
    const std::string& entry = environment[at];
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (std::size_t later = at + 1; later < environment.size(); ++later)
        if (environment[later].starts_with(name)) return true;
    return false;
}

// The argument and environment lists of a child's execve, pointing into the
// caller's strings: a name set twice keeps its later setting, and a
// stranger is not given the test's runtime folder, which is private to the
// test's user (it keeps its holds under its TMPDIR instead).
struct ChildLists {
    std::vector<char*> argv;
    std::vector<char*> envp;
};
inline ChildLists child_lists(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, bool as_stranger = false) {
    ChildLists lists;
    lists.argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) lists.argv.push_back(const_cast<char*>(a.c_str()));
    lists.argv.push_back(nullptr);
    for (std::size_t at = 0; at < environment.size(); ++at) {
        const std::string& e = environment[at];
        if (set_again_later(environment, at) || (as_stranger && e.starts_with("XDG_RUNTIME_DIR="))) continue;
        lists.envp.push_back(const_cast<char*>(e.c_str()));
    }
    lists.envp.push_back(nullptr);
    return lists;
}

// Runs `program` with `arguments` and exactly `environment` (where a name
// is set twice, the later setting holds). With `as_stranger` (only as root)
// the child runs as a user without an account.
inline Ran run(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, bool as_stranger = false) {
    auto [argv, envp] = child_lists(program, arguments, environment, as_stranger);

    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) std::abort();
    const pid_t child = ::fork();
    if (child < 0) std::abort();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        if (as_stranger && (::setgid(stranger) != 0 || ::setuid(stranger) != 0)) ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Ran ran;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open_ends = 2;
    while (open_ends > 0) {
        if (::poll(fds, 2, -1) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? ran.out : ran.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open_ends;
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ran;
}

// Runs `program` with standard error on a new terminal and standard output
// on a pipe; `err` is what the terminal showed. Status -1 when no terminal
// can be had.
inline Ran run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    int terminal = -1, side = -1;
    if (::openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) return {};
    auto [argv, envp] = child_lists(program, arguments, environment);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) std::abort();
    const pid_t child = ::fork();
    if (child < 0) std::abort();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(side, 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(side);
    Ran ran;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) ran.out.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(child, &status, 0);
    // The terminal side reads until the program's end has closed it.
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) ran.err.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::close(terminal);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ran;
}

// Starts `program` as run() does and leaves it running, its output on the
// null device; the child's process id.
inline pid_t start(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment) {
    auto [argv, envp] = child_lists(program, arguments, environment);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) std::abort();
    const pid_t child = ::fork();
    if (child < 0) std::abort();
    if (child == 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(null);
    return child;
}

// The wait status of a started child once it ends; a child that has not
// ended by the hang deadline is killed and reported as -1.
inline int wait_for_end(pid_t child) {
    const auto deadline = base::testing::hang_deadline_from_now();
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) return status;
        if (ended < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Holds a file with a lease, so that the next process to open it waits in
// that open until the file is let go: a test then knows where a program is
// while it kills it. ok() is false where the file system grants no leases.
class HeldFile {
public:
    explicit HeldFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        // The break is told by a signal that is ignored unless handled.
        held_ = fd_ >= 0 && ::fcntl(fd_, F_SETSIG, SIGWINCH) == 0 && ::fcntl(fd_, F_SETLEASE, F_WRLCK) == 0;
    }
    ~HeldFile() {
        let_go();
        if (fd_ >= 0) ::close(fd_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool ok() const { return held_; }
    // True once a process waits to open the file; false at the hang deadline.
    bool wait_for_opener() const {
        const auto deadline = base::testing::hang_deadline_from_now();
        while (::fcntl(fd_, F_GETLEASE) == F_WRLCK) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void let_go() {
        if (held_) ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        held_ = false;
    }

private:
    int fd_;
    bool held_ = false;
};

// The sanitizer settings the test run was given, handed on to children,
// with the test program's runtime folder: a child's holds then go with the
// program's temporary folder instead of staying in /tmp.
inline std::vector<std::string> sanitizer_environment() {
    std::vector<std::string> kept;
    // The test program's own temporary and runtime folders, so that what the
    // child leaves there goes with the test program's.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "XDG_RUNTIME_DIR", "TMPDIR"})
        if (const char* value = std::getenv(name)) kept.push_back(std::string(name) + "=" + value);
    return kept;
}

// Sets an environment variable of the test program for as long as it lives,
// then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Makes a project with the maker; `extra` adds its options.
inline void make_project(const std::filesystem::path& folder, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments{folder.string(), "--bars", "1"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const Ran made = run(MORVALET_MAKER, arguments, sanitizer_environment());
    ASSERT_EQ(made.status, 0) << made.err;
}

struct Measured {
    double loudness = NAN;
    double peak = NAN;
};

// Integrated loudness and true peak as ffmpeg's EBU R128 filter finds them.
inline Measured ffmpeg_measure(const std::filesystem::path& file) {
    const std::string out = base::testing::command_output("ffmpeg -hide_banner -nostats -i '" + file.string() +
                                                          "' -af ebur128=peak=true -f null - 2>&1");
    Measured m;
    const auto summary = out.rfind("Summary:");
    if (summary == std::string::npos) return m;
    std::sscanf(out.c_str() + out.find("I:", summary), "I: %lf", &m.loudness);
    std::sscanf(out.c_str() + out.find("Peak:", summary), "Peak: %lf", &m.peak);
    return m;
}

}  // namespace morvalet::cli::testing
