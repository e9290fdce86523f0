#pragma once
// The per-frame drawing context. Views and widgets draw by appending quads
// to the frame's instance list; nothing reaches the GPU until the frame is
// finished. Callers pass logical pixels; the painter stores physical ones.
#include <optional>
#include <string_view>
#include <vector>

#include "render/geometry.hpp"
#include "render/icon.hpp"

namespace morvalet::render {

class TextSystem;

// Sees every text the painter lays out, every text a widget shortened to
// fit and every icon, so that a test can hold each text against the box it
// was drawn in and against what stands beside it.
class TextWatch {
public:
    virtual ~TextWatch() = default;
    // `box`: the part of the text's rectangle inside the painter's clip;
    // `width`: how far the text reaches from the rectangle's left edge.
    // Both logical px.
    virtual void laid_out(std::string_view text, Rect rect, Rect box, float width) = 0;
    // `shown` is `whole` cut to fit, or empty when it was left out;
    // `whole_width`: how wide `whole` would have been, logical px.
    virtual void shortened(std::string_view whole, std::string_view shown, float whole_width) = 0;
    // An icon drawn in `rect`, of which `box` lies inside the clip.
    virtual void icon_drawn(Rect rect, Rect box) = 0;
};

struct Painter {
    Rect clip;                        // physical px; every instance carries it
    std::vector<Instance>& instances;
    TextSystem& renderer;             // the renderer's text system: fonts, atlas, glyph cache
    float scale = 1;                  // physical px per logical px
    std::optional<Rect> ime_area;     // logical px: the focused text field's caret
    TextWatch* text_watch = nullptr;  // tests only

    // A solid rectangle, corners rounded by `radius` logical px.
    void fill_rect(Rect rect, Color color, float radius);
    // The icon centred in `rect` at the largest square that fits.
    void draw_icon(const Icon& icon, Rect rect, Color color);
    // One line of text at `size` logical px, left-aligned and centred
    // vertically in `rect`.
    void draw_text(std::string_view text, Rect rect, TextStyle style, Color color, float size);
};

// Narrows the painter's clip to a logical region for as long as it lives,
// then puts the previous clip back.
class ClipScope {
public:
    ClipScope(Painter& painter, Rect region);
    ~ClipScope() { painter_.clip = saved_; }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Painter& painter_;
    Rect saved_;
};

}  // namespace morvalet::render
