#pragma once
// The glyph atlas: one 2048 × 2048 coverage texture that every glyph and
// icon of a frame is packed into on shelves, and the cache that remembers
// where each rasterised glyph or icon went.
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "render/icon.hpp"

namespace morvalet::render {

inline constexpr std::uint32_t atlas_side = 2048;

struct GlyphKeyGlyph {
    std::uint8_t bin = 0;          // quarter-pixel position 0 to 3
    std::uint16_t glyph_id = 0;
    std::uint32_t face_index = 0;  // face within the font file
    std::uint32_t size_key = 0;    // font size in physical px × 64, rounded
    std::uint64_t font_id = 0;     // identity of the font file for the run
    std::uint64_t variation_hash = 0;
    friend bool operator==(const GlyphKeyGlyph&, const GlyphKeyGlyph&) = default;
};

struct GlyphKeyIcon {
    const Icon* icon = nullptr;  // icons are told apart by identity
    std::uint32_t size = 0;      // physical px
    friend bool operator==(const GlyphKeyIcon&, const GlyphKeyIcon&) = default;
};

using GlyphKey = std::variant<GlyphKeyGlyph, GlyphKeyIcon>;

// The font size in physical px × 64, rounded, at most 2^24; 0 for a size that
// is not a positive finite number.
std::uint32_t size_key(float font_size_px);

// h = h × 31 + c over the normalised coordinates taken as unsigned 16-bit
// values, wrapping; 0 without coordinates.
std::uint64_t variation_hash(std::span<const std::int16_t> coordinates);

struct GlyphSlot {
    bool placed = false;  // false: empty, failed to render, or no room
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t left = 0;  // bitmap offset from the pen, x to the right
    std::int32_t top = 0;   // measured upwards from the baseline
    friend bool operator==(const GlyphSlot&, const GlyphSlot&) = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const;
};

using GlyphCache = std::unordered_map<GlyphKey, GlyphSlot, GlyphKeyHash>;

struct AtlasPosition {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    friend bool operator==(const AtlasPosition&, const AtlasPosition&) = default;
};

class GlyphAtlas {
public:
    GlyphAtlas();

    // Packs a bitmap (row-major, stride = width) on the current shelf or a new
    // one; neighbouring bitmaps touch. Fails for a bitmap over 2048 in either
    // direction (leaving `full` alone) and once the atlas is full.
    std::optional<AtlasPosition> insert(std::uint32_t width, std::uint32_t height,
                                        std::span<const std::uint8_t> coverage);

    // Empties the atlas and the glyph cache that points into it (keeping the
    // cache's storage), and marks the atlas for upload.
    void reset(GlyphCache& cache);

    std::span<const std::uint8_t> pixels() const { return pixels_; }
    std::uint8_t at(std::uint32_t x, std::uint32_t y) const { return pixels_[std::size_t{y} * atlas_side + x]; }

    bool dirty = true;   // changed since the last upload
    bool full = false;   // an insert did not fit; nothing fits until reset
    std::uint32_t row_top = 0;
    std::uint32_t row_height = 0;
    std::uint32_t cursor_x = 0;
    std::uint64_t generation = 0;  // resets so far: texels are only ever added in between

private:
    std::vector<std::uint8_t> pixels_;
};

}  // namespace morvalet::render
