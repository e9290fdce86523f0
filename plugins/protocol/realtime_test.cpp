/*
 * Tests for request_realtime: each bad block or rate gives its fixed refusal text, and a real
 * request from a fresh thread changes only that thread's policy and priority, whether the system
 * grants or refuses it. A forked child stripped of its real-time rights must be refused with the
 * system's EPERM text, which it sends back through a pipe. Scheduling takes a snapshot of one
 * thread's policy, priority, CPU set and nice value, so the test can compare them before and after
 * a request.
 */
#include "plugins/protocol/realtime.hpp"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/process/process.hpp"

namespace morvalet::bridge {
namespace {

// Each call fails a different part of the guard: a zero block, a rate below 1, NaN and infinity.
TEST(RequestRealtime, RefusesNumbersNoThreadIsScheduledBy) {
    constexpr const char* text = "the block or the rate is not a number a thread can be scheduled by";
    EXPECT_EQ(request_realtime(0, 48000), text);
    EXPECT_EQ(request_realtime(128, 0.5), text);
    EXPECT_EQ(request_realtime(128, std::nan("")), text);
    EXPECT_EQ(request_realtime(128, std::numeric_limits<double>::infinity()), text);
}

// How the system schedules one thread.
struct Scheduling {
    int policy = -1;
    int priority = -1;
    cpu_set_t cpus{};
    int nice = 0;

    static Scheduling of(pthread_t thread) {
        Scheduling s;
        sched_param parameters{};
        EXPECT_EQ(::pthread_getschedparam(thread, &s.policy, &parameters), 0);
        s.priority = parameters.sched_priority;
        EXPECT_EQ(::pthread_getaffinity_np(thread, sizeof s.cpus, &s.cpus), 0);
        // getpriority can return -1 as a real nice value, so errno is cleared first.
        errno = 0;
        s.nice = ::getpriority(PRIO_PROCESS, 0);
        return s;
    }
};

TEST(RequestRealtime, TheSystemsAnswerIsReportedNotFatal) {
    // Containers usually refuse, root is usually granted; either way the
    // thread runs on, and only the asking thread's policy can change.
    const pthread_t main_thread = ::pthread_self();
    const Scheduling main_before = Scheduling::of(main_thread);
    Scheduling before, after;
    std::optional<std::string> answer;
    // A new thread asks, so the test thread's own scheduling can be checked as untouched; join
    // comes before the captured values are read.
    std::thread([&] {
        before = Scheduling::of(::pthread_self());
        answer = request_realtime(128, 48000);
        after = Scheduling::of(::pthread_self());
    }).join();

    if (answer) {
        // A refusal has to be one of the system's own texts for EPERM, EINVAL or ENOTSUP.
        const bool system_text = *answer == process::os_error_text(EPERM) || *answer == process::os_error_text(EINVAL) ||
                                 *answer == process::os_error_text(ENOTSUP);
        EXPECT_TRUE(system_text) << *answer;
        EXPECT_EQ(after.policy, before.policy);
        EXPECT_EQ(after.priority, before.priority);
    } else {
        EXPECT_EQ(after.policy, SCHED_FIFO);
        // The same cap as the code under test: 70, or the system's FIFO maximum if that is lower.
        EXPECT_EQ(after.priority, std::min(::sched_get_priority_max(SCHED_FIFO), 70));
    }
    // Affinity and nice value show that nothing besides policy and priority was changed.
    EXPECT_TRUE(CPU_EQUAL(&after.cpus, &before.cpus));
    EXPECT_EQ(after.nice, before.nice);
    const Scheduling main_after = Scheduling::of(main_thread);
    EXPECT_EQ(main_after.policy, main_before.policy);
    EXPECT_EQ(main_after.priority, main_before.priority);
}

TEST(RequestRealtime, ARefusalIsTheSystemsOwnText) {
    // A child process without the right to real-time priority: no limit for
    // it and no capabilities, root or not.
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_ends[0]);
        const rlimit none{0, 0};
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        // Exit code 2 means the child could not drop its rights, and the parent then skips; zeroed
        // version-3 capability data clears every capability set.
        if (::setrlimit(RLIMIT_RTPRIO, &none) != 0 || ::syscall(SYS_capset, &header, data) != 0) ::_exit(2);
        const std::optional<std::string> answer = request_realtime(128, 48000);
        // Exit code 3 means the request was granted, which fails the check below.
        if (!answer) ::_exit(3);
        const bool written = ::write(pipe_ends[1], answer->data(), answer->size()) ==
                             static_cast<ssize_t>(answer->size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipe_ends[1]);
    std::string answer;
    char buffer[256];
    // The read ends at end-of-file once the child exits, because the parent closed its own write
    // end.
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "the child could not give up its rights";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "granted without a right to it";
    EXPECT_EQ(answer, process::os_error_text(EPERM));
}

}  // namespace
}  // namespace morvalet::bridge
