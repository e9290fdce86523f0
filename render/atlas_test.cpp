/*
 * Exercises shelf packing with 1000 × 300 bitmaps up to and past full, the refusals that leave
 * full alone, and the size key and variation hash on ordinary, invalid and clamped input.
 */
#include "render/atlas.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace morvalet::render {
namespace {

TEST(GlyphAtlas, PacksShelvesUntilFullThenResets) {
    GlyphAtlas atlas;
    GlyphCache cache;
    // A cache entry is planted so that reset's emptying of the cache can be seen.
    cache[GlyphKeyIcon{nullptr, 3}] = GlyphSlot{};
    std::vector<std::uint8_t> bitmap(1000 * 300, 7);
    EXPECT_EQ(atlas.insert(1000, 300, bitmap), (AtlasPosition{0, 0}));
    EXPECT_EQ(atlas.insert(1000, 300, bitmap), (AtlasPosition{1000, 0}));
    // 3 × 1000 exceeds 2048, so the third bitmap opens a shelf at y 300.
    EXPECT_EQ(atlas.insert(1000, 300, bitmap), (AtlasPosition{0, 300}));  // a new shelf
    EXPECT_EQ(atlas.at(999, 299), 7);
    EXPECT_EQ(atlas.at(1999, 299), 7);
    EXPECT_EQ(atlas.at(2000, 0), 0);
    std::optional<AtlasPosition> last;
    int placed = 3;
    while ((last = atlas.insert(1000, 300, bitmap))) ++placed;
    // Six shelves fit because 6 × 300 = 1800 and a seventh would end at 2100; two bitmaps fit per
    // shelf.
    EXPECT_EQ(placed, 12);  // six shelves of two
    EXPECT_TRUE(atlas.full);
    std::vector<std::uint8_t> tiny(1, 1);
    // A 1 × 1 bitmap would fit in the 248 rows left below y 1800, yet full refuses it.
    EXPECT_FALSE(atlas.insert(1, 1, tiny));  // nothing fits until the reset

    // Cleared by hand so the check below shows that reset sets it.
    atlas.dirty = false;
    atlas.reset(cache);
    EXPECT_FALSE(atlas.full);
    EXPECT_TRUE(atlas.dirty);
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(atlas.at(0, 0), 0);
    EXPECT_EQ(atlas.insert(1, 1, tiny), (AtlasPosition{0, 0}));
}

TEST(GlyphAtlas, OversizedBitmapsAreRefusedWithoutFillingIt) {
    GlyphAtlas atlas;
    std::vector<std::uint8_t> wide(2049, 1);
    EXPECT_FALSE(atlas.insert(2049, 1, wide));
    EXPECT_FALSE(atlas.insert(1, 2049, wide));
    EXPECT_FALSE(atlas.full);
    std::vector<std::uint8_t> short_buffer(10, 1);
    // Ten bytes for a 10 × 10 bitmap fail the length check; the next insert landing at the origin
    // shows nothing was placed.
    EXPECT_FALSE(atlas.insert(10, 10, short_buffer));
    std::vector<std::uint8_t> side(512 * 512, 255);
    EXPECT_EQ(atlas.insert(512, 512, side), (AtlasPosition{0, 0}));
}

TEST(GlyphKey, SizeKeyAndVariationHash) {
    EXPECT_EQ(size_key(13), 832u);
    EXPECT_EQ(size_key(13.01f), 833u);
    EXPECT_EQ(size_key(0), 0u);
    EXPECT_EQ(size_key(-2), 0u);
    EXPECT_EQ(size_key(std::numeric_limits<float>::infinity()), 0u);
    // 1e9 × 64 is clamped to 2^24.
    EXPECT_EQ(size_key(1e9f), 16'777'216u);
    EXPECT_EQ(variation_hash({}), 0u);
    const std::int16_t coordinates[] = {1, -1};
    // -1 becomes 65535, so 1 × 31 + 65535.
    EXPECT_EQ(variation_hash(coordinates), 31u + 65535u);
}

}  // namespace
}  // namespace morvalet::render
