// Plug-in windows through the real host program: VST3 editor windows and
// a CLAP plug-in's floating window, under an Xvfb server
// the tests start themselves, with xwininfo and xprop as judges and a small
// xcb client playing the person.
#include "plugins/host/editor_window.hpp"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "platform/process/test_servers_for_tests.hpp"
#include "plugins/host/host_for_tests.hpp"
#include "plugins/protocol/region.hpp"

namespace morvalet::plugin_host {
namespace editor_window_test {

using protocol::Reply;
using protocol::Request;
using namespace std::chrono_literals;

// Class id sent with every VST3 Load in these tests, so each load asks the test library for the
// same effect.
constexpr const char* gain_id = "0A1B2C3D4E5F60718293A4B5C6D7E8F9";

// Ignored once, at static initialisation: a write into the pipe of a host that has already ended
// then fails with an error instead of ending the test process, and the lost reply shows up in
// next_reply instead.
const bool sigpipe_ignored = [] {
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}();

// One host process, asked one request at a time.
class HostSession {
public:
    // Starts the host program in its "run" mode with piped input; when it cannot start, a failure
    // is added and input_ stays empty, so the destructor does nothing.
    explicit HostSession(const std::string& region) : region_(region) {
        auto child = process::Child::start({MORVALET_PLUGIN_HOST_PROGRAM, {"run"}, process::Input::piped, true, false});
        if (!child) {
            ADD_FAILURE() << "cannot start the host: " << process::describe(child.error());
            return;
        }
        // Both pipe ends are taken before the child is moved into child_.
        input_ = child->take_input();
        output_ = child->take_output();
        child_ = std::move(*child);
    }
    ~HostSession() {
        // An empty input_ means the host never started, so there is nothing to quit or wait for.
        if (!input_) return;
        send(Request{Request::Quit{}});
        // Closing the write end right after Quit means the host reads end of input even if it
        // stops reading before the Quit.
        input_ = base::UniqueFd();
        auto status = child_.wait();
        // The session fails the test unless the host ends with a successful status.
        EXPECT_TRUE(status && status->success());
    }

    // The write's result is dropped; a host that has gone is noticed by the missing reply.
    void send(const Request& request) { (void)process::write_all(input_.get(), protocol::write_request(request).value()); }

    // The next reply line, asked or not; none when the host ends or says
    // nothing until the hang deadline.
    std::optional<Reply> next_reply() {
        // pending_ keeps bytes read past the end of a line, so the next call starts with them
        // before reading again.
        auto line = process::testing::read_line_within(output_.get(), pending_, base::testing::hang_deadline());
        if (!line) return std::nullopt;
        auto reply = protocol::read_reply(*line);
        if (!reply) {
            ADD_FAILURE() << "not a reply: " << *line;
            return std::nullopt;
        }
        return *reply;
    }

    // The reply is not matched to the request: an unasked WindowClosed already on its way would be
    // returned as the answer, which the tests use to show that none was sent.
    std::optional<Reply> ask(const Request& request) {
        send(request);
        return next_reply();
    }

    bool load_gain() {
        auto reply = ask(Request{Request::Load{protocol::PluginFormat::vst3, MORVALET_TEST_VST3_LIBRARY, gain_id, 48000,
                                               256, region_}});
        // True only for a Loaded reply; a Failed reply or silence gives false.
        return reply && std::holds_alternative<Reply::Loaded>(reply->value);
    }

    bool load_clap(const std::string& id) {
        auto reply = ask(Request{Request::Load{protocol::PluginFormat::clap,
                                               std::string(MORVALET_TEST_CLAP_FOLDER) + "/test-effects.clap", id, 48000,
                                               256, region_}});
        return reply && std::holds_alternative<Reply::Loaded>(reply->value);
    }

    // above is the id of the window to stay above, e.g. 77 shows up as WM_TRANSIENT_FOR 0x4d.
    std::optional<Reply> show(std::string title, double scale = 1.0, std::optional<std::uint64_t> above = {}) {
        return ask(Request{Request::ShowWindow{std::move(title), scale, above}});
    }

private:
    std::string region_;
    process::Child child_;
    base::UniqueFd input_;
    base::UniqueFd output_;
    std::string pending_;
};

Reply done() { return {Reply::Done{}}; }
Reply failed(std::string reason) { return {Reply::Failed{std::move(reason)}}; }

// Runs an X tool with no input and keeps only what it printed; its exit status is not looked at.
std::string run_judge(const std::string& program, std::vector<std::string> arguments) {
    auto run = plugin_host_testing::run_program(program, std::move(arguments), "");
    return run.output;
}

class EditorWindows : public ::testing::Test {
protected:
    // Set before any HostSession starts, so the host and the plug-ins it loads inherit both paths.
    void SetUp() override {
        ::setenv("MORVALET_TEST_PLUGIN_JOURNAL", journal_path().c_str(), 1);
        ::setenv("MORVALET_TEST_VIEW", (folder_ / "view.txt").c_str(), 1);
        // The region lives in the test's own folder; its path goes with every Load.
        auto region = bridge::Region::create_in(folder_.path().string(), 256, 256);
        ASSERT_TRUE(region.has_value()) << region.error().text;
        region_.emplace(std::move(*region));
    }
    // DISPLAY is unset too, since start_display or a test may have set it.
    void TearDown() override {
        ::unsetenv("MORVALET_TEST_PLUGIN_JOURNAL");
        ::unsetenv("MORVALET_TEST_VIEW");
        ::unsetenv("DISPLAY");
    }

    // Starts Xvfb and points DISPLAY at it; false (the test skipped) when
    // the server is not installed.
    bool start_display() {
        // A missing Xvfb returns false with no failure added, which START_DISPLAY_OR_SKIP turns
        // into a skip.
        if (::access(process::testing::XvfbServer::program, X_OK) != 0) return false;
        // Kept from resetting when its last client leaves, which would
        // refuse the next connection for a moment.
        auto server = process::testing::XvfbServer::start({"-noreset"}, "1024x768x24");
        if (!server) {
            ADD_FAILURE() << "Xvfb would not start: " << server.error();
            return false;
        }
        xvfb_ = std::move(*server);
        ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
        return true;
    }

    // The kind of view the test plug-in makes at its next createView.
    void make_views(const std::string& line) const { std::ofstream(folder_ / "view.txt") << line << "\n"; }

    std::string journal_path() const { return (folder_ / "journal.txt").string(); }
    // Read afresh on every call; after std::remove the file is missing and the list is empty.
    std::vector<std::string> journal() const {
        std::ifstream in(journal_path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::size_t count_in_journal(const std::string& line) const {
        const auto lines = journal();
        // Counts whole lines that are equal to line, not lines that contain it.
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // Waits until the journal holds `line`.
    bool journal_gets(const std::string& line) const {
        return base::testing::eventually([&] { return count_in_journal(line) > 0; });
    }

    // The ids of the root window's children, as xwininfo lists them.
    std::vector<std::string> top_level_windows() const {
        // Only lines whose first non-space text is "0x" are children, e.g. "     0x200001
        // \"Gain\": ..." gives "0x200001"; the "xwininfo: Window id:" header and the "1 child:"
        // line are skipped.
        std::istringstream listed(run_judge("/usr/bin/xwininfo", {"-display", xvfb_->display(), "-root", "-children"}));
        std::vector<std::string> ids;
        for (std::string line; std::getline(listed, line);) {
            const auto start = line.find_first_not_of(' ');
            if (start != std::string::npos && line.compare(start, 2, "0x") == 0)
                ids.push_back(line.substr(start, line.find(' ', start) - start));
        }
        return ids;
    }
    std::string the_window() const {
        const auto ids = top_level_windows();
        // Every caller expects exactly one top-level window; with none the id is empty.
        EXPECT_EQ(ids.size(), 1u);
        return ids.empty() ? std::string() : ids.front();
    }
    std::string size_of(const std::string& window) const {
        // Joins the "Width: " and "Height: " values, e.g. 300 and 200 give "300x200"; a window
        // xwininfo cannot find gives "x".
        std::istringstream told(run_judge("/usr/bin/xwininfo", {"-display", xvfb_->display(), "-id", window}));
        std::string width, height;
        for (std::string line; std::getline(told, line);) {
            if (auto at = line.find("Width: "); at != std::string::npos) width = line.substr(at + 7);
            if (auto at = line.find("Height: "); at != std::string::npos) height = line.substr(at + 8);
        }
        return width + "x" + height;
    }
    // Waits for the window to take `size`.
    bool becomes(const std::string& window, const std::string& size) const {
        return base::testing::eventually([&] { return size_of(window) == size; }, 20ms);
    }
    // xprop's whole output, compared as a string by the tests.
    std::string property(const std::string& window, const std::string& name) const {
        return run_judge("/usr/bin/xprop", {"-display", xvfb_->display(), "-id", window, name});
    }

    base::testing::TemporaryFolder folder_;
    // Optional because the region can only be made in SetUp, where a failure stops the test.
    std::optional<bridge::Region> region_;
    // Holds the server for the whole test; DISPLAY points at it.
    std::unique_ptr<process::testing::XvfbServer> xvfb_;
};

// When Xvfb is installed but fails to start, start_display has already added a failure, so the
// test ends failed rather than skipped.
#define START_DISPLAY_OR_SKIP()                                                   \
    do {                                                                          \
        if (!start_display()) {                                                   \
            if (!HasFailure()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)"; \
            return;                                                               \
        }                                                                         \
    } while (false)

// The person's side: another client of the same display.
class Person {
public:
    // A connection of its own, separate from the host's, to act as the person or window manager;
    // connection errors are not checked.
    explicit Person(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
    ~Person() { xcb_disconnect(connection_); }

    void close(std::uint32_t window) {
        // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW, as a window manager sends for the
        // close button.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        // With no event mask and no propagation, X delivers the event to the client that made the
        // window, here the host or the plug-in.
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }
    // As a window manager minimising the window: marked iconic, then unmapped.
    void minimise(std::uint32_t window) {
        // In the ICCCM WM_STATE layout, 3 is IconicState and the second word is the icon window,
        // none here.
        const std::uint32_t state[] = {3, 0};
        const std::uint32_t wm_state = atom("WM_STATE");
        // The property's type is the WM_STATE atom itself, two 32-bit items.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, wm_state, wm_state, 32, 2, state);
        xcb_unmap_window(connection_, window);
        xcb_flush(connection_);
    }
    void resize(std::uint32_t window, std::uint32_t width, std::uint32_t height) {
        const std::uint32_t values[] = {width, height};
        // No window manager runs on this server, so the configure request is applied as given,
        // whatever the window's size hints say.
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(connection_);
    }

private:
    std::uint32_t atom(const char* name) {
        // only_if_exists is 0, so the atom is made when the server lacks it; a failed reply gives
        // 0.
        auto reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const std::uint32_t value = reply ? reply->atom : 0;
        // xcb replies are malloc'd and must be freed by the caller.
        std::free(reply);
        return value;
    }
    xcb_connection_t* connection_;
};

// xwininfo ids are hexadecimal with a "0x" prefix, which stoul accepts at base 16; an empty id
// throws.
std::uint32_t id_of(const std::string& window) { return static_cast<std::uint32_t>(std::stoul(window, nullptr, 16)); }

TEST_F(EditorWindows, TheWindowTakesTheViewsSizeOrTheFallbackAndItsLimits) {
    START_DISPLAY_OR_SKIP();
    struct Case {
        const char* view;
        const char* size;
        bool fixed_hints;
    };
    // One side out of range replaces both: "fixed 20000 300" gives 640x400, not 640x300. 16384 x 1
    // lies on both ends of the range and is kept.
    const Case cases[] = {
        {"fixed 300 200", "300x200", true},   {"resizable 300 200", "300x200", false},
        {"fixed 0 0", "640x400", true},        {"fixed -30 -20", "640x400", true},
        {"fixed 20000 300", "640x400", true},  {"fixed 16384 1", "16384x1", true},
    };
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_gain());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        make_views(c.view);
        EXPECT_EQ(host.show("Gain"), done());
        const std::string window = the_window();
        EXPECT_EQ(size_of(window), c.size);
        const std::string hints = property(window, "WM_NORMAL_HINTS");
        std::string sides = c.size;
        // xprop words the limits as "300 by 200" where the window size is "300x200".
        sides.replace(sides.find('x'), 1, " by ");
        if (c.fixed_hints) {
            EXPECT_NE(hints.find("program specified minimum size: " + sides), std::string::npos) << hints;
            EXPECT_NE(hints.find("program specified maximum size: " + sides), std::string::npos) << hints;
        } else {
            // A resizable window has all-zero hints, so xprop prints only the property's header
            // line.
            EXPECT_EQ(hints, "WM_NORMAL_HINTS(WM_SIZE_HINTS):\n");
        }
        // Hidden before the next case, so the next show makes a new view that reads the next line
        // of view.txt, and the_window finds only one window.
        EXPECT_EQ(host.ask(Request{Request::HideWindow{}}), done());
    }
}

TEST_F(EditorWindows, TitleTransientAndScaleAreSetOnceAndOnlyWhenTheyFit) {
    START_DISPLAY_OR_SKIP();
    struct Case {
        double scale;
        std::optional<std::uint64_t> above;
        const char* transient;  // what xprop says of WM_TRANSIENT_FOR
        const char* scale_note;
    };
    // 1 << 32 does not fit a 32-bit X window id, so no WM_TRANSIENT_FOR is written; a scale of 0
    // or below is never passed to the view.
    const Case cases[] = {
        {2.0, 77, "WM_TRANSIENT_FOR(WINDOW): window id # 0x4d\n", "view scale 2"},
        {0.0, std::uint64_t{1} << 32, "WM_TRANSIENT_FOR:  not found.\n", nullptr},
        {-1.0, std::nullopt, "WM_TRANSIENT_FOR:  not found.\n", nullptr},
    };
    make_views("fixed 300 200");
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_gain());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // The journal is emptied so the counts below cover only this case.
        std::remove(journal_path().c_str());
        EXPECT_EQ(host.show("Gain \xc3\xa9", c.scale, c.above), done());
        const std::string window = the_window();
        EXPECT_EQ(property(window, "WM_TRANSIENT_FOR"), c.transient);
        EXPECT_EQ(property(window, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"Gain \xc3\xa9\"\n");
        const auto noted = journal();
        const auto scaled = std::count_if(noted.begin(), noted.end(),
                                          [](const std::string& line) { return line.starts_with("view scale"); });
        // A scale is noted exactly once per shown view, and only when one is passed.
        EXPECT_EQ(scaled, c.scale_note ? 1 : 0);
        if (c.scale_note) {
            EXPECT_EQ(count_in_journal(c.scale_note), 1u);
        }

        // Shown again with another title: nothing changes.
        EXPECT_EQ(host.show("Other", 3.0), done());
        EXPECT_EQ(top_level_windows().size(), 1u);
        EXPECT_EQ(property(window, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"Gain \xc3\xa9\"\n");
        // The second show reused the open window: the view was attached only once and the title
        // and scale were left as they were.
        EXPECT_EQ(count_in_journal("view attached to a window"), 1u);
        EXPECT_EQ(host.ask(Request{Request::HideWindow{}}), done());
    }
}

TEST_F(EditorWindows, ATitleWithANulGoesIntoBothNamesAsItIs) {
    START_DISPLAY_OR_SKIP();
    make_views("fixed 300 200");
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_gain());
    // The length keeps the NUL and the "B" after it, which a C string would cut off.
    EXPECT_EQ(host.show(std::string("A\0B", 3)), done());
    const std::string window = the_window();
    // xprop shows a NUL in a text property as the end of one list item.
    EXPECT_EQ(property(window, "WM_NAME"), "WM_NAME(STRING) = \"A\\000\", \"B\"\n");
    EXPECT_EQ(property(window, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"A\", \"B\"\n");
}

TEST_F(EditorWindows, TheViewsResizeRequestAndThePersonsResizeReachWindowAndView) {
    START_DISPLAY_OR_SKIP();
    // The view asks to become 20000 x 300 once it is shown.
    make_views("resizable 300 200 ask 20000 300");
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_gain());
    EXPECT_EQ(host.show("Gain"), done());
    const std::string window = the_window();
    // The view hears what it asked; the window cannot be that wide.
    EXPECT_TRUE(journal_gets("view size 0 0 20000 300"));
    EXPECT_TRUE(becomes(window, "640x400"));

    Person person(xvfb_->display());
    person.resize(id_of(window), 500, 400);
    // The person asked for 500 x 400; the view's answer narrows it to 480, and the window follows.
    EXPECT_TRUE(journal_gets("view size 0 0 480 400"));
    EXPECT_TRUE(becomes(window, "480x400"));
    // The echo of the narrowing finds 480 x 400 current: no second onSize.
    std::this_thread::sleep_for(50ms);
    const auto lines = journal();
    // Two onSize calls in all: one for the view's own request and one for the person's resize.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("view size"); }),
              2);
}

TEST_F(EditorWindows, AFixedWindowIgnoresThePersonsResize) {
    START_DISPLAY_OR_SKIP();
    make_views("fixed 300 200");
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_gain());
    EXPECT_EQ(host.show("Gain"), done());
    const std::string window = the_window();
    Person person(xvfb_->display());
    person.resize(id_of(window), 500, 400);
    // Nothing enforces the fixed size hints on this server, so the window does take 500 x 400; the
    // point is that the view is never told.
    EXPECT_TRUE(becomes(window, "500x400"));
    std::this_thread::sleep_for(50ms);
    const auto lines = journal();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("view size"); }),
              0);
}

TEST_F(EditorWindows, ThePersonsCloseRemovesTheViewAndTellsTheStudio) {
    START_DISPLAY_OR_SKIP();
    make_views("fixed 300 200");
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_gain());
    EXPECT_EQ(host.show("Gain"), done());
    const std::string window = the_window();

    Person person(xvfb_->display());
    person.close(id_of(window));
    // WindowClosed comes unasked, so it is read with next_reply instead of ask.
    EXPECT_EQ(host.next_reply(), Reply{Reply::WindowClosed{}});
    // By the time window-closed is written the view is gone with its window.
    const auto lines = journal();
    // At most the last three lines; min keeps a shorter journal from running past its start.
    const std::vector<std::string> tail(lines.end() - std::min<std::size_t>(lines.size(), 3), lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"view removed", "view frame cleared", "view released"}));
    EXPECT_TRUE(top_level_windows().empty());
    // A hide after the person's close still answers Done with nothing open.
    EXPECT_EQ(host.ask(Request{Request::HideWindow{}}), done());
    EXPECT_EQ(host.show("Gain"), done()) << "shown anew";
    EXPECT_EQ(top_level_windows().size(), 1u);
}

// A CLAP plug-in's own floating window that the plug-in takes off the
// screen at the desktop's close, without reporting it closed: the host
// sees it go, lets the plug-in's window go and tells the studio. A window
// minimised by a window manager stays.
TEST_F(EditorWindows, AClapWindowThePluginTakesOffTheScreenIsClosed) {
    START_DISPLAY_OR_SKIP();
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_clap("org.morvalet.test.own-window"));
    EXPECT_EQ(host.show("Own"), done());
    // The plug-in makes its own window, which may appear after Done, so the count is polled.
    EXPECT_TRUE(base::testing::eventually([&] { return top_level_windows().size() == 1; }));
    const std::string window = the_window();
    Person person(xvfb_->display());
    person.close(id_of(window));
    EXPECT_EQ(host.next_reply(), Reply{Reply::WindowClosed{}});
    EXPECT_EQ(count_in_journal("gui-taken-off own-window"), 1u);
    EXPECT_EQ(count_in_journal("gui-destroy own-window"), 1u);
    // No hide was sent to the plug-in: its window went without one, and the host only destroyed
    // it.
    EXPECT_EQ(count_in_journal("gui-hide own-window"), 0u);
    EXPECT_TRUE(top_level_windows().empty());

    // Shown anew, then minimised: nothing is said, and a hide is answered.
    EXPECT_EQ(host.show("Own"), done());
    EXPECT_TRUE(base::testing::eventually([&] { return top_level_windows().size() == 1; }));
    person.minimise(id_of(the_window()));
    // Gives the host time to react to the unmapping; had it taken the window as closed, the
    // WindowClosed it wrote would be read by the next ask in place of Done.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(host.ask(Request{Request::HideWindow{}}), done());
    // One destroy for the close and one for this hide, against two creates for the two shows.
    EXPECT_EQ(count_in_journal("gui-destroy own-window"), 2u);
    EXPECT_EQ(count_in_journal("gui-create own-window"), 2u);
}

TEST_F(EditorWindows, TheViewsTimersAndDescriptorsAreServedAndTheWindowClosesBeforeThePlugin) {
    START_DISPLAY_OR_SKIP();
    // "loop" has the view register a timer and a descriptor with the frame's run loop.
    make_views("fixed 300 200 loop");
    {
        // Leaving this scope quits the host with the window still open and waits for it to end.
        HostSession host(region_->path());
        ASSERT_TRUE(host.load_gain());
        EXPECT_EQ(host.show("Gain"), done());
        EXPECT_TRUE(journal_gets("view timer"));
        EXPECT_TRUE(journal_gets("view descriptor"));
        // Ended with the window open.
    }
    const auto lines = journal();
    // A second call would show that a timer unregistered from inside its own callback was called
    // again.
    EXPECT_EQ(count_in_journal("view timer"), 1u) << "unregistered from inside its call";
    const auto removed = std::find(lines.begin(), lines.end(), "view removed");
    const auto released = std::find(lines.begin(), lines.end(), "view released");
    const auto terminated = std::find(lines.begin(), lines.end(), "controller terminate");
    ASSERT_NE(terminated, lines.end());
    // The view is removed and released before the controller is terminated.
    EXPECT_LT(removed, released);
    EXPECT_LT(released, terminated);
}

TEST_F(EditorWindows, HidingClosesTheWindowAndAFailedShowLeavesNothing) {
    START_DISPLAY_OR_SKIP();
    make_views("fixed 300 200");
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_gain());
    // A hide with no window open is answered Done as well.
    EXPECT_EQ(host.ask(Request{Request::HideWindow{}}), done()) << "nothing shown yet";
    EXPECT_EQ(host.show("Gain"), done());
    EXPECT_EQ(host.ask(Request{Request::HideWindow{}}), done());
    EXPECT_TRUE(top_level_windows().empty());
    EXPECT_EQ(count_in_journal("view removed"), 1u);
    EXPECT_EQ(count_in_journal("view released"), 1u);

    struct Case {
        const char* view;
        const char* reason;
    };
    // An empty view.txt means the plug-in makes no view at all.
    const Case cases[] = {
        {"", "The plugin has no window of its own."},
        {"no-x11 300 200", "The plugin cannot draw its window on this system."},
        {"refusing 300 200", "The plugin would not draw into its window."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        std::remove(journal_path().c_str());
        make_views(c.view);
        EXPECT_EQ(host.show("Gain"), failed(c.reason));
        EXPECT_TRUE(top_level_windows().empty());
        // Only where a view was made: it is released but never removed, since it was never
        // attached.
        if (*c.view) {
            EXPECT_EQ(count_in_journal("view released"), 1u);
            EXPECT_EQ(count_in_journal("view removed"), 0u);
        }
    }
}

TEST_F(EditorWindows, WithoutADisplayTheShowFailsWithTheDisplaysReason) {
    // Needs no server: one display is not named, the other has none.
    make_views("fixed 300 200");
    struct Case {
        const char* display;
        const char* why;
    };
    // Nothing is expected to listen on display 9731.
    const Case cases[] = {
        {nullptr, "no display is named, or its name cannot be read"},
        {":9731", "the display cannot be reached or refused the connection"},
    };
    for (const Case& c : cases) {
        // Set before the HostSession so the host inherits it.
        if (c.display) ::setenv("DISPLAY", c.display, 1);
        else ::unsetenv("DISPLAY");
        HostSession host(region_->path());
        ASSERT_TRUE(host.load_gain());
        EXPECT_EQ(host.show("Gain"),
                  failed(std::string("The plugin's window could not be made on this display: ") + c.why + "."));
        // On a display failure the view that was made is still released.
        EXPECT_EQ(count_in_journal("view released"), 1u) << "the view is let go";
        std::remove(journal_path().c_str());
    }
}

TEST_F(EditorWindows, AScreenTheDisplayLacksIsNamedSo) {
    START_DISPLAY_OR_SKIP();
    ::setenv("DISPLAY", (xvfb_->display() + ".5").c_str(), 1);
    make_views("fixed 300 200");
    HostSession host(region_->path());
    ASSERT_TRUE(host.load_gain());
    EXPECT_EQ(host.show("Gain"),
              failed("The plugin's window could not be made on this display: the display has no such screen."));
    EXPECT_TRUE(top_level_windows().empty());
}

TEST(DisplayFailureTexts, NoSuchScreenKeepsItsOwnWords) {
    // The invalid-screen code has its own text, distinct from the general connection error's.
    EXPECT_STREQ(display_failure_text(XCB_CONN_CLOSED_INVALID_SCREEN), "the display has no such screen");
    EXPECT_STREQ(display_failure_text(XCB_CONN_ERROR), "the display cannot be reached or refused the connection");
}

}  // namespace editor_window_test
}  // namespace morvalet::plugin_host
