/*
 * Starts child processes with posix_spawn and tracks them until they are reaped. start checks
 * arguments for NUL, makes close-on-exec pipes and sets up each of fds 0, 1 and 2 as a pipe,
 * /dev/null or the parent's own. It resets signal handling, then keeps the parent's pipe ends and,
 * where the kernel allows, a process descriptor. kill, wait_until_ended and pause_for_end use that
 * descriptor when present and the pid otherwise. Once wait or try_wait reaps the child its status
 * stays in ended_, and later calls return it.
 */
#include "platform/process/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>

extern char** environ;

namespace morvalet::process {
namespace {

#ifndef P_PIDFD
// Lets waitid be asked to wait on a process descriptor when the C library headers do not name
// P_PIDFD.
constexpr idtype_t P_PIDFD = static_cast<idtype_t>(3);
#endif

// -1 means no descriptor, whether the call is not compiled in or fails, and callers then fall back
// to the pid.
int open_process_fd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        // pidfd_open sets close-on-exec itself; keep it explicit anyway.
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    return -1;
}

struct Pipe {
    base::UniqueFd read;
    base::UniqueFd write;
};

// Both ends are close-on-exec, so a child gets a pipe only through the dup2 actions in start.
Result<Pipe> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return base::fail(ProcessError{errno});
    return Pipe{base::UniqueFd(fds[0]), base::UniqueFd(fds[1])};
}

// waitpid here is called without WUNTRACED, so a status is either a signal death or a normal exit.
ExitStatus status_of(int status) {
    if (WIFSIGNALED(status)) return {ExitStatus::Kind::signalled, WTERMSIG(status)};
    return {ExitStatus::Kind::exited, WEXITSTATUS(status)};
}

// Owns the spawn attributes and file actions for the length of one start.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    // The actions and attributes are freed on every return from start, early failures included.
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

std::string os_error_text(int code) { return fmt::format("{} (os error {})", std::strerror(code), code); }

std::string describe(const ProcessError& error) { return os_error_text(error.code); }

Result<Child> Child::start(const StartOptions& options) {
    // A NUL would cut the C string short, so it is refused with EINVAL before any pipe is made.
    if (options.program.find('\0') != std::string::npos) return base::fail(ProcessError{EINVAL});
    std::vector<char*> argv;
    // posix_spawn takes char* arrays; the strings live in `options` for the whole call.
    argv.push_back(const_cast<char*>(options.program.c_str()));
    for (const auto& argument : options.arguments) {
        if (argument.find('\0') != std::string::npos) return base::fail(ProcessError{EINVAL});
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // If a later pipe fails, the earlier ones close as their UniqueFd members go out of scope.
    std::optional<Pipe> input, output, error;
    if (options.input == Input::piped) input = MORVALET_TRY(make_pipe());
    if (options.pipe_output) output = MORVALET_TRY(make_pipe());
    if (options.pipe_error) error = MORVALET_TRY(make_pipe());

    SpawnSetup setup;
    // dup2 onto 0, 1 and 2 clears their close-on-exec flag; every other
    // descriptor of ours is close-on-exec and so never reaches the child.
    if (input)
        posix_spawn_file_actions_adddup2(&setup.actions, input->read.get(), STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // With neither a pipe nor `quiet`, the child inherits the parent's own output and error
    // streams. Input not piped is always /dev/null.
    if (output)
        posix_spawn_file_actions_adddup2(&setup.actions, output->write.get(), STDOUT_FILENO);
    else if (options.quiet)
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (error)
        posix_spawn_file_actions_adddup2(&setup.actions, error->write.get(), STDERR_FILENO);
    else if (options.quiet)
        posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The child starts with every signal at its default action and none blocked, whatever the
    // parent ignored or masked.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    // posix_spawn does not search PATH, and it returns its error number instead of setting errno.
    const int spawned = ::posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    if (spawned != 0) return base::fail(ProcessError{spawned});

    Child child;
    child.pid_ = pid;
    child.pidfd_.reset(open_process_fd(pid));
    // The parent keeps only its own ends. The child's ends close when the Pipe objects are
    // destroyed on return, so a reader sees end-of-file once the child closes its side.
    if (input) child.input_ = std::move(input->write);
    if (output) child.output_ = std::move(output->read);
    if (error) child.error_ = std::move(error->read);
    return child;
}

Status Child::kill() {
    // A child already reaped, or never started, is not signalled and counts as success.
    if (ended_ || pid_ <= 0) return {};
#ifdef SYS_pidfd_send_signal
    if (pidfd_) {
        if (::syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGKILL, nullptr, 0) == 0) return {};
        // ESRCH: it has ended already, which is what killing wanted.
        return errno == ESRCH ? Status{} : base::fail(ProcessError{errno});
    }
#endif
    // ESRCH means the process is already gone, which counts as success.
    if (::kill(pid_, SIGKILL) == 0 || errno == ESRCH) return {};
    return base::fail(ProcessError{errno});
}

Result<std::optional<ExitStatus>> Child::try_wait() {
    // A reaped child is answered from the cache, since waitpid on it again would fail with ECHILD.
    if (ended_) return ended_;
    if (pid_ <= 0) return base::fail(ProcessError{ECHILD});
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid_, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return base::fail(ProcessError{errno});
    // 0 from WNOHANG means the child is still running.
    if (got == 0) return std::optional<ExitStatus>{};
    ended_ = status_of(status);
    return ended_;
}

Result<ExitStatus> Child::wait() {
    if (ended_) return *ended_;
    if (pid_ <= 0) return base::fail(ProcessError{ECHILD});
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid_, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return base::fail(ProcessError{errno});
    ended_ = status_of(status);
    return *ended_;
}

// WNOWAIT leaves the child unreaped, so a later wait or try_wait still collects its status; this
// is why the method can be const.
Status Child::wait_until_ended() const {
    if (pid_ <= 0) return base::fail(ProcessError{ECHILD});
    siginfo_t info{};
    for (;;) {
        const int got = pidfd_ ? ::waitid(P_PIDFD, static_cast<id_t>(pidfd_.get()), &info, WEXITED | WNOWAIT)
                               : ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
        if (got == 0) return {};
        if (errno == EINTR) continue;
        if (errno == EINVAL && pidfd_) {
            // A kernel without waitid on process descriptors: the
            // descriptor turns readable when the process ends.
            struct pollfd watch{pidfd_.get(), POLLIN, 0};
            if (::poll(&watch, 1, -1) >= 0 || errno != EINTR) return {};
            continue;
        }
        return base::fail(ProcessError{errno});
    }
}

void Child::pause_for_end(std::chrono::nanoseconds limit) const {
    // A reaped child, or a limit of zero or less, returns at once.
    if (ended_ || limit <= std::chrono::nanoseconds::zero()) return;
    if (!pidfd_) {
        // Without a descriptor there is no way to wake early, so the full limit is slept.
        std::this_thread::sleep_for(limit);
        return;
    }
    // The descriptor turns readable when the child ends.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(limit).count();
    struct pollfd watch{pidfd_.get(), POLLIN, 0};
    while (::poll(&watch, 1, static_cast<int>(milliseconds)) < 0 && errno == EINTR) {
    }
}

// Partial writes are continued from where they stopped and EINTR is retried; any other error stops
// with that errno.
Status write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return base::fail(ProcessError{errno});
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return {};
}

}  // namespace morvalet::process
