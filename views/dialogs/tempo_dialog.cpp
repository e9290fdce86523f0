/*
 * Implements the tempo dialog: a frame, an explanation, a framed text field, an optional refusal
 * line and a Keep button. Pointer, key and IME input are routed to these parts, and an accepted
 * tempo becomes one edit whose kind follows the target's variant alternative. `keep_width` is
 * measured in draw and read by keep_box, so hit tests use the width from the last draw, or 52
 * before the first one. `refused` is set by a failed apply and cleared when the text changes or
 * IME input arrives.
 */
#include "views/dialogs/tempo_dialog.hpp"

#include <utility>

#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/value.hpp"

namespace morvalet::dialogs {

namespace tempo_dialog {

bool for_recordings(const TempoTarget& target) {
    return std::holds_alternative<studio::TempoDialogData::Recordings>(target);
}

// Recordings give a recording-setting edit for all of their clips, a new change gives an add at
// its position, and any other target is read as an existing change to be set.
command::EditCommand edit_for(const TempoTarget& target, double tempo) {
    if (const auto* recordings = std::get_if<studio::TempoDialogData::Recordings>(&target))
        return command::edit::SetRecordingSetting{recordings->clips, command::edit::recording::Tempo{tempo}};
    if (const auto* added = std::get_if<studio::TempoDialogData::NewChange>(&target))
        return command::edit::AddTempoChange{added->position, tempo};
    return command::edit::SetTempoChange{std::get<studio::TempoDialogData::Change>(target).change, tempo};
}

}  // namespace tempo_dialog

TempoDialog::TempoDialog(TempoTarget target_, double tempo)
    : text(selected_text_field(studio::tempo_text(tempo))), target(std::move(target_)) {}

TempoDialog tempo_dialog_for_clips(std::vector<model::ObjectId> clips, double tempo) {
    return TempoDialog(studio::TempoDialogData::Recordings{std::move(clips)}, tempo);
}

// A 448 by 191 box; in 1000 by 700 content the tests expect it at x 276, y 80.
render::Rect TempoDialog::place(render::Rect content) { return place_dialog(content, 448, 191); }

// The field is inset 13 px on each side and spans y + 81 to y + 109, which leaves the band from y
// + 115 for the refusal line.
render::Rect TempoDialog::field_box(render::Rect dialog) {
    return {dialog.x + 13, dialog.y + 81, dialog.width - 26, 28};
}

// Keep is right-aligned 13 px from the edge and 37 px above the bottom, using the width measured
// in the last draw.
render::Rect TempoDialog::keep_box(render::Rect dialog) const {
    return {dialog.right() - 13 - keep_width, dialog.bottom() - 37, keep_width, 28};
}

void TempoDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const bool recordings = tempo_dialog::for_recordings(target);
    draw_dialog_frame(painter, theme, rect, words(model, recordings ? "recording-tempo-title" : "tempo-change-title"),
                      corner.hovered, corner.pressed, true);
    painter.draw_text(words(model, recordings ? "recording-tempo-explanation" : "tempo-change-explanation"),
                      {rect.x + 13, rect.y + 51, rect.width - 26, 18}, render::TextStyle::Ui, theme.text_secondary,
                      body_size(theme));
    widgets::text_field::draw_framed(text, painter, theme, field_box(rect), render::TextStyle::Mono);
    if (refused)
        painter.draw_text(words(model, "recording-tempo-refused"), {rect.x + 13, rect.y + 115, rect.width - 26, 18},
                          render::TextStyle::Ui, theme.warning, caption_size(theme));
    const std::string label = words(model, "recording-tempo-keep");
    // The label is measured before keep_box is called, so the drawn button and the later hit tests
    // agree once a draw has run.
    keep_width = dialog_button_width(painter, theme, label);
    draw_dialog_button(painter, theme, keep_box(rect), label, keep.hovered, keep.pressed, true, true);
}

void TempoDialog::apply(views::Actions& actions) {
    // Only text that parses within 20 to 400 is accepted, both ends included (the tests accept 20
    // and 400 and refuse 19.99 and 400.01).
    const std::optional<double> tempo = widgets::value::parse(20, 400, text.text);
    if (!tempo) {
        refused = true;
        return;
    }
    // The edit is pushed before the close, and callers and tests rely on that order.
    actions.push_back(studio::Action{studio::Action::Edit{tempo_dialog::edit_for(target, *tempo)}});
    close_dialog(actions);
}

void TempoDialog::pointer(const views::ViewModel&, const views::PointerEvent& event, render::Rect rect,
                          views::Actions& actions) {
    // The close corner is checked first and Keep second. A press outside the dialog dismisses it,
    // while other presses inside do nothing.
    if (widgets::button_pointer(corner, event, close_corner(rect))) {
        close_dialog(actions);
        return;
    }
    if (widgets::button_pointer(keep, event, keep_box(rect))) {
        apply(actions);
        return;
    }
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y))
        close_dialog(actions);
}

bool TempoDialog::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    if (event.key == views::Key::Escape) {
        close_dialog(actions);
        return true;
    }
    // The text is compared before and after, so caret moves or selection changes that leave the
    // text alone keep the refusal line.
    const std::string before = text.text;
    const widgets::TextFieldResult result = widgets::text_field::key(text, event, clipboard);
    if (text.text != before) refused = false;
    if (result == widgets::TextFieldResult::Submit) apply(actions);
    // Every key is consumed, so none reaches the views behind the dialog while it is open.
    return true;
}

bool TempoDialog::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    widgets::text_field::ime_input(text, input);
    // IME input clears the refusal even when it leaves the text as it was.
    refused = false;
    return true;
}

views::HoverHelp TempoDialog::hover_help(const views::ViewModel&, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    if (render::Rect::contains(field_box(rect), x, y))
        help.pointer = views::PointerShape::Text;
    else if (render::Rect::contains(keep_box(rect), x, y) || render::Rect::contains(close_corner(rect), x, y))
        help.pointer = views::PointerShape::Hand;
    return help;
}

}  // namespace morvalet::dialogs
