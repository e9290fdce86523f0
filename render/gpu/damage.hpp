#pragma once
// Which parts of a target must be drawn again. The target is cut into
// square tiles; a tile's fingerprint is a hash of every instance that can
// reach a pixel of it, in drawing order. Since a pixel's colour depends only
// on those instances, the viewport and the atlas texels they sample, a tile
// whose fingerprint matches what the target holds already shows this frame's
// pixels, and only the other tiles are cleared and drawn.
#include <cstdint>
#include <span>
#include <vector>

#include "render/atlas.hpp"
#include "render/geometry.hpp"
#include "render/gpu/graphics.hpp"

namespace morvalet::render {

inline constexpr std::uint32_t damage_tile_side = 32;  // physical px

// Tiles [left, right) × [top, bottom); empty when right ≤ left or bottom ≤ top.
struct TileSpan {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool overlaps(const TileSpan& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    friend bool operator==(const TileSpan&, const TileSpan&) = default;
};

// How far the atlas was filled: texels written later lie on the shelf from
// `cursor_x` on or below the shelf, and a glyph sampled next to them may
// have changed at its edge.
struct AtlasMark {
    std::uint64_t generation = 0;  // resets so far
    std::uint32_t row_top = 0;
    std::uint32_t row_height = 0;
    std::uint32_t cursor_x = 0;
    friend bool operator==(const AtlasMark&, const AtlasMark&) = default;
};
AtlasMark mark_of(const GlyphAtlas& atlas);

// What a target shows: the fingerprints of the frame last drawn into it, or
// nothing known (empty `tiles`), when all of it is drawn.
struct KeptFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint64_t> tiles;  // row by row
    AtlasMark atlas;
    void forget() { tiles.clear(); }
};

// One frame's fingerprints and the tiles each instance reaches.
struct FrameTiles {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    std::vector<std::uint64_t> tiles;
    std::vector<TileSpan> reach;  // per instance shown
};

// The instances of a frame that reach a pixel of the target, into `shown`,
// with the tiles each reaches into `tiles`.
void reached_tiles(std::span<const Instance> instances, std::uint32_t width, std::uint32_t height,
                   std::vector<Instance>& shown, FrameTiles& tiles);

// The tiles an instance can put a pixel into: its quad (turned by its
// direction) met with its clip grown by a pixel, since coverage fades over
// half a pixel past the clip's edge. A quad with a value that is not finite
// is taken to reach everything.
TileSpan tiles_reached(const Instance& instance, std::uint32_t columns, std::uint32_t rows);

// The fingerprints of the tiles the instances `reached_tiles` gave reach.
void fingerprint(std::span<const Instance> shown, FrameTiles& tiles);

// The tiles to draw again for a target that holds `kept`: all of them when
// it holds nothing known of this size and atlas generation; else those
// whose fingerprint changed, and those of glyphs and icons that sample next
// to atlas texels written since.
std::vector<bool> damaged_tiles(const KeptFrame& kept, const FrameTiles& frame, std::span<const Instance> instances,
                                std::uint32_t width, std::uint32_t height, const AtlasMark& atlas);

// The damaged tiles as few rectangles (runs along each row, joined with
// the same run of the rows below); more than `most` become their bounding
// box.
std::vector<TileSpan> damaged_spans(const std::vector<bool>& damaged, std::uint32_t columns, std::uint32_t rows,
                                    std::size_t most = 24);

// The regions to draw: each span's pixels (cut to the target) and, appended
// to `drawn` in frame order, the instances that reach it.
std::vector<graphics::FrameRegion> regions_of(std::span<const TileSpan> spans, const FrameTiles& frame,
                                              std::span<const Instance> instances, std::uint32_t width,
                                              std::uint32_t height, std::vector<Instance>& drawn);

}  // namespace morvalet::render
