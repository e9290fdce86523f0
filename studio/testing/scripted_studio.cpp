/*
 * Drives the studio program under its own Xvfb server for scripted tests. ScriptedStudio::start
 * makes a temporary run folder, starts the server and reads its keyboard map, optionally builds a
 * project with the project maker, starts the studio through a shell with a fixed environment, and
 * waits for its mapped window. The private Run holds the state every method shares: the X
 * connection, the window's place and size, the symbol-to-key-code map and the child process. Input
 * is faked with XTEST and followed by a round trip so the server has handled it before the next
 * step. The wait methods poll window captures, the journal file and the studio's processor time,
 * and a failed test keeps its last picture and records in a per-test folder.
 */
#include "studio/testing/scripted_studio.hpp"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "hardware/paced_playback_for_tests.hpp"
#include "platform/process/process.hpp"
#include "platform/process/test_servers_for_tests.hpp"

namespace morvalet::scripted {

namespace {

using Clock = std::chrono::steady_clock;

// How often the waits look again.
constexpr auto look_again = 30ms;

// The current test's name, "Suite.Test" (a parameterised one's "/" written
// "-"), or "outside-a-test".
std::string test_name() {
    // There is no current test outside a test body, for example during global setup, hence the
    // fallback name.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "outside-a-test";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A parameterised suite or test name holds "/", which would otherwise make the kept folder a
    // nested path rather than one folder per test.
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

// Where a failed test's runs keep their pictures and records.
std::filesystem::path kept_folder() {
    // A non-empty MORVALET_SCRIPTED_PICTURES replaces the per-test folder under the build's root,
    // so every test then writes into that one folder.
    const char* chosen = std::getenv("MORVALET_SCRIPTED_PICTURES");
    if (chosen != nullptr && *chosen != '\0') return chosen;
    return std::filesystem::path(MORVALET_SCRIPTED_KEPT_ROOT) / test_name();
}

// The runs of one test count from 1; the first run of a test clears what an
// earlier run of the same test kept (in the build tree's folder only: a
// folder the person chose is theirs).
int next_run_number() {
    // The statics remember the test of the previous run; a different test name restarts the count,
    // so each test's runs begin at 1.
    static std::string test;
    static int runs = 0;
    if (test_name() != test) {
        test = test_name();
        runs = 0;
        const char* chosen = std::getenv("MORVALET_SCRIPTED_PICTURES");
        // Only the default per-test folder is ever removed; with MORVALET_SCRIPTED_PICTURES set
        // nothing is deleted.
        if (chosen == nullptr || *chosen == '\0') {
            std::error_code ignored;
            std::filesystem::remove_all(kept_folder(), ignored);
        }
    }
    // Three starts in one test give 1, 2 and 3, which name files such as "run-3-last.png" and
    // "run-3-journal.log".
    return ++runs;
}

// A file that cannot be opened reads as an empty string, which the journal waits treat as "not
// written yet".
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// X key symbols of the named keys the runs press; a single character names
// its own symbol (the Latin-1 symbols are the characters' codes).
std::optional<std::uint32_t> keysym_of(std::string_view name) {
    static const std::map<std::string_view, std::uint32_t> named{
        {"BackSpace", 0xff08}, {"Tab", 0xff09},     {"Return", 0xff0d},    {"Escape", 0xff1b}, {"Home", 0xff50},
        {"Left", 0xff51},      {"Up", 0xff52},      {"Right", 0xff53},     {"Down", 0xff54},   {"Prior", 0xff55},
        {"Next", 0xff56},      {"End", 0xff57},     {"Insert", 0xff63},    {"Delete", 0xffff}, {"space", 0x20},
        {"Shift_L", 0xffe1},   {"Control_L", 0xffe3}, {"Alt_L", 0xffe9},   {"F1", 0xffbe},     {"F2", 0xffbf},
        {"F3", 0xffc0},        {"F4", 0xffc1},      {"F5", 0xffc2},        {"F6", 0xffc3},     {"F7", 0xffc4},
        {"F8", 0xffc5},        {"F9", 0xffc6},      {"F10", 0xffc7},       {"F11", 0xffc8},    {"F12", 0xffc9},
    };
    // Named keys are looked up first, so "space" gives its symbol, while any other name longer
    // than one character gives none.
    if (auto found = named.find(name); found != named.end()) return found->second;
    // Printable ASCII from space to '~' is its own symbol, so "a" gives 0x61 and "+" gives 0x2b;
    // control characters and bytes above 0x7e give none.
    if (name.size() == 1 && name[0] >= 0x20 && name[0] < 0x7f) return static_cast<unsigned char>(name[0]);
    return std::nullopt;
}

}  // namespace

// Counts pixels whose first three bytes differ, so alpha is ignored, inside the box clipped to the
// picture. Pictures of different sizes count as wholly changed: 1600x900 against 1600x1000 gives
// 1600000.
long changed_pixels(const Image& a, const Image& b, std::optional<Box> box) {
    if (a.width != b.width || a.height != b.height) return static_cast<long>(std::max(a.width, b.width)) *
                                                            std::max(a.height, b.height);
    const Box whole{0, 0, static_cast<int>(a.width), static_cast<int>(a.height)};
    const Box area = box.value_or(whole);
    // Clamping keeps the box inside the picture and never inverted: the box {-10, 5, 30, 10} on a
    // 100x100 picture becomes columns 0 to 20 and rows 5 to 15, and a box wholly outside covers
    // nothing.
    const int left = std::clamp(area.x, 0, whole.width);
    const int top = std::clamp(area.y, 0, whole.height);
    const int right = std::clamp(area.x + area.width, left, whole.width);
    const int bottom = std::clamp(area.y + area.height, top, whole.height);
    long changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            // Four bytes per pixel, rows one picture width apart; the same offset is used in both
            // pictures because their sizes match here.
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x)) * 4;
            if (std::memcmp(&a.pixels[at], &b.pixels[at], 3) != 0) ++changed;
        }
    return changed;
}

// Everything one started studio owns; ScriptedStudio holds it through a unique_ptr and every
// public method works through it.
struct ScriptedStudio::Run {
    std::filesystem::path folder;
    std::filesystem::path home;
    std::filesystem::path project;
    int number = 0;  // of the runs in this test
    // Set once a last picture has been written, so the kill and end_display paths never write a
    // second one.
    bool picture_kept = false;
    std::unique_ptr<process::testing::XvfbServer> server;
    // The sound card of a run with paced output; it goes after the studio.
    std::unique_ptr<hardware::testing::PacedPlayback> played;
    std::string display;
    // Null until start_server connects; the destructor disconnects only a connection that was
    // made.
    xcb_connection_t* x = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_window_t window = XCB_WINDOW_NONE;
    // Window-relative points plus this origin give the screen coordinates that XTEST motion needs.
    int origin_x = 0;  // the window's place on the screen
    int origin_y = 0;
    int width = 0;
    int height = 0;
    // Per key symbol: the key code that gives it and whether Shift is needed.
    std::map<std::uint32_t, std::pair<std::uint8_t, bool>> keys;
    process::Child studio;
    // True until start_studio succeeds, so a Run whose studio never started is not stopped again;
    // kill and a studio that ends before its window set it back to true.
    bool stopped = true;

    // The studio is ended first, then the X connection and the server, and the folder goes last
    // once nothing writes into it.
    ~Run() {
        if (studio.pid() > 0 && !studio_ended()) {
            (void)studio.kill();
            (void)studio.wait();
        }
        if (x != nullptr) xcb_disconnect(x);
        server.reset();
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // GetInputFocus is answered only after the server has handled every earlier request, so
    // waiting for its reply makes all faked input take effect before the caller goes on.
    void sync() const { std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); }

    // Fakes one button or key event at the current time; `detail` is the button number or the key
    // code.
    void fake(std::uint8_t type, std::uint8_t detail) const {
        xcb_test_fake_input(x, type, detail, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        sync();
    }

    // A symbol missing from the keyboard map fails the test and sends no event.
    void fake_key(std::uint32_t keysym, bool press) const {
        const auto found = keys.find(keysym);
        if (found == keys.end()) {
            ADD_FAILURE() << "no key gives the symbol 0x" << std::hex << keysym;
            return;
        }
        fake(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, found->second.first);
    }

    std::expected<void, std::string> start_server() {
        // The 24-bit depth is what capture's four-bytes-per-pixel reading relies on.
        auto started = process::testing::XvfbServer::start({"-terminate"}, "1920x1200x24");
        if (!started) return std::unexpected(started.error());
        server = std::move(*started);
        display = server->display();
        x = xcb_connect(display.c_str(), nullptr);
        // xcb_connect returns a connection object even on failure; only the error check tells.
        if (xcb_connection_has_error(x) != 0) return std::unexpected("no connection to Xvfb on " + display);
        const xcb_setup_t* setup = xcb_get_setup(x);
        // Only the first screen's root is used for the window search, pointer motion and probes.
        root = xcb_setup_roots_iterator(setup).data->root;
        read_keyboard(setup);
        return {};
    }

    // Maps each key symbol to a key code by asking for every code between the server's minimum and
    // maximum and reading only the first two columns, unshifted then shifted. The first code met
    // for a symbol wins, so "A", found in the shifted column of the "a" key, is recorded with that
    // code and Shift needed.
    void read_keyboard(const xcb_setup_t* setup) {
        const std::uint8_t first = setup->min_keycode;
        // The server's range lies within 8 to 255, so the count fits in a byte (248 for that full
        // range).
        const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        auto* reply = xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, first, count), nullptr);
        // Without a reply the map stays empty and every later fake_key fails the test.
        if (reply == nullptr) return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int per_code = reply->keysyms_per_keycode;
        for (int code = 0; code < count; ++code)
            for (int column = 0; column < std::min(per_code, 2); ++column) {
                const std::uint32_t symbol = symbols[code * per_code + column];
                if (symbol != 0 && !keys.contains(symbol))
                    keys[symbol] = {static_cast<std::uint8_t>(first + code), column == 1};
            }
        std::free(reply);
    }

    // Runs MORVALET_PROJECT_MAKER with the project path first and the test's arguments after it.
    std::expected<void, std::string> make_project(const std::vector<std::string>& arguments) {
        std::vector<std::string> all{project.native()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        auto maker = process::Child::start({MORVALET_PROJECT_MAKER, all, process::Input::null_device, false, true});
        if (!maker) return std::unexpected("the project maker does not start: " + process::describe(maker.error()));
        // The error output is read to its end before waiting, so a maker that writes a lot cannot
        // block on a full pipe, and what it wrote goes into the failure message.
        auto error = maker->take_error();
        std::string said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(error.get(), buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<std::size_t>(n));
        const auto ended = maker->wait();
        if (!ended || !ended->success()) return std::unexpected("the project maker failed: " + said);
        return {};
    }

    // env -i clears the environment and applies the settings in order, with later ones for the
    // same name winning, so the test's own environment entries come after the defaults and can
    // replace any of them.
    std::expected<void, std::string> start_studio(const StartOptions& options) {
        const auto runtime = folder / "runtime";
        std::filesystem::create_directories(runtime);
        // The runtime folder is kept private to the owner, as the XDG runtime folder is expected
        // to be.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        // The leak check stays off: the software Vulkan driver is unloaded
        // before it runs, and what it keeps can then no longer be told from
        // the program's own.
        std::string asan = "detect_leaks=0";
        // ASAN_OPTIONS given to the test run are kept, with detect_leaks=0 added after them.
        if (const char* given = std::getenv("ASAN_OPTIONS"); given != nullptr && *given != '\0')
            asan = std::string(given) + ":" + asan;
        // The shell only sends the two outputs to files, so that nothing
        // waits on a full pipe; env -i gives the run exactly its settings.
        std::vector<std::string> arguments{"-c", "out=$1; err=$2; shift 2; exec \"$@\" >\"$out\" 2>\"$err\"", "sh",
                                           (folder / "studio.out").native(), (folder / "studio.err").native(),
                                           "/usr/bin/env", "-i"};
        // env -i would drop these, so they are passed on only when the test run sets them.
        for (const char* name : {"UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) arguments.push_back(std::string(name) + "=" + value);
        // Its scratch folders go with the run's, too.
        const auto temporary = folder / "tmp";
        std::filesystem::create_directories(temporary);
        for (std::string setting :
             {"HOME=" + folder.native(), "DISPLAY=" + display, "XDG_RUNTIME_DIR=" + runtime.native(),
              "TMPDIR=" + temporary.native(),
              std::string("VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json"), "ASAN_OPTIONS=" + asan})
            arguments.push_back(std::move(setting));
        // A paced run gets a playback device whose ALSA configuration is written into the run
        // folder and named by ALSA_CONFIG_PATH before the studio starts.
        if (options.paced_output) {
            played = std::make_unique<hardware::testing::PacedPlayback>();
            const auto configuration = folder / "asound.conf";
            std::ofstream(configuration) << played->configuration();
            arguments.push_back("ALSA_CONFIG_PATH=" + configuration.native());
        }
        arguments.insert(arguments.end(), options.environment.begin(), options.environment.end());
        arguments.push_back(MORVALET_STUDIO_PROGRAM);
        arguments.push_back("--home");
        arguments.push_back(home.native());
        arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
        // The project path goes last, after the test's own arguments, and only when a project was
        // made.
        if (options.project) arguments.push_back(project.native());
        auto child = process::Child::start({"/bin/sh", arguments, process::Input::null_device, false, false});
        if (!child) return std::unexpected("the studio does not start: " + process::describe(child.error()));
        studio = std::move(*child);
        // From here the destructor and kill treat the studio as running.
        stopped = false;
        return {};
    }

    // The studio's top-level window once it is mapped: the one whose
    // instance name is "morvalet".
    std::optional<xcb_window_t> shown_window() const {
        // Looks only at the root's direct children that are viewable, as no window manager
        // reparents them.
        auto* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr);
        if (tree == nullptr) return std::nullopt;
        std::optional<xcb_window_t> found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            auto* attributes =
                xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr);
            const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable) continue;
            auto* property = xcb_get_property_reply(
                x, xcb_get_property(x, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
            if (property != nullptr) {
                const char* value = static_cast<const char*>(xcb_get_property_value(property));
                const std::string_view name(value, static_cast<std::size_t>(xcb_get_property_value_length(property)));
                // WM_CLASS holds the instance and then the class, each ended by a NUL, so
                // comparing "morvalet" with its NUL matches an instance of exactly that name and
                // not, say, "morvalet-x".
                if (name.starts_with(std::string_view("morvalet\0", 9))) found = children[i];
            }
            std::free(property);
        }
        std::free(tree);
        return found;
    }

    bool studio_ended() {
        const auto status = studio.try_wait();
        // A failing status query counts as ended too, so the waits stop rather than loop on a
        // child they cannot see.
        return !status || status->has_value();
    }

    // The processor time the studio has used so far, all its threads
    // together; none once it has gone.
    std::optional<std::chrono::milliseconds> processor_time() const {
        // The whole process's line in /proc; after the studio has gone the read gives nothing and
        // the result is none.
        return processor_time_in("/proc/" + std::to_string(studio.pid()) + "/stat");
    }

    // The same for the threads whose names do not begin with one of
    // `left_out`; a thread that ended meanwhile no longer counts.
    std::optional<std::chrono::milliseconds> processor_time(const std::vector<std::string>& left_out) const {
        std::error_code failed;
        std::filesystem::directory_iterator tasks("/proc/" + std::to_string(studio.pid()) + "/task", failed);
        // A studio that has gone has no task folder, so no total.
        if (failed) return std::nullopt;
        std::chrono::milliseconds total{0};
        for (const auto& task : tasks) {
            std::string name = contents(task.path() / "comm");
            // Thread names in "comm" end in a newline, which would spoil the prefix match.
            if (!name.empty() && name.back() == '\n') name.pop_back();
            if (std::ranges::any_of(left_out, [&](const std::string& prefix) { return name.starts_with(prefix); }))
                continue;
            // A thread that ended between listing and reading leaves no stat to parse and adds
            // nothing.
            if (const auto used = processor_time_in(task.path() / "stat")) total += *used;
        }
        return total;
    }

    static std::optional<std::chrono::milliseconds> processor_time_in(const std::filesystem::path& file) {
        const std::string stat = contents(file);
        // The fields after the program's name, which may hold anything, in
        // brackets: utime and stime are the 12th and 13th.
        const auto name_end = stat.rfind(')');
        if (name_end == std::string::npos) return std::nullopt;
        std::istringstream fields(stat.substr(name_end + 1));
        std::string field;
        long long ticks = 0;
        // Counting from the first field after the name, a line ") S 1 ... 250 50 ..." with utime
        // 250 and stime 50 at 100 ticks a second gives 300 ticks, that is 3000 ms.
        for (int i = 1; i <= 13 && fields >> field; ++i)
            if (i >= 12) ticks += std::strtoll(field.c_str(), nullptr, 10);
        // Fewer than thirteen fields fail the stream, and the result is none rather than a partial
        // sum.
        if (!fields) return std::nullopt;
        // The divisor is kept at least 1 so a failing sysconf cannot divide by zero.
        static const long per_second = ::sysconf(_SC_CLK_TCK);
        return std::chrono::milliseconds(ticks * 1000 / std::max(per_second, 1L));
    }

    // Writes the window's picture as this run's last one, once.
    void keep_last_picture(const ScriptedStudio& shown) {
        // Needs a live connection, a known window and a running studio; otherwise nothing is
        // written and picture_kept stays false, so a later call can still try.
        if (picture_kept || x == nullptr || xcb_connection_has_error(x) != 0 || window == XCB_WINDOW_NONE ||
            studio_ended())
            return;
        // Set before writing, so a write that fails is not tried again.
        picture_kept = true;
        std::error_code ignored;
        std::filesystem::create_directories(kept_folder(), ignored);
        const auto file = kept_folder() / ("run-" + std::to_string(number) + "-last.png");
        if (render::testing::write_png(file, shown.capture())) std::fprintf(stderr, "kept %s\n", file.c_str());
    }

    // Copies the studio's journal and standard error beside the pictures.
    void keep_records() const {
        std::error_code ignored;
        std::filesystem::create_directories(kept_folder(), ignored);
        const std::string prefix = "run-" + std::to_string(number) + "-";
        const std::pair<std::filesystem::path, std::string> records[] = {
            {home / "journal" / "journal.log", "journal.log"}, {folder / "studio.err", "errors.txt"}};
        for (const auto& [from, name] : records) {
            const auto to = kept_folder() / (prefix + name);
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ignored);
            if (std::filesystem::exists(to)) std::fprintf(stderr, "kept %s\n", to.c_str());
        }
    }

    // Polls the root's children every look_again until the studio's window is viewable, the studio
    // ends or the limit passes. It then reads the window's size and its place on the screen, which
    // move, capture and click_made_at use; a failed place query leaves the origin at 0, 0.
    std::expected<void, std::string> wait_for_window(std::chrono::milliseconds limit) {
        const auto give_up = Clock::now() + limit;
        for (;;) {
            if (auto found = shown_window()) {
                window = *found;
                break;
            }
            if (studio_ended()) {
                // The studio is already gone, so kill later only reports its status.
                stopped = true;
                return std::unexpected("the studio ended before it showed its window: " +
                                       contents(folder / "studio.err"));
            }
            if (Clock::now() > give_up) return std::unexpected("the studio showed no window within the limit");
            std::this_thread::sleep_for(look_again);
        }
        auto* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
        if (geometry == nullptr) return std::unexpected("the studio's window went away");
        width = geometry->width;
        height = geometry->height;
        std::free(geometry);
        auto* place =
            xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr);
        if (place != nullptr) {
            origin_x = place->dst_x;
            origin_y = place->dst_y;
        }
        std::free(place);
        // No window manager runs: the keyboard goes where the run says.
        xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        sync();
        return {};
    }
};

ScriptedStudio::ScriptedStudio(std::unique_ptr<Run> run) : run_(std::move(run)) {}

// The failure state is read before stopping; the records are copied after it, so they hold
// everything the studio wrote before it ended.
ScriptedStudio::~ScriptedStudio() {
    const bool failed = ::testing::Test::HasFailure();
    if (!run_->stopped) (void)stop();
    if (failed) run_->keep_records();
}

// Steps run in order: run folder, run number, X server, project, pointer position, studio, window.
// Any failure returns its message, and destroying the unfinished Run kills a started studio,
// closes the connection, stops the server and removes the folder.
std::expected<std::unique_ptr<ScriptedStudio>, std::string> ScriptedStudio::start(StartOptions options) {
    auto run = std::make_unique<Run>();
    std::string pattern = (std::filesystem::temp_directory_path() / "morvalet-run-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected("no run folder: " + process::os_error_text(errno));
    run->folder = pattern;
    run->number = next_run_number();
    run->home = run->folder / "home";
    run->project = run->folder / "Project";
    if (auto made = run->start_server(); !made) return std::unexpected(made.error());
    if (options.project)
        if (auto made = run->make_project(options.project_maker_arguments); !made) return std::unexpected(made.error());
    // The pointer is placed in screen coordinates before the studio exists, so its first frame
    // already sees it there.
    if (options.pointer_at) {
        xcb_test_fake_input(run->x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, run->root,
                            static_cast<std::int16_t>(options.pointer_at->x),
                            static_cast<std::int16_t>(options.pointer_at->y), 0);
        run->sync();
    }
    if (auto started = run->start_studio(options); !started) return std::unexpected(started.error());
    std::unique_ptr<ScriptedStudio> studio(new ScriptedStudio(std::move(run)));
    if (auto shown = studio->run_->wait_for_window(options.first_frame_limit); !shown)
        return std::unexpected(shown.error());
    return studio;
}

// A point in the window becomes a screen point through the origin: origin (100, 50) and point (10,
// 20) move the pointer to (110, 70).
void ScriptedStudio::move(Point to) {
    xcb_test_fake_input(run_->x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, run_->root,
                        static_cast<std::int16_t>(run_->origin_x + to.x), static_cast<std::int16_t>(run_->origin_y + to.y),
                        0);
    run_->sync();
}

// Moving first puts the button down at that place rather than wherever the pointer was.
void ScriptedStudio::press(Point at, int button) {
    move(at);
    run_->fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
}

void ScriptedStudio::release(Point at, int button) {
    move(at);
    run_->fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
}

void ScriptedStudio::click(Point at, int button) {
    press(at, button);
    release(at, button);
}

// Clicks the first button wherever the pointer already is, without moving it.
void ScriptedStudio::click_in_place() {
    run_->fake(XCB_BUTTON_PRESS, 1);
    run_->fake(XCB_BUTTON_RELEASE, 1);
}

void ScriptedStudio::double_click(Point at) {
    move(at);
    // The four go to the server together, as a quick hand gives them: a
    // studio held up by a busy machine then finds them all at once rather
    // than one frame apart.
    for (int i = 0; i < 2; ++i) {
        xcb_test_fake_input(run_->x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(run_->x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    }
    // One round trip for all four, so they reach the server back to back.
    run_->sync();
}

// The pointer moves in `steps` equal integer steps, at least one, ending exactly on `to`: from (0,
// 0) to (10, 0) in 3 steps it visits 3, 6 and 10. Without the release the button stays down for a
// later release call.
void ScriptedStudio::drag(Point from, Point to, int steps, bool release_at_end) {
    press(from);
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        move({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    if (release_at_end) release(to);
}

void ScriptedStudio::wheel(Point at, int turns, bool horizontal) {
    move(at);
    // X's buttons 4 and 5 turn up and down, 6 and 7 left and right.
    const std::uint8_t button = horizontal ? (turns > 0 ? 7 : 6) : (turns > 0 ? 5 : 4);
    for (int i = 0; i < std::abs(turns); ++i) {
        run_->fake(XCB_BUTTON_PRESS, button);
        run_->fake(XCB_BUTTON_RELEASE, button);
    }
}

void ScriptedStudio::place(Point to) {
    const std::uint32_t place[] = {static_cast<std::uint32_t>(to.x), static_cast<std::uint32_t>(to.y)};
    // The new origin is taken from the request, not read back from the server.
    xcb_configure_window(run_->x, run_->window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    run_->sync();
    run_->origin_x = to.x;
    run_->origin_y = to.y;
}

void ScriptedStudio::resize(int width, int height) {
    // Sizes below 1 are raised to 1; capture reads the window at the stored size.
    const std::uint32_t size[] = {static_cast<std::uint32_t>(std::max(width, 1)),
                                  static_cast<std::uint32_t>(std::max(height, 1))};
    xcb_configure_window(run_->x, run_->window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    run_->sync();
    run_->width = static_cast<int>(size[0]);
    run_->height = static_cast<int>(size[1]);
}

namespace {

// The key symbols of the modifiers before the last "+" of `combination`
// ("ctrl+shift+z"), and what follows them.
std::pair<std::vector<std::uint32_t>, std::string_view> modifiers_of(std::string_view combination) {
    std::vector<std::uint32_t> held;
    std::string_view rest = combination;
    for (std::size_t plus; (plus = rest.find('+')) != std::string_view::npos && plus > 0;) {
        const std::string_view modifier = rest.substr(0, plus);
        if (modifier == "ctrl")
            held.push_back(0xffe3);
        else if (modifier == "shift")
            held.push_back(0xffe1);
        else if (modifier == "alt")
            held.push_back(0xffe9);
        else
            ADD_FAILURE() << "no modifier " << modifier << " in " << combination;
        rest.remove_prefix(plus + 1);
    }
    return {std::move(held), rest};
}

}  // namespace

void ScriptedStudio::click_with(std::string_view modifiers, Point at) {
    // The trailing "+" makes every given name a modifier: "ctrl+shift" becomes "ctrl+shift+",
    // holding both and leaving nothing.
    const std::string combination = std::string(modifiers) + "+";
    const auto [held, rest] = modifiers_of(combination);
    move(at);
    for (auto modifier : held) run_->fake_key(modifier, true);
    run_->fake(XCB_BUTTON_PRESS, 1);
    run_->fake(XCB_BUTTON_RELEASE, 1);
    // Modifiers are released in the reverse of the order they were pressed.
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) run_->fake_key(*modifier, false);
}

void ScriptedStudio::key(std::string_view combination) {
    const auto [held, rest] = modifiers_of(combination);
    const auto symbol = keysym_of(rest);
    // An unknown key name fails the test before any modifier goes down, so nothing is left held.
    if (!symbol) {
        ADD_FAILURE() << "no key named " << rest;
        return;
    }
    for (auto modifier : held) run_->fake_key(modifier, true);
    run_->fake_key(*symbol, true);
    run_->fake_key(*symbol, false);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) run_->fake_key(*modifier, false);
}

void ScriptedStudio::type(std::string_view text) {
    for (const char c : text) {
        // Each byte is looked up as a key symbol in the keyboard map directly, so any character
        // the map lacks fails the test and the rest of the text is still typed.
        const auto found = run_->keys.find(static_cast<unsigned char>(c));
        if (found == run_->keys.end()) {
            ADD_FAILURE() << "no key types " << c;
            continue;
        }
        // Symbols read from the shifted column, such as "A", are typed with Shift held around
        // them.
        if (found->second.second) run_->fake_key(0xffe1, true);
        run_->fake(XCB_KEY_PRESS, found->second.first);
        run_->fake(XCB_KEY_RELEASE, found->second.first);
        if (found->second.second) run_->fake_key(0xffe1, false);
    }
}

// Makes a one-pixel input-only window and writes a property on it, then waits for the property
// notice, which carries the server's time. Other events read meanwhile are dropped, and a closed
// connection ends the wait with 0.
std::uint32_t ScriptedStudio::server_time() const {
    // A property written on a window of the run's own comes back with the
    // server's time of the write.
    xcb_connection_t* x = run_->x;
    const xcb_window_t probe = xcb_generate_id(x);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, 0, probe, run_->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_EVENT_MASK, &mask);
    const char value = 't';
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, &value);
    xcb_flush(x);
    std::uint32_t time = 0;
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        // The top bit of the type marks a sent event; masking it matches both kinds.
        const bool found = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                           reinterpret_cast<xcb_property_notify_event_t*>(event)->window == probe;
        if (found) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (found) break;
    }
    xcb_destroy_window(x, probe);
    run_->sync();
    return time;
}

// Sends a button 1 press and a release 10 ms later straight to the studio's window, with the given
// time stamp. The release carries the first button's mask, since the button was down. The pointer
// itself does not move.
void ScriptedStudio::click_made_at(Point at, std::uint32_t made_at) {
    // Sent events keep the time stamp their sender wrote; everything else
    // in them is what the server would have written for this window.
    for (const bool pressed : {true, false}) {
        xcb_button_press_event_t event{};
        event.response_type = pressed ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        event.detail = 1;
        event.time = pressed ? made_at : made_at + 10;
        event.root = run_->root;
        event.event = run_->window;
        event.child = XCB_WINDOW_NONE;
        event.root_x = static_cast<std::int16_t>(run_->origin_x + at.x);
        event.root_y = static_cast<std::int16_t>(run_->origin_y + at.y);
        event.event_x = static_cast<std::int16_t>(at.x);
        event.event_y = static_cast<std::int16_t>(at.y);
        event.state = pressed ? 0 : XCB_BUTTON_MASK_1;
        event.same_screen = 1;
        xcb_send_event(run_->x, 0, run_->window,
                       pressed ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    run_->sync();
}

// None once the studio has ended; an empty list means the whole process rather than a sum over its
// threads.
std::optional<std::chrono::milliseconds> ScriptedStudio::processor_time(const std::vector<std::string>& left_out) const {
    if (run_->studio_ended()) return std::nullopt;
    return left_out.empty() ? run_->processor_time() : run_->processor_time(left_out);
}

Image ScriptedStudio::capture() const {
    // The picture is sized from the stored window size; when the server gives no image it is
    // returned blank at that size.
    Image image(static_cast<std::uint32_t>(run_->width), static_cast<std::uint32_t>(run_->height));
    auto* reply = xcb_get_image_reply(
        run_->x,
        xcb_get_image(run_->x, XCB_IMAGE_FORMAT_Z_PIXMAP, run_->window, 0, 0, static_cast<std::uint16_t>(run_->width),
                      static_cast<std::uint16_t>(run_->height), ~0u),
        nullptr);
    if (reply == nullptr) return image;
    // A 24-bit screen keeps a pixel in 32 bits, blue first.
    const std::uint8_t* data = xcb_get_image_data(reply);
    const std::size_t length = static_cast<std::size_t>(xcb_get_image_data_length(reply));
    // Copies no more pixels than both the reply and the picture hold.
    const std::size_t count = std::min(length / 4, image.pixels.size() / 4);
    for (std::size_t i = 0; i < count; ++i) {
        // Blue, green, red and an unused byte become red, green, blue and an opaque alpha.
        image.pixels[i * 4 + 0] = data[i * 4 + 2];
        image.pixels[i * 4 + 1] = data[i * 4 + 1];
        image.pixels[i * 4 + 2] = data[i * 4 + 0];
        image.pixels[i * 4 + 3] = 255;
    }
    std::free(reply);
    return image;
}

// The raw property bytes with their NULs, instance then class, or empty when it cannot be read.
std::string ScriptedStudio::window_class() const {
    auto* property = xcb_get_property_reply(
        run_->x, xcb_get_property(run_->x, 0, run_->window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    if (property == nullptr) return {};
    const std::string value(static_cast<const char*>(xcb_get_property_value(property)),
                            static_cast<std::size_t>(xcb_get_property_value_length(property)));
    std::free(property);
    return value;
}

// Parses _NET_WM_ICON as repeated width, height and width x height ARGB words into RGBA pictures.
// The words [2, 1, a, b, 16, 16, ...] give a 2x1 picture and then a 16x16 one. Parsing stops at a
// size that runs past the words, and the 64-bit product keeps a huge declared size from wrapping.
std::vector<Image> ScriptedStudio::window_icon() const {
    auto* atom = xcb_intern_atom_reply(run_->x, xcb_intern_atom(run_->x, 1, 12, "_NET_WM_ICON"), nullptr);
    if (atom == nullptr) return {};
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    auto* property = xcb_get_property_reply(
        run_->x, xcb_get_property(run_->x, 0, run_->window, name, XCB_ATOM_CARDINAL, 0, 1u << 22), nullptr);
    if (property == nullptr) return {};
    // The value is whole 32-bit words, so its byte length divided by 4 gives the word count.
    std::vector<std::uint32_t> words(static_cast<std::size_t>(xcb_get_property_value_length(property)) / 4);
    std::memcpy(words.data(), xcb_get_property_value(property), words.size() * 4);
    std::free(property);
    std::vector<Image> pictures;
    for (std::size_t at = 0; at + 2 <= words.size();) {
        const std::uint32_t width = words[at], height = words[at + 1];
        at += 2;
        if (std::uint64_t{width} * height > words.size() - at) break;
        Image picture(width, height);
        for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
            const std::uint32_t argb = words[at + i];
            std::uint8_t* p = &picture.pixels[i * 4];
            p[0] = static_cast<std::uint8_t>(argb >> 16);
            p[1] = static_cast<std::uint8_t>(argb >> 8);
            p[2] = static_cast<std::uint8_t>(argb);
            p[3] = static_cast<std::uint8_t>(argb >> 24);
        }
        at += std::size_t{width} * height;
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// Returns a picture once it has stayed the same for `quiet` and the processor time used meanwhile
// shows the studio idle (at most a tenth of the unchanged time) or busy redrawing (at least 2.5 x
// quiet). With quiet 500 ms and 510 ms unchanged, 40 ms used returns the picture, while 200 ms
// used waits on.
std::optional<Image> ScriptedStudio::wait_for_quiet(std::chrono::milliseconds quiet,
                                                    std::chrono::milliseconds limit) const {
    // A studio that waits for input uses at most a tenth of a processor; one
    // that draws the same picture over and over uses more than this.
    const auto busy_enough = quiet * 5 / 2;
    const auto give_up = Clock::now() + limit;
    Image last = capture();
    auto since = Clock::now();
    auto used_before = run_->processor_time();
    for (;;) {
        std::this_thread::sleep_for(look_again);
        if (run_->studio_ended()) return std::nullopt;
        Image now = capture();
        if (now.pixels != last.pixels) {
            last = std::move(now);
            since = Clock::now();
            // A new picture restarts both the unchanged time and the processor count.
            used_before = run_->processor_time();
        } else if (const auto unchanged = Clock::now() - since; unchanged >= quiet) {
            const auto used_now = run_->processor_time();
            // Without a processor time the picture is returned on its stillness alone.
            if (!used_now || !used_before) return last;
            const auto used = *used_now - *used_before;
            if (used * 10 <= unchanged || used >= busy_enough) return last;
        }
        // The limit gives none even when the picture changed just before.
        if (Clock::now() > give_up) return std::nullopt;
    }
}

std::optional<Image> ScriptedStudio::wait_until(const std::function<bool(const Image&)>& done,
                                                std::chrono::milliseconds limit) const {
    const auto give_up = Clock::now() + limit;
    for (;;) {
        // The first capture is checked at once, before any sleep, so a picture already done
        // returns without delay.
        Image now = capture();
        if (done(now)) return now;
        // A studio that has ended can never satisfy the check, so the wait ends with none.
        if (Clock::now() > give_up || run_->studio_ended()) return std::nullopt;
        std::this_thread::sleep_for(look_again);
    }
}

std::optional<Image> ScriptedStudio::wait_for_change(const Image& before, std::optional<Box> box, long at_least,
                                                     std::chrono::milliseconds limit) const {
    // Needs strictly more than `at_least` changed pixels; the settled picture is then returned, or
    // the changed one if it never settles.
    const auto changed = wait_until([&](const Image& now) { return changed_pixels(before, now, box) > at_least; },
                                    limit);
    if (!changed) return std::nullopt;
    return wait_for_quiet().value_or(*changed);
}

std::optional<Image> ScriptedStudio::wait_for_return(const Image& reference, Box box, long at_most,
                                                     std::chrono::milliseconds limit) const {
    // Takes at most `at_most` changed pixels as a return and does not wait for the picture to
    // settle.
    return wait_until([&](const Image& now) { return changed_pixels(reference, now, box) <= at_most; }, limit);
}

std::string ScriptedStudio::journal() const { return contents(run_->home / "journal" / "journal.log"); }

std::string ScriptedStudio::errors() const { return contents(run_->folder / "studio.err"); }

bool ScriptedStudio::wait_for_journal(std::string_view text, std::chrono::milliseconds limit) const {
    const auto give_up = Clock::now() + limit;
    // The whole journal is read again on each look.
    while (journal().find(text) == std::string::npos) {
        if (Clock::now() > give_up) return false;
        // What an ended studio wrote is all there is.
        if (run_->studio_ended()) return journal().find(text) != std::string::npos;
        std::this_thread::sleep_for(look_again);
    }
    return true;
}

std::size_t ScriptedStudio::take_played(std::vector<float>& samples, std::chrono::milliseconds limit) const {
    // Zero without paced output, as no playback device exists.
    if (!run_->played) return 0;
    return run_->played->take(samples, limit);
}

int ScriptedStudio::stop(std::chrono::milliseconds limit) { return kill(SIGTERM, limit); }

int ScriptedStudio::end_display(std::chrono::milliseconds limit) {
    // The picture is kept before the server stops, while the window can still be read; the studio
    // is then only waited for, as signal 0 sends nothing.
    if (!run_->stopped && run_->server) {
        if (::testing::Test::HasFailure()) run_->keep_last_picture(*this);
        run_->server->stop();
    }
    return kill(0, limit);
}

int ScriptedStudio::kill(int signal, std::chrono::milliseconds limit) {
    // A second call reports the status already recorded, or -1 when none was.
    if (run_->stopped) {
        const auto& ended = run_->studio.ended();
        if (!ended) return -1;
        // A signal shows as 128 plus its number, so a studio ended by SIGTERM (15) gives 143.
        return ended->kind == process::ExitStatus::Kind::exited ? ended->value : 128 + ended->value;
    }
    // A failed test keeps what the window showed last.
    if (::testing::Test::HasFailure()) run_->keep_last_picture(*this);
    run_->stopped = true;
    if (!run_->studio_ended()) {
        // Signal 0 sends nothing: the studio is only waited for.
        if (signal != 0) ::kill(run_->studio.pid(), signal);
        run_->studio.pause_for_end(limit);
    }
    auto status = run_->studio.try_wait();
    // A studio still running after the limit is killed, and -1 tells that apart from any exit
    // status.
    if (!status || !status->has_value()) {
        (void)run_->studio.kill();
        (void)run_->studio.wait();
        return -1;
    }
    const auto& ended = **status;
    return ended.kind == process::ExitStatus::Kind::exited ? ended.value : 128 + ended.value;
}

// Writes "<name>-now.png" from a fresh capture and, when given, `other` as "<name>-before.png". It
// returns a line for a failure message, with the write error of the first picture in brackets.
std::string ScriptedStudio::keep(std::string_view name, const Image* other) const {
    const std::filesystem::path folder = kept_folder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const auto now = folder / (std::string(name) + "-now.png");
    std::string line = "pictures: " + now.native();
    if (auto written = render::testing::write_png(now, capture()); !written) line += " (" + written.error() + ")";
    if (other != nullptr) {
        const auto beside = folder / (std::string(name) + "-before.png");
        (void)render::testing::write_png(beside, *other);
        line += ", " + beside.native();
    }
    return line;
}

int ScriptedStudio::width() const { return run_->width; }
int ScriptedStudio::height() const { return run_->height; }
const std::filesystem::path& ScriptedStudio::home() const { return run_->home; }
const std::filesystem::path& ScriptedStudio::project() const { return run_->project; }

}  // namespace morvalet::scripted
