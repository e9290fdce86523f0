#pragma once
// The program's own icon, the picture the desktop shows for it: flat
// coloured shapes on a square grid, painted one over another. The window's
// icon and the installed pictures are drawn from the shapes by the icon
// rasteriser; the scalable picture is the same shapes written as SVG.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::render {

struct ColouredShape {
    std::string_view path;  // SVG path data, filled non-zero
    std::uint32_t rgb;      // 0xRRGGBB, opaque
};

// The side of the shapes' square grid, origin top left.
inline constexpr float application_icon_grid = 256;

// Back to front.
std::span<const ColouredShape> application_icon_shapes();

// The icon at size × size pixels: straight (not premultiplied) RGBA, rows
// top to bottom, clear where no shape covers. Empty for a size of 0.
std::vector<std::uint8_t> draw_application_icon(std::uint32_t size);

// The icon as an SVG document.
std::string application_icon_svg();

}  // namespace morvalet::render
