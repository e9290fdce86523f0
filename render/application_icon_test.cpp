#include "render/application_icon.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "render/testing/image.hpp"

namespace application_icon_test {

// The icon's SVG as librsvg draws it at `size` pixels.
std::expected<morvalet::render::testing::Image, std::string> drawn_by_librsvg(
    const std::filesystem::path& folder, std::uint32_t size) {
    const auto svg = folder / "icon.svg";
    std::ofstream(svg) << morvalet::render::application_icon_svg();
    const auto png = folder / ("icon-" + std::to_string(size) + ".png");
    const std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) + " -o '" +
                                png.string() + "' '" + svg.string() + "'";
    if (std::system(command.c_str()) != 0) return std::unexpected("rsvg-convert did not run: " + command);
    return morvalet::render::testing::read_png(png);
}

// Colour times cover: pixels at the shapes' soft edges compare by what they
// add to a picture, not by a colour made up of rounding where the cover is
// thin.
int premultiplied(const morvalet::render::testing::Image& image, std::size_t pixel, int channel) {
    const std::uint8_t* p = &image.pixels[pixel * 4];
    return channel == 3 ? p[3] : (p[channel] * p[3] + 127) / 255;
}

}  // namespace application_icon_test

// The pictures drawn for the window and the installed sizes show what the
// scalable picture shows: an outside SVG renderer's pixels agree with them
// but for the edges' smoothing.
TEST(ApplicationIcon, TheDrawnPicturesMatchTheScalablePictureAsAnSvgRendererDrawsIt) {
    morvalet::base::testing::TemporaryFolder folder;
    for (std::uint32_t size : {16u, 48u, 256u}) {
        const auto reference = application_icon_test::drawn_by_librsvg(folder.path(), size);
        ASSERT_TRUE(reference) << reference.error();
        ASSERT_EQ(reference->width, size);
        morvalet::render::testing::Image drawn(size, size);
        drawn.pixels = morvalet::render::draw_application_icon(size);
        ASSERT_EQ(drawn.pixels.size(), std::size_t{size} * size * 4);

        long far_off = 0;
        int largest = 0;
        for (std::size_t i = 0; i < std::size_t{size} * size; ++i) {
            for (int c = 0; c < 4; ++c) {
                const int difference = std::abs(application_icon_test::premultiplied(drawn, i, c) -
                                                application_icon_test::premultiplied(*reference, i, c));
                largest = std::max(largest, difference);
                if (difference > 24) ++far_off;
            }
        }
        // Inside the shapes the two agree exactly; only edge pixels may
        // differ, and by little.
        EXPECT_LE(far_off, static_cast<long>(size) / 4) << size << " pixels, largest difference " << largest;
        EXPECT_LE(largest, 64) << size << " pixels";
        // Corners are clear; where a pixel lies inside the low middle bar it
        // is the bar's colour.
        EXPECT_EQ(drawn.at(0, 0)[3], 0) << size;
        if (size >= 48) {
            EXPECT_EQ(drawn.at(size / 2, size * 170 / 256), (morvalet::render::testing::Rgba{0xff, 0xd4, 0x5c, 255}))
                << size;
        }
    }
}
