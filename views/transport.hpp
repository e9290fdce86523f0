#pragma once
// The top bar's geometry and actions: where each control sits, its icon
// buttons, renaming the project, setting the tempo and its menu entries;
// and the audio load as text, which other views show too.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application/studio/action.hpp"
#include "application/studio/view_model.hpp"
#include "model/object_id.hpp"
#include "render/geometry.hpp"
#include "widgets/text_field.hpp"
#include "widgets/value.hpp"

namespace morvalet::render {
struct Icon;
struct Painter;
struct Theme;
}  // namespace morvalet::render
namespace morvalet::localization {
struct Localizer;
}
namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::views {

// Where the window's own minimise, maximise and close buttons sit.
struct WindowButtonPlace {
    enum class Side : std::uint8_t { None = 0, Left = 1, Right = 2 };
    Side side = Side::None;
    float width = 0;  // logical px, when on the left
};

// What the bar's helpers read of its state; the widths are measured by
// every draw before the layout is made. The bar itself keeps more.
struct TransportBarState {
    WindowButtonPlace window_buttons;
    bool tempo_typing = false;  // the tempo's typed-value field is open
    float tempo_value_width = 0;
    float tempo_unit_width = 0;
    float time_signature_width = 0;
    float project_name_width = 0;
    float project_name_field_width = 0;  // the edit field's text, while renaming
    float commands_label_width = 0;
    std::optional<float> commands_keys_width;  // none: the command has no shortcut
    std::array<float, 3> readout_widths{};     // load, memory, frames
    std::optional<widgets::TextField> project_name_field;  // open while renaming
    std::optional<model::ObjectId> tempo_target;  // the tempo change under the playhead
};

// Every rect logical px, 24 high at one top.
struct TransportLayout {
    render::Rect project_menu;
    float divider_1 = 0;  // x
    render::Rect return_to_start, play, record, loop, metronome, count_in;
    float divider_2 = 0;
    render::Rect position, tempo, tap_tempo, time_signature;
    float divider_3 = 0;
    render::Rect undo, redo;
    render::Rect project_name;
    render::Rect commands;
    std::optional<std::array<render::Rect, 3>> readouts;  // load, memory, frames; with technical details
};

}  // namespace morvalet::views

namespace morvalet::transport {

struct IconButtonState {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;  // reached by keys: a focus ring
};

struct IconButtonColors {
    render::Color normal;
    render::Color hovered;
};

views::TransportLayout layout(const views::TransportBarState& state, const studio::Panels& panels, render::Rect rect);

void draw_icon_button(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                      const render::Icon& icon, IconButtonState button, bool on, float icon_size,
                      IconButtonColors colors);

// Closes the name field and renames the project to its trimmed text; a
// blank name is dropped.
void commit_project_name(views::TransportBarState& state, std::vector<studio::Action>& actions);

// The tempo control's event as actions: the song's tempo, or the targeted
// tempo change when the song has it. Only a finite tempo of 20 to 400 is
// sent; the gesture's begin, end and cancel always are.
void push_tempo_result(widgets::ValueEvent event, std::optional<model::ObjectId> target,
                       const model::ProjectRecord& project, std::vector<studio::Action>& actions, double tempo);

studio::MenuEntry command_entry(const localization::Localizer& localizer, const studio::ShortcutLabels* shortcuts,
                                std::string_view label, std::optional<std::string_view> description,
                                const render::Icon* icon, std::string_view command_id);

}  // namespace morvalet::transport

namespace morvalet::views {

// A load fraction as a whole percentage; "<1%" for a load that rounds away.
std::string load_text(const localization::Localizer& localizer, float load);

}  // namespace morvalet::views
