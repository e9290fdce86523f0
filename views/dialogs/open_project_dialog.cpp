/*
 * Shows the projects a `rows` callback lists, as a selectable, scrollable list with inline
 * renaming of one row and six buttons that act on the selected row. A null list, or no callback,
 * means the list is still being read; an empty list means there are none. draw() and pointer()
 * first call settle(), which drops selection and hover indices past the list's end and sizes the
 * scroll area. draw() also measures the button widths that button_box() uses, so pointer and hover
 * hit-testing relies on the last draw. A rename keeps its own field until finish_rename() commits
 * it or a key drops it.
 */
#include "views/dialogs/open_project_dialog.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/text.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/dialogs/dialog_scroll.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace open_project_dialog {

// Each listed project takes 44; an unshrunk 403-high dialog gets a 308-high list area, exactly
// seven rows.
constexpr float row_height = 44;

struct ButtonTexts {
    std::string_view label;
    std::string_view description;
};

// Indexed by Button value, so this order must follow the enum from open to browse.
constexpr ButtonTexts button_texts[] = {
    {"open-project-open", "open-project-open-description"},
    {"open-project-rename", "open-project-rename-description"},
    {"open-project-export", "open-project-export-description"},
    {"open-project-show", "open-project-show-description"},
    {"open-project-delete", "open-project-delete-description"},
    {"open-project-browse", "open-project-browse-description"},
};
// Replaces the remove button's texts while the selected row is deleted.
constexpr ButtonTexts restore_texts{"open-project-restore", "open-project-restore-description"};

std::size_t count(const ProjectRows& listed) { return listed ? listed->size() : 0; }

void folder_command(views::Actions& actions, std::string_view id, const std::filesystem::path& folder) {
    actions.push_back(studio::Action{studio::Action::CommandWithArgument{
        std::string(id), studio::CommandArgument{studio::CommandArgument::ProjectFolder{folder}}}});
}

// Deleted rows and rows with a problem do nothing. For the project open now this only closes the
// dialog; any other row also gets project.open-folder with its folder.
void open_row(const studio::ProjectRow& row, views::Actions& actions) {
    if (row.deleted || row.problem) return;
    close_dialog(actions);
    if (!row.open_now) folder_command(actions, "project.open-folder", row.folder);
}

const ButtonTexts& texts_of(const studio::ProjectRow* chosen, OpenProjectDialog::Button button) {
    if (button == OpenProjectDialog::remove && chosen && chosen->deleted) return restore_texts;
    return button_texts[button];
}

}  // namespace open_project_dialog

// Decimal units: 999 stays "999 bytes", 1500 gives "1.5 KB" and 25,000,000 gives "25 MB". One
// decimal is shown only below 10, and anything larger than that is still counted in TB.
std::string project_size_text(std::uint64_t bytes) {
    if (bytes < 1000) return fmt::format("{} bytes", bytes);
    constexpr std::string_view units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    value /= 1000;
    while (value >= 1000 && unit + 1 < std::size(units)) {
        value /= 1000;
        ++unit;
    }
    return value < 10 ? fmt::format("{:.1f} {}", value, units[unit]) : fmt::format("{:.0f} {}", value, units[unit]);
}

std::string project_duration_text(double seconds) {
    // NaN, infinities and values not above zero count as zero and give "0:00"; fractions of a
    // second are dropped.
    const auto whole = std::isfinite(seconds) && seconds > 0 ? static_cast<std::uint64_t>(std::floor(seconds)) : 0;
    // 3725 seconds gives "1:02:05"; under an hour, 75 gives "1:15" with the minutes unpadded.
    if (whole >= 3600) return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

render::Rect OpenProjectDialog::place(render::Rect content) { return place_dialog(content, 576, 403); }

render::Rect OpenProjectDialog::list_area(render::Rect dialog) {
    // Starts 45 below the top and ends 50 above the bottom, clear of the button row at bottom -
    // 37. Both clamps keep the height at zero rather than negative in a very short dialog.
    return {dialog.x, dialog.y + 45, dialog.width, std::max(0.0f, std::max(0.0f, dialog.height - 87) - 8)};
}

render::Rect OpenProjectDialog::row_box(render::Rect dialog, std::size_t index) const {
    // Rows move with list.offset and can fall outside the list area; draw() skips and clips those.
    return {dialog.x + 4, dialog.y + 45 + open_project_dialog::row_height * static_cast<float>(index) - list.offset,
            dialog.width - 8, open_project_dialog::row_height};
}

render::Rect OpenProjectDialog::rename_box(render::Rect row, float dialog_width) {
    // Never narrower than 120; in a 576-wide dialog the field is 0.6 × 568 = 340.8.
    return {row.x + 2, row.y + 3, std::max(120.0f, 0.6f * (dialog_width - 8)), 22};
}

render::Rect OpenProjectDialog::button_box(render::Rect dialog, Button button) const {
    float right = dialog.right() - 13;
    // Buttons go leftward from the right edge in Button order, each moved by the widths before it
    // plus 8, so open sits rightmost and browse leftmost.
    for (std::size_t i = 0; i < button; ++i) right -= button_widths[i] + 8;
    return {right - button_widths[button], dialog.bottom() - 37, button_widths[button], 28};
}

const studio::ProjectRow* OpenProjectDialog::chosen(const ProjectRows& listed) const {
    // Null when nothing is listed, nothing is selected, or the selection lies past the list's end.
    if (!listed || !selected || *selected >= listed->size()) return nullptr;
    return &(*listed)[*selected];
}

bool OpenProjectDialog::enabled(const ProjectRows& listed, Button button) const {
    const studio::ProjectRow* row = chosen(listed);
    switch (button) {
        case open:
        case rename_button:
        // Open, rename and export need a row that is neither deleted nor has a problem, and show
        // only needs a row that is not deleted. Remove, meaning delete or restore, takes any row
        // except the one open now, and browse needs no row.
        case export_button: return row && !row->deleted && !row->problem;
        case show: return row && !row->deleted;
        case remove: return row && !row->open_now;
        case browse: return true;
    }
    return false;
}

void OpenProjectDialog::settle(const ProjectRows& listed, render::Rect dialog) {
    // The list can shrink between calls, so indices past its end are dropped before they are used.
    if (selected && *selected >= open_project_dialog::count(listed)) selected.reset();
    if (hovered && *hovered >= open_project_dialog::count(listed)) hovered.reset();
    list.content = open_project_dialog::row_height * static_cast<float>(open_project_dialog::count(listed));
    list.visible = list_area(dialog).height;
    // limit_scroll() gets the new content and visible heights, so the offset follows the list's
    // current size.
    limit_scroll(list);
}

void OpenProjectDialog::finish_rename(const ProjectRows& listed, views::Actions& actions) {
    // Does nothing unless a rename is in progress; the state is taken and cleared first, so the
    // rename ends whatever follows.
    if (!rename) return;
    const Rename ended = std::move(*rename);
    rename.reset();
    const std::string name(base::trim_white_space(ended.field.text));
    // An all-space name sends nothing, and so does one equal to the row's present name.
    if (name.empty()) return;
    if (listed && std::ranges::any_of(*listed, [&](const studio::ProjectRow& row) {
            return row.folder == ended.folder && row.name == name;
        }))
        return;
    actions.push_back(studio::Action{studio::Action::CommandWithArgument{
        "project.rename-listed", studio::CommandArgument{studio::CommandArgument::ProjectRename{ended.folder, name}}}});
}

void OpenProjectDialog::run(const ProjectRows& listed, Button button, views::Actions& actions) {
    const studio::ProjectRow* row = chosen(listed);
    // Below, `row` is dereferenced only for buttons whose enabled() rule requires a chosen row;
    // browse never touches it.
    if (!enabled(listed, button)) return;
    switch (button) {
        case open: open_project_dialog::open_row(*row, actions); break;
        case rename_button: {
            // Starts the field on the current name with caret and anchor both at its end, so
            // nothing is selected.
            Rename started{row->folder, {}};
            started.field.text = row->name;
            started.field.caret = started.field.anchor = row->name.size();
            started.field.focused = true;
            rename = std::move(started);
            break;
        }
        case export_button: open_project_dialog::folder_command(actions, "project.export-listed", row->folder); break;
        case show: open_project_dialog::folder_command(actions, "project.show-listed", row->folder); break;
        case remove:
            open_project_dialog::folder_command(actions, row->deleted ? "project.restore-listed" : "project.delete-listed",
                                                row->folder);
            break;
        case browse:
            // The list is closed first, and then project.open-file is issued.
            close_dialog(actions);
            actions.push_back(studio::Action{studio::Action::Command{"project.open-file"}});
            break;
    }
}

void OpenProjectDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const float body = body_size(theme);
    const float caption = caption_size(theme);
    // A missing callback is treated like a list still being read.
    const ProjectRows listed = rows ? rows(model) : ProjectRows{};
    settle(listed, rect);
    draw_dialog_frame(painter, theme, rect, words(model, "open-project-title"), close.hovered, close.pressed, true);

    if (!listed || listed->empty())
        painter.draw_text(words(model, listed ? "open-project-none" : "open-project-reading"),
                          {rect.x + 13, rect.y + 53, rect.width - 26, 18}, render::TextStyle::Ui, theme.text_tertiary,
                          body);
    const render::Rect area = list_area(rect);
    if (listed) {
        render::ClipScope clip(painter, area);
        for (std::size_t i = 0; i < listed->size(); ++i) {
            const render::Rect row = row_box(rect, i);
            // Rows wholly outside the list area are skipped, and the clip trims rows that straddle
            // its edges.
            if (row.bottom() <= area.y || row.y >= area.bottom()) continue;
            const studio::ProjectRow& project = (*listed)[i];
            if (selected == i) painter.fill_rect(row, theme.surface_active, theme.radius_control);
            else if (hovered == i) painter.fill_rect(row, theme.surface_hover, theme.radius_control);
            const std::string right_text = project.open_now ? words(model, "open-project-current") : project.when;
            const float right_width =
                render::text::measure(painter, right_text, render::TextStyle::Ui, caption).width;
            painter.draw_text(right_text, {rect.right() - 12 - right_width, row.y, right_width + 1, row.height},
                              render::TextStyle::Ui, project.open_now ? theme.text_secondary : theme.text_tertiary,
                              caption);
            // The name and the details leave 12 on either side of the right-hand text; the width
            // clamps to zero when that text is as wide as the row.
            const float text_width = std::max(0.0f, rect.right() - 12 - right_width - 12 - (rect.x + 12));
            // Only the row whose folder is being renamed shows the field in place of its name.
            if (rename && rename->folder == project.folder)
                widgets::text_field::draw_framed(rename->field, painter, theme, rename_box(row, rect.width),
                                                 render::TextStyle::Ui);
            else
                painter.draw_text(project.name, {rect.x + 12, row.y + 6, text_width, 18}, render::TextStyle::Ui,
                                  project.deleted ? theme.text_tertiary : theme.text_primary, body);
            std::string details;
            if (project.problem) {
                details = *project.problem;
            } else {
                // Parts are joined with " · ", with no separator before the first, so a row with
                // only a size shows just that size.
                const auto join = [&](const std::string& part) { details += (details.empty() ? "" : " · ") + part; };
                if (project.length) join(project_duration_text(*project.length));
                if (project.size) join(project_size_text(*project.size));
                if (project.with_recordings) join(words(model, "open-project-with-recordings"));
            }
            painter.draw_text(details, {rect.x + 12, row.y + 24, text_width, 14}, render::TextStyle::Ui,
                              project.problem ? theme.warning : theme.text_tertiary, caption);
        }
    }
    draw_dialog_scroll_thumb(painter, theme, list, scroll_bar_strip(rect, area.y, area.height));

    const studio::ProjectRow* row = chosen(listed);
    // All widths are measured before any button is drawn, because each button's box depends on the
    // widths of the buttons to its right.
    for (std::uint8_t b = open; b <= browse; ++b) {
        const std::string label = words(model, open_project_dialog::texts_of(row, static_cast<Button>(b)).label);
        button_widths[b] = dialog_button_width(painter, theme, label);
    }
    for (std::uint8_t b = open; b <= browse; ++b) {
        const auto button = static_cast<Button>(b);
        draw_dialog_button(painter, theme, button_box(rect, button),
                           words(model, open_project_dialog::texts_of(row, button).label), buttons[b].hovered,
                           buttons[b].pressed, button == open, enabled(listed, button));
    }
}

void OpenProjectDialog::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                                views::Actions& actions) {
    const ProjectRows listed = rows ? rows(model) : ProjectRows{};
    settle(listed, rect);
    if (widgets::button_pointer(close, event, close_corner(rect))) {
        close_dialog(actions);
        return;
    }
    const render::Rect area = list_area(rect);
    widgets::scroll_area_pointer(list, event, area, scroll_bar_strip(rect, area.y, area.height));

    const bool press = event.kind == views::PointerKind::Press;
    std::optional<std::size_t> under;
    const render::Rect rows_band{rect.x + 4, area.y, rect.width - 8, area.height};
    if (render::Rect::contains(rows_band, event.x, event.y)) {
        // Finds the row from the distance below the first row's top, shifted by the scroll. At
        // offset 50, a point 100 below that top gives floor(150 / 44) = 3.
        const float index = std::floor((event.y - (rect.y + 45) + list.offset) / open_project_dialog::row_height);
        // Points past the last row, in the empty part of the list area, leave `under` unset.
        if (index >= 0 && index < static_cast<float>(open_project_dialog::count(listed)))
            under = static_cast<std::size_t>(index);
    }
    // A press anywhere but on the name being typed ends the renaming
    // first, so a click on another row or button keeps the typed name.
    if (press && rename) {
        // `under` is only set for indices within the list, so `listed` is non-null here.
        const bool on_field = under && (*listed)[*under].folder == rename->folder &&
                              render::Rect::contains(rename_box(row_box(rect, *under), rect.width), event.x, event.y);
        // A press in the rename field only selects its row and keeps renaming; the press goes no
        // further.
        if (on_field) {
            selected = under;
            return;
        }
        finish_rename(listed, actions);
    }

    for (std::uint8_t b = open; b <= browse; ++b) {
        const auto button = static_cast<Button>(b);
        // A button reacts on its click, and run() then checks whether that button is enabled.
        if (widgets::button_pointer(buttons[b], event, button_box(rect, button))) {
            run(listed, button, actions);
            return;
        }
    }

    switch (event.kind) {
        case views::PointerKind::Move: hovered = under; break;
        case views::PointerKind::Leave: hovered.reset(); break;
        case views::PointerKind::Press:
            if (under) {
                selected = under;
                // A double click selects and opens, and open_row() still ignores deleted rows and
                // rows with a problem.
                if (event.clicks > 1) open_project_dialog::open_row((*listed)[*under], actions);
            } else if (!render::Rect::contains(rect, event.x, event.y)) {
                // Presses inside the dialog that hit no row or button do nothing; only presses
                // outside it close.
                close_dialog(actions);
            }
            break;
        default: break;
    }
}

bool OpenProjectDialog::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    const ProjectRows listed = rows ? rows(model) : ProjectRows{};
    // Only a stale selection is dropped here, because keys carry no rectangle to pass to settle().
    if (selected && *selected >= open_project_dialog::count(listed)) selected.reset();
    if (rename) {
        // Escape cancels the rename without sending anything and Enter commits it; every other key
        // goes to the field.
        if (event.key == views::Key::Escape) rename.reset();
        else if (widgets::text_field::key(rename->field, event, clipboard) == widgets::TextFieldResult::Submit)
            finish_rename(listed, actions);
        return true;
    }
    const std::size_t count = open_project_dialog::count(listed);
    switch (event.key) {
        case views::Key::ArrowUp:
            // Up with no selection picks the last row, and it stops at the first.
            if (count > 0) selected = selected ? (*selected > 0 ? *selected - 1 : 0) : count - 1;
            break;
        case views::Key::ArrowDown:
            // Down with no selection picks the first row, and it stops at the last.
            if (count > 0) selected = selected ? std::min(*selected + 1, count - 1) : 0;
            break;
        case views::Key::Enter:
            if (const studio::ProjectRow* row = chosen(listed)) open_project_dialog::open_row(*row, actions);
            break;
        case views::Key::Escape: close_dialog(actions); break;
        default: break;
    }
    // After any key, the selected row, whose top is 44 × index, is kept inside the visible list.
    if (selected)
        scroll_into_view(list, open_project_dialog::row_height * static_cast<float>(*selected),
                         open_project_dialog::row_height);
    return true;
}

bool OpenProjectDialog::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    // Outside a rename, text input is reported as not handled.
    if (!rename) return false;
    widgets::text_field::ime_input(rename->field, input);
    return true;
}

views::HoverHelp OpenProjectDialog::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    const ProjectRows listed = rows ? rows(model) : ProjectRows{};
    views::HoverHelp help;
    for (std::uint8_t b = open; b <= browse; ++b) {
        const auto button = static_cast<Button>(b);
        const render::Rect box = button_box(rect, button);
        if (!render::Rect::contains(box, x, y)) continue;
        // The help follows the selected row, so for a deleted row the remove button explains
        // restoring.
        const auto& texts = open_project_dialog::texts_of(chosen(listed), button);
        help.title = words(model, texts.label);
        help.description = words(model, texts.description);
        help.manual_anchor = "getting-started#projects";
        help.anchor = box;
        help.pointer = views::PointerShape::Hand;
        return help;
    }
    const render::Rect area = list_area(rect);
    // This is where the last row ends on screen; the empty band below it gets no hand pointer.
    const float bottom = rect.y + 45 + open_project_dialog::row_height * static_cast<float>(open_project_dialog::count(listed)) -
                         list.offset;
    if ((render::Rect::contains({rect.x + 4, area.y, rect.width - 8, area.height}, x, y) && y < bottom) ||
        render::Rect::contains(close_corner(rect), x, y))
        help.pointer = views::PointerShape::Hand;
    return help;
}

}  // namespace morvalet::dialogs
