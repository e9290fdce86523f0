/*
 * Filters a list of commands by a typed query and shows the matches under a text field. Each draw,
 * pointer and key call recomputes the matches from `query.text`, so `highlight` and `first` index
 * that list and go back to 0 whenever the query changes. Running a row pushes a close-overlay
 * action, then the row's command.
 */
#include "application/shell/palette_dialog.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "application/studio/action.hpp"
#include "application/studio/view_model.hpp"
#include "localization/localizer.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"

namespace morvalet::shell {

namespace palette_dialog {

// The tallest box is 36 + 16 + 28 × 12 = 388, which is exactly where the twelfth row's bottom
// lands: 8 + 36 + 8 + 28 × 12.
constexpr float field_height = 36;
constexpr float row_height = 28;
constexpr std::size_t rows_shown = 12;

// Lower case in every script the studio is translated to, so a query
// typed with capitals finds "Übersicht" as well as "Play".
std::string lower(std::string_view text) {
    // ICU lower-cases with the root locale, so the result does not depend on the interface's
    // language.
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// Only ASCII white space counts. Every byte of a multi-byte UTF-8 character is 0x80 or above, so
// splitting byte by byte never cuts a character.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// "  synth  track " gives {"synth", "track"}, and a query of only blanks gives no words.
std::vector<std::string> words_of(std::string_view query) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : lower(query)) {
        if (is_blank(c)) {
            if (!word.empty()) words.push_back(std::exchange(word, {}));
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

void close(views::Actions& actions) { actions.push_back(studio::Action{studio::Action::Overlay{std::nullopt}}); }

}  // namespace palette_dialog

std::vector<std::size_t> palette_matches(const std::vector<studio::PaletteEntry>& entries, std::string_view query) {
    const auto words = palette_dialog::words_of(query);
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The blank keeps a word from spanning label and group, and each word is a plain substring
        // test. With no words `all_of` holds, so every row stays.
        const std::string searched = palette_dialog::lower(entries[i].label + " " + entries[i].group);
        if (std::ranges::all_of(words, [&](const std::string& word) { return searched.find(word) != std::string::npos; }))
            kept.push_back(i);
    }
    return kept;
}

PaletteDialog::PaletteDialog(studio::CommandPaletteData data_) : data(std::move(data_)) { query.focused = true; }

render::Rect PaletteDialog::place(render::Rect content) {
    // The box is at most 560 by 388 and sits 64 below the content's top. A 1600 by 1000 content
    // gives a 560 by 388 box at x 520.
    const float width = std::clamp(content.width - 32, 0.0f, 560.0f);
    const float height = std::clamp(content.height - 96, 0.0f,
                                    palette_dialog::field_height + 16 + palette_dialog::row_height * palette_dialog::rows_shown);
    return {std::round(content.x + (content.width - width) / 2), content.y + 64, width, height};
}

render::Rect PaletteDialog::row_box(render::Rect dialog, std::size_t shown_index) {
    return {dialog.x + 8, dialog.y + 8 + palette_dialog::field_height + 8 + palette_dialog::row_height * static_cast<float>(shown_index),
            dialog.width - 16, palette_dialog::row_height};
}

void PaletteDialog::follow_highlight(std::size_t shown_rows) {
    // Scrolls just enough to keep the highlight in view. With first 0 and 12 rows, moving the
    // highlight to 12 makes first 1.
    if (highlight < first) first = highlight;
    if (shown_rows > 0 && highlight >= first + shown_rows) first = highlight + 1 - shown_rows;
}

void PaletteDialog::run(std::size_t match, views::Actions& actions) {
    // An index past the recomputed list, as with no matches at all, pushes nothing.
    const auto matches = palette_matches(data.entries, query.text);
    if (match >= matches.size()) return;
    palette_dialog::close(actions);
    actions.push_back(studio::Action{studio::Action::Command{data.entries[matches[match]].command_id}});
}

void PaletteDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const float size = theme.text_body > 0 ? theme.text_body : 13;
    const auto words = [&](std::string_view id, std::initializer_list<localization::MessageArgument> arguments = {}) {
        return model.localizer ? localization::format_message(*model.localizer, id, arguments) : std::string(id);
    };
    painter.fill_rect(rect, theme.surface_raised, theme.radius_overlay);
    const render::Rect field{rect.x + 8, rect.y + 8, rect.width - 16, palette_dialog::field_height};
    widgets::text_field::draw_framed(query, painter, theme, field, render::TextStyle::Ui);
    // The placeholder shows only while the field holds neither text nor a composition.
    if (query.text.empty() && query.composition.empty())
        painter.draw_text(words(data.texts.placeholder), {field.x + 10, field.y, field.width - 20, field.height},
                          render::TextStyle::Ui, theme.text_tertiary, size);
    const auto matches = palette_matches(data.entries, query.text);
    if (matches.empty()) {
        painter.draw_text(words(data.texts.no_match, {{"query", query.text}}), row_box(rect, 0), render::TextStyle::Ui,
                          theme.text_secondary, size);
        return;
    }
    // Rows run from `first` until the list ends or a row would pass the box's bottom. The label
    // takes 70% of the row and the group the rest.
    for (std::size_t shown = 0; first + shown < matches.size(); ++shown) {
        const render::Rect row = row_box(rect, shown);
        if (row.bottom() > rect.bottom()) break;
        const studio::PaletteEntry& entry = data.entries[matches[first + shown]];
        if (first + shown == highlight) painter.fill_rect(row, theme.surface_hover, theme.radius_control);
        painter.draw_text(entry.label, {row.x + 10, row.y, row.width * 0.7f, row.height}, render::TextStyle::Ui,
                          theme.text_primary, size);
        painter.draw_text(entry.group, {row.x + row.width * 0.7f, row.y, row.width * 0.3f - 10, row.height},
                          render::TextStyle::Ui, theme.text_tertiary, size);
    }
}

void PaletteDialog::pointer(const views::ViewModel&, const views::PointerEvent& event, render::Rect rect,
                            views::Actions& actions) {
    // A press inside the box does nothing by itself.
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y)) {
        palette_dialog::close(actions);
        return;
    }
    if (event.kind == views::PointerKind::Wheel) {
        const auto count = palette_matches(data.entries, query.text).size();
        // Wheeling down stops while at least one row is left, and wheeling up stops at 0. The
        // highlight does not move.
        if (event.wheel_y > 0 && first + 1 < count) ++first;
        if (event.wheel_y < 0 && first > 0) --first;
        return;
    }
    if (event.kind != views::PointerKind::Release && event.kind != views::PointerKind::Move) return;
    const auto count = palette_matches(data.entries, query.text).size();
    // Hovering a row highlights it and releasing over it runs it, using the same rows that `draw`
    // shows.
    for (std::size_t shown = 0; first + shown < count; ++shown) {
        const render::Rect row = row_box(rect, shown);
        if (row.bottom() > rect.bottom()) break;
        if (!render::Rect::contains(row, event.x, event.y)) continue;
        highlight = first + shown;
        if (event.kind == views::PointerKind::Release) run(highlight, actions);
        return;
    }
}

bool PaletteDialog::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    const auto count = palette_matches(data.entries, query.text).size();
    switch (event.key) {
        case views::Key::Escape: palette_dialog::close(actions); return true;
        case views::Key::Enter: run(highlight, actions); return true;
        // The arrows stop at the list's ends and drag `first` along. With no matches the highlight
        // stays 0.
        case views::Key::ArrowDown:
            if (highlight + 1 < count) ++highlight;
            follow_highlight(palette_dialog::rows_shown);
            return true;
        case views::Key::ArrowUp:
            if (highlight > 0) --highlight;
            follow_highlight(palette_dialog::rows_shown);
            return true;
        default: break;
    }
    // Every other key goes to the field, and every key is claimed. A changed text restarts at the
    // first row.
    if (widgets::text_field::key(query, event, clipboard) == widgets::TextFieldResult::Changed) highlight = first = 0;
    return true;
}

bool PaletteDialog::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    // A typed or composed change resets the rows the same way.
    if (widgets::text_field::ime_input(query, input)) highlight = first = 0;
    return true;
}

}  // namespace morvalet::shell
