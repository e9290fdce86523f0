#pragma once
// Colours the piano roll and the pads share: a token with its alpha
// replaced, a track's colour and its lighter form for selected notes.
#include "render/geometry.hpp"

namespace morvalet::note_editor {

inline render::Color with_alpha(render::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// Each channel moved 35 % of the way to white, the alpha kept.
inline render::Color lighter(render::Color color) {
    auto up = [](float c) { return c + (1 - c) * 0.35f; };
    return {up(color.r), up(color.g), up(color.b), color.a};
}

}  // namespace morvalet::note_editor
