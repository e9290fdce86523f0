#pragma once
// Which single receiver gets a pointer input or a key press: an open menu,
// the hover help, a dialog, the start screen, a pane divider or panel strip,
// or the content of one pane. Receivers only queue actions; each input ends
// with the interface performing them in order.
#include <optional>
#include <string>

#include "views/interface/events.hpp"

namespace morvalet::studio {
class StudioUi;
}

namespace morvalet::window {

// One key press as the routing takes it: its code and modifiers, the
// physical key's name ("KeyZ", "Digit1"; may be absent) and whether it
// repeats.
struct KeyRecord {
    views::KeyEvent key;
    std::optional<std::string> physical;
    bool repeat = false;
};

// True when the receivers queued actions (performed before it returns).
bool pointer_event(studio::StudioUi& ui, const views::PointerEvent& input, double t);
void key_event(studio::StudioUi& ui, const KeyRecord& record, double t);

// What a pointer move can change of the interface outside the views' own
// drawing state, compared before and after a move: a move that changes none
// of it (nor queues an action, nor moves a drag) draws no frame. A view's
// hovered control shows in its hover help, so moving from one control to
// the next changes the marks too.
struct PointerMarks {
    views::PointerShape cursor = views::PointerShape::Arrow;
    bool dragging = false;  // a capture, a divider drag or a dragged item
    bool divider_hovered = false;
    std::optional<views::HoverHelp> hover_help;
    std::optional<views::HoverHelp> tooltip;
    bool tooltip_shown = false;
    std::optional<std::size_t> menu_highlight;
    bool menu_open = false;
    friend bool operator==(const PointerMarks&, const PointerMarks&) = default;
};
PointerMarks pointer_marks(const studio::StudioUi& ui);

// The cursor the receivers asked for with the last pointer input.
views::PointerShape interface_cursor(const studio::StudioUi& ui);

}  // namespace morvalet::window
