// What a studio at rest costs: the program of this tree under an X server
// of its own, its output open on a file device paced like a sound card,
// plays the demo song for two seconds and stops; once what it plays has been
// silence for a second, the processor time of the whole program over ten
// quiet seconds, read from /proc in the kernel's ticks (a hundred a second).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "hardware/paced_playback_for_tests.hpp"
#include "platform/process/process.hpp"
#include "platform/process/test_servers_for_tests.hpp"

namespace {

using namespace morvalet;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// utime + stime of /proc/PID/stat, in ticks; none once the program is gone.
std::optional<long long> ticks_of(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // After the name in brackets, which may hold anything: utime and stime
    // are the 12th and 13th fields.
    const auto name_end = stat.rfind(')');
    if (name_end == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(name_end + 1));
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12) ticks += std::strtoll(field.c_str(), nullptr, 10);
    if (!fields) return std::nullopt;
    return ticks;
}

class X {
public:
    explicit X(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) return;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        const std::uint8_t first = setup->min_keycode;
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        auto* reply = xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, first, count),
                                                     nullptr);
        if (reply == nullptr) return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        for (int code = 0; code < count && space_ == 0; ++code)
            if (symbols[code * reply->keysyms_per_keycode] == 0x20) space_ = static_cast<std::uint8_t>(first + code);
        std::free(reply);
    }
    ~X() { xcb_disconnect(connection_); }
    X(const X&) = delete;
    X& operator=(const X&) = delete;

    bool usable() const { return xcb_connection_has_error(connection_) == 0 && space_ != 0; }

    // Whether a window is mapped on the screen.
    bool window_shown() const {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (tree == nullptr) return false;
        bool shown = false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
            auto* attributes =
                xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            if (attributes != nullptr) shown = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
        }
        std::free(tree);
        return shown;
    }

    // The space bar, pressed and let go with the pointer over the window.
    void press_space() {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, 800, 400, 0);
        xcb_flush(connection_);
        std::this_thread::sleep_for(100ms);
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, space_, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(connection_);
        std::this_thread::sleep_for(60ms);
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, space_, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::uint8_t space_ = 0;
};

// Takes what the device was given until a second of it in a row was
// silence, or `limit` passed; whether it was silence.
bool wait_for_silence(hardware::testing::PacedPlayback& device, std::chrono::seconds limit) {
    const std::size_t second = 48000 * 2;
    std::size_t silent = 0;
    std::vector<float> samples;
    for (const auto give_up = Clock::now() + limit; Clock::now() < give_up;) {
        samples.clear();
        device.take(samples, 200ms);
        for (const float sample : samples) silent = sample == 0.0f ? silent + 1 : 0;
        if (silent >= second) return true;
    }
    return false;
}

void AStoppedStudioAfterPlayAndStop(benchmark::State& state) {
    auto server = process::testing::XvfbServer::start({"-terminate"}, "1920x1200x24");
    if (!server) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    base::testing::TemporaryFolder folder;
    const auto home = folder.path() / "home", runtime = folder.path() / "runtime", temporary = folder.path() / "tmp";
    for (const auto& made : {home, runtime, temporary}) std::filesystem::create_directories(made);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const auto project = folder.path() / "Demo";
    auto maker = process::Child::start({MORVALET_PROJECT_MAKER, {project.native()}, process::Input::null_device,
                                        false, false, true});
    if (!maker || !maker->wait() || !maker->ended()->success()) {
        state.SkipWithError("the project maker failed");
        return;
    }
    auto device = std::make_unique<hardware::testing::PacedPlayback>();
    const auto configuration = folder.path() / "asound.conf";
    std::ofstream(configuration) << device->configuration();
    auto studio = process::Child::start(
        {"/usr/bin/env",
         {"-i", "HOME=" + folder.path().native(), "DISPLAY=" + server.value()->display(),
          "XDG_RUNTIME_DIR=" + runtime.native(), "TMPDIR=" + temporary.native(),
          "VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", "ALSA_CONFIG_PATH=" + configuration.native(),
          MORVALET_STUDIO_PROGRAM, "--home", home.native(), project.native()},
         process::Input::null_device,
         false,
         false,
         true});
    if (!studio) {
        state.SkipWithError("the studio does not start");
        return;
    }
    const pid_t pid = studio->pid();
    X x(server.value()->display());
    std::optional<long long> used;
    std::string trouble;
    if (!x.usable()) trouble = "no keyboard on the X server";
    const auto shown_by = Clock::now() + 120s;
    while (trouble.empty() && !x.window_shown()) {
        if (Clock::now() > shown_by) trouble = "the studio showed no window";
        std::this_thread::sleep_for(100ms);
    }
    for (auto _ : state) {
        if (!trouble.empty()) break;
        // Its first frames and the output's opening settle first.
        std::this_thread::sleep_for(5s);
        x.press_space();
        // Two seconds of the song, which must have been heard.
        bool heard = false;
        std::vector<float> playing;
        for (const auto stop_at = Clock::now() + 2s; Clock::now() < stop_at;) {
            playing.clear();
            device->take(playing, 100ms);
            heard = heard || std::ranges::any_of(playing, [](float sample) { return sample != 0.0f; });
        }
        x.press_space();
        if (!heard) {
            trouble = "the studio played nothing";
            break;
        }
        if (!wait_for_silence(*device, 60s)) {
            trouble = "the studio did not fall silent after stop";
            break;
        }
        const auto before = ticks_of(pid);
        const auto started = Clock::now();
        // Reading the device as a card plays it, ten seconds.
        std::vector<float> played;
        while (Clock::now() - started < 10s) {
            played.clear();
            device->take(played, 200ms);
        }
        const auto after = ticks_of(pid);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        if (!before || !after) {
            trouble = "the studio ended";
            break;
        }
        used = *after - *before;
    }
    (void)::kill(pid, SIGTERM);
    studio->pause_for_end(20s);
    if (!studio->try_wait() || !studio->ended()) {
        (void)studio->kill();
        (void)studio->wait();
    }
    if (!trouble.empty() || !used) {
        state.SkipWithError(trouble.empty() ? "nothing measured" : trouble.c_str());
        return;
    }
    const double per_second = static_cast<double>(::sysconf(_SC_CLK_TCK));
    state.counters["ticks"] = static_cast<double>(*used);
    // Ticks of ten seconds as a share of one core, in per cent.
    state.counters["core_percent"] = static_cast<double>(*used) / per_second / 10.0 * 100.0;
    // The goal: under ten ticks in the ten seconds.
    state.SetLabel(bench::goal_label("ticks", "<=", "9"));
}
BENCHMARK(AStoppedStudioAfterPlayAndStop)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace
