#pragma once
// The window's pop-up menu: at most one is open, it belongs to the window,
// and while open it takes every key and pointer event. Each entry carries
// the action its choice pushes, so the view that opened it is not involved
// any more.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/events.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::render {
struct Painter;
struct Theme;
}  // namespace morvalet::render

namespace morvalet::widgets {

struct Tooltip;

struct OpenMenu {
    std::optional<std::size_t> highlight;
    std::vector<studio::MenuEntry> entries;  // each with the action its choice pushes
    float scroll = 0;                        // logical px scrolled down
    float width = 0;                         // the width the rows were last laid out with
    // The height placement leaves the menu (window height less both
    // margins), so a tall menu scrolls rather than running off the window.
    float room = std::numeric_limits<float>::infinity();
    render::Rect rect;  // where it was drawn last, for hit tests
    render::Rect anchor;
    bool align_right = false;
};

struct MenuRow {
    enum class Kind : std::uint8_t { Heading = 0, Entry = 1 };
    Kind kind = Kind::Entry;
    std::size_t index = 0;  // the entry it belongs to
    render::Rect rect;      // relative to the menu's top-left corner
    friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

enum class MenuKeyResult : std::uint8_t { Nothing = 0, Choose = 1, Close = 2 };

namespace menu {

// Replaces any open menu, hides the tooltip and highlights the first
// enabled checked entry, else the first enabled one.
void open(std::optional<OpenMenu>& menu, Tooltip& tooltip, studio::PopupMenu popup, double now);
std::vector<MenuRow> layout_rows(const OpenMenu& menu, float width);
float content_height(const OpenMenu& menu, float width);
float measure(const OpenMenu& menu, const render::Painter& painter, const render::Theme& theme);
// Stores the width, keeps the scroll in range and gives the visible height.
float scroll_to(OpenMenu& menu, float width);
void reveal_highlight(OpenMenu& menu);
MenuKeyResult key(OpenMenu& menu, views::Key key);
// (enabled, index) of the entry at (x, y) relative to the menu.
std::optional<std::pair<bool, std::size_t>> hit(const OpenMenu& menu, float width, float x, float y);
// Closes the menu and pushes the entry's action, if it has one.
void choose(std::optional<OpenMenu>& menu, std::size_t index, std::vector<studio::Action>& actions);
// The window's pointer routing while a menu is open; gives the pointer
// shape.
views::PointerShape pointer(std::optional<OpenMenu>& menu, const views::PointerEvent& event,
                            std::vector<studio::Action>& actions);
// The window's key routing while a menu is open.
void key_event(std::optional<OpenMenu>& menu, views::Key key, std::vector<studio::Action>& actions);
// Sizes and places the menu in `window` for this frame and keeps the
// rectangle in `rect`.
render::Rect place(OpenMenu& menu, const render::Painter& painter, const render::Theme& theme, render::Rect window);
void draw(const OpenMenu& menu, render::Painter& painter, const render::Theme& theme, render::Rect rect);

}  // namespace menu
}  // namespace morvalet::widgets
