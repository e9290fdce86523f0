/*
 * Edits the project's one-line note through a text field that opens with the current note
 * selected. Keep writes the trimmed text as a WriteNote edit, and Clear writes no note; each write
 * also closes the dialog. draw() measures and stores both button widths, and keep_box() and
 * clear_box() place the buttons from them. Pointer and hover tests therefore use whatever the last
 * draw measured, starting from 52 and 122.
 */
#include "views/dialogs/note_dialog.hpp"

#include <utility>

#include "base/text.hpp"
#include "model/records.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace note_dialog {

// False when no project is open, when it has no note, or when the note is the empty string; only
// then is Clear inactive.
bool has_note(const views::ViewModel& model) {
    return model.project && model.project->note && !model.project->note->empty();
}

// The edit is pushed before the close; an empty optional removes the note.
void push_note(views::Actions& actions, std::optional<std::string> note) {
    actions.push_back(studio::Action{studio::Action::Edit{command::edit::WriteNote{std::move(note)}}});
    close_dialog(actions);
}

}  // namespace note_dialog

NoteDialog::NoteDialog(std::string note) : text(selected_text_field(std::move(note))) {}

render::Rect NoteDialog::place(render::Rect content) { return place_dialog(content, 448, 171); }

render::Rect NoteDialog::field_box(render::Rect dialog) { return {dialog.x + 13, dialog.y + 81, dialog.width - 26, 28}; }

render::Rect NoteDialog::keep_box(render::Rect dialog) const {
    // Right-aligned 13 from the right edge and 9 above the bottom: for {276, 80, 448, 171} with
    // width 52 this gives {659, 214, 52, 28}.
    return {dialog.right() - 13 - keep_width, dialog.bottom() - 37, keep_width, 28};
}

render::Rect NoteDialog::clear_box(render::Rect dialog) const {
    // Sits left of Keep with a gap of 8, so it shifts whenever Keep's measured width changes.
    return {dialog.right() - 13 - keep_width - 8 - clear_width, dialog.bottom() - 37, clear_width, 28};
}

void NoteDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    draw_dialog_frame(painter, theme, rect, words(model, "note-title"), corner.hovered, corner.pressed, true);
    painter.draw_text(words(model, "note-explanation"), {rect.x + 13, rect.y + 51, rect.width - 26, 18},
                      render::TextStyle::Ui, theme.text_secondary, body_size(theme));
    widgets::text_field::draw_framed(text, painter, theme, field_box(rect), render::TextStyle::Ui);
    const std::string keep_label = words(model, "note-keep");
    const std::string clear_label = words(model, "note-clear");
    // Measured on every draw, so the boxes follow the localized labels.
    keep_width = dialog_button_width(painter, theme, keep_label);
    clear_width = dialog_button_width(painter, theme, clear_label);
    draw_dialog_button(painter, theme, keep_box(rect), keep_label, keep.hovered, keep.pressed, true, true);
    draw_dialog_button(painter, theme, clear_box(rect), clear_label, clear.hovered, clear.pressed, false,
                       note_dialog::has_note(model));
}

void NoteDialog::write(views::Actions& actions) const {
    // Nothing or only white space becomes std::nullopt and removes the note, just as Clear does.
    const std::string_view kept = base::trim_white_space(text.text);
    note_dialog::push_note(actions, kept.empty() ? std::nullopt : std::optional<std::string>(kept));
}

void NoteDialog::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                         views::Actions& actions) {
    if (widgets::button_pointer(corner, event, close_corner(rect))) {
        close_dialog(actions);
        return;
    }
    if (widgets::button_pointer(keep, event, keep_box(rect))) {
        write(actions);
        return;
    }
    const bool clearable = note_dialog::has_note(model);
    // Without a note, presses skip Clear, so it can never start a click. Moves and releases still
    // reach it and keep its hover and press state current, and the clearable check also guards the
    // release.
    if (clearable || event.kind != views::PointerKind::Press) {
        if (widgets::button_pointer(clear, event, clear_box(rect)) && clearable) {
            note_dialog::push_note(actions, std::nullopt);
            return;
        }
    }
    // Only a press outside the frame closes. The checks above return first, so a press on a
    // control never gets here.
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y))
        close_dialog(actions);
}

bool NoteDialog::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    if (event.key == views::Key::Escape) {
        close_dialog(actions);
        return true;
    }
    // Every key is consumed; Enter submits from the field and writes just as Keep does.
    if (widgets::text_field::key(text, event, clipboard) == widgets::TextFieldResult::Submit) write(actions);
    return true;
}

bool NoteDialog::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    widgets::text_field::ime_input(text, input);
    return true;
}

views::HoverHelp NoteDialog::hover_help(const views::ViewModel&, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    // The field shows a text cursor and the buttons and close corner a hand; anywhere else keeps
    // the default shape.
    if (render::Rect::contains(field_box(rect), x, y))
        help.pointer = views::PointerShape::Text;
    else if (render::Rect::contains(keep_box(rect), x, y) || render::Rect::contains(clear_box(rect), x, y) ||
             render::Rect::contains(close_corner(rect), x, y))
        help.pointer = views::PointerShape::Hand;
    return help;
}

}  // namespace morvalet::dialogs
