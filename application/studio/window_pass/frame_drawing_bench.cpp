// Composing one studio frame: the default panes laid out in a 1920 × 1080
// window, a menu of twelve entries, a recording dragged over a lane and the
// offer card, into a painter that only notes what it was asked to draw. The
// views, bars and widgets draw nothing, so the figure is the frame's own
// work: building the view context, the clips, the strips, the veil, the
// drag box with its measured label, the menu and the tooltip with its
// link's label. Goal:
// at most 1 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "application/studio/window_pass/frame_drawing.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "layout/panes.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/testing/shared_text_system.hpp"
#include "units/rational.hpp"

namespace {

using namespace morvalet;
using render::Rect;

struct Noted {
    Rect rect;
    render::Color color;
    std::size_t text_bytes = 0;
};

// Keeps its list's storage from frame to frame, as the renderer does.
struct NotingPainter final : studio::FramePainter {
    NotingPainter() : painter{{0, 0, 1920, 1080}, instances, render::testing::shared_text_system(), 1, std::nullopt} {
        noted.reserve(256);
    }
    std::vector<Noted> noted;
    std::vector<render::Instance> instances;
    render::Painter painter;
    void fill_rect(Rect rect, render::Color color, float) override { noted.push_back({rect, color, 0}); }
    void draw_text(std::string_view text, Rect rect, render::TextStyle, render::Color color, float) override {
        noted.push_back({rect, color, text.size()});
    }
    Rect clip() const override { return painter.clip; }
    void set_clip(Rect clip) override { painter.clip = clip; }
    float scale() const override { return painter.scale; }
    render::Painter& views_painter() override { return painter; }
};

struct QuietView : views::View {
    void draw(const studio::ViewModel&, render::Painter&, Rect) override {}
    void pointer(const studio::ViewModel&, const views::PointerEvent&, Rect, views::Actions&) override {}
};

struct WindowParts : studio::testing::FakeViews {
    std::vector<layout::PlacedPane> panes;
    std::vector<layout::PlacedPane> laid_out_panes(const studio::StudioUi&) const override { return panes; }
    std::optional<views::DropTarget> pane_under_pointer(const studio::StudioUi&, const studio::ViewModel&, float x,
                                                        float y) const override {
        return views::DropTarget{{}, {}, x - 40, y - 20, 600, 48, 24};
    }
    float text_measure(studio::FramePainter& painter, std::string_view text, float size) const override {
        return render::text::measure(painter.views_painter(), text, render::TextStyle::Ui, size).width;
    }
    float menu_measure(const studio::PopupMenu&, studio::FramePainter&, const render::Theme&) const override {
        return 264;
    }
    float menu_scroll_to(studio::PopupMenu& menu, float) override {
        return 28.0f * static_cast<float>(menu.entries.size());
    }
    std::optional<views::HoverHelp> tooltip_due(studio::StudioUi&, double) override { return help; }
    views::HoverHelp help{"Loop", {}, "Plays the looped range again and again", "loop", {400, 4, 28, 28}};
};

void BM_DrawFrame(benchmark::State& state) {
    studio::testing::InterfaceFixture interface;
    studio::StudioUi& ui = *interface.ui;
    WindowParts parts;
    ui.studio->view_services = &parts;
    ui.window = {0, 0, 1920, 1080};
    const Rect content = studio::frame::content_area(ui.window);
    parts.panes = layout::arrange(layout::default_panes(), content, 1).panes;
    for (const auto& pane : parts.panes) ui.views[pane.view] = std::make_unique<QuietView>();

    studio::PopupMenu menu;
    for (int i = 0; i < 12; ++i) menu.entries.push_back({"Entry " + std::to_string(i)});
    menu.anchor = {1500, 1000, 120, 24};
    ui.menu = std::move(menu);
    ui.offer = studio::OfferCard{};
    ui.pointer_drag = studio::PointerDrag{"browser", 900, 500, true};
    ui.sample_preview = studio::SamplePreview{{}, "Kick drum, room mics", rational::exact(4, 1)};

    NotingPainter painter;
    double t = 0;
    for (auto _ : state) {
        painter.noted.clear();
        ui.draw_frame(painter, t += 1.0 / 60);
        benchmark::DoNotOptimize(painter.noted.data());
    }
    state.counters["panes"] = static_cast<double>(parts.panes.size());
    state.counters["drawn"] = static_cast<double>(painter.noted.size());
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
