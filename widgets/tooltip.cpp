/*
 * Times and draws the hover tooltip. update_hover is fed the help under the pointer, visible is
 * asked each frame whether to show it, and dismiss hides it. A tooltip shows after the pointer
 * rests on one anchor for `wait`. It appears at once on moving to another anchor while one is
 * shown or soon after one was hidden. It hides after `leave_grace` away. draw sizes and places the
 * box beside its anchor and returns the rects keeps_hover tests.
 */
#include "widgets/tooltip.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::widgets::tooltip {

void update_hover(Tooltip& tooltip, const views::HoverHelp& help, double now) {
    // Untitled help means no tooltip here. A current tooltip starts its leave grace only once, so
    // repeated calls do not push leave_time later.
    if (!help.title) {
        if (tooltip.current && !tooltip.leaving) {
            tooltip.leaving = true;
            tooltip.leave_time = now;
        }
        return;
    }
    tooltip.leaving = false;
    // Coming back to the same anchor, even within the grace, keeps the original start.
    if (tooltip.current && tooltip.current->anchor == help.anchor) return;
    bool at_once = tooltip.shown || (tooltip.recently_hidden && now - tooltip.hidden_time < quick_reshow);
    tooltip.current = help;
    // Backdating start by `wait` makes the next visible call show it at once. Otherwise, hovering
    // at 1.0 shows at 1.45 but not at 1.3.
    tooltip.start = at_once ? now - wait : now;
}

std::optional<views::HoverHelp> visible(Tooltip& tooltip, double now) {
    // The grace is checked here, so a leaving tooltip hides only when visible is called.
    if (tooltip.leaving && now - tooltip.leave_time >= leave_grace) dismiss(tooltip, now);
    // A start set to now − wait must count as due however the subtraction
    // rounds, so the comparison allows a nanosecond.
    if (tooltip.current && now - tooltip.start >= wait - 1e-9) tooltip.shown = true;
    if (tooltip.shown) return tooltip.current;
    return std::nullopt;
}

void dismiss(Tooltip& tooltip, double now) {
    // Only a tooltip that actually appeared opens the quick-reshow window; one still waiting is
    // dropped without it.
    if (tooltip.shown) {
        tooltip.recently_hidden = true;
        tooltip.hidden_time = now;
    }
    tooltip.shown = false;
    tooltip.leaving = false;
    tooltip.current.reset();
}

bool changes_with_time(const Tooltip& tooltip) {
    return tooltip.current.has_value() && (!tooltip.shown || tooltip.leaving);
}

bool keeps_hover(const TooltipLayout& layout, render::Rect anchor, float x, float y) {
    const render::Rect& r = layout.rect;
    if (render::Rect::contains(r, x, y)) return true;
    // The pointer may cross only where anchor and box overlap horizontally. Box x 50 to 150 with
    // anchor 80 to 120 gives 80 to 120; with no overlap, left reaches right and nothing counts.
    float left = std::max(r.x, std::min(anchor.x, r.right()));
    float right = std::min(r.right(), std::max(anchor.right(), r.x));
    if (x < left || x >= right) return false;
    // The gap runs from the anchor's bottom to the box's top when the box is below, otherwise from
    // the box's bottom to the anchor's top.
    bool anchor_above = anchor.y <= r.y;
    float gap_top = anchor_above ? anchor.bottom() : r.bottom();
    float gap_bottom = anchor_above ? r.y : anchor.y;
    return y >= gap_top && y < gap_bottom;
}

TooltipLayout draw(render::Painter& painter, const render::Theme& theme, const views::HoverHelp& help,
                   render::Rect area, std::string_view learn_more, bool link_hovered) {
    const float size = theme.text_caption;
    const auto ui = render::TextStyle::Ui;
    std::string title = help.title.value_or("");
    float keys_width = help.keys.empty() ? 0 : measure_key_caps(painter, theme, help.keys).total + 8;
    // A title too long for one line (a whole status message, say) wraps
    // rather than running under the key caps and past the box.
    std::vector<std::string> titles{title};
    // A title wider than 272 together with the key caps wraps, to no narrower than 80.
    if (render::text::measure(painter, title, ui, size).width + keys_width > 272)
        titles = render::text::wrap_lines(painter, title, ui, size, std::max(272 - keys_width, 80.0f));
    float content = 0;
    for (const std::string& line : titles)
        content = std::max(content, render::text::measure(painter, line, ui, size).width + keys_width);
    const float more_titles = 16 * static_cast<float>(titles.size() - 1);
    std::vector<std::string> lines;
    if (help.description) lines = render::text::wrap_lines(painter, *help.description, ui, size, 272);
    for (const std::string& line : lines) content = std::max(content, render::text::measure(painter, line, ui, size).width);
    float link_width = 0;
    if (help.manual_anchor) {
        link_width = render::text::measure(painter, learn_more, ui, size).width;
        content = std::max(content, link_width);
    }
    // Content is capped at 272 and padded by 8 on each side.
    float width = std::min(content, 272.0f) + 16;
    float description = help.description ? static_cast<float>(lines.size()) * 14 + 4 : 0;
    float height = 28 + more_titles + description + (help.manual_anchor ? 18 : 0);

    const render::Rect& anchor = help.anchor;
    float y = anchor.bottom() + 4;
    // If the box below would come within 8 of the area's bottom, it flips above the anchor, but no
    // higher than 8 below the area's top.
    if (y + height + 8 > area.bottom()) y = std::max(anchor.y - 4 - height, area.y + 8);
    float x = anchor.x + anchor.width / 2 - width / 2;
    // Centred on the anchor, then kept 8 inside the area; the left bound is applied last, so it
    // wins for a box wider than the area.
    x = std::min(x, std::max(area.right() - width - 8, area.x + 8));
    x = std::max(x, area.x + 8);
    render::Rect box{x, y, width, height};

    float pixel = 1 / painter.scale;
    draw_shadow({8, 24, 0.5f}, painter, theme, box, theme.radius_overlay);
    painter.fill_rect(box, theme.border_strong, theme.radius_overlay);
    painter.fill_rect({x + pixel, y + pixel, width - 2 * pixel, height - 2 * pixel}, theme.surface_raised,
                      std::max(theme.radius_overlay - pixel, 0.0f));

    render::Rect title_row{x + 8, y + 6, width - 16, 16};
    for (std::size_t i = 0; i < titles.size(); ++i)
        painter.draw_text(titles[i], {title_row.x, title_row.y + 16 * static_cast<float>(i), title_row.width, 16}, ui,
                          theme.text_primary, size);
    if (!help.keys.empty()) draw_key_caps(painter, theme, help.keys, title_row, x + width - 8);
    const float below = y + 26 + more_titles;
    for (std::size_t i = 0; i < lines.size(); ++i)
        painter.draw_text(lines[i], {x + 8, below + 14 * static_cast<float>(i), width - 15, 14}, ui,
                          theme.text_secondary, size);

    // The box and link rects are returned so later pointer tests can hit them without measuring
    // again.
    TooltipLayout layout{box, std::nullopt};
    if (help.manual_anchor) {
        render::Rect link{x + 8, below + description, std::min(link_width, width - 16) + 1, 14};
        painter.draw_text(learn_more, link, ui, theme.accent, size);
        // A hovered link gets a one-pixel underline just under its 14-high row.
        if (link_hovered) painter.fill_rect({link.x, link.y + 13, link.width - 1, pixel}, theme.accent, 0);
        layout.link = link;
    }
    return layout;
}

}  // namespace morvalet::widgets::tooltip
