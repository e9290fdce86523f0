/*
 * Opens the three compiled-in faces when constructed, each as a FreeType face for outlines plus a
 * HarfBuzz face and font for shaping over the same bytes, and panics if one is unreadable. For a
 * character they lack, fallback_for first tries system fonts already opened, then asks the font
 * configuration for scalable fonts sorted for that character and opens the first whose face really
 * maps it. Files are cached by path and face index, answers by code point, failures included, so
 * each is looked up once. The collection owns every Font it returns until it is destroyed.
 */
#include "render/fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <fmt/format.h>

#include "base/panic.hpp"
#include "render/embedded_fonts.hpp"

namespace morvalet::render {
namespace {

std::unique_ptr<Font> embedded_font(FT_Library library, std::span<const std::uint8_t> data, std::uint64_t id,
                                    const char* family) {
    auto font = std::make_unique<Font>();
    font->id = id;
    font->family = family;
    if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &font->ft_face) != 0)
        base::panic(fmt::format("the embedded font {} is invalid", family));
    // Read-only mode with no destroy callback wraps the embedded bytes without copying; the face
    // keeps its own reference to the blob, so destroying it below only drops this one.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data.data()), static_cast<unsigned>(data.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    font->hb_face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    // HarfBuzz gives an empty face rather than null for bad data, so a glyph count of 0 is the
    // sign of failure.
    if (hb_face_get_glyph_count(font->hb_face) == 0)
        base::panic(fmt::format("the embedded font {} is invalid", family));
    font->hb_font = hb_font_create(font->hb_face);
    return font;
}

// The system's font configuration, read once per process (reading it takes
// a good part of a second) and kept: it only answers questions afterwards.
_FcConfig* system_font_configuration() {
    // A function-local static is initialised once even across threads; it is null if loading
    // fails, which fallback_for checks.
    static _FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

}  // namespace

Font::~Font() {
    if (hb_font) hb_font_destroy(hb_font);
    if (hb_face) hb_face_destroy(hb_face);
    if (ft_face) FT_Done_Face(ft_face);
}

bool Font::has_glyph(char32_t code_point) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is .notdef, the missing-glyph box, so mapping to it counts as absent.
    return hb_font_get_nominal_glyph(hb_font, code_point, &glyph) && glyph != 0;
}

FontCollection::FontCollection() {
    if (FT_Init_FreeType(&library_) != 0) base::panic("the font rasteriser could not start");
    // Ids 1 to 3 are the embedded faces; system fonts take 1000 upward, so glyph keys of the two
    // kinds never share a font id.
    ui_ = embedded_font(library_, embedded_fonts::inter(), 1, "Inter");
    display_ = embedded_font(library_, embedded_fonts::inter_display(), 2, "Inter");
    mono_ = embedded_font(library_, embedded_fonts::jetbrains_mono(), 3, "JetBrains Mono");
    // A machine without a font configuration still draws the two faces.
    config_ = system_font_configuration();
}

FontCollection::~FontCollection() {
    // Faces are released before the FreeType library they were created from; the shared
    // configuration is left alone.
    ui_.reset();
    display_.reset();
    mono_.reset();
    system_fonts_.clear();
    FT_Done_FreeType(library_);
}

Font& FontCollection::face_for(TextStyle style) {
    switch (style) {
    case TextStyle::Ui: return *ui_;
    case TextStyle::Display: return *display_;
    case TextStyle::Mono: return *mono_;
    }
    // Reached only for a value outside the three enumerators.
    return *ui_;
}

Font* FontCollection::load_file(const std::string& path, int index) {
    // One collection file at two face indices gives two keys, as "path#0" and "path#1".
    std::string key = fmt::format("{}#{}", path, index);
    if (auto found = by_file_.find(key); found != by_file_.end()) return found->second;
    auto font = std::make_unique<Font>();
    // Failed opens are never pushed, so ids stay unique among the fonts kept.
    font->id = 1000 + system_fonts_.size();
    font->face_index = static_cast<std::uint32_t>(index);
    Font* result = nullptr;
    // If either open fails, nullptr is cached under the key so the file is not retried; the
    // unique_ptr's destructor closes a half-opened face.
    if (FT_New_Face(library_, path.c_str(), index, &font->ft_face) == 0) {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
        if (blob != nullptr) {
            font->hb_face = hb_face_create(blob, static_cast<unsigned>(index));
            hb_blob_destroy(blob);
            font->hb_font = hb_font_create(font->hb_face);
            // FreeType may leave family_name null.
            font->family = font->ft_face->family_name ? font->ft_face->family_name : "";
            result = font.get();
            system_fonts_.push_back(std::move(font));
        }
    }
    by_file_.emplace(key, result);
    return result;
}

Font* FontCollection::fallback_for(char32_t code_point) {
    // Cached nullptr answers return here too, so a character no font has is searched for once.
    if (auto found = fallback_by_code_point_.find(code_point); found != fallback_by_code_point_.end())
        return found->second;
    Font* chosen = nullptr;
    // A system font already open that has it saves asking the configuration.
    for (auto& font : system_fonts_) {
        if (font->has_glyph(code_point)) {
            chosen = font.get();
            break;
        }
    }
    if (chosen == nullptr && config_ != nullptr) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* characters = FcCharSetCreate();
        FcCharSetAddChar(characters, code_point);
        FcPatternAddCharSet(pattern, FC_CHARSET, characters);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Configuration and default substitutions must run on the pattern before sorting.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcFalse keeps the whole sorted list; fonts lacking the character are skipped below.
        FcFontSet* set = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
        if (set != nullptr) {
            for (int i = 0; i < set->nfont && chosen == nullptr; ++i) {
                FcCharSet* has = nullptr;
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                    !FcCharSetHasChar(has, code_point))
                    continue;
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
                // The index stays 0 when the pattern has none.
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                Font* font = load_file(reinterpret_cast<const char*>(file), index);
                // The opened face is checked itself, as its own character map has the last word.
                if (font != nullptr && font->has_glyph(code_point)) chosen = font;
            }
            FcFontSetDestroy(set);
        }
        FcCharSetDestroy(characters);
        FcPatternDestroy(pattern);
    }
    fallback_by_code_point_.emplace(code_point, chosen);
    return chosen;
}

}  // namespace morvalet::render
