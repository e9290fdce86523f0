/*
 * Helpers every dialog shares: placing a dialog in the content area, drawing its surface, frame
 * and footer buttons, the theme sizes with built-in fallbacks, localized texts and the close
 * action. draw_dialog_frame draws the surface first and then the title, the close corner and the
 * dividers over it, using header_height and footer_height for the divider positions. Coordinates
 * are logical px; physical_pixel lets borders and dividers stay one device pixel thick at any
 * scale.
 */
#include "views/dialogs/dialog_frame.hpp"

#include <algorithm>
#include <cmath>

#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::dialogs {

namespace dialog_frame {

// fmin ignores a limit that is not a number, as the placement wants.
float limited(float preferred, float limit) { return std::max(0.0f, std::fmin(preferred, limit)); }

// Multiplies the alpha only: an opaque colour with share 0.4 keeps its rgb and gets alpha 0.4.
render::Color faded(render::Color color, float share) {
    color.a *= share;
    return color;
}

}  // namespace dialog_frame

// Content {0, 0, 1000, 700} and 448 × 171 give {276, 80, 448, 171}: centred horizontally, always
// 80 px below the top.
render::Rect place_dialog(render::Rect content, float width, float height) {
    const float w = dialog_frame::limited(width, content.width - 32);
    const float h = dialog_frame::limited(height, content.height - 112);
    return {content.x + (content.width - w) / 2, content.y + 80, w, h};
}

// 31 px from the right edge and 9 px below the top; dialog {20, 20, 300, 200} gives {289, 29, 24,
// 24}.
render::Rect close_corner(render::Rect dialog) { return {dialog.right() - 31, dialog.y + 9, 24, 24}; }

// A theme size of zero or less falls back to the built-in size.
float body_size(const render::Theme& theme) { return theme.text_body > 0 ? theme.text_body : 13; }
float caption_size(const render::Theme& theme) { return theme.text_caption > 0 ? theme.text_caption : 11; }
float heading_size(const render::Theme& theme) { return theme.text_heading > 0 ? theme.text_heading : 16; }

// At scale 2 one physical pixel is 0.5 logical px; a non-positive scale counts as 1.
float physical_pixel(const render::Painter& painter) { return painter.scale > 0 ? 1 / painter.scale : 1; }

// The fill is inset one physical pixel on each side over the border-coloured rect, so the border
// shows as a thin ring; the inner radius shrinks by the same amount, floored at 0.
void draw_dialog_surface(render::Painter& painter, const render::Theme& theme, render::Rect rect) {
    const float px = physical_pixel(painter);
    widgets::draw_shadow({24, 64, 0.6f}, painter, theme, rect, theme.radius_overlay);
    painter.fill_rect(rect, theme.border_strong, theme.radius_overlay);
    painter.fill_rect({rect.x + px, rect.y + px, rect.width - 2 * px, rect.height - 2 * px}, theme.surface_raised,
                      std::max(0.0f, theme.radius_overlay - px));
}

void draw_dialog_frame(render::Painter& painter, const render::Theme& theme, render::Rect rect, std::string_view title,
                       bool close_hovered, bool close_pressed, bool with_footer) {
    const float px = physical_pixel(painter);
    draw_dialog_surface(painter, theme, rect);
    // The title box ends 36 px from the right edge, 5 px short of the close corner.
    painter.draw_text(title, {rect.x + 13, rect.y + 1, rect.width - 49, 39}, render::TextStyle::Display,
                      theme.text_primary, heading_size(theme));
    const render::Rect corner = close_corner(rect);
    // Hovered or pressed lights the corner alike.
    const bool lit = close_hovered || close_pressed;
    if (lit) painter.fill_rect(corner, theme.surface_hover, theme.radius_control);
    painter.draw_icon(render::icons::close, {corner.x + 5, corner.y + 5, 14, 14},
                      lit ? theme.text_primary : theme.text_tertiary);
    // The dividers are inset one physical pixel on each side so they stop at the border.
    painter.fill_rect({rect.x + px, rect.y + header_height, rect.width - 2 * px, 1}, theme.border_subtle, 0);
    if (with_footer)
        painter.fill_rect({rect.x + px, rect.bottom() - footer_height, rect.width - 2 * px, 1}, theme.border_subtle, 0);
}

// A lit enabled button gets the hover fill; otherwise a filled one gets the active fill, faded to
// 0.4 alpha when disabled; a plain disabled one only fades its text. A disabled button never
// lights up, hovered or not.
void draw_dialog_button(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                        std::string_view label, bool hovered, bool pressed, bool filled, bool enabled) {
    render::Color text = theme.text_secondary;
    if (enabled && (hovered || pressed)) {
        painter.fill_rect(rect, theme.surface_hover, theme.radius_control);
        text = theme.text_primary;
    } else if (filled) {
        painter.fill_rect(rect, enabled ? theme.surface_active : dialog_frame::faded(theme.surface_active, 0.4f),
                          theme.radius_control);
        text = enabled ? theme.text_primary : dialog_frame::faded(theme.text_primary, 0.4f);
    } else if (!enabled) {
        text = dialog_frame::faded(theme.text_secondary, 0.4f);
    }
    const float size = body_size(theme);
    const float width = render::text::measure(painter, label, render::TextStyle::Ui, size).width;
    // The label is centred; when it is wider than the button it starts at the button's left edge.
    painter.draw_text(label, {rect.x + std::max(0.0f, (rect.width - width) / 2), rect.y, width + 1, rect.height},
                      render::TextStyle::Ui, text, size);
}

float dialog_button_width(const render::Painter& painter, const render::Theme& theme, std::string_view label) {
    // A label measuring 30.2 px gives 31 + 24 = 55 px.
    return std::ceil(render::text::measure(painter, label, render::TextStyle::Ui, body_size(theme)).width) + 24;
}

std::string words(const views::ViewModel& model, std::string_view id,
                  std::initializer_list<localization::MessageArgument> arguments) {
    // Without a localizer the id itself is the text, arguments unused.
    return model.localizer ? localization::format_message(*model.localizer, id, arguments) : std::string(id);
}

widgets::TextField selected_text_field(std::string text) {
    widgets::TextField field;
    field.text = std::move(text);
    // Anchor at 0 and caret at the end select the whole text.
    field.anchor = 0;
    field.caret = field.text.size();
    field.focused = true;
    return field;
}

// An overlay action holding no dialog is what closes the open one.
void close_dialog(views::Actions& actions) { actions.push_back(studio::Action{studio::Action::Overlay{std::nullopt}}); }

}  // namespace morvalet::dialogs
