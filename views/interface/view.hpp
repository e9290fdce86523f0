#pragma once
// The interface of every pane view, bar, panel, start screen and dialog.
// Views are immediate-mode: each frame they draw from the view model and keep
// only their own interaction state; everything they want done they append to
// the frame's action list. The operations are in their fixed slot order;
// every one but draw and pointer has a default.
#include <optional>
#include <string_view>
#include <vector>

#include "views/interface/events.hpp"

namespace morvalet::render {
struct Painter;
}

namespace morvalet::studio {
struct ViewModel;
struct Action;
}  // namespace morvalet::studio

namespace morvalet::views {

using studio::Action;
using studio::ViewModel;
using Actions = std::vector<Action>;  // views only append

class View {
public:
    virtual ~View() = default;

    // 0. Once per frame, with the painter's clip set to `rect`. Pushes nothing.
    virtual void draw(const ViewModel& model, render::Painter& painter, render::Rect rect) = 0;
    // 1. Every pointer event routed here.
    virtual void pointer(const ViewModel& model, const PointerEvent& event, render::Rect rect, Actions& actions) = 0;
    // 2. A key press or repeat; true when used. A view with an open text field
    // uses every key, so no shortcut fires while typing.
    virtual bool key(const ViewModel& model, const KeyEvent& event, Actions& actions);
    // 3. Typed text and input-method composition.
    virtual bool ime(const ViewModel& model, const TextInput& input, Actions& actions);
    // 4. Asked on every move while no drag is captured.
    virtual HoverHelp hover_help(const ViewModel& model, render::Rect rect, float x, float y);
    // 5. Where a sample dragged from the browser would land.
    virtual std::optional<DropTarget> drop_target(const ViewModel& model, render::Rect rect, float x, float y);
    // 6. A drag this view started ended without its release reaching it. The
    // view drops its drag state and pushes nothing: the window cancels any
    // open gesture every time it calls this, so a provisional change never
    // outlives its drag.
    virtual void drag_ended(const ViewModel& model, Actions& actions);
    // 7, 8. For the places history.
    virtual std::optional<ViewPlace> saved_place();
    virtual void restore_place(const ViewPlace& place);
    // 9. This view became (true) or stopped being (false) the one that
    // takes the keys: a press landed in it, or the focus moved elsewhere.
    virtual void hover_changed(bool hovered, Actions& actions);
    // 10. True keeps frames coming without input.
    virtual bool animating(const ViewModel& model, double now);
    // 11. Letter keys play notes in this view now.
    virtual bool musical_typing();
    // 12, 13. A view that wants raw keys gets every press, repeat and release
    // first; a used one goes no further.
    virtual bool wants_raw_keys();
    virtual bool raw_key(const ViewModel& model, const RawKeyEvent& event, Actions& actions);
    // 14. A command offered to the pane views in turn; true when performed.
    virtual bool command(const ViewModel& model, std::string_view id, Actions& actions);
    // 15. The keys and pedal this view holds down must be let go now: their
    // releases will not reach it (the window lost focus, a dialog or menu
    // takes the keys).
    virtual void release_keys(Actions& actions);
};

}  // namespace morvalet::views
