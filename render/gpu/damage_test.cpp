// Drawing only what changed: which tiles an instance reaches, how damaged
// tiles become regions, and, on software Vulkan, that a frame drawn over
// the one before in parts has the same pixels as the frame drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "render/gpu/damage.hpp"
#include "render/gpu/renderer.hpp"
#include "render/gpu/testing/offscreen.hpp"
#include "render/icons.hpp"

namespace morvalet::render {
namespace {

Instance quad(float left, float top, float width, float height, Rect clip) {
    Instance q{};
    q.center[0] = left + width / 2;
    q.center[1] = top + height / 2;
    q.size[0] = width;
    q.size[1] = height;
    q.direction[0] = 1;
    q.color[3] = 1;
    q.clip[0] = clip.x;
    q.clip[1] = clip.y;
    q.clip[2] = clip.right();
    q.clip[3] = clip.bottom();
    return q;
}

TEST(Damage, TilesAnInstanceReaches) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect screen{0, 0, 320, 160};
    struct Case {
        std::string name;
        Instance instance;
        TileSpan reached;
    } cases[] = {
        {"inside one tile", quad(40, 40, 10, 10, screen), {1, 1, 2, 2}},
        // The clip's edge at 64 still lets a pixel of coverage through.
        {"cut by its clip", quad(0, 0, 320, 20, {0, 0, 64, 20}), {0, 0, 3, 1}},
        {"outside its clip", quad(100, 100, 10, 10, {0, 0, 50, 50}), {}},
        {"past the target", quad(-500, -500, 2000, 2000, screen), {0, 0, 10, 5}},
        {"with a size that is not a number", quad(10, 10, nan, 4, screen), {0, 0, 10, 5}},
        {"with a clip that is not a number", quad(40, 40, 10, 10, {nan, 0, 10, 100}), {1, 1, 2, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(tiles_reached(c.instance, 10, 5), c.reached) << c.name;
}

TEST(Damage, DamagedTilesBecomeFewRegions) {
    // 6 × 4 tiles: a column of two wide, and one tile on its own.
    std::vector<bool> damaged(24);
    for (std::uint32_t row = 0; row < 4; ++row) damaged[row * 6 + 2] = damaged[row * 6 + 3] = true;
    damaged[1 * 6 + 5] = true;
    const std::vector<TileSpan> expected{{2, 0, 4, 4}, {5, 1, 6, 2}};
    EXPECT_EQ(damaged_spans(damaged, 6, 4), expected);
    // Too many become their bounding box.
    EXPECT_EQ(damaged_spans(damaged, 6, 4, 1), (std::vector<TileSpan>{{2, 0, 6, 4}}));
    EXPECT_TRUE(damaged_spans(std::vector<bool>(24), 6, 4).empty());
}

struct Fingerprinted {
    std::vector<Instance> shown;
    FrameTiles tiles;
};

Fingerprinted fingerprinted(const std::vector<Instance>& frame, std::uint32_t width, std::uint32_t height) {
    Fingerprinted f;
    reached_tiles(frame, width, height, f.shown, f.tiles);
    fingerprint(f.shown, f.tiles);
    return f;
}

TEST(Damage, ChangedInstancesDamageOnlyTheirTiles) {
    const Rect screen{0, 0, 256, 128};
    std::vector<Instance> frame{quad(0, 0, 256, 128, screen), quad(100, 10, 1, 100, screen)};
    const KeptFrame kept{256, 128, fingerprinted(frame, 256, 128).tiles.tiles, {}};
    frame[1] = quad(101, 10, 1, 100, screen);  // the line moved by a pixel
    auto after = fingerprinted(frame, 256, 128);
    const auto damaged = damaged_tiles(kept, after.tiles, after.shown, 256, 128, {});
    for (std::uint32_t row = 0; row < 4; ++row)
        for (std::uint32_t column = 0; column < 8; ++column)
            EXPECT_EQ(damaged[row * 8 + column], column == 3) << column << ", " << row;
    // The same instances in another order change what shows.
    std::swap(frame[0], frame[1]);
    after = fingerprinted(frame, 256, 128);
    EXPECT_TRUE(damaged_tiles(kept, after.tiles, after.shown, 256, 128, {})[3]);
    // A target of another size, or a reset atlas, knows nothing.
    after = fingerprinted(frame, 256, 96);
    for (bool d : damaged_tiles(kept, after.tiles, after.shown, 256, 96, {})) EXPECT_TRUE(d);
    after = fingerprinted(frame, 256, 128);
    for (bool d : damaged_tiles(kept, after.tiles, after.shown, 256, 128, {.generation = 1})) EXPECT_TRUE(d);
}

// The readout of a transport's position.
std::string fmt_position(int step) { return "1." + std::to_string(1 + step / 4) + "." + std::to_string(step * 37 % 960); }

// A panel with rounded, translucent and clipped quads, text in the three
// styles and an icon; `step` moves a fractional playhead, lights a hovered
// button, scrolls a clipped list and, from step 2, shows a text whose
// glyphs were not in the atlas.
void panel(Painter& p, int step) {
    p.fill_rect({0, 0, 480, 270}, {0.1f, 0.1f, 0.12f, 1}, 0);
    for (int row = 0; row < 8; ++row) {
        const float y = 30.0f + row * 28;
        p.fill_rect({8, y, 464, 24}, {0.16f, 0.17f, 0.2f, 1}, 4);
        p.draw_text("Track " + std::to_string(row), {14, y, 90, 24}, TextStyle::Ui, {0.9f, 0.9f, 0.92f, 1}, 12);
        p.fill_rect({110.5f + row * 7.25f, y + 3.5f, 90.3f, 17}, {0.8f, 0.3f, 0.2f, 0.85f}, 3);
    }
    p.fill_rect({300, 4, 40, 20}, step % 2 ? Color{0.3f, 0.3f, 0.35f, 1} : Color{0.2f, 0.2f, 0.24f, 1}, 4);
    p.draw_icon(icons::play, {310, 4, 20, 20}, {0.9f, 0.9f, 0.9f, 1});
    p.draw_text(fmt_position(step), {360, 4, 110, 20}, TextStyle::Mono, {0.95f, 0.9f, 0.5f, 1}, 11);
    {
        ClipScope clip(p, {350, 40, 120.5f, 100});
        for (int line = 0; line < 12; ++line)
            p.draw_text("Sound " + std::to_string(line), {356, 40.0f + line * 16 - step * 5.5f, 110, 16},
                        TextStyle::Ui, {0.8f, 0.8f, 0.8f, 1}, 11);
    }
    if (step >= 2) p.draw_text("Qwζ", {200, 240, 80, 24}, TextStyle::Display, {0.4f, 0.8f, 0.6f, 1}, 19);
    p.fill_rect({150.4f + step * 0.73f, 28, 1, 242}, {0.3f, 0.6f, 1, 1}, 0);
}

std::size_t differing_pixels(const testing::Image& a, const testing::Image& b) {
    if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size()) / 4;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4)
        count += !std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i]);
    return count;
}

TEST(Damage, APartialFrameHasTheWholeFramesPixels) {
    using testing::Backend;
    auto kept = testing::KeptTarget::make(Backend::Vulkan, 480, 270);
    if (!kept) GTEST_SKIP() << kept.error();
    auto renderer = testing::offscreen_renderer(Backend::Vulkan);
    ASSERT_TRUE(renderer);
    for (float scale : {1.0f, 1.5f}) {
        for (int step = 0; step < 4; ++step) {
            auto partial = kept->draw(scale, [&](Painter& p) { panel(p, step); });
            ASSERT_TRUE(partial) << partial.error();
            const auto drawn = (*renderer)->last_frame;
            auto whole = testing::render_offscreen(Backend::Vulkan, 480, 270, scale, [&](Painter& p) { panel(p, step); });
            ASSERT_TRUE(whole) << whole.error();
            EXPECT_EQ(differing_pixels(*partial, whole->gpu), 0u) << scale << " step " << step;
            if (step == 0) continue;
            // The playhead, the button, the readout and the list; never the whole panel.
            EXPECT_GT(drawn.regions, 0u) << scale << " step " << step;
            EXPECT_LT(drawn.pixels, 480u * 270u / 2) << scale << " step " << step;
        }
        // Nothing changed: nothing is drawn, and the pixels stay.
        auto again = kept->draw(scale, [&](Painter& p) { panel(p, 3); });
        ASSERT_TRUE(again);
        EXPECT_EQ((*renderer)->last_frame.pixels, 0u);
        auto whole = testing::render_offscreen(Backend::Vulkan, 480, 270, scale, [&](Painter& p) { panel(p, 3); });
        ASSERT_TRUE(whole);
        EXPECT_EQ(differing_pixels(*again, whole->gpu), 0u) << scale;
    }
}

}  // namespace
}  // namespace morvalet::render
