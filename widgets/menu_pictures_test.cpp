// The menu and the tooltip as a person sees them: drawn through the
// reference rasteriser, probed at known places, and judged against two
// committed references (written with MORVALET_UPDATE_REFERENCES=1).
#include <gtest/gtest.h>

#include <cmath>

#include "base/temporary_folder_for_tests.hpp"
#include "render/icons.hpp"
#include "render/painter.hpp"
#include "render/testing/frame_raster.hpp"
#include "render/testing/shared_text_system.hpp"
#include "render/theme.hpp"
#include "widgets/menu.hpp"
#include "widgets/tooltip.hpp"

namespace morvalet::widgets {
namespace {

using render::testing::Rgba;

// Paints at scale 1 into instances, which frame rasterises over a window background.
struct MenuPictures : ::testing::Test {
    std::vector<render::Instance> instances;
    render::TextSystem& system = render::testing::fresh_text_system();
    const render::Theme& theme = render::theme::builtin(render::ThemeSide::Dark);
    render::Painter painter{{0, 0, 320, 220}, instances, system, 1, std::nullopt};

    // The background has its own painter and goes first, so the menu's instances land over it; the
    // frame is rasterised with the text system's atlas.
    render::testing::Image frame(std::uint32_t w, std::uint32_t h) {
        // An opaque window surface under the overlay, as in the studio.
        std::vector<render::Instance> all;
        std::vector<render::Instance> background;
        render::Painter under{{0, 0, static_cast<float>(w), static_cast<float>(h)}, background, system, 1,
                              std::nullopt};
        under.fill_rect({0, 0, static_cast<float>(w), static_cast<float>(h)}, theme.surface_window, 0);
        all.insert(all.end(), background.begin(), background.end());
        all.insert(all.end(), instances.begin(), instances.end());
        return render::testing::rasterize_frame(all, system.atlas, w, h);
    }
    // The largest difference over red, green and blue on a 0–255 scale; alpha is not compared.
    static int distance(Rgba pixel, render::Color c) {
        int d = 0;
        const float channels[] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            d = std::max(d, std::abs(pixel[i] - static_cast<int>(std::lround(channels[i] * 255))));
        return d;
    }
    // Fails on an error from the comparison, then expects the value it gives to be zero.
    void check(const render::testing::Image& image, const std::string& name) {
        base::testing::TemporaryFolder scratch;
        auto differing = render::testing::check_reference(image, MORVALET_TESTDATA, name, scratch.path(), 2);
        ASSERT_TRUE(differing) << differing.error();
        EXPECT_EQ(*differing, 0);
    }
};

// A label only: no section, keys, icon or action.
studio::MenuEntry entry(std::string label) {
    studio::MenuEntry e;
    e.label = std::move(label);
    return e;
}

// Six entries under one heading give content 4 + 24 + 6·28 + 4 = 200, but the 180 px window leaves
// room 164, so the menu is 164 tall and scrolls; it does not fit below the anchor and is pinned 8
// px from the top.
TEST_F(MenuPictures, AnOpenMenuWithHeadingCheckCapsDisabledEntryAndThumb) {
    OpenMenu m;
    m.entries = {entry("Cut"), entry("Copy"), entry("Paste"), entry("Duplicate"), entry("Split"), entry("Delete")};
    for (auto& e : m.entries) e.section = "Edit";
    m.entries[0].keys = {"Ctrl", "X"};
    m.entries[0].icon = &render::icons::check;
    m.entries[1].checked = true;
    m.entries[2].disabled = true;
    m.entries[2].keys = {"Ctrl", "V"};
    m.highlight = 0;
    m.anchor = {20, 10, 40, 20};
    render::Rect rect = menu::place(m, painter, theme, {0, 0, 320, 180});
    ASSERT_LT(rect.height, menu::content_height(m, rect.width));  // it scrolls
    menu::draw(m, painter, theme, rect);
    render::testing::Image image = frame(320, 220);

    // The highlighted row, left of its icon.
    float row_middle = rect.y + 4 + 24 + 14;
    // rect.y + 4 + 24 + 14 is the middle of the first entry, below the heading; x + 7 lies in the
    // row but left of the icon at 10.
    Rgba highlighted = image.at(static_cast<std::uint32_t>(rect.x + 7), static_cast<std::uint32_t>(row_middle));
    EXPECT_LT(distance(highlighted, theme.surface_hover), 8);
    // 56 px further down is the middle of the disabled Paste row, which keeps the raised surface.
    Rgba plain_row = image.at(static_cast<std::uint32_t>(rect.x + 7), static_cast<std::uint32_t>(row_middle + 56));
    EXPECT_LT(distance(plain_row, theme.surface_raised), 8);
    // The scroll thumb at the top of its track.
    Rgba thumb = image.at(static_cast<std::uint32_t>(rect.right() - 4), static_cast<std::uint32_t>(rect.y + 10));
    EXPECT_LT(distance(thumb, theme.border_strong), 8);
    // The thumb runs about 164 × 156 / 200 ≈ 128 px down from rect.y + 4, so 8 px above the bottom
    // is past it.
    Rgba below_thumb = image.at(static_cast<std::uint32_t>(rect.right() - 4), static_cast<std::uint32_t>(rect.bottom() - 8));
    EXPECT_GT(distance(below_thumb, theme.border_strong), 8);
    check(image, "menu.png");
}

TEST_F(MenuPictures, ATooltipWithDescriptionAndLink) {
    views::HoverHelp help;
    help.title = "Volume";
    help.keys = {"Ctrl", "V"};
    help.description = "How loud the track plays, before the master. Drag up or down; double-click to reset.";
    help.manual_anchor = "mixer#volume";
    help.anchor = {40, 20, 24, 24};
    TooltipLayout layout = tooltip::draw(painter, theme, help, {0, 0, 320, 220}, "Learn more", true);
    ASSERT_TRUE(layout.link);
    render::testing::Image image = frame(320, 140);
    // The underline of the hovered link, in the accent colour.
    Rgba underline = image.at(static_cast<std::uint32_t>(layout.link->x + 3),
                              static_cast<std::uint32_t>(layout.link->y + 13));
    EXPECT_LT(distance(underline, theme.accent), 8);
    check(image, "tooltip.png");
}

}  // namespace
}  // namespace morvalet::widgets
