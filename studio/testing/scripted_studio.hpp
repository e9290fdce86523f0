#pragma once
// For tests: the real studio program driven as a person drives it. Each
// ScriptedStudio starts its own Xvfb, makes a fresh home, runtime folder and
// a project with the project maker, starts `morvalet` on it with software
// Vulkan, and gives input through XTest at window coordinates; the result is
// judged by reading the window's pixels back.
//
//     auto studio = scripted::ScriptedStudio::start();
//     ASSERT_TRUE(studio) << studio.error();
//     auto before = studio->wait_for_quiet();             // settled frame
//     studio->click(60, 672);                             // window pixels
//     EXPECT_TRUE(studio->wait_for_change(before, region)) << studio->keep(before, "mixer");
//     studio->key("ctrl+z");  studio->type("Bass");  studio->drag({x0, y0}, {x1, y1});
//     EXPECT_EQ(studio->stop(), 0) << studio->errors();
//
// Every wait looks again every few tens of milliseconds and ends as soon as
// its condition holds. Its limit only catches a hang: by default the tests'
// hang deadline (base/hang_deadline_for_tests.hpp), which holds on a loaded
// machine running the sanitised program in software; only a failure waits
// it out.
//
// When a test fails, its runs keep what they showed: each run's last picture,
// the pictures `keep` wrote, the studio's journal and its standard error go
// to build/…/scripted-runs/<suite>.<test>/ (or the folder named by
// MORVALET_SCRIPTED_PICTURES), and the run names that folder in the test's
// output.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "render/testing/image.hpp"

namespace morvalet::scripted {

using render::testing::Image;
using render::testing::Rgba;
using namespace std::chrono_literals;

// A box in window pixels.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

struct StartOptions {
    // Arguments of the project maker after the folder ("--audio", "--bars"
    // and so on); the studio opens the project made. With `project` off it
    // starts on its start screen.
    std::vector<std::string> project_maker_arguments;
    bool project = true;
    // More arguments of the studio program, and more environment settings
    // ("NAME=value") of its run.
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    // With this on, the studio's default ALSA device takes sound at real
    // time, as a sound card does, and the run hears it (take_played); else
    // the system's own ALSA configuration holds.
    bool paced_output = false;
    // How long the first frame may take.
    std::chrono::milliseconds first_frame_limit = base::testing::hang_deadline();
    // Where the pointer rests, in screen pixels, before the studio starts:
    // its window appears at the screen's top left, under a pointer that has
    // not moved since.
    std::optional<Point> pointer_at;
};

// How many pixels differ between two pictures of one size, within `box`
// when given (the whole picture otherwise).
long changed_pixels(const Image& a, const Image& b, std::optional<Box> box = std::nullopt);

class ScriptedStudio {
public:
    // Starts Xvfb and the studio and waits until the studio's window shows
    // its first frame. An error text says what did not start.
    static std::expected<std::unique_ptr<ScriptedStudio>, std::string> start(StartOptions options = {});

    // Stops the studio (as stop does) and the X server and removes the run's
    // folder.
    ~ScriptedStudio();
    ScriptedStudio(const ScriptedStudio&) = delete;
    ScriptedStudio& operator=(const ScriptedStudio&) = delete;

    // Input at window coordinates. Each call returns once the X server has
    // handled it; the studio sees it in order with the rest.
    void move(Point to);
    void press(Point at, int button = 1);
    void release(Point at, int button = 1);
    void click(Point at, int button = 1);
    void double_click(Point at);
    // A primary click where the pointer rests, with no motion before it.
    void click_in_place();
    // A primary click at `at` with modifier keys held: "alt", "ctrl+shift".
    void click_with(std::string_view modifiers, Point at);
    // Press at `from`, move there in `steps` even steps, release at `to`
    // (unless `release` is off: then the button stays down for a later key
    // or release).
    void drag(Point from, Point to, int steps = 8, bool release = true);
    // Wheel turns at a point: positive turns scroll towards later content
    // (down, or right with `horizontal`).
    void wheel(Point at, int turns, bool horizontal = false);
    // Keys by their X key names, with modifiers: "Escape", "Return", "Tab",
    // "BackSpace", "Left", "F2", "a", "ctrl+z", "ctrl+shift+z".
    void key(std::string_view combination);
    // ASCII text typed key by key, with Shift where the layout needs it.
    void type(std::string_view text);

    // Moves the window to `to` on the screen, as a window manager placing a
    // new window does: the pointer stays where it is on the screen, so the
    // window moves under it. Window coordinates follow the window.
    void place(Point to);
    // Gives the window a new size, as a person dragging its edge does, and
    // returns once the X server has done it; pictures are then that size.
    void resize(int width, int height);

    // The X server's time now, in its milliseconds: what the stamps of
    // events made now carry.
    std::uint32_t server_time() const;
    // A primary click at `at` whose press and release carry `made_at` and
    // 10 ms later as their time stamps, as a click made then and handed on
    // late. The pointer must be at `at` already (move there first): a move
    // in between would carry a later stamp than the click.
    void click_made_at(Point at, std::uint32_t made_at);

    // The processor time the studio used so far, all its threads together
    // (user and system); none once it has ended. With `left_out`, the
    // threads whose names begin with one of them do not count.
    std::optional<std::chrono::milliseconds> processor_time(const std::vector<std::string>& left_out = {}) const;

    // The window's pixels now.
    Image capture() const;
    // The window's WM_CLASS property as the X server holds it: the instance
    // name, a NUL, the class, a NUL.
    std::string window_class() const;
    // The pictures of the window's _NET_WM_ICON, in the order it lists them.
    std::vector<Image> window_icon() const;
    // Waits until the studio has come to rest and returns its picture: the
    // picture has not changed for `quiet`, and meanwhile the studio either
    // used next to no processor time (it waits for input) or used at least
    // `quiet` of it (it draws the same picture again and again). A studio
    // that a busy machine holds up is neither, and is waited for. None when
    // it did not come to rest within `limit`.
    std::optional<Image> wait_for_quiet(std::chrono::milliseconds quiet = 400ms,
                                        std::chrono::milliseconds limit = base::testing::hang_deadline()) const;
    // Waits until `done` holds for the window's picture; returns that
    // picture, none when `limit` passed first.
    std::optional<Image> wait_until(const std::function<bool(const Image&)>& done,
                                    std::chrono::milliseconds limit = base::testing::hang_deadline()) const;
    // Waits until more than `at_least` pixels differ from `before`, within
    // `box` when given, then for the studio to come to rest; none on
    // time-out. A picture that keeps moving (a sounding key's meters, a
    // playing song) never comes to rest: wait_until suits it.
    std::optional<Image> wait_for_change(const Image& before, std::optional<Box> box = std::nullopt,
                                         long at_least = 0,
                                         std::chrono::milliseconds limit = base::testing::hang_deadline()) const;

    // Waits until at most `at_most` pixels differ from `reference` within
    // `box` (the picture went back to it); none on time-out.
    std::optional<Image> wait_for_return(const Image& reference, Box box, long at_most = 0,
                                         std::chrono::milliseconds limit = base::testing::hang_deadline()) const;

    // The studio's journal as written so far, and what it wrote on its
    // standard error.
    std::string journal() const;
    std::string errors() const;
    // Waits until the journal holds `text`.
    bool wait_for_journal(std::string_view text,
                          std::chrono::milliseconds limit = base::testing::hang_deadline()) const;

    // With StartOptions::paced_output: appends to `samples` (32-bit float,
    // two channels interleaved, 48 kHz) what the studio played since the
    // last call, waiting up to `limit` for something new; gives how many
    // samples came (none without the option).
    std::size_t take_played(std::vector<float>& samples, std::chrono::milliseconds limit) const;

    // Asks the studio to end as the desktop does (SIGTERM) and waits for it:
    // its exit status, 128 + the signal when a signal ended it, or -1 when it
    // had to be killed after `limit`.
    int stop(std::chrono::milliseconds limit = base::testing::hang_deadline());
    // Ends the studio with `signal` (SIGKILL, say) and waits for it; the
    // exit status as stop gives it.
    int kill(int signal, std::chrono::milliseconds limit = base::testing::hang_deadline());
    // Ends the X server under the running studio, as a lost display does,
    // and waits for the studio to end by itself; its exit status as stop
    // gives it. No input or picture can be had afterwards.
    int end_display(std::chrono::milliseconds limit = base::testing::hang_deadline());

    // Writes the current picture (and `other` beside it when given) to the
    // folder of kept pictures (see above) and returns a line naming the
    // files, for a failed check's message.
    std::string keep(std::string_view name, const Image* other = nullptr) const;

    // The window's size, the run's home folder and project folder.
    int width() const;
    int height() const;
    const std::filesystem::path& home() const;
    const std::filesystem::path& project() const;

    struct Run;

private:
    explicit ScriptedStudio(std::unique_ptr<Run> run);
    std::unique_ptr<Run> run_;
};

}  // namespace morvalet::scripted
