/*
 * Derives the integer parts of glyph cache keys, hashes glyph and icon keys for the cache map, and
 * packs coverage bitmaps into one square byte texture on shelves. Bitmaps go left to right along a
 * shelf, and a new shelf starts below the tallest bitmap of the current one when the row runs out.
 * Once a bitmap does not fit below, the atlas stays full until reset clears the pixels, counts a
 * generation and empties the cache whose slots point into them.
 */
#include "render/atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morvalet::render {

std::uint32_t size_key(float font_size_px) {
    // The negated comparison also rejects NaN, for which every comparison is false.
    if (!(font_size_px > 0) || !std::isfinite(font_size_px)) return 0;
    // Example: 13.01 × 64 = 832.64 rounds to 833; the clamp to 2^24 keeps the cast in range for
    // huge sizes.
    double key = std::round(double{font_size_px} * 64.0);
    return static_cast<std::uint32_t>(std::min(key, 16'777'216.0));
}

std::uint64_t variation_hash(std::span<const std::int16_t> coordinates) {
    std::uint64_t h = 0;
    // Going through uint16_t maps -1 to 65535 instead of sign-extending; the multiply wraps modulo
    // 2^64.
    for (std::int16_t c : coordinates) h = h * 31 + static_cast<std::uint16_t>(c);
    return h;
}

std::size_t GlyphKeyHash::operator()(const GlyphKey& key) const {
    auto mix = [](std::uint64_t h, std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    };
    if (const auto* g = std::get_if<GlyphKeyGlyph>(&key)) {
        // Glyph id takes bits 0 to 15, bin bits 16 to 23 and the size key bits 24 upward, so the
        // three fields share one mixed value.
        std::uint64_t h = mix(0, g->glyph_id | (std::uint64_t{g->bin} << 16) | (std::uint64_t{g->size_key} << 24));
        h = mix(h, g->face_index);
        h = mix(h, g->font_id);
        return mix(h, g->variation_hash);
    }
    // The icon branch hashes the icon's address and its size, so one icon at two sizes gets two
    // entries.
    const auto& icon = std::get<GlyphKeyIcon>(key);
    return mix(mix(1, reinterpret_cast<std::uintptr_t>(icon.icon)), icon.size);
}

GlyphAtlas::GlyphAtlas() : pixels_(std::size_t{atlas_side} * atlas_side, 0) {}

std::optional<AtlasPosition> GlyphAtlas::insert(std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint8_t> coverage) {
    // Testing full here makes a full atlas refuse every bitmap; the oversize refusal returns
    // before full could be set.
    if (width > atlas_side || height > atlas_side || full) return std::nullopt;
    // A caller's bitmap shorter than its stated size would be read past its end.
    if (coverage.size() < std::size_t{width} * height) return std::nullopt;
    // Example: two 1000-wide bitmaps leave cursor_x at 2000, so a third starts a shelf at row_top
    // 300.
    if (cursor_x + width > atlas_side) {
        row_top += row_height;
        row_height = 0;
        cursor_x = 0;
    }
    // From here every insert fails until reset.
    if (row_top + height > atlas_side) {
        full = true;
        return std::nullopt;
    }
    for (std::uint32_t row = 0; row < height; ++row) {
        // A zero-width bitmap copies nothing but still gets a position and can raise the shelf
        // height.
        if (width == 0) break;
        std::memcpy(&pixels_[std::size_t{row_top + row} * atlas_side + cursor_x], &coverage[std::size_t{row} * width],
                    width);
    }
    AtlasPosition at{cursor_x, row_top};
    cursor_x += width;
    row_height = std::max(row_height, height);
    dirty = true;
    return at;
}

void GlyphAtlas::reset(GlyphCache& cache) {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    row_top = row_height = cursor_x = 0;
    full = false;
    dirty = true;
    // The generation lets holders of atlas positions tell old texels from new.
    ++generation;
    cache.clear();
}

}  // namespace morvalet::render
