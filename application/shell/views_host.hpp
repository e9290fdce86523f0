#pragma once
// Where every view sits in the studio window and what lies under a point:
// the fixed bands (top bar, status bar, offer card), the pane area and its
// panes, the dividers with their drags, the strips of closed panels, the
// key focus, the hover and the window's menu. The pane tree, the views and
// the content capture live in the StudioUi; what only the window needs
// (a divider drag, the hover, the tooltip's timing, the open menu's rows)
// lives in a `ViewsHost` beside it. All coordinates are window logical px.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application/studio/window_pass/frame_painter.hpp"
#include "layout/panes.hpp"
#include "render/geometry.hpp"
#include "views/interface/events.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/menu.hpp"
#include "widgets/tooltip.hpp"

namespace morvalet::studio {
class StudioUi;
struct PopupMenu;
struct PointerDrag;
}  // namespace morvalet::studio

namespace morvalet::views {
class View;
}

namespace morvalet::shell {

inline constexpr float top_bar_height = 36;
inline constexpr float status_bar_height = 22;
inline constexpr float strip_thickness = 6;
// A menu is as wide as its widest entry, but never narrower than this.
inline constexpr float menu_min_width = 264;

// What receives pointer input or the key focus: one of the fixed bands or
// the view of a pane, by its name.
struct Content {
    enum class Kind : std::uint8_t { TopBar, StatusBar, Offer, View };
    Kind kind = Kind::View;
    std::string view;  // Kind::View only
    friend bool operator==(const Content&, const Content&) = default;
};

// A divider being dragged: the pane tree as it was when the drag began, the
// divider as that tree laid it out, and the pointer's coordinate across it
// at the press.
struct DividerDrag {
    layout::PaneLayout before;
    layout::Divider divider;
    float start = 0;
};

// The names a content capture of a fixed band carries in
// `StudioUi::pointer_drag->view`; every other name is a pane's view.
inline constexpr std::string_view top_bar_name = "top-bar";
inline constexpr std::string_view status_bar_name = "status-bar";
inline constexpr std::string_view offer_name = "offer";
Content content_named(std::string_view name);
std::string name_of(const Content& content);

// What the window keeps of the layout between events, and the views of the
// fixed bands: the top bar, the status bar and the offer card.
struct ViewsHost {
    ViewsHost();
    ~ViewsHost();
    std::unique_ptr<views::View> top_bar;
    std::unique_ptr<views::View> status_bar;
    std::unique_ptr<views::View> offer;
    std::optional<DividerDrag> divider_drag;
    std::optional<Content> focus;
    bool divider_hovered = false;
    views::PointerShape cursor = views::PointerShape::Arrow;
    std::optional<views::HoverHelp> hover_help;
    widgets::Tooltip tooltip;
    std::optional<widgets::OpenMenu> menu;  // the rows and scroll of ui.menu
    int width_class = 0;                    // as last used by build_views
};

// The regions of the window box.
render::Rect top_bar_box(render::Rect window);
render::Rect status_bar_box(render::Rect window);
render::Rect pane_area(render::Rect window);
// Lines of the offer card's text: its height is 84 + 16 per line.
render::Rect offer_box(render::Rect window, double line_count);
// 2 from 2200 px wide, 1 from 1500, else 0.
int width_class(float window_width);

// The pane tree laid out in the pane area for the window's width class.
layout::PaneArrangement arrange(const studio::StudioUi& ui);

// The view a pane of this name shows, made new: the arrangement, the
// editor panel, the note editor, the mixer, or a placeholder naming what
// is not there ("view-not-built" for a name the window does not know).
std::unique_ptr<views::View> make_view(std::string_view name);
// The view that receives input for the content: a fixed band's own view
// or the pane's view; null for a view that was never made.
views::View* view_of(studio::StudioUi& ui, ViewsHost& host, const Content& content);
// Lays the panes out and makes the views the panes name that are missing;
// views are never removed, so a hidden pane's view keeps its state.
void build_views(studio::StudioUi& ui, ViewsHost& host);

// The content under the point; none outside every band and pane.
std::optional<Content> content_at(const studio::StudioUi& ui, float x, float y);
// Its box now; none for a view no pane shows, or a hidden offer card.
std::optional<render::Rect> content_box(const studio::StudioUi& ui, const Content& content);
// The drop target the view under the point offers the dragged item.
std::optional<views::DropTarget> pane_under_pointer(const studio::StudioUi& ui, const studio::ViewModel& model,
                                                    float x, float y);
// The strips of the closed side and bottom panels.
std::vector<studio::PanelStrip> layout_panels(const studio::StudioUi& ui);
// Opens or closes the panel's leaf (closing only a closable one); a closed
// panel that held the key focus leaves it with nobody. Then rebuilds.
void set_panel_open(studio::StudioUi& ui, ViewsHost& host, std::string_view panel, bool open);

// A primary press with no drag under way: on a divider it starts a divider
// drag, on a closed panel's strip it opens the panel, in the pane area
// outside every floating pane it closes the floating panes. True when the
// press was taken here and goes no further.
bool press_on_layout(studio::StudioUi& ui, ViewsHost& host, float x, float y);
// One move of the divider drag under way.
void drag_divider(studio::StudioUi& ui, ViewsHost& host, float x, float y);
// The release of a divider drag: the layout stays as dragged.
void finish_divider_drag(ViewsHost& host);
// Where the dragged divider lies now; none without a divider drag.
std::optional<render::Rect> divider_drop_rect(const studio::StudioUi& ui, const ViewsHost& host);

// The pointer moved (or left the window) with no drag under way: the
// divider hover, the cursor, the hover help and the tooltip's timing.
void update_hover(studio::StudioUi& ui, ViewsHost& host, const studio::ViewModel& model, float x, float y,
                  bool left_window, double t);
// Shows this help under the pointer (its cursor, its popup and the tooltip's
// timing), whichever receiver gave it.
void show_hover_help(studio::StudioUi& ui, ViewsHost& host, const views::HoverHelp& help, double t);

// Moves the key focus, telling the old target it lost it and the new one
// it gained it; the top bar's name edit is committed as it loses it.
void change_focus_target(studio::StudioUi& ui, ViewsHost& host, const std::optional<Content>& target);

// Opens the menu (replacing an open one) 264 px wide below its anchor, or
// above it near the window's bottom, kept 8 px inside the window; hides
// the tooltip.
void open_menu(studio::StudioUi& ui, ViewsHost& host, studio::PopupMenu menu, double t);
// Closes the menu; a valid index queues its entry's action.
void choose_menu_item(studio::StudioUi& ui, ViewsHost& host, std::size_t index);

}  // namespace morvalet::shell

namespace morvalet::window {

// Cancels the pointer drag: the dragged item is dropped, a divider drag
// puts the layout back as it was at its start, a captured view is told its
// capture ended; with a gesture open an action cancelling it is queued,
// which puts the song back as it was before the press.
void end_pointer_drag(studio::StudioUi& ui, shell::ViewsHost& host, const studio::ViewModel& model,
                      bool gesture_open);

}  // namespace morvalet::window
