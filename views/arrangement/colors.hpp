#pragma once
// Colours as the arrangement takes them from the theme: a token with its
// alpha replaced, and a track's colour by its index.
#include <algorithm>
#include <cstddef>

#include "model/records.hpp"
#include "render/geometry.hpp"
#include "render/theme.hpp"

namespace morvalet::arrangement {

inline render::Color with_alpha(render::Color color, float alpha) {
    color.a = alpha;
    return color;
}

inline render::Color track_color(const render::Theme& theme, model::TrackColor color) {
    std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(color), theme.tracks.size() - 1);
    return theme.tracks[index];
}

}  // namespace morvalet::arrangement
