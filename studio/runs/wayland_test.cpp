// The studio program on a Wayland desktop: a headless compositor of its own
// (software rendering, its own runtime folder), the studio's window on it,
// its first frame on the compositor's screen, and a clean end.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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

bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A program run with exactly the environment given, its outputs in files.
process::Result<process::Child> start(const fs::path& folder, const std::string& name,
                                      std::vector<std::string> command) {
    std::vector<std::string> arguments{"-c", "cd \"$1\"; out=$2; err=$3; shift 3; exec \"$@\" >\"$out\" 2>\"$err\"",
                                       "sh", folder.native(), (folder / (name + ".out")).native(),
                                       (folder / (name + ".err")).native(), "/usr/bin/env", "-i"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return process::Child::start({"/bin/sh", arguments, process::Input::null_device, false, false});
}

int stop(process::Child& child) {
    if (!child.ended()) {
        ::kill(child.pid(), SIGTERM);
        child.pause_for_end(60s);
    }
    auto status = child.try_wait();
    if (!status || !status->has_value()) {
        (void)child.kill();
        (void)child.wait();
        return -1;
    }
    return (*status)->kind == process::ExitStatus::Kind::exited ? (*status)->value : 128 + (*status)->value;
}

class HeadlessCompositor : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access("/usr/bin/weston", X_OK) != 0) GTEST_SKIP() << "weston is not installed (tools/install-deps)";
        std::string pattern = (fs::temp_directory_path() / "morvalet-wayland-XXXXXX").native();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        runtime = folder / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        // The debug protocol lets the test take a picture of the screen.
        auto started = start(folder, "weston",
                             {"XDG_RUNTIME_DIR=" + runtime.native(), "/usr/bin/weston", "--backend=headless-backend.so",
                              "--use-pixman", "--socket=morvalet-test", "--no-config", "--debug", "--width=1920",
                              "--height=1200"});
        ASSERT_TRUE(started) << process::describe(started.error());
        compositor = std::move(*started);
        ASSERT_TRUE(eventually([&] { return fs::exists(runtime / "morvalet-test"); }, 20s))
            << contents(folder / "weston.err");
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
        return {"HOME=" + folder.native(), "XDG_RUNTIME_DIR=" + runtime.native(), "WAYLAND_DISPLAY=morvalet-test",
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
        if (!shooter || !shooter->wait()) return std::nullopt;
        for (const auto& entry : fs::directory_iterator(shots))
            if (entry.path().extension() == ".png")
                if (auto image = morvalet::render::testing::read_png(entry.path())) return *image;
        return std::nullopt;
    }

    fs::path folder;
    fs::path runtime;
    process::Child compositor;
};

TEST_F(HeadlessCompositor, TheStudioDrawsItsFirstFrameInANativeWindowAndEndsCleanly) {
    auto command = session();
    command.insert(command.end(), {MORVALET_STUDIO_PROGRAM, "--home", (folder / "home").native()});
    auto studio = start(folder, "studio", command);
    ASSERT_TRUE(studio) << process::describe(studio.error());
    const fs::path journal = folder / "home" / "journal" / "journal.log";
    ASSERT_TRUE(eventually([&] { return contents(journal).find("first frame drawn") != std::string::npos; }, 60s))
        << contents(journal) << contents(folder / "studio.err");

    // The compositor shows the window in the middle of its screen: the
    // start screen's light page there, where its own background is dark.
    std::optional<morvalet::render::testing::Image> shown;
    ASSERT_TRUE(eventually(
        [&] {
            shown = screen();
            if (!shown) return false;
            const auto middle = shown->at(shown->width / 2, shown->height / 2);
            return middle[0] > 200 && middle[1] > 200 && middle[2] > 200;
        },
        20s))
        << (shown ? "the middle of the screen is not the studio's page" : "no picture of the screen: " +
                                                                              contents(folder / "shots" / "shooter.err"));
    const auto corner = shown->at(4, shown->height - 4);
    EXPECT_FALSE(corner[0] > 200 && corner[1] > 200 && corner[2] > 200) << "the window covers the whole screen";

    // Asked to end as the desktop asks, it ends as on X11.
    EXPECT_EQ(stop(*studio), 0) << contents(folder / "studio.err");
}

}  // namespace wayland_test
