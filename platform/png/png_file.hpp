#pragma once
// PNG files of 8-bit RGBA pictures: the studio's snapshots and the program's
// icon pictures.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace morvalet::png {

// An 8-bit RGBA PNG (zlib level 6, adaptive filtering) of `rgba`, rows top
// to bottom, colours not premultiplied; "cannot write <path>: <reason>" when
// the file cannot be made, the encoder's text when encoding fails.
std::expected<void, std::string> write_png(const std::filesystem::path& path, std::uint32_t width,
                                           std::uint32_t height, std::span<const std::uint8_t> rgba);

}  // namespace morvalet::png
