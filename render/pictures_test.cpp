// Pictures drawn through the reference rasteriser, probed and compared
// with committed references. A reference is written with
// MORVALET_UPDATE_REFERENCES=1, checked by the probes here, and changed
// only in a commit that says why.
#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "render/icons.hpp"
#include "render/painter.hpp"
#include "render/testing/frame_raster.hpp"
#include "render/testing/shared_text_system.hpp"

namespace morvalet::render {
namespace {

const Color white{1, 1, 1, 1};

struct PictureTest : ::testing::Test {
    std::vector<Instance> instances;
    TextSystem& system = testing::fresh_text_system();
    base::testing::TemporaryFolder scratch;

    Painter painter(float width, float height) { return {{0, 0, width, height}, instances, system, 1, std::nullopt}; }
    testing::Image frame(std::uint32_t width, std::uint32_t height) {
        return testing::rasterize_frame(instances, system.atlas, width, height);
    }
};

TEST_F(PictureTest, CloseIsSymmetricAboutBothDiagonals) {
    Painter p = painter(24, 24);
    p.draw_icon(icons::close, {0, 0, 24, 24}, white);
    testing::Image image = frame(24, 24);
    int inked = 0;
    for (std::uint32_t y = 0; y < 24; ++y) {
        for (std::uint32_t x = 0; x < 24; ++x) {
            int a = image.at(x, y)[3];
            inked += a > 0;
            EXPECT_NEAR(a, image.at(y, x)[3], 1) << x << "," << y;
            EXPECT_NEAR(a, image.at(23 - y, 23 - x)[3], 1) << x << "," << y;
        }
    }
    EXPECT_GT(inked, 40);
    EXPECT_EQ(image.at(12, 12)[3], 255);  // where the strokes cross
    EXPECT_EQ(image.at(12, 2)[3], 0);
    EXPECT_EQ(image.at(1, 1)[3], 0);      // the round caps end near (6, 6)
}

TEST_F(PictureTest, IconSheetMatchesItsReference) {
    // 12 columns of 20 px cells, every icon at 16 px.
    Painter p = painter(240, 120);
    int i = 0;
    for (const Icon* icon : icons::all()) {
        float x = static_cast<float>(i % 12 * 20 + 2), y = static_cast<float>(i / 12 * 20 + 2);
        p.draw_icon(*icon, {x, y, 16, 16}, white);
        ++i;
    }
    ASSERT_EQ(instances.size(), 72u);
    testing::Image image = frame(240, 120);
    // Every icon leaves ink in its own cell.
    for (int k = 0; k < 72; ++k) {
        int ink = 0;
        for (std::uint32_t y = 0; y < 20; ++y)
            for (std::uint32_t x = 0; x < 20; ++x) ink += image.at(k % 12 * 20 + x, k / 12 * 20 + y)[3] > 128;
        EXPECT_GT(ink, 4) << "icon " << k;
    }
    auto differing = testing::check_reference(image, MORVALET_TESTDATA, "icons-16.png", scratch.path(), 2);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

TEST_F(PictureTest, LabelMatchesItsReference) {
    Painter p = painter(48, 16);
    p.fill_rect({0, 0, 48, 16}, {0.12f, 0.12f, 0.14f, 1}, 0);
    p.draw_text("Tracks", {2, 0, 46, 16}, TextStyle::Ui, {0.9f, 0.9f, 0.92f, 1}, 11);
    ASSERT_EQ(instances.size(), 7u);
    testing::Image image = frame(48, 16);
    // Ink sits in the middle rows and the background stays at the edges.
    EXPECT_EQ(image.at(47, 0), (testing::Rgba{31, 31, 36, 255}));
    int bright = 0;
    for (std::uint32_t x = 0; x < 48; ++x) bright += image.at(x, 8)[0] > 128;
    EXPECT_GT(bright, 4);
    auto differing = testing::check_reference(image, MORVALET_TESTDATA, "label-tracks-11.png", scratch.path(), 2);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

TEST_F(PictureTest, PngRoundTrip) {
    testing::Image image(3, 2);
    for (std::size_t k = 0; k < image.pixels.size(); ++k) image.pixels[k] = static_cast<std::uint8_t>(k * 21);
    ASSERT_TRUE(testing::write_png(scratch / "round.png", image));
    auto back = testing::read_png(scratch / "round.png");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->pixels, image.pixels);
    EXPECT_FALSE(testing::read_png(scratch / "missing.png"));
}

}  // namespace
}  // namespace morvalet::render
