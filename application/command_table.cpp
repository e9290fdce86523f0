/*
 * Holds the studio's fixed list of 110 command records and the lookups every caller goes through.
 * Each record pairs an id and the message id of its shown name with one handler alternative and
 * two flags. find_spec is the single lookup behind command_message_id, runs_on_start_screen and
 * find_command, so all three agree on which ids exist. find_command acts on the handler's kind: it
 * runs a studio handler at once, hands an interface handler or a lent panel toggle back to the
 * caller to run with the interface state, and reports anything else as not built.
 */
#include "application/command_table.hpp"

#include <array>

#include "application/command_handlers.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui.hpp"

namespace morvalet::application {

namespace command_table_rows {

using namespace command_handlers;  // NOLINT: the table names every handler

// Takes the handler as a StudioHandler, so the record's variant holds that alternative. Both flags
// default to false, so a plain row names only its handler, id and message id.
constexpr CommandSpec studio_command(StudioHandler handler, std::string_view id, std::string_view message_id,
                                     bool without_project = false, bool argument = false) {
    return {handler, id, message_id, without_project, argument};
}
// Same as studio_command for the InterfaceHandler alternative. The parameter type, not the row,
// decides which alternative the record holds.
constexpr CommandSpec interface_command(InterfaceHandler handler, std::string_view id, std::string_view message_id,
                                        bool without_project = false, bool argument = false) {
    return {handler, id, message_id, without_project, argument};
}

constexpr bool S = true;  // usable without a project
// The array's size is written out as 110, so adding or removing a row means changing it. The table
// test pins the same count and the positions of four rows.
constexpr bool A = true;  // takes an argument

// The order is the palette's and the order in which a key's command is
// looked up after the defaults: keep it.
const std::array<CommandSpec, 110> rows{{
    studio_command(transport_toggle, "transport.toggle", "command-transport-toggle"),
    studio_command(transport_home, "transport.home", "command-transport-home"),
    studio_command(transport_loop, "transport.loop", "command-transport-loop"),
    studio_command(marker_add, "marker.add", "command-marker-add"),
    interface_command(transport_tempo_change, "transport.tempo-change", "command-transport-tempo-change"),
    studio_command(transport_next_marker, "transport.next-marker", "command-transport-next-marker"),
    studio_command(transport_previous_marker, "transport.previous-marker", "command-transport-previous-marker"),
    studio_command(transport_loop_selection, "transport.loop-selection", "command-transport-loop-selection"),
    studio_command(transport_metronome, "transport.metronome", "command-transport-metronome"),
    studio_command(transport_count_in, "transport.count-in", "command-transport-count-in"),
    studio_command(transport_tap_tempo, "transport.tap-tempo", "command-transport-tap-tempo"),
    studio_command(mixer_mono, "mixer.mono", "command-mixer-mono"),
    studio_command(mixer_forget_overs, "mixer.forget-overs", "command-mixer-forget-overs"),
    studio_command(history_undo, "history.undo", "command-history-undo"),
    studio_command(history_redo, "history.redo", "command-history-redo"),
    studio_command(project_save, "project.save", "command-project-save"),
    interface_command(project_open, "project.open", "command-project-open", S),
    studio_command(project_open_file, "project.open-file", "command-project-open-file", S),
    studio_command(project_save_copy, "project.save-copy", "command-project-save-copy"),
    studio_command(project_create_shortcut, "project.create-shortcut", "command-project-create-shortcut"),
    studio_command(project_export_all, "project.export-all", "command-project-export-all", S),
    studio_command(project_show_projects, "project.show-projects", "command-project-show-projects", S),
    studio_command(project_rename_listed, "project.rename-listed", "command-project-rename-listed", S, A),
    studio_command(project_export_listed, "project.export-listed", "command-project-export-listed", S, A),
    studio_command(project_delete_listed, "project.delete-listed", "command-project-delete-listed", S, A),
    studio_command(project_restore_listed, "project.restore-listed", "command-project-restore-listed", S, A),
    studio_command(project_show_listed, "project.show-listed", "command-project-show-listed", S, A),
    studio_command(project_import_audio, "project.import-audio", "command-project-import-audio"),
    studio_command(project_import, "project.import", "command-project-import", S),
    interface_command(project_import_report, "project.import-report", "command-project-import-report", S),
    studio_command(project_new, "project.new", "command-project-new", S),
    studio_command(project_open_demo, "project.open-demo", "command-project-open-demo", S),
    studio_command(project_close, "project.close", "command-project-close"),
    interface_command(account_connect, "account.connect", "command-account-connect", S),
    studio_command(account_send_code, "account.send-code", "command-account-send-code", S, A),
    studio_command(account_enter_code, "account.enter-code", "command-account-enter-code", S, A),
    studio_command(account_change_address, "account.change-address", "command-account-change-address", S),
    studio_command(account_stop_signing_in, "account.stop-signing-in", "command-account-stop-signing-in", S),
    studio_command(account_disconnect, "account.disconnect", "command-account-disconnect", S),
    studio_command(project_keep_in_sync, "project.keep-in-sync", "command-project-keep-in-sync"),
    studio_command(project_sync_now, "project.sync-now", "command-project-sync-now"),
    studio_command(project_bring_from_account, "project.bring-from-account", "command-project-bring-from-account", S,
                   A),
    interface_command(project_export, "project.export", "command-project-export"),
    studio_command(track_add_synth, "track.add.synth", "command-track-add-synth"),
    studio_command(track_add_drums, "track.add.drums", "command-track-add-drums"),
    studio_command(track_add_audio, "track.add.audio", "command-track-add-audio"),
    studio_command(track_remove, "track.remove", "command-track-remove"),
    studio_command(track_duplicate, "track.duplicate", "command-track-duplicate"),
    studio_command(track_group, "track.group", "command-track-group"),
    studio_command(track_shared_reverb, "track.shared-reverb", "command-track-shared-reverb"),
    studio_command(track_arm, "track.arm", "command-track-arm"),
    studio_command(track_capture_played, "track.capture-played", "command-track-capture-played"),
    interface_command(clip_duplicate, "clip.duplicate", "clip-duplicate"),
    studio_command(clip_consolidate, "clip.consolidate", "clip-consolidate"),
    studio_command(clip_split, "clip.split", "clip-split"),
    studio_command(clip_play_as_recorded, "clip.play-as-recorded", "clip-play-as-recorded"),
    studio_command(clip_follow_tempo, "clip.follow-tempo", "clip-follow-tempo"),
    studio_command(clip_follow_tempo_repitched, "clip.follow-tempo-repitched", "clip-follow-tempo-repitched"),
    studio_command(clip_tempo_halve, "clip.tempo-halve", "clip-tempo-halve"),
    studio_command(clip_tempo_double, "clip.tempo-double", "clip-tempo-double"),
    interface_command(clip_tempo_type, "clip.tempo-type", "clip-tempo-type"),
    studio_command(clip_tempo_from_song, "clip.tempo-from-song", "clip-tempo-from-song"),
    studio_command(clip_transpose_up, "clip.transpose-up", "clip-transpose-up"),
    studio_command(clip_transpose_down, "clip.transpose-down", "clip-transpose-down"),
    studio_command(clip_louder, "clip.louder", "clip-louder"),
    studio_command(clip_quieter, "clip.quieter", "clip-quieter"),
    studio_command(clip_reverse, "clip.reverse", "clip-reverse"),
    studio_command(clip_fade_in, "clip.fade-in", "clip-fade-in-command"),
    studio_command(clip_fade_out, "clip.fade-out", "clip-fade-out-command"),
    studio_command(clip_fades_clear, "clip.fades-clear", "clip-fades-clear-command"),
    studio_command(edit_delete, "edit.delete", "edit-delete"),
    studio_command(edit_copy, "edit.copy", "command-edit-copy"),
    studio_command(edit_cut, "edit.cut", "command-edit-cut"),
    studio_command(edit_paste, "edit.paste", "command-edit-paste"),
    interface_command(edit_select_all, "edit.select-all", "edit-select-all"),
    interface_command(edit_deselect, "edit.deselect", "command-edit-deselect"),
    studio_command(note_quantize, "note.quantize", "note-quantize"),
    studio_command(note_humanize, "note.humanize", "note-humanize"),
    interface_command(view_palette, "view.palette", "command-view-palette"),
    {PanelToggle{"browser"}, "view.browser", "command-view-browser", false, false},
    {PanelToggle{"inspector"}, "view.inspector", "command-view-inspector", false, false},
    {PanelToggle{"editor"}, "view.bottom-panel", "command-view-bottom-panel", false, false},
    interface_command(view_shortcuts, "view.shortcuts", "command-view-shortcuts", S),
    interface_command(view_divergences, "view.divergences", "command-view-divergences"),
    interface_command(view_settings, "view.settings", "command-view-settings", S),
    interface_command(help_licences, "help.licences", "command-help-licences", S),
    interface_command(note_input_toggle, "note-input.toggle", "command-note-input-toggle"),
    studio_command(transport_play, "transport.play", "command-transport-play"),
    studio_command(transport_record, "transport.record", "command-transport-record"),
    studio_command(transport_stop, "transport.stop", "command-transport-stop"),
    studio_command(transport_seek, "transport.seek", "command-transport-seek", false, A),
    studio_command(device_add_plugin, "device.add-plugin", "command-device-add-plugin", false, A),
    studio_command(device_open_window, "device.open-window", "command-device-open-window", false, A),
    studio_command(device_restart_plugin, "device.restart-plugin", "command-device-restart-plugin", false, A),
    studio_command(track_add, "track.add", "command-track-add", false, A),
    studio_command(sample_place, "sample.place", "command-sample-place", false, A),
    studio_command(project_export_midi, "project.export-midi", "command-project-export-midi"),
    studio_command(project_export_start, "project.export.start", "command-project-export-start", false, A),
    studio_command(project_open_folder, "project.open-folder", "command-project-open-folder", S, A),
    studio_command(process_cancel, "process.cancel", "command-process-cancel", S, A),
    interface_command(view_back, "view.back", "command-view-back"),
    interface_command(view_forward, "view.forward", "command-view-forward"),
    interface_command(project_note, "project.note", "command-project-note"),
    studio_command(history_bookmark, "history.bookmark", "command-history-bookmark"),
    interface_command(history_bookmarks, "history.bookmarks", "command-history-bookmarks"),
    studio_command(history_try_again_from, "history.try-again-from", "command-history-try-again-from", false, A),
    studio_command(idea_back_to_song, "idea.back-to-song", "command-idea-back-to-song"),
    studio_command(divergence_keep, "divergence.keep", "command-divergence-keep", false, A),
    studio_command(divergence_bring_back, "divergence.bring-back", "command-divergence-bring-back", false, A),
    interface_command(settings_change, "settings.change", "command-settings-change", S, A),
}};

}  // namespace command_table_rows

// Returns a view over the namespace-scope array itself, so the span stays valid for the whole run
// and walks the rows in their fixed order.
std::span<const CommandSpec> command_table() { return command_table_rows::rows; }

// Walks the rows front to back and compares ids byte by byte, so the first match wins and the cost
// grows with the row count. The returned pointer points into the static array. The table test
// checks that no id appears twice.
const CommandSpec* find_spec(std::string_view command_id) {
    for (const CommandSpec& spec : command_table_rows::rows)
        if (spec.id == command_id) return &spec;
    // Any id no row holds, such as "made.up", gives null, and each caller below turns that into
    // its own empty answer.
    return nullptr;
}

// Cuts at the first dot without consulting the table, so unknown ids get a group too:
// "track.add.synth" gives "track" and "note-input.toggle" gives "note-input". An id with no dot
// comes back whole, because find returns npos and substr(0, npos) keeps everything. The result
// views the caller's characters, so it must not outlive them.
std::string_view command_group(std::string_view command_id) {
    return command_id.substr(0, command_id.find('.'));
}

// Copies the row's message id into an owned string; an unknown id gives nullopt, which callers can
// tell apart from any message id.
std::optional<std::string> command_message_id(std::string_view command_id) {
    const CommandSpec* spec = find_spec(command_id);
    if (!spec) return std::nullopt;
    return std::string(spec->message_id);
}

// False both for an unknown id and for a known one without the flag: "project.new" gives true,
// while "view.palette" and "made.up" give false.
bool runs_on_start_screen(std::string_view command_id) {
    const CommandSpec* spec = find_spec(command_id);
    return spec && spec->usable_without_project;
}

std::optional<studio::WindowServices::CommandFound> find_command(studio::Studio& studio,
                                                                 std::string_view command_id,
                                                                 const studio::Selection& selection,
                                                                 const std::optional<studio::CommandArgument>& argument,
                                                                 const PanelCommands& panels) {
    const CommandSpec* spec = find_spec(command_id);
    if (!spec) return std::nullopt;
    // Starts with no interface handler. It stays empty for studio handlers, which run below, and
    // for commands reported as not built.
    studio::WindowServices::CommandFound found;
    // A studio handler runs here, before find_command returns, with the selection and argument it
    // was given. The caller receives a result without a handler and has nothing left to run.
    if (const auto* run = std::get_if<StudioHandler>(&spec->handler)) {
        (*run)(studio, selection, argument);
    } else if (const auto* handler = std::get_if<InterfaceHandler>(&spec->handler)) {
        // The function pointer is stored unchanged for the caller to run later with the interface
        // state and the argument.
        found.interface_handler = *handler;
    } else if (const auto* toggle = std::get_if<PanelToggle>(&spec->handler); toggle && panels.toggle_panel) {
        // The init-capture copies the lent function and the panel name, which views a string
        // literal in the table row, so the handler stays usable after the caller's PanelCommands
        // is gone. The command argument is ignored.
        found.interface_handler = [toggle_panel = panels.toggle_panel, panel = toggle->panel](
                                      studio::StudioUi& ui, const std::optional<studio::CommandArgument>&) {
            toggle_panel(ui, panel);
        };
    } else {
        // Reached for NotBuilt rows and for panel toggles without a lent toggle. The report goes
        // through the studio, yet a record is still returned, so the caller sees a known id with
        // nothing to run.
        command_handlers::report_not_built(studio, *spec);
    }
    // For any id the table holds, the result is engaged, whichever branch ran.
    return found;
}

}  // namespace morvalet::application
