#pragma once
// The one-line text entry every view and dialog uses. A plain value owned by
// the view that shows it; it edits only its own text, and what the text
// means and what Enter and Escape do is the owner's business. Positions are
// byte offsets into the UTF-8 text, always on character boundaries.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "render/geometry.hpp"
#include "render/measure.hpp"
#include "views/interface/events.hpp"

namespace morvalet::render {
struct Painter;
struct Theme;
}  // namespace morvalet::render

namespace morvalet::widgets {

class Clipboard;

struct TextField {
    std::string text;
    std::string composition;  // the input method's preedit, shown at the caret, not part of `text`
    std::size_t caret = 0;    // where typing goes; the selection's moving end
    std::size_t anchor = 0;   // the selection's fixed end
    bool focused = false;
    bool invalid = false;     // set by the owner for a refused text; any change clears it
    bool selecting = false;   // a press in the field is held
};

enum class TextFieldResult : std::uint8_t { Unchanged = 0, Changed = 1, Submit = 2, Cancel = 3 };

namespace text_field {

// The text, selection, composition and caret inside `rect`, without a frame.
void draw(const TextField& field, render::Painter& painter, const render::Theme& theme, render::Rect rect,
          render::TextStyle style, float size);
// The framed entry box at the theme's body size.
void draw_framed(const TextField& field, render::Painter& painter, const render::Theme& theme, render::Rect rect,
                 render::TextStyle style);

// Pointer handling; `stops` are the drawn text's caret stops, measured from
// `origin_x`. Gives the caret position under the pointer and the clicks.
std::pair<std::size_t, std::uint8_t> caret_at_x(TextField& field, const views::PointerEvent& event, render::Rect rect,
                                                std::span<const render::CaretStop> stops, float origin_x);

TextFieldResult key(TextField& field, const views::KeyEvent& event, Clipboard& clipboard);

// Typed and committed text keep only printable characters (no C0 or C1
// controls, no DEL), so no line break reaches a one-line text. True when the
// text changed.
bool ime_input(TextField& field, const views::TextInput& input);

void replace_selection(TextField& field, std::string_view text);

}  // namespace text_field

// Four lines one physical pixel thick around `rect` grown by two physical
// pixels, in the accent colour.
void draw_focus_ring(render::Painter& painter, const render::Theme& theme, render::Rect rect);

}  // namespace morvalet::widgets
