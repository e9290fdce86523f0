/*
 * Draws and runs the plain dialog shown for a dialog kind that has no view of its own: a raised
 * box with the localized title and a not-built message. A press outside it or Escape pushes an
 * overlay action with no overlay, which closes it; other keys are left unclaimed. The helpers fall
 * back to the message id when the model has no localizer.
 */
#include "application/shell/placeholder_overlays.hpp"

#include <algorithm>

#include "localization/localizer.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/command_argument.hpp"
#include "views/view_model/view_model.hpp"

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
    // A row marked missing pushes nothing. Otherwise its folder is opened through a command that
    // carries the path as its argument.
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
    // Returning false leaves every other key unclaimed by the dialog.
    if (event.key != views::Key::Escape) return false;
    placeholder_overlays::close_dialog(actions);
    return true;
}

render::Rect PlainDialog::place(render::Rect content) {
    // The box is at most 420 by 120 and keeps 16 on each side. It is centred across and placed a
    // third of the free height down, so a 1600 by 1000 content gives a box at x 590, y about 293.
    const float width = std::min(420.0f, std::max(0.0f, content.width - 32));
    const float height = std::min(120.0f, std::max(0.0f, content.height - 32));
    return {content.x + (content.width - width) / 2, content.y + (content.height - height) / 3, width, height};
}

}  // namespace morvalet::shell
