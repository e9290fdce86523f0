#pragma once
// The interface's font files, compiled into the program so that no font is
// read from disk for the two families the interface asks for.
#include <cstdint>
#include <span>

namespace morvalet::render::embedded_fonts {

std::span<const std::uint8_t> inter();          // "Inter", the Ui face
std::span<const std::uint8_t> inter_display();  // "Inter" at display sizes
std::span<const std::uint8_t> jetbrains_mono(); // "JetBrains Mono"

}  // namespace morvalet::render::embedded_fonts
