#pragma once
// For benchmarks: a busy full-HD interface frame, the same wherever a frame
// is timed: 20,000 quads of 8 to 200 px (a quarter rounded, a third
// clipped) and 500 labels of ten glyphs.
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "render/painter.hpp"

namespace morvalet::render::benchmarks {

inline void busy_frame(Painter& p) {
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20'000; ++i) {
        float w = 8 + static_cast<float>(next() % 193), h = 8 + static_cast<float>(next() % 193);
        float x = static_cast<float>(next() % 1900), y = static_cast<float>(next() % 1060);
        Rect saved = p.clip;
        if (i % 3 == 0) p.clip = Rect::intersection({x + 4, y + 2, w / 2, h}, saved);
        p.fill_rect({x, y, w, h}, {0.2f, 0.4f, 0.6f, 0.5f}, i % 4 == 0 ? 6.0f : 0.0f);
        p.clip = saved;
    }
    for (int i = 0; i < 500; ++i) {
        std::string label = fmt::format("Track {:04}", i);
        p.draw_text(label, {static_cast<float>(i % 10) * 190, static_cast<float>(i / 10) * 21, 180, 20}, TextStyle::Ui,
                    {0.95f, 0.95f, 0.95f, 1}, 13);
    }
}

}  // namespace morvalet::render::benchmarks
