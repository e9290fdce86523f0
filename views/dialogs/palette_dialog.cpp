/*
 * A command palette: a focused query field narrows the rows to those whose label and group hold
 * every query word, and the dialog grows with the number of matches. Matches are computed afresh
 * from the query on every call, so `selected` and `first_visible` are positions in that match
 * list, and query_changed resets both whenever the text changes. Draw shows at most rows_shown
 * matches from first_visible with the selected one lit; arrows, pointer moves and the wheel move
 * the choice or the window. Enter, or a release on a row, closes the dialog and then sends that
 * row's action.
 */
#include "views/dialogs/palette_dialog.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/dialogs/query_words.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

namespace palette_dialog {

// Where the rows start below the dialog's top: under the 44-px query strip
// and its divider.
constexpr float rows_top = 49;

// Rows beyond rows_shown add no height; with fewer matches the list shrinks to exactly their rows.
float rows_height(std::size_t matches) {
    return PaletteDialog::row_height * static_cast<float>(std::min(matches, PaletteDialog::rows_shown));
}

float text_width(const render::Painter& painter, std::string_view text, render::TextStyle style, float size) {
    return render::text::measure(painter, text, style, size).width;
}

}  // namespace palette_dialog

// Returns indices into `rows`, in their order. The label and group are joined with a space, so
// each word may match either of them, and an empty query keeps every row.
std::vector<std::size_t> palette_matches(std::span<const studio::PaletteRow> rows, std::string_view query) {
    const std::vector<std::string> words = query_words(query);
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (words.empty() || holds_every_word(lower_case(rows[i].label + " " + rows[i].group), words)) kept.push_back(i);
    return kept;
}

// Each entry keeps its label, group and command id; the row gets no action of its own and is not
// marked shown.
std::vector<studio::PaletteRow> palette_rows(std::span<const studio::PaletteEntry> commands) {
    std::vector<studio::PaletteRow> rows;
    rows.reserve(commands.size());
    for (const studio::PaletteEntry& command : commands)
        rows.push_back({command.label, command.group, std::nullopt, command.command_id, false});
    return rows;
}

// Returns null for a command whose group is not listed, and the caller then draws no icon.
const render::Icon* group_icon(std::string_view command_id) {
    struct Group {
        std::string_view name;
        const render::Icon* icon;
    };
    // The project's own history and its ideas sit with the project; note
    // input with the notes.
    static const std::array<Group, 15> groups{{
        {"idea", &render::icons::folder},
        {"project", &render::icons::folder},
        {"history", &render::icons::folder},
        {"note", &render::icons::music},
        {"note-input", &render::icons::music},
        {"help", &render::icons::help},
        {"clip", &render::icons::audio_waveform},
        {"edit", &render::icons::pencil},
        {"view", &render::icons::layout_panels},
        {"track", &render::icons::rows},
        {"mixer", &render::icons::sliders_horizontal},
        {"marker", &render::icons::flag},
        {"device", &render::icons::plug},
        {"account", &render::icons::cloud},
        {"transport", &render::icons::play},
    }};
    // The group is the text before the first '.'; with no '.', find gives npos and the whole id is
    // the group. The whole prefix is compared, so "note-input" does not match "note".
    const std::string_view group = command_id.substr(0, command_id.find('.'));
    for (const Group& known : groups)
        if (known.name == group) return known.icon;
    return nullptr;
}

// Focused at once, so typing goes to the query without a click first.
PaletteDialog::PaletteDialog(std::vector<studio::PaletteRow> rows_, studio::PaletteTexts texts_)
    : rows(std::move(rows_)), texts(std::move(texts_)) {
    query.focused = true;
}

std::vector<std::size_t> PaletteDialog::matching_rows() const { return palette_matches(rows, query.text); }

// A 500-px window gives 500 − 32 = 468 px of width. Without matches the fixed 142 px leaves room
// for the no-match text; otherwise the height is 82 px plus the rows' height. The dialog sits
// centred, 96 px below the content's top.
render::Rect PaletteDialog::place(render::Rect content) {
    // fmin leaves the preferred width where the window's is not a number.
    const float width = std::max(0.0f, std::fmin(640.0f, content.width - 32));
    const std::size_t matches = matching_rows().size();
    // The height follows the matches and is not limited by the window, so
    // the list never has to scroll inside a short window's clip.
    const float height = matches == 0 ? 142 : 82 + palette_dialog::rows_height(matches);
    return {content.x + (content.width - width) / 2, content.y + 96, width, height};
}

// `index` counts within the matches, not within all rows; past their end, as with Enter and no
// matches, nothing is sent. A row's own action wins over a command built from its id.
void PaletteDialog::run_row(std::size_t index, views::Actions& actions) const {
    const std::vector<std::size_t> matches = matching_rows();
    if (index >= matches.size()) return;
    const studio::PaletteRow& row = rows[matches[index]];
    // Closing first lets a command that refuses to run over a dialog run.
    close_dialog(actions);
    actions.push_back(row.action ? *row.action : studio::Action{studio::Action::Command{row.command_id}});
}

// Only points inside the rows' band hit; elsewhere an empty hit is returned. The row counts from
// first_visible, and `inside` is false once that index falls past the last match.
PaletteHit PaletteDialog::row_at(render::Rect dialog, float x, float y) const {
    const std::size_t matches = matching_rows().size();
    const float top = dialog.y + palette_dialog::rows_top;
    if (!(x >= dialog.x && x < dialog.right() && y >= top && y < top + palette_dialog::rows_height(matches))) return {};
    const std::size_t index = first_visible + static_cast<std::size_t>(std::floor((y - top) / row_height));
    return {index < matches, index};
}

// The count_more words are used when the matches outnumber the rows the dialog can show.
std::string PaletteDialog::count_words(const views::ViewModel& model, std::size_t matches) const {
    if (matches > rows_shown) return words(model, texts.count_more, {{"count", matches}});
    return words(model, texts.count, {{"count", matches}});
}

void PaletteDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const float px = physical_pixel(painter);
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    const float body = body_size(theme), caption = caption_size(theme), heading = heading_size(theme);
    const std::vector<std::size_t> matches = matching_rows();

    draw_dialog_surface(painter, theme, rect);
    painter.draw_icon(render::icons::search, {x + 13, y + 15, 14, 14}, theme.text_tertiary);
    const render::Rect field{x + 37, y + 1, std::max(0.0f, w - 50), 43};
    // The placeholder is drawn only while there is neither text nor IME composition, beneath the
    // field so the caret still draws over it.
    if (query.text.empty() && query.composition.empty())
        painter.draw_text(words(model, texts.placeholder), field, render::TextStyle::Ui, theme.text_tertiary, heading);
    widgets::text_field::draw(query, painter, theme, field, render::TextStyle::Ui, heading);
    painter.fill_rect({x + px, y + 44, w - 2 * px, 1}, theme.border_subtle, 0);

    if (matches.empty())
        widgets::draw_wrapped_text(painter, words(model, texts.no_match, {{"query", query.text}}), render::TextStyle::Ui,
                                   theme.text_tertiary, x + 13, y + 61, w - 26, 18, body);
    // Stops at rows_shown rows or at the last match, whichever comes first.
    for (std::size_t shown = 0; shown < rows_shown && first_visible + shown < matches.size(); ++shown) {
        const std::size_t index = first_visible + shown;
        const studio::PaletteRow& row = rows[matches[index]];
        const render::Rect box{x + px, y + palette_dialog::rows_top + row_height * static_cast<float>(shown), w - 2 * px,
                               row_height};
        const bool lit = index == selected;
        if (lit) painter.fill_rect(box, theme.surface_active, 0);
        const render::Color quiet = lit ? theme.text_secondary : theme.text_tertiary;
        // A row marked shown gets a check mark in place of its group's icon.
        const render::Icon* icon = row.shown ? &render::icons::check : group_icon(row.command_id);
        if (icon) painter.draw_icon(*icon, {x + 13, box.y + 10, 12, 12}, quiet);
        painter.draw_text(row.group, {x + 31, box.y, 62, row_height}, render::TextStyle::Ui, quiet, caption);
        const std::vector<std::string> keys =
            model.shortcut_labels ? model.shortcut_labels->keys_for(row.command_id) : std::vector<std::string>{};
        // The key caps are drawn flush right and their width is taken off the label's box, which
        // clamps at zero so a long shortcut never gives a negative width.
        const float caps = keys.empty() ? 0 : widgets::draw_key_caps(painter, theme, keys, box, x + w - 13);
        const float label_left = x + 101;
        painter.draw_text(row.label, {label_left, box.y, std::max(0.0f, x + w - 13 - caps - 8 - label_left), row_height},
                          render::TextStyle::Ui, theme.text_primary, body);
    }

    // The footer: the count on the left, the keys' hints on the right.
    painter.fill_rect({x + px, y + h - 29, w - 2 * px, 1}, theme.border_subtle, 0);
    const render::Rect footer{x, y + h - 28, w, 27};
    // The count is measured in the mono face so the count words can start 13 px after it.
    const std::string number = fmt::format("{}", matches.size());
    const float number_width = palette_dialog::text_width(painter, number, render::TextStyle::Mono, caption);
    painter.draw_text(number, {x + 13, footer.y, number_width + 1, footer.height}, render::TextStyle::Mono,
                      theme.text_tertiary, caption);
    painter.draw_text(count_words(model, matches.size()), {x + 13 + number_width + 13, footer.y, w / 2, footer.height},
                      render::TextStyle::Ui, theme.text_tertiary, caption);

    // The hints are laid out leftwards from the right edge: the run words, Enter's cap, then the
    // move words and the arrow caps, each step moving `right` past what it drew.
    float right = x + w - 13;
    const auto hint = [&](std::string_view text) {
        const float width = palette_dialog::text_width(painter, text, render::TextStyle::Ui, caption);
        painter.draw_text(text, {right - width, footer.y, width + 1, footer.height}, render::TextStyle::Ui,
                          theme.text_tertiary, caption);
        right -= width;
    };
    const auto caps = [&](std::span<const std::string> keys) {
        right -= widgets::draw_key_caps(painter, theme, keys, footer, right);
    };
    hint(words(model, texts.run));
    right -= 4;
    caps(std::array<std::string, 1>{"Enter"});
    right -= 13;
    hint(words(model, "palette-move"));
    right -= 4;
    caps(std::array<std::string, 2>{"↑", "↓"});
}

// Both are positions in the old match list, so they return to the top of the new one.
void PaletteDialog::query_changed() {
    selected = 0;
    first_visible = 0;
}

// Every key is consumed; any key not handled below goes to the query field.
bool PaletteDialog::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    switch (event.key) {
        case views::Key::ArrowUp:
        case views::Key::ArrowDown: {
            const std::size_t matches = matching_rows().size();
            if (matches == 0) return true;
            const bool up = event.key == views::Key::ArrowUp;
            // `selected` is clamped first, since it may point past the current matches. Moves
            // wrap: with 5 matches, Up from 0 goes to 4 and Down from 4 to 0.
            const std::size_t from = std::min(selected, matches - 1);
            selected = up ? (from == 0 ? matches - 1 : from - 1) : (from + 1 == matches ? 0 : from + 1);
            if (selected < first_visible) first_visible = selected;
            // A choice below the window puts it on the last shown row, so the window moves by no
            // more than needed.
            if (selected >= first_visible + rows_shown) first_visible = selected - (rows_shown - 1);
            return true;
        }
        case views::Key::Enter: run_row(selected, actions); return true;
        case views::Key::Escape: close_dialog(actions); return true;
        default: break;
    }
    if (widgets::text_field::key(query, event, clipboard) == widgets::TextFieldResult::Changed) query_changed();
    return true;
}

// The choice is reset on every IME input, whether or not the text actually changed.
bool PaletteDialog::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    widgets::text_field::ime_input(query, input);
    query_changed();
    return true;
}

// A press inside does nothing; a row runs only on release over it. Move lights the row under the
// pointer.
void PaletteDialog::pointer(const views::ViewModel&, const views::PointerEvent& event, render::Rect rect,
                            views::Actions& actions) {
    switch (event.kind) {
        case views::PointerKind::Move: {
            const PaletteHit hit = row_at(rect, event.x, event.y);
            if (hit.inside) selected = hit.index;
            return;
        }
        case views::PointerKind::Release: {
            const PaletteHit hit = row_at(rect, event.x, event.y);
            if (hit.inside) run_row(hit.index, actions);
            return;
        }
        case views::PointerKind::Press:
        case views::PointerKind::SecondaryPress:
            if (!render::Rect::contains(rect, event.x, event.y)) close_dialog(actions);
            return;
        // Non-finite input is dropped so it cannot spoil the kept remainder. Movement shorter than
        // a row is carried over: 1.5 rows scrolls one row and keeps half a row, and trunc treats
        // both directions alike. The window stops at the first index that still fills rows_shown
        // rows; the choice is not moved.
        case views::PointerKind::Wheel: {
            if (!std::isfinite(event.wheel_y)) return;
            const float sum = wheel_remainder + event.wheel_y;
            const float whole = std::trunc(sum / row_height);
            wheel_remainder = sum - row_height * whole;
            const std::size_t matches = matching_rows().size();
            const std::size_t last_first = matches > rows_shown ? matches - rows_shown : 0;
            // Limited while still a double: a huge turn must not overflow the index.
            const double wanted = static_cast<double>(first_visible) + static_cast<double>(whole);
            first_visible = static_cast<std::size_t>(std::clamp(wanted, 0.0, static_cast<double>(last_first)));
            return;
        }
        case views::PointerKind::Leave: return;
    }
}

// The hand shows only over a row that holds a match.
views::HoverHelp PaletteDialog::hover_help(const views::ViewModel&, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    help.pointer = row_at(rect, x, y).inside ? views::PointerShape::Hand : views::PointerShape::Arrow;
    return help;
}

}  // namespace morvalet::dialogs
