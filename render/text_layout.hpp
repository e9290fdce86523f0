#pragma once
// Laid-out text: lines of runs in visual order, each run shaped in one font
// and one direction, its clusters in text order with their glyphs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/geometry.hpp"

namespace morvalet::render {

struct Font;
class TextSystem;

struct LayoutGlyph {
    std::uint32_t id = 0;
    float x_offset = 0;  // physical px
    float y_offset = 0;  // physical px, downwards (screen direction)
    float advance = 0;
};

struct LayoutCluster {
    std::uint32_t byte_start = 0;  // relative to the run's text start
    std::uint32_t byte_end = 0;
    float advance = 0;
    std::uint32_t glyph_start = 0;  // the cluster's glyphs in its run, in visual order
    std::uint32_t glyph_count = 0;
};

struct LayoutRun {
    const Font* font = nullptr;
    std::uint64_t font_id = 0;
    std::uint32_t face_index = 0;
    std::vector<std::int16_t> coordinates;  // normalised variation coordinates
    float font_size = 0;                    // physical px
    bool right_to_left = false;
    float x = 0;  // horizontal position in the line
    std::uint32_t text_start = 0;
    std::uint32_t text_end = 0;
    std::vector<LayoutCluster> clusters;  // in text order
    std::vector<LayoutGlyph> glyphs;
};

struct LayoutLine {
    float ascent = 0;   // physical px, positive
    float descent = 0;  // physical px, positive
    std::uint32_t text_start = 0;
    std::uint32_t text_end = 0;
    float width = 0;
    std::vector<LayoutRun> runs;  // in visual order
};

struct TextLayout {
    std::vector<LayoutLine> lines;
};

namespace text {

// The optical size a Ui text of this logical size is set at: round(clamp(size,
// 14, 32)); Display is always 32; Mono has none.
std::optional<int> optical_size(TextStyle style, float logical_size);

// The variation settings text handed to the shaper: "\"opsz\" 20", or empty
// at the font's default optical size of 14.
std::string variation_settings(TextStyle style, float logical_size);

// Lays the text out at `font_px` physical px, breaking lines at
// `max_width` physical px when given (a word wider than that keeps a line of
// its own) and always at the line breaks the text contains. Results are
// shared with later calls for the same request.
std::shared_ptr<const TextLayout> layout(TextSystem& system, std::string_view text, TextStyle style, float font_px,
                                         float logical_size, std::optional<float> max_width = std::nullopt);

}  // namespace text
}  // namespace morvalet::render
