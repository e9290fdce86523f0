#pragma once
// The font collection: the three compiled-in faces and, for characters they
// lack, the system's fonts as the font configuration finds them.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/geometry.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_face_t;
struct hb_font_t;
struct _FcConfig;

namespace morvalet::render {

// One face of one font file, with its shaper and outline scaler objects.
struct Font {
    std::uint64_t id = 0;         // stable for the file during the run
    std::uint32_t face_index = 0; // face within the file
    FT_FaceRec_* ft_face = nullptr;
    hb_face_t* hb_face = nullptr;
    hb_font_t* hb_font = nullptr;  // scale and variations are set per use
    std::string family;

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    bool has_glyph(char32_t code_point) const;
};

class FontCollection {
public:
    FontCollection();
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    FT_LibraryRec_* library() const { return library_; }

    // The one named family a style is set in.
    Font& face_for(TextStyle style);

    // A system font that has the character, or nullptr; answers are cached.
    Font* fallback_for(char32_t code_point);

private:
    Font* load_file(const std::string& path, int index);

    FT_LibraryRec_* library_ = nullptr;
    _FcConfig* config_ = nullptr;  // shared by every collection of the process
    std::unique_ptr<Font> ui_, display_, mono_;
    std::vector<std::unique_ptr<Font>> system_fonts_;
    std::unordered_map<std::string, Font*> by_file_;
    std::unordered_map<char32_t, Font*> fallback_by_code_point_;
};

}  // namespace morvalet::render
