#pragma once
// The window's tooltip: when the help of the element under the pointer
// shows and hides, and how it is drawn above everything else.
#include <optional>
#include <string_view>

#include "render/geometry.hpp"
#include "views/interface/events.hpp"

namespace morvalet::render {
struct Painter;
struct Theme;
}  // namespace morvalet::render

namespace morvalet::widgets {

// Times are the window's clock in seconds.
struct Tooltip {
    bool leaving = false;  // the pointer left the element at leave_time
    double leave_time = 0;
    bool recently_hidden = false;  // a shown tooltip was hidden at hidden_time
    double hidden_time = 0;
    std::optional<views::HoverHelp> current;  // waited for or shown; always titled
    double start = 0;
    bool shown = false;
};

struct TooltipLayout {
    render::Rect rect;
    std::optional<render::Rect> link;  // the learn-more link
};

namespace tooltip {

inline constexpr double wait = 0.45;
inline constexpr double leave_grace = 0.14;
inline constexpr double quick_reshow = 0.4;

void update_hover(Tooltip& tooltip, const views::HoverHelp& help, double now);
std::optional<views::HoverHelp> visible(Tooltip& tooltip, double now);
void dismiss(Tooltip& tooltip, double now);
// Whether the tooltip changes with time alone: a help still waiting to show,
// or a shown one the pointer has left, which hides once its grace is over.
// The window keeps drawing frames while this holds, or what was left would
// stay on screen until the next input.
bool changes_with_time(const Tooltip& tooltip);
// Whether the pointer is over the tooltip or in the gap between it and its
// anchor, on its way there.
bool keeps_hover(const TooltipLayout& layout, render::Rect anchor, float x, float y);
TooltipLayout draw(render::Painter& painter, const render::Theme& theme, const views::HoverHelp& help,
                   render::Rect window_area, std::string_view learn_more, bool link_hovered);

}  // namespace tooltip
}  // namespace morvalet::widgets
