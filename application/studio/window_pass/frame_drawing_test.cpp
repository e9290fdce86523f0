// One studio frame composed into a painter that logs what reaches it, with
// views, bars and widgets that log where they were asked to draw.
#include "application/studio/window_pass/frame_drawing.hpp"

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "render/painter.hpp"
#include "render/testing/shared_text_system.hpp"
#include "units/rational.hpp"

namespace morvalet::studio {
namespace frame_drawing_test {

using render::Rect;
using Log = std::vector<std::string>;

// Formats a rectangle as x,y,width,height, the form every logged rectangle takes. For example,
// {0,36,800,542} logs as 0,36,800,542.
std::string text_of(Rect r) { return fmt::format("{},{},{},{}", r.x, r.y, r.width, r.height); }

// Each surface token gets its own grey level and the accent its own hue, so colour_name can tell
// every token apart by red, green and blue alone. The caption size and control radius show up in
// the log as the label's size 11 and its r4 corner.
render::Theme frame_theme() {
    render::Theme theme;
    theme.surface_window = {0.1f, 0.1f, 0.1f, 1};
    theme.surface_raised = {0.2f, 0.2f, 0.2f, 1};
    theme.surface_hover = {0.3f, 0.3f, 0.3f, 1};
    theme.accent = {0.9f, 0.5f, 0.1f, 1};
    theme.accent_muted = {0.5f, 0.3f, 0.1f, 1};
    theme.text_primary = {1, 1, 1, 1};
    theme.text_caption = 11;
    theme.radius_control = 4;
    return theme;
}

// The theme token a colour was taken from, with its alpha when not 1.
std::string colour_name(render::Color c) {
    // Rebuilt on each call from the same theme SetUp installs as the resolved theme, so the names
    // match what the frame draws with.
    const render::Theme theme = frame_theme();
    const std::pair<const char*, render::Color> tokens[] = {
        {"window", theme.surface_window}, {"raised", theme.surface_raised}, {"hover", theme.surface_hover},
        {"accent", theme.accent},         {"muted", theme.accent_muted},    {"text", theme.text_primary}};
    std::string name = "?";
    // Only red, green and blue are compared, and the last match wins. A colour matching no token
    // stays "?".
    for (const auto& [token, colour] : tokens)
        if (colour.r == c.r && colour.g == c.g && colour.b == c.b) name = token;
    return c.a == 1 ? name : fmt::format("{}@{}", name, c.a);
}

// Logs the frame's own fills, text and clip changes. A real render::Painter holds the clip and
// scale, so views handed views_painter see the same clip the frame set.
struct RecordingPainter final : FramePainter {
    explicit RecordingPainter(Log& log_, float scale, Rect surface)
        : log(log_), painter{surface, instances, render::testing::shared_text_system(), scale, std::nullopt} {}
    Log& log;
    std::vector<render::Instance> instances;
    render::Painter painter;

    void fill_rect(Rect rect, render::Color color, float radius) override {
        // The radius is logged only when it is non-zero, as in the label box's "r4".
        log.push_back(fmt::format("fill {} {}", text_of(rect), colour_name(color)) +
                      (radius != 0 ? fmt::format(" r{}", radius) : ""));
    }
    void draw_text(std::string_view text, Rect rect, render::TextStyle, render::Color color, float size) override {
        log.push_back(fmt::format("text {} {} {} {}", text_of(rect), colour_name(color), size, text));
    }
    // Reading the clip logs nothing; only set_clip does. So each pane shows as a clip narrowed, a
    // draw, and the clip set back.
    Rect clip() const override { return painter.clip; }
    void set_clip(Rect clip) override {
        log.push_back("clip " + text_of(clip));
        // Stored in the real painter, which is where LoggedView reads the clip it reports.
        painter.clip = clip;
    }
    float scale() const override { return painter.scale; }
    render::Painter& views_painter() override { return painter; }
};

// A pane's view, a dialog or the start screen: logs its rectangle and the
// clip it was drawn in.
struct LoggedView : views::Dialog {
    LoggedView(Log& log_, std::string name_, Rect placed_ = {}) : log(log_), name(std::move(name_)), placed(placed_) {}
    Log& log;
    std::string name;
    Rect placed;
    // Logs the rectangle in logical px and the clip in physical px, as the painter holds it.
    void draw(const ViewModel&, render::Painter& painter, Rect rect) override {
        log.push_back(fmt::format("draw {} {} clip {}", name, text_of(rect), text_of(painter.clip)));
    }
    void pointer(const ViewModel&, const views::PointerEvent&, Rect, views::Actions&) override {}
    // Reports the window it is asked to fit in, and answers with the fixed rectangle given at
    // construction, which is empty by default.
    Rect place(Rect window) override {
        log.push_back("place " + name + " in " + text_of(window));
        return placed;
    }
};

struct LoggedStartScreen : StartScreen {
    explicit LoggedStartScreen(Log& log_) : log(log_) {}
    Log& log;
    // Logs only its rectangle, which shows whether the start screen took the whole window.
    void draw(const ViewModel&, render::Painter&, Rect rect) override { log.push_back("draw start " + text_of(rect)); }
    void pointer(const ViewModel&, const views::PointerEvent&, Rect, views::Actions&) override {}
    void replace_recent(std::vector<RecentProjectRow>) override {}
};

// Fake view services. Each test sets the panes, strips, divider drop rectangle, drop target, menu
// size and due tooltip, and they are returned as they are. Calls whose order a test checks also
// log.
struct FrameViews : testing::FakeViews {
    explicit FrameViews(Log& log_) : log(log_) {}
    Log& log;
    std::vector<layout::PlacedPane> panes;
    std::vector<PanelStrip> strips;
    std::optional<Rect> drop;
    std::optional<views::DropTarget> target;
    float menu_width = 200;
    float menu_height = 120;
    std::optional<views::HoverHelp> due;

    std::vector<layout::PlacedPane> laid_out_panes(const StudioUi&) const override { return panes; }
    std::vector<PanelStrip> layout_panels(const StudioUi&) const override { return strips; }
    std::optional<Rect> divider_drop_rect(const StudioUi&) const override { return drop; }
    std::optional<views::DropTarget> pane_under_pointer(const StudioUi&, const ViewModel&, float x,
                                                        float y) const override {
        // Logs the pointer position it was asked about, so a test sees whether the frame looked
        // for a drop target.
        log.push_back(fmt::format("target at {},{}", x, y));
        return target;
    }
    void transport_draw(const ViewModel&, FramePainter&, Rect band) override { log.push_back("transport " + text_of(band)); }
    void status_bar_draw(const ViewModel&, FramePainter&, Rect band) override { log.push_back("status " + text_of(band)); }
    void offer_draw(const OfferCard&, const ViewModel&, FramePainter&, Rect rect) override {
        log.push_back("offer " + text_of(rect));
    }
    float text_measure(FramePainter&, std::string_view text, float) const override {
        // A fixed 7 px per character, so "Kick" measures 28 whatever the font.
        return 7.0f * static_cast<float>(text.size());
    }
    float menu_measure(const PopupMenu&, FramePainter&, const render::Theme&) const override {
        // Logged so a test can tell a frame that measured the menu from one that reused its
        // placement.
        log.push_back("measure menu");
        return menu_width;
    }
    float menu_scroll_to(PopupMenu&, float width) override {
        // The width logged here is the one the menu will be drawn at. In the start-screen test
        // that is the 230 px anchor, wider than the 200 measured.
        log.push_back(fmt::format("menu height at {}", width));
        return menu_height;
    }
    void menu_draw(const PopupMenu&, FramePainter&, const render::Theme&, Rect placement) override {
        log.push_back("menu " + text_of(placement));
    }
    std::optional<views::HoverHelp> tooltip_due(StudioUi&, double) override { return due; }
    ShownTooltip tooltip_draw(const views::HoverHelp& help, FramePainter&, const render::Theme&, Rect,
                              std::string_view learn_more, bool link_shown) override {
        log.push_back(fmt::format("tooltip {} \"{}\" link {}", help.title.value_or(""), learn_more, link_shown));
        // Places the tooltip 6 below its anchor at a fixed 180 by 60, with no link rectangle. An
        // anchor {100,10,20,20} gives {100,36,180,60}, which the tooltip test expects to be
        // remembered.
        return {{help.anchor.x, help.anchor.bottom() + 6, 180, 60}, std::nullopt};
    }
};

struct FrameDrawing : ::testing::Test {
    testing::InterfaceFixture interface;
    StudioUi& ui = *interface.ui;
    Log log;
    FrameViews services{log};

    // The fixture's own views and start screen are cleared, so only what a test adds is drawn and
    // logged. The theme is the one colour_name names.
    void SetUp() override {
        ui.studio->view_services = &services;
        ui.studio->resolved_theme = frame_theme();
        ui.window = {0, 0, 800, 600};
        ui.views.clear();
        ui.start_screen.reset();
    }
    void add_view(const std::string& name) { ui.views[name] = std::make_unique<LoggedView>(log, name); }
    // Clears the log, builds a surface of the window's size times the scale in physical px, and
    // draws one frame at time 12.5. It returns what was logged, and the log member keeps that
    // frame too.
    Log draw(float scale = 1) {
        log.clear();
        RecordingPainter painter(log, scale, {0, 0, ui.window.width * scale, ui.window.height * scale});
        ui.draw_frame(painter, 12.5);
        return log;
    }
};

// At scale 2 every clip is the pane's rectangle doubled. Order: the unraised panes, the divider
// drop rectangle inset by 2 on each side, the closed panel strip, the veil over the content area,
// the pane raised from the right edge, the bars and the offer card. The pane named after no view
// draws nothing.
TEST_F(FrameDrawing, DrawsPanesStripsRaisedPanesBarsAndOfferInOrder) {
    for (const char* name : {"browser", "timeline", "inspector"}) add_view(name);
    services.panes = {{"browser", {0, 36, 200, 542}},
                      {"timeline", {201, 36, 599, 400}},
                      {"nothing-of-that-name", {201, 437, 599, 141}},
                      {"inspector", {560, 36, 240, 542}, layout::PaneEdge::Right}};
    services.strips = {{"editor", {201, 430, 599, 6}}};
    services.drop = Rect{190, 36, 20, 542};
    ui.offer = OfferCard{};

    const Log expected = {
        "fill 0,0,800,600 window",
        "clip 0,72,400,1084",
        "draw browser 0,36,200,542 clip 0,72,400,1084",
        "clip 0,0,1600,1200",
        // Off the content area's left and bottom edges, but on its right one.
        "clip 404,72,1196,798",
        "draw timeline 202,36,598,399 clip 404,72,1196,798",
        "clip 0,0,1600,1200",
        "fill 192,38,16,538 muted",
        "fill 201,430,599,6 hover",
        "fill 0,36,800,542 window@0.5",
        "clip 1120,72,480,1084",
        "draw inspector 560,36,240,542 clip 1120,72,480,1084",
        "clip 0,0,1600,1200",
        "transport 0,0,800,36",
        "status 0,578,800,22",
        "offer 468,450,320,116",
    };
    // The fake's due tooltip is empty, so no tooltip is remembered.
    EXPECT_EQ(draw(2), expected);
    EXPECT_FALSE(ui.tooltip);
}

// The content area is the window less the 36 px transport above and the 22 px status bar below,
// and its height is never below zero. So 600 - 58 = 542, while a 50 px window leaves nothing. NaN
// positions count as 0, and NaN or infinite sizes as 0.
TEST_F(FrameDrawing, ContentAreaBetweenTheBars) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        Rect window;
        Rect content;
    } cases[] = {
        {{0, 0, 800, 600}, {0, 36, 800, 542}},
        {{0, 0, 400, 50}, {0, 36, 400, 0}},  // nothing left for the veil to cover
        {{0, 0, 400, 20}, {0, 36, 400, 0}},
        {{nan, 10, inf, 600}, {0, 46, 0, 542}},
        {{5, nan, 300, inf}, {5, 36, 300, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(frame::content_area(c.window), c.content) << text_of(c.window);

    // A raised pane in a content area of zero height still gets the veil, drawn at zero height,
    // and is given an empty clip.
    ui.window = {0, 0, 400, 50};
    add_view("mixer");
    services.panes = {{"mixer", {0, 36, 400, 0}, layout::PaneEdge::Bottom}};
    const Log drawn = draw();
    EXPECT_EQ(drawn[1], "fill 0,36,400,0 window@0.5");
    EXPECT_EQ(drawn[2], "clip 0,0,0,0");
}

// The timeline gives up one pixel on each edge that borders another pane, not on edges that meet
// the content area. Laid out from x 200, it is drawn from 201 and 599 wide. A width of 0.5 would
// go negative and is held at 0.
TEST_F(FrameDrawing, TimelineKeepsAPixelFreeOfItsInnerEdges) {
    const Rect content{0, 36, 800, 542};
    const struct {
        Rect laid_out;
        Rect drawn;
    } cases[] = {
        {{0, 36, 800, 542}, {0, 36, 800, 542}},      // fills the content area
        {{200, 36, 600, 542}, {201, 36, 599, 542}},  // a panel on its left
        {{0, 36, 560, 300}, {0, 36, 559, 299}},      // panels on its right and below
        {{300, 36, 0.5f, 542}, {301, 36, 0, 542}},   // never narrower than nothing
    };
    for (const auto& c : cases) EXPECT_EQ(frame::timeline_rect(c.laid_out, content), c.drawn) << text_of(c.laid_out);
}

// The box's width is beats times pixels per beat, held between 2 and the largest width, with 2
// winning when the largest is smaller and for NaN. For example, 1/16 beat at 4 px gives 0.25,
// drawn as 2; 20 beats at 10 px gives 200, cut to 100.
TEST_F(FrameDrawing, DraggedItemShowsItsBoxAndLabel) {
    const struct {
        double beats;
        float pixels_per_beat;
        float largest;
        float width;
    } cases[] = {
        {1.0 / 16, 4, 100, 2}, {2, 10, 100, 20}, {20, 10, 100, 100}, {1, 10, 1, 2}, {std::nan(""), 4, 100, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame::drag_box_width(c.beats, c.pixels_per_beat, c.largest), c.width) << c.beats << " " << c.largest;

    ui.pointer_drag = PointerDrag{"browser", 310, 90, true};
    ui.sample_preview = SamplePreview{{}, "Kick", rational::exact(1, 16)};
    // The target starts at x 300, y 80 and is 30 high at 4 px a beat. So the 1/16 beat sample
    // gives a 2 px faint fill with its 1 px accent line. The label's raised box sits 12 right of
    // and 14 below the pointer at 310,90.
    services.target = views::DropTarget{{}, {}, 300, 80, 50, 30, 4};
    const Log drawn = draw();
    // Only the last five entries come from the drag; the frame drawn before them is not checked
    // here.
    const Log tail(drawn.end() - 5, drawn.end());
    EXPECT_EQ(tail, (Log{"target at 310,90", "fill 300,80,2,30 accent@0.16", "fill 300,80,1,30 accent",
                         "fill 322,104,40,20 raised r4", "text 328,104,29,20 text 11 Kick"}));

    // Off every target only the label follows the pointer; before the drag
    // is under way nothing shows.
    services.target.reset();
    EXPECT_EQ(draw().back(), "text 328,104,29,20 text 11 Kick");
    ui.pointer_drag->active = false;
    EXPECT_EQ(draw().back(), "status 0,578,800,22");
}

// The start screen takes the whole window in place of the panes, bars and offer card. The veil,
// the dialog placed in the full window, and the menu still draw over it.
TEST_F(FrameDrawing, StartScreenHidesTheWorkspaceButNotTheOverlayOrMenu) {
    add_view("timeline");
    services.panes = {{"timeline", {0, 36, 800, 542}}};
    ui.offer = OfferCard{};
    ui.start_screen = std::make_unique<LoggedStartScreen>(log);
    ui.dialog = std::make_unique<LoggedView>(log, "settings", Rect{200, 100, 400, 300});
    // The anchor is 230 wide, wider than the 200 the fake measures, so the first frame asks the
    // menu's height at 230 and draws it 4 below the anchor's bottom at 80.
    ui.menu = PopupMenu{{}, {40, 60, 230, 20}, false};

    // A dialog's first frame draws it once unseen, so that its size is
    // settled before it shows; later frames draw it once.
    EXPECT_EQ(draw(), (Log{"fill 0,0,800,600 window", "draw start 0,0,800,600", "fill 0,0,800,600 window@0.5",
                           "place settings in 0,0,800,600", "draw settings 200,100,400,300 clip 0,0,800,600",
                           "place settings in 0,0,800,600", "draw settings 200,100,400,300 clip 0,0,800,600",
                           "measure menu", "menu height at 230", "menu 40,84,230,120"}));
    // The second frame neither measures the menu nor asks its height again, and draws the dialog
    // only once.
    EXPECT_EQ(draw(), (Log{"fill 0,0,800,600 window", "draw start 0,0,800,600", "fill 0,0,800,600 window@0.5",
                           "place settings in 0,0,800,600", "draw settings 200,100,400,300 clip 0,0,800,600",
                           "menu 40,84,230,120"}));
}

// The 264 px menu goes 4 below its anchor when it then ends at least 8 above the window's bottom,
// else 4 above, never above the top + 8. For example, an anchor at y 369 would end at 593, so the
// menu goes to 369 - 4 - 200 = 165. It stays 8 inside the right edge, or aligns to the anchor's
// right edge when asked, and the left + 8 limit wins when both can't hold.
TEST_F(FrameDrawing, MenuIsPlacedOnceWhereItFits) {
    const struct {
        Rect anchor;
        bool align_right;
        Rect window;
        float height;
        Rect placed;
    } cases[] = {
        {{100, 100, 80, 20}, false, {0, 0, 800, 600}, 200, {100, 124, 264, 200}},
        {{100, 368, 80, 20}, false, {0, 0, 800, 600}, 200, {100, 392, 264, 200}},  // 8 to spare below
        {{100, 369, 80, 20}, false, {0, 0, 800, 600}, 200, {100, 165, 264, 200}},  // one short: above
        {{100, 150, 80, 20}, false, {0, 0, 800, 600}, 500, {100, 8, 264, 500}},    // not above the top + 8
        {{700, 100, 80, 20}, false, {0, 0, 800, 600}, 200, {528, 124, 264, 200}},  // pushed in from the right
        {{600, 100, 100, 20}, true, {0, 0, 800, 600}, 200, {436, 124, 264, 200}},
        {{10, 100, 100, 20}, true, {0, 0, 800, 600}, 200, {8, 124, 264, 200}},
        {{50, 100, 80, 20}, false, {0, 0, 200, 600}, 200, {8, 124, 264, 200}},  // too narrow: the left edge wins
        {{100.5f, 100.5f, 80, 20}, false, {0, 0, 800, 600}, 200, {101, 125, 264, 200}},
        {{-250.5f, 100, 80, 20}, false, {-300, 0, 800, 600}, 200, {-251, 124, 264, 200}},  // halves away from 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame::place_menu(c.anchor, 264, c.height, c.align_right, c.window), c.placed) << text_of(c.anchor);

    // The anchor is wider than the entries need; later frames keep the
    // placement even when the menu would now measure otherwise.
    ui.menu = PopupMenu{{}, {700, 560, 300, 20}, false};
    services.menu_width = 264;
    const Log first = draw();
    EXPECT_EQ(Log(first.end() - 3, first.end()), (Log{"measure menu", "menu height at 300", "menu 492,436,300,120"}));
    services.menu_width = 100;
    EXPECT_EQ(draw().back(), "menu 492,436,300,120");
    // draw cleared the log first, so this counts only the second frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "measure menu"), 0);
}

// The card keeps 12 from the window's right edge and from the content area's bottom, 320 wide at
// most: 1000 - 12 - 320 = 668 and 578 - 12 - 116 = 450. Its height grows 16 a line. In a 20 px
// window it shrinks to zero width at x 8.
TEST_F(FrameDrawing, OfferCardSitsAboveTheStatusBarAtTheRight) {
    const struct {
        Rect window;
        double lines;
        Rect card;
    } cases[] = {
        {{0, 0, 1000, 600}, 2, {668, 450, 320, 116}},
        {{0, 0, 300, 600}, 2, {12, 450, 276, 116}},
        {{0, 0, 20, 600}, 2, {8, 450, 0, 116}},
        {{0, 0, 1000, 600}, 3, {668, 434, 320, 132}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame::offer_card_rect(c.window, frame::content_area(c.window), c.lines), c.card) << text_of(c.window);
}

// A due tooltip is drawn, and the rectangle tooltip_draw returns is stored in ui.tooltip; once
// none is due, the next frame clears it. This help, which has a manual anchor, is drawn with the
// link shown and the "Learn more" text.
TEST_F(FrameDrawing, TooltipDueIsDrawnAndRemembered) {
    views::HoverHelp help;
    help.title = "Loop";
    help.manual_anchor = "loop";
    help.anchor = {100, 10, 20, 20};
    services.due = help;
    EXPECT_EQ(draw().back(), "tooltip Loop \"Learn more\" link true");
    EXPECT_EQ(ui.tooltip, (ShownTooltip{{100, 36, 180, 60}, std::nullopt}));

    services.due.reset();
    draw();
    EXPECT_FALSE(ui.tooltip);
}

}  // namespace frame_drawing_test
}  // namespace morvalet::studio
