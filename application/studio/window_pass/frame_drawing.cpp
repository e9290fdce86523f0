/*
 * Draws one studio frame into a FramePainter: the window's background, then either the start
 * screen or the workspace, then a dialog over a veil, a popup menu and a tooltip. The workspace
 * draws panes that are not raised first, with strips and the divider drop mark over them. It then
 * lays a half-transparent veil, draws the raised panes above it, and adds the transport and status
 * bars, the offer card and the dragged sample's box and label. The frame helpers supply the
 * geometry, treating values that are not finite as 0 or falling back to small fixed sizes.
 * ViewServices' defaults lay out and draw nothing, for a studio without a window.
 */
#include "application/studio/window_pass/frame_drawing.hpp"

#include "render/painter.hpp"

#include <algorithm>
#include <cmath>

#include "application/studio/record/studio_services.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "units/rational.hpp"

namespace morvalet::studio {

namespace frame_drawing {

// NaN and infinities become 0, so one bad window value cannot spread into every rectangle.
float finite_or_zero(float value) { return std::isfinite(value) ? value : 0.0f; }

// Replaces the alpha rather than scaling it.
render::Color with_alpha(render::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// A pane's view drawn inside the pane's clip; a pane without a view of its
// name is skipped.
void draw_pane(StudioUi& ui, const ViewModel& model, FramePainter& painter, const layout::PlacedPane& pane) {
    // A name with no entry, or with a null view, is skipped.
    const auto found = ui.views.find(pane.view);
    if (found == ui.views.end() || !found->second) return;
    // Pane rects are in logical px while the clip is physical, hence the scale; the saved clip is
    // restored so later panes and the bars are not cut to this pane.
    const render::Rect saved = painter.clip();
    painter.set_clip(frame::pane_clip(pane.rect, painter.scale(), saved));
    found->second->draw(model, painter.views_painter(), pane.rect);
    painter.set_clip(saved);
}

bool raised(const layout::PlacedPane& pane) { return pane.edge != layout::PaneEdge::None; }

// Everything but the start screen: panes, strips, raised panes, the bars,
// the offer card and the dragged item.
void draw_workspace(StudioUi& ui, const ViewModel& model, FramePainter& painter, ViewServices& services) {
    const render::Theme& theme = model.theme;
    const render::Rect content = frame::content_area(ui.window);

    // Only the timeline pane gets its one-pixel gaps, measured against the content area between
    // the bars.
    std::vector<layout::PlacedPane> panes = services.laid_out_panes(ui);
    for (auto& pane : panes)
        if (pane.view == "timeline") pane.rect = frame::timeline_rect(pane.rect, content);

    // Raised panes are held back so the veil can cover what lies beneath them before they are
    // drawn.
    bool any_raised = false;
    for (const auto& pane : panes) {
        if (raised(pane)) {
            any_raised = true;
            continue;
        }
        draw_pane(ui, model, painter, pane);
    }
    // The drop mark is inset 2 px on every side, so a 100 × 40 drop rect shows as 96 × 36.
    if (const auto drop = services.divider_drop_rect(ui))
        painter.fill_rect({drop->x + 2, drop->y + 2, drop->width - 4, drop->height - 4}, theme.accent_muted, 0);
    for (const auto& strip : services.layout_panels(ui)) painter.fill_rect(strip.rect, theme.surface_hover, 0);
    if (any_raised) {
        painter.fill_rect(content, with_alpha(theme.surface_window, 0.5f), 0);
        for (const auto& pane : panes)
            if (raised(pane)) draw_pane(ui, model, painter, pane);
    }

    // Bars and the offer card come after the panes so they lie above them.
    services.transport_draw(model, painter, frame::transport_band(ui.window));
    services.status_bar_draw(model, painter, frame::status_band(ui.window));
    if (ui.offer) services.offer_draw(*ui.offer, model, painter, frame::offer_card_rect(ui.window, content, ui.offer->line_count));

    // The drag preview needs an active drag and a sample to preview; otherwise drawing ends here.
    if (!ui.pointer_drag || !ui.pointer_drag->active || !ui.sample_preview) return;
    const PointerDrag& drag = *ui.pointer_drag;
    const SamplePreview& item = *ui.sample_preview;
    // Over a target, a tinted box as long as the sample in beats plus a 1 px accent line at its
    // start; e.g. 4 beats at 24 px per beat gives 96.
    if (const auto target = services.pane_under_pointer(ui, model, drag.x, drag.y)) {
        const float width =
            frame::drag_box_width(rational::to_beats(item.length), target->pixels_per_beat, target->width);
        painter.fill_rect({target->x, target->y, width, target->height}, with_alpha(theme.accent, 0.16f), 0);
        painter.fill_rect({target->x, target->y, 1, target->height}, theme.accent, 0);
    }
    const float text_width = services.text_measure(painter, item.name, theme.text_caption);
    // The label sits 12 right of and 14 below the pointer, with 6 px of padding either side of the
    // measured text.
    const render::Rect label{drag.x + 12, drag.y + 14, text_width + 12, 20};
    painter.fill_rect(label, theme.surface_raised, theme.radius_control);
    painter.draw_text(item.name, {label.x + 6, label.y, text_width + 1, 20}, render::TextStyle::Ui, theme.text_primary,
                      theme.text_caption);
}

}  // namespace frame_drawing

namespace frame {

render::Rect transport_band(render::Rect window) { return {0, 0, window.width, transport_height}; }

render::Rect status_band(render::Rect window) {
    return {0, window.height - status_height, window.width, status_height};
}

render::Rect content_area(render::Rect window) {
    using frame_drawing::finite_or_zero;
    // A 1080 high window leaves 1080 − 36 − 22 = 1022; one shorter than 58, or a non-finite
    // height, ends at 0.
    const float height = finite_or_zero(window.height) - transport_height - status_height;
    return {finite_or_zero(window.x), finite_or_zero(window.y) + transport_height, finite_or_zero(window.width),
            std::max(0.0f, height)};
}

render::Rect timeline_rect(render::Rect laid_out, render::Rect content) {
    render::Rect rect = laid_out;
    // A pane laid out at x 300 inside content starting at 0 moves to 301 and loses 1 of width; one
    // touching the content's left edge keeps both.
    if (laid_out.x > content.x) {
        rect.x += 1;
        rect.width -= 1;
    }
    if (laid_out.right() < content.right()) rect.width -= 1;
    if (laid_out.bottom() < content.bottom()) rect.height -= 1;
    // Clamped so a pane 1 px wide or tall cannot go negative.
    rect.width = std::max(0.0f, rect.width);
    rect.height = std::max(0.0f, rect.height);
    return rect;
}

render::Rect pane_clip(render::Rect rect, float scale, render::Rect clip) {
    // The intersection is empty for a rectangle without area or with values
    // that are not finite, after which nothing the view draws shows.
    return render::Rect::intersection({rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale}, clip);
}

render::Rect offer_card_rect(render::Rect window, render::Rect content, double line_count) {
    using frame_drawing::finite_or_zero;
    const float window_width = finite_or_zero(window.width);
    const float width = std::clamp(window_width - 24, 0.0f, 320.0f);
    // 16 px per line over an 84 base: 3 lines give 132. In a 1920 wide window the width is
    // min(1896, 320) = 320 and x is 1920 − 12 − 320 = 1588.
    const float height = static_cast<float>(16 * line_count + 84);
    return {finite_or_zero(window.x) + window_width - 12 - width, content.bottom() - 12 - height, width, height};
}

float drag_box_width(double length_beats, float pixels_per_beat, float largest) {
    const float width = static_cast<float>(length_beats) * pixels_per_beat;
    // most never drops below 2, so the min cannot undercut the lower bound; e.g. 4 beats × 24 px
    // per beat = 96 within a 600 target gives 96, and a 1 px target gives 2.
    const float most = std::max(2.0f, largest);
    if (!(width >= 2)) return 2;  // a length or scale that is not a number too
    return std::min(width, most);
}

render::Rect place_menu(render::Rect anchor, float width, float height, bool align_right, render::Rect window) {
    const float below = anchor.y + anchor.height + 4;
    float y = below;
    // Written as a negated >= so a NaN height also falls back to above. E.g. anchor {1500, 1000,
    // 120, 24}, height 336, window 1080: below is 1028, and 1028 + 336 + 8 exceeds 1080, so y =
    // max(1000 − 4 − 336, 8) = 660.
    if (!(window.y + window.height >= below + height + 8)) y = std::max(anchor.y - 4 - height, window.y + 8);
    float x = align_right ? anchor.right() - width : anchor.x;
    // With width 264 in a 1920 window the limit is 1920 − 264 − 8 = 1648, so an x of 1500 stays.
    x = std::min(x, window.x + window.width - width - 8);
    x = std::max(x, window.x + 8);  // the left edge wins when the window is too narrow
    return {std::round(x), std::round(y), width, height};
}

}  // namespace frame

void StudioUi::draw_frame(FramePainter& painter, double frame_time) {
    // The view context is built once and shared by every part drawn this frame.
    const ViewModel model = view_context(frame_time);
    const render::Theme& theme = model.theme;
    ViewServices* services = studio->view_services;

    painter.fill_rect(window, theme.surface_window, 0);
    // The start screen replaces the workspace; with neither it nor view services, only the
    // background is drawn before any dialog.
    if (start_screen)
        start_screen->draw(model, painter.views_painter(), window);
    else if (services)
        frame_drawing::draw_workspace(*this, model, painter, *services);

    if (dialog) {
        painter.fill_rect(window, frame_drawing::with_alpha(theme.surface_window, 0.5f), 0);
        render::Painter& views = painter.views_painter();
        render::Rect placed = dialog->place(window);
        // The settling pass runs only when the dialog or its placed box differs from the last
        // frame's; erasing back to the count taken before it drops all of its quads.
        if (settled_dialog != dialog.get() || settled_dialog_box != placed) {
            // A dialog measures its wrapped texts as it draws them, and its
            // size follows from them: a first pass whose quads are dropped
            // settles the size, so no frame shows a size that is about to
            // change under the pointer.
            const auto kept = static_cast<std::ptrdiff_t>(views.instances.size());
            dialog->draw(model, views, placed);
            views.instances.erase(views.instances.begin() + kept, views.instances.end());
            placed = dialog->place(window);
        }
        settled_dialog = dialog.get();
        settled_dialog_box = placed;
        dialog->draw(model, views, placed);
    }

    if (menu && services) {
        // Placed once: a menu that moved under the pointer would make its
        // entries jump while the person aims at one.
        if (!menu->placement) {
            // As wide as its entries, but inside the window less its margins,
            // where what does not fit ends in an ellipsis.
            const float width = std::min(std::max(services->menu_measure(*menu, painter, theme), menu->anchor.width),
                                         std::max(window.width - 16, 0.0f));
            // The height is whatever menu_scroll_to returns for that width; the placement then
            // stays fixed while menu->placement holds a value.
            const float height = services->menu_scroll_to(*menu, width);
            menu->placement = frame::place_menu(menu->anchor, width, height, menu->align_right, window);
        }
        services->menu_draw(*menu, painter, theme, *menu->placement);
    }

    // Cleared on every frame, so a frame without a due tooltip records none; with no services the
    // frame ends here.
    tooltip.reset();
    if (!services) return;
    if (const auto due = services->tooltip_due(*this, frame_time))
        tooltip = services->tooltip_draw(*due, painter, theme, window, studio->format("tooltip-learn-more"),
                                         due->manual_anchor.has_value());
}

// Without a window there is nothing to lay out, draw or show.
std::vector<layout::PlacedPane> ViewServices::laid_out_panes(const StudioUi&) const { return {}; }
std::vector<PanelStrip> ViewServices::layout_panels(const StudioUi&) const { return {}; }
std::optional<render::Rect> ViewServices::divider_drop_rect(const StudioUi&) const { return std::nullopt; }
std::optional<views::DropTarget> ViewServices::pane_under_pointer(const StudioUi&, const ViewModel&, float,
                                                                  float) const {
    return std::nullopt;
}
void ViewServices::transport_draw(const ViewModel&, FramePainter&, render::Rect) {}
void ViewServices::status_bar_draw(const ViewModel&, FramePainter&, render::Rect) {}
void ViewServices::offer_draw(const OfferCard&, const ViewModel&, FramePainter&, render::Rect) {}
// Measuring 0 makes the drag label only its 12 px of padding wide.
float ViewServices::text_measure(FramePainter&, std::string_view, float) const { return 0; }
float ViewServices::menu_measure(const PopupMenu&, FramePainter&, const render::Theme&) const { return 0; }
float ViewServices::menu_scroll_to(PopupMenu&, float) { return 0; }
void ViewServices::menu_draw(const PopupMenu&, FramePainter&, const render::Theme&, render::Rect) {}
std::optional<views::HoverHelp> ViewServices::tooltip_due(StudioUi&, double) { return std::nullopt; }
// Gives back the tooltip's own anchor with nothing in the second member.
ShownTooltip ViewServices::tooltip_draw(const views::HoverHelp& tooltip, FramePainter&, const render::Theme&,
                                        render::Rect, std::string_view, bool) {
    return {tooltip.anchor, std::nullopt};
}

}  // namespace morvalet::studio
