#pragma once
// The drawing pieces the settings pages are made of beside the dialog frame
// and its buttons (dialog_frame.hpp): toggle rows, step arrows, choice
// segments and wrapped descriptions, and message texts without the
// localizer's ceremony.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "localization/localizer.hpp"
#include "render/geometry.hpp"
#include "views/dialogs/dialog_frame.hpp"

namespace morvalet::render {
struct Painter;
struct Theme;
struct Icon;
}  // namespace morvalet::render

namespace morvalet::dialogs {

// The formatted message; the id itself when there is no localizer.
std::string message_text(const localization::Localizer* localizer, std::string_view id,
                         std::initializer_list<localization::MessageArgument> arguments = {});

// `count` equal segments inside a 2-px inset with 1-px gaps.
render::Rect segment_rect(render::Rect rect, std::size_t count, std::size_t index);
std::optional<std::size_t> segment_at(render::Rect rect, std::size_t count, float x, float y);
void draw_choice_segments(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                          std::span<const std::string> labels, std::optional<std::size_t> selected,
                          std::optional<std::size_t> hovered, render::TextStyle style);

// The label across `row` and the 28 × 16 switch at its right end.
void draw_toggle_row(render::Painter& painter, const render::Theme& theme, render::Rect row, std::string_view label,
                     bool on);
// A 24 × 24 button with its icon 5 px inside; `dimmed` draws the icon faint
// and without hover.
void draw_icon_button(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                      const render::Icon& icon, bool hovered, bool pressed, bool dimmed = false);
// Wrapped caption text in 14-px lines; gives the number of lines.
float draw_description(render::Painter& painter, const render::Theme& theme, std::string_view text, float x, float y,
                       float width, render::Color color);
// A title in the display face at body size.
void draw_section_title(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                        std::string_view text);

}  // namespace morvalet::dialogs
