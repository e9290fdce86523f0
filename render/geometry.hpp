#pragma once
// The painter's value types: rectangles in logical or physical pixels,
// colours, text styles, and the one quad record the shader reads.
#include <cstddef>
#include <cstdint>

namespace morvalet::render {

// Top-left corner and size. Hit tests take the left and top edges as inside,
// the right and bottom edges as outside.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }

    // Finite origin and a positive, finite size; every drawing operation
    // ignores a rectangle that is not usable.
    bool usable() const;

    // The overlap of two rectangles; (0, 0, 0, 0) when either is not usable or
    // they do not overlap (touching edges do not).
    static Rect intersection(const Rect& a, const Rect& b);

    static bool contains(const Rect& rect, float x, float y);

    friend bool operator==(const Rect&, const Rect&) = default;
};

// Red, green, blue, alpha from 0 to 1, not premultiplied, sRGB-encoded.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

enum class TextStyle : std::uint8_t {
    Ui = 0,       // the interface face, optical size following the font size
    Display = 1,  // the interface face at its display optical size
    Mono = 2,     // the monospaced face
};

enum class InstanceKind : int { Solid = 0, Glyph = 1, Icon = 2 };

// One quad: 80 bytes of tightly packed floats, read once per instance by the
// vertex stage at locations 0 to 7 in field order. All geometry is in
// physical pixels of the target, y down.
struct Instance {
    float center[2];
    float size[2];
    float direction[2];           // unit vector of the quad's own x axis
    float color[4];               // straight (not premultiplied) RGBA
    float clip[4];                // left, top, right, bottom
    float texture_coordinates[4]; // atlas left, top, right, bottom / 2048
    float corner_radius;
    float kind;                   // InstanceKind as a float
};

static_assert(sizeof(Instance) == 80);
static_assert(offsetof(Instance, center) == 0);
static_assert(offsetof(Instance, size) == 8);
static_assert(offsetof(Instance, direction) == 16);
static_assert(offsetof(Instance, color) == 24);
static_assert(offsetof(Instance, clip) == 40);
static_assert(offsetof(Instance, texture_coordinates) == 56);
static_assert(offsetof(Instance, corner_radius) == 72);
static_assert(offsetof(Instance, kind) == 76);

}  // namespace morvalet::render
