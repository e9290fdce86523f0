#include "render/application_icon.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "render/icon.hpp"
#include "render/icon_raster.hpp"

namespace morvalet::render {
namespace {

using namespace std::string_view_literals;

// A rounded square of night blue, and on it five rounded bars standing on
// one line like a level meter, tall at the sides and low in the middle so
// that together they read as an M; warm colours towards the middle. Bars
// are 28 wide with 12 between them, each with half-round ends.
constexpr std::array shapes{
    ColouredShape{"M64 16h128a48 48 0 0 1 48 48v128a48 48 0 0 1-48 48H64a48 48 0 0 1-48-48V64a48 48 0 0 1 48-48z"sv,
                  0x1e2433},
    ColouredShape{"M34 66a14 14 0 0 1 28 0v124a14 14 0 0 1-28 0z"sv, 0xff6b4a},
    ColouredShape{"M74 114a14 14 0 0 1 28 0v76a14 14 0 0 1-28 0z"sv, 0xffa23a},
    ColouredShape{"M114 154a14 14 0 0 1 28 0v36a14 14 0 0 1-28 0z"sv, 0xffd45c},
    ColouredShape{"M154 114a14 14 0 0 1 28 0v76a14 14 0 0 1-28 0z"sv, 0xffa23a},
    ColouredShape{"M194 66a14 14 0 0 1 28 0v124a14 14 0 0 1-28 0z"sv, 0xff6b4a},
};

}  // namespace

std::span<const ColouredShape> application_icon_shapes() { return shapes; }

std::vector<std::uint8_t> draw_application_icon(std::uint32_t size) {
    if (size == 0) return {};
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return {};
    const std::size_t area = std::size_t{size} * size;
    // Painted in floats, colour premultiplied, and made straight at the end.
    std::vector<float> canvas(area * 4, 0.0f);
    for (const ColouredShape& shape : shapes) {
        const std::array paths{shape.path};
        const Icon icon{paths, application_icon_grid, 0.0f, true};
        const std::vector<std::uint8_t> coverage = text::rasterize_icon(library, icon, size);
        const float colour[3] = {static_cast<float>((shape.rgb >> 16) & 0xff) / 255.0f,
                                 static_cast<float>((shape.rgb >> 8) & 0xff) / 255.0f,
                                 static_cast<float>(shape.rgb & 0xff) / 255.0f};
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            const float a = static_cast<float>(coverage[i]) / 255.0f;
            float* pixel = &canvas[i * 4];
            for (int c = 0; c < 3; ++c) pixel[c] = colour[c] * a + pixel[c] * (1.0f - a);
            pixel[3] = a + pixel[3] * (1.0f - a);
        }
    }
    FT_Done_FreeType(library);
    std::vector<std::uint8_t> rgba(area * 4, 0);
    for (std::size_t i = 0; i < area; ++i) {
        const float alpha = canvas[i * 4 + 3];
        if (alpha <= 0.0f) continue;
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + c] = static_cast<std::uint8_t>(std::lround(std::fmin(canvas[i * 4 + c] / alpha, 1.0f) * 255.0f));
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
    return rgba;
}

std::string application_icon_svg() {
    const int grid = static_cast<int>(application_icon_grid);
    std::string svg = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{0}\" viewBox=\"0 0 {0} {0}\">\n",
        grid);
    for (const ColouredShape& shape : shapes) svg += fmt::format("  <path fill=\"#{:06x}\" d=\"{}\"/>\n", shape.rgb, shape.path);
    svg += "</svg>\n";
    return svg;
}

}  // namespace morvalet::render
