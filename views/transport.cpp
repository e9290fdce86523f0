/*
 * Lays out the transport bar, supplies its drawing helpers and turns its input into actions.
 * Controls are placed left to right from measured text widths, the readouts and the commands
 * button from the right. The tempo field follows the playhead, and position, memory and load
 * readouts are formatted. Tempo and rename outcomes become edit or gesture actions. The load meter
 * gathers samples and publishes an average and peak at most once per quarter second. The tempo
 * field is refreshed only while it is neither dragged nor typed in.
 */
#include "views/transport.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "commands/edit_command.hpp"
#include "model/tempo_map.hpp"
#include "localization/localizer.hpp"
#include "model/names.hpp"
#include "model/records.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"

namespace morvalet::views {

// Dividers, the position readout and the load readouts are not in this list, so points over them
// count as not over a control.
bool TransportLayout::over_own_control(float x, float y) const {
    for (const render::Rect& r : {project_menu, return_to_start, play, record, loop, metronome, count_in, tempo,
                                  tap_tempo, time_signature, undo, redo, project_name, commands})
        if (render::Rect::contains(r, x, y)) return true;
    return false;
}

}  // namespace morvalet::views

namespace morvalet::transport {
namespace {

constexpr float height = 24;
constexpr float button = 24;
constexpr float button_step = 28;

// A box of bar height starting gap px past left's right edge: left ending at 200 with gap 4 gives
// x 204.
render::Rect after(render::Rect left, float gap, float width, float top) {
    return {left.right() + gap, top, width, height};
}

}  // namespace

// Skipped while the tempo is dragged or edited, so the value in hand is not overwritten, and when
// there is no project.
void refresh_tempo(views::TransportBar& bar, const studio::ViewModel& model) {
    if (bar.tempo.drag != widgets::DragState::Idle || bar.tempo.edit || !model.project) return;
    // A non-finite position counts as 0; others are clamped to 0 … 1e12, so the tick product stays
    // within llround's range.
    const double position = std::isfinite(model.playback.position) ? std::clamp(model.playback.position, 0.0, 1e12) : 0.0;
    // The playhead in whole ticks, so a change placed exactly on a beat is
    // in force there.
    const units::Rational at = rational::exact(std::llround(position * 960), 960);
    bar.tempo.value = tempo_map::tempo_at(model.project->tempo_map, at);
    // The change in force is the last one at or before the playhead in map order; with none,
    // tempo_change stays empty.
    bar.tempo_change.reset();
    for (const model::TempoChange& change : tempo_map::changes_in_order(model.project->tempo_map))
        if (change.at <= at) bar.tempo_change = change.id;
}

// Formats bar.beat.tick at 960 ticks per beat, converting quarter-note input to the signature's
// unit. In 4/4, 5.5 gives 002.2.480. A non-positive bar length counts as 1 and a non-positive unit
// as 4; negative or non-finite input shows as the start.
std::string position_text(double beats, int beats_per_bar, int beat_unit) {
    const int per_bar = std::max(1, beats_per_bar);
    const double quarter_per_beat = 4.0 / (beat_unit > 0 ? beat_unit : 4);
    const double u = std::isfinite(beats) ? std::max(0.0, beats / quarter_per_beat) : 0.0;
    const double whole = std::floor(u);
    // Capped so the cast cannot overflow.
    const auto beat_count = static_cast<long long>(std::min(whole, 9.0e15));
    const long long bar = beat_count / per_bar + 1;
    const long long beat = beat_count % per_bar + 1;
    // Capped at 959 in case the fraction's tick reaches 960.
    const int tick = std::min(static_cast<int>(std::floor((u - whole) * 960)), 959);
    return fmt::format("{:03}.{}.{:03}", bar, beat, tick);
}

// Decimal units: 999,400,000 bytes shows 999 MB and 999,600,000 shows 1.0 GB, so 1000 MB never
// appears.
std::string memory_text(std::uint64_t bytes) {
    const double megabytes = static_cast<double>(bytes) / 1'000'000.0;
    if (megabytes < 999.5) return fmt::format("{:.0f} MB", megabytes);
    return fmt::format("{:.1f} GB", megabytes / 1000.0);
}

// Ignored while audio is closed, or when the sample is negative or non-finite. Every valid sample
// joins the running sum and peak. On the first sample, or once 0.25 s have passed since the last
// publish, the average and peak are published and the accumulators restart.
void sample_load(views::LoadMeter& meter, bool audio_open, float block_load, double now) {
    if (!audio_open) return;
    if (!std::isfinite(block_load) || block_load < 0) return;
    meter.sum += block_load;
    meter.peak = std::max(meter.peak, block_load);
    meter.count += 1;
    if (meter.latched && now - meter.latched_at < 0.25) return;
    meter.average = meter.sum / static_cast<float>(meter.count);
    meter.shown_peak = meter.peak;
    meter.latched_at = now;
    meter.latched = true;
    meter.sum = meter.peak = 0;
    meter.count = 0;
}

// Left controls sit at fixed offsets after any window-button inset. The readouts, commands button
// and name box are laid from the right edge, which moves in when the bar draws its own window
// buttons.
views::TransportLayout layout(const views::TransportBar& bar, const studio::ViewModel& model,
                              const studio::Panels& panels, render::Rect rect) {
    namespace width = views::transport_width;
    const auto& widths = bar.widths;
    views::TransportLayout out;
    // Centres controls in a box one px shorter than the rect: height 33 gives top = y + 4.
    float top = rect.y + (rect.height - 1 - height) / 2;
    float left = rect.x + 6;
    if (bar.window_buttons.mode == views::WindowButtonsMode::Inset) left += bar.window_buttons.left_inset;
    float right = rect.x + rect.width - 8;
    if (bar.window_buttons.mode == views::WindowButtonsMode::Own) right -= views::window_button_span;

    out.project_menu = {left, top, 42, height};
    out.divider_1 = left + 50;
    render::Rect* buttons[] = {&out.return_to_start, &out.play,      &out.record,
                               &out.loop,            &out.metronome, &out.count_in};
    // Six buttons 28 px apart from left + 59, so play is at left + 87 and count-in at left + 199.
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        *buttons[i] = {left + 59 + button_step * static_cast<float>(i), top, button, height};
    out.divider_2 = out.count_in.right() + 8;
    out.position = {out.divider_2 + 9, top, 104, height};
    // The typed-value field, while open, has a width of its own.
    float tempo_width = bar.tempo.edit ? 64 : widths[width::tempo_number] + 8 + 4 + widths[width::tempo_unit] + 8;
    // Tempo, tap and time signature follow the position box at 4 px gaps.
    out.tempo = after(out.position, 4, tempo_width, top);
    out.tap_tempo = after(out.tempo, 4, button, top);
    out.time_signature = after(out.tap_tempo, 4, widths[width::time_signature] + 28, top);
    out.divider_3 = out.time_signature.right() + 8;
    out.undo = {out.divider_3 + 9, top, button, height};
    out.redo = {out.undo.x + button_step, top, button, height};

    // Readouts are placed right to left, last index first, so index 0 ends up leftmost. Each is
    // its text width plus 8, with 4 px between them and an extra 4 before the commands button.
    if (panels.technical_details) {
        std::array<render::Rect, 3> readouts;
        for (std::size_t i = readouts.size(); i-- > 0;) {
            float readout = widths[width::load + i] + 8;
            right -= readout;
            readouts[i] = {right, top, readout, height};
            right -= 4;
        }
        right -= 4;
        out.readouts = readouts;
    }

    // With palette keys the button adds their width plus 0.5, and without them it drops 8 px: a 60
    // px label gives 126.5 with 20 px keys, or 98 without.
    bool has_keys = model.shortcut_labels && !model.shortcut_labels->keys_for("view.palette").empty();
    float commands_width = widths[width::commands_label] + 30 + 8 + 8;
    commands_width += has_keys ? widths[width::palette_keys] + 0.5f : -8.0f;
    out.commands = {right - commands_width, top, commands_width, height};

    // The name box hugs the commands button and shrinks rather than cover
    // the redo button.
    float name_width = widths[width::project_name];
    // While renaming, the box is at least the typed width plus 1.
    if (bar.rename) name_width = std::max(name_width, bar.rename_width) + 1;
    // Wanted width is the name plus 16, kept within 40 … 192. The box ends 8 px left of commands
    // but never starts before redo's right edge plus 4, and its width is cut to the room between.
    float wanted = std::clamp(name_width + 16, 40.0f, 192.0f);
    float room = std::max(out.commands.x - 8 - out.redo.right() - 4, 0.0f);
    out.project_name = {std::max(out.commands.x - 8 - wanted, out.redo.x + button_step), top, std::min(wanted, room),
                        height};
    return out;
}

// Hover or press fills the hover surface and switches to the hovered colour, overriding on, which
// only fills the active surface. The icon is centred at icon_size, and the focus ring is drawn
// last.
void draw_icon_button(render::Painter& painter, const render::Theme& theme, render::Rect rect,
                      const render::Icon& icon, IconButtonState button, bool on, float icon_size,
                      IconButtonColors colors) {
    render::Color color = colors.normal;
    if (button.hovered || button.pressed) {
        painter.fill_rect(rect, theme.surface_hover, theme.radius_control);
        color = colors.hovered;
    } else if (on) {
        painter.fill_rect(rect, theme.surface_active, theme.radius_control);
    }
    float cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
    painter.draw_icon(icon, {cx - icon_size / 2, cy - icon_size / 2, icon_size, icon_size}, color);
    if (button.focused) widgets::draw_focus_ring(painter, theme, rect);
}

// The editor is closed before the name is checked, so a name trim_name rejects still ends the
// rename, with no action.
void commit_rename(views::TransportBar& bar, std::vector<studio::Action>& actions) {
    if (!bar.rename) return;
    std::string text = std::move(bar.rename->text);
    bar.rename.reset();
    std::optional<std::string> name = model::trim_name(text);
    if (!name) return;
    actions.push_back(studio::Action{studio::Action::Edit{command::edit::RenameProject{std::move(*name)}}});
}

void apply_tempo_outcome(widgets::ValueEvent event, std::optional<model::ObjectId> target,
                       const model::ProjectRecord& project, std::vector<studio::Action>& actions, double tempo) {
    using studio::Action;
    using studio::GestureStep;
    // Invalid tempos still let a drag begin, end or cancel, but push no step or set.
    bool valid = std::isfinite(tempo) && tempo >= 20 && tempo <= 400;
    // Edits the targeted change if it is still in the map, otherwise the song tempo.
    auto edit = [&]() -> command::EditCommand {
        if (target && tempo_map::find_change(project.tempo_map, *target))
            return command::edit::SetTempoChange{*target, tempo};
        return command::edit::SetTempo{tempo};
    };
    auto gesture = [&](GestureStep step) { actions.push_back(Action{Action::Gesture{std::move(step)}}); };
    switch (event) {
    case widgets::ValueEvent::None: break;
    // A drag opens its gesture and, when valid, carries its first value in the same call.
    case widgets::ValueEvent::DragBegan:
        gesture({GestureStep::Begin{}});
        if (valid) gesture({GestureStep::Step{edit()}});
        break;
    case widgets::ValueEvent::Changed:
        if (valid) gesture({GestureStep::Step{edit()}});
        break;
    case widgets::ValueEvent::DragEnded: gesture({GestureStep::End{}}); break;
    case widgets::ValueEvent::DragCancelled: gesture({GestureStep::Cancel{}}); break;
    case widgets::ValueEvent::Set:
        if (valid) actions.push_back(Action{Action::Edit{edit()}});
        break;
    }
}

// Label and description go through the localizer. Keys stay empty without a shortcuts object.
// Choosing the entry issues the command by id.
studio::MenuEntry command_entry(const localization::Localizer& localizer, const studio::ShortcutLabels* shortcuts,
                                std::string_view label, std::optional<std::string_view> description,
                                const render::Icon* icon, std::string_view command_id) {
    studio::MenuEntry entry;
    entry.label = localization::format_message(localizer, label);
    if (description) entry.description = localization::format_message(localizer, *description);
    if (shortcuts) entry.keys = shortcuts->keys_for(command_id);
    entry.icon = icon;
    entry.action = studio::Action{studio::Action::Command{std::string(command_id)}};
    return entry;
}

}  // namespace morvalet::transport

namespace morvalet::views {

// A load above 0 but under half a percent gets its own message rather than rounding to 0.
// Non-finite or non-positive load shows 0, and others round to the nearest percent: 0.234 gives
// 23.
std::string load_text(const localization::Localizer& localizer, float load) {
    double percent = std::isfinite(load) && load > 0 ? 100.0 * load : 0;
    if (percent > 0 && percent < 0.5) return localization::format_message(localizer, "transport-load-under-one");
    return localization::format_message(localizer, "transport-load-percent", {{"percent", std::round(percent)}});
}

}  // namespace morvalet::views
