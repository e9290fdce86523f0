/*
 * Rasterises a built-in icon into a square 8-bit coverage mask `size` pixels on a side, row by row
 * from the top, using FreeType. Each path string is parsed and mapped from grid units to 26.6
 * fixed point. Filled icons are filled as they are; other icons are stroked with round caps and
 * joins. Each path is rendered alone into a scratch mask and merged into the canvas by per-pixel
 * maximum, so overlapping paths do not darken each other. A zero size or a non-positive view box
 * gives an empty vector.
 */
#include "render/icon_raster.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <string>

#include "render/path_data.hpp"

namespace morvalet::render::text {
namespace {

// Grid units to the rasteriser's 26.6 fixed point, y flipped: its bitmaps
// count rows from the top but its coordinates grow upwards.
struct Transform {
    // Pixels per grid unit. With view_box 24 and size 48, scale is 2, so grid point (12, 0) maps
    // to x 12·2·64 = 1536 and y (48 − 0)·64 = 3072, the top edge.
    double scale;
    double size;
    FT_Vector operator()(const PathPoint& p) const {
        return {static_cast<FT_Pos>(std::lround(p.x * scale * 64.0)),
                static_cast<FT_Pos>(std::lround((size - p.y * scale) * 64.0))};
    }
};

// An outline of the path's subpaths as they are (for filling).
struct FillOutline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
};

// Builds the outline's points and tags: an on point for each subpath start and each segment end,
// plus two cubic control points per curve. Each contour entry is the inclusive index of its
// subpath's last point. Subpaths with no segments are dropped.
FillOutline fill_outline(const PathData& path, const Transform& to) {
    FillOutline out;
    for (const auto& subpath : path.subpaths) {
        if (subpath.segments.empty()) continue;
        out.points.push_back(to(subpath.start));
        out.tags.push_back(FT_CURVE_TAG_ON);
        for (const auto& segment : subpath.segments) {
            if (!segment.line) {
                out.points.push_back(to(segment.control1));
                out.tags.push_back(FT_CURVE_TAG_CUBIC);
                out.points.push_back(to(segment.control2));
                out.tags.push_back(FT_CURVE_TAG_CUBIC);
            }
            out.points.push_back(to(segment.to));
            out.tags.push_back(FT_CURVE_TAG_ON);
        }
        out.contours.push_back(static_cast<short>(out.points.size() - 1));
    }
    return out;
}

// The bitmap borrows the mask's storage, one byte per pixel with pitch equal to width, so the mask
// must hold at least size·size bytes. Clearing it first stops the previous path's coverage from
// lingering.
void render_outline(FT_Library library, FT_Outline& outline, std::uint32_t size, std::vector<std::uint8_t>& mask) {
    std::fill(mask.begin(), mask.end(), std::uint8_t{0});
    FT_Bitmap bitmap{};
    bitmap.rows = size;
    bitmap.width = size;
    bitmap.pitch = static_cast<int>(size);
    bitmap.buffer = mask.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(library, &outline, &bitmap);
}

}  // namespace

std::vector<std::uint8_t> rasterize_icon(FT_LibraryRec_* library, const Icon& icon, std::uint32_t size) {
    // The negated comparison also rejects a NaN view box.
    if (size == 0 || !(icon.view_box > 0)) return {};
    std::size_t area = std::size_t{size} * size;
    std::vector<std::uint8_t> canvas(area, 0), mask(area, 0);
    Transform to{static_cast<double>(size) / icon.view_box, static_cast<double>(size)};

    FT_Stroker stroker = nullptr;
    if (!icon.filled) {
        FT_Stroker_New(library, &stroker);
        // Half the stroke width, in pixels. Stroke 2 at scale 2 gives radius 2 px, which is 128 in
        // 26.6; the miter limit is 4.0 in 16.16.
        double radius = icon.stroke_width * to.scale / 2.0;
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(radius * 64.0)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, FT_Fixed{4} << 16);
    }

    for (std::string_view text : icon.paths) {
        PathData path = parse_path_data(text);
        bool drew = false;
        if (icon.filled) {
            FillOutline fill = fill_outline(path, to);
            // The rasteriser counts points and contours in 16 bits.
            if (fill.contours.empty() || fill.points.size() > 32767) continue;
            FT_Outline outline{};
            outline.n_points = static_cast<short>(fill.points.size());
            outline.n_contours = static_cast<short>(fill.contours.size());
            outline.points = fill.points.data();
            outline.tags = fill.tags.data();
            outline.contours = fill.contours.data();
            outline.flags = FT_OUTLINE_NONE;  // non-zero winding
            render_outline(library, outline, size, mask);
            drew = true;
        } else if (stroker != nullptr) {
            // Clears strokes left by the previous path, so each export holds only this path.
            FT_Stroker_Rewind(stroker);
            bool any = false;
            std::vector<PathPoint> dots;
            for (const auto& subpath : path.subpaths) {
                // The stroker cannot take segments that do not move in its
                // fixed point; a subpath of nothing else is a dot, which
                // round caps make a disc.
                FT_Vector start = to(subpath.start), current = start;
                bool begun = false;
                for (const auto& segment : subpath.segments) {
                    FT_Vector end = to(segment.to);
                    FT_Vector c1 = to(segment.control1), c2 = to(segment.control2);
                    auto same = [&](const FT_Vector& v) { return v.x == current.x && v.y == current.y; };
                    // After rounding, a line that ends where it starts, or a curve whose control
                    // points also sit there, is skipped. The subpath only begins on the first
                    // segment that moves.
                    if (same(end) && (segment.line || (same(c1) && same(c2)))) continue;
                    if (!begun) {
                        // The last argument marks the subpath as open, giving it round end caps;
                        // closed subpaths are joined back to the start instead.
                        FT_Stroker_BeginSubPath(stroker, &start, subpath.closed ? 0 : 1);
                        begun = true;
                    }
                    if (segment.line)
                        FT_Stroker_LineTo(stroker, &end);
                    else
                        FT_Stroker_CubicTo(stroker, &c1, &c2, &end);
                    current = end;
                }
                if (begun) {
                    FT_Stroker_EndSubPath(stroker);
                    any = true;
                } else {
                    dots.push_back(subpath.start);
                }
            }
            if (!dots.empty()) {
                // The radius stays in grid units because the circles pass through `to` too. Each
                // dot becomes two half arcs from its leftmost point, e.g. dot (5,5) with r 1 gives
                // M4 5 a1 1 0 1 0 2 0 a1 1 0 1 0 -2 0z.
                double r = icon.stroke_width / 2.0;
                std::string circles;
                for (const auto& dot : dots) {
                    circles += "M" + std::to_string(dot.x - r) + " " + std::to_string(dot.y) + "a" + std::to_string(r) +
                               " " + std::to_string(r) + " 0 1 0 " + std::to_string(2 * r) + " 0a" +
                               std::to_string(r) + " " + std::to_string(r) + " 0 1 0 " + std::to_string(-2 * r) +
                               " 0z";
                }
                FillOutline fill = fill_outline(parse_path_data(circles), to);
                FT_Outline outline{};
                outline.n_points = static_cast<short>(fill.points.size());
                outline.n_contours = static_cast<short>(fill.contours.size());
                outline.points = fill.points.data();
                outline.tags = fill.tags.data();
                outline.contours = fill.contours.data();
                render_outline(library, outline, size, mask);
                // The discs are merged at once because the mask is reused for the stroke below.
                for (std::size_t i = 0; i < area; ++i) canvas[i] = std::max(canvas[i], mask[i]);
            }
            // A path made only of dots has nothing left to stroke.
            if (!any) continue;
            FT_UInt points = 0, contours = 0;
            if (FT_Stroker_GetCounts(stroker, &points, &contours) != 0 || points == 0 || points > 32767 ||
                contours > 32767)
                continue;
            FT_Outline outline{};
            // The outline is allocated with room for the stroker's counts. The counts are then
            // zeroed because the export appends after whatever points are already there.
            if (FT_Outline_New(library, points, static_cast<FT_Int>(contours), &outline) != 0) continue;
            outline.n_points = 0;
            outline.n_contours = 0;
            FT_Stroker_Export(stroker, &outline);
            render_outline(library, outline, size, mask);
            // This outline owns its arrays, unlike the fill outlines, which borrow vectors, so it
            // is freed here.
            FT_Outline_Done(library, &outline);
            drew = true;
        }
        if (!drew) continue;
        // Per-pixel maximum keeps the strongest coverage of any path.
        for (std::size_t i = 0; i < area; ++i) canvas[i] = std::max(canvas[i], mask[i]);
    }
    // One stroker serves every path and is released only after the last one.
    if (stroker != nullptr) FT_Stroker_Done(stroker);
    return canvas;
}

}  // namespace morvalet::render::text
