#pragma once
// For tests: an RGBA8 picture, PNG files, pixel probes and ImageMagick's
// judgement of two pictures.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "render/geometry.hpp"

namespace morvalet::render::testing {

using Rgba = std::array<std::uint8_t, 4>;

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // row-major RGBA, straight alpha

    Image() = default;
    Image(std::uint32_t w, std::uint32_t h) : width(w), height(h), pixels(std::size_t{w} * h * 4, 0) {}

    Rgba at(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = &pixels[(std::size_t{y} * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::uint8_t* data_at(std::uint32_t x, std::uint32_t y) { return &pixels[(std::size_t{y} * width + x) * 4]; }
};

// Within 4 of 255 on each of red, green and blue: a drawn colour after the
// rasteriser's rounding.
bool looks_like(Rgba pixel, const Color& color);

std::expected<void, std::string> write_png(const std::filesystem::path& path, const Image& image);
std::expected<Image, std::string> read_png(const std::filesystem::path& path);

// The largest difference of any channel of any pixel; the images must be of
// one size (else 256).
int largest_difference(const Image& a, const Image& b);

// The number of pixels that differ by more than `fuzz_percent`, as
// `compare -metric AE -fuzz` counts them, or an error when the tool is missing.
std::expected<long, std::string> compare_absolute_error(const std::filesystem::path& a, const std::filesystem::path& b,
                                                        double fuzz_percent);

// Checks `image` against the committed reference `name` in `folder`: writes
// it to `scratch`, and compares the two with ImageMagick. When the
// environment variable MORVALET_UPDATE_REFERENCES is 1 the reference is
// written instead. Returns the differing pixel count.
std::expected<long, std::string> check_reference(const Image& image, const std::filesystem::path& folder,
                                                 const std::string& name, const std::filesystem::path& scratch,
                                                 double fuzz_percent);

}  // namespace morvalet::render::testing
