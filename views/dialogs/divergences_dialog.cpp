/*
 * Draws and drives the dialog of divergences, one 104 px row each with a keep and a bring-back
 * button. Every call reads the rows afresh through `rows`, and draw and pointer settle the button
 * states, the selection and the list sizes to that count first. Rows are laid out from the dialog
 * rectangle: the list starts 45 px below its top and a row sits at its index times 104, less the
 * scroll offset. Draw measures the button widths and keeps them, so pointer and hover_help
 * hit-test the boxes of the last drawn frame.
 */
#include "views/dialogs/divergences_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/dialogs/dialog_scroll.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace divergences_dialog {

// Fits the subject at 8, two caption lines at 28 and 44, the buttons from 66 to 94 and the divider
// on the last pixel.
constexpr float row_height = 104;

// Pushes one command naming the divergence by id; pointer returns right after it, so one event
// settles at most one row.
void settle_command(views::Actions& actions, std::string_view id, std::uint64_t divergence) {
    actions.push_back(studio::Action{studio::Action::CommandWithArgument{
        std::string(id), studio::CommandArgument{studio::CommandArgument::Divergence{divergence}}}});
}

}  // namespace divergences_dialog

render::Rect DivergencesDialog::place(render::Rect content) {
    // Sized from the count at open, not the current one, so the dialog keeps its height as rows
    // settle; seven rows cap at four, 95 + 416 = 511, and none gives 139 for the empty notice.
    const float height =
        rows_at_open == 0 ? 139 : 95 + divergences_dialog::row_height * static_cast<float>(std::min<std::size_t>(rows_at_open, 4));
    return place_dialog(content, 576, height);
}

render::Rect DivergencesDialog::list_area(render::Rect dialog) {
    // Takes 45 px for the header and 42 + 8 below for the note and a gap, so the list is the
    // height less 95: 416 in a 511-high dialog, exactly four rows.
    return {dialog.x, dialog.y + 45, dialog.width, std::max(0.0f, std::max(0.0f, dialog.height - 87) - 8)};
}

float DivergencesDialog::row_top(render::Rect dialog, std::size_t row) const {
    // Screen y of a row's top; with offset 100, row 2 starts at the dialog's y + 153.
    return dialog.y + 45 + divergences_dialog::row_height * static_cast<float>(row) - list.offset;
}

render::Rect DivergencesDialog::keep_box(render::Rect dialog, std::size_t row) const {
    return {dialog.x + 12, row_top(dialog, row) + 66, keep_width, 28};
}

render::Rect DivergencesDialog::bring_back_box(render::Rect dialog, std::size_t row) const {
    return {dialog.x + 12 + keep_width + 8, row_top(dialog, row) + 66, bring_back_width, 28};
}

void DivergencesDialog::settle(std::size_t count, render::Rect dialog) {
    // Resizing keeps the leading states, so a button state follows its row index, not its id, when
    // earlier rows leave.
    row_buttons.resize(count);
    if (count == 0) selected.reset();
    else if (selected) selected = std::min(*selected, count - 1);
    // Refreshing content and visible before limit_scroll pulls the offset back as rows leave;
    // three rows (312 px) in a 416 list bring any offset to 0.
    list.content = divergences_dialog::row_height * static_cast<float>(count);
    list.visible = list_area(dialog).height;
    limit_scroll(list);
}

void DivergencesDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const float body = body_size(theme);
    const float caption = caption_size(theme);
    const std::vector<studio::DivergenceRow> listed = rows ? rows(model) : std::vector<studio::DivergenceRow>{};
    settle(listed.size(), rect);
    draw_dialog_frame(painter, theme, rect, words(model, "divergences-title"), close.hovered, close.pressed, true);
    if (listed.empty())
        painter.draw_text(words(model, "divergences-none"), {rect.x + 13, rect.y + 53, rect.width - 26, 18},
                          render::TextStyle::Ui, theme.text_tertiary, body);

    const std::string keep_label = words(model, "divergence-keep");
    const std::string bring_back_label = words(model, "divergence-bring-back");
    // Stored for keep_box and bring_back_box, which pointer and hover_help call without measuring.
    keep_width = dialog_button_width(painter, theme, keep_label);
    bring_back_width = dialog_button_width(painter, theme, bring_back_label);
    const render::Rect area = list_area(rect);
    const float line_width = std::max(0.0f, rect.width - 32);
    {
        render::ClipScope clip(painter, area);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const float top = row_top(rect, i);
            // Rows wholly above or below the list are skipped; partly shown ones are cut by the
            // list clip.
            if (top + divergences_dialog::row_height <= area.y || top >= area.bottom()) continue;
            const studio::DivergenceRow& row = listed[i];
            if (selected == i)
                painter.fill_rect({rect.x + 5, top + 1, rect.width - 18, 102}, theme.surface_hover, theme.radius_control);
            {
                render::ClipScope lines(painter, {rect.x + 12, top, line_width, divergences_dialog::row_height});
                painter.draw_text(row.subject, {rect.x + 12, top + 8, line_width + 400, 18}, render::TextStyle::Ui,
                                  theme.text_primary, body);
                painter.draw_text(row.kept, {rect.x + 12, top + 28, line_width + 400, 14}, render::TextStyle::Ui,
                                  theme.text_secondary, caption);
                painter.draw_text(row.other, {rect.x + 12, top + 44, line_width + 400, 14}, render::TextStyle::Ui,
                                  theme.text_tertiary, caption);
            }
            const auto& [keep, bring_back] = row_buttons[i];
            draw_dialog_button(painter, theme, keep_box(rect, i), keep_label, keep.hovered, keep.pressed, true, true);
            // Bring-back is drawn with can_bring_back as its last flag; pointer and hover_help
            // check the same field before acting or showing a hand.
            draw_dialog_button(painter, theme, bring_back_box(rect, i), bring_back_label, bring_back.hovered,
                               bring_back.pressed, false, row.can_bring_back);
            if (i + 1 < listed.size())
                painter.fill_rect({rect.x + 12, top + divergences_dialog::row_height - 1, line_width, 1},
                                  theme.border_subtle, 0);
        }
    }
    draw_dialog_scroll_thumb(painter, theme, list, scroll_bar_strip(rect, area.y, area.height));
    painter.draw_text(words(model, "divergences-note"), {rect.x + 13, rect.bottom() - 45, rect.width - 26, 44},
                      render::TextStyle::Ui, theme.text_tertiary, caption);
}

void DivergencesDialog::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                                views::Actions& actions) {
    const std::vector<studio::DivergenceRow> listed = rows ? rows(model) : std::vector<studio::DivergenceRow>{};
    settle(listed.size(), rect);
    if (widgets::button_pointer(close, event, close_corner(rect))) {
        close_dialog(actions);
        return;
    }
    const render::Rect area = list_area(rect);
    // The scroll area sees the event first, so a wheel step or a thumb drag moves the offset
    // before the buttons are hit-tested against it.
    widgets::scroll_area_pointer(list, event, area, scroll_bar_strip(rect, area.y, area.height));

    const bool in_list = render::Rect::contains(area, event.x, event.y);
    if (event.kind == views::PointerKind::Press && !in_list) {
        // A press outside the list resets every row's button state, so no hidden button stays
        // armed.
        for (auto& buttons : row_buttons) buttons = {};
    } else {
        views::PointerEvent seen = event;
        // Buttons scrolled out of the list are not there to be clicked.
        if (!in_list) seen.x = seen.y = -1e9f;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            auto& [keep, bring_back] = row_buttons[i];
            if (widgets::button_pointer(keep, seen, keep_box(rect, i))) {
                divergences_dialog::settle_command(actions, "divergence.keep", listed[i].id);
                return;
            }
            // button_pointer runs before the can_bring_back check, so a disabled button still
            // tracks hover and press but never sends its command.
            if (widgets::button_pointer(bring_back, seen, bring_back_box(rect, i)) && listed[i].can_bring_back) {
                divergences_dialog::settle_command(actions, "divergence.bring-back", listed[i].id);
                return;
            }
        }
    }

    switch (event.kind) {
        case views::PointerKind::Move: {
            selected.reset();
            // The x range stops 12 px short of the right edge, leaving the scroll strip out of row
            // selection.
            if (in_list && event.x >= rect.x + 4 && event.x < rect.right() - 12) {
                // At offset 100, a pointer 20 px into the list gives floor(120 / 104), row 1.
                const float index = std::floor((event.y - (rect.y + 45) + list.offset) / divergences_dialog::row_height);
                if (index >= 0 && index < static_cast<float>(listed.size())) selected = static_cast<std::size_t>(index);
            }
            break;
        }
        case views::PointerKind::Leave: selected.reset(); break;
        case views::PointerKind::Press:
            if (!render::Rect::contains(rect, event.x, event.y)) close_dialog(actions);
            break;
        default: break;
    }
}

bool DivergencesDialog::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    const std::vector<studio::DivergenceRow> listed = rows ? rows(model) : std::vector<studio::DivergenceRow>{};
    const std::size_t count = listed.size();
    // key does not call settle, so it clamps the selection here against the rows just read.
    if (count == 0) selected.reset();
    else if (selected) selected = std::min(*selected, count - 1);
    switch (event.key) {
        case views::Key::ArrowUp:
            // With nothing selected, up picks the last row and down the first; both stop at the
            // ends.
            if (count > 0) selected = selected ? (*selected > 0 ? *selected - 1 : 0) : count - 1;
            break;
        case views::Key::ArrowDown:
            if (count > 0) selected = selected ? std::min(*selected + 1, count - 1) : 0;
            break;
        case views::Key::Enter:
            // Enter sends the same command as the selected row's keep button.
            if (selected) divergences_dialog::settle_command(actions, "divergence.keep", listed[*selected].id);
            break;
        case views::Key::Escape: close_dialog(actions); break;
        default: break;
    }
    // Runs after every key, Escape included; row 6 in a 416 list scrolls to 6 · 104 + 104 − 416 =
    // 312.
    if (selected)
        scroll_into_view(list, divergences_dialog::row_height * static_cast<float>(*selected),
                         divergences_dialog::row_height);
    return true;
}

views::HoverHelp DivergencesDialog::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    const std::vector<studio::DivergenceRow> listed = rows ? rows(model) : std::vector<studio::DivergenceRow>{};
    // A hand shows over the close corner, or inside the list over a keep box or over a bring-back
    // box whose row can be brought back, matching what pointer acts on.
    bool clickable = render::Rect::contains(close_corner(rect), x, y);
    if (render::Rect::contains(list_area(rect), x, y))
        for (std::size_t i = 0; i < listed.size(); ++i)
            clickable = clickable || render::Rect::contains(keep_box(rect, i), x, y) ||
                        (listed[i].can_bring_back && render::Rect::contains(bring_back_box(rect, i), x, y));
    if (clickable) help.pointer = views::PointerShape::Hand;
    return help;
}

}  // namespace morvalet::dialogs
