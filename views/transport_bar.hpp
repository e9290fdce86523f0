#pragma once
// The transport bar as the window draws and drives it: the strip across the
// top of the studio window with the project menu, the transport buttons,
// the position, tempo and time signature, undo and redo, the project's name,
// the command palette button, the technical readouts and the window buttons.
// It changes nothing itself: everything it wants done it pushes as actions.
#include <vector>

#include "views/interface/view.hpp"
#include "views/transport.hpp"

namespace morvalet::widgets {
class Clipboard;
}

namespace morvalet::transport {

// Measures the texts, samples the engine load and draws the bar in `rect`.
void transport_draw(views::TransportBar& bar, const studio::ViewModel& model, render::Painter& painter,
                    render::Rect rect);
// One pointer event over the bar, or of a drag that began on it; false
// when it caused nothing over the position display, so the window may take
// it as a press on its title bar.
bool transport_pointer(views::TransportBar& bar, const studio::ViewModel& model, const views::PointerEvent& event,
                       render::Rect rect, views::Actions& actions);
// A key press; true when the bar used it. Tab is always left to the host.
bool transport_key(views::TransportBar& bar, const studio::ViewModel& model, const views::KeyEvent& event,
                   widgets::Clipboard& clipboard, views::Actions& actions);
// Typed text and composition for the name being typed, else for the typed
// tempo; false when neither is open.
bool transport_ime(views::TransportBar& bar, const views::TextInput& input);
views::HoverHelp transport_hover_help(const views::TransportBar& bar, const studio::ViewModel& model,
                                      render::Rect rect, float x, float y);
// A drag abandoned without its release: the tempo goes back to its value
// at the press. Pushes nothing; the window closes the open gesture.
void transport_cancel_drag(views::TransportBar& bar);
// Losing the key focus drops a typed tempo and applies a typed name.
void transport_focus_changed(views::TransportBar& bar, bool gained, views::Actions& actions);

// The project menu's fourteen entries and the time-signature choices, as
// the bar opens them.
std::vector<studio::MenuEntry> project_menu(const studio::ViewModel& model);
std::vector<studio::MenuEntry> time_signature_choices(const studio::ViewModel& model);

}  // namespace morvalet::transport
