#pragma once
// The top bar's geometry and actions: where each control sits, its icon
// buttons, renaming the project, setting the tempo and its menu entries;
// and the audio load as text, which other views show too.
#include <array>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/object_id.hpp"
#include "render/geometry.hpp"
#include "render/measure.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"
#include "views/window_buttons.hpp"
#include "widgets/shared_painters.hpp"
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

// The bar's measured widths, logical px, by index into TransportBar::widths.
namespace transport_width {
inline constexpr std::size_t tempo_number = 0, tempo_unit = 1, time_signature = 2, project_name = 3,
                             commands_label = 4, palette_keys = 5, load = 6, memory = 7, frames = 8;
}

// The engine load as shown: averaged over at least a quarter second, so the
// figure can be read, with the period's peak for the warning colour.
struct LoadMeter {
    float sum = 0;
    float peak = 0;
    std::uint32_t count = 0;
    bool latched = false;
    double latched_at = 0;  // the view model's clock
    float average = 0;
    float shown_peak = 0;
};

// The top bar's own state, kept for as long as the window's interface.
// The widths are measured by every draw before the layout is made; the
// first ones only serve events that come before the first draw.
struct TransportBar {
    std::optional<model::ObjectId> tempo_change;  // in force at the playhead; none: the song's own tempo
    LoadMeter load;
    widgets::ValueControl tempo = tempo_control();
    std::optional<widgets::TextField> rename;  // open while the project name is typed
    std::optional<std::vector<render::CaretStop>> rename_stops;  // of the rename text as last drawn
    float rename_width = 0;                    // the rename field's text as last measured
    WindowButtons window_buttons;
    std::array<float, 9> widths{47, 24, 18, 48, 61, 56, 44, 62, 40};
    widgets::ButtonState menu_button, home_button, play_button, record_button, loop_button, metronome_button,
        count_in_button, tap_button, undo_button, redo_button, signature_button, name_button, palette_button;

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
    // The controls a press on which is not a press on the bar itself.
    bool over_own_control(float x, float y) const;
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
void commit_rename(views::TransportBar& bar, std::vector<studio::Action>& actions);

// The tempo control's event as actions: the song's tempo, or the targeted
// tempo change when the song has it. Only a finite tempo of 20 to 400 is
// sent; the gesture's begin, end and cancel always are.
void apply_tempo_outcome(widgets::ValueEvent event, std::optional<model::ObjectId> target,
                         const model::ProjectRecord& project, std::vector<studio::Action>& actions, double tempo);

// The tempo the bar shows and the change it edits, taken from the playhead
// while the control is idle; a drag or typed value keeps both as they were,
// so one drag edits one tempo from start to end.
void refresh_tempo(views::TransportBar& bar, const studio::ViewModel& model);

// "001.1.000": bar, beat of the song's beat unit and tick of 960 a beat.
std::string position_text(double beats, int beats_per_bar, int beat_unit);
// "412 MB", "1.3 GB".
std::string memory_text(std::uint64_t bytes);
// Adds the last block's load and latches the shown figures at most every
// quarter second.
void sample_load(views::LoadMeter& meter, bool audio_open, float block_load, double now);

studio::MenuEntry command_entry(const localization::Localizer& localizer, const studio::ShortcutLabels* shortcuts,
                                std::string_view label, std::optional<std::string_view> description,
                                const render::Icon* icon, std::string_view command_id);

}  // namespace morvalet::transport

namespace morvalet::views {

// A load fraction as a whole percentage; "<1%" for a load that rounds away.
std::string load_text(const localization::Localizer& localizer, float load);

}  // namespace morvalet::views
