#pragma once
// The text system: fonts, the shaping context, the glyph atlas and its
// cache. It needs no GPU, so measuring and painting work headless; the GPU
// renderer owns one and uploads its atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/atlas.hpp"
#include "render/fonts.hpp"
#include "render/text_layout.hpp"

struct hb_buffer_t;

namespace morvalet::render {

class TextSystem {
public:
    TextSystem();
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    FontCollection fonts;
    GlyphAtlas atlas;
    GlyphCache glyph_cache;

    // Empties the atlas and the glyph cache together.
    void reset_atlas() { atlas.reset(glyph_cache); }

    // The slot of a glyph of `run` at sub-pixel bin `bin`, rasterised into the
    // atlas on a miss (and cached, placed or not).
    GlyphSlot glyph(const LayoutRun& run, std::uint32_t glyph_id, std::uint8_t bin);

    // The slot of an icon at `size` physical px, rasterised on a miss.
    GlyphSlot icon(const Icon& icon, std::uint32_t size);

    // Shaping state reused by every layout.
    hb_buffer_t* shaping_buffer = nullptr;
    std::unordered_map<std::string, std::shared_ptr<const TextLayout>> layout_cache;
};

}  // namespace morvalet::render
