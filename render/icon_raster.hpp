#pragma once
// Icons rasterised into coverage masks: each path of the icon filled
// (non-zero) or stroked (round caps and joins), combined by keeping the
// larger coverage.
#include <cstdint>
#include <vector>

#include "render/icon.hpp"

struct FT_LibraryRec_;

namespace morvalet::render::text {

// A size × size canvas of coverage bytes, row-major, the icon's grid origin at
// its top left, scaled by size / view_box. Empty for a size of 0 or a view
// box that is not positive.
std::vector<std::uint8_t> rasterize_icon(FT_LibraryRec_* library, const Icon& icon, std::uint32_t size);

}  // namespace morvalet::render::text
