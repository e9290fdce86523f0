/*
 * Decides which 32-pixel tiles of a target must be drawn again, and what to draw in them.
 * reached_tiles keeps the instances that reach some tile and records each one's tile span.
 * fingerprint then folds each kept instance's hash, in drawing order, into every tile it reaches.
 * damaged_tiles compares those fingerprints and the atlas mark with the kept frame's,
 * damaged_spans merges the damaged tiles into rectangles, and regions_of turns them into pixel
 * regions with their instances. FrameTiles.reach is indexed like the `shown` list, so the later
 * steps must be given that list, not the whole frame.
 */
#include "render/gpu/damage.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morvalet::render {
namespace {

// Spreads every input bit over the whole 64-bit result; it is the last step of hash_of.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

// Folds the instance's bytes, read as 64-bit words, into one hash; instances with the same bytes
// always give the same hash.
std::uint64_t hash_of(const Instance& instance) {
    std::uint64_t words[sizeof(Instance) / 8];
    std::memcpy(words, &instance, sizeof words);
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (std::uint64_t w : words) h = (h ^ w) * 0x100000001b3ULL + (h >> 29);
    return mix(h);
}

// The starting value of every tile, so a tile that no instance reaches still has a fixed
// fingerprint to compare.
constexpr std::uint64_t empty_tile = 0x6a09e667f3bcc908ULL;

// Rounds up so a partial tile at the edge counts: 100 px gives (100 + 31) / 32 = 4 tiles.
std::uint32_t tile_count(std::uint32_t pixels) { return (pixels + damage_tile_side - 1) / damage_tile_side; }

// Pixels [low, high) as tiles, within [0, count).
void tile_range(float low, float high, std::uint32_t count, std::uint32_t& first, std::uint32_t& end) {
    const float side = static_cast<float>(damage_tile_side);
    // With 32-px tiles, pixels 40 to 50 give floor(40/32) = 1 and floor(50/32) + 1 = 2, so tile 1
    // alone; an end exactly on a tile edge, such as 65 after the clip's pixel, still takes the
    // tile it starts. Clamping in float keeps negative or huge values out of the unsigned cast.
    const float a = std::floor(low / side), b = std::floor(high / side) + 1;
    first = a <= 0 ? 0 : a >= static_cast<float>(count) ? count : static_cast<std::uint32_t>(a);
    end = b <= 0 ? 0 : b >= static_cast<float>(count) ? count : static_cast<std::uint32_t>(b);
}

}  // namespace

AtlasMark mark_of(const GlyphAtlas& atlas) {
    return {atlas.generation, atlas.row_top, atlas.row_height, atlas.cursor_x};
}

TileSpan tiles_reached(const Instance& q, std::uint32_t columns, std::uint32_t rows) {
    // Half-extents of the quad's bounding box once turned by its direction: with direction (1, 0)
    // they are half the size, with (0, 1) width and height swap.
    const float half_x = 0.5f * (std::fabs(q.direction[0]) * q.size[0] + std::fabs(q.direction[1]) * q.size[1]);
    const float half_y = 0.5f * (std::fabs(q.direction[1]) * q.size[0] + std::fabs(q.direction[0]) * q.size[1]);
    float left = q.center[0] - half_x, right = q.center[0] + half_x;
    float top = q.center[1] - half_y, bottom = q.center[1] + half_y;
    // A NaN or infinite edge cannot be placed, so the instance is taken to reach every tile.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom))
        return {0, 0, columns, rows};
    // Outside its clip grown by a pixel an instance's coverage is zero; a
    // clip that is not a number limits nothing.
    if (q.clip[0] - 1 > left) left = q.clip[0] - 1;
    if (q.clip[1] - 1 > top) top = q.clip[1] - 1;
    if (q.clip[2] + 1 < right) right = q.clip[2] + 1;
    if (q.clip[3] + 1 < bottom) bottom = q.clip[3] + 1;
    // The clip and the quad do not meet, or the quad has no area, so the empty span makes
    // reached_tiles drop the instance.
    if (!(right > left) || !(bottom > top)) return {};
    TileSpan span;
    tile_range(left, right, columns, span.left, span.right);
    tile_range(top, bottom, rows, span.top, span.bottom);
    return span;
}

void reached_tiles(std::span<const Instance> instances, std::uint32_t width, std::uint32_t height,
                   std::vector<Instance>& shown, FrameTiles& tiles) {
    tiles.columns = tile_count(width);
    tiles.rows = tile_count(height);
    shown.clear();
    tiles.reach.clear();
    for (const Instance& instance : instances) {
        const TileSpan span = tiles_reached(instance, tiles.columns, tiles.rows);
        if (span.empty()) continue;
        shown.push_back(instance);
        tiles.reach.push_back(span);
    }
}

void fingerprint(std::span<const Instance> shown, FrameTiles& out) {
    // Each tile restarts from empty_tile, and the rotate, xor and multiply make the result depend
    // on the order of instances, so swapping two overlapping instances changes the tile even
    // though the same instances remain.
    out.tiles.assign(std::size_t{out.columns} * out.rows, empty_tile);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const TileSpan span = out.reach[i];
        const std::uint64_t h = hash_of(shown[i]);
        for (std::uint32_t row = span.top; row < span.bottom; ++row) {
            std::uint64_t* tile = &out.tiles[std::size_t{row} * out.columns];
            for (std::uint32_t column = span.left; column < span.right; ++column)
                tile[column] = ((tile[column] << 27 | tile[column] >> 37) ^ h) * 0x9e3779b97f4a7c15ULL;
        }
    }
}

std::vector<bool> damaged_tiles(const KeptFrame& kept, const FrameTiles& frame, std::span<const Instance> instances,
                                std::uint32_t width, std::uint32_t height, const AtlasMark& atlas) {
    const std::size_t count = frame.tiles.size();
    // A different target size, a kept frame with no fingerprints (after forget), or a new atlas
    // generation damages every tile; 256 × 128 px is 8 × 4 = 32 tiles, and a kept list of any
    // other length matches nothing.
    if (kept.width != width || kept.height != height || kept.tiles.size() != count ||
        kept.atlas.generation != atlas.generation)
        return std::vector<bool>(count, true);
    std::vector<bool> damaged(count);
    for (std::size_t i = 0; i < count; ++i) damaged[i] = kept.tiles[i] != frame.tiles[i];
    if (kept.atlas == atlas) return damaged;
    // Linear sampling may reach a texel past a glyph's edge, where a later
    // bitmap may now lie.
    const AtlasMark& then = kept.atlas;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const Instance& q = instances[i];
        if (q.kind < 0.5f || frame.reach[i].empty()) continue;
        const float right = std::max(q.texture_coordinates[0], q.texture_coordinates[2]) * atlas_side;
        const float bottom = std::max(q.texture_coordinates[1], q.texture_coordinates[3]) * atlas_side;
        // The +1 allows for the texel that linear sampling may read just past the glyph's edge.
        const bool near_shelf_end = bottom + 1 >= static_cast<float>(then.row_top) &&
                                    right + 1 >= static_cast<float>(then.cursor_x);
        const bool near_next_shelf = bottom + 1 >= static_cast<float>(then.row_top + then.row_height);
        if (!near_shelf_end && !near_next_shelf) continue;
        const TileSpan& span = frame.reach[i];
        for (std::uint32_t row = span.top; row < span.bottom; ++row)
            for (std::uint32_t column = span.left; column < span.right; ++column)
                damaged[std::size_t{row} * frame.columns + column] = true;
    }
    return damaged;
}

std::vector<TileSpan> damaged_spans(const std::vector<bool>& damaged, std::uint32_t columns, std::uint32_t rows,
                                    std::size_t most) {
    std::vector<TileSpan> spans;
    std::vector<std::size_t> open;  // spans that reach the previous row
    std::vector<std::size_t> still_open;
    // Each row is cut into runs of damaged tiles; a run with exactly the same columns as a span
    // still open from the row above extends that span downwards, otherwise it starts a new span.
    // In the test, columns 2–3 damaged in all four rows give {2, 0, 4, 4}, and tile 5 of row 1
    // gives {5, 1, 6, 2}.
    for (std::uint32_t row = 0; row < rows; ++row) {
        still_open.clear();
        std::uint32_t column = 0;
        while (column < columns) {
            if (!damaged[std::size_t{row} * columns + column]) {
                ++column;
                continue;
            }
            std::uint32_t end = column;
            while (end < columns && damaged[std::size_t{row} * columns + end]) ++end;
            auto above = std::find_if(open.begin(), open.end(), [&](std::size_t s) {
                return spans[s].left == column && spans[s].right == end;
            });
            if (above != open.end()) {
                spans[*above].bottom = row + 1;
                still_open.push_back(*above);
            } else {
                spans.push_back({column, row, end, row + 1});
                still_open.push_back(spans.size() - 1);
            }
            column = end;
        }
        // Only spans extended in this row stay open, so a run below an undamaged row starts a new
        // span.
        open.swap(still_open);
    }
    // Beyond `most` spans, one bounding box replaces them; with most = 1 the test's two spans
    // become {2, 0, 6, 4}. An empty grid returns here, before front() is used.
    if (spans.size() <= most) return spans;
    TileSpan box = spans.front();
    for (const TileSpan& s : spans) {
        box.left = std::min(box.left, s.left);
        box.top = std::min(box.top, s.top);
        box.right = std::max(box.right, s.right);
        box.bottom = std::max(box.bottom, s.bottom);
    }
    return {box};
}

std::vector<graphics::FrameRegion> regions_of(std::span<const TileSpan> spans, const FrameTiles& frame,
                                              std::span<const Instance> instances, std::uint32_t width,
                                              std::uint32_t height, std::vector<Instance>& drawn) {
    std::vector<graphics::FrameRegion> regions;
    for (const TileSpan& span : spans) {
        graphics::FrameRegion region;
        // Tiles become pixels cut to the target: with width 300 the tenth column would end at 320
        // px and is cut to 300.
        region.x = span.left * damage_tile_side;
        region.y = span.top * damage_tile_side;
        region.width = std::min(span.right * damage_tile_side, width) - region.x;
        region.height = std::min(span.bottom * damage_tile_side, height) - region.y;
        // `drawn` is appended to, not cleared; an instance that reaches several spans is copied
        // into each span's range.
        region.first_instance = static_cast<std::uint32_t>(drawn.size());
        for (std::size_t i = 0; i < instances.size(); ++i)
            if (frame.reach[i].overlaps(span)) drawn.push_back(instances[i]);
        region.instance_count = static_cast<std::uint32_t>(drawn.size()) - region.first_instance;
        regions.push_back(region);
    }
    return regions;
}

}  // namespace morvalet::render
