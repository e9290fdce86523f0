/*
 * Rasterises an instance list on the CPU into an RGBA8 image, one instance at a time in list
 * order, each blended over what earlier ones left. For each instance it finds the screen-aligned
 * bounds of the rotated quad, walks the pixel centres inside them, maps each centre into the
 * quad's own axes and drops those outside the half-open quad. Coverage comes from the bilinearly
 * sampled atlas for textured kinds, or from a rounded-rectangle distance for the others. It is
 * then multiplied by the colour's alpha and the clip rectangle's coverage before blending.
 */
#include "render/testing/frame_raster.hpp"

#include <algorithm>
#include <cmath>

namespace morvalet::render::testing {
namespace {

// Hermite ramp: 0 at or below edge0, 1 at or above edge1, and 0.5 midway; edge0 and edge1 must
// differ or the division is by zero.
float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// clip holds left, top, right, bottom. The signed distance from the pixel centre to each edge,
// plus half a pixel and clamped, is that edge's coverage, and the four are multiplied. A centre
// exactly on an edge gets 0.5; one a pixel inside gets 1.
float clip_coverage(const Instance& q, float px, float py) {
    float inside[4] = {px - q.clip[0], py - q.clip[1], q.clip[2] - px, q.clip[3] - py};
    float coverage = 1;
    for (float d : inside) coverage *= std::clamp(d + 0.5f, 0.0f, 1.0f);
    return coverage;
}

// Signed distance to a rectangle of half-extents hx, hy whose corners are rounded by r: negative
// inside, zero on the outline. Example: hx = hy = 4, r = 0, point (5, 0) gives qx = 1, qy = -4, so
// the distance is 1.
float rounded_rectangle_distance(float px, float py, float hx, float hy, float r) {
    float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Bilinear filtering with clamp to edge, as the atlas sampler does.
float sample(const GlyphAtlas& atlas, float u, float v) {
    // Subtracting half a texel puts texel centres at whole numbers. Example: u = 3.5 / atlas_side
    // gives x = 3 and fx = 0, so texel 3 comes back unmixed.
    float x = u * atlas_side - 0.5f, y = v * atlas_side - 0.5f;
    float x0f = std::floor(x), y0f = std::floor(y);
    float fx = x - x0f, fy = y - y0f;
    auto texel = [&](float tx, float ty) {
        int ix = std::clamp(static_cast<int>(tx), 0, static_cast<int>(atlas_side) - 1);
        int iy = std::clamp(static_cast<int>(ty), 0, static_cast<int>(atlas_side) - 1);
        return atlas.at(static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy)) / 255.0f;
    };
    float top = texel(x0f, y0f) * (1 - fx) + texel(x0f + 1, y0f) * fx;
    float bottom = texel(x0f, y0f + 1) * (1 - fx) + texel(x0f + 1, y0f + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image rasterize_frame(std::span<const Instance> instances, const GlyphAtlas& atlas, std::uint32_t width,
                      std::uint32_t height) {
    Image image(width, height);
    for (const Instance& q : instances) {
        float dx = q.direction[0], dy = q.direction[1];
        float hx = q.size[0] * 0.5f, hy = q.size[1] * 0.5f;
        // The quad's bounding box in pixels.
        float ex = std::fabs(hx * dx) + std::fabs(hy * dy), ey = std::fabs(hx * dy) + std::fabs(hy * dx);
        float min_x = q.center[0] - ex, max_x = q.center[0] + ex;
        float min_y = q.center[1] - ey, max_y = q.center[1] + ey;
        // The tests are written as negations so that a NaN bound also skips the quad.
        if (!(max_x > 0) || !(max_y > 0) || !(min_x < float(width)) || !(min_y < float(height))) continue;
        // Pixel range clamped to the image, with the end exclusive.
        int x0 = std::max(0, static_cast<int>(std::floor(min_x))), x1 = std::min<int>(width, static_cast<int>(std::ceil(max_x)));
        int y0 = std::max(0, static_cast<int>(std::floor(min_y))), y1 = std::min<int>(height, static_cast<int>(std::ceil(max_y)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Back into the quad's own axes; pixel centres on the left and
                // top edges are inside, those on the right and bottom are not.
                float rx = px - q.center[0], ry = py - q.center[1];
                // Projects the offset onto the direction vector and onto its perpendicular.
                float lx = rx * dx + ry * dy, ly = -rx * dy + ry * dx;
                if (lx < -hx || lx >= hx || ly < -hy || ly >= hy) continue;
                float clipped = clip_coverage(q, px, py);
                if (clipped <= 0) continue;
                float coverage;
                // Kinds above 0.5 sample the atlas. Among those, kinds below 1.5 also raise the
                // coverage to a power that depends on the colour's luminance.
                if (q.kind > 0.5f) {
                    float cx = (lx + hx) / q.size[0], cy = (ly + hy) / q.size[1];
                    float u = q.texture_coordinates[0] + (q.texture_coordinates[2] - q.texture_coordinates[0]) * cx;
                    float v = q.texture_coordinates[1] + (q.texture_coordinates[3] - q.texture_coordinates[1]) * cy;
                    coverage = sample(atlas, u, v);
                    if (q.kind < 1.5f) {
                        float luminance = 0.2126f * q.color[0] + 0.7152f * q.color[1] + 0.0722f * q.color[2];
                        // The exponent is 1 / max(1, 0.8 + 0.62 L). Text with L below about 0.32
                        // keeps its sampled coverage. White text (L = 1) uses 1 / 1.42, which
                        // lifts a coverage of 0.5 to about 0.61.
                        coverage = std::pow(coverage, 1.0f / std::max(1.0f, 0.8f + 0.62f * luminance));
                    }
                } else {
                    // The radius is limited to half the shorter side, so a 6 by 10 quad asking for
                    // radius 8 gets radius 3.
                    float r = std::min(q.corner_radius, std::min(hx, hy));
                    float distance = rounded_rectangle_distance(lx, ly, hx, hy, r);
                    // A distance of 0 gives coverage 0.5; half a pixel outside gives 0, and half a
                    // pixel inside gives 1.
                    coverage = 1 - smoothstep(-0.5f, 0.5f, distance);
                }
                float alpha = q.color[3] * coverage * clipped;
                std::uint8_t* d = image.data_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                // Straight-alpha blending onto the 8-bit target.
                float keep = 1 - alpha;
                // Source-over on unpremultiplied values: the colour times alpha plus the old value
                // times 1 - alpha.
                d[0] = to_byte(q.color[0] * alpha + d[0] / 255.0f * keep);
                d[1] = to_byte(q.color[1] * alpha + d[1] / 255.0f * keep);
                d[2] = to_byte(q.color[2] * alpha + d[2] / 255.0f * keep);
                // Alpha accumulates as alpha + old × (1 - alpha), so a pixel already opaque stays
                // opaque.
                d[3] = to_byte(alpha + d[3] / 255.0f * keep);
            }
        }
    }
    return image;
}

}  // namespace morvalet::render::testing
