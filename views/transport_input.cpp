/*
 * Turns pointer, key, text-input, drag-cancel and focus-loss events for the transport bar into
 * changes on the TransportBar and into Actions appended to the caller's list. It also builds the
 * project and time-signature menus that two of its buttons open. Each pointer event first
 * refreshes the tempo and window-frame state and lays the bar out again. The event then goes, in
 * order, to the open rename field, the thirteen buttons in the controls table, the window buttons,
 * the tempo value widget and the title bar. A double click on the name opens the rename field,
 * which takes every pointer event except a press outside the name box and every key but Tab; both
 * a press outside and focus loss end it through commit_rename.
 */
#include <fmt/format.h>

#include <array>

#include "commands/edit_command.hpp"
#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "render/icons.hpp"
#include "units/note_value.hpp"
#include "views/transport_bar.hpp"
#include "widgets/clipboard.hpp"

namespace morvalet::transport {
namespace {

using views::PointerKind;

// Appends a Command action carrying a copy of the command text, so the caller's list does not
// depend on the lifetime of the string_view.
void run(views::Actions& actions, std::string_view command) {
    actions.push_back(studio::Action{studio::Action::Command{std::string(command)}});
}

// What a control does when it acts: on the release over it, or (tap tempo)
// on the press, so a tap counts when the finger goes down.
struct Control {
    // Pointer to the member of TransportBar that holds this control's hover and press flags;
    // buttons() reaches it with `bar.*state`.
    widgets::ButtonState views::TransportBar::*state;
    // Pointer to this control's box in a TransportLayout. The same member pointer also names the
    // control: act() and available() compare it against each layout member to pick the behaviour.
    render::Rect views::TransportLayout::*box;
    bool acts_on_press = false;
};

// In the order the bar tries them.
constexpr std::array<Control, 13> controls{{
    {&views::TransportBar::menu_button, &views::TransportLayout::project_menu},
    {&views::TransportBar::signature_button, &views::TransportLayout::time_signature},
    {&views::TransportBar::home_button, &views::TransportLayout::return_to_start},
    {&views::TransportBar::play_button, &views::TransportLayout::play},
    {&views::TransportBar::record_button, &views::TransportLayout::record},
    {&views::TransportBar::loop_button, &views::TransportLayout::loop},
    {&views::TransportBar::metronome_button, &views::TransportLayout::metronome},
    {&views::TransportBar::count_in_button, &views::TransportLayout::count_in},
    {&views::TransportBar::tap_button, &views::TransportLayout::tap_tempo, true},
    {&views::TransportBar::undo_button, &views::TransportLayout::undo},
    {&views::TransportBar::redo_button, &views::TransportLayout::redo},
    {&views::TransportBar::palette_button, &views::TransportLayout::commands},
    {&views::TransportBar::name_button, &views::TransportLayout::project_name},
}};

// Replaces any earlier field with a fresh focused one holding the current project name.
void start_rename(views::TransportBar& bar, const model::ProjectRecord& project) {
    widgets::TextField field;
    field.text = project.name;
    field.caret = field.text.size();  // the whole name selected, so typing replaces it
    field.anchor = 0;
    field.focused = true;
    bar.rename = std::move(field);
    // Drops caret stops left from an earlier field; until they are set again, transport_pointer
    // skips placing the caret by pointer.
    bar.rename_stops.reset();
}

// Queues a popup menu anchored to the control's box, so the menu opens next to the button that
// asked for it.
void open_menu(views::Actions& actions, std::vector<studio::MenuEntry> entries, render::Rect anchor) {
    studio::PopupMenu menu;
    menu.entries = std::move(entries);
    menu.anchor = anchor;
    actions.push_back(studio::Action{studio::Action::Menu{std::move(menu)}});
}

// The control's action. Undo and redo with nothing to do never get here:
// they take no press (`available`).
void act(const Control& control, const studio::ViewModel& model,
         const views::TransportLayout& placed, views::Actions& actions) {
    // Only the layout member pointer is compared, so a control's place in the table does not
    // matter here. The name control matches no branch and does nothing; buttons() never calls act
    // for it on release anyway.
    const auto box = control.box;
    if (box == &views::TransportLayout::project_menu) return open_menu(actions, project_menu(model), placed.project_menu);
    if (box == &views::TransportLayout::time_signature)
        return open_menu(actions, time_signature_choices(model), placed.time_signature);
    if (box == &views::TransportLayout::return_to_start) return run(actions, "transport.home");
    if (box == &views::TransportLayout::play) return run(actions, "transport.toggle");
    if (box == &views::TransportLayout::record) return run(actions, "transport.record");
    if (box == &views::TransportLayout::loop) return run(actions, "transport.loop");
    if (box == &views::TransportLayout::metronome) return run(actions, "transport.metronome");
    if (box == &views::TransportLayout::count_in) return run(actions, "transport.count-in");
    if (box == &views::TransportLayout::tap_tempo) return run(actions, "transport.tap-tempo");
    if (box == &views::TransportLayout::undo) return run(actions, "history.undo");
    if (box == &views::TransportLayout::redo) return run(actions, "history.redo");
    if (box == &views::TransportLayout::commands) return run(actions, "view.palette");
}

// Undo and redo with nothing to do take no hover and no press.
bool available(const Control& control, const studio::ViewModel& model) {
    // Undo counts as available only when the model has a label for the step to undo; redo uses its
    // own flag.
    if (control.box == &views::TransportLayout::undo) return model.transport.undo_label.has_value();
    if (control.box == &views::TransportLayout::redo) return model.transport.redo_available;
    return true;
}

// Gives true when the event started renaming, which ends its handling.
bool buttons(views::TransportBar& bar, const studio::ViewModel& model, const views::PointerEvent& event,
             const views::TransportLayout& placed, views::Actions& actions) {
    // Every control sees every event, so moving onto one button also clears hover on all the
    // others in the same pass.
    for (const Control& control : controls) {
        widgets::ButtonState& state = bar.*(control.state);
        // Availability is folded into `inside`, so an unavailable undo or redo behaves as if the
        // pointer were never over it.
        const bool inside = render::Rect::contains(placed.*(control.box), event.x, event.y) && available(control, model);
        const bool name = control.box == &views::TransportLayout::project_name;
        switch (event.kind) {
        case PointerKind::Move: state.hovered = inside; break;
        case PointerKind::Press:
            // A press outside a control clears both flags, so the pressed flag ends up set on at
            // most the controls under the pointer.
            state.hovered = state.pressed = inside;
            if (inside && control.acts_on_press) act(control, model, placed, actions);
            // Renaming needs a double click (clicks of 2 or more), a loaded project and no rename
            // already open. The name is the last control in the table, so returning here skips no
            // other button; it makes transport_pointer stop before the window buttons, tempo and
            // title bar.
            if (inside && name && event.clicks >= 2 && model.project && !bar.rename) {
                start_rename(bar, *model.project);
                return true;
            }
            break;
        case PointerKind::Release: {
            // A release acts only when this control was pressed and the pointer is still over it,
            // so pressing one button and releasing over another triggers neither.
            const bool was_pressed = state.pressed;
            state.pressed = false;
            state.hovered = inside;
            if (was_pressed && inside && !control.acts_on_press && !name) act(control, model, placed, actions);
            break;
        }
        // Leave clears hover but keeps `pressed`; a later release back inside still counts as a
        // click.
        case PointerKind::Leave: state.hovered = false; break;
        default: break;
        }
    }
    return false;
}

}  // namespace

bool transport_pointer(views::TransportBar& bar, const studio::ViewModel& model, const views::PointerEvent& event,
                       render::Rect rect, views::Actions& actions) {
    // Remembers the list size so the end of the function can tell whether this event queued
    // anything.
    const std::size_t actions_before = actions.size();
    views::follow_window_frame(bar.window_buttons, model);
    refresh_tempo(bar, model);
    // The layout is rebuilt for each event from the current model and rect, so hit tests always
    // match what is drawn.
    const views::TransportLayout placed = layout(bar, model, model.panels, rect);

    if (bar.rename) {
        // While renaming, only a press outside the name box ends the field; moves, releases and
        // presses inside it stay with the field.
        const bool press_outside = event.kind == PointerKind::Press &&
                                   !render::Rect::contains(placed.project_name, event.x, event.y);
        if (!press_outside) {
            // The caret follows the pointer only once caret stops exist; wheel and leave events
            // never move it. The origin sits 8 px into the name box.
            if (bar.rename_stops && event.kind != PointerKind::Wheel && event.kind != PointerKind::Leave)
                widgets::text_field::caret_at_x(*bar.rename, event, placed.project_name, *bar.rename_stops,
                                                placed.project_name.x + 8);
            return true;
        }
        // The outside press commits the name and then falls through, so the same press can also
        // press a button or focus the tempo.
        commit_rename(bar, actions);
    }

    if (buttons(bar, model, event, placed, actions)) return true;
    views::window_buttons_pointer(bar.window_buttons, event, rect, actions);

    // Any press sets tempo focus, so a press elsewhere on the bar takes the focus away from the
    // tempo.
    if (event.kind == PointerKind::Press) bar.tempo.focused = render::Rect::contains(placed.tempo, event.x, event.y);
    const auto outcome = widgets::value::drag(bar.tempo, event, placed.tempo, true).first;
    // Without a project the drag still updates the widget, but no tempo edit is queued.
    if (model.project) apply_tempo_outcome(outcome, bar.tempo_change, *model.project, actions, bar.tempo.value);

    views::title_bar_press(bar.window_buttons, event, rect, placed.over_own_control(event.x, event.y), actions);

    // Returns false only for an event over the position readout that queued nothing while the
    // tempo is neither dragging nor being typed. For example, a plain move over the position box
    // gives false, while a press there that ends a rename gives true, because commit may queue an
    // edit.
    const bool idle = bar.tempo.drag == widgets::DragState::Idle && !bar.tempo.edit;
    if (actions.size() == actions_before && idle && render::Rect::contains(placed.position, event.x, event.y))
        return false;
    return true;
}

bool transport_key(views::TransportBar& bar, const studio::ViewModel& model, const views::KeyEvent& event,
                   widgets::Clipboard& clipboard, views::Actions& actions) {
    // Tab moves the focus on, whatever is open here.
    if (event.key == views::Key::Tab) return false;
    // The open rename field takes every other key. Submit commits the name; Cancel closes the
    // field without queuing anything.
    if (bar.rename) {
        switch (widgets::text_field::key(*bar.rename, event, clipboard)) {
        case widgets::TextFieldResult::Submit: commit_rename(bar, actions); break;
        case widgets::TextFieldResult::Cancel: bar.rename.reset(); break;
        default: break;
        }
        return true;
    }
    // Keys reach the tempo only while it is focused, being typed or being dragged.
    if (!bar.tempo.focused && !bar.tempo.edit && bar.tempo.drag == widgets::DragState::Idle) return false;
    refresh_tempo(bar, model);
    // Read before the key is handled, so a key that closes the typed field still counts as taken.
    const bool typing = bar.tempo.edit.has_value();
    const widgets::ValueEvent outcome = widgets::value::key(bar.tempo, event, clipboard);
    if (model.project) apply_tempo_outcome(outcome, bar.tempo_change, *model.project, actions, bar.tempo.value);
    return typing || bar.tempo.edit.has_value() || outcome != widgets::ValueEvent::None;
}

// The rename field, when open, takes composed text ahead of a typed tempo.
bool transport_ime(views::TransportBar& bar, const views::TextInput& input) {
    if (bar.rename) {
        widgets::text_field::ime_input(*bar.rename, input);
        return true;
    }
    if (bar.tempo.edit) {
        widgets::text_field::ime_input(*bar.tempo.edit, input);
        return true;
    }
    return false;
}

void transport_cancel_drag(views::TransportBar& bar) {
    // Putting back the value from the moment of the press undoes any change the drag made in the
    // widget.
    if (bar.tempo.drag != widgets::DragState::Idle) {
        bar.tempo.drag = widgets::DragState::Idle;
        bar.tempo.value = bar.tempo.press_value;
    }
    // Clears every button's pressed flag, so a release after the cancel triggers nothing.
    for (const Control& control : controls) (bar.*(control.state)).pressed = false;
}

void transport_focus_changed(views::TransportBar& bar, bool gained, views::Actions& actions) {
    // Gaining focus changes nothing. Losing it ends tempo typing and commits any open rename.
    if (gained) return;
    bar.tempo.focused = false;
    bar.tempo.edit.reset();  // a typed tempo not yet entered is dropped
    commit_rename(bar, actions);
}

std::vector<studio::MenuEntry> project_menu(const studio::ViewModel& model) {
    struct Item {
        std::string_view label;
        std::optional<std::string_view> description;
        std::string_view command;
        const render::Icon* icon;
        bool studio_section = false;
    };
    // Opening a file, importing and both exports share one icon: each makes
    // or reads a file outside the project.
    const render::Icon* file_icon = &render::icons::file_plus;
    const Item items[] = {
        {"command-project-save", std::nullopt, "project.save", &render::icons::save},
        {"command-project-open", std::nullopt, "project.open", &render::icons::folder_open},
        {"command-project-save-copy", "command-project-save-copy-description", "project.save-copy",
         &render::icons::download},
        {"command-project-open-file", std::nullopt, "project.open-file", file_icon},
        {"command-project-import", "command-project-import-description", "project.import", file_icon},
        {"command-project-create-shortcut", "command-project-create-shortcut-description", "project.create-shortcut",
         &render::icons::external_link},
        {"command-project-keep-in-sync", "command-project-keep-in-sync-description", "project.keep-in-sync",
         &render::icons::cloud},
        {"command-project-sync-now", "command-project-sync-now-description", "project.sync-now",
         &render::icons::refresh},
        {"command-project-new", std::nullopt, "project.new", &render::icons::plus},
        {"command-project-close", std::nullopt, "project.close", &render::icons::close},
        {"command-project-export", "command-project-export-description", "project.export", file_icon},
        {"command-project-export-midi", "command-project-export-midi-description", "project.export-midi", file_icon},
        {"command-view-shortcuts", "command-view-shortcuts-description", "view.shortcuts", &render::icons::keyboard,
         true},
        {"command-view-settings", "command-view-settings-description", "view.settings",
         &render::icons::settings_sliders, true},
    };
    std::vector<studio::MenuEntry> entries;
    // Without a localizer the menu is empty, since no entry can be labelled.
    if (!model.localizer) return entries;
    for (const Item& item : items) {
        studio::MenuEntry entry =
            command_entry(*model.localizer, model.shortcut_labels, item.label, item.description, item.icon, item.command);
        entry.section =
            localization::format_message(*model.localizer, item.studio_section ? "menu-group-studio" : "menu-group-project");
        // Only the keep-in-sync entry can show a check, and only while the model reports syncing
        // as on.
        entry.checked = item.command == "project.keep-in-sync" && model.transport.keep_in_sync;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<studio::MenuEntry> time_signature_choices(const studio::ViewModel& model) {
    // Eight beat counts: 2 to 5 over a quarter, and 6, 7, 9 and 12 over an eighth.
    const std::pair<std::uint8_t, units::NoteValue> choices[] = {
        {2, units::NoteValue::quarter}, {3, units::NoteValue::quarter}, {4, units::NoteValue::quarter},
        {5, units::NoteValue::quarter}, {6, units::NoteValue::eighth},  {7, units::NoteValue::eighth},
        {9, units::NoteValue::eighth},  {12, units::NoteValue::eighth},
    };
    std::vector<studio::MenuEntry> entries;
    for (const auto& [beats, unit] : choices) {
        const model::TimeSignatureRecord signature{beats, unit};
        studio::MenuEntry entry;
        // The label is the beat count, a slash and the note value's divisor.
        entry.label = fmt::format("{}/{}", beats, units::note_value_divisor(unit));
        // Without a project no entry is checked; otherwise the entry whose signature equals the
        // project's is checked.
        entry.checked = model.project && model.project->time_signature == signature;
        entry.action = studio::Action{studio::Action::Edit{command::edit::SetTimeSignature{signature}}};
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace morvalet::transport
