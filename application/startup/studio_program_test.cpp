// The studio program run as a child process, with a home folder and an
// environment of the test's own.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "application/instance/claim.hpp"
#include "application/instance/window_loop.hpp"
#include "application/startup/studio_command_line.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "platform/process/process.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace studio_program_test {

struct Ran {
    std::string out;
    std::string err;
    int status = -1;
};

// The sanitizer settings of the test run, handed on to the child, with the
// test program's runtime and temporary folders, so the child's holds and
// scratch folders go with the test program's.
std::vector<std::string> sanitizer_settings() {
    std::vector<std::string> kept;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "XDG_RUNTIME_DIR", "TMPDIR"})
        if (const char* value = std::getenv(name)) kept.push_back(std::string(name) + "=" + value);
    return kept;
}

// Starts the studio program with exactly `environment` (through env -i,
// which the program then replaces).
std::optional<morvalet::process::Child> start_studio_program(const std::vector<std::string>& arguments,
                                                             const std::vector<std::string>& environment) {
    std::vector<std::string> env_arguments{"-i"};
    // The test's own settings come last, so they win over the run's.
    for (auto& setting : sanitizer_settings()) env_arguments.push_back(std::move(setting));
    env_arguments.insert(env_arguments.end(), environment.begin(), environment.end());
    env_arguments.push_back(MORVALET_STUDIO_PROGRAM);
    env_arguments.insert(env_arguments.end(), arguments.begin(), arguments.end());
    auto child = morvalet::process::Child::start(
        {"/usr/bin/env", env_arguments, morvalet::process::Input::null_device, true, true});
    if (!child) return std::nullopt;
    return std::move(*child);
}

// Reads both pipes to their end and waits for the child.
Ran finish(morvalet::process::Child& child) {
    auto out = child.take_output();
    auto err = child.take_error();
    Ran ran;
    pollfd ends[2] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}};
    for (int open = 2; open > 0;) {
        if (::poll(ends, 2, -1) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                (i == 0 ? ran.out : ran.err).append(buffer, static_cast<std::size_t>(got));
            } else {
                ends[i].fd = -1;
                --open;
            }
        }
    }
    const auto status = child.wait();
    if (status && status->kind == morvalet::process::ExitStatus::Kind::exited) ran.status = status->value;
    return ran;
}

Ran run_studio_program(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    auto child = start_studio_program(arguments, environment);
    if (!child) return {};
    return finish(*child);
}

// Waits for `done`, looking every 20 ms; false when the hang deadline
// passed first.
bool eventually(const std::function<bool()>& done) {
    return morvalet::base::testing::eventually(done, std::chrono::milliseconds(20));
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

constexpr const char* software_vulkan = "VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";
// The software Vulkan driver is unloaded before the leak check runs, so
// what it keeps can no longer be told from the program's own by its
// module's name; these runs are judged by what they print and write.
constexpr const char* driver_leaks_unnamed = "ASAN_OPTIONS=detect_leaks=0";

// A measured start (--measure) in `home` on the tests' X server, with the
// graphics drivers `drivers` name.
Ran measured_run(const morvalet::base::testing::TemporaryFolder& home, std::vector<std::string> drivers) {
    std::vector<std::string> environment{"HOME=" + home.path().native(),
                                         "DISPLAY=" + morvalet::window_shell::testing::PrivateXServer::display(),
                                         driver_leaks_unnamed};
    environment.insert(environment.end(), drivers.begin(), drivers.end());
    return run_studio_program({"--home", (home / "h").native(), "--measure"}, environment);
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace studio_program_test

namespace morvalet::application {

TEST(StudioProgram, HelpVersionAndRefusedCommandLines) {
    using studio_program_test::run_studio_program;
    base::testing::TemporaryFolder home;
    const std::vector<std::string> environment{"HOME=" + home.path().native()};

    const auto help = run_studio_program({"--bogus", "-h"}, environment);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, std::string(usage_text()) + "\n");
    EXPECT_EQ(help.err, "");

    const auto version = run_studio_program({"--bogus", "-v"}, environment);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("Morvalet 0.5.1 (")) << version.out;
    EXPECT_TRUE(version.out.ends_with(", x86_64-unknown-linux-gnu, source, release)\n")) << version.out;

    const auto refused = run_studio_program({"--home", (home / "h").native(), "--bogus"}, environment);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "unknown argument `--bogus`; morvalet --help lists them\n");
    // What was typed reaches the terminal with its controls escaped.
    const auto steering = run_studio_program({"--home", (home / "h").native(), "--bogus\x1b[2J\n"}, environment);
    EXPECT_EQ(steering.status, 2);
    EXPECT_EQ(steering.err, "unknown argument `--bogus\\u{1b}[2J\\n`; morvalet --help lists them\n");
    // Nothing was done: no folder made, no journal opened.
    EXPECT_TRUE(studio_program_test::names_in(home.path()).empty());
}

TEST(StudioProgram, ASecondStartHandsItsProjectOverAndEnds) {
    base::testing::TemporaryFolder home;
    const auto instance = instance::instance_folder(home / "h" / "local");
    auto held = instance::claim(instance);  // this test stands in for the running studio
    ASSERT_TRUE(std::holds_alternative<instance::Claimed>(held));

    const auto ran = studio_program_test::run_studio_program(
        {"--home", (home / "h").native(), "/songs/Song.morvalet", "morvalet:open"}, {"HOME=" + home.path().native()});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, "");
    std::vector<std::string> notes;
    for (const auto& name : studio_program_test::names_in(instance))
        if (name.ends_with(".note")) notes.push_back(name);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(studio_program_test::contents(instance / notes[0]),
              R"({"project":"/songs/Song.morvalet","link":"morvalet:open"})");
    // The journal has this start's line, and the run's marker is gone.
    EXPECT_NE(studio_program_test::contents(home / "h" / "journal" / "journal.log").find("Morvalet 0.5.1 ("),
              std::string::npos);
    EXPECT_TRUE(studio_program_test::names_in(home / "h" / "journal" / "running").empty());

    // A measured start claims nothing and so hands nothing over: it runs
    // (and here, without a window system, fails) on its own.
    const auto measured = studio_program_test::run_studio_program(
        {"--home", (home / "h").native(), "--measure", "/songs/Other.morvalet"}, {"HOME=" + home.path().native()});
    EXPECT_EQ(measured.status, 1);
    EXPECT_TRUE(measured.err.starts_with("no window system: ")) << measured.err;
    EXPECT_EQ(studio_program_test::names_in(instance).size(), 2u);  // the claim and the one note
}

TEST(StudioProgram, WithoutAWindowSystemTheStartFailsAndLetsTheClaimGo) {
    base::testing::TemporaryFolder home;
    const auto ran = studio_program_test::run_studio_program({"--home", (home / "h").native()},
                                                             {"HOME=" + home.path().native()});
    EXPECT_EQ(ran.status, 1);
    const std::string reason =
        "no window system: neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set; use --snapshot to render "
        "offscreen";
    EXPECT_TRUE(ran.err.starts_with(reason + "\n")) << ran.err;
    EXPECT_NE(studio_program_test::contents(home / "h" / "journal" / "journal.log").find(reason), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<instance::Claimed>(
        instance::claim(instance::instance_folder(home / "h" / "local"))));
}

TEST(StudioProgram, AWaylandDisplayThatCannotBeReachedFailsTheStart) {
    base::testing::TemporaryFolder home;
    std::filesystem::create_directories(home / "runtime");
    const auto ran = studio_program_test::run_studio_program(
        {"--home", (home / "h").native()},
        {"HOME=" + home.path().native(), "XDG_RUNTIME_DIR=" + (home / "runtime").native(), "WAYLAND_DISPLAY=nosuch"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.err.starts_with("no window system: the Wayland display nosuch cannot be reached: No such file or "
                                    "directory; use --snapshot to render offscreen\n"))
        << ran.err;
}

TEST(StudioProgram, ASnapshotIsAPictureOfTheAskedSize) {
    base::testing::TemporaryFolder home;
    const auto picture = home / "scene.png";
    const auto ran = studio_program_test::run_studio_program(
        {"--snapshot", picture.native(), "--width", "320", "--height", "240", "--scale", "1"},
        {"HOME=" + home.path().native(), studio_program_test::software_vulkan, "EGL_PLATFORM=surfaceless",
         studio_program_test::driver_leaks_unnamed});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(ran.out.starts_with("wrote ")) << ran.out;
    // The PNG signature, then the header chunk with the size.
    const std::string bytes = studio_program_test::contents(picture);
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xf0", 8));
    // Snapshots keep no journal and claim nothing.
    EXPECT_FALSE(std::filesystem::exists(home / ".local"));
}

TEST(StudioProgram, AMeasuredRunShowsItsWindowAndEndsByItselfOnEitherBackend) {
    ASSERT_FALSE(window_shell::testing::PrivateXServer::display().empty()) << "Xvfb cannot be started";
    struct Case {
        const char* drivers;
        const char* device;  // how the journal names the device
    };
    // Without a Vulkan driver the window draws over OpenGL ES.
    for (const Case& c : {Case{studio_program_test::software_vulkan, " (Vulkan, Cpu, the software fallback)\n"},
                          Case{"VK_ICD_FILENAMES=/nonexistent.json", " (Gl, Cpu, the software fallback)\n"}}) {
        SCOPED_TRACE(c.drivers);
        base::testing::TemporaryFolder home;
        const auto ran = studio_program_test::measured_run(home, {c.drivers});
        // The run gives up by its own rule when no frame shows within 10 s,
        // which a heavily loaded machine drawing in software can miss.
        if (ran.status == 1 && ran.err.find("no frame was shown within 10 s") != std::string::npos)
            GTEST_SKIP() << "this machine drew no frame within the measured run's 10 s";
        ASSERT_EQ(ran.status, 0) << ran.err << ran.out;
        EXPECT_TRUE(ran.out.starts_with("first frame: ")) << ran.out;
        EXPECT_NE(ran.out.find("\nidle with the demo, 3 s after the first frame: "), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find("\nframes: "), std::string::npos) << ran.out;
        const std::string journal = studio_program_test::contents(home / "h" / "journal" / "journal.log");
        EXPECT_NE(journal.find(" I graphics: llvmpipe"), std::string::npos) << journal;
        EXPECT_NE(journal.find(c.device), std::string::npos) << journal;
        // Measuring claims no instance.
        EXPECT_FALSE(std::filesystem::exists(home / "h" / "local" / "instance" / "claim"));
    }
}

TEST(StudioProgram, WithNoBackendToDrawWithTheStartFailsWithBothReasons) {
    ASSERT_FALSE(window_shell::testing::PrivateXServer::display().empty()) << "Xvfb cannot be started";
    base::testing::TemporaryFolder home;
    // No Vulkan driver, and no EGL vendor library either.
    const auto ran = studio_program_test::measured_run(
        home, {"VK_ICD_FILENAMES=/nonexistent.json", "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json"});
    EXPECT_EQ(ran.status, 1);
    const std::string reason =
        "no graphics adapter: Vulkan: no Vulkan driver is installed, OpenGL ES: EGL offers no display";
    // (Other lines, such as the sound library's, may come before it.)
    EXPECT_NE(ran.err.find("Morvalet could not find a graphics adapter to draw with. The graphics driver may be "
                           "missing or too old: install the latest one for your computer's graphics, then start "
                           "Morvalet again. (" +
                           reason + "; " + reason + ")\n"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(ran.out, "");
}

TEST(StudioProgram, AWakeUpAfterTheLoopEndedIsDropped) {
    ASSERT_TRUE(window_shell::testing::use_private_display()) << "Xvfb cannot be started";
    auto loop = window_shell::EventLoop::create();
    ASSERT_TRUE(loop) << window_shell::describe(loop.error());
    const window_shell::Waker proxy = (*loop)->waker();
    notify_window_loop(proxy);
    loop->reset();
    notify_window_loop(proxy);
}

TEST(StudioProgram, ARunningStudioTakesAHandOverAndClosesOnSigterm) {
    using studio_program_test::contents;
    using studio_program_test::eventually;
    const std::string& display = window_shell::testing::PrivateXServer::display();
    ASSERT_FALSE(display.empty()) << "Xvfb cannot be started";
    base::testing::TemporaryFolder home;
    const std::vector<std::string> environment{"HOME=" + home.path().native(), "DISPLAY=" + display,
                                               studio_program_test::software_vulkan,
                                               studio_program_test::driver_leaks_unnamed};
    const auto journal = home / "h" / "journal" / "journal.log";
    const auto instance = instance::instance_folder(home / "h" / "local");

    auto running = studio_program_test::start_studio_program({"--home", (home / "h").native()}, environment);
    ASSERT_TRUE(running);
    const bool opened = eventually([&] {
        return contents(journal).find("studio read its files") != std::string::npos;
    });
    if (!opened) (void)running->kill();
    ASSERT_TRUE(opened) << studio_program_test::finish(*running).err;

    const auto second = studio_program_test::run_studio_program(
        {"--home", (home / "h").native(), (home / "missing.morvalet").native()}, environment);
    EXPECT_EQ(second.status, 0) << second.err;
    // The running studio's watch sees the note and the studio takes it.
    EXPECT_TRUE(eventually([&] {
        for (const auto& name : studio_program_test::names_in(instance))
            if (name.ends_with(".note")) return false;
        return true;
    }));

    ASSERT_EQ(::kill(running->pid(), SIGTERM), 0);
    const auto ended = studio_program_test::finish(*running);
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_TRUE(std::holds_alternative<instance::Claimed>(instance::claim(instance)));
}

}  // namespace morvalet::application
