#pragma once
// The window's own minimize, maximize-or-restore and close buttons at the
// right end of a bar that spans the window, and the bar as the handle that
// moves the window. The buttons never act on the window: they push
// Action::Window with a request the window handler performs.
#include <cstdint>
#include <optional>

#include "render/geometry.hpp"
#include "views/interface/view.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::render {
struct Painter;
}

namespace morvalet::views {

enum class WindowButtonsMode : std::uint32_t {
    None = 0,   // nothing drawn, the bar is no handle
    Inset = 1,  // nothing drawn, the bar is a handle; the caller keeps left_inset clear
    Own = 2,    // the bar draws and handles the three buttons
};

// The code Action::Window carries.
enum class WindowRequest : std::uint8_t { Drag = 0, Minimize = 1, ToggleMaximize = 2, Close = 3 };

struct WindowButtons {
    WindowButtonsMode mode = WindowButtonsMode::None;
    float left_inset = 0;  // logical px, mode Inset only
    widgets::ButtonState minimize;
    widgets::ButtonState maximize;
    widgets::ButtonState close;
    bool maximized = false;  // copied in by the window after each request
};

inline constexpr float window_button_span = 132;  // what callers leave free at the right in mode Own

// The mode, inset and maximized state of the window the bar is drawn in;
// the buttons' own hover and press marks stay.
void follow_window_frame(WindowButtons& buttons, const ViewModel& model);

// Button 0 minimize, 1 maximize, 2 close: 44 wide from the bar's right
// edge leftwards, one pixel short of the bar's height.
render::Rect window_button_rect(render::Rect bar, int index);

void window_buttons_draw(const WindowButtons& buttons, const ViewModel& model, render::Painter& painter,
                         render::Rect bar);
void window_buttons_pointer(WindowButtons& buttons, const PointerEvent& event, render::Rect bar, Actions& actions);
// Asked before the caller's own controls; none away from the buttons.
std::optional<HoverHelp> window_buttons_hover_help(const WindowButtons& buttons, const ViewModel& model,
                                                   render::Rect bar, float x, float y);
// A left press on an empty part of the bar: Drag, or ToggleMaximize for a
// double click.
void title_bar_press(const WindowButtons& buttons, const PointerEvent& event, render::Rect bar, bool over_own_control,
                     Actions& actions);

}  // namespace morvalet::views
