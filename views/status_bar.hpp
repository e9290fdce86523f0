#pragma once
// The one-line strip along the bottom of the window: what the selection is
// and which keys act on it on the left; the sound, the last edit, background
// jobs, divergences, the announcement, the MIDI keyboard and musical typing
// on the right; a button at each end for the browser and the inspector.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/view.hpp"

namespace morvalet::render {
struct Icon;
}

namespace morvalet::views {

// One element that takes clicks, as drawn in the last frame.
struct StatusHitArea {
    render::Rect rect;
    bool drawn = false;
    bool hovered = false;
    bool pressed = false;
};

}  // namespace morvalet::views

namespace morvalet::status_bar {

using views::ViewModel;

struct FillItem {
    render::Rect rect;
    render::Color color;
    float radius = 0;
};
struct IconItem {
    const render::Icon* icon = nullptr;
    render::Rect rect;
    render::Color color;
};
struct TextItem {
    std::string text;
    render::Rect rect;
    render::Color color;
    render::TextStyle style = render::TextStyle::Ui;
    bool right_align = false;
};
using Item = std::variant<FillItem, IconItem, TextItem>;

// The running device's technical line: "48 kHz · 256 · 5.3 ms", with the
// dropouts appended when there were any.
std::string running_text(const ViewModel& model);

}  // namespace morvalet::status_bar

namespace morvalet::views {

class StatusBarView : public View {
public:
    void draw(const ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const ViewModel& model, const PointerEvent& event, render::Rect rect, Actions& actions) override;
    HoverHelp hover_help(const ViewModel& model, render::Rect rect, float x, float y) override;

    // What `draw` paints, in order; also records the hit areas.
    std::vector<status_bar::Item> collect(const ViewModel& model, const render::Painter& painter, render::Rect rect);

    StatusHitArea browser;
    StatusHitArea inspector;
    StatusHitArea cancel_button;
    std::uint64_t cancel_job = 0;
    StatusHitArea jobs_area;
    StatusHitArea divergences_area;
    StatusHitArea announcement_area;
    StatusHitArea announcement_close;
    // A text of the bar shortened to fit, whose hover help shows it whole:
    // the single job's line and the hints on the left.
    StatusHitArea job_line;
    std::string job_line_whole;
    StatusHitArea left_line;
    std::string left_line_whole;
};

}  // namespace morvalet::views
