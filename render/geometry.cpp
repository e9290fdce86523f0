/*
 * Rectangle tests in which usable rejects non-finite values and empty sizes; intersection and
 * contains build on it, so an unusable rectangle overlaps nothing and contains no point.
 */
#include "render/geometry.hpp"

#include <cmath>

namespace morvalet::render {

bool Rect::usable() const {
    return std::isfinite(x) && std::isfinite(y) && width > 0 && height > 0 && std::isfinite(width) &&
           std::isfinite(height);
}

Rect Rect::intersection(const Rect& a, const Rect& b) {
    if (!a.usable() || !b.usable()) return {};
    float left = std::fmax(a.x, b.x);
    float top = std::fmax(a.y, b.y);
    float right = std::fmin(a.right(), b.right());
    float bottom = std::fmin(a.bottom(), b.bottom());
    // Example: (0, 0, 10, 10) and (10, 0, 5, 5) give left 10 and right 10, an empty overlap; NaN
    // also fails here.
    if (!(left < right) || !(top < bottom)) return {};
    return Rect{left, top, right - left, bottom - top};
}

bool Rect::contains(const Rect& rect, float x, float y) {
    return rect.usable() && x >= rect.x && x < rect.right() && y >= rect.y && y < rect.bottom();
}

}  // namespace morvalet::render
