#include "application/shell/fixed_views.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "model/tempo_map.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/interface/view.hpp"
#include "widgets/text_field.hpp"
#include "widgets/value.hpp"

namespace morvalet::shell {

namespace fixed_views {

std::string text_of(const views::ViewModel& model, std::string_view id) {
    if (!model.localizer) return std::string(id);
    return localization::format_message(*model.localizer, id);
}

// "bar.beat.sixteenth" from 1, in the song's bar length; beats alone
// without a song.
std::string position_text(const views::ViewModel& model) {
    const double beats = std::isfinite(model.playback.position) ? std::max(0.0, model.playback.position) : 0.0;
    const int per_bar = model.project ? std::max<int>(1, model.project->time_signature.beats_per_bar) : 4;
    const auto whole = static_cast<long long>(std::floor(beats));
    const long long bar = whole / per_bar + 1;
    const long long beat = whole % per_bar + 1;
    const auto sixteenth = static_cast<int>(std::floor((beats - static_cast<double>(whole)) * 4)) + 1;
    return fmt::format("{}.{}.{}", bar, beat, sixteenth);
}

double tempo_now(const views::ViewModel& model) {
    if (!model.project) return 120;
    const double beats = std::isfinite(model.playback.position) ? std::clamp(model.playback.position, 0.0, 1e12) : 0.0;
    return tempo_map::tempo_at(model.project->tempo_map, rational::exact(std::llround(beats * 960), 960));
}

struct TopBarButton {
    render::Rect views::TransportLayout::*box;
    const render::Icon* icon;
    std::string_view command;
    std::string_view help;
};

const TopBarButton top_bar_buttons[] = {
    {&views::TransportLayout::return_to_start, &render::icons::transport_to_start, "transport.home",
     "transport-return-to-start"},
    {&views::TransportLayout::play, &render::icons::transport_play, "transport.toggle", "transport-play"},
    {&views::TransportLayout::record, &render::icons::transport_record, "transport.record", "transport-record"},
    {&views::TransportLayout::loop, &render::icons::repeat, "transport.loop", "transport-loop"},
    {&views::TransportLayout::metronome, &render::icons::metronome, "transport.metronome", "transport-metronome"},
    {&views::TransportLayout::count_in, &render::icons::timer, "transport.count-in", "command-transport-count-in"},
    {&views::TransportLayout::undo, &render::icons::undo, "edit.undo", "command-edit-undo"},
    {&views::TransportLayout::redo, &render::icons::redo, "edit.redo", "command-edit-redo"},
    {&views::TransportLayout::commands, &render::icons::search, "view.palette", "command-view-palette"},
};

}  // namespace fixed_views

void PlaceholderView::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    painter.fill_rect(rect, theme.surface_panel, 0);
    const std::string text = fixed_views::text_of(model, message_id);
    const float size = theme.text_body > 0 ? theme.text_body : 13;
    const float width = render::text::measure(painter, text, render::TextStyle::Ui, size).width;
    painter.draw_text(text, {rect.x + (rect.width - width) / 2, rect.y + rect.height / 2 - size, width + 1, size * 2},
                      render::TextStyle::Ui, theme.text_tertiary, size);
}

void TopBarView::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    painter.fill_rect(rect, theme.surface_panel, 0);
    painter.fill_rect({rect.x, rect.bottom() - 1, rect.width, 1}, theme.border_panel, 0);
    const views::TransportLayout placed = transport::layout(bar, model, model.panels, rect);
    const transport::IconButtonColors colours{theme.text_secondary, theme.text_primary};
    for (const auto& button : fixed_views::top_bar_buttons) {
        const render::Rect box = placed.*(button.box);
        const render::Icon* icon = button.icon;
        bool on = false;
        if (button.box == &views::TransportLayout::play && model.playback.playing) icon = &render::icons::transport_stop;
        if (button.box == &views::TransportLayout::record) on = model.playback.recording;
        if (button.box == &views::TransportLayout::loop) on = model.project && model.project->loop_enabled;
        if (button.box == &views::TransportLayout::metronome) on = model.project && model.project->metronome;
        transport::IconButtonState state;
        state.pressed = pressed == box;
        transport::draw_icon_button(painter, theme, box, *icon, state, on, 16, colours);
    }
    for (const float x : {placed.divider_1, placed.divider_2, placed.divider_3})
        painter.fill_rect({x, rect.y + 8, 1, rect.height - 17}, theme.border_subtle, 0);
    const float size = theme.text_body > 0 ? theme.text_body : 13;
    painter.fill_rect(placed.position, theme.surface_raised, theme.radius_control);
    painter.draw_text(fixed_views::position_text(model), {placed.position.x + 8, placed.position.y,
                                                          placed.position.width - 16, placed.position.height},
                      render::TextStyle::Mono, theme.text_primary, size);
    painter.draw_text(fmt::format("{:.0f} BPM", fixed_views::tempo_now(model)),
                      {placed.tempo.x + 4, placed.tempo.y, placed.tempo.width - 4, placed.tempo.height},
                      render::TextStyle::Ui, theme.text_primary, size);
    if (bar.rename) {
        bar.rename_width = render::text::measure(painter, bar.rename->text, render::TextStyle::Ui, size).width;
        widgets::text_field::draw_framed(*bar.rename, painter, theme, placed.project_name, render::TextStyle::Ui);
    } else if (model.project) {
        bar.widths[views::transport_width::project_name] =
            render::text::measure(painter, model.project->name, render::TextStyle::Ui, size).width;
        painter.draw_text(model.project->name, {placed.project_name.x + 8, placed.project_name.y,
                                                placed.project_name.width - 16, placed.project_name.height},
                          render::TextStyle::Ui, theme.text_primary, size);
    }
}

void TopBarView::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                         views::Actions& actions) {
    const views::TransportLayout placed = transport::layout(bar, model, model.panels, rect);
    // The tempo follows a drag that began on it, wherever the pointer goes.
    const bool tempo_dragged = bar.tempo.drag != widgets::DragState::Idle;
    if (model.project && (tempo_dragged || (event.kind == views::PointerKind::Press &&
                                            render::Rect::contains(placed.tempo, event.x, event.y)))) {
        if (!tempo_dragged) bar.tempo.value = fixed_views::tempo_now(model);
        const auto [result, inside] = widgets::value::drag(bar.tempo, event, placed.tempo, true);
        transport::push_tempo_result(result, bar.tempo_change, *model.project, actions, bar.tempo.value);
        return;
    }
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(placed.project_name, event.x, event.y))
        transport::commit_project_name(bar, actions);
    if (event.kind == views::PointerKind::Press && event.clicks >= 2 && model.project && !bar.rename &&
        render::Rect::contains(placed.project_name, event.x, event.y)) {
        // The whole name selected, so typing replaces it.
        widgets::TextField field;
        field.text = model.project->name;
        field.caret = field.text.size();
        field.anchor = 0;
        field.focused = true;
        bar.rename = std::move(field);
        return;
    }
    if (event.kind == views::PointerKind::Press) {
        pressed.reset();
        for (const auto& button : fixed_views::top_bar_buttons)
            if (render::Rect::contains(placed.*(button.box), event.x, event.y)) pressed = placed.*(button.box);
        return;
    }
    if (event.kind != views::PointerKind::Release || !pressed) return;
    // A button acts when the release comes back over the button pressed.
    for (const auto& button : fixed_views::top_bar_buttons)
        if (placed.*(button.box) == *pressed && render::Rect::contains(*pressed, event.x, event.y))
            actions.push_back(studio::Action{studio::Action::Command{std::string(button.command)}});
    pressed.reset();
}

bool TopBarView::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    if (!bar.rename) return false;
    switch (widgets::text_field::key(*bar.rename, event, clipboard)) {
        case widgets::TextFieldResult::Submit: transport::commit_project_name(bar, actions); break;
        case widgets::TextFieldResult::Cancel: bar.rename.reset(); break;
        default: break;
    }
    return true;
}

void TopBarNameField::text_input(const views::TextInput& input) {
    if (top_bar_.bar.rename) widgets::text_field::ime_input(*top_bar_.bar.rename, input);
}

views::HoverHelp TopBarView::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    const views::TransportLayout placed = transport::layout(bar, model, model.panels, rect);
    for (const auto& button : fixed_views::top_bar_buttons) {
        const render::Rect box = placed.*(button.box);
        if (!render::Rect::contains(box, x, y)) continue;
        views::HoverHelp help;
        help.title = fixed_views::text_of(model, button.help);
        help.anchor = box;
        help.pointer = views::PointerShape::Hand;
        if (model.shortcut_labels) help.keys = model.shortcut_labels->keys_for(button.command);
        return help;
    }
    return {};
}

void TopBarView::drag_ended(const views::ViewModel&, views::Actions&) {
    pressed.reset();
    // The tempo goes back to where the drag took it from.
    if (bar.tempo.drag != widgets::DragState::Idle) {
        bar.tempo.value = bar.tempo.press_value;
        bar.tempo.drag = widgets::DragState::Idle;
    }
}

void TopBarView::hover_changed(bool hovered, views::Actions& actions) {
    if (!hovered) transport::commit_project_name(bar, actions);
}

}  // namespace morvalet::shell
