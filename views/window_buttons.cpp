/*
 * Draws and handles three window buttons placed leftwards from a bar's right edge, and turns
 * presses on the rest of the bar into drag or maximize requests, each sent as a Window action.
 * follow_window_frame copies the mode, inset and maximized flag from the view model. Drawing,
 * pointer handling and hover help act only in mode Own, while title_bar_press acts in Inset and
 * Own. window_button_rect is the geometry they all share, so hit tests match what is drawn.
 */
#include "views/window_buttons.hpp"

#include <cmath>

#include "localization/localizer.hpp"
#include "render/icons.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::views {

namespace window_buttons {

// Rejects NaN, infinite, zero or negative sizes, so a collapsed bar never serves as a window
// handle.
bool usable(render::Rect bar) {
    return std::isfinite(bar.width) && std::isfinite(bar.height) && bar.width > 0 && bar.height > 0;
}

void push(Actions& actions, WindowRequest request) {
    // The request's enum value is the code the action carries: Drag travels as 0, Close as 3.
    actions.push_back(studio::Action{studio::Action::Window{static_cast<std::uint8_t>(request)}});
}

}  // namespace window_buttons

void follow_window_frame(WindowButtons& buttons, const ViewModel& model) {
    const std::uint32_t mode = model.window_frame.buttons_mode;
    // Any mode number above Own (2) becomes None rather than an unnamed enum value.
    buttons.mode = mode <= static_cast<std::uint32_t>(WindowButtonsMode::Own) ? static_cast<WindowButtonsMode>(mode)
                                                                             : WindowButtonsMode::None;
    buttons.left_inset = model.window_frame.left_inset;
    buttons.maximized = model.window_frame.maximized;
}

render::Rect window_button_rect(render::Rect bar, int index) {
    // Index 0 starts 132 px left of the right edge, 1 at 88 and 2 at 44; on an 800 px bar that
    // puts minimize at 668, maximize at 712 and close at 756. Nothing clamps the buttons to the
    // bar's left edge.
    return {bar.right() - 44 * static_cast<float>(3 - index), bar.y, 44, bar.height - 1};
}

void window_buttons_draw(const WindowButtons& buttons, const ViewModel& model, render::Painter& painter,
                         render::Rect bar) {
    if (buttons.mode != WindowButtonsMode::Own) return;
    const render::Theme& theme = model.theme;
    const widgets::ButtonState* states[] = {&buttons.minimize, &buttons.maximize, &buttons.close};
    const render::Icon* icons[] = {&render::icons::window_minimize,
                                   buttons.maximized ? &render::icons::window_restore : &render::icons::window_maximize,
                                   &render::icons::window_close};
    for (int i = 0; i < 3; ++i) {
        const render::Rect rect = window_button_rect(bar, i);
        const bool lit = states[i]->hovered || states[i]->pressed;
        // Only a hovered or pressed button is filled; close uses the recording colour, the others
        // the hover surface.
        if (lit) painter.fill_rect(rect, i == 2 ? theme.recording : theme.surface_hover, 0);
        // The 10 px icon sits 17 px in, centred in the 44 px width ((44 − 10) / 2), and centred
        // vertically in the height less the bottom line.
        painter.draw_icon(*icons[i], {rect.x + 17, bar.y + (bar.height - 1 - 10) / 2, 10, 10},
                          lit ? theme.text_primary : theme.text_secondary);
    }
}

void window_buttons_pointer(WindowButtons& buttons, const PointerEvent& event, render::Rect bar, Actions& actions) {
    if (buttons.mode != WindowButtonsMode::Own) return;
    widgets::ButtonState* states[] = {&buttons.minimize, &buttons.maximize, &buttons.close};
    constexpr WindowRequest requests[] = {WindowRequest::Minimize, WindowRequest::ToggleMaximize, WindowRequest::Close};
    // Every button sees every event, with no early exit, so the others' hover and press marks
    // update as the pointer moves between them.
    for (int i = 0; i < 3; ++i)
        if (widgets::button_pointer(*states[i], event, window_button_rect(bar, i)))
            window_buttons::push(actions, requests[i]);
}

std::optional<HoverHelp> window_buttons_hover_help(const WindowButtons& buttons, const ViewModel& model,
                                                   render::Rect bar, float x, float y) {
    if (buttons.mode != WindowButtonsMode::Own) return std::nullopt;
    const std::string_view titles[] = {"window-minimize", buttons.maximized ? "window-restore" : "window-maximize",
                                       "window-close"};
    for (int i = 0; i < 3; ++i) {
        const render::Rect rect = window_button_rect(bar, i);
        if (!render::Rect::contains(rect, x, y)) continue;
        HoverHelp help;
        // Without a localizer, the message id itself becomes the title.
        help.title = model.localizer ? localization::format_message(*model.localizer, titles[i]) : std::string(titles[i]);
        help.anchor = rect;
        help.pointer = PointerShape::Arrow;
        return help;
    }
    return std::nullopt;
}

void title_bar_press(const WindowButtons& buttons, const PointerEvent& event, render::Rect bar, bool over_own_control,
                     Actions& actions) {
    // Only Press events count, so releases, moves and, as the tests show, secondary presses do
    // nothing; mode None makes the bar no handle, and a press on the caller's own control stays
    // with that control.
    if (event.kind != PointerKind::Press || buttons.mode == WindowButtonsMode::None || over_own_control) return;
    if (!window_buttons::usable(bar) || !render::Rect::contains(bar, event.x, event.y)) return;
    // In mode Own a press on a button belongs to window_buttons_pointer, so it must not also start
    // a drag.
    if (buttons.mode == WindowButtonsMode::Own)
        for (int i = 0; i < 3; ++i)
            if (render::Rect::contains(window_button_rect(bar, i), event.x, event.y)) return;
    // A single press drags; two or more clicks toggle maximize.
    window_buttons::push(actions, event.clicks < 2 ? WindowRequest::Drag : WindowRequest::ToggleMaximize);
}

}  // namespace morvalet::views
