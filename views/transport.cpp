#include "views/transport.hpp"

#include <algorithm>
#include <cmath>

#include "commands/edit_command.hpp"
#include "localization/localizer.hpp"
#include "model/names.hpp"
#include "model/records.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"

namespace morvalet::transport {
namespace {

constexpr float height = 24;
constexpr float button = 24;
constexpr float button_step = 28;
constexpr float window_button_width = 44;

render::Rect after(render::Rect left, float gap, float width, float top) {
    return {left.right() + gap, top, width, height};
}

}  // namespace

views::TransportLayout layout(const views::TransportBar& bar, const studio::ViewModel& model,
                              const studio::Panels& panels, render::Rect rect) {
    using Side = views::WindowButtonPlace::Side;
    namespace width = views::transport_width;
    const auto& widths = bar.widths;
    views::TransportLayout out;
    float top = rect.y + (rect.height - 1 - height) / 2;
    float left = rect.x + 6;
    if (bar.window_buttons.side == Side::Left) left += bar.window_buttons.width;
    float right = rect.x + rect.width - 8;
    if (bar.window_buttons.side == Side::Right) right -= 3 * window_button_width;

    out.project_menu = {left, top, 42, height};
    out.divider_1 = left + 50;
    render::Rect* buttons[] = {&out.return_to_start, &out.play,      &out.record,
                               &out.loop,            &out.metronome, &out.count_in};
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        *buttons[i] = {left + 59 + button_step * static_cast<float>(i), top, button, height};
    out.divider_2 = out.count_in.right() + 8;
    out.position = {out.divider_2 + 9, top, 104, height};
    // The typed-value field, while open, has a width of its own.
    float tempo_width = bar.tempo.edit ? 64 : widths[width::tempo_number] + 8 + 4 + widths[width::tempo_unit] + 8;
    out.tempo = after(out.position, 4, tempo_width, top);
    out.tap_tempo = after(out.tempo, 4, button, top);
    out.time_signature = after(out.tap_tempo, 4, widths[width::time_signature] + 28, top);
    out.divider_3 = out.time_signature.right() + 8;
    out.undo = {out.divider_3 + 9, top, button, height};
    out.redo = {out.undo.x + button_step, top, button, height};

    if (panels.technical_details) {
        std::array<render::Rect, 3> readouts;
        for (std::size_t i = readouts.size(); i-- > 0;) {
            float readout = widths[width::load + i] + 8;
            right -= readout;
            readouts[i] = {right, top, readout, height};
            right -= 4;
        }
        out.readouts = readouts;
    }

    bool has_keys = model.shortcut_labels && !model.shortcut_labels->keys_for("view.palette").empty();
    float commands_width = widths[width::commands_label] + 30 + 8 + 8;
    commands_width += has_keys ? widths[width::palette_keys] + 0.5f : -8.0f;
    out.commands = {right - commands_width, top, commands_width, height};

    // The name box hugs the commands button and shrinks rather than cover
    // the redo button.
    float name_width = widths[width::project_name];
    if (bar.rename) name_width = std::max(name_width, bar.rename_width) + 1;
    float wanted = std::clamp(name_width + 16, 40.0f, 192.0f);
    float room = std::max(out.commands.x - 8 - out.redo.right() - 4, 0.0f);
    out.project_name = {std::max(out.commands.x - 8 - wanted, out.redo.x + button_step), top, std::min(wanted, room),
                        height};
    return out;
}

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

void commit_project_name(views::TransportBar& bar, std::vector<studio::Action>& actions) {
    if (!bar.rename) return;
    std::string text = std::move(bar.rename->text);
    bar.rename.reset();
    std::optional<std::string> name = model::trim_name(text);
    if (!name) return;
    actions.push_back(studio::Action{studio::Action::Edit{command::edit::RenameProject{std::move(*name)}}});
}

void push_tempo_result(widgets::ValueEvent event, std::optional<model::ObjectId> target,
                       const model::ProjectRecord& project, std::vector<studio::Action>& actions, double tempo) {
    using studio::Action;
    using studio::GestureStep;
    bool valid = std::isfinite(tempo) && tempo >= 20 && tempo <= 400;
    auto edit = [&]() -> command::EditCommand {
        if (target && tempo_map::find_change(project.tempo_map, *target))
            return command::edit::SetTempoChange{*target, tempo};
        return command::edit::SetTempo{tempo};
    };
    auto gesture = [&](GestureStep step) { actions.push_back(Action{Action::Gesture{std::move(step)}}); };
    switch (event) {
    case widgets::ValueEvent::None: break;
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

std::string load_text(const localization::Localizer& localizer, float load) {
    double percent = std::isfinite(load) && load > 0 ? 100.0 * load : 0;
    if (percent > 0 && percent < 0.5) return localization::format_message(localizer, "transport-load-under-one");
    return localization::format_message(localizer, "transport-load-percent", {{"percent", std::round(percent)}});
}

}  // namespace morvalet::views
