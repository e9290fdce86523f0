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

void pointer_event(studio::StudioUi& ui, const views::PointerEvent& input, double t);
void key_event(studio::StudioUi& ui, const KeyRecord& record, double t);

// The cursor the receivers asked for with the last pointer input.
views::PointerShape interface_cursor(const studio::StudioUi& ui);

}  // namespace morvalet::window
