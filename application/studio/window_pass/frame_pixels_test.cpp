// One studio frame of plain-colour views drawn on software Vulkan and read
// back: the bars, a pane, the veil under a raised pane and the drag box are
// where the person would see them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "application/studio/window_pass/frame_drawing.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "render/gpu/testing/offscreen.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "units/rational.hpp"

namespace morvalet::studio {
namespace frame_pixels_test {

using render::Color;
using render::Rect;
using render::testing::Rgba;

const Color window_colour{0.2f, 0.2f, 0.2f, 1};
const Color accent{1, 0.5f, 0, 1};
const Color raised_colour{0.6f, 0.6f, 0.6f, 1};
const Color transport_colour{0.9f, 0.9f, 0, 1};
const Color status_colour{0, 0.9f, 0.9f, 1};
const Color browser_colour{0.8f, 0, 0, 1};
const Color timeline_colour{0, 0.6f, 0, 1};
const Color inspector_colour{0, 0, 0.8f, 1};

struct PlainView : views::View {
    explicit PlainView(Color colour_) : colour(colour_) {}
    Color colour;
    void draw(const ViewModel&, render::Painter& painter, Rect rect) override { painter.fill_rect(rect, colour, 0); }
    void pointer(const ViewModel&, const views::PointerEvent&, Rect, views::Actions&) override {}
};

struct PlainBars : testing::FakeViews {
    std::vector<layout::PlacedPane> panes;
    std::optional<views::DropTarget> target;
    std::vector<layout::PlacedPane> laid_out_panes(const StudioUi&) const override { return panes; }
    std::optional<views::DropTarget> pane_under_pointer(const StudioUi&, const ViewModel&, float,
                                                        float) const override {
        return target;
    }
    void transport_draw(const ViewModel&, FramePainter& painter, Rect band) override {
        painter.fill_rect(band, transport_colour, 0);
    }
    void status_bar_draw(const ViewModel&, FramePainter& painter, Rect band) override {
        painter.fill_rect(band, status_colour, 0);
    }
    float text_measure(FramePainter& painter, std::string_view text, float size) const override {
        return render::text::measure(painter.views_painter(), text, render::TextStyle::Ui, size).width;
    }
};

// Each channel within 2 of the colour, blended over `under` at `alpha`
// first when given; blending works on the encoded values.
bool near(Rgba pixel, Color colour, float alpha = 1, Color under = {}) {
    const float mixed[] = {colour.r * alpha + under.r * (1 - alpha), colour.g * alpha + under.g * (1 - alpha),
                           colour.b * alpha + under.b * (1 - alpha)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(pixel[i]) - static_cast<int>(mixed[i] * 255 + 0.5f)) > 2) return false;
    return true;
}

std::string text_of(Rgba p) { return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]); }

TEST(FramePixels, BarsPanesVeilAndDragBoxShowWhereTheyBelong) {
    testing::InterfaceFixture interface;
    StudioUi& ui = *interface.ui;
    PlainBars bars;
    ui.studio->view_services = &bars;
    render::Theme theme;
    theme.surface_window = window_colour;
    theme.surface_raised = raised_colour;
    theme.accent = accent;
    theme.text_primary = {1, 1, 1, 1};
    theme.text_caption = 11;
    theme.radius_control = 4;
    ui.studio->resolved_theme = theme;
    ui.window = {0, 0, 320, 200};
    ui.views.clear();
    ui.views["browser"] = std::make_unique<PlainView>(browser_colour);
    ui.views["timeline"] = std::make_unique<PlainView>(timeline_colour);
    ui.views["inspector"] = std::make_unique<PlainView>(inspector_colour);
    bars.panes = {{"browser", {0, 36, 100, 142}},
                  {"timeline", {101, 36, 219, 142}},
                  {"inspector", {220, 36, 100, 142}, layout::PaneEdge::Right}};
    // Two beats at 10 px a beat: a box 20 wide from x 120.
    bars.target = views::DropTarget{{}, {}, 120, 60, 80, 40, 10};
    ui.pointer_drag = PointerDrag{"browser", 150, 120, true};
    ui.sample_preview = SamplePreview{{}, "Kick", rational::exact(2, 1)};

    auto frame = render::testing::render_offscreen(render::testing::Backend::Vulkan, 320, 200, 1,
                                                   [&](render::Painter& painter) {
                                                       RenderFramePainter frame_painter(painter);
                                                       ui.draw_frame(frame_painter, 1.0);
                                                   });
    if (!frame) GTEST_SKIP() << frame.error();
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return frame->gpu.at(x, y); };
    const Color veiled_timeline{0.1f, 0.4f, 0.1f, 1};

    EXPECT_TRUE(near(at(10, 10), transport_colour)) << text_of(at(10, 10));
    EXPECT_TRUE(near(at(10, 190), status_colour)) << text_of(at(10, 190));
    // Under the veil every plain pane shows at half strength over the window.
    EXPECT_TRUE(near(at(50, 100), window_colour, 0.5f, browser_colour)) << text_of(at(50, 100));
    EXPECT_TRUE(near(at(180, 160), veiled_timeline)) << text_of(at(180, 160));
    // The timeline keeps its first column free, where the window shows.
    EXPECT_TRUE(near(at(101, 100), window_colour, 0.5f, window_colour)) << text_of(at(101, 100));
    // The raised pane lies over the veil at full strength.
    EXPECT_TRUE(near(at(270, 100), inspector_colour)) << text_of(at(270, 100));
    // The drag box: its line at the left edge, its faint fill, and the
    // veiled pane right after its last column.
    EXPECT_TRUE(near(at(120, 80), accent)) << text_of(at(120, 80));
    EXPECT_TRUE(near(at(139, 80), accent, 0.16f, veiled_timeline)) << text_of(at(139, 80));
    EXPECT_TRUE(near(at(140, 80), veiled_timeline)) << text_of(at(140, 80));
    // The label's box, left of its text.
    EXPECT_TRUE(near(at(164, 144), raised_colour)) << text_of(at(164, 144));
}

}  // namespace frame_pixels_test
}  // namespace morvalet::studio
