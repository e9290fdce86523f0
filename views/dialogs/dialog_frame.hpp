#pragma once
// What every dialog shares: where it sits in the window, its frame (shadow,
// border, title, close corner, dividers), its footer buttons, the close
// action and its texts in the person's language.
#include <initializer_list>
#include <string>
#include <string_view>

#include "localization/localizer.hpp"
#include "render/geometry.hpp"
#include "views/interface/view.hpp"

namespace morvalet::render {
struct Theme;
}

namespace morvalet::widgets {
struct TextField;
}

namespace morvalet::dialogs {

// Header and footer heights, in logical px.
inline constexpr float header_height = 40;
inline constexpr float footer_height = 46;

// Centred, 80 px below the content's top; the preferred size limited to the
// content's width − 32 and height − 112, never below 0.
render::Rect place_dialog(render::Rect content, float width, float height);

// The frame's close button at the top right.
render::Rect close_corner(render::Rect dialog);

// The frame's surface alone: the overlay shadow, the border and the raised
// fill inside it, for a dialog that draws its own header.
void draw_dialog_surface(render::Painter& painter, const render::Theme& theme, render::Rect rect);

void draw_dialog_frame(render::Painter& painter, const render::Theme& theme, render::Rect rect, std::string_view title,
                       bool close_hovered, bool close_pressed, bool with_footer);

void draw_dialog_button(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                        std::string_view label, bool hovered, bool pressed, bool filled, bool enabled);

// A footer button's width for its label: the label at the body size,
// rounded up to a whole pixel, and 12 px on either side.
float dialog_button_width(const render::Painter& painter, const render::Theme& theme, std::string_view label);

// The theme's sizes, with the built-in ones where a theme leaves one out.
float body_size(const render::Theme& theme);
float caption_size(const render::Theme& theme);
float heading_size(const render::Theme& theme);

// The width of one physical pixel in logical px.
float physical_pixel(const render::Painter& painter);

// The message in the view model's language; its id when no localizer is lent.
std::string words(const views::ViewModel& model, std::string_view id,
                  std::initializer_list<localization::MessageArgument> arguments = {});

// A focused field holding `text`, all of it selected, the caret at its end:
// typing replaces what the dialog opened with.
widgets::TextField selected_text_field(std::string text);

// Pushes the action that closes the open dialog.
void close_dialog(views::Actions& actions);

}  // namespace morvalet::dialogs
