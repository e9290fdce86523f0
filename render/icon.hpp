#pragma once
// A built-in vector icon: immutable records that live for the whole run and
// are told apart by their address (the glyph cache keys icons by identity).
#include <span>
#include <string_view>

namespace morvalet::render {

struct Icon {
    std::span<const std::string_view> paths;  // SVG path data (the "d" syntax)
    float view_box;      // side of the square design grid, origin top left
    float stroke_width;  // in grid units, for stroked icons
    bool filled;         // true: non-zero fill; false: round-capped strokes
};

}  // namespace morvalet::render
