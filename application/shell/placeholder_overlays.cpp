#include "application/shell/placeholder_overlays.hpp"

#include <algorithm>

#include "application/studio/action.hpp"
#include "application/studio/command_argument.hpp"
#include "application/studio/view_model.hpp"
#include "localization/localizer.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"

namespace morvalet::shell {

namespace placeholder_overlays {

std::string words(const views::ViewModel& model, std::string_view id) {
    return model.localizer ? localization::format_message(*model.localizer, id) : std::string(id);
}

float body_size(const render::Theme& theme) { return theme.text_body > 0 ? theme.text_body : 13; }

void close_dialog(views::Actions& actions) {
    actions.push_back(studio::Action{studio::Action::Overlay{std::nullopt}});
}

void command(views::Actions& actions, std::string_view id) {
    actions.push_back(studio::Action{studio::Action::Command{std::string(id)}});
}

void open_row(views::Actions& actions, const studio::RecentProjectRow& row) {
    if (row.missing) return;
    actions.push_back(studio::Action{studio::Action::CommandWithArgument{
        "project.open-folder", studio::CommandArgument{studio::CommandArgument::ProjectFolder{row.path}}}});
}

}  // namespace placeholder_overlays

void PlainDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const float size = placeholder_overlays::body_size(theme);
    painter.fill_rect(rect, theme.surface_raised, theme.radius_overlay);
    painter.draw_text(placeholder_overlays::words(model, title_id), {rect.x + 20, rect.y + 16, rect.width - 40, 24},
                      render::TextStyle::Ui, theme.text_primary, size);
    painter.draw_text(placeholder_overlays::words(model, "view-not-built"),
                      {rect.x + 20, rect.y + 48, rect.width - 40, 24}, render::TextStyle::Ui, theme.text_secondary,
                      size);
}

void PlainDialog::pointer(const views::ViewModel&, const views::PointerEvent& event, render::Rect rect,
                          views::Actions& actions) {
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y))
        placeholder_overlays::close_dialog(actions);
}

bool PlainDialog::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    if (event.key != views::Key::Escape) return false;
    placeholder_overlays::close_dialog(actions);
    return true;
}

render::Rect PlainDialog::place(render::Rect content) {
    const float width = std::min(420.0f, std::max(0.0f, content.width - 32));
    const float height = std::min(120.0f, std::max(0.0f, content.height - 32));
    return {content.x + (content.width - width) / 2, content.y + (content.height - height) / 3, width, height};
}

render::Rect PlainStartScreen::new_button(render::Rect window) {
    return {window.x + window.width / 2 - 168, window.y + 96, 160, 32};
}
render::Rect PlainStartScreen::open_button(render::Rect window) {
    return {window.x + window.width / 2 + 8, window.y + 96, 160, 32};
}

void PlainStartScreen::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const float size = placeholder_overlays::body_size(theme);
    painter.fill_rect(rect, theme.surface_window, 0);
    painter.draw_text("Morvalet", {rect.x + rect.width / 2 - 168, rect.y + 40, 336, 40}, render::TextStyle::Display,
                      theme.text_primary, theme.text_heading > 0 ? theme.text_heading : 20);
    const render::Rect created = new_button(rect);
    const render::Rect opened = open_button(rect);
    painter.fill_rect(created, theme.accent, theme.radius_control);
    painter.fill_rect(opened, theme.surface_hover, theme.radius_control);
    painter.draw_text(placeholder_overlays::words(model, "command-project-new"),
                      {created.x + 10, created.y, created.width - 20, created.height}, render::TextStyle::Ui,
                      theme.surface_window, size);
    painter.draw_text(placeholder_overlays::words(model, "command-project-open"),
                      {opened.x + 10, opened.y, opened.width - 20, opened.height}, render::TextStyle::Ui,
                      theme.text_primary, size);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const render::Rect line = row_box(rect, i);
        if (line.bottom() > rect.bottom()) break;
        if (focused == i) painter.fill_rect(line, theme.surface_hover, theme.radius_control);
        painter.draw_text(row.name, {line.x + 8, line.y, 220, line.height}, render::TextStyle::Ui,
                          row.missing ? theme.text_tertiary : theme.text_primary, size);
        painter.draw_text(row.age, {line.x + 236, line.y, 92, line.height}, render::TextStyle::Ui,
                          theme.text_secondary, size);
    }
}

render::Rect PlainStartScreen::row_box(render::Rect window, std::size_t index) {
    return {window.x + window.width / 2 - 168, new_button(window).bottom() + 32 + 28 * static_cast<float>(index), 336,
            24};
}

void PlainStartScreen::replace_recent(std::vector<studio::RecentProjectRow> given) {
    rows = std::move(given);
    if (focused && *focused >= rows.size()) focused.reset();
}

bool PlainStartScreen::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    if (rows.empty()) return false;
    switch (event.key) {
        case views::Key::ArrowDown: focused = focused ? std::min(*focused + 1, rows.size() - 1) : 0; return true;
        case views::Key::ArrowUp: focused = focused && *focused > 0 ? *focused - 1 : 0; return true;
        case views::Key::Enter:
            if (!focused) return false;
            placeholder_overlays::open_row(actions, rows[*focused]);
            return true;
        default: return false;
    }
}

void PlainStartScreen::pointer(const views::ViewModel&, const views::PointerEvent& event, render::Rect rect,
                               views::Actions& actions) {
    if (event.kind != views::PointerKind::Release) return;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (render::Rect::contains(row_box(rect, i), event.x, event.y)) {
            focused = i;
            placeholder_overlays::open_row(actions, rows[i]);
            return;
        }
    if (render::Rect::contains(new_button(rect), event.x, event.y)) placeholder_overlays::command(actions, "project.new");
    if (render::Rect::contains(open_button(rect), event.x, event.y)) placeholder_overlays::command(actions, "project.open");
}

}  // namespace morvalet::shell
