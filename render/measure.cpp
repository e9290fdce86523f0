#include "render/measure.hpp"

#include <algorithm>
#include <cmath>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "render/painter.hpp"
#include "render/text_layout.hpp"

namespace morvalet::render::text {
namespace {

bool positive_finite(float value) { return value > 0 && std::isfinite(value); }

// The lines the layout breaks the text into at `width`, without the white
// space at their ends.
std::vector<std::string> wrap_lines_at(const Painter& painter, std::string_view text, TextStyle style, float size,
                                       float width) {
    const float scale = painter.scale;
    auto layout = text::layout(painter.renderer, text, style, size * scale, size, width * scale);
    std::vector<std::string> lines;
    for (const auto& line : layout->lines) {
        std::string_view part = text.substr(line.text_start, line.text_end - line.text_start);
        // Drop the White_Space code points at the end of the line.
        while (!part.empty()) {
            std::size_t start = part.size() - 1;
            while (start > 0 && (static_cast<unsigned char>(part[start]) & 0xC0) == 0x80) --start;
            std::string_view last = part.substr(start);
            std::size_t at = 0;
            auto c = base::next_code_point(last, at);
            if (!c || at != last.size() || !base::is_white_space(*c)) break;
            part = part.substr(0, start);
        }
        lines.emplace_back(part);
    }
    return lines;
}

}  // namespace

TextMeasure measure(const Painter& painter, std::string_view text, TextStyle style, float size) {
    TextMeasure result;
    const float scale = painter.scale;
    if (text.empty() || !positive_finite(size) || !positive_finite(scale)) {
        result.stops.push_back({0, 0});
        return result;
    }
    auto layout = text::layout(painter.renderer, text, style, size * scale, size);
    const bool snap = style != TextStyle::Mono && scale < 1.5f;
    float x = 0;
    for (const auto& line : layout->lines) {
        for (const auto& run : line.runs) {
            std::size_t clusters = run.clusters.size();
            for (std::size_t c = 0; c < clusters; ++c) {
                const auto& cluster = run.clusters[run.right_to_left ? clusters - 1 - c : c];
                result.stops.push_back({std::uint64_t{run.text_start} + cluster.byte_start, x / scale});
                if (snap) {
                    for (std::uint32_t g = 0; g < cluster.glyph_count; ++g)
                        x += std::round(run.glyphs[cluster.glyph_start + g].advance);
                } else {
                    x += cluster.advance;
                }
            }
        }
    }
    result.stops.push_back({text.size(), x / scale});
    result.width = x / scale;
    std::stable_sort(result.stops.begin(), result.stops.end(),
                     [](const CaretStop& a, const CaretStop& b) { return a.byte_offset < b.byte_offset; });
    result.stops.erase(std::unique(result.stops.begin(), result.stops.end(),
                                   [](const CaretStop& a, const CaretStop& b) { return a.byte_offset == b.byte_offset; }),
                       result.stops.end());
    return result;
}

std::vector<std::string> wrap_lines(const Painter& painter, std::string_view text, TextStyle style, float size,
                                    float width) {
    const float scale = painter.scale;
    if (text.empty() || !positive_finite(width) || !positive_finite(scale) || !positive_finite(size))
        return {std::string(text)};
    // The layout breaks by exact advances, but the painter may round each
    // glyph's advance to whole pixels, which over a long line can make it a
    // few pixels wider than the layout thought. A line that would then run
    // past `width` is broken again with the limit narrowed by its excess.
    std::vector<std::string> lines;
    float limit = width;
    for (int attempt = 0; attempt < 8; ++attempt) {
        lines = wrap_lines_at(painter, text, style, size, limit);
        float widest = 0;
        for (const std::string& line : lines) {
            const float line_width = measure(painter, line, style, size).width;
            // A single word wider than the limit keeps a line of its own;
            // no narrower limit helps it.
            if (line_width <= widest || (line_width > width && wrap_lines_at(painter, line, style, size, 1).size() < 2))
                continue;
            widest = line_width;
        }
        if (widest <= width) break;
        limit -= std::max(widest - width + 0.5f, 1.0f);
        if (!positive_finite(limit)) break;
    }
    return lines;
}

}  // namespace morvalet::render::text
