/*
 * Draws the small controls of the settings pages (segmented choices, toggle rows, icon buttons,
 * wrapped descriptions and section titles) and supplies the segment geometry used by both drawing
 * and hit testing. segment_rect is the one source of segment positions, so segment_at hits exactly
 * the areas that draw_choice_segments paints.
 */
#include "views/dialogs/settings_widgets.hpp"

#include <algorithm>
#include <cmath>

#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

namespace settings_widgets {

render::Color faded(render::Color color, float share) {
    // Only the alpha is scaled, so a share of 0.4 keeps 40 percent of the opacity.
    color.a *= share;
    return color;
}

}  // namespace settings_widgets

std::string message_text(const localization::Localizer* localizer, std::string_view id,
                         std::initializer_list<localization::MessageArgument> arguments) {
    // Without a localizer, the message id itself is shown.
    return localizer ? localization::format_message(*localizer, id, arguments) : std::string(id);
}



render::Rect segment_rect(render::Rect rect, std::size_t count, std::size_t index) {
    const float inner = rect.width - 4;
    // Splits the width inside a 2 inset into count equal parts with 1 between them. A 344-wide
    // rect with 3 segments gives (340 - 2) / 3, about 112.7 per segment.
    const float width = (inner - static_cast<float>(count - 1)) / static_cast<float>(count);
    return {rect.x + 2 + (width + 1) * static_cast<float>(index), rect.y + 2, width, rect.height - 4};
}

std::optional<std::size_t> segment_at(render::Rect rect, std::size_t count, float x, float y) {
    for (std::size_t i = 0; i < count; ++i)
        if (render::Rect::contains(segment_rect(rect, count, i), x, y)) return i;
    return std::nullopt;
}

void draw_choice_segments(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                          std::span<const std::string> labels, std::optional<std::size_t> selected,
                          std::optional<std::size_t> hovered, render::TextStyle style) {
    painter.fill_rect(rect, theme.surface_window, theme.radius_control);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const render::Rect segment = segment_rect(rect, labels.size(), i);
        render::Color color = theme.text_tertiary;
        // The selected segment gets a filled background and the primary text colour. A hovered
        // segment only gets a lighter text colour.
        if (selected == i) {
            painter.fill_rect(segment, theme.surface_active, theme.radius_clip);
            color = theme.text_primary;
        } else if (hovered == i) {
            color = theme.text_secondary;
        }
        const float width = render::text::measure(painter, labels[i], style, theme.text_caption).width;
        // Labels are centred, but a label wider than its segment starts at the segment's left edge
        // instead of before it.
        painter.draw_text(labels[i], {segment.x + std::max(0.0f, (segment.width - width) / 2), segment.y, width + 1,
                                      segment.height},
                          style, color, theme.text_caption);
    }
}

void draw_toggle_row(render::Painter& painter, const render::Theme& theme, render::Rect row, std::string_view label,
                     bool on) {
    // The label stops 36 short of the right edge, leaving room for the 28-wide switch and an 8
    // gap.
    painter.draw_text(label, {row.x, row.y, std::max(row.width - 36, 0.0f), row.height}, render::TextStyle::Ui,
                      theme.text_primary, theme.text_body);
    const render::Rect track{row.right() - 28, row.y + 1, 28, 16};
    painter.fill_rect(track, on ? theme.accent : theme.surface_active, 8);
    // The 12-square knob sits at x + 14, the track's right end, when on, and at x + 2, its left
    // end, when off.
    painter.fill_rect({track.x + (on ? 14.0f : 2.0f), track.y + 2, 12, 12}, theme.text_primary, 6);
}

void draw_icon_button(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                      const render::Icon& icon, bool hovered, bool pressed, bool dimmed) {
    // A dimmed button never lights up, even when hovered or pressed.
    const bool lit = !dimmed && (hovered || pressed);
    if (lit) painter.fill_rect(rect, theme.surface_hover, theme.radius_control);
    const render::Color color = dimmed ? settings_widgets::faded(theme.text_secondary, 0.4f)
                                : lit  ? theme.text_primary
                                       : theme.text_secondary;
    painter.draw_icon(icon, {rect.x + 5, rect.y + 5, rect.width - 10, rect.height - 10}, color);
}

float draw_description(render::Painter& painter, const render::Theme& theme, std::string_view text, float x, float y,
                       float width, render::Color color) {
    if (width <= 0 || text.empty()) return 0;
    const float height =
        widgets::draw_wrapped_text(painter, text, render::TextStyle::Ui, color, x, y, width, 14, theme.text_caption);
    // Returns the number of 14-high lines drawn, rounded, or 0 for empty text or no width. The
    // layout multiplies line counts by the same 14.
    return std::round(height / 14);
}

void draw_section_title(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                        std::string_view text) {
    painter.draw_text(text, rect, render::TextStyle::Display, theme.text_primary, theme.text_body);
}

}  // namespace morvalet::dialogs
