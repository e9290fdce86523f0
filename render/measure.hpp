#pragma once
// Measuring and wrapping text the way Painter::draw_text sets it, so that
// callers can place text before drawing it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/geometry.hpp"

namespace morvalet::render {

struct Painter;

struct CaretStop {
    std::uint64_t byte_offset = 0;
    float x = 0;  // logical px from the start of the text
    friend bool operator==(const CaretStop&, const CaretStop&) = default;
};

struct TextMeasure {
    std::vector<CaretStop> stops;  // by byte offset, one per distinct offset; the last at the text's length
    float width = 0;               // logical px
};

namespace text {

// The caret stops and width of the text set on one line.
TextMeasure measure(const Painter& painter, std::string_view text, TextStyle style, float size);

// The text broken into lines at `width` logical px, each without the white
// space at its end; a word wider than `width` keeps a line of its own.
std::vector<std::string> wrap_lines(const Painter& painter, std::string_view text, TextStyle style, float size,
                                    float width);

}  // namespace text
}  // namespace morvalet::render
