#include "render/text_system.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include <hb.h>

#include <vector>

#include "render/icon_raster.hpp"

namespace morvalet::render {

TextSystem::TextSystem() : shaping_buffer(hb_buffer_create()) {}

TextSystem::~TextSystem() { hb_buffer_destroy(shaping_buffer); }

GlyphSlot TextSystem::glyph(const LayoutRun& run, std::uint32_t glyph_id, std::uint8_t bin) {
    GlyphKeyGlyph key{bin,
                      static_cast<std::uint16_t>(glyph_id),
                      run.face_index,
                      size_key(run.font_size),
                      run.font_id,
                      variation_hash(run.coordinates)};
    if (auto found = glyph_cache.find(key); found != glyph_cache.end()) return found->second;

    GlyphSlot slot;
    FT_Face face = run.font != nullptr ? run.font->ft_face : nullptr;
    if (face != nullptr && key.size_key != 0 && FT_Set_Char_Size(face, 0, key.size_key, 72, 72) == 0) {
        if (FT_HAS_MULTIPLE_MASTERS(face)) {
            std::vector<FT_Fixed> coordinates;
            for (std::int16_t c : run.coordinates) coordinates.push_back(FT_Fixed{c} * 4);  // 2.14 to 16.16
            FT_Set_Var_Blend_Coordinates(face, static_cast<FT_UInt>(coordinates.size()),
                                         coordinates.empty() ? nullptr : coordinates.data());
        }
        // Outlines only, hinted, no colour or bitmap glyphs.
        if (FT_Load_Glyph(face, glyph_id, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline_Translate(&face->glyph->outline, FT_Pos{bin} * 16, 0);  // bin × 0.25 px in 26.6
            // A mask larger than the atlas could never be placed: it is not
            // rendered at all, which at huge sizes would take gigabytes.
            FT_BBox box;
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
            bool fits = (box.xMax - box.xMin) / 64 <= FT_Pos{atlas_side} && (box.yMax - box.yMin) / 64 <= FT_Pos{atlas_side};
            if (fits && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    std::vector<std::uint8_t> mask(std::size_t{bitmap.width} * bitmap.rows);
                    for (unsigned row = 0; row < bitmap.rows; ++row) {
                        const unsigned char* source =
                            bitmap.pitch >= 0 ? bitmap.buffer + std::ptrdiff_t{bitmap.pitch} * row
                                              : bitmap.buffer + std::ptrdiff_t{-bitmap.pitch} * (bitmap.rows - 1 - row);
                        std::copy(source, source + bitmap.width, mask.begin() + std::ptrdiff_t{row} * bitmap.width);
                    }
                    if (auto at = atlas.insert(bitmap.width, bitmap.rows, mask)) {
                        slot = {true, at->x, at->y, bitmap.width, bitmap.rows, face->glyph->bitmap_left,
                                face->glyph->bitmap_top};
                    }
                }
            }
        }
    }
    glyph_cache.emplace(key, slot);
    return slot;
}

GlyphSlot TextSystem::icon(const Icon& icon, std::uint32_t size) {
    GlyphKeyIcon key{&icon, size};
    if (auto found = glyph_cache.find(key); found != glyph_cache.end()) return found->second;
    GlyphSlot slot;
    std::vector<std::uint8_t> canvas = text::rasterize_icon(fonts.library(), icon, size);
    if (!canvas.empty()) {
        if (auto at = atlas.insert(size, size, canvas)) slot = {true, at->x, at->y, size, size, 0, 0};
    }
    glyph_cache.emplace(key, slot);
    return slot;
}

}  // namespace morvalet::render

#if defined(__SANITIZE_ADDRESS__)
// Check builds: leaks inside outside libraries that no caller can free (the
// font configuration library's configuration parser, and the software
// Vulkan driver with its compiler that drawing tests load) are not this
// program's. Every program that draws text links this file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libvulkan_lvp.so\n"
           "leak:libLLVM\n"
           "leak:libvulkan.so\n";
}
#endif
