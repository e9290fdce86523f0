/*
 * Hands out three font files linked into the program as byte spans, each between a begin and an
 * end symbol defined outside C++.
 */
#include "render/embedded_fonts.hpp"

extern "C" {
// End points one past the last byte, so end minus begin is the file's length.
extern const std::uint8_t morvalet_font_inter_begin[], morvalet_font_inter_end[];
extern const std::uint8_t morvalet_font_inter_display_begin[], morvalet_font_inter_display_end[];
extern const std::uint8_t morvalet_font_mono_begin[], morvalet_font_mono_end[];
}

namespace morvalet::render::embedded_fonts {

std::span<const std::uint8_t> inter() { return {morvalet_font_inter_begin, morvalet_font_inter_end}; }
std::span<const std::uint8_t> inter_display() {
    return {morvalet_font_inter_display_begin, morvalet_font_inter_display_end};
}
std::span<const std::uint8_t> jetbrains_mono() { return {morvalet_font_mono_begin, morvalet_font_mono_end}; }

}  // namespace morvalet::render::embedded_fonts
