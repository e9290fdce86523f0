/*
 * Shows the command rows as a searchable list, lets the user capture new keys for one of them, and
 * sends every binding change out as a key-binding action. visible_rows filters rows by the query
 * words, and list_items stacks headings, rows, conflict boxes and notices into content positions
 * that draw, pointer and hover_help each rebuild and map to the screen with screen_y. The `change`
 * variant is the capture state: a click on a keys box or Enter sets Waiting, wants_raw_keys then
 * routes raw keys to raw_key, and that ends in a binding, a Refused notice or a Taken conflict.
 * draw records the measured button widths, caret stops and conflict line count that later layouts
 * and hit tests reuse, so those follow the most recent draw.
 */
#include "views/dialogs/shortcuts_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "render/icons.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/dialogs/dialog_scroll.hpp"
#include "views/dialogs/query_words.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/shortcuts.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace shortcuts_dialog {

using Change = ShortcutChange;
using Item = ShortcutListItem;

// Item heights in content px; list_items stacks items with these and no gaps between them.
constexpr float heading_height = 28;
constexpr float row_height = 32;
constexpr float notice_height = 22;

// Key caps for a command. When key_bindings exist they alone decide, and a command with no
// shortcut there gives no caps even if shortcut_labels has some. Otherwise the labels are used,
// and with neither the result is empty.
std::vector<std::string> shortcut_keys(const views::ViewModel& model, std::string_view command) {
    if (model.key_bindings) {
        const auto shortcut = studio::shortcut_for(*model.key_bindings, command);
        return shortcut ? studio::key_name(*shortcut, false) : std::vector<std::string>{};
    }
    return model.shortcut_labels ? model.shortcut_labels->keys_for(command) : std::vector<std::string>{};
}

// True only when key bindings exist and the user's own map holds the command, which is what gates
// the reset icon and the reset-all button.
bool is_custom(const views::ViewModel& model, const std::string& command) {
    return model.key_bindings && model.key_bindings->user.contains(command);
}

// Points at the `command` of whichever alternative has one, and gives null for Idle; the pointer
// lives inside `change` and is valid only until `change` is next assigned.
const std::string* command_of(const Change& change) {
    return std::visit(
        [](const auto& state) -> const std::string* {
            if constexpr (requires { state.command; }) return &state.command;
            else return nullptr;
        },
        change.value);
}

// True only when `change` holds this alternative and it names this command, so a conflict or
// notice row is drawn under one row only.
template <class State>
bool is(const Change& change, const std::string& command) {
    const auto* state = std::get_if<State>(&change.value);
    return state && state->command == command;
}

void push_change(views::Actions& actions, studio::KeyBindingChange change) {
    actions.push_back(studio::Action{studio::Action::KeyBinding{std::move(change)}});
}

// With no shortcut the Bind carries no text, which is how the remove button and "use here" clear a
// command's keys.
void bind(views::Actions& actions, std::string command, std::optional<studio::Shortcut> shortcut) {
    std::optional<std::string> text;
    if (shortcut) text = studio::shortcut_text(*shortcut);
    push_change(actions, {studio::KeyBindingChange::Bind{std::move(command), std::move(text)}});
}

// False on empty text; any byte at or above 0x80 also makes it false.
bool plain_ascii(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The key caps joined as the conflict message names them: "Ctrl+K", but
// symbols side by side.
std::string joined_keys(const std::vector<std::string>& keys) {
    // Only the first cap decides the separator: {"Ctrl", "K"} gives "Ctrl+K", while a first cap
    // holding any non-ASCII byte joins every cap with nothing between. No caps give an empty
    // string.
    std::string text;
    const bool ascii = !keys.empty() && plain_ascii(keys.front());
    for (std::size_t i = 0; i < keys.size(); ++i) text += (i > 0 && ascii ? "+" : "") + keys[i];
    return text;
}

// Codes that only modify other keys; raw_key skips them so capture keeps waiting for the key they
// go with.
bool modifier_alone(std::string_view code) {
    constexpr std::string_view modifiers[] = {"AltLeft",   "AltRight",   "ControlLeft", "ControlRight", "ShiftLeft",
                                              "ShiftRight", "MetaLeft", "MetaRight",  "CapsLock"};
    return std::ranges::find(modifiers, code) != std::end(modifiers);
}

void draw_small_button(render::Painter& painter, const render::Theme& theme, render::Rect rect, std::string_view label,
                       const widgets::ButtonState& state, bool highlighted) {
    // Hover or press fills with the hover surface; `highlighted` alone fills with the active
    // surface. Either way the label turns primary.
    const bool filled = state.hovered || state.pressed || highlighted;
    if (state.hovered || state.pressed) painter.fill_rect(rect, theme.surface_hover, theme.radius_control);
    else if (highlighted) painter.fill_rect(rect, theme.surface_active, theme.radius_control);
    const float size = caption_size(theme);
    const float width = render::text::measure(painter, label, render::TextStyle::Ui, size).width;
    // The label is centred, but a label wider than the button starts at its left edge rather than
    // at a negative offset.
    painter.draw_text(label, {rect.x + std::max(0.0f, (rect.width - width) / 2), rect.y, width + 1, rect.height},
                      render::TextStyle::Ui, filled ? theme.text_primary : theme.text_secondary, size);
}

}  // namespace shortcuts_dialog

// row_buttons gets one entry per row, so an item's `row` indexes rows and row_buttons alike.
ShortcutsDialog::ShortcutsDialog(std::vector<studio::PaletteEntry> rows_) : rows(std::move(rows_)) {
    search.focused = true;
    row_buttons.resize(rows.size());
}

render::Rect ShortcutsDialog::place(render::Rect content) { return place_dialog(content, 576, 620); }

// An empty query keeps every row. Otherwise a row is kept only when the lower-cased "label group
// caps" text holds every query word; a row labelled "Save" in group "File" with caps {"Ctrl", "S"}
// is searched as "save file ctrl s".
std::vector<std::size_t> ShortcutsDialog::visible_rows(const views::ViewModel& model) const {
    const auto words = query_words(search.text);
    std::vector<std::size_t> visible;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!words.empty()) {
            std::string text = rows[i].label + " " + rows[i].group + " ";
            const auto keys = shortcuts_dialog::shortcut_keys(model, rows[i].command_id);
            for (std::size_t k = 0; k < keys.size(); ++k) text += (k > 0 ? " " : "") + keys[k];
            if (!holds_every_word(lower_case(text), words)) continue;
        }
        visible.push_back(i);
    }
    return visible;
}

std::vector<ShortcutListItem> ShortcutsDialog::list_items(const views::ViewModel& model) const {
    using shortcuts_dialog::Item;
    std::vector<Item> items;
    // Content starts 4 px down; lay_out adds the same 4 px below the last item.
    float y = 4;
    const std::string* previous_group = nullptr;
    for (std::size_t row : visible_rows(model)) {
        const std::string& command = rows[row].command_id;
        // A heading comes whenever the group differs from the previous visible row's, so a group
        // that reappears after another gets a second heading.
        if (!previous_group || *previous_group != rows[row].group) {
            items.push_back({Item::Kind::Heading, row, y, shortcuts_dialog::heading_height});
            y += shortcuts_dialog::heading_height;
        }
        previous_group = &rows[row].group;
        items.push_back({Item::Kind::Row, row, y, shortcuts_dialog::row_height});
        y += shortcuts_dialog::row_height;
        if (shortcuts_dialog::is<ShortcutChange::Taken>(change, command)) {
            // The conflict box fits the wrapped message with at least 24 px plus 22 px for the gap
            // and padding: 2 lines give 28 + 22 = 50, 1 line gives 24 + 22 = 46. The line count is
            // the one the last draw measured.
            const float height = std::max(14 * conflict_lines, 24.0f) + 22;
            items.push_back({Item::Kind::Conflict, row, y, height});
            y += height;
        } else if (shortcuts_dialog::is<ShortcutChange::Refused>(change, command)) {
            items.push_back({Item::Kind::Notice, row, y, shortcuts_dialog::notice_height});
            y += shortcuts_dialog::notice_height;
        }
    }
    return items;
}

render::Rect ShortcutsDialog::list_viewport(render::Rect dialog) {
    // The list starts 77 px below the dialog top, under the search band and its divider, and stops
    // 46 px above the bottom for the footer; a dialog shorter than 123 px gets zero height.
    return {dialog.x, dialog.y + 77, dialog.width, std::max(dialog.height - 123, 0.0f)};
}

float ShortcutsDialog::screen_y(render::Rect dialog, float content_y) const {
    // Content y to screen y: with the dialog at y 100, an item at content 4 and no scroll, the
    // item shows at 100 + 77 + 4 = 181.
    return dialog.y + 77 + content_y - scroll.offset;
}

render::Rect ShortcutsDialog::keys_box(render::Rect dialog, float row_top) {
    // The keys box spans from 181 to 69 px left of the right edge; draw right-aligns the caps at
    // 76 px from the edge, inside it.
    return {dialog.right() - 181, row_top + 4, 112, 24};
}
render::Rect ShortcutsDialog::reset_box(render::Rect dialog, float row_top) {
    // The reset and remove icons sit in the last 55 px, side by side, 2 px apart.
    return {dialog.right() - 55, row_top + 6, 20, 20};
}
render::Rect ShortcutsDialog::remove_box(render::Rect dialog, float row_top) {
    return {dialog.right() - 33, row_top + 6, 20, 20};
}
render::Rect ShortcutsDialog::done_box(render::Rect dialog) const {
    // Done sits 13 px in from the right and 37 px above the bottom; its width is whatever the last
    // draw measured, or the default before any draw.
    return {dialog.right() - 13 - done_width, dialog.bottom() - 37, done_width, 28};
}
render::Rect ShortcutsDialog::reset_all_box(render::Rect dialog) const {
    return {done_box(dialog).x - 8 - reset_all_width, dialog.bottom() - 37, reset_all_width, 28};
}
render::Rect ShortcutsDialog::use_box(render::Rect dialog, float item_top, float item_height) const {
    // Centres the button in the box height minus the 8 px gap under the box: a 50 px item puts it
    // at (50 − 8 − 24) / 2 = 9 px down.
    return {dialog.right() - 23 - use_width, item_top + (item_height - 8 - 24) / 2, use_width, 24};
}
render::Rect ShortcutsDialog::keep_box(render::Rect dialog, float item_top, float item_height) const {
    const render::Rect use = use_box(dialog, item_top, item_height);
    return {use.x - 4 - keep_width, use.y, keep_width, 24};
}

void ShortcutsDialog::lay_out(const views::ViewModel& model, render::Rect dialog, std::vector<ShortcutListItem>& items) {
    items = list_items(model);
    // Content height is the bottom of the last item plus a 4 px margin, so an empty list still
    // measures 4; the offset is then limited against it and the viewport height.
    scroll.content = (items.empty() ? 0 : items.back().top + items.back().height) + 4;
    scroll.visible = list_viewport(dialog).height;
    limit_scroll(scroll);
}

void ShortcutsDialog::query_changed() {
    // The visible rows change with the query, so the old selection and offset no longer point
    // anywhere sensible.
    selected.reset();
    scroll.offset = 0;
}

void ShortcutsDialog::move_selection(const views::ViewModel& model, int step, render::Rect) {
    const std::vector<std::size_t> visible = visible_rows(model);
    if (visible.empty()) {
        selected.reset();
        return;
    }
    // A selection that is missing or filtered out counts as not found: Up then picks the last
    // visible row and Down the first.
    const auto at = selected ? std::ranges::find(visible, *selected) : visible.end();
    std::size_t position = 0;
    if (at != visible.end()) {
        const auto index = static_cast<std::ptrdiff_t>(at - visible.begin()) + step;
        // The step is clamped, not wrapped: with visible rows {2, 5, 9} and 5 selected, Down picks
        // 9 and a further Down stays at 9.
        position = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(visible.size()) - 1));
    } else {
        position = step < 0 ? visible.size() - 1 : 0;
    }
    selected = visible[position];
    // Scrolls to the selected row's item only, not to any conflict or notice below it.
    for (const ShortcutListItem& item : list_items(model))
        if (item.kind == ShortcutListItem::Kind::Row && item.row == *selected)
            scroll_into_view(scroll, item.top, item.height);
}

void ShortcutsDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    using Kind = ShortcutListItem::Kind;
    const render::Theme& theme = model.theme;
    const float body = body_size(theme);
    const float caption = caption_size(theme);
    const float x = rect.x, w = rect.width, right = rect.right();
    draw_dialog_frame(painter, theme, rect, words(model, "shortcuts-title"), corner.hovered, corner.pressed, true);

    painter.draw_icon(render::icons::search, {x + 13, rect.y + 52, 14, 14}, theme.text_tertiary);
    const render::Rect field{x + 35, rect.y + 41, std::max(w - 48, 0.0f), 35};
    // The placeholder shows only when there is neither typed nor composing text; the field draws
    // over it.
    if (search.text.empty() && search.composition.empty())
        painter.draw_text(words(model, "shortcuts-search"), field, render::TextStyle::Ui, theme.text_tertiary, body);
    widgets::text_field::draw(search, painter, theme, field, render::TextStyle::Ui, body);
    // Kept so pointer can map a click x to a caret position in the same text.
    search_stops = render::text::measure(painter, search.text, render::TextStyle::Ui, body).stops;
    painter.fill_rect({x + 1, rect.y + 76, w - 2, 1}, theme.border_subtle, 0);

    const std::string keep_label = words(model, "shortcuts-keep-there");
    const std::string use_label = words(model, "shortcuts-use-here");
    // Each width is the label's ceiled width plus 16 px padding; keep_box and use_box use these in
    // pointer and hover_help too.
    keep_width = std::ceil(render::text::measure(painter, keep_label, render::TextStyle::Ui, caption).width) + 16;
    use_width = std::ceil(render::text::measure(painter, use_label, render::TextStyle::Ui, caption).width) + 16;

    std::vector<ShortcutListItem> items;
    // Layout is redone each draw so the scroll limits follow the current dialog size and filter.
    lay_out(model, rect, items);
    const render::Rect viewport = list_viewport(rect);
    {
        render::ClipScope clip(painter, viewport);
        for (const ShortcutListItem& item : items) {
            const float top = screen_y(rect, item.top);
            // Items wholly outside the viewport are skipped; the clip trims those only partly
            // inside.
            if (top + item.height <= viewport.y || top >= viewport.bottom()) continue;
            const studio::PaletteEntry& row = rows[item.row];
            switch (item.kind) {
                case Kind::Heading:
                    painter.draw_text(row.group, {x + 13, top + 10, w, 14}, render::TextStyle::Display,
                                      theme.text_tertiary, caption);
                    break;
                case Kind::Row: {
                    // Hover and keyboard selection share one highlight, the hover surface at 60%
                    // of its alpha.
                    if (hovered == item.row || selected == item.row) {
                        render::Color lit = theme.surface_hover;
                        lit.a *= 0.6f;
                        painter.fill_rect({x, top, w, 32}, lit, 0);
                    }
                    // The label is cut 202 px short of the width, leaving room for the keys box
                    // and both icons.
                    painter.draw_text(row.label, {x + 13, top, std::max(w - 202, 0.0f), 32}, render::TextStyle::Ui,
                                      theme.text_primary, body);
                    const render::Rect box = keys_box(rect, top);
                    const auto& [keys_state, reset_state, remove_state] = row_buttons[item.row];
                    const auto keys = shortcuts_dialog::shortcut_keys(model, row.command_id);
                    // While this row waits for keys, the prompt replaces the caps, right-aligned
                    // at the same edge as the caps.
                    if (shortcuts_dialog::is<ShortcutChange::Waiting>(change, row.command_id)) {
                        painter.fill_rect(box, theme.surface_active, theme.radius_control);
                        const std::string press = words(model, "shortcuts-press-keys");
                        const float pw = render::text::measure(painter, press, render::TextStyle::Ui, caption).width;
                        painter.draw_text(press, {right - 76 - pw, box.y, pw + 1, box.height}, render::TextStyle::Ui,
                                          theme.text_primary, caption);
                    } else {
                        if (keys_state.hovered) {
                            // Two fills make a 1 px outline: the border colour fills the box, then
                            // a surface 1 px smaller on each side covers its inside.
                            painter.fill_rect(box, theme.border_panel, theme.radius_control);
                            painter.fill_rect({right - 180, top + 5, 110, 22}, theme.surface_raised,
                                              std::max(0.0f, theme.radius_control - 1));
                        }
                        if (!keys.empty()) {
                            widgets::draw_key_caps(painter, theme, keys, box, right - 76);
                        } else {
                            const std::string none = words(model, "shortcuts-no-key");
                            const float nw = render::text::measure(painter, none, render::TextStyle::Ui, caption).width;
                            painter.draw_text(none, {right - 76 - nw, box.y, nw + 1, box.height}, render::TextStyle::Ui,
                                              theme.text_tertiary, caption);
                        }
                    }
                    // The reset icon shows only for a user-bound command and the remove icon only
                    // when there are caps; pointer and hover_help gate the same way.
                    if (shortcuts_dialog::is_custom(model, row.command_id)) {
                        const render::Rect reset = reset_box(rect, top);
                        if (reset_state.hovered) painter.fill_rect(reset, theme.surface_active, theme.radius_control);
                        painter.draw_icon(render::icons::rotate_back, {right - 51, top + 10, 12, 12},
                                          reset_state.hovered ? theme.text_primary : theme.text_tertiary);
                    }
                    if (!keys.empty()) {
                        const render::Rect remove = remove_box(rect, top);
                        if (remove_state.hovered) painter.fill_rect(remove, theme.surface_active, theme.radius_control);
                        painter.draw_icon(render::icons::close, {right - 29, top + 10, 12, 12},
                                          remove_state.hovered ? theme.text_primary : theme.text_tertiary);
                    }
                    break;
                }
                case Kind::Notice: {
                    const auto* refused = std::get_if<ShortcutChange::Refused>(&change.value);
                    // The notice shows the Refused message id through the localizer; if `change`
                    // has since moved on, the line is blank.
                    painter.draw_text(refused ? words(model, refused->message) : std::string(),
                                      {x + 13, top, w - 26, 14}, render::TextStyle::Ui, theme.warning, caption);
                    break;
                }
                case Kind::Conflict: {
                    const auto* taken = std::get_if<ShortcutChange::Taken>(&change.value);
                    if (!taken) break;
                    render::Color edge = theme.warning;
                    edge.a *= 0.4f;
                    render::Color wash = theme.warning;
                    wash.a *= 0.1f;
                    // The warning colour at 40% alpha fills the outer box; a raised fill 1 px
                    // inside, then the colour at 10% over it, leave that fill as a thin warning
                    // border around a tinted inside.
                    painter.fill_rect({x + 13, top, w - 26, item.height - 8}, edge, theme.radius_control);
                    const render::Rect inside{x + 14, top + 1, w - 28, item.height - 10};
                    const float inner_radius = std::max(0.0f, theme.radius_control - 1);
                    painter.fill_rect(inside, theme.surface_raised, inner_radius);
                    painter.fill_rect(inside, wash, inner_radius);
                    // Names the other command by its label when a row has that command id, and by
                    // the id itself otherwise.
                    std::string other_name = taken->other;
                    for (const studio::PaletteEntry& entry : rows)
                        if (entry.command_id == taken->other) other_name = entry.label;
                    const std::string message = words(
                        model, "shortcuts-taken",
                        {{"key", shortcuts_dialog::joined_keys(studio::key_name(taken->shortcut, false))},
                         {"command", other_name}});
                    const render::Rect keep_rect = keep_box(rect, top, item.height);
                    // Lines wrap from 35 px inside the dialog's left edge to the left edge of the
                    // keep button, so the text never runs under the buttons.
                    const auto lines = render::text::wrap_lines(painter, message, render::TextStyle::Ui, caption,
                                                                std::max(keep_rect.x - x - 35, 0.0f));
                    // list_items reads this on the next layout, so a message that wraps to more or
                    // fewer lines resizes its box from the following frame on.
                    conflict_lines = static_cast<float>(lines.size());
                    // Centres the lines in the box height minus its 8 px gap: three lines in a 64
                    // px box start (64 − 8 − 42) / 2 = 7 px down.
                    const float first = top + (item.height - 8 - 14 * conflict_lines) / 2;
                    for (std::size_t i = 0; i < lines.size(); ++i)
                        painter.draw_text(lines[i], {x + 23, first + 14 * static_cast<float>(i), w, 14},
                                          render::TextStyle::Ui, theme.text_primary, caption);
                    shortcuts_dialog::draw_small_button(painter, theme, keep_rect, keep_label, keep, false);
                    shortcuts_dialog::draw_small_button(painter, theme, use_box(rect, top, item.height), use_label,
                                                        use_here, true);
                    break;
                }
            }
        }
    }
    // With no items the filter left no rows, or there were none, and the query is echoed in the
    // message.
    if (items.empty())
        painter.draw_text(words(model, "shortcuts-no-match", {{"query", search.text}}),
                          {x + 13, rect.y + 93, w - 26, 18}, render::TextStyle::Ui, theme.text_tertiary, body);
    draw_dialog_scroll_thumb(painter, theme, scroll, scroll_bar_strip(rect, viewport.y, viewport.height));
    painter.draw_text(words(model, "shortcuts-saved"), {x + 13, rect.bottom() - 45, w - 26, 44},
                      render::TextStyle::Ui, theme.text_tertiary, caption);

    const std::string reset_label = words(model, "shortcuts-reset-all");
    const std::string done_label = words(model, "dialog-done");
    // Stored for done_box and reset_all_box, which pointer and hover_help use before the next
    // draw.
    reset_all_width = dialog_button_width(painter, theme, reset_label);
    done_width = dialog_button_width(painter, theme, done_label);
    // Computed again in pointer, where reset-all acts only when this is true.
    const bool any_custom = std::ranges::any_of(
        rows, [&](const studio::PaletteEntry& row) { return shortcuts_dialog::is_custom(model, row.command_id); });
    draw_dialog_button(painter, theme, reset_all_box(rect), reset_label, reset_all.hovered, reset_all.pressed, false,
                       any_custom);
    draw_dialog_button(painter, theme, done_box(rect), done_label, done.hovered, done.pressed, true, true);
}

void ShortcutsDialog::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                              views::Actions& actions) {
    using Kind = ShortcutListItem::Kind;
    // The close corner is tested first and ends handling, so nothing beneath it also reacts.
    if (widgets::button_pointer(corner, event, close_corner(rect))) {
        close_dialog(actions);
        return;
    }
    std::vector<ShortcutListItem> items;
    // Rebuilt here so hit boxes use the same positions and scroll limits as the dialog's current
    // size.
    lay_out(model, rect, items);
    const render::Rect viewport = list_viewport(rect);
    // The scroll area sees every event, including wheel and drags that begin on the thumb.
    widgets::scroll_area_pointer(scroll, event, viewport, scroll_bar_strip(rect, viewport.y, viewport.height));

    // The 36 px band under the title holds the search field. A press there focuses it, and every
    // event there places the caret from the stops the last draw measured.
    const render::Rect field_area{rect.x, rect.y + 41, rect.width, 36};
    if (render::Rect::contains(field_area, event.x, event.y)) {
        if (event.kind == views::PointerKind::Press) search.focused = true;
        widgets::text_field::caret_at_x(search, event, field_area, search_stops, rect.x + 35);
    } else if (event.kind == views::PointerKind::Release || event.kind == views::PointerKind::Move) {
        widgets::text_field::caret_at_x(search, event, field_area, search_stops, rect.x + 35);
    }

    if (widgets::button_pointer(done, event, done_box(rect))) {
        close_dialog(actions);
        return;
    }
    const bool any_custom = std::ranges::any_of(
        rows, [&](const studio::PaletteEntry& row) { return shortcuts_dialog::is_custom(model, row.command_id); });
    // A reset-all click ends handling even when nothing is custom; only then is it ignored.
    if (widgets::button_pointer(reset_all, event, reset_all_box(rect))) {
        if (any_custom) {
            shortcuts_dialog::push_change(actions, {studio::KeyBindingChange::ResetAll{}});
            change = {ShortcutChange::Idle{}};
        }
        return;
    }
    // Hover is cleared on every move and set again below only when the pointer is over a row.
    if (event.kind == views::PointerKind::Move) hovered.reset();

    const bool in_viewport = render::Rect::contains(viewport, event.x, event.y);
    // A press outside the list reaches no list control, while other events there go on with the
    // point moved far off, so every list button sees the pointer leave.
    if (!(event.kind == views::PointerKind::Press && !in_viewport)) {
        views::PointerEvent seen = event;
        // Controls scrolled out of the list are not there to be clicked.
        if (!in_viewport) seen.x = seen.y = -1e9f;
        for (const ShortcutListItem& item : items) {
            const float top = screen_y(rect, item.top);
            const std::string& command = rows[item.row].command_id;
            if (item.kind == Kind::Row) {
                // A row counts as hovered only across its 32 px band and within the dialog's
                // width.
                if (seen.kind == views::PointerKind::Move && seen.y >= top && seen.y < top + 32 && seen.x >= rect.x &&
                    seen.x < rect.right())
                    hovered = item.row;
                auto& [keys_state, reset_state, remove_state] = row_buttons[item.row];
                // A click on the keys box starts capture for this row and selects it, replacing
                // any conflict or notice.
                if (widgets::button_pointer(keys_state, seen, keys_box(rect, top))) {
                    change = {ShortcutChange::Waiting{command}};
                    selected = item.row;
                    return;
                }
                // The state is updated first so the button tracks press and release, but the
                // action is sent only when there is something to reset or remove. Neither returns,
                // so the remaining items still see the event.
                if (widgets::button_pointer(reset_state, seen, reset_box(rect, top)) &&
                    shortcuts_dialog::is_custom(model, command)) {
                    shortcuts_dialog::push_change(actions, {studio::KeyBindingChange::Reset{command}});
                    change = {ShortcutChange::Idle{}};
                }
                if (widgets::button_pointer(remove_state, seen, remove_box(rect, top)) &&
                    !shortcuts_dialog::shortcut_keys(model, command).empty()) {
                    shortcuts_dialog::bind(actions, command, std::nullopt);
                    change = {ShortcutChange::Idle{}};
                }
            } else if (item.kind == Kind::Conflict) {
                const auto* taken = std::get_if<ShortcutChange::Taken>(&change.value);
                if (!taken) continue;
                if (widgets::button_pointer(use_here, seen, use_box(rect, top, item.height))) {
                    // `taken` points into `change`, which is replaced below, so the values are
                    // copied first.
                    const ShortcutChange::Taken settled = *taken;
                    // The other command is cleared before this one is bound, so the two actions
                    // never leave the shortcut on both.
                    shortcuts_dialog::bind(actions, settled.other, std::nullopt);
                    shortcuts_dialog::bind(actions, settled.command, settled.shortcut);
                    change = {ShortcutChange::Idle{}};
                    return;
                }
                if (widgets::button_pointer(keep, seen, keep_box(rect, top, item.height))) {
                    change = {ShortcutChange::Idle{}};
                    return;
                }
            }
        }
    }
    // A press outside the dialog closes it, after the list has had its chance.
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y))
        close_dialog(actions);
}

bool ShortcutsDialog::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    switch (event.key) {
        // Arrow keys always move the selection, even while keys are being captured here.
        case views::Key::ArrowUp: move_selection(model, -1, {}); return true;
        case views::Key::ArrowDown: move_selection(model, 1, {}); return true;
        case views::Key::Enter:
            // Enter starts capture for the selected row, the keyboard's way to the keys box click.
            if (selected) change = {ShortcutChange::Waiting{rows[*selected].command_id}};
            return true;
        case views::Key::Escape:
            // Escape undoes one layer at a time: a pending change, then the query, then the dialog
            // itself.
            if (!std::holds_alternative<ShortcutChange::Idle>(change.value)) {
                change = {ShortcutChange::Idle{}};
            } else if (!search.text.empty()) {
                search.text.clear();
                search.caret = search.anchor = 0;
                query_changed();
            } else {
                close_dialog(actions);
            }
            return true;
        default: break;
    }
    // Every other key goes to the search field, and query_changed runs only if the text changed,
    // so caret keys keep the selection and scroll.
    const std::string before = search.text;
    widgets::text_field::key(search, event, clipboard);
    if (search.text != before) query_changed();
    return true;
}

bool ShortcutsDialog::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    // While capturing, composed text is swallowed so it neither enters the query nor ends the
    // capture.
    if (std::holds_alternative<ShortcutChange::Waiting>(change.value)) return true;
    widgets::text_field::ime_input(search, input);
    search.focused = true;
    // Runs on every input, even one that leaves the text as it was.
    query_changed();
    return true;
}

// Raw keys are wanted only while a row waits for keys; raw_key does the capture.
bool ShortcutsDialog::wants_raw_keys() { return std::holds_alternative<ShortcutChange::Waiting>(change.value); }

bool ShortcutsDialog::raw_key(const views::ViewModel& model, const views::RawKeyEvent& event, views::Actions& actions) {
    const auto* waiting = std::get_if<ShortcutChange::Waiting>(&change.value);
    // Returns false when nothing waits, leaving the raw key to normal handling. Releases and
    // repeats are consumed so holding a key does not bind it again.
    if (!waiting) return false;
    if (!event.pressed || event.repeat) return true;
    // Copied because `waiting` points into `change`, which each branch below replaces.
    const std::string command = waiting->command;
    // Tab cannot be a shortcut: the row stays named and the notice explains it under it.
    if (event.code == "Tab") {
        change = {ShortcutChange::Refused{command, "shortcuts-refused-tab"}};
        return true;
    }
    if (event.code == "Escape") {
        change = {ShortcutChange::Idle{}};
        return true;
    }
    // A lone modifier keeps capture waiting for the key pressed with it.
    if (shortcuts_dialog::modifier_alone(event.code)) return true;
    const studio::Shortcut shortcut{event.code, event.primary, event.shift, event.alt};
    // Conflicts are looked up only through shortcut_labels, whose argument order is code, shift,
    // alt, primary; without labels every shortcut binds at once.
    const std::optional<std::string_view> other =
        model.shortcut_labels ? model.shortcut_labels->command_for_key(event.code, event.shift, event.alt, event.primary)
                              : std::nullopt;
    // No owner, or the same command already owning it, binds at once; another owner turns into a
    // conflict box the user must settle.
    if (!other || *other == command) {
        shortcuts_dialog::bind(actions, command, shortcut);
        change = {ShortcutChange::Idle{}};
    } else {
        change = {ShortcutChange::Taken{shortcut, command, std::string(*other)}};
    }
    return true;
}

views::HoverHelp ShortcutsDialog::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    // The search band gets the text pointer, and the title band the default.
    if (x >= rect.x && x < rect.right() && y >= rect.y + 41 && y < rect.y + 77) {
        help.pointer = views::PointerShape::Text;
        return help;
    }
    // Footer buttons and the close corner get the hand pointer but no help text.
    if (render::Rect::contains(done_box(rect), x, y) || render::Rect::contains(reset_all_box(rect), x, y) ||
        render::Rect::contains(close_corner(rect), x, y)) {
        help.pointer = views::PointerShape::Hand;
        return help;
    }
    if (!render::Rect::contains(list_viewport(rect), x, y)) return help;
    // Builds help titled from a message id, anchored on the control and linked to the shortcuts
    // manual page.
    const auto with = [&](std::string_view title, std::optional<std::string> description, render::Rect target) {
        help.title = words(model, title);
        help.description = std::move(description);
        help.manual_anchor = "keyboard-shortcuts#change";
        help.anchor = target;
        help.pointer = views::PointerShape::Hand;
        return help;
    };
    for (const ShortcutListItem& item : list_items(model)) {
        const float top = screen_y(rect, item.top);
        const std::string& command = rows[item.row].command_id;
        if (item.kind == ShortcutListItem::Kind::Row) {
            const render::Rect box = keys_box(rect, top);
            if (render::Rect::contains(box, x, y)) {
                // The keys box explains how to cancel while its row waits for keys.
                if (shortcuts_dialog::is<ShortcutChange::Waiting>(change, command))
                    return with("shortcuts-press-the-keys", words(model, "shortcuts-escape-keeps"), box);
                return with("shortcuts-change", std::nullopt, box);
            }
            // Reset and remove give help only when they would act, matching where draw shows them.
            if (render::Rect::contains(reset_box(rect, top), x, y) && shortcuts_dialog::is_custom(model, command))
                return with("shortcuts-reset", std::nullopt, reset_box(rect, top));
            if (render::Rect::contains(remove_box(rect, top), x, y) &&
                !shortcuts_dialog::shortcut_keys(model, command).empty())
                return with("shortcuts-clear", std::nullopt, remove_box(rect, top));
        } else if (item.kind == ShortcutListItem::Kind::Conflict) {
            // Conflict buttons give only the hand pointer, with no title.
            if (render::Rect::contains(use_box(rect, top, item.height), x, y) ||
                render::Rect::contains(keep_box(rect, top, item.height), x, y)) {
                help.pointer = views::PointerShape::Hand;
                return help;
            }
        }
    }
    return help;
}

}  // namespace morvalet::dialogs
