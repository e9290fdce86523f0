#include "platform/png/png_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"

namespace png_file_test {

// The picture's pixels as ImageMagick reads them back, RGBA rows top to
// bottom.
std::vector<std::uint8_t> read_back(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    const std::string command = "convert '" + file.string() + "' -depth 8 rgba:-";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        int c = 0;
        while ((c = std::fgetc(p)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        ::pclose(p);
    }
    return bytes;
}

}  // namespace png_file_test

TEST(PngFile, AnOutsideReaderSeesThePixelsWrittenWithTheirTransparency) {
    morvalet::base::testing::TemporaryFolder folder;
    // Three by two: opaque red, half-covered green, clear blue; then a grey
    // ramp, so that a swapped channel, a lost alpha or a row out of place
    // all show.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255,  0, 255, 0, 128,  0, 0, 255, 0,
                                            10, 10, 10, 255, 120, 120, 120, 255, 250, 250, 250, 7};
    const auto file = folder / "small.png";
    ASSERT_TRUE(morvalet::png::write_png(file, 3, 2, rgba));
    EXPECT_EQ(png_file_test::read_back(file), rgba);
}

TEST(PngFile, AFileThatCannotBeMadeOrAPictureShortOfItsSizeIsRefused) {
    morvalet::base::testing::TemporaryFolder folder;
    const auto missing = folder / "no-such-folder" / "x.png";
    std::vector<std::uint8_t> pixel(4, 255);
    auto refused = morvalet::png::write_png(missing, 1, 1, pixel);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "cannot write " + missing.string() + ": No such file or directory");

    auto short_of_size = morvalet::png::write_png(folder / "x.png", 2, 1, pixel);
    ASSERT_FALSE(short_of_size);
    EXPECT_EQ(short_of_size.error(), "the picture is smaller than its size says");
}
