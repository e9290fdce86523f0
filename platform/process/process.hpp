#pragma once
// Child processes: start a program with raw-byte arguments and the pipes the
// caller asks for, then watch, kill and reap it. Where the system gives a
// process descriptor the child is waited for and killed through it, so a
// reaped child's number reused by another process is never signalled.
//
// Every descriptor the parent keeps is close-on-exec, and the child starts
// with default signal dispositions and an empty signal mask whatever the
// parent ignores or blocks (a parent that ignores SIGPIPE would otherwise
// hand that on).
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "base/unique_fd.hpp"

namespace morvalet::process {

// The system's message for an errno value followed by " (os error N)".
std::string os_error_text(int code);

// A failed system call, by its errno.
struct ProcessError {
    int code = 0;
};
// The system's text of the error.
std::string describe(const ProcessError& error);

template <class T>
using Result = base::Result<T, ProcessError>;
using Status = base::Status<ProcessError>;

enum class Input { null_device, piped };

struct StartOptions {
    std::string program;                 // path as bytes, looked up as given (no PATH search)
    std::vector<std::string> arguments;  // after the program name
    Input input = Input::null_device;
    bool pipe_output = false;  // else standard output is inherited
    bool pipe_error = false;   // else standard error is inherited
    // Standard output and error that are not piped go to the null device
    // instead of being inherited.
    bool quiet = false;
};

// How a child ended.
struct ExitStatus {
    enum class Kind { exited, signalled };
    Kind kind = Kind::exited;
    int value = 0;  // the exit code, or the signal number

    bool success() const { return kind == Kind::exited && value == 0; }
    friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

class Child {
public:
    // Starts the program. A program that cannot be run (missing, not
    // executable) is a failure of this call, not a child that ends at once.
    static Result<Child> start(const StartOptions& options);

    Child() = default;
    Child(Child&&) noexcept = default;
    Child& operator=(Child&&) noexcept = default;
    // Neither waits nor kills: a child still running stays so.
    ~Child() = default;

    pid_t pid() const { return pid_; }
    bool has_process_fd() const { return static_cast<bool>(pidfd_); }

    // The parent's ends of the pipes asked for; each can be taken once.
    base::UniqueFd take_input() { return std::move(input_); }
    base::UniqueFd take_output() { return std::move(output_); }
    base::UniqueFd take_error() { return std::move(error_); }

    // SIGKILL; nothing happens once the child has been reaped.
    Status kill();

    // The end without waiting: none while the child runs. Reaps it.
    Result<std::optional<ExitStatus>> try_wait();

    // Blocks until the child ends and reaps it.
    Result<ExitStatus> wait();

    // Blocks until the child has ended, without reaping it, so another
    // thread may hold the Child meanwhile and reap it itself. Safe to call
    // without any lock around the Child: it reads only descriptors fixed at
    // start. Fails (ECHILD) once the child was reaped.
    Status wait_until_ended() const;

    // Waits at most `limit` for the child to end, without reaping it: through
    // the process descriptor, so it returns as soon as the child ends; without
    // one it simply sleeps. Use try_wait afterwards to learn the end.
    void pause_for_end(std::chrono::nanoseconds limit) const;

    // The end, once reaped by this handle.
    const std::optional<ExitStatus>& ended() const { return ended_; }

private:
    pid_t pid_ = -1;
    base::UniqueFd pidfd_;
    base::UniqueFd input_;
    base::UniqueFd output_;
    base::UniqueFd error_;
    std::optional<ExitStatus> ended_;
};

// Restarts after EINTR; gives the bytes written or the errno. Writes all of
// `bytes` unless an error stops it.
Status write_all(int fd, std::string_view bytes);

}  // namespace morvalet::process
