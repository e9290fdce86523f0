#pragma once
// The controls that set one number: knobs, faders and the level meters
// beside them. A control works on a position from 0 to 1 and maps it to its
// value through one of three scales. A plain value kept by the owning view,
// which turns the returned events into actions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "render/geometry.hpp"
#include "views/interface/events.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::widgets {

enum class ValueScale : std::uint8_t { Linear = 0, Logarithmic = 1, Squared = 2 };

enum class DragState : std::uint8_t { Pressed = 0, Dragging = 1, Idle = 2 };

struct ValueControl {
    std::optional<TextField> edit;  // the typed-value entry while open
    double min = 0;
    double max = 1;
    double default_value = 0;  // what Ctrl+press restores
    ValueScale scale = ValueScale::Linear;
    double press_value = 0;     // Escape restores it
    double press_position = 0;
    std::pair<float, float> last_point{0, 0};
    double position = 0;        // the drag's position
    DragState drag = DragState::Idle;
    double value = 0;
    bool focused = false;        // takes keys
    bool focus_visible = false;  // a key changed the value since the last press
    bool hovered = false;
    bool bipolar = false;        // the knob's arc starts at the middle
};

struct Knob {
    std::string label;
    ValueControl control;
};

enum class ValueEvent : std::uint8_t {
    None = 0,
    DragBegan = 1,      // the first move after a press
    Changed = 2,        // a further drag step
    DragEnded = 3,      // release after dragging
    DragCancelled = 4,  // Escape during a drag; the value is back at the press's
    Set = 5,            // set at once: reset, typed value, key step
};

// One meter channel, dB.
struct MeterLevel {
    float level_db = -60;
    float peak_db = -60;
};

namespace value {

// The position (0 to 1) of a value, and the value at a position.
double position_of(const ValueControl& control, double value);
double value_at(const ValueControl& control, double position);

// Gives the event and whether the pointer is in `rect`.
std::pair<ValueEvent, bool> drag(ValueControl& control, const views::PointerEvent& event, render::Rect rect,
                                 bool vertical);
ValueEvent key(ValueControl& control, const views::KeyEvent& event, Clipboard& clipboard);
void begin_typing(ValueControl& control);
// A typed number within min … max; a unit after it is ignored.
std::optional<double> parse(double min, double max, std::string_view text);

void draw_knob(const Knob& knob, render::Painter& painter, const render::Theme& theme, render::Rect rect,
               std::string_view value_text);
void draw_fader(const ValueControl& control, render::Painter& painter, const render::Theme& theme, render::Rect rect);
void draw_meter(const MeterLevel& meter, render::Painter& painter, const render::Theme& theme, render::Rect rect,
                render::Color color);
// One line centred in `rect`, cut with "…" where it does not fit.
void draw_fitted_text(render::Painter& painter, std::string_view text, render::Rect rect, render::TextStyle style,
                      render::Color color, float size);

}  // namespace value
}  // namespace morvalet::widgets
