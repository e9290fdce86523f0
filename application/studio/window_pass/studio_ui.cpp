/*
 * Holds the studio's interface state and runs its per-frame and per-event work. Raw keys, text
 * input and drags go to the open menu, dialog, start screen or views, which queue actions.
 * handle_view_actions then performs each queued action, refreshes the overlay, prunes the
 * selection against the open song and recomputes whether musical typing keeps the keyboard. update
 * applies outside changes once a frame, next_wake_up decides whether another frame must follow
 * soon, and view_context rebuilds the view model from the studio on every call.
 */
#include "application/studio/window_pass/studio_ui.hpp"

#include <utility>

#include "application/studio/record/places.hpp"
#include "application/studio/view_data/audio_overviews.hpp"
#include "model/project.hpp"
#include "playback/audio_output.hpp"
#include "versioning/line_questions.hpp"

namespace morvalet::studio {

// With no song open the place is empty; otherwise it starts at the selection for the first clip
// the views would show.
InterfacePlace initial_place(const Studio& studio) {
    const auto* song = studio.song();
    if (!song) return {};
    return views::selection_for_clip(*song, views::first_clip_to_show(*song));
}

StudioUi::StudioUi(std::unique_ptr<Studio> studio_, float scale_, float interface_scale_)
    : studio(std::move(studio_)), panes(layout::default_panes()), scale(scale_), interface_scale(interface_scale_) {
    place = initial_place(*studio);
    if (studio->window_services) studio->window_services->build_views(*this);
    // This runs before the dialog check below, so a dialog open after it keeps the crash-report
    // overlay from opening.
    refresh_overlay();
    // Crash reports from the last run are asked about once, unless a dialog
    // already asks for the person's attention.
    if (!dialog) open_overlay({OverlayKind::CrashReports, std::monostate{}});
}

// Built fresh for each frame and event, holding pointers into the studio rather than copies, so it
// must not outlive the studio. The home services, when present, add their state last.
ViewModel StudioUi::view_context(double frame_time) const {
    ViewModel model;
    model.project = studio->song();
    model.selection = place;
    model.theme = studio->resolved_theme;
    model.localizer = &studio->localizer;
    model.clock = frame_time;
    model.window_frame = window_frame;
    model.playback.position = rational::to_beats(studio->cursor);
    model.playback.armed_track = studio->armed_track;
    model.key_bindings = &studio->key_bindings;
    model.knob_texts = &studio->view_state.knob_texts;
    model.studio = studio.get();
    // Lent, not copied: the view model is made for every frame and event.
    model.audio_overviews = &studio->audio_overviews;
    // The recording take is filled only while a take overview exists.
    if (studio->take_overview) model.recording_take = recording_take_of(*studio->take_overview);
    if (studio->home_services) studio->home_services->gather_view_state(*this, model);
    return model;
}

// An open menu takes priority, then a dialog, then the views unless the start screen shows. The
// first view that uses the key ends the search. Queued actions are performed whatever happened;
// the result only tells whether the key was used.
bool StudioUi::handle_key(const views::RawKeyEvent& event, double frame_time) {
    const ViewModel model = view_context(frame_time);
    bool used = false;
    if (menu) {
        // An open menu keeps raw keys from the dialog and the views.
    } else if (dialog) {
        used = dialog->wants_raw_keys() && dialog->raw_key(model, event, actions);
    } else if (!start_screen) {
        for (auto& [name, view] : views)
            if (view->wants_raw_keys() && view->raw_key(model, event, actions)) {
                used = true;
                break;
            }
    }
    handle_view_actions();
    return used;
}

// A dialog takes all text input. Otherwise, off the start screen, it goes to the hovered view, or
// to the first text field being edited when the text fields are hovered. With nothing hovered the
// input is dropped.
void StudioUi::handle_text_input(const views::TextInput& input, double frame_time) {
    const ViewModel model = view_context(frame_time);
    if (dialog) {
        dialog->ime(model, input, actions);
    } else if (!start_screen && hover) {
        if (hover->kind == HoverTarget::Kind::View) {
            if (const auto found = views.find(hover->view); found != views.end())
                found->second->ime(model, input, actions);
        } else if (hover->kind == HoverTarget::Kind::TextFields) {
            for (auto& field : text_fields)
                if (field && field->editing()) {
                    field->text_input(input);
                    break;
                }
        }
    }
    handle_view_actions();
}

// A drag counts as under way for a pointer drag in progress or a divider drag the window services
// report; without those services only the pointer drag counts.
bool StudioUi::pointer_drag_under_way() const {
    return pointer_drag || (studio->window_services && studio->window_services->divider_drag_under_way(*this));
}

// Without window services no divider drag can be under way, so clearing the pointer drag is all
// there is to end. With them, they end it and are told whether a gesture is running.
void StudioUi::end_lost_drag(double frame_time) {
    if (!pointer_drag_under_way()) return;
    if (studio->window_services)
        studio->window_services->end_pointer_drag(*this, frame_time, studio->gesture_running);
    else
        pointer_drag.reset();
    handle_view_actions();
}

// Runs once a frame: picks the note track, follows the shown track, polls MIDI, follows the light
// or dark appearance, takes job results and shows or hides the offer card. It returns true, after
// pruning the place and refreshing the overlay, only when one of these changed something or a
// project was just opened.
bool StudioUi::update() {
    Studio& s = *studio;
    const model::ProjectRecord* song = s.song();
    // Played notes go to this track; the MIDI input is polled with it.
    std::optional<model::ObjectId> note_track;
    if (!start_screen && song && s.view_services)
        note_track = s.view_services->note_input_track(*song, s.armed_track, place);

    std::optional<model::ObjectId> shown;
    // The shown track is the first one in place.tracks, and there is none on the start screen.
    if (!start_screen && !place.tracks.empty()) shown = *place.tracks.begin();
    if (shown != s.shown_track) {
        // Another track's equalisers, even with the same devices, are other
        // kernels: what was measured belongs to the old track.
        s.shown_track = shown;
        s.spectra.clear();
        s.watched_device.reset();
    }
    s.watch_spectrum(true);
    const bool midi_changed = s.poll_midi_input(note_track);

    const bool dark = appearance_is_dark(s.settings.appearance, s.desktop_appearance);
    const bool palette_changed = dark != s.dark;
    if (palette_changed) {
        // s.dark is updated even without view services, so the change is reported once. The
        // resolved theme is rebuilt only when the services exist.
        s.dark = dark;
        if (s.view_services) s.resolved_theme = s.view_services->apply_tokens(s.theme, dark);
    }

    const bool jobs_changed = s.handle_job_results();

    bool offer_changed = false;
    if (s.presence_offer_visible && !offer) {
        offer = OfferCard{};
        offer_changed = true;
    } else if (!s.presence_offer_visible && offer) {
        offer.reset();
        offer_changed = true;
        // A hover on the card just removed is dropped, so nothing points at it.
        if (hover && hover->kind == HoverTarget::Kind::Offer && s.window_services)
            s.window_services->change_hover_target(*this, std::nullopt);
    }

    // Read and cleared together, so a freshly opened project is reported by one update only.
    const bool opened = std::exchange(s.project_just_opened, false);
    if (!offer_changed && !palette_changed && !midi_changed && !jobs_changed && !opened) return false;
    // The job results may have switched or closed the project, which drops
    // the song read above: the place is pruned against the one open now.
    if (const model::ProjectRecord* now = s.song()) views::prune_selection(place, *now);
    refresh_overlay();
    return true;
}

// Returns true while anything needs another frame soon: playback, an awaited transport, a take
// being recorded, pending instrument work, an export whose end is unnoticed, a pending tooltip, or
// an animating dialog or view. Views are not asked while the start screen shows.
bool StudioUi::next_wake_up(double frame_time) {
    const Studio& s = *studio;
    if (s.output && s.output->output) {
        if (s.output->output->snapshot.playing) return true;
        if (audio::awaiting_transport(*s.output, s.clocks.monotonic())) return true;
    }
    if (s.audio_take) return true;
    // Loads and installations report progress while they run.
    if (s.instruments && s.instruments->has_pending()) return true;
    for (const auto& entry : s.exports)
        if (!entry.end_noticed) return true;
    if (tooltip_pending) return true;
    // An open dialog may still be settling its layout, over the start
    // screen too.
    if (dialog && dialog->animating(view_context(frame_time), frame_time)) return true;
    if (start_screen) return false;
    const ViewModel model = view_context(frame_time);
    for (auto& [name, view] : views)
        if (view->animating(model, frame_time)) return true;
    return false;
}

// On the start screen, only commands the window services allow there are run. A command the
// services cannot find, or any command when there are no services, is reported as not built. One
// found without an interface handler does nothing here.
void StudioUi::run_command(std::string_view command_id, std::optional<CommandArgument> argument) {
    auto* services = studio->window_services;
    if (start_screen && !(services && services->runs_on_start_screen(command_id))) return;
    const InterfacePlace copied = place;
    const auto found = services ? services->find_command(*studio, command_id, copied, argument) : std::nullopt;
    if (!found) {
        studio->push_problem(studio->format("status-not-built", {{"name", std::string(command_id)}}));
        return;
    }
    if (found->interface_handler) (*found->interface_handler)(*this, argument);
}

namespace studio_ui {

// What undoing one of mine did, as the person reads it.
void report_undo_one(Studio& studio, const base::Result<versioning::UndoOutcome, versioning::VersioningError>& done) {
    // A refused undo is reported as a problem, leaving redo and the last edit time untouched.
    if (!done) {
        studio.push_problem(studio.format("history-undo-one-refused"));
        return;
    }
    if (const auto* undone = std::get_if<versioning::undo_outcome::Undone>(&*done)) {
        // Undoing makes redo available, unlike a restored value, which clears it.
        studio.redo_available = true;
        studio.project.last_edit = studio.clocks.monotonic();
        after_edit(studio);
        push_edit_status(studio, "history-undone-one", undone->kind);
    } else if (const auto* left = std::get_if<versioning::undo_outcome::NothingLeft>(&*done)) {
        push_edit_status(studio, "undo-nothing-left", left->kind);
    } else {
        studio.push_status(studio.format("history-nothing-of-mine"));
    }
}

// Drops the folder from the recent list, writing the list only when it
// held the folder; the start screen's rows are made again either way.
void forget_recent(StudioUi& ui, const std::string& folder) {
    Studio& s = *ui.studio;
    if (document::forget_recent_project(s.recent_projects, folder)) s.save_recent_projects();
    if (!s.home_services) return;
    auto rows = s.home_services->project_rows(s);
    if (ui.start_screen) ui.start_screen->replace_recent(std::move(rows));
}

}  // namespace studio_ui

// Each kind of action is matched at compile time. The static_assert in the final branch fails the
// build when a kind is added without its own branch, since only Action::Window may reach it.
void StudioUi::perform(Action& action) {
    Studio& s = *studio;
    std::visit(
        [&](auto& contents) {
            using Contents = std::decay_t<decltype(contents)>;
            if constexpr (std::is_same_v<Contents, Action::Edit>) {
                s.apply_edit(contents.edit);
            } else if constexpr (std::is_same_v<Contents, Action::Gesture>) {
                // A held tap is closed before the gesture step is applied.
                s.close_held_tap();
                s.apply_gesture_edit(contents.step);
            } else if constexpr (std::is_same_v<Contents, Action::RestoreValue>) {
                auto* line = s.history();
                if (!line) return;
                // Without a history line the restore is dropped. An error is reported as a
                // refusal, and a false result means nothing was restored, so nothing else changes.
                const auto restored =
                    versioning::restore_earlier_value(*line, contents.field, contents.value, s.clocks.wall_milliseconds());
                if (!restored) {
                    s.report_refusal(restored.error());
                } else if (*restored) {
                    s.redo_available = false;
                    s.project.last_edit = s.clocks.monotonic();
                    after_edit(s);
                }
            } else if constexpr (std::is_same_v<Contents, Action::UndoMine>) {
                auto* line = s.history();
                if (!line) return;
                studio_ui::report_undo_one(
                    s, versioning::undo_last_edit_of(*line, contents.objects, s.clocks.wall_milliseconds()));
            } else if constexpr (std::is_same_v<Contents, Action::Command>) {
                run_command(contents.id, std::nullopt);
            } else if constexpr (std::is_same_v<Contents, Action::CommandWithArgument>) {
                run_command(contents.id, std::move(contents.argument));
            } else if constexpr (std::is_same_v<Contents, Action::Menu>) {
                if (s.window_services) s.window_services->open_menu(*this, contents.menu);
            } else if constexpr (std::is_same_v<Contents, Action::Overlay>) {
                // Closing needs nothing else: the start screen and menus stay.
                if (contents.request) {
                    open_overlay(*contents.request);
                } else {
                    dialog.reset();
                    s.forget_export_answer();
                }
            } else if constexpr (std::is_same_v<Contents, Action::OpenPath>) {
                if (!s.window_services) return;
                if (auto failure = s.window_services->show_in_file_manager(contents.path))
                    s.push_problem(s.format("status-link-not-opened", {{"path", contents.path}, {"reason", *failure}}));
            } else if constexpr (std::is_same_v<Contents, Action::GoToPlace>) {
                // The place is recorded while place still holds the old one, and only then
                // replaced.
                places::record_place(*this, contents.place);
                place = std::move(contents.place);
            } else if constexpr (std::is_same_v<Contents, Action::ForgetRecent>) {
                studio_ui::forget_recent(*this, contents.folder);
            } else if constexpr (std::is_same_v<Contents, Action::KeyBinding>) {
                s.change_key_binding(contents.change);
            } else if constexpr (std::is_same_v<Contents, Action::SampleDrag>) {
                // Only a drag under way shows a ghost, and only of a recording
                // some clip plays.
                if (!pointer_drag) return;
                // The ghost's length is taken from the clip found for the recording; a recording
                // no clip plays shows nothing.
                if (const auto found = s.find_sample_clip(contents.drag.recording))
                    sample_preview = SamplePreview{contents.drag.recording, contents.drag.name, found->length};
            } else if constexpr (std::is_same_v<Contents, Action::PlaceSample>) {
                s.place_sample_at(contents.place.recording, contents.place.track, contents.place.position);
            } else if constexpr (std::is_same_v<Contents, Action::Announcement>) {
                if (!s.announcement_services) return;
                const auto folder = s.announcement_services->handle_announcement_action(s, contents.choice);
                if (!folder || !s.window_services) return;
                if (auto failure = s.window_services->show_in_file_manager(folder->string()))
                    s.push_status(folder->string() + ": " + *failure);
            } else if constexpr (std::is_same_v<Contents, Action::ImportChoice>) {
                s.handle_import_action(contents.action);
            } else if constexpr (std::is_same_v<Contents, Action::Note>) {
                // Stamped now, so that a take places it where it was heard.
                contents.event.time = s.clocks.monotonic();
                s.play_note_event(contents.event);
            } else {
                static_assert(std::is_same_v<Contents, Action::Window>, "every kind of action is performed");
                // Window requests are only queued here, for whoever reads window_requests.
                window_requests.push_back(contents.code);
            }
        },
        action.value);
}

void StudioUi::release_held_keys() {
    std::vector<Action> released;
    // Releases are gathered from every view first, then performed in that order.
    for (auto& [name, view] : views) view->release_keys(released);
    // Only note events come back, so performing them here cannot reach
    // this again.
    for (auto& action : released) perform(action);
}

void StudioUi::handle_view_actions() {
    // Taking the queue empties actions before performing. So actions queued while performing stay
    // in actions for the next call, instead of growing the list being walked.
    std::vector<Action> queued = std::exchange(actions, {});
    for (auto& action : queued) perform(action);
    refresh_overlay();
    // Objects the song no longer holds leave the selection.
    if (const auto* song = studio->song()) views::prune_selection(place, *song);
    // Recomputed from scratch: true only off the start screen, and only when some view is in
    // musical typing.
    keyboard_kept = false;
    if (!start_screen)
        for (auto& [name, view] : views)
            if (view->musical_typing()) {
                keyboard_kept = true;
                break;
            }
}

}  // namespace morvalet::studio
