/*
 * Declares the command handlers in two signatures. Studio handlers take the studio, the current
 * selection and an optional argument. Interface handlers take the StudioUi and the argument only,
 * reaching the studio through ui.studio. report_not_built stands apart: it takes a command's spec
 * and words a problem message from its message id. Every studio handler accepts the selection and
 * argument even when it uses neither, so all of them share one shape.
 */
#pragma once
// The handlers of the command table, each turning one command into one
// operation of the studio or of the interface state. Handlers of commands
// that take an argument read only the kind their command names; any other
// kind, or none, is reported as nothing given.
#include <optional>

#include "application/command_table.hpp"

namespace morvalet::application::command_handlers {

// "status-not-built" naming the command by its shown name.
void report_not_built(studio::Studio& studio, const CommandSpec& spec);

// Studio handlers.
void transport_toggle(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Sends a Home transport request, ignoring selection and argument.
void transport_home(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Flips the song's loop flag as an edit, reading the current value first; without a song nothing
// changes.
void transport_loop(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Adds a marker through the studio.
void marker_add(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Seeks to the next marker by calling seek_adjacent_marker with true.
void transport_next_marker(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Seeks to the previous marker by calling seek_adjacent_marker with false.
void transport_previous_marker(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Hands the selection to the studio, which loops over it.
void transport_loop_selection(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Flips the song's metronome flag as an edit; without a song nothing changes.
void transport_metronome(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Steps the studio to its next count-in setting.
void transport_count_in(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Registers one tap with the studio's tap tempo.
void transport_tap_tempo(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Flips the studio's mono flag and, only while an output runs, sends the new value to the engine.
void mixer_mono(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Resets the engine's clip count; does nothing without a running output.
void mixer_forget_overs(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void history_undo(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void history_redo(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Marks the open project unsaved, then saves it; with no open project nothing happens.
void project_save(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_open_file(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_save_copy(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_create_shortcut(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// With a project open, saves first and stops if save_first fails; then asks for the target of the
// export of all projects.
void project_export_all(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_show_projects(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// The listed-project handlers need their own argument kind: ProjectRename here, ProjectFolder for
// export, delete, restore and show.
void project_rename_listed(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_export_listed(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_delete_listed(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_restore_listed(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_show_listed(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Asks for audio files to import and carries the current selection inside the request's purpose.
void project_import_audio(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_import(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_open_demo(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_close(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_new(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void account_send_code(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void account_enter_code(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Returns sign-in from the code-sent phase to not_connected, clearing the target address and
// trouble, and only when a code went to a known address.
void account_change_address(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Starts forgetting the device token with the service, saves settings as disconnected, empties the
// account project list, applies the returned events, and announces it only if a token existed.
void account_disconnect(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_bring_from_account(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void account_stop_signing_in(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_keep_in_sync(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_sync_now(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Adds a synth track with default Synth settings.
void track_add_synth(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Adds a drum track with decay and tone both at 0.5.
void track_add_drums(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Adds an audio track with no instrument settings.
void track_add_audio(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void track_remove(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void track_duplicate(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void track_group(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void track_shared_reverb(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Toggles the track named by a Track argument, or arms the selected track when there is none; a
// missing argument is never reported.
void track_arm(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void track_capture_played(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_consolidate(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_split(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Sets every selected clip to play as recorded in one edit, so one undo restores them all; with no
// clips, no edit.
void clip_play_as_recorded(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_follow_tempo(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_follow_tempo_repitched(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_tempo_halve(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_tempo_double(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_tempo_from_song(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_transpose_up(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_transpose_down(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_louder(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_quieter(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_reverse(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_fade_in(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void clip_fade_out(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Clears fades with one edit per selected clip, each with its own undo step.
void clip_fades_clear(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void edit_delete(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void edit_copy(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Goes through copy_selection with true; edit_copy passes false.
void edit_cut(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void edit_paste(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void note_quantize(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void note_humanize(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void transport_play(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void transport_record(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void transport_stop(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Needs a Position argument; without one the command is reported as given nothing.
void transport_seek(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void device_add_plugin(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void device_open_window(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Needs a Device argument, and sends the restart only while an output runs.
void device_restart_plugin(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Needs a NewTrack argument, an open song and a name that survives trim_name; then appends the
// track as one edit.
void track_add(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void sample_place(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_export_midi(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_export_start(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void project_open_folder(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void process_cancel(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void history_bookmark(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void history_try_again_from(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Switches the history back with use_line, then turns redo off, stamps the last edit and runs
// after_edit; a refusal is reported and changes nothing.
void idea_back_to_song(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
void divergence_keep(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);
// Settles the divergence named by the argument, passing true where divergence_keep passes false.
void divergence_bring_back(studio::Studio& studio, const studio::Selection& selection,
    const std::optional<studio::CommandArgument>& argument);

// Interface handlers.
void transport_tempo_change(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
// Opens the open-project dialog overlay with no payload.
void project_open(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void project_import_report(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void account_connect(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void project_export(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
// Duplicates the clips listed in the interface's place.
void clip_duplicate(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void clip_tempo_type(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void edit_select_all(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
// Empties the interface's track, clip and note selections.
void edit_deselect(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void view_palette(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void view_shortcuts(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void view_divergences(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void view_settings(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void help_licences(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void note_input_toggle(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
// Steps back to a usable entry through places::go_to_usable_entry.
void view_back(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void view_forward(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void project_note(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
void history_bookmarks(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);
// Never changes a setting; it always reports settings.change as given nothing.
void settings_change(studio::StudioUi& ui, const std::optional<studio::CommandArgument>& argument);

}  // namespace morvalet::application::command_handlers
