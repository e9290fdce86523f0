#pragma once
// What the studio's frame composition draws with itself: filled rectangles,
// one line of text and the clip it narrows around each pane. The renderer's
// painter serves it through `RenderFramePainter`; tests log it instead. The
// views, bars and widgets keep drawing into the renderer's painter, which
// `views_painter` lends them with the same clip.
#include <optional>
#include <string>
#include <string_view>

#include "render/geometry.hpp"

namespace morvalet::render {
struct Painter;
}

namespace morvalet::studio {

class FramePainter {
public:
    virtual ~FramePainter() = default;
    // Logical px; nothing is drawn for a rectangle that is not usable.
    virtual void fill_rect(render::Rect rect, render::Color color, float radius) = 0;
    virtual void draw_text(std::string_view text, render::Rect rect, render::TextStyle style, render::Color color,
                           float size) = 0;
    // The clip is in physical px: set it, draw, set the saved one back.
    virtual render::Rect clip() const = 0;
    virtual void set_clip(render::Rect clip) = 0;
    virtual float scale() const = 0;  // physical px per logical px
    virtual render::Painter& views_painter() = 0;
};

// The frame's drawing straight into the renderer's painter.
class RenderFramePainter final : public FramePainter {
public:
    explicit RenderFramePainter(render::Painter& painter) : painter_(painter) {}
    void fill_rect(render::Rect rect, render::Color color, float radius) override;
    void draw_text(std::string_view text, render::Rect rect, render::TextStyle style, render::Color color,
                   float size) override;
    render::Rect clip() const override;
    void set_clip(render::Rect clip) override;
    float scale() const override;
    render::Painter& views_painter() override { return painter_; }

private:
    render::Painter& painter_;
};

// A closed panel's strip along the edge where it belongs.
struct PanelStrip {
    std::string panel;  // "browser", "inspector" or "editor"
    render::Rect rect;
    friend bool operator==(const PanelStrip&, const PanelStrip&) = default;
};

// The tooltip as last drawn; pointer handling reads it.
struct ShownTooltip {
    render::Rect rect;
    std::optional<render::Rect> link;  // the help link, when it is shown
    friend bool operator==(const ShownTooltip&, const ShownTooltip&) = default;
};

}  // namespace morvalet::studio
