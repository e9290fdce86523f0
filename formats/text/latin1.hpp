#pragma once
// Text stored as ISO-8859-1 (Latin-1) by other programs, turned into UTF-8.
#include <cstdint>
#include <span>
#include <string>

namespace morvalet::import {

// Each byte becomes the character with the same number (U+0000 to U+00FF),
// NUL bytes included. Never fails.
std::string decode_latin1(std::span<const std::uint8_t> bytes);

}  // namespace morvalet::import
