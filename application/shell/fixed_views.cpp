/*
 * Draws the shell's fixed views. A placeholder panel shows a view's title and a not-built notice.
 * The top bar hands every drawing, pointer, key, text-input, hover and drag call to the transport
 * functions together with its bar state. Messages are localized when the model carries a localizer
 * and shown as bare ids when it does not.
 */
#include "application/shell/fixed_views.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "model/tempo_map.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/interface/view.hpp"
#include "widgets/text_field.hpp"
#include "widgets/value.hpp"

namespace morvalet::shell {

namespace fixed_views {

std::string text_of(const views::ViewModel& model, std::string_view id) {
    // Without a localizer the id itself is shown.
    if (!model.localizer) return std::string(id);
    return localization::format_message(*model.localizer, id);
}

}  // namespace fixed_views

void PlaceholderView::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    painter.fill_rect(rect, theme.surface_panel, 0);
    // The header band is 36 high, or the whole rect when that is shorter.
    const float header = std::min(rect.height, 36.0f);
    // One device pixel in layout units: at scale 2 the divider is 0.5 high. The floor of 1e-3
    // keeps a zero scale from dividing by zero.
    const float pixel = 1 / std::max(painter.scale, 1e-3f);
    painter.fill_rect({rect.x, rect.y + header - pixel, rect.width, pixel}, theme.border_subtle, 0);
    // A theme without a positive body size falls back to 13.
    const float size = theme.text_body > 0 ? theme.text_body : 13;
    painter.draw_text(fixed_views::text_of(model, message_id), {rect.x + 12, rect.y, rect.width - 24, header},
                      render::TextStyle::Ui, theme.text_secondary, size);
    const std::string body = fixed_views::text_of(model, "view-not-built");
    const float width = render::text::measure(painter, body, render::TextStyle::Ui, size).width;
    // Centres a 20-high line in the space below the header. With a height of 236 and a header of
    // 36, top = y + 36 + 100 - 10 = y + 126.
    const float top = rect.y + header + std::max(0.0f, rect.height - header) / 2 - 10;
    // Centres the notice horizontally, but never closer than 8 to the left edge. With a width of
    // 300 and text 100 wide, it starts at x + 100.
    painter.draw_text(body, {rect.x + std::max(8.0f, (rect.width - width) / 2), top, rect.width, 20},
                      render::TextStyle::Ui, theme.text_tertiary, size);
}

void TopBarView::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    transport::transport_draw(bar, model, painter, rect);
}

void TopBarView::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                         views::Actions& actions) {
    transport::transport_pointer(bar, model, event, rect, actions);
}

bool TopBarView::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    return transport::transport_key(bar, model, event, clipboard, actions);
}

bool TopBarView::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    return transport::transport_ime(bar, input);
}

// Text typed into the name field goes to the owning top bar's bar state, the same path
// TopBarView::ime takes.
void TopBarNameField::text_input(const views::TextInput& input) { transport::transport_ime(top_bar_.bar, input); }

views::HoverHelp TopBarView::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    return transport::transport_hover_help(bar, model, rect, x, y);
}

void TopBarView::drag_ended(const views::ViewModel&, views::Actions&) { transport::transport_cancel_drag(bar); }

void TopBarView::hover_changed(bool hovered, views::Actions& actions) {
    // Only losing the hover is passed on, as a focus loss; gaining it changes nothing.
    if (!hovered) transport::transport_focus_changed(bar, false, actions);
}

}  // namespace morvalet::shell
