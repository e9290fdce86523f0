/*
 * Formats the number in decimal and measures it in the monospaced caption style. It draws the
 * number only when it ends at or before right_limit, so a bar number is dropped whole rather than
 * clipped.
 */
#include "views/number_label.hpp"

#include <fmt/format.h>

#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"

namespace morvalet::views {

void draw_number_label(render::Painter& painter, const render::Theme& theme, std::int64_t number, render::Rect rect,
                       float right_limit) {
    const std::string text = fmt::format("{}", number);
    const float width = render::text::measure(painter, text, render::TextStyle::Mono, theme.text_caption).width;
    // The negated test also skips the label when the width or limit is NaN.
    if (!(rect.x + width <= right_limit)) return;
    painter.draw_text(text, rect, render::TextStyle::Mono, theme.text_tertiary, theme.text_caption);
}

}  // namespace morvalet::views
