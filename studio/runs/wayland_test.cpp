// The studio program on a Wayland desktop: a headless compositor of its own
// (software rendering, its own runtime folder), the studio's window on it,
// its first frame on the compositor's screen, and a clean end.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/process/process.hpp"
#include "render/testing/image.hpp"

namespace wayland_test {

using namespace std::chrono_literals;
namespace process = morvalet::process;
namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Whether `holds` comes true before the hang deadline.
bool eventually(const std::function<bool()>& holds) { return morvalet::base::testing::eventually(holds, 50ms); }

// A socket on which a server says it is ready as a service says so to
// systemd: "READY=1" in a datagram to the socket NOTIFY_SOCKET names.
class ReadinessSocket {
public:
    explicit ReadinessSocket(const fs::path& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.native().size() >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ReadinessSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadinessSocket(const ReadinessSocket&) = delete;
    ReadinessSocket& operator=(const ReadinessSocket&) = delete;

    bool ok() const { return fd_ >= 0; }
    const fs::path& path() const { return path_; }
    // Waits for "READY=1" while `running` holds; false at the hang deadline.
    bool wait_for_ready(const std::function<bool()>& running) const {
        const auto give_up = morvalet::base::testing::hang_deadline_from_now();
        while (std::chrono::steady_clock::now() < give_up && running()) {
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) continue;
            char message[4096];
            const ssize_t n = ::recv(fd_, message, sizeof message, 0);
            if (n > 0 && std::string_view(message, static_cast<std::size_t>(n)).find("READY=1") != std::string_view::npos)
                return true;
        }
        return false;
    }

private:
    fs::path path_;
    int fd_ = -1;
};

// A program run with exactly the environment given, its outputs in files.
process::Result<process::Child> start(const fs::path& folder, const std::string& name,
                                      std::vector<std::string> command) {
    std::vector<std::string> arguments{"-c", "cd \"$1\"; out=$2; err=$3; shift 3; exec \"$@\" >\"$out\" 2>\"$err\"",
                                       "sh", folder.native(), (folder / (name + ".out")).native(),
                                       (folder / (name + ".err")).native(), "/usr/bin/env", "-i"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return process::Child::start({"/bin/sh", arguments, process::Input::null_device, false, false});
}

// Waits up to `limit` for the child to end by itself, then kills it: its
// exit status, 128 + the signal when a signal ended it, -1 when it was
// killed.
int stop_after(process::Child& child, std::chrono::milliseconds limit) {
    child.pause_for_end(limit);
    auto status = child.try_wait();
    if (!status || !status->has_value()) {
        (void)child.kill();
        (void)child.wait();
        return -1;
    }
    return (*status)->kind == process::ExitStatus::Kind::exited ? (*status)->value : 128 + (*status)->value;
}

// Asks the child to end as the desktop does (SIGTERM) and waits for it.
int stop(process::Child& child) {
    ::kill(child.pid(), SIGTERM);
    return stop_after(child, morvalet::base::testing::hang_deadline());
}

class HeadlessCompositor : public ::testing::Test {
public:
    void SetUp() override {
        if (::access("/usr/bin/weston", X_OK) != 0) GTEST_SKIP() << "weston is not installed (tools/install-deps)";
        std::string pattern = (fs::temp_directory_path() / "morvalet-wayland-XXXXXX").native();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        runtime = folder / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        // The debug protocol lets the test take a picture of the screen;
        // the notify module says when the compositor takes clients.
        ReadinessSocket ready(runtime / "ready");
        ASSERT_TRUE(ready.ok()) << "no socket at " << ready.path();
        auto started = start(folder, "weston",
                             {"XDG_RUNTIME_DIR=" + runtime.native(), "NOTIFY_SOCKET=" + ready.path().native(),
                              "/usr/bin/weston", "--backend=headless-backend.so", "--use-pixman",
                              "--socket=morvalet-test", "--no-config", "--debug", "--modules=systemd-notify.so",
                              "--width=1920", "--height=1200"});
        ASSERT_TRUE(started) << process::describe(started.error());
        compositor = std::move(*started);
        ASSERT_TRUE(ready.wait_for_ready([&] {
            const auto ended = compositor.try_wait();
            return ended && !ended->has_value();
        })) << contents(folder / "weston.err");
        ASSERT_TRUE(fs::exists(runtime / "morvalet-test")) << contents(folder / "weston.err");
    }
    void TearDown() override {
        if (compositor.pid() > 0) stop(compositor);
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    std::vector<std::string> session() const {
        std::string asan = "detect_leaks=0";
        if (const char* given = std::getenv("ASAN_OPTIONS"); given != nullptr && *given != '\0')
            asan = std::string(given) + ":" + asan;
        return {"HOME=" + folder.native(), "XDG_RUNTIME_DIR=" + runtime.native(), "TMPDIR=" + folder.native(),
                "WAYLAND_DISPLAY=morvalet-test",
                "VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", "ASAN_OPTIONS=" + asan};
    }

    // The compositor's screen now.
    std::optional<morvalet::render::testing::Image> screen() const {
        const fs::path shots = folder / "shots";
        fs::remove_all(shots);
        fs::create_directories(shots);
        std::vector<std::string> command{"XDG_RUNTIME_DIR=" + runtime.native(), "WAYLAND_DISPLAY=morvalet-test",
                                         "/usr/bin/weston-screenshooter"};
        auto shooter = start(shots, "shooter", command);
        if (!shooter) return std::nullopt;
        // A picture the compositor does not give is asked for again.
        if (stop_after(*shooter, morvalet::base::testing::hang_deadline()) != 0) return std::nullopt;
        for (const auto& entry : fs::directory_iterator(shots))
            if (entry.path().extension() == ".png")
                if (auto image = morvalet::render::testing::read_png(entry.path())) return *image;
        return std::nullopt;
    }

    fs::path folder;
    fs::path runtime;
    process::Child compositor;
};

// Starts the studio with the settings given, waits for its first frame and
// for the compositor to show it in the middle of its screen (the start
// screen's light page there, where its own background is dark), then asks
// it to end as the desktop does.
void draws_and_ends(HeadlessCompositor& run, const std::vector<std::string>& more, std::string_view backend) {
    auto command = run.session();
    command.insert(command.end(), more.begin(), more.end());
    command.insert(command.end(), {MORVALET_STUDIO_PROGRAM, "--home", (run.folder / "home").native()});
    auto studio = start(run.folder, "studio", command);
    ASSERT_TRUE(studio) << process::describe(studio.error());
    const fs::path journal = run.folder / "home" / "journal" / "journal.log";
    ASSERT_TRUE(eventually([&] { return contents(journal).find("first frame drawn") != std::string::npos; }))
        << contents(journal) << contents(run.folder / "studio.err");
    EXPECT_NE(contents(journal).find(backend), std::string::npos) << contents(journal);

    std::optional<morvalet::render::testing::Image> shown;
    ASSERT_TRUE(eventually(
        [&] {
            shown = run.screen();
            if (!shown) return false;
            const auto middle = shown->at(shown->width / 2, shown->height / 2);
            return middle[0] > 200 && middle[1] > 200 && middle[2] > 200;
        }))
        << (shown ? "the middle of the screen is not the studio's page"
                  : "no picture of the screen: " + contents(run.folder / "shots" / "shooter.err"));
    const auto corner = shown->at(4, shown->height - 4);
    EXPECT_FALSE(corner[0] > 200 && corner[1] > 200 && corner[2] > 200) << "the window covers the whole screen";

    EXPECT_EQ(stop(*studio), 0) << contents(run.folder / "studio.err");
}

TEST_F(HeadlessCompositor, TheStudioDrawsItsFirstFrameInANativeWindowAndEndsCleanly) {
    // The client library writes each request the studio makes: the desktop
    // matches the window to the program's entry by its application id.
    draws_and_ends(*this, {"WAYLAND_DEBUG=client"}, "(Vulkan, ");
    const std::string said = contents(folder / "studio.err");
    EXPECT_NE(said.find(".set_app_id(\"org.morvalet.Morvalet\")"), std::string::npos)
        << said.substr(0, 4000);
}

// Without a Vulkan driver the window draws through EGL's Wayland platform.
TEST_F(HeadlessCompositor, WithoutVulkanTheWindowDrawsOverOpenGlEs) {
    draws_and_ends(*this, {"VK_ICD_FILENAMES=/nonexistent.json"}, "(Gl, ");
}

}  // namespace wayland_test
