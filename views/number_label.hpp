#pragma once
// A bar number on a ruler, left out whole when it would run past the
// ruler's right end.
#include <cstdint>

#include "render/geometry.hpp"

namespace morvalet::render {
struct Painter;
struct Theme;
}  // namespace morvalet::render

namespace morvalet::views {

// `number` in decimal, monospaced at the caption size in the tertiary text
// colour, drawn only when rect.x plus its width is at most `right_limit`.
void draw_number_label(render::Painter& painter, const render::Theme& theme, std::int64_t number, render::Rect rect,
                       float right_limit);

}  // namespace morvalet::views
