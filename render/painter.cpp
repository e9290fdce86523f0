/*
 * Turns drawing calls into Instance records appended to the painter's instances. Positions are in
 * physical pixels, that is logical coordinates times scale, and each record carries a colour, a
 * clip given as edges, atlas texture coordinates and a kind. Every primitive first goes through
 * place, which scales its rectangle and intersects it with the painter's clip, already in physical
 * pixels; an empty or non-finite result draws nothing. Icons and glyphs come from renderer as
 * atlas slots. ClipScope narrows the clip for later calls and keeps the previous clip in saved_.
 */
#include "render/painter.hpp"

#include <algorithm>
#include <cmath>

#include "render/text_layout.hpp"
#include "render/text_system.hpp"

namespace morvalet::render {
namespace {

// Left, top, right and bottom are physical-pixel edges of scaled after clipping to the painter's
// clip. Scaled keeps the unclipped rectangle, which the primitives use for positioning.
struct Placed {
    Rect scaled;   // the whole rectangle in physical px
    float left, top, right, bottom;  // its visible part
};

// The steps every primitive shares: a usable rectangle, scaled, overlapping a
// usable clip.
std::optional<Placed> place(const Painter& painter, const Rect& rect) {
    if (!rect.usable()) return std::nullopt;
    Rect s{rect.x * painter.scale, rect.y * painter.scale, rect.width * painter.scale, rect.height * painter.scale};
    // The test !(x > 0) rejects zero, negative and NaN sizes alike, and isfinite catches values
    // that overflowed when multiplied by scale.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !(s.width > 0) || !std::isfinite(s.width) ||
        !(s.height > 0) || !std::isfinite(s.height))
        return std::nullopt;
    const Rect& clip = painter.clip;
    // Clip is compared with s directly, so it must already be in physical pixels.
    if (!clip.usable()) return std::nullopt;
    // Where a comparison meets a NaN the scaled rectangle's value stands.
    float left = clip.x > s.x ? clip.x : s.x;
    float top = clip.y > s.y ? clip.y : s.y;
    float right = clip.right() < s.right() ? clip.right() : s.right();
    float bottom = clip.bottom() < s.bottom() ? clip.bottom() : s.bottom();
    // An overlap that is empty, or whose edges compare false because of a NaN, draws nothing.
    if (!(left < right) || !(top < bottom)) return std::nullopt;
    // Each edge can be finite while their difference overflows, for example −3e38 and 3e38.
    if (!std::isfinite(right - left) || !std::isfinite(bottom - top)) return std::nullopt;
    return Placed{s, left, top, right, bottom};
}

// The Instance's clip holds edges (left, top, right, bottom) rather than an origin and a size.
void set_clip(Instance& instance, const Rect& clip) {
    instance.clip[0] = clip.x;
    instance.clip[1] = clip.y;
    instance.clip[2] = clip.x + clip.width;
    instance.clip[3] = clip.y + clip.height;
}

void set_color(Instance& instance, const Color& color) {
    instance.color[0] = color.r;
    instance.color[1] = color.g;
    instance.color[2] = color.b;
    instance.color[3] = color.a;
}

}  // namespace

// The quad covers the whole scaled rectangle and carries the painter's clip, leaving the trimming
// to whatever draws the instance. The visible part that place returns only decides whether
// anything is emitted.
void Painter::fill_rect(Rect rect, Color color, float radius) {
    // A negative or non-finite radius drops the call instead of being clamped.
    if (!std::isfinite(radius) || radius < 0) return;
    auto placed = place(*this, rect);
    if (!placed) return;
    const Rect& s = placed->scaled;
    Instance& q = instances.emplace_back();
    q.center[0] = s.x + s.width / 2;
    q.center[1] = s.y + s.height / 2;
    q.size[0] = s.width;
    q.size[1] = s.height;
    q.direction[0] = 1;
    q.direction[1] = 0;
    set_color(q, color);
    set_clip(q, clip);
    std::fill(std::begin(q.texture_coordinates), std::end(q.texture_coordinates), 0.0f);
    // The radius is given in logical pixels, like the rectangle, so it is scaled too.
    q.corner_radius = radius * scale;
    q.kind = static_cast<float>(InstanceKind::Solid);
}

void Painter::draw_icon(const Icon& icon, Rect rect, Color color) {
    auto placed = place(*this, rect);
    if (!placed) return;
    // The watcher hears of every placed icon, in logical pixels, even one that the size check
    // below then rejects.
    if (text_watch)
        text_watch->icon_drawn(rect, {placed->left / scale, placed->top / scale, (placed->right - placed->left) / scale,
                                      (placed->bottom - placed->top) / scale});
    const Rect& s = placed->scaled;
    // The icon is drawn square, sized by the shorter scaled side rounded to whole pixels. For
    // example, 20×16 logical at scale 1.5 becomes 30×24, so side is 24. A NaN side fails both
    // comparisons on the next line and is dropped.
    float side = std::round(std::min(s.width, s.height));
    if (!(side >= 1 && side <= 512) || !(icon.view_box > 0)) return;
    auto size = static_cast<std::uint32_t>(side);
    GlyphSlot slot = renderer.icon(icon, size);
    if (!slot.placed) return;
    float k = static_cast<float>(size);
    // The square is centred in the scaled rectangle, with its corner rounded to a whole pixel so
    // that texels land on pixels. For example, s.x 10, s.width 30 and k 24 give left = round(3 +
    // 10) = 13.
    float left = std::round((s.width - k) / 2 + s.x);
    float top = std::round((s.height - k) / 2 + s.y);
    Instance& q = instances.emplace_back();
    q.center[0] = left + k / 2;
    q.center[1] = top + k / 2;
    q.size[0] = k;
    q.size[1] = k;
    q.direction[0] = 1;
    q.direction[1] = 0;
    set_color(q, color);
    set_clip(q, clip);
    // Atlas slot positions are in texels, and dividing by atlas_side turns them into 0 to 1
    // coordinates. The icon's slot is size × size, so size is its extent on both axes.
    constexpr float texel = 1.0f / atlas_side;
    q.texture_coordinates[0] = slot.x * texel;
    q.texture_coordinates[1] = slot.y * texel;
    q.texture_coordinates[2] = (slot.x + size) * texel;
    q.texture_coordinates[3] = (slot.y + size) * texel;
    q.corner_radius = 0;
    q.kind = static_cast<float>(InstanceKind::Icon);
}

void Painter::draw_text(std::string_view text, Rect rect, TextStyle style, Color color, float size) {
    if (text.empty() || !(size > 0) || !std::isfinite(size)) return;
    auto placed = place(*this, rect);
    if (!placed) return;
    const Rect& s = placed->scaled;
    // F is the font size in physical pixels. Q, a quarter of f, is the horizontal slack that
    // culling and the clipping of fitting text allow beyond the visible part.
    const float f = size * scale;
    const float q = f / 4;
    // Glyphs wholly outside the visible part widened by q are not appended.
    const float cull_left = placed->left - q, cull_right = placed->right + q;
    // Vertically there is no slack: a glyph must overlap the visible rows themselves.
    const float cull_top = placed->top, cull_bottom = placed->bottom;

    auto layout = text::layout(renderer, text, style, f, size);
    // This is the same condition that measure uses, so measured and drawn widths agree; change the
    // two together.
    const bool snap = style != TextStyle::Mono && scale < 1.5f;
    const float origin_x = std::round(rect.x * scale);
    // First marks where this call's glyph quads begin, so that the clip widening at the end
    // touches only them.
    const std::size_t first = instances.size();
    float extent = 0;
    constexpr float texel = 1.0f / atlas_side;

    for (const auto& line : layout->lines) {
        float ascent = std::round(line.ascent), descent = std::round(line.descent);
        // Each line's ascent-plus-descent box is centred vertically in the rectangle. For example,
        // s.y 100, s.height 40, ascent 15 and descent 5 give a baseline of 100 + 10 + 15 = 125.
        float baseline = std::round(s.y + (s.height - (ascent + descent)) / 2 + ascent);
        float pen = 0;
        for (const auto& run : line.runs) {
            // Without snapping, each run starts at its laid-out x. With snapping, pen simply adds
            // up rounded advances across runs and run.x is ignored.
            if (!snap) pen = run.x;
            std::size_t clusters = run.clusters.size();
            for (std::size_t c = 0; c < clusters; ++c) {
                // Right-to-left runs hold their clusters in text order: walk them from the end.
                const auto& cluster = run.clusters[run.right_to_left ? clusters - 1 - c : c];
                for (std::uint32_t g = 0; g < cluster.glyph_count; ++g) {
                    const auto& glyph = run.glyphs[cluster.glyph_start + g];
                    float x = origin_x + pen + glyph.x_offset;
                    float p = std::floor(x);
                    // The pen's fraction of a pixel picks one of four subpixel bins. For example,
                    // x 10.6 gives p 10 and bin round(2.4) = 2, while x 10.9 gives round(3.6) = 4,
                    // which becomes p 11 with bin 0.
                    float bin = std::clamp(std::round((x - p) * 4), 0.0f, 255.0f);
                    if (bin >= 4) {
                        p += 1;
                        bin = 0;
                    }
                    // The slot holds the glyph for this run at this bin. Its left and top offsets
                    // place the bitmap relative to p and to the baseline.
                    GlyphSlot slot = renderer.glyph(run, glyph.id, static_cast<std::uint8_t>(bin));
                    if (slot.placed && slot.width > 0 && slot.height > 0) {
                        float left = p + static_cast<float>(slot.left);
                        float top = baseline + std::round(glyph.y_offset) - static_cast<float>(slot.top);
                        float width = static_cast<float>(slot.width), height = static_cast<float>(slot.height);
                        if (std::isfinite(left) && std::isfinite(top) && left < cull_right &&
                            left + width > cull_left && top < cull_bottom && top + height > cull_top) {
                            Instance& quad = instances.emplace_back();
                            quad.center[0] = left + width / 2;
                            quad.center[1] = top + height / 2;
                            quad.size[0] = width;
                            quad.size[1] = height;
                            quad.direction[0] = 1;
                            quad.direction[1] = 0;
                            set_color(quad, color);
                            // Glyph quads are clipped to the rectangle's visible part, not only to
                            // the painter's clip.
                            quad.clip[0] = placed->left;
                            quad.clip[1] = placed->top;
                            quad.clip[2] = placed->right;
                            quad.clip[3] = placed->bottom;
                            quad.texture_coordinates[0] = slot.x * texel;
                            quad.texture_coordinates[1] = slot.y * texel;
                            quad.texture_coordinates[2] = (slot.x + slot.width) * texel;
                            quad.texture_coordinates[3] = (slot.y + slot.height) * texel;
                            quad.corner_radius = 0;
                            quad.kind = static_cast<float>(InstanceKind::Glyph);
                        }
                    }
                    // The pen moves for every glyph, including culled ones and ones without a
                    // bitmap, so that later glyphs keep their places.
                    pen += snap ? std::round(glyph.advance) : glyph.advance;
                    extent = std::max(extent, pen);
                }
            }
        }
    }
    if (text_watch) {
        const Rect box{placed->left / scale, placed->top / scale, (placed->right - placed->left) / scale,
                       (placed->bottom - placed->top) / scale};
        // The reported width is the extent in logical pixels measured from rect.x, so it includes
        // the rounding of origin_x.
        text_watch->laid_out(text, rect, box, (origin_x + extent) / scale - rect.x);
    }
    // Text that fits keeps ink that overhangs its rectangle by up to q (side
    // bearings, italics), never past the painter's clip; text that does not
    // fit is cut at the rectangle's visible edge.
    if (extent <= s.width + 0.5f) {
        // Only the horizontal edges widen. An extent up to half a physical pixel past the width
        // still counts as fitting.
        float left = std::max(cull_left, clip.x), right = std::min(cull_right, clip.right());
        for (std::size_t i = first; i < instances.size(); ++i) {
            instances[i].clip[0] = left;
            instances[i].clip[2] = right;
        }
    }
}

// Region is in logical pixels and is scaled before being intersected with the current clip, so a
// scope can only narrow what is visible. Saved_ holds the clip that was in force before it.
ClipScope::ClipScope(Painter& painter, Rect region) : painter_(painter), saved_(painter.clip) {
    Rect scaled{region.x * painter.scale, region.y * painter.scale, region.width * painter.scale,
                region.height * painter.scale};
    painter.clip = Rect::intersection(scaled, painter.clip);
}

}  // namespace morvalet::render
