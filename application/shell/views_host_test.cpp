// The window's panels over a studio of the test fixture: the default panes
// laid out at a roomy and a small window, what lies under points, panel
// strips, divider drags and their cancelling, the key focus and the menu.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "application/shell/fixed_views.hpp"
#include "application/shell/placeholder_overlays.hpp"
#include "application/shell/studio_views.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "views/arrangement/view.hpp"
#include "views/browser/view.hpp"
#include "views/editor_panel/panel.hpp"
#include "views/inspector/view.hpp"

namespace morvalet::shell {
namespace views_host_test {

using render::Rect;

// The interface of the studio fixture drawn by the real view services, its
// views made by the views host for a window of this size.
struct Window {
    // Declared before `views`, `ui` and `host`, because members are built in declaration order and
    // the constructor binds `ui` to `interface.ui` and `host` to `views.host`. Both objects must
    // exist before the references bind.
    studio::testing::InterfaceFixture interface;
    StudioViews views;
    studio::StudioUi& ui;
    ViewsHost& host;

    // Points the studio at these view services, then empties the fixture's view map. That way the
    // first `build_views`, run by `resize`, makes every view the panes name for this window's
    // size.
    Window(float width, float height) : ui(*interface.ui), host(views.host) {
        ui.studio->view_services = &views;
        ui.views.clear();
        resize(width, height);
    }
    // The window box always starts at the origin. A rebuild lays the panes out again and makes
    // views for newly named panes, while views already made stay in `ui.views`.
    void resize(float width, float height) {
        ui.window = {0, 0, width, height};
        build_views(ui, host);
    }
    // A pane view's box as laid out now, or none when no pane shows that view.
    std::optional<Rect> box(const std::string& view) const { return content_box(ui, {Content::Kind::View, view}); }
    // The names of the closed panels' strips, in the order `layout_panels` gives them, so tests
    // can compare them as one list.
    std::vector<std::string> strips() const {
        std::vector<std::string> names;
        for (const auto& strip : layout_panels(ui)) names.push_back(strip.panel);
        return names;
    }
};

// Records the focus it is told of.
struct FocusView : views::View {
    // Keeps a reference to the caller's log, which must outlive the view.
    explicit FocusView(std::vector<std::string>& log_, std::string name_) : log(log_), name(std::move(name_)) {}
    std::vector<std::string>& log;
    std::string name;
    void draw(const views::ViewModel&, render::Painter&, Rect) override {}
    void pointer(const views::ViewModel&, const views::PointerEvent&, Rect, views::Actions&) override {}
    // Focus changes reach a view through `hover_changed`, so the log records each one as gained or
    // lost.
    void hover_changed(bool hovered, views::Actions&) override { log.push_back(name + (hovered ? " gained" : " lost")); }
    // Records the end of a capture that `end_pointer_drag` cancels.
    void drag_ended(const views::ViewModel&, views::Actions&) override { log.push_back(name + " drag ended"); }
};

// Gives "none" for no content, otherwise `name_of`, which is a band's fixed name or the pane's
// view name, so a point's result reads as one string.
std::string describe(const std::optional<Content>& content) {
    if (!content) return "none";
    return name_of(*content);
}

TEST(ViewsHost, WidthClassesChangeAt1500And2200) {
    // Each bound belongs to the class above it: 1499 is still 0 and 1500 is already 1. A zero
    // width falls in class 0.
    const std::pair<float, int> cases[] = {{1499, 0}, {1500, 1}, {2199, 1}, {2200, 2}, {0, 0}};
    for (const auto& [width, expected] : cases) EXPECT_EQ(width_class(width), expected) << width;
}

TEST(ViewsHost, DefaultPanesAtARoomyWindowDockSideBySideAboveTheEditor) {
    // 1600 px lies between 1500 and 2200, so the window is class 1, where the side panes dock.
    Window window(1600, 1000);
    EXPECT_EQ(window.host.width_class, 1);
    EXPECT_EQ(top_bar_box(window.ui.window), (Rect{0, 0, 1600, 36}));
    // The status bar sits at the bottom: 1000 - 22 = 978.
    EXPECT_EQ(status_bar_box(window.ui.window), (Rect{0, 978, 1600, 22}));
    // The pane area runs from y 36 to 978. The editor takes its last 320 px (978 - 320 = 658),
    // leaving 622 px above for the browser (208 wide) and the inspector (264 wide, from 1600 - 264
    // = 1336).
    EXPECT_EQ(window.box("browser"), (Rect{0, 36, 208, 622}));
    EXPECT_EQ(window.box("inspector"), (Rect{1336, 36, 264, 622}));
    EXPECT_EQ(window.box("editor"), (Rect{0, 658, 1600, 320}));
    // The arrangement is drawn, and so takes input, one pixel clear of its
    // neighbours.
    EXPECT_EQ(window.box("timeline"), (Rect{209, 36, 1126, 621}));
    EXPECT_TRUE(window.strips().empty());

    // (1599, 35) is still the top bar, because boxes end before x + width and y + height. (1600,
    // 10) lies just past the window's right edge and so is under nothing.
    const std::pair<std::pair<float, float>, std::string> points[] = {
        {{10, 10}, "top-bar"},     {{1599, 35}, "top-bar"}, {{10, 990}, "status-bar"}, {{100, 500}, "browser"},
        {{800, 300}, "timeline"}, {{1500, 300}, "inspector"}, {{800, 900}, "editor"},  {{1600, 10}, "none"},
    };
    for (const auto& [point, expected] : points)
        EXPECT_EQ(describe(content_at(window.ui, point.first, point.second)), expected)
            << point.first << "," << point.second;

    // The timeline and editor panes get their concrete views, not placeholders.
    EXPECT_NE(dynamic_cast<arrangement::ArrangementView*>(window.ui.views.at("timeline").get()), nullptr);
    EXPECT_NE(dynamic_cast<editor_panel::EditorPanel*>(window.ui.views.at("editor").get()), nullptr);
}

TEST(ViewsHost, ASmallWindowFloatsTheSidePanelsAndAPressBesideThemClosesThem) {
    Window window(1000, 600);
    // 1000 px is below 1500, so the window is class 0, where the side panes float over the pane
    // area.
    EXPECT_EQ(window.host.width_class, 0);
    const auto panes = window.views.laid_out_panes(window.ui);
    std::vector<std::string> floating;
    for (const auto& pane : panes)
        if (pane.edge != layout::PaneEdge::None) floating.push_back(pane.view);
    EXPECT_EQ(floating, (std::vector<std::string>{"browser", "inspector"}));
    // The floating browser lies over the arrangement and gets the point.
    EXPECT_EQ(describe(content_at(window.ui, 50, 200)), "browser");
    // A pane never gets negative room, however short the window.
    EXPECT_EQ(pane_area({0, 0, 300, 40}), (Rect{0, 36, 300, 0}));

    // A press inside a floating pane is left to that pane's view. A press at (500, 200), in the
    // pane area beside both floating panes, is taken and closes them.
    EXPECT_FALSE(press_on_layout(window.ui, window.host, 50, 200));  // on the browser: the browser's own
    EXPECT_TRUE(press_on_layout(window.ui, window.host, 500, 200));
    EXPECT_EQ(window.strips(), (std::vector<std::string>{"browser", "inspector"}));
    const auto strips = layout_panels(window.ui);
    // Closed side panels leave 6 px strips at the window's left and right edges (1000 - 6 = 994),
    // as tall as the pane area: 600 - 36 - 22 = 542.
    EXPECT_EQ(strips[0].rect, (Rect{0, 36, 6, 542}));
    EXPECT_EQ(strips[1].rect, (Rect{994, 36, 6, 542}));
    // With the browser closed, the point falls through to the arrangement beneath it.
    EXPECT_EQ(describe(content_at(window.ui, 50, 200)), "timeline");

    // A press on the browser's strip opens it again.
    EXPECT_TRUE(press_on_layout(window.ui, window.host, 2, 300));
    // Opening the browser removes only its own strip; the inspector stays closed.
    EXPECT_EQ(window.strips(), (std::vector<std::string>{"inspector"}));
}

TEST(ViewsHost, AClosedEditorHasAStripUnderTheArrangementOnlyWhileTheArrangementShows) {
    Window window(1600, 1000);
    set_panel_open(window.ui, window.host, "editor", false);
    ASSERT_EQ(window.strips(), (std::vector<std::string>{"editor"}));
    // The closed editor's strip lies along the bottom of the pane area (978 - 6 = 972). It spans
    // the arrangement's column, from the browser's right edge at 208 to the inspector's left edge
    // at 1336.
    EXPECT_EQ(layout_panels(window.ui)[0].rect, (Rect{208, 972, 1128, 6}));

    // The arrangement is no panel: only the tree can hide it.
    set_panel_open(window.ui, window.host, "timeline", false);
    // Asking to close the arrangement as a panel leaves its box where it was.
    EXPECT_TRUE(window.box("timeline").has_value());
    // The root split's first child is itself a split, and its second child holds the arrangement's
    // pane. Replacing that pane with one whose flags are false and rebuilding leaves the
    // arrangement without a box.
    std::get<layout::PaneNode::Split>(std::get<layout::PaneNode::Split>(window.ui.panes.root.content).children[0].content)
        .children[1]
        .content = layout::PaneNode::Pane{"timeline", false, false, layout::PaneEdge::None};
    window.resize(1600, 1000);
    EXPECT_FALSE(window.box("timeline").has_value());
    // The editor's strip goes away together with the arrangement it lay under.
    EXPECT_TRUE(window.strips().empty());
}

TEST(ViewsHost, PanesNameTheirViewsAndUnknownNamesShowNotBuilt) {
    // devices and launcher get placeholders with their own message ids. sequencer, a name the
    // window does not know, gets the generic one.
    const std::pair<std::string, std::string> cases[] = {
        {"devices", "view-devices"}, {"launcher", "view-launcher"}, {"sequencer", "view-not-built"}};
    for (const auto& [name, message] : cases) {
        const auto view = make_view(name);
        const auto* placeholder = dynamic_cast<PlaceholderView*>(view.get());
        ASSERT_NE(placeholder, nullptr) << name;
        EXPECT_EQ(placeholder->message_id, message);
    }
    EXPECT_NE(dynamic_cast<inspector::InspectorView*>(make_view("inspector").get()), nullptr);
    // The browser pane of the default layout has its own view.
    EXPECT_NE(dynamic_cast<browser::BrowserView*>(make_view("browser").get()), nullptr);
    {
        // A fresh window shows that `build_views` puts a browser view, not a placeholder, in the
        // default browser pane.
        Window browsing(1600, 1000);
        ASSERT_TRUE(browsing.ui.views.contains("browser"));
        EXPECT_NE(dynamic_cast<browser::BrowserView*>(browsing.ui.views.at("browser").get()), nullptr);
    }
    // A pane of an unknown view gets one made, and keeps it once hidden.
    Window window(1600, 1000);
    // Puts a pane of an unknown view in the root's second child, and the rebuild makes a view for
    // it.
    std::get<layout::PaneNode::Split>(window.ui.panes.root.content).children[1].content =
        layout::PaneNode::Pane{"sequencer", true, true, layout::PaneEdge::None};
    window.resize(1600, 1000);
    ASSERT_TRUE(window.ui.views.contains("sequencer"));
    auto* made = window.ui.views.at("sequencer").get();
    set_panel_open(window.ui, window.host, "sequencer", false);
    // Closing the panel keeps the very same view object, so whatever state it holds survives.
    EXPECT_EQ(window.ui.views.at("sequencer").get(), made);
    // The editor's view, made by the first build, stays in the map after the tree changed.
    EXPECT_TRUE(window.ui.views.contains("editor"));  // made before, never removed
}

TEST(ViewsHost, TheBrowserShowsTheStudiosAnalysisWithATempoOnlyWhenTrusted) {
    Window window(1600, 1000);
    model::ContentHash heard;
    heard.bytes.fill(7);
    // The analysis is stored under this hash with a trusted tempo of 120 and the key F major.
    window.ui.studio->analyses[heard] = studio::DecodedEntry{{}, 120.0, true, "F major"};
    EXPECT_EQ(browser::analysis_of_studio(window.ui.view_context(0), heard),
              (browser::SampleAnalysis{120.0, "F major"}));
    // Once the tempo is marked untrusted, the browser drops it but keeps the key.
    window.ui.studio->analyses[heard].tempo_trusted = false;
    EXPECT_EQ(browser::analysis_of_studio(window.ui.view_context(0), heard),
              (browser::SampleAnalysis{std::nullopt, "F major"}));
    EXPECT_FALSE(browser::analysis_of_studio(window.ui.view_context(0), model::ContentHash{}));
    // A view context without a studio gives no analysis, even for a hash the studio holds.
    studio::ViewModel without_studio = window.ui.view_context(0);
    without_studio.studio = nullptr;
    EXPECT_FALSE(browser::analysis_of_studio(without_studio, heard));
}

TEST(ViewsHost, DraggingTheBrowsersDividerMovesItStopsItAt120AndFarBeyondClosesIt) {
    Window window(1600, 1000);
    const layout::PaneLayout before = window.ui.panes;
    // x 208 is the browser's right edge, where its divider lies, so the press starts a divider
    // drag instead of reaching a view.
    ASSERT_TRUE(press_on_layout(window.ui, window.host, 208, 300));
    ASSERT_TRUE(window.host.divider_drag.has_value());

    drag_divider(window.ui, window.host, 258, 300);
    // The divider follows the pointer: moving 50 px right of 208 makes the browser 258 wide.
    EXPECT_EQ(window.box("browser")->width, 258);
    // The drop rect is 8 px wide and centred on the divider's new x (258 - 4 = 254), as tall as
    // the browser.
    EXPECT_EQ(divider_drop_rect(window.ui, window.host), (Rect{254, 36, 8, 622}));
    // The view services and the host report the same rect.
    EXPECT_EQ(window.views.divider_drop_rect(window.ui), divider_drop_rect(window.ui, window.host));

    // Towards the browser: it stops at its smallest.
    drag_divider(window.ui, window.host, 100, 300);
    // At x 100 the browser would be 100 wide, below its least width of 120, so it stops there.
    EXPECT_EQ(window.box("browser")->width, 120);
    // 40 px more than the browser had left to give (88): still open.
    drag_divider(window.ui, window.host, 208 - 128, 300);
    // The browser had 208 - 120 = 88 px to give. x 80 is 128 px past the press, 40 px more than
    // that, and the width is still only clamped.
    EXPECT_EQ(window.box("browser")->width, 120);
    // Beyond that the browser closes and the rest is as before the drag.
    drag_divider(window.ui, window.host, 208 - 129, 300);
    // One more pixel closes the browser, and closing it ends the divider drag.
    EXPECT_FALSE(window.host.divider_drag.has_value());
    EXPECT_FALSE(window.box("browser").has_value());
    EXPECT_EQ(window.strips(), (std::vector<std::string>{"browser"}));
    set_panel_open(window.ui, window.host, "browser", true);
    // Reopening gives exactly the tree from before the press, so the panel was closed in the
    // pre-drag layout, not in the dragged one.
    EXPECT_EQ(window.ui.panes, before);
}

TEST(ViewsHost, ADividerDragThatIsCancelledPutsTheLayoutBackAndCancelsTheGesture) {
    Window window(1600, 1000);
    const layout::PaneLayout before = window.ui.panes;
    // The editor's divider runs across the window.
    ASSERT_TRUE(press_on_layout(window.ui, window.host, 800, 658));
    drag_divider(window.ui, window.host, 800, 500);
    // The editor's top follows the pointer to y 500, so its height is 978 - 500 = 478.
    EXPECT_EQ(window.box("editor")->height, 478);
    // Not finite: nothing moves.
    drag_divider(window.ui, window.host, 800, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(window.box("editor")->height, 478);

    // Cleared so that only the actions the cancel queues are counted.
    window.ui.actions.clear();
    const auto model = window.ui.view_context(1);
    // With a gesture open, the cancel restores the pre-drag tree, ends the drag and queues exactly
    // one gesture cancel.
    window::end_pointer_drag(window.ui, window.host, model, true);
    EXPECT_EQ(window.ui.panes, before);
    EXPECT_FALSE(window.host.divider_drag.has_value());
    ASSERT_EQ(window.ui.actions.size(), 1u);
    EXPECT_EQ(studio::describe(window.ui.actions[0]), "Gesture Cancel");
}

TEST(ViewsHost, CancellingACaptureTellsTheCapturedViewAndDropsTheDraggedItem) {
    Window window(1600, 1000);
    std::vector<std::string> log;
    // The captured view is swapped for a recorder so the end of the capture can be seen.
    window.ui.views["timeline"] = std::make_unique<FocusView>(log, "timeline");
    // A capture held by the timeline view, alongside a sample preview as the dragged item.
    window.ui.pointer_drag = studio::PointerDrag{"timeline", 10, 10, true};
    window.ui.sample_preview = studio::SamplePreview{{}, "Kick", rational::exact(1, 1)};
    // With no gesture open nothing is queued. The capture ends, the view is told, and the preview
    // is dropped.
    window::end_pointer_drag(window.ui, window.host, window.ui.view_context(1), false);
    EXPECT_EQ(log, std::vector<std::string>{"timeline drag ended"});
    EXPECT_FALSE(window.ui.pointer_drag.has_value());
    EXPECT_FALSE(window.ui.sample_preview.has_value());
    EXPECT_TRUE(window.ui.actions.empty());
}

TEST(ViewsHost, APointOverTheArrangementOffersItsDropTargetForADraggedClip) {
    Window window(1600, 1000);
    const auto model = window.ui.view_context(1);
    // The point is inside the arrangement, so its view offers a target that starts no further left
    // than its box and has a positive beat scale.
    const auto target = window.views.pane_under_pointer(window.ui, model, 800, 300);
    ASSERT_TRUE(target.has_value());
    EXPECT_GE(target->x, window.box("timeline")->x);
    EXPECT_GT(target->pixels_per_beat, 0);
    // Neither a fixed band nor the browser's pane gives a target here.
    EXPECT_FALSE(window.views.pane_under_pointer(window.ui, model, 800, 10).has_value());  // the top bar
    EXPECT_FALSE(window.views.pane_under_pointer(window.ui, model, 100, 300).has_value());  // the browser
}

TEST(ViewsHost, FocusMovesTellTheOldViewFirstAndAClosedPanelLetsGoOfIt) {
    Window window(1600, 1000);
    std::vector<std::string> log;
    window.ui.views["browser"] = std::make_unique<FocusView>(log, "browser");
    window.ui.views["timeline"] = std::make_unique<FocusView>(log, "timeline");
    const Content browser{Content::Kind::View, "browser"};
    const Content timeline{Content::Kind::View, "timeline"};

    // Naming the same target again tells no one. Each real move tells the old view it lost the
    // focus before the new view gains it.
    change_focus_target(window.ui, window.host, browser);
    change_focus_target(window.ui, window.host, browser);  // the same: nothing told
    change_focus_target(window.ui, window.host, timeline);
    // The status bar's view is no recorder, so only the timeline's loss shows in the log.
    change_focus_target(window.ui, window.host, Content{Content::Kind::StatusBar, {}});
    EXPECT_EQ(log, (std::vector<std::string>{"browser gained", "browser lost", "timeline gained", "timeline lost"}));

    change_focus_target(window.ui, window.host, browser);
    // Focusing a pane's view also sets the interface's hover to that view.
    ASSERT_TRUE(window.ui.hover.has_value());
    EXPECT_EQ(window.ui.hover->view, "browser");
    // Closing the focused panel leaves the focus with nobody and clears the hover too.
    set_panel_open(window.ui, window.host, "browser", false);
    EXPECT_FALSE(window.host.focus.has_value());
    EXPECT_FALSE(window.ui.hover.has_value());
}

TEST(ViewsHost, TheTopBarCommitsATypedNameWhenItLosesTheFocusAndDropsABlankOne) {
    const std::pair<std::string, std::size_t> cases[] = {{"  New name ", 1}, {"   ", 0}};
    // Each case gets a fresh window, so the actions and the name field start anew.
    for (const auto& [typed, edits] : cases) {
        Window window(1600, 1000);
        // The host's top bar is a TopBarView, and its bar holds the name field.
        auto& bar = static_cast<TopBarView&>(*window.host.top_bar).bar;
        // The focus goes to the top bar first, so the next move away counts as a loss of focus for
        // it.
        change_focus_target(window.ui, window.host, Content{Content::Kind::TopBar, {}});
        bar.rename.emplace();
        bar.rename->text = typed;
        window.ui.actions.clear();
        change_focus_target(window.ui, window.host, std::nullopt);
        // "  New name " queues one edit despite its surrounding spaces, while an all-blank name
        // queues none. Either way the field closes.
        EXPECT_EQ(window.ui.actions.size(), edits) << typed;
        EXPECT_FALSE(bar.rename.has_value());
    }
}

TEST(ViewsHost, HoverOverDividersAndStripsSetsTheirCursorAndHelp) {
    Window window(1600, 1000);
    // With the inspector closed, its strip takes the window's last 6 px, from 1594 to 1600.
    set_panel_open(window.ui, window.host, "inspector", false);
    const auto model = window.ui.view_context(1);
    // x 208 is the browser's vertical divider and (800, 658) is on the editor's horizontal one, so
    // the two cursors differ in direction.
    update_hover(window.ui, window.host, model, 208, 300, false, 1);
    EXPECT_TRUE(window.host.divider_hovered);
    EXPECT_EQ(window.host.cursor, views::PointerShape::ResizeHorizontal);
    update_hover(window.ui, window.host, model, 800, 658, false, 1);
    EXPECT_EQ(window.host.cursor, views::PointerShape::ResizeVertical);

    // x 1597 lies on the inspector's strip, which offers itself to be dragged open under a hand
    // cursor.
    update_hover(window.ui, window.host, model, 1597, 300, false, 2);
    EXPECT_FALSE(window.host.divider_hovered);
    EXPECT_EQ(window.host.cursor, views::PointerShape::Hand);
    ASSERT_TRUE(window.host.hover_help.has_value());
    EXPECT_EQ(window.host.hover_help->title, "Drag to open");
    // The tooltip waits for the pointer to rest.
    EXPECT_FALSE(window.views.tooltip_due(window.ui, 2.2).has_value());
    EXPECT_TRUE(window.ui.tooltip_pending);
    EXPECT_TRUE(window.views.tooltip_due(window.ui, 2.5).has_value());
    EXPECT_FALSE(window.ui.tooltip_pending);
    // Moved off onto nothing that explains itself (a dialog's empty space
    // answers so too): the shown tooltip hides after its grace, and the
    // window keeps drawing until it has, or it would stay on screen.
    show_hover_help(window.ui, window.host, views::HoverHelp{}, 2.6);
    EXPECT_TRUE(window.ui.tooltip_pending);
    EXPECT_TRUE(window.views.tooltip_due(window.ui, 2.65).has_value());
    EXPECT_TRUE(window.ui.tooltip_pending);
    EXPECT_FALSE(window.views.tooltip_due(window.ui, 2.8).has_value());
    EXPECT_FALSE(window.ui.tooltip_pending);

    // Leaving the window clears the help and gives back the arrow cursor.
    update_hover(window.ui, window.host, model, 0, 0, true, 3);
    EXPECT_FALSE(window.host.hover_help.has_value());
    EXPECT_EQ(window.host.cursor, views::PointerShape::Arrow);
}

// Three entries, each carrying an edit command named after its label. Cut is disabled and Paste is
// checked, so both the highlight and choosing meet each case.
studio::PopupMenu menu_of(Rect anchor, bool align_right) {
    studio::PopupMenu menu;
    menu.anchor = anchor;
    menu.align_right = align_right;
    for (const char* label : {"Cut", "Copy", "Paste"}) {
        studio::MenuEntry entry;
        entry.label = label;
        entry.action = studio::Action{studio::Action::Command{std::string("edit.") + label}};
        menu.entries.push_back(std::move(entry));
    }
    menu.entries[0].disabled = true;
    menu.entries[2].checked = true;
    return menu;
}

TEST(ViewsHost, MenusOpenBelowTheirAnchorOrAboveNearTheBottomAndStayInsideTheWindow) {
    Window window(1600, 1000);
    // The anchor's bottom is at 120. The menu opens 4 px below it at y 124, at the anchor's left
    // x.
    open_menu(window.ui, window.host, menu_of({100, 100, 40, 20}, false), 1);
    // Until a frame measures its entries, the menu is placed at its narrowest.
    ASSERT_TRUE(window.ui.menu && window.host.menu);
    EXPECT_FALSE(window.ui.menu->placement.has_value());
    EXPECT_EQ(window.host.menu->rect.x, 100);
    EXPECT_EQ(window.host.menu->rect.y, 124);
    EXPECT_EQ(window.host.menu->rect.width, menu_min_width);
    // Cut is disabled, so the checked Paste takes the highlight.
    EXPECT_EQ(window.host.menu->highlight, 2u);  // the checked entry that is enabled

    // Near the bottom the menu opens above the anchor, its bottom 4 px above the anchor's top at
    // 976. Its x is pulled in to 1600 - 264 - 8 = 1328 so it stays 8 px inside the window.
    open_menu(window.ui, window.host, menu_of({1580, 980, 20, 16}, false), 1);
    const Rect placed = window.host.menu->rect;
    EXPECT_EQ(placed.x, 1600 - 264 - 8);
    EXPECT_EQ(placed.bottom(), 980 - 4);

    // A right-aligned menu's right edge meets the anchor's: 400 + 100 - 264 = 236.
    open_menu(window.ui, window.host, menu_of({400, 100, 100, 20}, true), 1);
    EXPECT_EQ(window.host.menu->rect.x, 500 - 264);

    // A menu taller than the window scrolls within it.
    auto tall = menu_of({100, 100, 40, 20}, false);
    // 63 entries in all, too many to fit. The menu keeps 8 px from the top and bottom, so it is at
    // most 1000 - 16 tall.
    for (int i = 0; i < 60; ++i) tall.entries.push_back(tall.entries[1]);
    open_menu(window.ui, window.host, tall, 1);
    EXPECT_LE(window.host.menu->rect.height, 1000 - 16);
    EXPECT_GE(window.host.menu->rect.y, 8);

    window.ui.actions.clear();
    open_menu(window.ui, window.host, menu_of({400, 100, 100, 20}, true), 1);
    // Index 1 is Copy, enabled and with an action, so its command is queued and the menu closes.
    choose_menu_item(window.ui, window.host, 1);
    EXPECT_FALSE(window.ui.menu.has_value());
    ASSERT_EQ(window.ui.actions.size(), 1u);
    EXPECT_EQ(studio::describe(window.ui.actions[0]), "Command edit.Copy");
    open_menu(window.ui, window.host, menu_of({100, 100, 40, 20}, false), 1);
    choose_menu_item(window.ui, window.host, 7);  // not an entry: closes only
    EXPECT_FALSE(window.ui.menu.has_value());
    // Neither a disabled entry nor one without an action acts.
    auto menu = menu_of({100, 100, 40, 20}, false);
    // Copy loses its action and Cut stays disabled, so choosing either only closes the menu. The
    // one queued action is still Copy's from before.
    menu.entries[1].action = {};
    for (const std::size_t index : {0, 1}) {
        open_menu(window.ui, window.host, menu, 1);
        choose_menu_item(window.ui, window.host, index);
        EXPECT_FALSE(window.ui.menu.has_value());
    }
    EXPECT_EQ(window.ui.actions.size(), 1u);
}

}  // namespace views_host_test
}  // namespace morvalet::shell

namespace morvalet::shell {
namespace views_host_test {

TEST(ViewsHost, TheProjectNameIsTypedInTheTopBarAndEnterRenamesTheProject) {
    Window window(1600, 1000);
    auto& top_bar = static_cast<TopBarView&>(*window.host.top_bar);
    const auto model = window.ui.view_context(1);
    const Rect band = top_bar_box(window.ui.window);
    // The name field's box comes from the same transport layout the top bar uses, so a press 4 px
    // inside it lands on the field.
    const Rect name = transport::layout(top_bar.bar, model, model.panels, band).project_name;
    views::PointerEvent press{views::PointerKind::Press, 2};
    press.x = name.x + 4;
    press.y = name.y + 4;
    change_focus_target(window.ui, window.host, Content{Content::Kind::TopBar, {}});
    views::Actions actions;
    top_bar.pointer(model, press, band, actions);
    // A press on the field opens a rename that starts with the current project name.
    ASSERT_TRUE(top_bar.bar.rename.has_value());
    EXPECT_EQ(top_bar.bar.rename->text, model.project->name);

    // Typed text reaches the field through the interface, replacing the
    // selected name.
    window.ui.handle_text_input({views::TextInput::Kind::Typed, "Night drive"}, 1);
    EXPECT_EQ(top_bar.bar.rename->text, "Night drive");
    // While renaming, the top bar takes Enter: the field closes and one action whose description
    // starts with "Edit" is queued.
    EXPECT_TRUE(top_bar.key(model, {views::Key::Enter}, actions));
    EXPECT_FALSE(top_bar.bar.rename.has_value());
    ASSERT_EQ(actions.size(), 1u);
    // rfind from position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(studio::describe(actions[0]).rfind("Edit", 0), 0u) << studio::describe(actions[0]);
    // Without the field keys go on to the shortcuts.
    EXPECT_FALSE(top_bar.key(model, {views::Key::Enter}, actions));
}

}  // namespace views_host_test
}  // namespace morvalet::shell
