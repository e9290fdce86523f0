/*
 * Turns a StudioUi's window and pane layout into places on screen and routes pointer events to
 * them. Every query recomputes the pane arrangement from ui.panes and the window through arrange,
 * so no geometry is cached. What persists lives in ui (the pane tree, views keyed by name, hover
 * and menu) and in ViewsHost (the bar and offer views, focus, divider drag, menu rows and
 * tooltip). A press goes to press_on_layout, then drag_divider runs until finish_divider_drag or
 * end_pointer_drag, and each change to ui.panes is followed by build_views so every placed pane
 * has a view.
 */
#include "application/shell/views_host.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "application/shell/fixed_views.hpp"
#include "application/studio/window_pass/frame_drawing.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "layout/shown.hpp"
#include "localization/localizer.hpp"
#include "views/arrangement/view.hpp"
#include "views/browser/view.hpp"
#include "views/dialogs/presence_offer.hpp"
#include "views/editor_panel/panel.hpp"
#include "views/inspector/view.hpp"
#include "views/mixer/view.hpp"
#include "views/note_editor/view.hpp"
#include "views/status_bar.hpp"

namespace morvalet::shell {

namespace host_layout {

// The panels, in the order their strips are tried.
constexpr std::array<std::string_view, 3> panels{"browser", "inspector", "editor"};

// Only the three names in panels collapse into a strip or close when dragged past their smallest
// size.
bool is_panel(std::string_view name) { return std::ranges::find(panels, name) != panels.end(); }

// A NaN or infinite window origin counts as 0, so pointer offsets stay finite.
float usable(float value) { return std::isfinite(value) ? value : 0.0f; }

// Linear search that returns the first placed pane showing this view, or null.
const layout::PlacedPane* find_pane(const layout::PaneArrangement& arrangement, std::string_view view) {
    for (const auto& pane : arrangement.panes)
        if (pane.view == view) return &pane;
    return nullptr;
}

// Depth-first search where the first match wins. A node that is not a Pane is read as a Split, and
// std::get throws bad_variant_access if it holds anything else.
layout::PaneNode::Pane* find_leaf(layout::PaneNode& node, std::string_view view) {
    if (auto* pane = std::get_if<layout::PaneNode::Pane>(&node.content)) return pane->view == view ? pane : nullptr;
    for (auto& child : std::get<layout::PaneNode::Split>(node.content).children)
        if (auto* found = find_leaf(child, view)) return found;
    return nullptr;
}

// A vertical divider (between panes side by side) moves along x.
float across(const layout::Divider& divider, float x, float y) {
    // Any other direction measures along y.
    return divider.direction == layout::SplitDirection::SideBySide ? x : y;
}

// Compares dividers by their path in the tree and the panes on each side, not by their rects, so
// the dragged divider is found again after the drag has moved it.
bool same_divider(const layout::Divider& a, const layout::Divider& b) {
    return a.path == b.path && a.before == b.before && a.after == b.after;
}

}  // namespace host_layout

// Inverse of name_of: the three fixed names map to their kinds, and any other name is a pane view
// carrying that name.
Content content_named(std::string_view name) {
    if (name == top_bar_name) return {Content::Kind::TopBar, {}};
    if (name == status_bar_name) return {Content::Kind::StatusBar, {}};
    if (name == offer_name) return {Content::Kind::Offer, {}};
    return {Content::Kind::View, std::string(name)};
}

std::string name_of(const Content& content) {
    switch (content.kind) {
        case Content::Kind::TopBar: return std::string(top_bar_name);
        case Content::Kind::StatusBar: return std::string(status_bar_name);
        case Content::Kind::Offer: return std::string(offer_name);
        case Content::Kind::View: break;
    }
    return content.view;
}

ViewsHost::ViewsHost()
    : top_bar(std::make_unique<TopBarView>()),
      status_bar(std::make_unique<views::StatusBarView>()),
      offer(std::make_unique<dialogs::PresenceOffer>()) {}
ViewsHost::~ViewsHost() = default;

render::Rect top_bar_box(render::Rect window) { return studio::frame::transport_band(window); }
render::Rect status_bar_box(render::Rect window) { return studio::frame::status_band(window); }
render::Rect pane_area(render::Rect window) { return studio::frame::content_area(window); }
render::Rect offer_box(render::Rect window, double line_count) {
    return studio::frame::offer_card_rect(window, pane_area(window), line_count);
}

// Window widths map to 0, 1 or 2: a width of 1499 gives 0, 1500 gives 1 and 2200 gives 2.
int width_class(float window_width) {
    if (window_width >= 2200) return 2;
    if (window_width >= 1500) return 1;
    return 0;
}

// Recomputed on every call from the pane tree, the content area and the width class.
layout::PaneArrangement arrange(const studio::StudioUi& ui) {
    return layout::arrange(ui.panes, pane_area(ui.window), width_class(ui.window.width));
}

// Unknown names get a placeholder titled view-not-built rather than nothing, so every placed pane
// has a view. editor wraps a note editor in a panel, while piano-roll is a bare note editor.
std::unique_ptr<views::View> make_view(std::string_view name) {
    if (name == "timeline") return std::make_unique<arrangement::ArrangementView>();
    if (name == "editor") return std::make_unique<editor_panel::EditorPanel>(std::make_unique<note_editor::NoteEditorView>());
    if (name == "piano-roll") return std::make_unique<note_editor::NoteEditorView>();
    if (name == "mixer") return std::make_unique<mixer::MixerView>();
    if (name == "inspector") return std::make_unique<inspector::InspectorView>();
    if (name == "browser") return std::make_unique<browser::BrowserView>();
    if (name == "devices") return std::make_unique<PlaceholderView>("view-devices");
    if (name == "launcher") return std::make_unique<PlaceholderView>("view-launcher");
    return std::make_unique<PlaceholderView>("view-not-built");
}

// The fixed contents come from host; a pane view comes from ui.views and is null when none was
// built under that name.
views::View* view_of(studio::StudioUi& ui, ViewsHost& host, const Content& content) {
    switch (content.kind) {
        case Content::Kind::TopBar: return host.top_bar.get();
        case Content::Kind::StatusBar: return host.status_bar.get();
        case Content::Kind::Offer: return host.offer.get();
        case Content::Kind::View: break;
    }
    const auto found = ui.views.find(content.view);
    return found == ui.views.end() ? nullptr : found->second.get();
}

// Views are only added, never removed, so a closed panel keeps its view, which is reused if its
// pane is placed again.
void build_views(studio::StudioUi& ui, ViewsHost& host) {
    host.width_class = width_class(ui.window.width);
    // The top bar's name field is made once, in text field slot 0, over host's top bar; the
    // static_cast relies on the constructor having made top_bar as a TopBarView.
    if (!ui.text_fields[0]) ui.text_fields[0] = std::make_unique<TopBarNameField>(static_cast<TopBarView&>(*host.top_bar));
    for (const auto& pane : arrange(ui).panes)
        if (!ui.views.contains(pane.view)) ui.views.emplace(pane.view, make_view(pane.view));
}

// Order settles overlaps: the bars come first, then the offer card unless the start screen is up,
// then floating panes before docked ones, so a floating panel over the timeline takes the point.
std::optional<Content> content_at(const studio::StudioUi& ui, float x, float y) {
    const render::Rect& window = ui.window;
    // The bars are tested with offsets from the window origin. For a window at y 100, a point at y
    // 110 gives top 10, which is inside the top bar when top_bar_height exceeds 10. The card and
    // the panes are tested in absolute coordinates.
    const float left = x - host_layout::usable(window.x);
    const float top = y - host_layout::usable(window.y);
    if (left >= 0 && left < window.width) {
        if (top >= 0 && top < top_bar_height) return Content{Content::Kind::TopBar, {}};
        if (top >= window.height - status_bar_height && top < window.height)
            return Content{Content::Kind::StatusBar, {}};
    }
    if (ui.offer && !ui.start_screen && render::Rect::contains(offer_box(window, ui.offer->line_count), x, y))
        return Content{Content::Kind::Offer, {}};
    const auto arrangement = arrange(ui);
    // Two passes over the same panes: first those with an edge, which float, then those without.
    for (const bool floating : {true, false})
        for (const auto& pane : arrangement.panes)
            if ((pane.edge != layout::PaneEdge::None) == floating && render::Rect::contains(pane.rect, x, y))
                return Content{Content::Kind::View, pane.view};
    return std::nullopt;
}

std::optional<render::Rect> content_box(const studio::StudioUi& ui, const Content& content) {
    switch (content.kind) {
        case Content::Kind::TopBar: return top_bar_box(ui.window);
        case Content::Kind::StatusBar: return status_bar_box(ui.window);
        case Content::Kind::Offer:
            // No card is shown without an offer or while the start screen is up, so the card has
            // no box then.
            if (!ui.offer || ui.start_screen) return std::nullopt;
            return offer_box(ui.window, ui.offer->line_count);
        case Content::Kind::View: break;
    }
    const auto arrangement = arrange(ui);
    const auto* pane = host_layout::find_pane(arrangement, content.view);
    // A view named in content but absent from the arrangement has no box.
    if (!pane) return std::nullopt;
    // The arrangement is drawn one pixel clear of its neighbours; its input
    // box is the box it is drawn in.
    if (pane->view == "timeline") return studio::frame::timeline_rect(pane->rect, pane_area(ui.window));
    return pane->rect;
}

std::optional<views::DropTarget> pane_under_pointer(const studio::StudioUi& ui, const studio::ViewModel& model,
                                                    float x, float y) {
    // Drops need an open project; without one nothing is a target.
    if (!model.project) return std::nullopt;
    const auto content = content_at(ui, x, y);
    if (!content || content->kind != Content::Kind::View) return std::nullopt;
    const auto found = ui.views.find(content->view);
    const auto box = content_box(ui, *content);
    // The pane must be placed and its view built and non-null; the view then picks the target from
    // the point inside its box.
    if (found == ui.views.end() || !found->second || !box) return std::nullopt;
    return found->second->drop_target(model, *box, x, y);
}

// Each panel missing from the arrangement gets a strip of strip_thickness: the browser along the
// content area's left edge, the inspector along its right edge, and the editor along the bottom of
// the timeline pane. The editor gets no strip when the timeline is not placed. With the inspector
// closed, a content area whose right edge is 1600 and a thickness of 6 give a strip at x 1594, 6
// wide, the full height of the area.
std::vector<studio::PanelStrip> layout_panels(const studio::StudioUi& ui) {
    const auto arrangement = arrange(ui);
    const render::Rect area = pane_area(ui.window);
    std::vector<studio::PanelStrip> strips;
    for (const std::string_view panel : host_layout::panels) {
        if (host_layout::find_pane(arrangement, panel)) continue;
        if (panel == "browser") {
            strips.push_back({std::string(panel), {area.x, area.y, strip_thickness, area.height}});
        } else if (panel == "inspector") {
            strips.push_back({std::string(panel), {area.right() - strip_thickness, area.y, strip_thickness, area.height}});
        } else if (const auto* timeline = host_layout::find_pane(arrangement, "timeline")) {
            const render::Rect& box = timeline->rect;
            strips.push_back({std::string(panel), {box.x, box.bottom() - strip_thickness, box.width, strip_thickness}});
        }
    }
    return strips;
}

// Opening always sets the leaf open; closing acts only on a leaf whose host_flag is set. A name
// with no leaf in the tree does nothing and skips the rebuild.
void set_panel_open(studio::StudioUi& ui, ViewsHost& host, std::string_view panel, bool open) {
    auto* leaf = host_layout::find_leaf(ui.panes.root, panel);
    if (!leaf) return;
    if (open) {
        leaf->open = true;
    } else if (leaf->host_flag) {
        leaf->open = false;
        // A keyboard no longer shown lets go of what it held.
        ui.release_held_keys();
        // If the closed panel held focus, both focus and typed-text hover are dropped, so input no
        // longer goes to a hidden view.
        if (host.focus && host.focus->kind == Content::Kind::View && host.focus->view == panel) {
            host.focus.reset();
            ui.hover.reset();
        }
    }
    // Rebuilds so that a newly shown pane has a view.
    build_views(ui, host);
}

// Returns true when the layout takes the press. A divider wins over everything else and starts a
// drag that snapshots the pane tree and the pointer's position along the divider's axis. A strip
// opens its panel. A press inside the content area but outside every floating pane closes all
// floating panels, and anything else is left to the views.
bool press_on_layout(studio::StudioUi& ui, ViewsHost& host, float x, float y) {
    const auto arrangement = arrange(ui);
    if (const auto divider = layout::pane_at(arrangement, x, y)) {
        host.divider_drag = DividerDrag{ui.panes, *divider, host_layout::across(*divider, x, y)};
        return true;
    }
    for (const auto& strip : layout_panels(ui))
        if (render::Rect::contains(strip.rect, x, y)) {
            set_panel_open(ui, host, strip.panel, true);
            return true;
        }
    // Names are gathered first, because each close rebuilds the views and changes the layout the
    // loop would otherwise read.
    std::vector<std::string> floating;
    bool over_floating = false;
    for (const auto& pane : arrangement.panes)
        if (pane.edge != layout::PaneEdge::None) {
            floating.push_back(pane.view);
            over_floating = over_floating || render::Rect::contains(pane.rect, x, y);
        }
    // The press is left to others when there are no floating panes, when it lands on one of them,
    // or when it falls outside the content area.
    if (floating.empty() || over_floating || !render::Rect::contains(pane_area(ui.window), x, y)) return false;
    for (const auto& view : floating) set_panel_open(ui, host, view, false);
    return true;
}

// Each move starts again from the tree as it was at the press and applies the whole distance since
// then, so successive moves do not accumulate.
void drag_divider(studio::StudioUi& ui, ViewsHost& host, float x, float y) {
    if (!host.divider_drag) return;
    const DividerDrag& drag = *host.divider_drag;
    const float distance = host_layout::across(drag.divider, x, y) - drag.start;
    layout::PaneLayout moved = drag.before;
    const layout::MoveOutcome outcome = layout::move_divider(drag.divider, moved.root, distance);
    if (outcome == layout::MoveOutcome::Moved) {
        ui.panes = std::move(moved);
        build_views(ui, host);
        return;
    }
    // Only a move refused as too small goes on; any other refusal leaves the layout as it is.
    if (outcome != layout::MoveOutcome::TooSmall) return;
    const auto sides = layout::split_at_path(drag.divider, drag.before.root);
    if (!sides) return;
    // A negative distance shrinks the pane before the divider, and a positive one shrinks the pane
    // after it.
    const layout::DividerSide& shrinking = distance < 0 ? sides->before : sides->after;
    const float room = shrinking.length - layout::minimum_pane_length;
    // With room 60, a drag of 101 pixels toward a panel closes it, and a drag of 100 does not.
    if (shrinking.view && host_layout::is_panel(*shrinking.view) && std::abs(distance) > 40 + room) {
        // Dragged well past its smallest size: the panel closes and the
        // other panes get their sizes from before the drag.
        const std::string panel = *shrinking.view;
        ui.panes = drag.before;
        host.divider_drag.reset();
        set_panel_open(ui, host, panel, false);
        return;
    }
    // Otherwise the divider stops where the shrinking pane reaches its minimum. The allowed move
    // is room with the drag's sign, or 0 when there is no room, and an unchanged tree skips the
    // rebuild.
    const float allowed = room > 0 ? std::copysign(room, distance) : 0.0f;
    layout::PaneLayout stopped = drag.before;
    if (layout::move_divider(drag.divider, stopped.root, allowed) != layout::MoveOutcome::Moved) return;
    if (stopped == ui.panes) return;
    ui.panes = std::move(stopped);
    build_views(ui, host);
}

// Keeps the layout as dragged, whereas end_pointer_drag restores the layout from the press.
void finish_divider_drag(ViewsHost& host) { host.divider_drag.reset(); }

// Returns the grip of the dragged divider in the current arrangement, found through same_divider;
// nullopt without a drag or when that divider is no longer placed.
std::optional<render::Rect> divider_drop_rect(const studio::StudioUi& ui, const ViewsHost& host) {
    if (!host.divider_drag) return std::nullopt;
    for (const auto& divider : arrange(ui).dividers)
        if (host_layout::same_divider(divider, host.divider_drag->divider)) return divider.grip;
    return std::nullopt;
}

// Builds the hover help afresh on every call. Leaving the window gives empty help, which clears
// the help and sets the cursor to the help's default pointer. Otherwise a divider sets a resize
// pointer, a strip sets a hand pointer with a title anchored on the strip, and anything else asks
// the view under the point.
void update_hover(studio::StudioUi& ui, ViewsHost& host, const studio::ViewModel& model, float x, float y,
                  bool left_window, double t) {
    host.divider_hovered = false;
    views::HoverHelp help;
    if (!left_window) {
        const auto arrangement = arrange(ui);
        if (const auto divider = layout::pane_at(arrangement, x, y)) {
            host.divider_hovered = true;
            help.pointer = divider->direction == layout::SplitDirection::SideBySide
                               ? views::PointerShape::ResizeHorizontal
                               : views::PointerShape::ResizeVertical;
        } else if (const auto strips = layout_panels(ui); std::ranges::any_of(strips, [&](const auto& strip) {
                       if (!render::Rect::contains(strip.rect, x, y)) return false;
                       help.anchor = strip.rect;
                       return true;
                   })) {
            help.pointer = views::PointerShape::Hand;
            // Without a localizer the message id itself becomes the title.
            help.title = model.localizer ? localization::format_message(*model.localizer, "panel-drag-to-open")
                                         : std::string("panel-drag-to-open");
        } else if (const auto content = content_at(ui, x, y)) {
            const auto box = content_box(ui, *content);
            if (auto* view = view_of(ui, host, *content); view && box) help = view->hover_help(model, *box, x, y);
        }
    }
    show_hover_help(ui, host, help, t);
}

// The cursor always follows the help. The help is kept only when it has a title, and the tooltip
// sees every update, untitled ones included.
void show_hover_help(studio::StudioUi& ui, ViewsHost& host, const views::HoverHelp& help, double t) {
    host.cursor = help.pointer;
    if (help.title)
        host.hover_help = help;
    else
        host.hover_help.reset();
    widgets::tooltip::update_hover(host.tooltip, help, t);
    ui.tooltip_pending = widgets::tooltip::changes_with_time(host.tooltip);
}

// A repeated target does nothing. Only views and the top bar are told they lost focus, and only
// views are told they gained it.
void change_focus_target(studio::StudioUi& ui, ViewsHost& host, const std::optional<Content>& target) {
    if (host.focus == target) return;
    if (host.focus) {
        // The status bar and the offer card keep no focus of their own.
        if (host.focus->kind == Content::Kind::View || host.focus->kind == Content::Kind::TopBar)
            if (auto* view = view_of(ui, host, *host.focus)) view->hover_changed(false, ui.actions);
    }
    if (target && target->kind == Content::Kind::View)
        if (auto* view = view_of(ui, host, *target)) view->hover_changed(true, ui.actions);
    host.focus = target;
    // Typed text follows the focus.
    if (!target) {
        ui.hover.reset();
    } else if (target->kind == Content::Kind::View) {
        ui.hover = studio::HoverTarget{studio::HoverTarget::Kind::View, target->view};
    } else if (target->kind == Content::Kind::Offer) {
        ui.hover = studio::HoverTarget{studio::HoverTarget::Kind::Offer, {}};
    } else if (target->kind == Content::Kind::TopBar) {
        ui.hover = studio::HoverTarget{studio::HoverTarget::Kind::TextFields, {}};
    } else {
        ui.hover = studio::HoverTarget{studio::HoverTarget::Kind::Other, {}};
    }
}

// Both the old menu rows and the studio's menu are dropped before the new menu opens, and any
// tooltip is cleared with them.
void open_menu(studio::StudioUi& ui, ViewsHost& host, studio::PopupMenu menu, double t) {
    // The menu takes the keys, so what they hold is let go now.
    ui.release_held_keys();
    host.menu.reset();
    ui.menu.reset();
    widgets::menu::open(host.menu, host.tooltip, menu, t);
    // A menu taller than the window less its margins scrolls.
    host.menu->room = std::max(ui.window.height - 16, 0.0f);
    // Hit tests before the first frame use the narrowest placement; that
    // frame measures the entries and places the menu for good.
    const float height = widgets::menu::scroll_to(*host.menu, menu_min_width);
    host.menu->rect = studio::frame::place_menu(menu.anchor, menu_min_width, height, menu.align_right, ui.window);
    // The studio's placement is cleared so that the next frame places the menu from measured
    // widths.
    menu.placement.reset();
    ui.menu = std::move(menu);
    ui.tooltip.reset();
    ui.tooltip_pending = false;
}

// The menu is taken out before the index is checked, so it closes even when the choice is out of
// range, disabled or a heading.
void choose_menu_item(studio::StudioUi& ui, ViewsHost& host, std::size_t index) {
    std::optional<studio::PopupMenu> menu = std::exchange(ui.menu, std::nullopt);
    host.menu.reset();
    if (!menu || index >= menu->entries.size()) return;
    const studio::MenuEntry& entry = menu->entries[index];
    // A heading-like entry carries no action, and a disabled one must not act.
    if (entry.disabled || !entry.action) return;
    ui.actions.push_back(*entry.action);
}

}  // namespace morvalet::shell

namespace morvalet::window {

// Ends any pointer drag outright. The sample preview stops, a divider drag puts back the pane tree
// from the press and rebuilds the views, and the view that captured the pointer is told the drag
// ended.
void end_pointer_drag(studio::StudioUi& ui, shell::ViewsHost& host, const studio::ViewModel& model,
                      bool gesture_open) {
    ui.sample_preview.reset();
    if (host.divider_drag) {
        // The pane tree is moved out of host.divider_drag before the reset discards what is left
        // of the drag.
        ui.panes = std::move(host.divider_drag->before);
        host.divider_drag.reset();
        shell::build_views(ui, host);
    }
    if (ui.pointer_drag) {
        // The captured name is turned back into content before the drag is reset, so the view that
        // held it can still be found.
        const shell::Content captured = shell::content_named(ui.pointer_drag->view);
        ui.pointer_drag.reset();
        // The top bar's own drag puts its value back; the status bar and the
        // offer card have nothing to undo.
        if (captured.kind == shell::Content::Kind::View || captured.kind == shell::Content::Kind::TopBar)
            if (auto* view = shell::view_of(ui, host, captured)) view->drag_ended(model, ui.actions);
    }
    // An abandoned drag takes its live change back: the value is what it was
    // before the press, and nothing is left to undo.
    if (gesture_open) ui.actions.push_back(studio::Action{studio::Action::Gesture{{studio::GestureStep::Cancel{}}}});
}

}  // namespace morvalet::window
