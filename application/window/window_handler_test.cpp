/*
 * Drives a WindowHandler through HandlerFixture and checks what the fake loop, the fake window and
 * the studio record afterwards. Each test builds a fixture, may adjust the fakes' settings, window
 * or environment first, then calls start(); only after that are studio_ui and its studio there to
 * reach. Events go in through f.event, passes through f.pass, and time moves only when a test adds
 * to f.clock, so every interval below is exact. The window's call log, redraw count and cursors,
 * the loop's flow and wake count, and the studio's status lines are what the tests read back.
 */
#include "application/window/window_handler.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "application/key_bindings.hpp"
#include "application/shell/studio_views.hpp"
#include "application/shell/views_host.hpp"
#include "application/window/studio_window_services.hpp"
#include "application/window/waiting.hpp"
#include "application/window/window_loop_fakes_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"

namespace window_handler_test {

using morvalet::window::testing::HandlerFixture;
using namespace std::chrono_literals;
namespace shell = morvalet::window_shell;
namespace views = morvalet::views;

// A dialog that notes every pointer input, key and text it is given and
// queues `on_press` at each primary press.
struct RecordingDialog final : views::Dialog {
    // Every pointer input in arrival order, moves included; tests read the press as the
    // second-to-last entry after a move, press and release.
    std::vector<views::PointerEvent> pointers;
    std::vector<views::KeyEvent> keys;
    std::vector<std::string> texts;
    // Queued again at every primary press, so a test can make one click ask for window or close
    // requests.
    std::vector<morvalet::studio::Action> on_press;
    void draw(const views::ViewModel&, morvalet::render::Painter&, morvalet::render::Rect) override {}
    // Only PointerKind::Press queues the actions; a secondary press or a release is recorded but
    // queues nothing.
    void pointer(const views::ViewModel&, const views::PointerEvent& event, morvalet::render::Rect,
                 views::Actions& actions) override {
        pointers.push_back(event);
        if (event.kind == views::PointerKind::Press)
            for (const auto& action : on_press) actions.push_back(action);
    }
    // Records the key and returns false, so the dialog does not claim it; the shortcut test relies
    // on the command still running.
    bool key(const views::ViewModel&, const views::KeyEvent& event, views::Actions&) override {
        keys.push_back(event);
        return false;
    }
    // Returns true for every text, claiming it, so the tests can see exactly which typed text
    // reached the interface.
    bool ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) override {
        texts.push_back(input.text);
        return true;
    }
    // Takes the whole content rectangle it is given.
    morvalet::render::Rect place(morvalet::render::Rect content) override { return content; }
};

// Needs start() first, since studio_ui must exist; the returned reference stays valid while the
// interface's dialog slot holds the object.
RecordingDialog& open_dialog(HandlerFixture& f) {
    auto dialog = std::make_unique<RecordingDialog>();
    auto& kept = *dialog;
    f.handler.studio_ui->dialog = std::move(dialog);
    return kept;
}

// Builds a character key; leave `text` empty for a release, which types nothing.
shell::KeyboardInput key_press(std::string logical, std::string physical, std::optional<std::string> text = {},
                               bool repeat = false) {
    shell::KeyboardInput key;
    key.logical = std::move(logical);
    key.logical_is_character = true;
    key.physical = std::move(physical);
    key.repeat = repeat;
    key.text = std::move(text);
    return key;
}

// Counts exact matches only, so a status line with extra words does not count.
std::size_t count_of(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::ranges::count(lines, line));
}

// Lets the studio's start-up jobs answer, so that passes after it are quiet.
void settle(HandlerFixture& f) {
    // Runs passes until the studio's start-up jobs are done, then one more so their results are
    // handled before the test measures redraws or waits.
    morvalet::studio::testing::collect_until_done(*f.handler.studio_ui->studio, [&] { f.pass(); });
    f.pass();
}

}  // namespace window_handler_test

// f.start() already resumed the loop once; resuming again must neither make a second window nor
// replace the studio interface.
TEST(WindowHandlerStart, MakesOneWindowAndStudioHoweverOftenTheLoopResumes) {
    using window_handler_test::HandlerFixture;
    HandlerFixture f;
    f.start();
    auto* first = f.handler.studio_ui.get();
    f.handler.resumed(f.loop);
    EXPECT_EQ(f.loop.windows_made, 1);
    EXPECT_EQ(f.handler.studio_ui.get(), first) << "the studio is not opened twice";
    // The window's first call is allowing IME input, before any other window request.
    EXPECT_EQ(f.window().calls.front(), "ime allowed");
    EXPECT_FALSE(f.loop.exited);
    EXPECT_EQ(f.handler.failure, std::nullopt);
    const auto attributes = morvalet::window::studio_window_attributes();
    EXPECT_EQ(attributes.title, "Morvalet");
    EXPECT_FALSE(attributes.visible) << "shown by its first frame";
    EXPECT_EQ(attributes.logical_width, 1600);
    EXPECT_EQ(attributes.logical_height, 1000);
    EXPECT_EQ(attributes.general_name, "org.morvalet.Morvalet") << "the X11 class and the Wayland app id";
    EXPECT_EQ(attributes.instance_name, "morvalet");
}

// Neither case calls f.start(), so the environment must be copied in by hand before the first
// resume.
TEST(WindowHandlerStart, FailuresEndTheLoopWithTheirText) {
    using window_handler_test::HandlerFixture;
    {
        HandlerFixture f;
        f.loop.window_failure = "DISPLAY is not set";
        f.handler.start_request.environment = f.studio.environment();
        f.handler.resumed(f.loop);
        // A window failure's text gets the "no window: " prefix; the home's failure below keeps
        // its own text unchanged.
        EXPECT_EQ(f.handler.failure, "no window: DISPLAY is not set");
        EXPECT_TRUE(f.loop.exited);
        EXPECT_EQ(f.handler.studio_ui, nullptr);
    }
    {
        HandlerFixture f;
        f.studio.home_services.failure = "the home folder is a file";
        f.handler.start_request.environment = f.studio.environment();
        f.handler.resumed(f.loop);
        EXPECT_EQ(f.handler.failure, "the home folder is a file");
        EXPECT_TRUE(f.loop.exited);
    }
}

// A first start chooses the scale from the monitor, saves it in the settings and applies it to the
// studio.
TEST(WindowHandlerStart, FirstStartChoosesTheScaleFromTheMonitor) {
    using window_handler_test::HandlerFixture;
    struct Case {
        std::optional<morvalet::window_shell::Monitor> monitor;
        std::optional<float> chosen;
    };
    // 3300 physical px at 1.5 is 2200 logical px and gives 1.1; 3299 is about 2199.3 logical px
    // and gives 1.0. Without a monitor nothing is saved.
    const std::vector<Case> cases{
        {morvalet::window_shell::Monitor{3300, 1800, 1.5}, 1.1f},  // 2200 logical pixels
        {morvalet::window_shell::Monitor{3299, 1800, 1.5}, 1.0f},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        HandlerFixture f;
        f.handler.first_start = true;
        f.window().monitor = c.monitor;
        f.start();
        const auto& saved = f.studio.home_services.saved_settings;
        if (!c.chosen) {
            EXPECT_TRUE(saved.empty());
            continue;
        }
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(saved.front().interface_scale, *c.chosen);
        EXPECT_EQ(f.handler.studio_ui->studio->settings.interface_scale, *c.chosen);
    }
}

// Settings of 1.15, 0.9 and 1.5 are used as given; 1.17, 1.55 and 0.85 fall back to 1.0. The
// window's scale of 2 stays apart from the interface scale.
TEST(WindowHandlerScale, OnlyASettingOnTheStepsCounts) {
    using window_handler_test::HandlerFixture;
    struct Case {
        float setting;
        float used;
    };
    for (const Case c : {Case{1.17f, 1.0f}, Case{1.15f, 1.15f}, Case{0.9f, 0.9f}, Case{1.5f, 1.5f},
                         Case{1.55f, 1.0f}, Case{0.85f, 1.0f}}) {
        HandlerFixture f;
        f.studio.settings.interface_scale = c.setting;
        f.window().scale = 2.0;
        f.start();
        f.event(morvalet::window_shell::Resized{{1600, 1000}});
        const auto& ui = *f.handler.studio_ui;
        EXPECT_FLOAT_EQ(ui.interface_scale, c.used) << c.setting;
        EXPECT_FLOAT_EQ(ui.scale, 2.0f);
        // The logical width divides the physical width by both scales: at 1.15, 1600 / (2 × 1.15)
        // ≈ 695.65.
        EXPECT_NEAR(ui.window.width, 1600 / (2.0 * c.used), 1e-3) << c.setting;
    }
}

// A save failure at leaving refuses the first close and puts the failure's text on the status
// line.
TEST(WindowHandlerClose, ARefusedCloseKeepsTheWindowUntilTheNextRequest) {
    using window_handler_test::HandlerFixture;
    HandlerFixture f;
    f.studio.home_services.leave_failure = "the disk is full";
    f.start();
    f.event(morvalet::window_shell::CloseRequested{});
    EXPECT_FALSE(f.loop.exited);
    ASSERT_FALSE(f.status().empty());
    EXPECT_NE(f.status().back().find("the disk is full"), std::string::npos) << f.status().back();
    // Moves after the refusal may draw but must never end the loop; only a second close request
    // does.
    const int redraws = f.window().redraws;
    f.event(morvalet::window_shell::PointerMoved{{400, 300}});
    f.event(morvalet::window_shell::PointerMoved{{410, 300}});
    EXPECT_FALSE(f.loop.exited) << "pointer moves do not close";
    EXPECT_GE(f.window().redraws, redraws);
    f.event(morvalet::window_shell::CloseRequested{});
    EXPECT_TRUE(f.loop.exited) << "the second request leaves without saving";
}

// One pass reads the shared close flag, clears it and ends the loop.
TEST(WindowHandlerClose, ASignalAndTheInterfacesButtonCloseToo) {
    using window_handler_test::HandlerFixture;
    {
        HandlerFixture f;
        f.start();
        f.handler.close_signal->store(true);
        f.pass();
        EXPECT_TRUE(f.loop.exited);
        EXPECT_FALSE(f.handler.close_signal->load()) << "read and cleared";
    }
    {
        HandlerFixture f;
        f.start();
        auto& dialog = window_handler_test::open_dialog(f);
        // The dialog queues a Window{3} request at its press; carrying it out ends the loop at
        // once and leaves close_requested unset.
        dialog.on_press = {morvalet::studio::Action{morvalet::studio::Action::Window{3}}};
        f.event(morvalet::window_shell::PointerMoved{{400, 300}});
        f.event(morvalet::window_shell::MouseInput{morvalet::window_shell::MouseButton::Left, true});
        EXPECT_TRUE(f.loop.exited);
        EXPECT_FALSE(f.handler.close_requested);
    }
}

// Two hand-over notes come from the instance folder before start. With no project open, the start
// screen answers a drop with one status line.
TEST(WindowHandlerPass, HandedOverNotesReachTheDropInOneList) {
    using window_handler_test::HandlerFixture;
    HandlerFixture f;
    f.studio.with_project = false;  // the start screen takes only projects
    f.handler.instance_folder = f.studio.folder / "instance";
    std::filesystem::create_directories(*f.handler.instance_folder);
    std::ofstream(*f.handler.instance_folder / "1.note") << R"({"project": "/nowhere/first.txt"})";
    std::ofstream(*f.handler.instance_folder / "2.note") << R"({"project": "/nowhere/second.txt", "link": null})";
    f.start();
    const std::string needs_project = f.handler.studio_ui->studio->format("start-drop-needs-project");
    f.pass();
    // Both notes' projects must reach the drop as one list, or the message would appear twice.
    EXPECT_EQ(window_handler_test::count_of(f.status(), needs_project), 1u)
        << "two drops would each have said so";
    // A note also makes the handler ask for focus; after the pass each note is read and deleted,
    // and nothing is left waiting in dropped_files.
    EXPECT_NE(std::ranges::find(f.window().calls, "focus"), f.window().calls.end());
    EXPECT_TRUE(std::filesystem::is_empty(*f.handler.instance_folder)) << "each note is read once";
    EXPECT_TRUE(f.handler.dropped_files.empty());
}

// File drops are only collected by the event; nothing reaches the studio until the next pass hands
// both on as one drop.
TEST(WindowHandlerPass, DroppedFilesWaitForTheNextPass) {
    using window_handler_test::HandlerFixture;
    HandlerFixture f;
    f.studio.with_project = false;
    f.start();
    const std::string needs_project = f.handler.studio_ui->studio->format("start-drop-needs-project");
    f.event(morvalet::window_shell::FileDropped{"/nowhere/a.wav"});
    f.event(morvalet::window_shell::FileDropped{"/nowhere/b.wav"});
    EXPECT_EQ(window_handler_test::count_of(f.status(), needs_project), 0u);
    f.pass();
    EXPECT_EQ(window_handler_test::count_of(f.status(), needs_project), 1u);
}

// With technical details on, a pass draws a frame when 250 ms have passed since the last forced
// one, and the loop waits until the next one is due.
TEST(WindowHandlerPass, TechnicalDetailsForceAFrameEvery250Milliseconds) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.studio.with_project = false;
    f.studio.settings.technical_details = true;
    f.start();
    settle(f);
    // Settled, then 300 ms later: due, so one frame is drawn and the wait ends at now + 250 ms.
    f.clock += 300ms;
    int before = f.window().redraws;
    f.pass();
    EXPECT_EQ(f.window().redraws, before + 1) << "due: a frame is forced";
    EXPECT_EQ(f.loop.flow, morvalet::window_shell::ControlFlow::WaitUntil);
    EXPECT_EQ(f.loop.until, f.clock + 250ms);
    const auto forced_at = f.clock;
    // 100 ms after the forced frame nothing is drawn, and the deadline stays at forced_at + 250 ms
    // rather than moving with the clock.
    f.clock += 100ms;
    before = f.window().redraws;
    f.pass();
    EXPECT_EQ(f.window().redraws, before) << "not due yet";
    EXPECT_EQ(f.loop.until, forced_at + 250ms);
    // 100 + 150 = 250 ms after the forced frame: due again, one more frame.
    f.clock += 150ms;
    f.pass();
    EXPECT_EQ(f.window().redraws, before + 1);
}

// With nothing to do after settling, even 5 s later the loop waits for the next event without a
// deadline and draws nothing.
TEST(WindowHandlerPass, AQuietStartScreenWaitsForTheNextEvent) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.studio.with_project = false;
    f.start();
    settle(f);
    const int before = f.window().redraws;
    f.clock += 5s;
    f.pass();
    EXPECT_EQ(f.loop.flow, morvalet::window_shell::ControlFlow::Wait);
    EXPECT_EQ(f.window().redraws, before);
}

// With the second modifier flag set, a Cyrillic key on the physical key of undo's binding must run
// undo, as if the Latin letter had been pressed.
TEST(WindowHandlerKeys, ControlOnANonLatinLayoutRunsTheLatinShortcutAndTypesNothing) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    auto& ui = *f.handler.studio_ui;
    ui.studio->key_bindings = morvalet::application::default_key_bindings();
    auto& dialog = open_dialog(f);
    const auto undo = morvalet::application::shortcut_for(ui.studio->key_bindings, "history.undo");
    ASSERT_TRUE(undo && undo->primary && !undo->shift);

    // Only the second flag is set; the undo binding needs the primary modifier and no shift.
    f.event(morvalet::window_shell::ModifiersChanged{false, true, false, false});
    f.event(key_press("я", undo->code, "я"));
    ASSERT_EQ(dialog.keys.size(), 1u);
    // The dialog gets the key of the physical code's last letter in lower case; a code ending in
    // an upper-case letter gives that letter's lower-case form.
    EXPECT_EQ(dialog.keys[0].key, morvalet::views::key_for_character(
                                      static_cast<char32_t>(undo->code.back() - 'A' + 'a')));
    EXPECT_TRUE(dialog.keys[0].primary);
    EXPECT_TRUE(dialog.texts.empty()) << "text typed with control is not inserted";
    // Undo is not built, so its running shows as one "not built" status line.
    const std::string not_built = ui.studio->format("status-not-built", {{"name", std::string("history.undo")}});
    EXPECT_EQ(count_of(f.status(), not_built), 1u) << "the command ran through the table";

    // A repeat of the held key runs undo a second time.
    f.event(key_press("я", undo->code, "я", true));
    EXPECT_EQ(count_of(f.status(), not_built), 2u) << "held, undo repeats";

    // All modifiers released; the transport toggle runs on the first press only, not on its two
    // repeats.
    f.event(morvalet::window_shell::ModifiersChanged{});
    const auto toggle = morvalet::application::shortcut_for(ui.studio->key_bindings, "transport.toggle");
    ASSERT_TRUE(toggle);
    auto space = key_press(" ", toggle->code, " ");
    f.event(space);
    space.repeat = true;
    f.event(space);
    f.event(space);
    EXPECT_EQ(count_of(f.studio.window_services.calls, "studio transport.toggle"), 1u) << "other commands run once";

    f.event(key_press("a", "KeyA", "a"));
    // Without modifiers every space, repeats included, and the "a" arrive as text; the Cyrillic
    // letter typed with the modifier never does.
    EXPECT_EQ(dialog.texts, (std::vector<std::string>{" ", " ", " ", "a"}));
}

// A view that captures raw keys gets both the press and the release before shortcuts are looked
// at, so the space never toggles the transport.
TEST(WindowHandlerKeys, ARawCaptureTakesTheKeyBeforeShortcuts) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    auto& ui = *f.handler.studio_ui;
    ui.studio->key_bindings = morvalet::application::default_key_bindings();
    morvalet::studio::testing::FakeView* view = nullptr;
    {
        // The two flags are passed as the fake view's constructor takes them; its log is shared so
        // the test can read what it received.
        auto made = std::make_unique<morvalet::studio::testing::FakeView>(
            std::make_shared<std::vector<std::string>>(), "capture", true, true);
        view = made.get();
        ui.views["capture"] = std::move(made);
    }
    f.event(key_press(" ", "Space", " "));
    shell::KeyboardInput release = key_press(" ", "Space");
    release.pressed = false;
    f.event(release);
    EXPECT_EQ(*view->log, (std::vector<std::string>{"capture key Space", "capture key Space"}));
    EXPECT_EQ(count_of(f.studio.window_services.calls, "studio transport.toggle"), 0u);
}

// A press counts as a further click when it is made less than 400 ms after the last and less than
// 4 px away on each axis; otherwise counting starts at 1.
TEST(WindowHandlerPointer, ClicksCountWithin399MillisecondsAndFourPixels) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    auto& dialog = open_dialog(f);
    const auto click = [&](double x, double y) {
        f.event(shell::PointerMoved{{x, y}});
        f.event(shell::MouseInput{shell::MouseButton::Left, true});
        f.event(shell::MouseInput{shell::MouseButton::Left, false});
        return dialog.pointers[dialog.pointers.size() - 2].clicks;
    };
    EXPECT_EQ(click(500, 500), 1);
    f.clock += 399ms;
    // 399 ms later and 3.5 px off on both axes: a double click.
    EXPECT_EQ(click(503.5, 496.5), 2);
    f.clock += 100ms;
    EXPECT_EQ(click(503.5, 496.5), 3) << "a quick third click";
    f.clock += 400ms;
    // 400 ms after the previous click: too late, the count goes back to 1.
    EXPECT_EQ(click(503.5, 496.5), 1) << "400 ms is too late";
    f.clock += 10ms;
    // 507.5 is 4 px from 503.5, which is already too far.
    EXPECT_EQ(click(507.5, 496.5), 1) << "4 pixels is too far";
    std::uint8_t last = 0;
    // 300 clicks 1 ms apart would count to 301; the count saturates at 255 instead of wrapping in
    // its uint8_t.
    for (int i = 0; i < 300; ++i) {
        f.clock += 1ms;
        last = click(507.5, 496.5);
    }
    EXPECT_EQ(last, 255) << "the count stops at 255";
}

// At scale 2 the press carries its own physical position, 800 × 600, which becomes 400 × 300
// logical.
TEST(WindowHandlerPointer, APressWithoutAMotionBeforeItLandsWhereItWasMade) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.window().scale = 2.0;
    f.start();
    auto& dialog = open_dialog(f);
    // The window appeared under the pointer: no motion came, the press says
    // where the pointer is.
    f.event(shell::MouseInput{shell::MouseButton::Left, true, std::nullopt, shell::PhysicalPosition{800, 600}});
    f.event(shell::MouseInput{shell::MouseButton::Left, false, std::nullopt, shell::PhysicalPosition{800, 600}});
    // Because no move came first, the handler sends a move to the press's place ahead of the
    // press, so the views see the pointer arrive there.
    ASSERT_EQ(dialog.pointers.size(), 3u);
    EXPECT_EQ(dialog.pointers[0].kind, views::PointerKind::Move) << "the pointer arrives first";
    EXPECT_EQ(dialog.pointers[1].kind, views::PointerKind::Press);
    EXPECT_EQ(dialog.pointers[2].kind, views::PointerKind::Release);
    for (const auto& input : dialog.pointers) {
        EXPECT_FLOAT_EQ(input.x, 400) << "logical pixels";
        EXPECT_FLOAT_EQ(input.y, 300);
    }
    EXPECT_EQ(dialog.pointers[1].clicks, 1);

    // A press at the place the last motion told adds no move.
    f.event(shell::PointerMoved{{900, 700}});
    const std::size_t before = dialog.pointers.size();
    // After a move to the same place, the press adds no move; a right press arrives as a secondary
    // press.
    f.event(shell::MouseInput{shell::MouseButton::Right, true, std::nullopt, shell::PhysicalPosition{900, 700}});
    ASSERT_EQ(dialog.pointers.size(), before + 1);
    EXPECT_EQ(dialog.pointers.back().kind, views::PointerKind::SecondaryPress);
}

// Inputs that carry the time they were made in ms are counted by that time, not by when the
// handler gets them.
TEST(WindowHandlerPointer, StampedClicksCountByWhenTheyWereMade) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    auto& dialog = open_dialog(f);
    const auto click = [&](std::uint32_t made_ms) {
        f.event(shell::PointerMoved{{500, 500}, made_ms});
        f.event(shell::MouseInput{shell::MouseButton::Left, true, made_ms});
        f.event(shell::MouseInput{shell::MouseButton::Left, false, made_ms + 10});
        return dialog.pointers[dialog.pointers.size() - 2].clicks;
    };
    EXPECT_EQ(click(70'000), 1);
    f.clock += 600ms;  // a slow frame: the second press is handled late
    // 70,080 − 70,000 = 80 ms apart, a double click, although the clock says 600 ms passed.
    EXPECT_EQ(click(70'080), 2) << "made 80 ms after the first";
    f.clock += 100ms;
    // 70,580 − 70,080 = 500 ms, too late for a double click, although only 100 ms of handling time
    // passed.
    EXPECT_EQ(click(70'580), 1) << "made 500 ms after the second, though handled 100 ms after it";
}

// At scale 2 the physical 1600 × 1000 is 800 × 500 in window units; a primary press near an edge
// starts a resize there and the views never see the press.
TEST(WindowHandlerPointer, APressOnAnEdgeResizesAndNeverReachesTheViews) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.window().scale = 2.0;  // 800 × 500 in window units
    f.start();
    auto& dialog = open_dialog(f);
    // Physical x 6 is 3 logical px from the left edge: the West edge, with its cursor.
    f.event(shell::PointerMoved{{6, 600}});
    f.event(shell::MouseInput{shell::MouseButton::Left, true});
    EXPECT_EQ(f.window().resizes, (std::vector<shell::ResizeEdge>{shell::ResizeEdge::West}));
    EXPECT_EQ(f.window().cursors.back(), shell::CursorShape::ResizeWest);
    EXPECT_TRUE(std::ranges::none_of(dialog.pointers, [](const auto& p) { return p.kind == views::PointerKind::Press; }));

    f.event(shell::MouseInput{shell::MouseButton::Left, false});
    // 1596 × 994 is near the bottom right corner, so the resize goes South-East.
    f.event(shell::PointerMoved{{1596, 994}});
    f.event(shell::MouseInput{shell::MouseButton::Left, true});
    EXPECT_EQ(f.window().resizes.back(), shell::ResizeEdge::SouthEast);

    // A maximised window has no edges: the same press now reaches the dialog at 3 logical px with
    // the default cursor, and no resize is added.
    f.window().maximized = true;
    f.event(shell::MouseInput{shell::MouseButton::Left, false});
    f.event(shell::PointerMoved{{6, 600}});
    f.event(shell::MouseInput{shell::MouseButton::Left, true});
    EXPECT_EQ(f.window().resizes.size(), 2u) << "a maximised window has no edges";
    EXPECT_EQ(dialog.pointers.back().kind, views::PointerKind::Press);
    EXPECT_FLOAT_EQ(dialog.pointers.back().x, 3) << "logical pixels";
    EXPECT_EQ(f.window().cursors.back(), shell::CursorShape::Default);
}

// Wheel amounts reach the views with their sign flipped, towards the start of the content.
TEST(WindowHandlerPointer, WheelTurnsBecomeLogicalPixelsTowardsTheStart) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    auto& dialog = open_dialog(f);
    // With the first flag true each unit becomes 40 logical px: 0.5 → −20, 1 → −40.
    f.event(shell::MouseWheel{true, 0.5, 1});
    // With it false the amounts keep their size: −3 → 3, 7 → −7.
    f.event(shell::MouseWheel{false, -3, 7});
    ASSERT_EQ(dialog.pointers.size(), 2u);
    EXPECT_EQ(dialog.pointers[0].kind, views::PointerKind::Wheel);
    EXPECT_FLOAT_EQ(dialog.pointers[0].wheel_x, -20);
    EXPECT_FLOAT_EQ(dialog.pointers[0].wheel_y, -40);
    EXPECT_FLOAT_EQ(dialog.pointers[1].wheel_x, 3);
    EXPECT_FLOAT_EQ(dialog.pointers[1].wheel_y, -7);
}

// Window requests queued at one press are carried out in queue order; the same request queued
// twice gives maximise the first time and restore the second.
TEST(WindowHandlerPointer, WindowButtonsActInQueueOrder) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    auto& dialog = open_dialog(f);
    using morvalet::studio::Action;
    dialog.on_press = {Action{Action::Window{0}}, Action{Action::Window{2}}, Action{Action::Window{1}},
                       Action{Action::Window{2}}};
    f.event(shell::PointerMoved{{400, 300}});
    f.event(shell::MouseInput{shell::MouseButton::Left, true});
    EXPECT_EQ(f.window().calls, (std::vector<std::string>{"ime allowed", "move", "maximise", "minimise", "restore"}));
    EXPECT_FALSE(f.loop.exited);
}

// A pointer drag left open ends when the window loses focus: the drag is told once and the held
// flag is cleared.
TEST(WindowHandlerPointer, LosingFocusEndsADragWhoseReleaseNeverCame) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    auto& ui = *f.handler.studio_ui;
    ui.pointer_drag = morvalet::studio::PointerDrag{"timeline", 1, 1, true};
    f.event(shell::Focused{false});
    EXPECT_EQ(count_of(f.studio.window_services.calls, "drag"), 1u);
    EXPECT_FALSE(f.handler.pointer_held);
}

// Runs twice, for both ways a divider drag can lose its release: focus lost, or the pointer coming
// back with no button held.
TEST(WindowHandlerPointer, ADividerDragWhoseReleaseNeverCameGoesBackAndTheNextPressReachesThePane) {
    using namespace window_handler_test;
    for (const bool focus_lost : {true, false}) {
        HandlerFixture f;
        morvalet::shell::StudioViews views;
        morvalet::window::StudioWindowServices window_services;
        // The real studio views and window services are given before start, so dividers and panes
        // are laid out for real.
        f.adjust_environment = [&](morvalet::studio::StudioEnvironment& environment) {
            environment.views = &views;
            environment.window = &window_services;
        };
        f.start();
        f.event(shell::Resized{{1600, 1000}});
        auto& ui = *f.handler.studio_ui;
        const auto arranged = morvalet::shell::arrange(ui);
        ASSERT_FALSE(arranged.dividers.empty());
        const auto& divider = arranged.dividers.front();
        // The drag moves the divider 40 px across its split: along x for side-by-side panes, along
        // y otherwise.
        const bool across_x = divider.direction == morvalet::layout::SplitDirection::SideBySide;
        const double x = divider.grip.x + divider.grip.width / 2;
        const double y = divider.grip.y + divider.grip.height / 2;
        const auto before = ui.panes;
        f.event(shell::PointerMoved{{x, y}});
        f.event(shell::MouseInput{shell::MouseButton::Left, true});
        ASSERT_TRUE(views.host.divider_drag);
        f.event(shell::PointerMoved{{x + (across_x ? 40 : 0), y + (across_x ? 0 : 40)}});
        ASSERT_NE(ui.panes, before) << "the divider follows the held pointer";

        if (focus_lost) {
            f.event(shell::Focused{false});
        } else {
            // The release went elsewhere: the pointer comes back with no
            // button held.
            f.handler.pointer_held = false;
            f.event(shell::PointerMoved{{x + (across_x ? 80 : 0), y + (across_x ? 0 : 80)}});
        }
        EXPECT_FALSE(views.host.divider_drag) << (focus_lost ? "focus lost" : "moved unheld");
        // An unfinished divider drag is undone: the panes return to their layout before the press.
        EXPECT_EQ(ui.panes, before) << "the divider goes back where it was";

        // The press at the timeline's centre must start a pointer drag in that view, showing no
        // divider drag is left to swallow it.
        const auto timeline = morvalet::shell::content_box(ui, morvalet::shell::Content{
                                                                   morvalet::shell::Content::Kind::View, "timeline"});
        ASSERT_TRUE(timeline);
        f.event(shell::PointerMoved{{timeline->x + timeline->width / 2, timeline->y + timeline->height / 2}});
        f.event(shell::MouseInput{shell::MouseButton::Left, true});
        ASSERT_TRUE(ui.pointer_drag) << "the next press reaches the pane under it";
        EXPECT_EQ(ui.pointer_drag->view, "timeline");
        f.event(shell::MouseInput{shell::MouseButton::Left, false});
    }
}

// Losing focus tells every view once to let go of held keys; getting focus back tells none.
TEST(WindowHandlerKeys, LosingFocusLetsGoOfHeldKeysAtOnce) {
    using namespace window_handler_test;
    // Counts the times it is told to let go of what it holds.
    struct HoldingView final : views::View {
        int released = 0;
        void draw(const views::ViewModel&, morvalet::render::Painter&, morvalet::render::Rect) override {}
        void pointer(const views::ViewModel&, const views::PointerEvent&, morvalet::render::Rect,
                     views::Actions&) override {}
        void release_keys(views::Actions&) override { ++released; }
    };
    HandlerFixture f;
    f.start();
    auto& ui = *f.handler.studio_ui;
    auto made = std::make_unique<HoldingView>();
    HoldingView& view = *made;
    ui.views["holding"] = std::move(made);
    f.event(shell::Focused{false});
    EXPECT_EQ(view.released, 1);
    f.event(shell::Focused{true});
    EXPECT_EQ(view.released, 1);
}

// A move that changes nothing under the pointer draws no frame, though the dialog still receives
// it.
TEST(WindowHandlerPointer, EveryInputThatReachesTheInterfaceDrawsAndAnIdleMoveDoesNot) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    settle(f);
    auto& dialog = open_dialog(f);
    f.event(shell::PointerMoved{{400, 300}});
    int before = f.window().redraws;
    f.event(shell::PointerMoved{{410, 300}});
    EXPECT_EQ(f.window().redraws, before) << "nothing under the pointer changed";
    ASSERT_EQ(dialog.pointers.size(), 2u) << "the moves still reached the dialog";

    // Presses, releases, a secondary press, a wheel turn and the pointer leaving each draw exactly
    // one frame.
    const morvalet::window_shell::WindowEvent inputs[] = {
        shell::MouseInput{shell::MouseButton::Left, true},  shell::MouseInput{shell::MouseButton::Left, false},
        shell::MouseInput{shell::MouseButton::Right, true}, shell::MouseWheel{true, 0, 1},
        shell::PointerLeft{}};
    for (const auto& input : inputs) {
        before = f.window().redraws;
        f.event(input);
        EXPECT_EQ(f.window().redraws, before + 1) << "input " << input.index();
    }
    // A move that queues an action draws too.
    dialog.on_press.clear();
    f.event(shell::MouseInput{shell::MouseButton::Left, true});
    before = f.window().redraws;
    f.event(shell::PointerMoved{{420, 300}});
    EXPECT_EQ(f.window().redraws, before + 1) << "a move while the button is held drags";
}

// A file job's end wakes the loop through the shared wake counter; the check polls until another
// thread has done so.
TEST(WindowHandlerPass, AJobThatLeavesItsResultWakesTheLoopAndAJustOpenedProjectKeepsItBusy) {
    using namespace window_handler_test;
    HandlerFixture f;
    f.start();
    settle(f);
    auto& studio = *f.handler.studio_ui->studio;
    const int before = f.loop.wakes->load();
    // The job fails at once, which is enough for its result to be left for the loop.
    studio.start_file_job({{"process-tidying-store", {}}},
                          [](morvalet::processes::Process&) { return morvalet::studio::FileJobResult::failure("no"); });
    morvalet::base::testing::eventually([&] { return f.loop.wakes->load() != before; });
    EXPECT_GT(f.loop.wakes->load(), before) << "the job's end woke the loop";
    settle(f);

    // The pass after an opening runs its follow-up: until then the loop
    // looks again soon.
    studio.project_just_opened = true;
    EXPECT_TRUE(morvalet::window::studio_busy(studio));
    const int redraws = f.window().redraws;
    // That pass clears the flag, draws the project in exactly one frame, and leaves the studio no
    // longer busy.
    f.pass();
    EXPECT_FALSE(studio.project_just_opened);
    EXPECT_EQ(f.window().redraws, redraws + 1) << "the follow-up draws the project";
    EXPECT_FALSE(morvalet::window::studio_busy(studio));
}
