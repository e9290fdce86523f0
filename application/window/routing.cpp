/*
 * Routes each pointer input and key press to a single receiver in a fixed order. An open menu
 * comes first, then the hover help's popup, a dialog, the start screen, and finally the pane
 * layout, where a capture, a divider drag or the content under the pointer takes the input. The
 * views host holds the cursor, focus, menu rows, tooltip and divider drag that these steps share;
 * without it only the menu, dialog and start screen are reached. Receivers only push onto
 * ui.actions, and every path ends in handle_view_actions.
 */
#include "application/window/routing.hpp"

#include <algorithm>
#include <utility>

#include "application/key_bindings.hpp"
#include "application/shell/studio_views.hpp"
#include "application/shell/views_host.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "widgets/menu.hpp"
#include "widgets/tooltip.hpp"

namespace morvalet::window {

namespace routing {

// Where the "Learn more" link of a hover help leads: the manual's address
// followed by the help's own anchor ("tracks#add-track").
constexpr std::string_view manual_address = "https://morvalet.org/manual/";

// The views host of the interface's view services; none when the studio
// runs with other view services (then only menus of the studio's own, the
// dialog and the start screen take input).
shell::ViewsHost* host_of(const studio::StudioUi& ui) {
    // Finding the host changes nothing of the interface.
    return shell::views_host(const_cast<studio::StudioUi&>(ui));
}

// A drag is either a pointer capture on the interface or a divider drag in the host; without a
// host only the capture counts.
bool drag_under_way(const studio::StudioUi& ui, const shell::ViewsHost* host) {
    return ui.pointer_drag.has_value() || (host && host->divider_drag.has_value());
}

// Ends a capture through the host when there is one, otherwise through the window services. With
// neither, nothing happens. The running-gesture flag is passed along either way.
void end_drag(studio::StudioUi& ui, shell::ViewsHost* host, const studio::ViewModel& model, double t) {
    if (host)
        end_pointer_drag(ui, *host, model, ui.studio->gesture_running);
    else if (ui.studio->window_services)
        ui.studio->window_services->end_pointer_drag(ui, t, ui.studio->gesture_running);
}

// The menu keeps its rows in the host; the interface's copy closes with it.
void follow_menu(studio::StudioUi& ui, const shell::ViewsHost& host) {
    // The host's menu can close while taking an input. Dropping the interface's copy then stops
    // later inputs from entering the menu branch.
    if (!host.menu) ui.menu.reset();
}

// The help is cleared on both sides: the host's tooltip is dismissed at t and its help dropped,
// and the interface's shown tooltip and pending flag are reset.
void close_hover_help(studio::StudioUi& ui, shell::ViewsHost& host, double t) {
    widgets::tooltip::dismiss(host.tooltip, t);
    host.hover_help.reset();
    ui.tooltip.reset();
    ui.tooltip_pending = false;
}

bool is_press(const views::PointerEvent& input) {
    return input.kind == views::PointerKind::Press || input.kind == views::PointerKind::SecondaryPress;
}

// The hover help's popup: its link opens the manual, and input inside it
// goes no further. True when the input stops here.
bool hover_help_takes(studio::StudioUi& ui, shell::ViewsHost& host, const views::PointerEvent& input, double t) {
    // Leaving the window closes the help but lets the leave go on, so the panes and the start
    // screen can clear their own hover.
    if (input.kind == views::PointerKind::Leave) {
        close_hover_help(ui, host, t);
        return false;
    }
    // The popup takes input only while no drag runs; during a drag, the pointer belongs to the
    // dragged thing even over the popup.
    if (!drag_under_way(ui, &host) && ui.tooltip) {
        const studio::ShownTooltip shown = *ui.tooltip;
        // The link is tested before the popup's rectangle, so a move over it shows the hand and a
        // primary press opens the manual. Other input kinds over the link fall through to the
        // rectangle test.
        if (shown.link && render::Rect::contains(*shown.link, input.x, input.y)) {
            if (input.kind == views::PointerKind::Move) {
                host.cursor = views::PointerShape::Hand;
                return true;
            }
            if (input.kind == views::PointerKind::Press) {
                std::optional<std::string> anchor;
                if (host.tooltip.current) anchor = host.tooltip.current->manual_anchor;
                // When the current tooltip has no anchor, the press opens nothing but still closes
                // the help and stops the input.
                if (anchor)
                    ui.actions.push_back(
                        studio::Action{studio::Action::OpenPath{std::string(manual_address) + *anchor}});
                close_hover_help(ui, host, t);
                return true;
            }
        }
        if (render::Rect::contains(shown.rect, input.x, input.y)) {
            if (input.kind == views::PointerKind::Move) host.cursor = views::PointerShape::Arrow;
            return true;
        }
    }
    // A press of either button outside the popup closes it and still goes on to its receiver;
    // moves and releases leave it open.
    if (is_press(input)) close_hover_help(ui, host, t);
    return false;
}

void route_to_dialog(studio::StudioUi& ui, shell::ViewsHost* host, const studio::ViewModel& model,
                     const views::PointerEvent& input, double t) {
    // The dialog's box is placed anew from the window rectangle on every input, so the dialog
    // follows a resized window.
    const render::Rect box = ui.dialog->place(ui.window);
    ui.dialog->pointer(model, input, box, ui.actions);
    if (host && input.kind == views::PointerKind::Move)
        shell::show_hover_help(ui, *host, ui.dialog->hover_help(model, box, input.x, input.y), t);
}

void route_to_start_screen(studio::StudioUi& ui, shell::ViewsHost* host, const studio::ViewModel& model,
                           const views::PointerEvent& input, double t) {
    ui.start_screen->pointer(model, input, ui.window, ui.actions);
    if (!host) return;
    if (input.kind == views::PointerKind::Move) {
        shell::show_hover_help(ui, *host, ui.start_screen->hover_help(model, ui.window, input.x, input.y), t);
    } else if (input.kind == views::PointerKind::Leave) {
        shell::show_hover_help(ui, *host, views::HoverHelp{}, t);
        host->cursor = views::PointerShape::Arrow;
    }
}

void deliver(studio::StudioUi& ui, shell::ViewsHost& host, const studio::ViewModel& model,
             const shell::Content& content, const views::PointerEvent& input) {
    const auto box = shell::content_box(ui, content);
    if (!box) return;
    if (auto* view = shell::view_of(ui, host, content)) view->pointer(model, input, *box, ui.actions);
}

// Steps with no drag under way: the layout's own presses, the key focus,
// the content under the pointer and the hover.
void route_to_panes(studio::StudioUi& ui, shell::ViewsHost& host, const studio::ViewModel& model,
                    const views::PointerEvent& input, double t) {
    const bool press = input.kind == views::PointerKind::Press;
    // A layout press, on a divider or panel strip, is skipped over the offer's box so that the
    // content there gets it. Anywhere else a layout press returns early, so no content sees it and
    // no capture starts.
    const bool offer_shown = ui.offer && !ui.start_screen;
    const bool outside_offer =
        !offer_shown || !render::Rect::contains(shell::offer_box(ui.window, ui.offer->line_count), input.x, input.y);
    if (press && outside_offer && shell::press_on_layout(ui, host, input.x, input.y)) return;
    const auto content = shell::content_at(ui, input.x, input.y);
    // Only a primary press takes the keyboard focus from a name being typed
    // in the window's own fields (which commits it); a secondary press, for
    // a context menu say, leaves the typing open where it is.
    const bool typing = std::ranges::any_of(ui.text_fields, [](const auto& field) { return field && field->editing(); });
    if (press || (is_press(input) && !typing)) shell::change_focus_target(ui, host, content);
    if (content) {
        deliver(ui, host, model, *content, input);
        // A primary press on content starts a capture named after that content at the press point,
        // not yet active. pointer_event then sends every later input to that content until the
        // release.
        if (press) ui.pointer_drag = studio::PointerDrag{shell::name_of(*content), input.x, input.y, false};
    }
    if (input.kind == views::PointerKind::Move || input.kind == views::PointerKind::Leave)
        shell::update_hover(ui, host, model, input.x, input.y, input.kind == views::PointerKind::Leave, t);
}

// A recording dragged from a view: it follows the pointer and lands where
// the view under the release offers.
void route_dragged_item(studio::StudioUi& ui, shell::ViewsHost& host, const studio::ViewModel& model,
                        const views::PointerEvent& input) {
    // Runs only while a view has begun dragging a recording. A view may start that while this same
    // input is delivered earlier in pointer_event, so that move already shows the grabbing cursor.
    if (!ui.sample_preview) return;
    if (input.kind == views::PointerKind::Move) {
        host.cursor = views::PointerShape::Grabbing;
        if (ui.pointer_drag) ui.pointer_drag->active = true;
        return;
    }
    if (input.kind != views::PointerKind::Release) return;
    // The preview is taken out on every release, so the drag ends even when no pane offers a
    // place; in that case the recording lands nowhere.
    const studio::SamplePreview item = std::exchange(ui.sample_preview, std::nullopt).value();
    const auto target = shell::pane_under_pointer(ui, model, input.x, input.y);
    if (!target) return;
    studio::PlaceSample place;
    place.recording = item.recording;
    // A drop on an existing track names that track; any other offer leaves the place's track as
    // default-built.
    if (const auto* existing = std::get_if<views::DropTrack::Existing>(&target->track.value))
        place.track = existing->track;
    place.position = target->time;
    ui.actions.push_back(studio::Action{studio::Action::PlaceSample{std::move(place)}});
}

// Performs what the receivers queued; true when they queued anything.
bool perform_actions(studio::StudioUi& ui) {
    // This is read before handle_view_actions runs, so the result tells whether this input queued
    // anything.
    const bool queued = !ui.actions.empty();
    ui.handle_view_actions();
    return queued;
}

}  // namespace routing

PointerMarks pointer_marks(const studio::StudioUi& ui) {
    const auto* host = routing::host_of(ui);
    PointerMarks marks;
    // A dragged item also counts as dragging. Without a host, only that flag and the menu flag are
    // filled, and the rest keep their defaults.
    marks.dragging = routing::drag_under_way(ui, host) || ui.sample_preview.has_value();
    marks.menu_open = ui.menu.has_value();
    if (!host) return marks;
    marks.cursor = host->cursor;
    marks.divider_hovered = host->divider_hovered;
    marks.hover_help = host->hover_help;
    marks.tooltip = host->tooltip.current;
    marks.tooltip_shown = host->tooltip.shown;
    if (host->menu) marks.menu_highlight = host->menu->highlight;
    return marks;
}

views::PointerShape interface_cursor(const studio::StudioUi& ui) {
    const auto* host = routing::host_of(ui);
    return host ? host->cursor : views::PointerShape::Arrow;
}

bool pointer_event(studio::StudioUi& ui, const views::PointerEvent& input, double t) {
    using routing::drag_under_way;
    shell::ViewsHost* host = routing::host_of(ui);
    const studio::ViewModel model = ui.view_context(t);
    const bool release = input.kind == views::PointerKind::Release;
    // The menu, dialog and start screen return before the end of this function, where a release
    // drops the capture. A release routed to them therefore ends any drag here first, or the drag
    // would outlive the button.
    if (release && drag_under_way(ui, host) && (ui.menu || ui.dialog || ui.start_screen))
        routing::end_drag(ui, host, model, t);

    if (ui.menu) {
        if (host) {
            if (!host->menu) {
                // A menu the host never placed cannot be aimed at: it closes.
                ui.menu.reset();
            } else {
                host->cursor = widgets::menu::pointer(host->menu, input, ui.actions);
                routing::follow_menu(ui, *host);
            }
        } else if (routing::is_press(input)) {
            ui.menu.reset();
        }
        return routing::perform_actions(ui);
    }

    if (host && routing::hover_help_takes(ui, *host, input, t))
        return routing::perform_actions(ui);
    if (ui.dialog) {
        routing::route_to_dialog(ui, host, model, input, t);
        return routing::perform_actions(ui);
    }
    if (ui.start_screen) {
        routing::route_to_start_screen(ui, host, model, input, t);
        return routing::perform_actions(ui);
    }
    // Without a host no pane, divider or capture can be reached, so the input ends here.
    if (!host)
        return routing::perform_actions(ui);

    // A capture sends every input to the content it started on, looked up by name wherever the
    // pointer is, and keeps the pointer's latest position.
    if (ui.pointer_drag) {
        ui.pointer_drag->x = input.x;
        ui.pointer_drag->y = input.y;
        routing::deliver(ui, *host, model, shell::content_named(ui.pointer_drag->view), input);
    } else if (!host->divider_drag) {
        routing::route_to_panes(ui, *host, model, input, t);
    }
    if (host->divider_drag && input.kind == views::PointerKind::Move)
        shell::drag_divider(ui, *host, input.x, input.y);
    // This runs after the content had the input, so a drag the content began on this same input is
    // already followed.
    routing::route_dragged_item(ui, *host, model, input);
    // On release, the divider drag is finished and the capture dropped only after every step above
    // has seen the release.
    if (release) {
        if (host->divider_drag) shell::finish_divider_drag(*host);
        ui.pointer_drag.reset();
    }
    return routing::perform_actions(ui);
}

void key_event(studio::StudioUi& ui, const KeyRecord& record, double t) {
    shell::ViewsHost* host = routing::host_of(ui);
    const studio::ViewModel model = ui.view_context(t);
    const views::KeyEvent& key = record.key;
    // An open menu takes every key. Without the host's menu rows, only Escape does anything, and
    // it closes the menu.
    if (ui.menu) {
        if (host && host->menu) {
            widgets::menu::key_event(host->menu, key.key, ui.actions);
            routing::follow_menu(ui, *host);
        } else if (key.key == views::Key::Escape) {
            ui.menu.reset();
        }
        ui.handle_view_actions();
        return;
    }
    // Escape during a drag or a running gesture ends it and goes no further; the divider test
    // shows a dragged divider going back to its place.
    if (key.key == views::Key::Escape && (routing::drag_under_way(ui, host) || ui.studio->gesture_running)) {
        if (host)
            end_pointer_drag(ui, *host, model, ui.studio->gesture_running);
        else
            routing::end_drag(ui, host, model, t);
        ui.handle_view_actions();
        return;
    }
    // Keys go to the dialog, else the start screen, else the focused content when it is a view or
    // the top bar; other focus kinds get no key here.
    bool used = false;
    if (ui.dialog) {
        used = ui.dialog->key(model, key, ui.actions);
    } else if (ui.start_screen) {
        used = ui.start_screen->key(model, key, ui.actions);
    } else if (host && host->focus) {
        const auto kind = host->focus->kind;
        if (kind == shell::Content::Kind::View || kind == shell::Content::Kind::TopBar)
            if (auto* view = shell::view_of(ui, *host, *host->focus)) used = view->key(model, key, ui.actions);
    }
    // A key no receiver used looks up a command by the physical key's name and the modifiers, so
    // bindings follow the key's position, not the layout. A key without a physical name can run no
    // command.
    if (!used && record.physical) {
        const auto command =
            application::command_for_key(ui.studio->key_bindings, *record.physical, key.shift, key.alt, key.primary);
        // Only undo and redo repeat while their key is held.
        if (command && (!record.repeat || *command == "history.undo" || *command == "history.redo"))
            ui.actions.push_back(studio::Action{studio::Action::Command{std::string(*command)}});
    }
    ui.handle_view_actions();
}

}  // namespace morvalet::window
