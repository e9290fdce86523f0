/*
 * Implements the editor panel: a row of three tabs, whose widths come from label widths measured
 * in each draw, and a body below it. In the body the note editor or the mixer, or for the keyboard
 * tab the on-screen keyboard, draws and takes input. Until the first draw every tab is 60 px wide.
 * Pointer, hover, key, IME and animation calls go by the active tab. Drag ends and hover changes
 * reach both notes and mixer whatever the tab, and raw keys reach musical typing before the note
 * editor.
 */
#include "views/editor_panel/panel.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "localization/localizer.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/note_editor/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::editor_panel {
namespace editor_tabs {

// The order matches the EditorTab values and the slots of TabRow::tabs.
constexpr std::array<std::string_view, 3> labels = {"editor-tab-notes", "editor-tab-mixer", "editor-tab-keyboard"};

bool inside(const Rect& rect, float x, float y) { return render::Rect::contains(rect, x, y); }

std::optional<std::size_t> tab_at(const TabRow& row, Rect rect, float x, float y) {
    // Only the top tab_row_height of the rect is searched; the gaps between tabs also give no tab.
    if (!inside(rect, x, y) || !(y < rect.y + tab_row_height)) return std::nullopt;
    for (std::size_t i = 0; i < row.tabs.size(); ++i)
        if (inside(row.tabs[i], x, y)) return i;
    return std::nullopt;
}

}  // namespace editor_tabs

// When no note editor is passed, the panel builds its own note editor view, so `notes` is never
// null after construction.
EditorPanel::EditorPanel(std::unique_ptr<views::View> note_editor, widgets::SystemClipboardConnection* connection)
    : mixer(connection), notes(note_editor ? std::move(note_editor) : std::make_unique<note_editor::NoteEditorView>()) {}

TabRow EditorPanel::tab_row(Rect rect) const {
    TabRow row;
    float x = rect.x + 6;
    for (std::size_t i = 0; i < row.tabs.size(); ++i) {
        // An unmeasured label gives a 60 px tab. The keyboard tab gets 12 px more during musical
        // typing to hold its dot. Labels measured at 40, 50 and 70 give tabs at x + 6 (width 56),
        // x + 66 (width 66) and x + 136 (width 86).
        float width = label_widths[i] > 0 ? label_widths[i] + 16 : 60;
        if (i == 2 && keyboard.musical_typing) width += 12;
        row.tabs[i] = {x, rect.y + 5, width, 24};
        x += width + 4;
    }
    // In a rect shorter than the tab row the body starts at the rect's bottom and has height 0,
    // never a negative height.
    const float top = std::fmin(rect.y + tab_row_height, rect.y + rect.height);
    row.body = {rect.x, top, rect.width, rect.y + rect.height - top};
    return row;
}

views::View* EditorPanel::active_editor() {
    switch (active_tab) {
    case EditorTab::Notes: return notes.get();
    case EditorTab::Mixer: return &mixer;
    // The keyboard tab has no View; callers fall back to the keyboard functions.
    case EditorTab::Keyboard: return nullptr;
    }
    return nullptr;
}

void EditorPanel::draw(const views::ViewModel& model, render::Painter& painter, Rect rect) {
    const render::Theme& theme = model.theme;
    painter.fill_rect(rect, theme.surface_panel, 0);
    painter.fill_rect({rect.x, rect.y, rect.width, 1}, theme.border_panel, 0);
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = localization::format_message(*model.localizer, editor_tabs::labels[i]);
        // The widths are stored before tab_row is called just below, so this draw already lays out
        // with the new text.
        label_widths[i] = render::text::measure(painter, texts[i], render::TextStyle::Ui, theme.text_caption).width;
    }
    const TabRow row = tab_row(rect);
    for (std::size_t i = 0; i < row.tabs.size(); ++i) {
        const Rect& tab = row.tabs[i];
        const bool active = static_cast<std::size_t>(active_tab) == i;
        if (active) painter.fill_rect(tab, theme.surface_active, theme.radius_control);
        const render::Color color = active                             ? theme.text_primary
                                    : tab_hovered && hovered_tab == i ? theme.text_secondary
                                                                       : theme.text_tertiary;
        painter.draw_text(texts[i], {tab.x + 8, tab.y, tab.width, 24}, render::TextStyle::Ui, color,
                          theme.text_caption);
    }
    if (keyboard.musical_typing)
        painter.fill_rect({row.tabs[2].right() - 14, row.tabs[2].y + 9, 6, 6}, theme.accent, 3);
    painter.fill_rect({rect.x, rect.y + 32, rect.width, 1}, theme.border_subtle, 0);
    // The body is clipped so the active editor cannot paint over the tab row.
    render::ClipScope scope(painter, row.body);
    if (views::View* editor = active_editor())
        editor->draw(model, painter, row.body);
    else
        keyboard::draw(keyboard, model, painter, row.body);
}

void EditorPanel::pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                          views::Actions& actions) {
    const TabRow row = tab_row(rect);
    const std::optional<std::size_t> tab = editor_tabs::tab_at(row, rect, event.x, event.y);
    switch (event.kind) {
    case views::PointerKind::Move:
        tab_hovered = tab.has_value();
        // With no tab under the pointer, the stored index is a placeholder that is read only while
        // tab_hovered is true.
        hovered_tab = static_cast<std::uint8_t>(tab.value_or(2));
        break;
    case views::PointerKind::Press:
        // Every press in the tab band is consumed here, even in a gap between tabs, so none
        // reaches the editor; a press below the band goes on to the editor.
        if (editor_tabs::inside(rect, event.x, event.y) && event.y < rect.y + tab_row_height) {
            if (tab) show_tab(static_cast<EditorTab>(*tab), actions);
            return;
        }
        break;
    // Leave clears the tab hover and then still reaches the editor, so it can clear its own hover.
    case views::PointerKind::Leave: tab_hovered = false; break;
    default: break;
    }
    if (views::View* editor = active_editor())
        editor->pointer(model, event, row.body, actions);
    else
        keyboard::pointer(keyboard, model, event, row.body, actions);
}

void EditorPanel::show_tab(EditorTab tab, views::Actions& actions) {
    // Keys held on a keyboard no longer shown could not be seen let go.
    if (active_tab == EditorTab::Keyboard && tab != EditorTab::Keyboard) keyboard::release_all(keyboard, actions);
    active_tab = tab;
}

void EditorPanel::release_keys(views::Actions& actions) { keyboard::release_all(keyboard, actions); }

bool EditorPanel::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    views::View* editor = active_editor();
    // With the keyboard tab shown, key and IME input go unhandled and return false.
    return editor != nullptr && editor->key(model, event, actions);
}

bool EditorPanel::ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) {
    views::View* editor = active_editor();
    return editor != nullptr && editor->ime(model, input, actions);
}

views::HoverHelp EditorPanel::hover_help(const views::ViewModel& model, Rect rect, float x, float y) {
    const TabRow row = tab_row(rect);
    // Any tab shows a hand pointer; everywhere else hover goes to the body's editor or the
    // keyboard.
    if (editor_tabs::tab_at(row, rect, x, y)) {
        views::HoverHelp help;
        help.pointer = views::PointerShape::Hand;
        return help;
    }
    if (views::View* editor = active_editor()) return editor->hover_help(model, row.body, x, y);
    return keyboard::hover_help(keyboard, model, row.body, x, y);
}

void EditorPanel::drag_ended(const views::ViewModel& model, views::Actions& actions) {
    // Both editors are told, not just the active one, since a drag may have begun before a tab
    // switch.
    notes->drag_ended(model, actions);
    mixer.drag_ended(model, actions);
    // A key held with the pointer is let go; the target stays while
    // anything else still sounds.
    if (keyboard.pointer_note) keyboard::note_off(keyboard, *std::exchange(keyboard.pointer_note, std::nullopt), actions);
}

// Only the note editor's place is saved and restored; the mixer and keyboard keep none.
std::optional<views::ViewPlace> EditorPanel::saved_place() { return notes->saved_place(); }

void EditorPanel::restore_place(const views::ViewPlace& place) { notes->restore_place(place); }

void EditorPanel::hover_changed(bool hovered, views::Actions& actions) {
    notes->hover_changed(hovered, actions);
    mixer.hover_changed(hovered, actions);
}

bool EditorPanel::animating(const views::ViewModel& model, double now) {
    views::View* editor = active_editor();
    return editor != nullptr && editor->animating(model, now);
}

bool EditorPanel::musical_typing() { return keyboard.musical_typing; }

bool EditorPanel::wants_raw_keys() { return keyboard.musical_typing || notes->wants_raw_keys(); }

bool EditorPanel::raw_key(const views::ViewModel& model, const views::RawKeyEvent& event, views::Actions& actions) {
    // Musical typing has the first claim on raw keys; a key it does not take can still reach the
    // note editor if that editor wants raw keys.
    if (keyboard.musical_typing && keyboard::typing_key(keyboard, model, event, actions)) return true;
    return notes->wants_raw_keys() && notes->raw_key(model, event, actions);
}

bool EditorPanel::command(const views::ViewModel& model, std::string_view id, views::Actions& actions) {
    // The toggle is handled here whatever tab is shown. Every other command goes to the note
    // editor, even while the mixer is active.
    if (id == "note-input.toggle") {
        keyboard::toggle_musical_typing(keyboard, model, actions);
        return true;
    }
    return notes->command(model, id, actions);
}

}  // namespace morvalet::editor_panel
