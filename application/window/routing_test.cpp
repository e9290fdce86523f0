/*
 * Drives pointer_event and key_event against a studio opened from the test fixture, with the real
 * views host and window services. The timeline's view is replaced by one that records whatever
 * reaches it. The tests check the routing order: an open menu swallows a press, and a pane press
 * captures the pointer and takes the focus. Only a primary press ends typing elsewhere, and a
 * dialog shuts the panes out. Escape undoes a divider drag while a release keeps it, and a sample
 * dragged from the browser is placed by the arrangement.
 */
#include "application/window/routing.hpp"

#include <gtest/gtest.h>

#include "application/shell/fixed_views.hpp"
#include "application/shell/studio_views.hpp"
#include "application/shell/views_host.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "application/window/studio_window_services.hpp"
#include "views/browser/view.hpp"
#include "views/browser_list.hpp"

namespace routing_test {

namespace views = morvalet::views;
namespace studio = morvalet::studio;
namespace shell = morvalet::shell;
using morvalet::window::KeyRecord;
using morvalet::window::pointer_event;

// A pane's view that notes what reached it.
struct RecordingView final : views::View {
    // Every pointer kind and key that reaches the view, in the order they arrived.
    std::vector<views::PointerKind> pointers;
    std::vector<views::Key> keys;
    void draw(const views::ViewModel&, morvalet::render::Painter&, morvalet::render::Rect) override {}
    void pointer(const views::ViewModel&, const views::PointerEvent& event, morvalet::render::Rect,
                 views::Actions&) override {
        pointers.push_back(event.kind);
    }
    // Claiming every key means that a key reaching this view never falls through to the key
    // bindings.
    bool key(const views::ViewModel&, const views::KeyEvent& event, views::Actions&) override {
        keys.push_back(event.key);
        return true;
    }
};

// The interface over the real views host and window services, 1600 × 1000
// logical pixels, with the timeline's view replaced by a recording one.
struct RoutedInterface {
    studio::testing::StudioFixture fixture;
    shell::StudioViews views;
    morvalet::window::StudioWindowServices window;
    std::unique_ptr<studio::StudioUi> ui;
    RecordingView* timeline = nullptr;

    // The views are built before the timeline's view is swapped, so the layout and host already
    // know a timeline pane. The studio opens with default options, and a failed open aborts the
    // process because no test can run without it.
    RoutedInterface() {
        auto environment = fixture.environment();
        environment.views = &views;
        environment.window = &window;
        auto opened = studio::Studio::open({}, environment);
        if (!opened) std::abort();
        ui = std::make_unique<studio::StudioUi>(std::move(*opened), 1.0f, 1.0f);
        ui->window = {0, 0, 1600, 1000};
        shell::build_views(*ui, views.host);
        auto recording = std::make_unique<RecordingView>();
        timeline = recording.get();
        ui->views["timeline"] = std::move(recording);
    }
    // Returns the timeline's pane rectangle in the current arrangement, and aborts when the layout
    // has no such pane.
    morvalet::render::Rect timeline_box() const {
        for (const auto& pane : shell::arrange(*ui).panes)
            if (pane.view == "timeline") return pane.rect;
        std::abort();
    }
    void pointer(views::PointerKind kind, float x, float y) {
        views::PointerEvent input;
        input.kind = kind;
        // A press counts as one click; other kinds carry none.
        input.clicks = kind == views::PointerKind::Press ? 1 : 0;
        input.x = x;
        input.y = y;
        pointer_event(*ui, input, 1.0);
    }
    // The key has no physical name and does not repeat, so only a receiver can take it and no
    // binding runs.
    void key(views::Key key) { morvalet::window::key_event(*ui, KeyRecord{{key, false, false, false}, {}, false}, 1.0); }
};

float middle_x(morvalet::render::Rect r) { return r.x + r.width / 2; }
float middle_y(morvalet::render::Rect r) { return r.y + r.height / 2; }

}  // namespace routing_test

TEST(Routing, APressOutsideAnOpenMenuOnlyClosesIt) {
    using namespace routing_test;
    RoutedInterface routed;
    ASSERT_EQ(routed.ui->start_screen, nullptr);
    studio::PopupMenu menu;
    menu.anchor = {10, 40, 50, 20};
    menu.entries.push_back(studio::MenuEntry{"Only", {}, {}, {}, nullptr, false, false,
                                             studio::Action{studio::Action::Command{"transport.toggle"}}});
    routed.window.open_menu(*routed.ui, menu);
    ASSERT_TRUE(routed.ui->menu);
    const auto box = routed.timeline_box();
    // The press lands inside the timeline pane, but the open menu takes it first.
    routed.pointer(views::PointerKind::Press, middle_x(box), middle_y(box));
    EXPECT_FALSE(routed.ui->menu) << "the press closed the menu";
    EXPECT_TRUE(routed.timeline->pointers.empty()) << "and went no further";
    // With the menu gone, the release and a new press reach the panes again, and this time the
    // press gets to the timeline.
    routed.pointer(views::PointerKind::Release, middle_x(box), middle_y(box));
    routed.pointer(views::PointerKind::Press, middle_x(box), middle_y(box));
    EXPECT_EQ(routed.timeline->pointers.back(), views::PointerKind::Press);
}

TEST(Routing, APaneKeepsThePointerFromItsPressAndTakesTheKeys) {
    using namespace routing_test;
    RoutedInterface routed;
    const auto box = routed.timeline_box();
    routed.pointer(views::PointerKind::Press, middle_x(box), middle_y(box));
    ASSERT_TRUE(routed.ui->pointer_drag);
    EXPECT_EQ(routed.ui->pointer_drag->view, "timeline");
    routed.pointer(views::PointerKind::Move, 5, 5);  // over the top bar now
    routed.pointer(views::PointerKind::Release, 5, 5);
    EXPECT_EQ(routed.timeline->pointers,
              (std::vector<views::PointerKind>{views::PointerKind::Press, views::PointerKind::Move,
                                               views::PointerKind::Release}));
    EXPECT_FALSE(routed.ui->pointer_drag) << "the release ends the capture";
    routed.key(views::Key::ArrowLeft);
    EXPECT_EQ(routed.timeline->keys, std::vector<views::Key>{views::Key::ArrowLeft}) << "the pressed pane has the focus";
}

TEST(Routing, OnlyAPrimaryPressElsewhereEndsTheProjectNameBeingTyped) {
    using namespace routing_test;
    RoutedInterface routed;
    auto& top_bar = static_cast<shell::TopBarView&>(*routed.views.host.top_bar);
    // The top bar takes the focus and its rename field is put into editing, as if a new project
    // name were being typed.
    shell::change_focus_target(*routed.ui, routed.views.host, shell::Content{shell::Content::Kind::TopBar, {}});
    top_bar.bar.rename = morvalet::widgets::TextField{"Renamed", {}, 7, 0, true};
    const std::string before = routed.ui->studio->song()->name;
    ASSERT_NE(before, "Renamed");

    const auto box = routed.timeline_box();
    // A secondary press on the timeline leaves both the focus and the typing alone.
    routed.pointer(views::PointerKind::SecondaryPress, middle_x(box), middle_y(box));
    EXPECT_EQ(routed.timeline->pointers.back(), views::PointerKind::SecondaryPress) << "the pane still gets it";
    EXPECT_TRUE(top_bar.bar.rename) << "the name is still being typed";
    EXPECT_EQ(routed.ui->studio->song()->name, before);

    routed.pointer(views::PointerKind::Press, middle_x(box), middle_y(box));
    EXPECT_FALSE(top_bar.bar.rename);
    EXPECT_EQ(routed.ui->studio->song()->name, "Renamed") << "a primary press commits it";
}

TEST(Routing, WithADialogOpenThePanesGetNothing) {
    using namespace routing_test;
    RoutedInterface routed;
    // A dialog built from empty contents is enough to take every pointer input and key.
    routed.ui->dialog = std::make_unique<studio::testing::BuiltDialog>(studio::DialogContents{});
    const auto box = routed.timeline_box();
    routed.pointer(views::PointerKind::Move, middle_x(box), middle_y(box));
    routed.pointer(views::PointerKind::Press, middle_x(box), middle_y(box));
    routed.pointer(views::PointerKind::Release, middle_x(box), middle_y(box));
    routed.key(views::Key::ArrowLeft);
    EXPECT_TRUE(routed.timeline->pointers.empty());
    EXPECT_TRUE(routed.timeline->keys.empty());
}

TEST(Routing, EscapePutsADraggedDividerBackAndAReleaseKeepsIt) {
    using namespace routing_test;
    // Runs once ending the drag with Escape and once ending it with a release.
    for (const bool escape : {true, false}) {
        RoutedInterface routed;
        const auto arranged = shell::arrange(*routed.ui);
        ASSERT_FALSE(arranged.dividers.empty());
        const auto grip = arranged.dividers.front().grip;
        // Side-by-side panes are split along x, so the move crosses the divider in x; otherwise it
        // moves in y.
        const bool across_x = arranged.dividers.front().direction == morvalet::layout::SplitDirection::SideBySide;
        const auto before = routed.ui->panes;
        routed.pointer(views::PointerKind::Press, middle_x(grip), middle_y(grip));
        ASSERT_TRUE(routed.views.host.divider_drag);
        routed.pointer(views::PointerKind::Move, middle_x(grip) + (across_x ? 30 : 0),
                       middle_y(grip) + (across_x ? 0 : 30));
        ASSERT_NE(routed.ui->panes, before) << "the divider follows";
        if (escape) {
            routed.key(views::Key::Escape);
            EXPECT_EQ(routed.ui->panes, before);
        } else {
            const auto moved = routed.ui->panes;
            // The release's position plays no part; the panes stay where the last move put them.
            routed.pointer(views::PointerKind::Release, middle_x(grip) + 30, middle_y(grip) + 30);
            EXPECT_EQ(routed.ui->panes, moved);
        }
        EXPECT_FALSE(routed.views.host.divider_drag);
        EXPECT_TRUE(routed.timeline->pointers.empty()) << "the layout took the press";
    }
}

namespace routing_test {

// The routed interface with the real arrangement back; `heard` is the first
// recording the browser lists.
struct BrowsingInterface : RoutedInterface {
    morvalet::units::ContentHash heard;

    BrowsingInterface() {
        // The real timeline view comes back so a dropped sample can land on the arrangement. The
        // recording pointer is cleared because the view it pointed to was just replaced.
        ui->views["timeline"] = shell::make_view("timeline");
        timeline = nullptr;  // the recording view is gone
        const auto samples = morvalet::browser::song_samples(*ui->studio->song());
        if (samples.empty()) std::abort();
        // The first sample the browser lists for the song is the one the tests drag.
        heard = samples.front().hash;
    }
    // Counts the song's clips whose audio content plays the dragged recording; a clip whose
    // content is not found, or has no audio, is skipped.
    std::size_t clips_playing() const {
        std::size_t count = 0;
        const auto& song = *ui->studio->song();
        for (const auto& [id, clip] : song.clips) {
            const auto content = song.contents.find(clip.content);
            if (content != song.contents.end() && content->second.audio() &&
                content->second.audio()->recording == heard)
                ++count;
        }
        return count;
    }
    morvalet::render::Rect browser_box() const {
        for (const auto& pane : shell::arrange(*ui).panes)
            if (pane.view == "browser") return pane.rect;
        std::abort();
    }
    void press(float x, float y, std::uint8_t clicks) {
        views::PointerEvent input;
        input.kind = views::PointerKind::Press;
        input.clicks = clicks;
        input.x = x;
        input.y = y;
        pointer_event(*ui, input, 1.0);
    }
};

}  // namespace routing_test

TEST(Routing, ASampleDraggedFromTheBrowserLandsWhereTheArrangementOffers) {
    using namespace routing_test;
    BrowsingInterface routed;
    const std::size_t before = routed.clips_playing();
    const auto browser = routed.browser_box();
    // The first sample row of the Samples tab, under the search, the tabs,
    // the load button and the library link when the build offers one.
    const float row_y = browser.y + 36 + (morvalet::browser::library_page_address().empty() ? 61 : 89) + 12;
    routed.press(browser.x + 100, row_y, 1);
    routed.pointer(views::PointerKind::Move, browser.x + 100, row_y + 2);
    EXPECT_FALSE(routed.ui->sample_preview) << "no drag within 4 px";
    const auto box = routed.timeline_box();
    // Moving into the timeline pane passes the threshold, the browser starts the drag, and the
    // item follows the pointer.
    routed.pointer(views::PointerKind::Move, middle_x(box), middle_y(box));
    ASSERT_TRUE(routed.ui->sample_preview) << "the browser began the drag";
    EXPECT_EQ(routed.ui->sample_preview->recording, routed.heard);
    // The release hands the item to the pane under the pointer, which places one new clip of the
    // recording.
    routed.pointer(views::PointerKind::Release, middle_x(box), middle_y(box));
    EXPECT_FALSE(routed.ui->sample_preview);
    EXPECT_EQ(routed.clips_playing(), before + 1);

    // A drag let go over the browser itself places nothing.
    routed.press(browser.x + 100, row_y, 1);
    routed.pointer(views::PointerKind::Move, browser.x + 100, row_y + 40);
    ASSERT_TRUE(routed.ui->sample_preview);
    // Released over the browser, the preview still ends, yet no clip is added.
    routed.pointer(views::PointerKind::Release, browser.x + 100, row_y + 40);
    EXPECT_EQ(routed.clips_playing(), before + 1);

    // A double click places it at the playback cursor.
    routed.press(browser.x + 100, row_y, 1);
    routed.pointer(views::PointerKind::Release, browser.x + 100, row_y);
    // The second press carries two clicks, and the browser places the sample without any drag.
    routed.press(browser.x + 100, row_y, 2);
    routed.pointer(views::PointerKind::Release, browser.x + 100, row_y);
    EXPECT_EQ(routed.clips_playing(), before + 2);
}
