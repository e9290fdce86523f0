#pragma once
// The top bar's geometry and actions: where each control sits, its icon
// buttons, renaming the project, setting the tempo and its menu entries;
// and the audio load as text, which other views show too.
#include <array>
#include <cstddef>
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

// The bar's measured widths, logical px, by index into TransportBar::widths.
namespace transport_width {
inline constexpr std::size_t tempo_number = 0, tempo_unit = 1, time_signature = 2, project_name = 3,
                             commands_label = 4, palette_keys = 5, load = 6, memory = 7, frames = 8;
}

// What the bar's helpers read of its record; the bar itself keeps more.
// The widths are measured by every draw before the layout is made; the
// first ones only serve events that come before the first draw.
struct TransportBar {
    std::optional<model::ObjectId> tempo_change;  // in force at the playhead; none: the song's own tempo
    widgets::ValueControl tempo = tempo_control();
    std::optional<widgets::TextField> rename;  // open while the project name is typed
    float rename_width = 0;                    // the rename field's text as last measured
    WindowButtonPlace window_buttons;
    std::array<float, 9> widths{47, 24, 18, 48, 61, 56, 44, 62, 40};

    static widgets::ValueControl tempo_control() {
        widgets::ValueControl control;
        control.min = 20;
        control.max = 400;
        control.default_value = 120;
        control.value = 120;
        return control;
    }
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

// The commands button shows the key caps of "view.palette" when it has a
// shortcut.
views::TransportLayout layout(const views::TransportBar& bar, const studio::ViewModel& model,
                              const studio::Panels& panels, render::Rect rect);

void draw_icon_button(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                      const render::Icon& icon, IconButtonState button, bool on, float icon_size,
                      IconButtonColors colors);

// Closes the name field and renames the project to its trimmed text; a
// blank name is dropped.
void commit_project_name(views::TransportBar& bar, std::vector<studio::Action>& actions);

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
