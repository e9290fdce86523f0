/*
 * Lays out and draws the offer panel and turns a click on either button into a "settings.change"
 * of show_activity_in_discord: 1 to accept, 0 to decline. draw measures both button labels and
 * counts the sentence's wrapped lines, and keeps them in accept_width, decline_width and lines.
 * place, accept_rect and decline_rect read those fields, so the panel's size and button rects
 * follow the last drawing; before the first drawing they use the header's starting values. pointer
 * and hover_help use the same button rects that draw drew.
 */
#include "views/dialogs/presence_offer.hpp"

#include <algorithm>
#include <cmath>

#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/settings_actions.hpp"
#include "views/dialogs/settings_widgets.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

render::Rect PresenceOffer::place(render::Rect content) const {
    // The width is the content minus 24 px of margins, held between 0 and 320: a 1280-wide window
    // gives 320, and a 20-wide one gives 0.
    const float width = std::min(std::max(content.width - 24, 0.0f), 320.0f);
    // Each sentence line adds 16 px to a fixed 84; the starting 2 lines give 116.
    const float height = 16 * lines + 84;
    // The panel sits 12 px from the right and 12 px above the 22-px status bar: in 1280×800 that
    // is x = 1280 − 12 − 320 = 948 and y = 800 − 34 − 116 = 650.
    return {content.right() - 12 - width, content.bottom() - 22 - 12 - height, width, height};
}

render::Rect PresenceOffer::accept_rect(render::Rect panel) const {
    // The accept button is 28 tall, right-aligned 12 px in, with its bottom 12 px above the
    // panel's bottom.
    return {panel.right() - 12 - accept_width, panel.bottom() - 40, accept_width, 28};
}

render::Rect PresenceOffer::decline_rect(render::Rect panel) const {
    // The decline button sits 8 px left of accept, so on a narrow panel it can start left of the
    // panel.
    return {accept_rect(panel).x - 8 - decline_width, panel.bottom() - 40, decline_width, 28};
}

void PresenceOffer::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const std::string accept_label = message_text(model.localizer, "offer-discord-accept");
    const std::string decline_label = message_text(model.localizer, "offer-discord-decline");
    // The text width is rounded up to whole px, plus 12 px of padding on each side.
    const auto measured = [&](const std::string& label) {
        return std::ceil(render::text::measure(painter, label, render::TextStyle::Ui, theme.text_body).width) + 24;
    };
    // Kept for place and the button rects until the next drawing.
    accept_width = measured(accept_label);
    decline_width = measured(decline_label);

    // One device pixel in logical px, so the border is one physical pixel at any scale: the outer
    // fill is the border and the inner fill is inset by it.
    const float px = 1 / painter.scale;
    widgets::draw_shadow({24, 64, 0.6f}, painter, theme, rect, theme.radius_overlay);
    painter.fill_rect(rect, theme.border_strong, theme.radius_overlay);
    // The inner radius shrinks by the border, but never below 0.
    painter.fill_rect({rect.x + px, rect.y + px, rect.width - 2 * px, rect.height - 2 * px}, theme.surface_raised,
                      std::max(theme.radius_overlay - px, 0.0f));
    painter.draw_text(message_text(model.localizer, "offer-discord-title"), {rect.x + 12, rect.y + 12, rect.width - 24, 18},
                      render::TextStyle::Ui, theme.text_primary, theme.text_body);
    // The sentence is wrapped only when there is positive room inside the 12-px margins; otherwise
    // its height is 0.
    const float height =
        rect.width > 24 ? widgets::draw_wrapped_text(painter, message_text(model.localizer, "offer-discord-sentence"),
                                                     render::TextStyle::Ui, theme.text_secondary, rect.x + 12,
                                                     rect.y + 32, rect.width - 24, 16, theme.text_caption)
                        : 0;
    // The height is turned back into 16-px lines, at least 1, for the next place; a panel with no
    // room keeps 1 line.
    lines = std::max(std::round(height / 16), 1.0f);
    draw_dialog_button(painter, theme, accept_rect(rect), accept_label, accept.hovered, accept.pressed, true, true);
    draw_dialog_button(painter, theme, decline_rect(rect), decline_label, decline.hovered, decline.pressed, false,
                       true);
}

void PresenceOffer::pointer(const views::ViewModel&, const views::PointerEvent& event, render::Rect rect,
                            views::Actions& actions) {
    // button_pointer is true only for a finished click on that button, so at most one answer goes
    // out for each event.
    if (widgets::button_pointer(accept, event, accept_rect(rect)))
        push_change(actions, SettingChangeKind::show_activity_in_discord, 1);
    if (widgets::button_pointer(decline, event, decline_rect(rect)))
        push_change(actions, SettingChangeKind::show_activity_in_discord, 0);
}

views::HoverHelp PresenceOffer::hover_help(const views::ViewModel&, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    // Hand pointer over either button, arrow elsewhere.
    if (render::Rect::contains(accept_rect(rect), x, y) || render::Rect::contains(decline_rect(rect), x, y))
        help.pointer = views::PointerShape::Hand;
    return help;
}

}  // namespace morvalet::dialogs
