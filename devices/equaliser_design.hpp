#pragma once
// The equaliser's band filters: second-order sections designed by the
// matched method. The poles come from the analog prototype by impulse
// invariance and the zeros are chosen so that the digital magnitude equals
// the analog one at three frequencies (0, the band's frequency and Nyquist),
// so bands near Nyquist keep their analog shape. The same code gives the
// magnitude response the studio draws.
#include <array>
#include <cstddef>
#include <cstdint>

namespace morvalet::devices::equalizer {

enum class SectionKind : std::uint8_t {
    peak = 0,
    low_shelf = 1,
    high_shelf = 2,
    high_pass = 3,
    low_pass = 4,
};

// A requested kind that switches a band off.
inline constexpr std::uint8_t kind_off = 255;

// y = b0·x + s1; s1 = b1·x − a1·y + s2; s2 = b2·x − a2·y.
struct Section {
    double a1 = 0.0, a2 = 0.0, b0 = 1.0, b1 = 0.0, b2 = 0.0;
};

inline constexpr std::size_t max_sections = 4;

struct Design {
    std::array<Section, max_sections> sections{};
    std::size_t count = 0;
};

// The sections of a band. `order` counts the cuts' extra sections (order 1
// is a fourth-order Butterworth in two sections); the others use one.
Design design(SectionKind kind, std::uint8_t order, double rate, double frequency, double gain_db,
              double q);

// The squared magnitude of the sections at ω radians per sample.
double squared_magnitude(const Design& design, double omega);

// Q of a bell or shelf `octaves` wide.
double q_of_width(double octaves);

}  // namespace morvalet::devices::equalizer
