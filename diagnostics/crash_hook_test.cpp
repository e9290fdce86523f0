/*
 * Tests the crash hook end to end in forked children, because install sets the process-wide
 * context only once. Each child opens the journal and installs, then stops, ends or is killed. The
 * parent then reads the stored reports, the journal file and the "running" folder. Further tests
 * check stack capture against the program's own build id, the 64-frame cap, and the masking and
 * cutting that report_from_panic applies.
 */
#include "diagnostics/crash_hook.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/core.h>

#include <cstdio>
#include <regex>
#include <stdexcept>
#include <thread>

#include "base/panic.hpp"
#include "base/thread_name.hpp"
#include "diagnostics/crash_store.hpp"
#include "diagnostics/home_mask.hpp"
#include "diagnostics/journal.hpp"
#include "diagnostics/stack.hpp"
#include "diagnostics/testing_folder.hpp"

namespace morvalet::diagnostics {
namespace {
namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::TemporaryFolder;

// Compared whole against the build of every stored report.
const BuildIdentity build{"0.5.1", "abc123", "x86_64-unknown-linux-gnu", "deb", "check"};

// Runs `body` in a forked child (the crash context is set once per process)
// and gives its wait status.
template <class F>
int in_child(F&& body) {
    // The child leaves by _exit, which skips exit handlers and static destructors, so the forked
    // copy of the test runner never acts as a second runner. A child that dies by a signal shows
    // up in the raw wait status instead.
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// The marker must be kept: dropping it ends the run's lock.
RunMarker open_journal_and_install(const fs::path& folder) {
    // Exit codes 10 and 11 tell the parent whether the journal or the install failed.
    if (!journal::open(folder, 1 << 20, 4)) ::_exit(10);
    auto marker = crash::install(folder, build);
    if (!marker) ::_exit(11);
    return std::move(*marker);
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form ends quietly on a missing folder and gives an empty list instead of
    // throwing.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

TEST(CrashHook, APanicOnANamedThreadLeavesAReportAndAJournalLine) {
    struct Case {
        std::string name;
        void (*stop)();
        std::string journal_line;
        std::string message;
        std::optional<std::string> location;
        std::optional<std::string> thread;
    };
    // Each case runs in its own child and folder. The thread name comes from the stopping thread.
    // An unnamed thread is called "main" only when its id equals the process id; otherwise the
    // report has no thread and the journal says "unnamed".
    const Case cases[] = {
        {"named thread with its place",
         [] {
             std::thread([] {
                 base::name_this_thread("engine feeder");
                 crash::panic_hook("rational addition overflowed", SourcePlace{"units/rational", 40, 9});
             }).join();
         },
         "E crash: panic in thread engine feeder: rational addition overflowed at units/rational:40:9",
         "rational addition overflowed", "units/rational:40:9", "engine feeder"},
        {"base::panic",
         [] {
             std::thread([] {
                 base::name_this_thread("engine feeder");
                 base::panic("rational addition overflowed");
             }).join();
         },
         "E crash: panic in thread engine feeder: rational addition overflowed at "
         "diagnostics/crash_hook_test.cpp:89:29",
         "rational addition overflowed", "diagnostics/crash_hook_test.cpp:89:29", "engine feeder"},
        {"unnamed thread, payload not text",
         [] { std::thread([] { crash::panic_hook(std::nullopt, std::nullopt); }).join(); },
         "E crash: panic in thread unnamed: a panic without a message at an unknown place",
         "a panic without a message", std::nullopt, std::nullopt},
        {"unnamed main thread", [] { base::panic("stop"); },
         "E crash: panic in thread main: stop at diagnostics/crash_hook_test.cpp:99:49", "stop",
         "diagnostics/crash_hook_test.cpp:99:49", "main"},
        {"uncaught exception",
         [] {
             // An exception escaping a std::thread function reaches std::terminate. There
             // on_terminate takes the text from what() but has no source place.
             std::thread([] {
                 base::name_this_thread("take writer");
                 throw std::runtime_error("boom");
             }).join();
         },
         "E crash: panic in thread take writer: boom at an unknown place", "boom", std::nullopt, "take writer"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        in_child([&] {
            // Keeps whatever the dying child prints out of the test output.
            std::freopen("/dev/null", "w", stderr);
            const RunMarker marker = open_journal_and_install(folder.path());
            c.stop();
        });
        const auto reports = crash::list_reports(folder.path());
        ASSERT_EQ(reports.size(), 1u) << c.name;
        const CrashReport& report = reports[0].report;
        EXPECT_EQ(report.crashed, Crashed::application()) << c.name;
        EXPECT_EQ(report.message, c.message) << c.name;
        EXPECT_EQ(report.location, c.location) << c.name;
        EXPECT_EQ(report.thread, c.thread) << c.name;
        EXPECT_EQ(report.build, build);
        EXPECT_FALSE(report.stack.empty()) << c.name;
        EXPECT_THAT(testing::read_file(folder / "journal.log"), EndsWith(c.journal_line + "\n")) << c.name;
        // The stored report took the run's marker with it.
        EXPECT_THAT(names_in(folder / "running"), ::testing::IsEmpty()) << c.name;
    }
}

// Lifts the file size limit again and stops on the thread that hit it,
// which at that moment holds the journal lock inside its write.
void stop_on_file_size_signal(int) {
    // The limit is lifted first, so files written while storing the report are not held to the
    // small limit.
    const struct rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    // This runs on the writing thread, which still holds the journal lock, so the journal line
    // must be skipped. Coming back lets _exit(3) show the parent that there was no deadlock.
    crash::panic_hook("the journal file grew too large", std::nullopt);
    ::_exit(3);
}

TEST(CrashHook, AStopInsideTheJournalLockStillStoresItsReport) {
    TemporaryFolder folder;
    const int status = in_child([&] {
        const RunMarker marker = open_journal_and_install(folder.path());
        journal::write_line(journal::Level::Info, "t", "first");
        struct sigaction action {};
        action.sa_handler = stop_on_file_size_signal;
        ::sigaction(SIGXFSZ, &action, nullptr);
        // The limit sits 10 bytes past the journal's current size, so the 100-character line
        // crosses it and SIGXFSZ arrives during the write.
        const struct rlimit small{static_cast<rlim_t>(fs::file_size(folder / "journal.log") + 10), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::alarm(10);  // a deadlock ends the child instead of the test
        journal::write_line(journal::Level::Info, "t", std::string(100, 'x'));
        ::_exit(4);
    });
    // Status 4 would mean the write finished without the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    const auto reports = crash::list_reports(folder.path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].report.message, "the journal file grew too large");
    EXPECT_THAT(testing::read_file(folder / "journal.log"), ::testing::Not(HasSubstr(" E crash: ")));
}

TEST(CrashHook, AStopBeforeInstallLeavesNothing) {
    TemporaryFolder folder;
    const int status = in_child([&] {
        std::freopen("/dev/null", "w", stderr);
        if (!journal::open(folder.path(), 1 << 20, 4)) ::_exit(10);
        // Before install the context is null, so these calls return at once and store nothing.
        crash::set_graphics("ignored");
        crash::record_plugin_host_end({}, "ended", {});
        base::panic("too early");
    });
    // With no hook installed, the panic ends in abort, and it leaves neither a crashes folder nor
    // any journal text.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    EXPECT_FALSE(fs::exists(folder / "crashes"));
    EXPECT_EQ(testing::read_file(folder / "journal.log"), "");
}

TEST(CrashHook, AKilledRunYieldsExactlyOneUnknownReportAtTheNextStart) {
    TemporaryFolder folder;
    // The pipe tells the parent when the child has installed and holds its locked marker. pause
    // then keeps that flock alive until the kill.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t killed = ::fork();
    if (killed == 0) {
        const RunMarker marker = open_journal_and_install(folder.path());
        (void)!::write(ready[1], "r", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const std::string marker = fmt::format("{}.lock", killed);
    EXPECT_EQ(names_in(folder / "running"), std::vector<std::string>{marker});

    // While it lives, its marker is left alone.
    EXPECT_EQ(in_child([&] {
                  // While the first run lives, its flock is taken, so this start skips it and then
                  // removes its own marker.
                  RunMarker marker = open_journal_and_install(folder.path());
                  crash::remove_running_marker(marker);
              }),
              0);
    EXPECT_TRUE(crash::list_reports(folder.path()).empty());

    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Other things in "running": a stray file counts as a marker; a folder,
    // a pipe and a link are passed over without waiting or following.
    testing::write_file(folder / "running/stray", "");
    // The folder and the FIFO fail the write-only, non-blocking open or the regular-file check.
    // The link fails O_NOFOLLOW, so "elsewhere" is never touched. The empty stray file locks
    // freely.
    fs::create_directory(folder / "running/sub");
    ASSERT_EQ(::mkfifo((folder / "running/fifo").c_str(), 0600), 0);
    fs::create_symlink(folder / "elsewhere", folder / "running/link");
    testing::write_file(folder / "elsewhere", "");

    // SIGKILL released the killed run's flock but left its file. This start therefore finds two
    // unheld markers, the killed run's and the stray, and makes an unknown report with zero
    // seconds for each.
    const int status = in_child([&] {
        // Ends without removing its marker, like a killed run.
        const RunMarker marker = open_journal_and_install(folder.path());
        if (crash::install(folder.path(), build)) ::_exit(12);  // a second install does nothing
    });
    EXPECT_EQ(status, 0);
    const auto reports = crash::list_reports(folder.path());
    ASSERT_EQ(reports.size(), 2u);
    for (const StoredReport& stored : reports) {
        EXPECT_EQ(stored.report.crashed, Crashed::unknown());
        EXPECT_EQ(stored.report.seconds_running, 0u);
        EXPECT_EQ(stored.report.build, build);
    }
    // This child's own marker remains, because closing its descriptor at scope end only released
    // the lock.
    const auto left = names_in(folder / "running");
    EXPECT_THAT(left, ::testing::UnorderedElementsAre("sub", "fifo", "link", ::testing::EndsWith(".lock")));
    EXPECT_TRUE(fs::exists(folder / "elsewhere"));

    // The next start finds only the previous child's marker, which it did
    // not end: one more report, and none for the markers ended properly.
    EXPECT_EQ(in_child([&] {
                  // This start reports the previous child's marker, and its own marker must be
                  // gone after removal.
                  if (!journal::open(folder.path(), 1 << 20, 4)) ::_exit(10);
                  auto marker = crash::install(folder.path(), build);
                  if (!marker) ::_exit(11);
                  crash::remove_running_marker(*marker);
                  if (fs::exists(marker->path)) ::_exit(12);
              }),
              0);
    EXPECT_EQ(crash::list_reports(folder.path()).size(), 3u);
    EXPECT_THAT(names_in(folder / "running"), ::testing::UnorderedElementsAre("sub", "fifo", "link"));
}

TEST(CrashHook, PluginHostEndsCarryTheGraphicsAdapterOnceKnown) {
    TemporaryFolder folder;
    EXPECT_EQ(in_child([&] {
                  // Ignored, since there is no context yet, so the first report has no graphics.
                  crash::set_graphics("before install");
                  const RunMarker marker = open_journal_and_install(folder.path());
                  crash::record_plugin_host_end({"Glow", "Acme", "1", "clap", "id"}, "signal 11", {"a"});
                  crash::set_graphics("Intel(R) Graphics (ADL GT2)");
                  // 25 lines of output go in; the check below expects 20 to be kept.
                  std::vector<std::string> lines(25, "line");
                  crash::record_plugin_host_end({"Glow", "Acme", "1", "clap", "id"}, "exit status 3", lines);
              }),
              0);
    const auto reports = crash::list_reports(folder.path());
    ASSERT_EQ(reports.size(), 2u);
    // Same second: the clash-numbered name sorts first.
    const auto& first = reports[0].report.crashed.ended == "signal 11" ? reports[0].report : reports[1].report;
    const auto& second = reports[0].report.crashed.ended == "signal 11" ? reports[1].report : reports[0].report;
    EXPECT_EQ(first.system.graphics, std::nullopt);
    EXPECT_EQ(second.system.graphics, "Intel(R) Graphics (ADL GT2)");
    EXPECT_EQ(first.crashed.kind, Crashed::Kind::PluginHost);
    EXPECT_EQ(second.output.size(), 20u);
}

std::string build_id_of_this_program() {
    // readelf -n prints the ELF notes of the running executable. The regex takes the hex after
    // "Build ID:", and any failure gives an empty string.
    const std::string command =
        fmt::format("readelf -n '{}' 2>/dev/null", fs::read_symlink("/proc/self/exe").string());
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ::pclose(pipe);
    std::smatch match;
    static const std::regex build_id(R"(Build ID: ([0-9a-f]+))");
    return std::regex_search(output, match, build_id) ? match[1].str() : "";
}

TEST(CrashStack, FramesNameTheProgramWithItsBuildId) {
    const std::string expected = build_id_of_this_program();
    ASSERT_FALSE(expected.empty()) << "readelf gave no build id";
    const auto frames = crash::capture_stack();
    ASSERT_GE(frames.size(), 2u);
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(frames[0].module, program);  // capture_stack itself
    EXPECT_EQ(frames[0].identity, expected);
    EXPECT_EQ(frames[1].module, program);
    bool library_seen = false;
    // Modules outside the program are named too, as libc.so among the outer frames shows.
    for (const Frame& frame : frames) library_seen |= frame.module.starts_with("libc.so");
    EXPECT_TRUE(library_seen);

    // Address 1 lies in no loaded module, so it resolves to "unknown" with no identity and the raw
    // address as its offset.
    const std::uintptr_t outside[] = {1};
    EXPECT_EQ(crash::resolve_frames(outside), (std::vector<Frame>{{"unknown", std::nullopt, 1}}));
}

// noinline and the empty asm after the recursive call keep each level a real frame, so depth 100
// goes well past the cap.
[[gnu::noinline]] std::vector<Frame> capture_at_depth(int depth) {
    if (depth == 0) return crash::capture_stack();
    auto frames = capture_at_depth(depth - 1);
    asm volatile("" ::: "memory");  // keeps the call from becoming a jump
    return frames;
}

TEST(CrashStack, KeepsTheSixtyFourInnermostFrames) {
    const auto frames = capture_at_depth(100);
    EXPECT_EQ(frames.size(), 64u);
}

TEST(CrashStack, PanicReportsMaskAndCutTheirTexts) {
    // Masking comes before cutting: "~/" plus 298 m makes 300 characters, the same length the
    // 301-character thread name is cut to.
    set_home_text("/home/user");
    PanicFacts facts;
    facts.message = "/home/user/" + std::string(400, 'm');
    facts.location = "/home/user/src/a.cpp:1:2";
    facts.thread = std::string(301, 't');
    // 70 frames with offsets 0 to 69. The cap keeps the first 64, so the last one kept has offset
    // 63 and a masked module.
    for (int i = 0; i < 70; ++i) facts.stack.push_back({"/home/user/lib.so", "ab", static_cast<std::uint64_t>(i)});
    const CrashReport report = crash::report_from_panic(facts, build, System{}, 5);
    EXPECT_EQ(report.crashed, Crashed::application());
    EXPECT_EQ(report.message, "~/" + std::string(298, 'm'));
    EXPECT_EQ(report.location, "~/src/a.cpp:1:2");
    EXPECT_EQ(report.thread, std::string(300, 't'));
    ASSERT_EQ(report.stack.size(), 64u);
    EXPECT_EQ(report.stack[63], (Frame{"~/lib.so", "ab", 63}));
    EXPECT_EQ(report.seconds_running, 5u);
    EXPECT_EQ(report.format, 1u);
}

}  // namespace
}  // namespace morvalet::diagnostics
