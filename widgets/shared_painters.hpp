#pragma once
// Small painters and pointer routines several views and dialogs share: the
// soft shadow under overlays, key caps, wrapped text, the segmented control,
// a push button's pointer state and a scroll area's scroll bar.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/events.hpp"

namespace morvalet::render {
struct Painter;
struct Theme;
}  // namespace morvalet::render

namespace morvalet::widgets {

// A soft shadow: moved down by `offset`, spread over `size`, at most
// `strength` dark (half of it where every layer overlaps).
struct Shadow {
    float offset = 0;
    float size = 0;
    float strength = 0;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// The shadow as drawn on `theme`: smaller and fainter on a light theme,
// where a dark shadow would look like a smudge.
Shadow shadow_for(Shadow shadow, const render::Theme& theme);

void draw_shadow(Shadow shadow, render::Painter& painter, const render::Theme& theme, render::Rect rect, float radius);

struct KeyCapsMeasure {
    std::vector<float> widths;  // one per cap
    float total = 0;            // with the 2 px gaps
};

KeyCapsMeasure measure_key_caps(const render::Painter& painter, const render::Theme& theme,
                                std::span<const std::string> keys);
// Draws the caps ending at `right`, centred vertically in `row`; gives
// their total width.
float draw_key_caps(render::Painter& painter, const render::Theme& theme, std::span<const std::string> keys,
                    render::Rect row, float right);

// How much of a text a reader can make out: its letters and digits, an
// East Asian wide character counting two (one of them says as much as a
// word). A text cut to fewer than `readable_at_least` says nothing.
std::size_t readable_letters(std::string_view text);
inline constexpr std::size_t readable_at_least = 4;

// `text` as it fits in one line of `width` at `size`: whole, or cut after
// the last character that leaves room for "…"; empty when what would be
// left before the "…" is too little to read, so that the place shows
// nothing rather than a stub.
std::string fitted_text(const render::Painter& painter, std::string_view text, render::TextStyle style, float size,
                        float width);
// One line left-aligned in `rect`, cut with "…" where it does not fit, so a
// long text never runs into what stands beside it.
void draw_fitted_line(render::Painter& painter, std::string_view text, render::Rect rect, render::TextStyle style,
                      render::Color color, float size);

// Wraps `text` at `width` and draws its lines one under the other; gives
// the height used.
float draw_wrapped_text(render::Painter& painter, std::string_view text, render::TextStyle style, render::Color color,
                        float x, float y, float width, float line_height, float size);

struct Segmented {
    std::vector<std::string> segments;
    std::size_t selected = 0;
    std::optional<std::size_t> hovered;
    bool focus_ring = false;
    // The labels' widths as the last draw measured them, logical px; empty
    // before the first draw. A cache of the drawing, kept for the pointer.
    mutable std::vector<float> label_widths;
};

void draw_segmented(const Segmented& segmented, render::Painter& painter, const render::Theme& theme,
                    render::Rect rect);
// The segments' rectangles in `rect`, left to right: equal while every
// label fits its share with 4 px beside it; otherwise each as wide as its
// label and 8 px, the width left over shared equally, so that a long label
// ("Треугольник") takes room from short ones. Where even that does not fit,
// the short labels keep their widths and the long ones share the rest
// equally, shortened.
std::vector<render::Rect> segment_rects(const Segmented& segmented, render::Rect rect);
// Whether the last draw showed the segment's label shortened; its hover
// help then shows it whole.
bool segment_label_shortened(const Segmented& segmented, render::Rect rect, std::size_t index);
// The segment under the point, as last drawn.
std::optional<std::size_t> segment_at(const Segmented& segmented, render::Rect rect, float x, float y);

struct ButtonState {
    bool hovered = false;
    bool pressed = false;
};

// True only for a release inside `rect` after a press inside it.
bool button_pointer(ButtonState& state, const views::PointerEvent& event, render::Rect rect);

struct ScrollArea {
    bool dragging = false;  // the thumb is held
    float press_y = 0;
    float press_offset = 0;
    float offset = 0;   // logical px scrolled
    float content = 0;  // set by the owner every frame
    float visible = 0;
    bool hovered = false;  // the pointer is over the bar
};

// The thumb's rectangle on `bar`.
render::Rect scroll_thumb(const ScrollArea& area, render::Rect bar);
void scroll_area_pointer(ScrollArea& area, const views::PointerEvent& event, render::Rect viewport, render::Rect bar);

}  // namespace morvalet::widgets
