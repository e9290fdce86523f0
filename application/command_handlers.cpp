/*
 * Maps each named command onto one call into the studio, its interface state, the account services
 * or the audio output, and keeps no state of its own. Studio handlers receive the studio, the
 * current selection and an optional argument. Interface handlers receive the StudioUi and reach
 * the studio through ui.studio. Commands that need an argument read it through argument_of, which
 * reports the command by its id and stops the handler when the argument is absent or of another
 * kind. Most handlers forward directly; the few with logic first check for an open song, a running
 * output or the account's sign-in phase.
 */
#include "application/command_handlers.hpp"

#include <memory>

#include "application/account_commands.hpp"
#include "application/home/project_life.hpp"
#include "application/studio/account/divergence_settling.hpp"
#include "application/studio/record/places.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/requests/clip_requests.hpp"
#include "application/studio/transport/transport_request.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "commands/edit_command.hpp"
#include "engine/messages.hpp"
#include "model/instrument_settings.hpp"
#include "model/names.hpp"
#include "playback/audio_output.hpp"
#include "playback/feeder_message.hpp"
#include "versioning/line_of_work.hpp"
#include "views/view_model/overlay_request.hpp"

namespace morvalet::application::command_handlers {

using studio::CommandArgument;
using studio::Selection;
using Argument = std::optional<CommandArgument>;

namespace command_handler_parts {

// The argument when it is of the kind the command reads; otherwise the
// command is reported as given nothing and there is none.
template <class Kind>
const Kind* argument_of(studio::Studio& studio, std::string_view command_id, const Argument& argument) {
    // std::get_if gives null for any alternative other than Kind, so an absent optional and an
    // argument of the wrong kind take the same path.
    const Kind* kind = argument ? std::get_if<Kind>(&argument->value) : nullptr;
    // The report names the command by the id the caller passes, so each caller's literal should be
    // its own command id; callers only test the returned pointer.
    if (!kind) studio.report_nothing_given(command_id);
    return kind;
}

// Shared path for the transport commands, each of which wraps one TransportRequest alternative.
void transport(studio::Studio& studio, studio::TransportRequest request) {
    studio.handle_transport_request(request);
}

// Opens an overlay of the given kind with std::monostate as payload, for overlays that need no
// data up front.
void open_overlay(studio::StudioUi& ui, studio::OverlayKind kind) {
    ui.open_overlay(studio::OverlayRequest{kind, std::monostate{}});
}

// purpose is taken by value and moved on, so callers can build it in place, as
// project_import_audio does with the selection inside ImportAudio.
void ask_for_file(studio::Studio& studio, studio::FileDialogKind kind, studio::FilePurpose purpose) {
    studio.ask_for_file(kind, std::move(purpose));
}

// Converts the track kind chosen in a NewTrack argument into the model's instrument settings.
model::InstrumentSettings instrument_of(const studio::NewTrackInstrument& chosen) {
    using Instrument = studio::NewTrackInstrument;
    // A synth choice carries a complete settings value, which is passed on as it is.
    if (const auto* synth = std::get_if<Instrument::Synth>(&chosen.value)) return {synth->settings};
    // A drum kit becomes Drums with decay first and tone second, the same order track_add_drums
    // uses for its 0.5 defaults.
    if (const auto* kit = std::get_if<Instrument::DrumKit>(&chosen.value))
        return {model::InstrumentSettings::Drums{kit->decay, kit->tone}};
    // Any choice that is neither Synth nor DrumKit is taken as Sampled by std::get, and its number
    // is carried across.
    return {model::InstrumentSettings::Sampled{std::get<Instrument::Sampled>(chosen.value).number}};
}

}  // namespace command_handler_parts

using command_handler_parts::argument_of;
using command_handler_parts::ask_for_file;
using command_handler_parts::open_overlay;
using command_handler_parts::transport;
using Transport = studio::TransportRequest;
using studio::FileDialogKind;
using studio::FilePurpose;
using studio::OverlayKind;

// Formats the command's own message id first and places that text in the "name" slot of
// status-not-built, then pushes the result as a problem rather than a status.
void report_not_built(studio::Studio& studio, const CommandSpec& spec) {
    studio.push_problem(studio.format("status-not-built", {{"name", studio.format(spec.message_id)}}));
}

// Transport.

void transport_toggle(studio::Studio& studio, const Selection&, const Argument&) {
    // Toggle, like the other plain transport commands, ignores both selection and argument.
    transport(studio, {Transport::Toggle{}});
}
void transport_home(studio::Studio& studio, const Selection&, const Argument&) { transport(studio, {Transport::Home{}}); }
void transport_play(studio::Studio& studio, const Selection&, const Argument&) { transport(studio, {Transport::Play{}}); }
void transport_stop(studio::Studio& studio, const Selection&, const Argument&) { transport(studio, {Transport::Stop{}}); }
// Seeks to the beats carried by a Position argument; without one the command is reported as given
// nothing and the transport is untouched.
void transport_seek(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* at = argument_of<CommandArgument::Position>(studio, "transport.seek", argument))
        transport(studio, {Transport::Seek{at->beats}});
}
// Recording is the one transport command that hands the selection on, to the studio's record call.
void transport_record(studio::Studio& studio, const Selection& selection, const Argument&) { studio.record(selection); }

// Loop and metronome are flipped through apply_edit rather than set directly, so each flip goes
// through the studio's edit path; with no song open nothing happens.
void transport_loop(studio::Studio& studio, const Selection&, const Argument&) {
    const model::ProjectRecord* song = studio.song();
    if (!song) return;
    // The new value is the inverse of the song's flag, read just before the edit is applied.
    studio.apply_edit(command::edit::ToggleLoop{!song->loop_enabled});
}
void transport_metronome(studio::Studio& studio, const Selection&, const Argument&) {
    const model::ProjectRecord* song = studio.song();
    if (!song) return;
    studio.apply_edit(command::edit::ToggleMetronome{!song->metronome});
}
void marker_add(studio::Studio& studio, const Selection&, const Argument&) { studio.add_marker(); }
// true asks for the next marker; transport_previous_marker passes false.
void transport_next_marker(studio::Studio& studio, const Selection&, const Argument&) {
    studio.seek_adjacent_marker(true);
}
void transport_previous_marker(studio::Studio& studio, const Selection&, const Argument&) {
    studio.seek_adjacent_marker(false);
}
void transport_loop_selection(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.loop_selection(selection);
}
void transport_count_in(studio::Studio& studio, const Selection&, const Argument&) { studio.cycle_count_in(); }
void transport_tap_tempo(studio::Studio& studio, const Selection&, const Argument&) { studio.tap_tempo(); }

// Handled at the interface level because it opens an overlay, but the studio's cursor decides
// whether it may.
void transport_tempo_change(studio::StudioUi& ui, const Argument&) {
    // The song's first tempo belongs to the transport bar, so a change needs
    // a position after the start.
    if (ui.studio->cursor.numerator() <= 0) {
        // A cursor whose numerator is zero or less, such as 0 at the song start, gets only a
        // status message and no overlay.
        ui.studio->push_status(ui.studio->format("status-tempo-change-at-start"));
        return;
    }
    // For a cursor past the start, tempo_at builds the overlay request for that cursor position.
    ui.open_overlay(studio::OverlayRequest::tempo_at(ui.studio->cursor));
}

// Mixer. The mono flag stays in the studio so that the next start of
// playback sends it again.

void mixer_mono(studio::Studio& studio, const Selection&, const Argument&) {
    // The flag flips even when no output is running.
    studio.mono = !studio.mono;
    // With an output, the new value is sent straight to the engine as SetMono.
    if (studio.output) audio::send_message(*studio.output, engine::message::SetMono{studio.mono});
}
void mixer_forget_overs(studio::Studio& studio, const Selection&, const Argument&) {
    // Resets the engine's clip count; with no output the command does nothing.
    if (studio.output) audio::send_message(*studio.output, engine::message::ResetClipCount{});
}

// History and bookmarks.

void history_undo(studio::Studio& studio, const Selection&, const Argument&) { studio.undo(); }
void history_redo(studio::Studio& studio, const Selection&, const Argument&) { studio.redo(); }
void history_bookmark(studio::Studio& studio, const Selection&, const Argument&) { studio.set_bookmark(); }
void history_bookmarks(studio::StudioUi& ui, const Argument&) { ui.show_bookmarks(); }
// Needs a Bookmark argument, whose index picks the bookmark the studio tries again from.
void history_try_again_from(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* bookmark = argument_of<CommandArgument::Bookmark>(studio, "history.try-again-from", argument))
        studio.try_again_from_bookmark(bookmark->index);
}

// Switches the history back to the line use_line is given as std::nullopt, stamped with the wall
// clock in milliseconds.
void idea_back_to_song(studio::Studio& studio, const Selection&, const Argument&) {
    versioning::History* history = studio.history();
    // Without a history there is no line to switch and nothing happens.
    if (!history) return;
    const auto switched = versioning::use_line(*history, std::nullopt, studio.clocks.wall_milliseconds());
    // use_line gives a result holding either success or an error; on error the refusal is reported
    // and the studio is left as it was.
    if (!switched) {
        studio.report_refusal(switched.error());
        return;
    }
    // After a successful switch, redo is turned off, the project's last edit time is taken from
    // the monotonic clock, and after_edit runs, in that order, so the switch is followed up the
    // way an edit is.
    studio.redo_available = false;
    studio.project.last_edit = studio.clocks.monotonic();
    studio::after_edit(studio);
}

// Projects.

void project_save(studio::Studio& studio, const Selection&, const Argument&) {
    // Acts only on an open project.
    if (!studio.project.open) return;
    // The project is marked unsaved before save(true) is called, so save always starts from a
    // project flagged unsaved.
    studio.project.open->mark_unsaved();
    studio.project.open->save(true);
}
void project_open(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::OpenProjectDialog); }
// Unlike project_open, which opens the OpenProjectDialog overlay, this goes through ask_for_file
// with the OpenProjectFile dialog kind.
void project_open_file(studio::Studio& studio, const Selection&, const Argument&) {
    ask_for_file(studio, FileDialogKind::OpenProjectFile, {FilePurpose::OpenFile{}});
}
void project_save_copy(studio::Studio& studio, const Selection&, const Argument&) {
    ask_for_file(studio, FileDialogKind::SaveCopy, {FilePurpose::SaveCopy{}});
}
void project_create_shortcut(studio::Studio& studio, const Selection&, const Argument&) {
    studio.create_project_shortcut();
}
void project_export_all(studio::Studio& studio, const Selection&, const Argument&) {
    // The open project goes into the export as it is now, or not at all.
    if (studio.project_open && !studio.save_first()) return;
    // Reached only with no project open, or after save_first returned true; a false return stops
    // the export before any file is asked for.
    ask_for_file(studio, FileDialogKind::ExportAllProjects, {FilePurpose::ExportAllProjects{}});
}
void project_show_projects(studio::Studio& studio, const Selection&, const Argument&) {
    studio.show_projects_folder();
}

// The listed projects' commands, issued by the start screen and the
// open-project dialog with the project's folder.
void project_rename_listed(studio::Studio& studio, const Selection&, const Argument& argument) {
    // The rename argument carries both the folder that identifies the project and the new name.
    if (const auto* rename = argument_of<CommandArgument::ProjectRename>(studio, "project.rename-listed", argument))
        studio.rename_listed_project(rename->folder, rename->name);
}
void project_export_listed(studio::Studio& studio, const Selection&, const Argument& argument) {
    // The listed-project commands share the ProjectFolder argument kind and differ only in the
    // studio call the folder is passed to.
    if (const auto* listed = argument_of<CommandArgument::ProjectFolder>(studio, "project.export-listed", argument))
        studio.export_listed_project(listed->folder);
}
void project_delete_listed(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* listed = argument_of<CommandArgument::ProjectFolder>(studio, "project.delete-listed", argument))
        studio.delete_listed_project(listed->folder);
}
void project_restore_listed(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* listed = argument_of<CommandArgument::ProjectFolder>(studio, "project.restore-listed", argument))
        studio.restore_listed_project(listed->folder);
}
void project_show_listed(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* listed = argument_of<CommandArgument::ProjectFolder>(studio, "project.show-listed", argument))
        studio.show_project_on_disk(listed->folder);
}
void project_open_folder(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* listed = argument_of<CommandArgument::ProjectFolder>(studio, "project.open-folder", argument))
        studio.open_project_folder(listed->folder);
}

void project_import_audio(studio::Studio& studio, const Selection& selection, const Argument&) {
    // The selection travels inside the ImportAudio purpose, so the file request carries the
    // selection as it was when the command ran.
    ask_for_file(studio, FileDialogKind::ImportAudioFiles, {FilePurpose::ImportAudio{selection}});
}
void project_import(studio::Studio& studio, const Selection&, const Argument&) {
    ask_for_file(studio, FileDialogKind::ImportProject, {FilePurpose::Import{}});
}
// Reaches the studio through ui.studio; no selection is involved.
void project_import_report(studio::StudioUi& ui, const Argument&) { ui.studio->show_import_report(); }
void project_new(studio::Studio& studio, const Selection&, const Argument&) { studio.new_project(); }
void project_open_demo(studio::Studio& studio, const Selection&, const Argument&) { application::open_demo(studio); }
void project_close(studio::Studio& studio, const Selection&, const Argument&) {
    application::close_project_command(studio);
}
void project_export(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::ExportDialog); }
void project_export_midi(studio::Studio& studio, const Selection&, const Argument&) {
    ask_for_file(studio, FileDialogKind::ExportMidi, {FilePurpose::ExportMidi{}});
}
void project_export_start(studio::Studio& studio, const Selection&, const Argument& argument) {
    // ExportChoices carries the export dialog's choices, which travel inside the Export purpose of
    // the ExportMix file request.
    if (const auto* export_choices =
            argument_of<CommandArgument::ExportChoices>(studio, "project.export.start", argument))
        ask_for_file(studio, FileDialogKind::ExportMix, {FilePurpose::Export{export_choices->choices}});
}
void project_note(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::NoteToSelf); }

// Account.

void account_connect(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::AccountSettings); }
void account_send_code(studio::Studio& studio, const Selection&, const Argument& argument) {
    // The address in the Email argument goes to send_sign_in_code; a missing or different argument
    // sends nothing.
    if (const auto* email = argument_of<CommandArgument::Email>(studio, "account.send-code", argument))
        application::send_sign_in_code(studio, email->address);
}
void account_enter_code(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* code = argument_of<CommandArgument::Code>(studio, "account.enter-code", argument))
        application::enter_sign_in_code(studio, code->code);
}
void account_stop_signing_in(studio::Studio& studio, const Selection&, const Argument&) {
    application::stop_signing_in(studio);
}
void account_change_address(studio::Studio& studio, const Selection&, const Argument&) {
    // Going back to entering an address is allowed only while a code has been sent and the address
    // it went to is known; otherwise nothing changes.
    if (!studio.account) return;
    studio::SignInState& sign_in = studio.account->sign_in;
    if (sign_in.phase != studio::SignInPhase::code_sent || !sign_in.code_sent_to) return;
    // All three sign-in fields are cleared together before the phase returns to not_connected, so
    // no earlier target or trouble is left behind.
    sign_in.sending_to.reset();
    sign_in.code_sent_to.reset();
    sign_in.trouble.reset();
    sign_in.phase = studio::SignInPhase::not_connected;
    // Account services, when present, get a changed event only after the state has been reset.
    if (studio.account_services) studio.account_services->apply_account_event(studio, studio::AccountEvent::changed);
}
void account_disconnect(studio::Studio& studio, const Selection&, const Argument&) {
    // Disconnecting needs both the account and its services; without either nothing is changed or
    // saved.
    if (!studio.account || !studio.account_services) return;
    // The service is told to forget this device with the token it knows.
    const std::optional<std::string> token = studio.account->sign_in.token;
    // The token is copied before anything is reset and is handed to start_forgetting_token, which
    // returns the account events to apply.
    const std::vector<studio::AccountEvent> events =
        studio.account_services->start_forgetting_token(*studio.account, studio.processes, token);
    // Whether a token existed decides only whether the disconnect is announced at the end; without
    // one the settings are still cleared and saved.
    const bool was_connected = token.has_value();
    // The connected flag is saved before the account's project list is emptied.
    studio.settings.account_connected = false;
    studio.save_settings();
    studio.account_projects = {};
    // Events from forgetting are applied only after the settings and project list are reset, so
    // they run against the disconnected state.
    for (const studio::AccountEvent event : events) studio.account_services->apply_account_event(studio, event);
    if (was_connected) studio.push_status(studio.format("status-account-disconnected"));
}
void project_bring_from_account(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* project =
            argument_of<CommandArgument::CloudProject>(studio, "project.bring-from-account", argument))
        application::bring_from_account(studio, project->id);
}
void project_keep_in_sync(studio::Studio& studio, const Selection&, const Argument&) {
    // Both sync commands do nothing when no account services exist.
    if (studio.account_services) studio.account_services->toggle_keep_in_sync(studio);
}
void project_sync_now(studio::Studio& studio, const Selection&, const Argument&) {
    if (studio.account_services) studio.account_services->sync_now(studio);
}

// Tracks.

void track_add_synth(studio::Studio& studio, const Selection&, const Argument&) {
    // Synth tracks start from default-constructed Synth settings, with track-name-synth as the
    // name id.
    studio.add_track(model::InstrumentSettings{model::InstrumentSettings::Synth{}}, "track-name-synth");
}
void track_add_drums(studio::Studio& studio, const Selection&, const Argument&) {
    // Drum tracks start with decay and tone both at 0.5.
    studio.add_track(model::InstrumentSettings{model::InstrumentSettings::Drums{0.5F, 0.5F}}, "track-name-drums");
}
void track_add_audio(studio::Studio& studio, const Selection&, const Argument&) {
    // Audio tracks are added with no instrument settings.
    studio.add_track(std::nullopt, "track-name-audio");
}
void track_add(studio::Studio& studio, const Selection&, const Argument& argument) {
    // The argument is read first, so a missing NewTrack is reported even when no song is open.
    const auto* wanted = argument_of<CommandArgument::NewTrack>(studio, "track.add", argument);
    // With no song open the add is dropped without a report.
    if (!wanted || !studio.song()) return;
    auto name = model::trim_name(wanted->name);
    // When trim_name gives no name, nothing is added.
    if (!name) return;
    // The track is appended with Placement::last(), an empty first field, the trimmed name moved
    // in and the settings from instrument_of, all as one edit.
    studio.apply_edit(command::edit::AddTrack{std::nullopt, command::Placement::last(), std::move(*name),
                                              command_handler_parts::instrument_of(wanted->instrument)});
}
void track_remove(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.remove_tracks(selection);
}
void track_duplicate(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.duplicate_tracks(selection);
}
void track_group(studio::Studio& studio, const Selection& selection, const Argument&) { studio.group_tracks(selection); }
void track_shared_reverb(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.add_shared_reverb(selection);
}
void track_arm(studio::Studio& studio, const Selection& selection, const Argument& argument) {
    // Arming reads the Track argument directly, so its absence is never reported.
    const auto* track = argument ? std::get_if<CommandArgument::Track>(&argument->value) : nullptr;
    // With a Track argument that track's arm state toggles; with none, or another kind, the
    // selection decides which track is armed.
    if (track)
        studio.toggle_arm(track->track);
    else
        studio.arm_selected_track(selection);
}
void track_capture_played(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.capture_played_notes(selection);
}

// Devices and samples.
void device_add_plugin(studio::Studio& studio, const Selection&, const Argument& argument) {
    // PluginChoice names the track, the plugin format and the plugin id the device is built from.
    if (const auto* plugin = argument_of<CommandArgument::PluginChoice>(studio, "device.add-plugin", argument))
        studio.add_plugin_device(plugin->track, plugin->format, plugin->id);
}
void device_open_window(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* device = argument_of<CommandArgument::Device>(studio, "device.open-window", argument))
        studio.open_plugin_window(device->device);
}
void device_restart_plugin(studio::Studio& studio, const Selection&, const Argument& argument) {
    // The argument is read, and reported if missing, before the output is checked.
    const auto* device = argument_of<CommandArgument::Device>(studio, "device.restart-plugin", argument);
    // Without a running feeder there is nothing to start again.
    if (device && studio.output) studio.output->feeder.send(feeder::message::RestartPlugin{device->device});
}
void sample_place(studio::Studio& studio, const Selection& selection, const Argument& argument) {
    // The recording from the SamplePlacement argument is placed according to the selection.
    if (const auto* sample = argument_of<CommandArgument::SamplePlacement>(studio, "sample.place", argument))
        studio.place_sample(selection, sample->recording);
}

// Clips.

void clip_duplicate(studio::StudioUi& ui, const Argument&) { ui.studio->duplicate_clips(ui.place); }
void clip_consolidate(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.consolidate_clips(selection);
}
void clip_split(studio::Studio& studio, const Selection& selection, const Argument&) { studio.split_clips(selection); }
void clip_play_as_recorded(studio::Studio& studio, const Selection& selection, const Argument&) {
    // One edit for every clip, so that one undo step gives them all back.
    auto clips = studio::selected_clips(studio, selection);
    if (clips.empty()) return;
    // The following mode is held in the edit as a std::uint8_t, which is why as_recorded is cast.
    studio.apply_edit(command::edit::SetRecordingSetting{
        std::move(clips),
        command::edit::recording::Following{static_cast<std::uint8_t>(model::AudioFollowing::as_recorded)}});
}
void clip_follow_tempo(studio::Studio& studio, const Selection& selection, const Argument&) {
    // Keeping pitch and repitching both go through set_clips_follow_tempo; only the mode differs.
    studio.set_clips_follow_tempo(selection, model::AudioFollowing::keeping_pitch);
}
void clip_follow_tempo_repitched(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.set_clips_follow_tempo(selection, model::AudioFollowing::repitched);
}
void clip_tempo_halve(studio::Studio& studio, const Selection& selection, const Argument&) {
    // The factor scales the clip tempo: 0.5 here halves it, and clip_tempo_double passes 2.0.
    studio.scale_clip_tempo(selection, 0.5);
}
void clip_tempo_double(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.scale_clip_tempo(selection, 2.0);
}
void clip_tempo_type(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::ClipTempo); }
void clip_tempo_from_song(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.clip_tempo_from_song(selection);
}
void clip_transpose_up(studio::Studio& studio, const Selection& selection, const Argument&) {
    // One step up; clip_transpose_down passes -1.
    studio.transpose_clips(selection, 1);
}
void clip_transpose_down(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.transpose_clips(selection, -1);
}
void clip_louder(studio::Studio& studio, const Selection& selection, const Argument&) {
    // Level changes by +1.0 per command; clip_quieter passes -1.0.
    studio.change_clip_level(selection, 1.0F);
}
void clip_quieter(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.change_clip_level(selection, -1.0F);
}
void clip_reverse(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.reverse_clips(selection);
}
void clip_fade_in(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.fade_clips(selection, studio::FadeEnd::in);
}
void clip_fade_out(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.fade_clips(selection, studio::FadeEnd::out);
}
void clip_fades_clear(studio::Studio& studio, const Selection& selection, const Argument&) {
    // One edit per clip: each clip's fades come back with its own undo step.
    for (const model::ObjectId clip : studio::selected_clips(studio, selection))
        studio.apply_edit(command::edit::FadeClip{clip, units::Rational{}, units::Rational{}});
}

// Editing.

void edit_delete(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.delete_selection(selection);
}
void edit_copy(studio::Studio& studio, const Selection& selection, const Argument&) {
    // false keeps the selection in place; edit_cut passes true to copy_selection.
    studio.copy_selection(selection, false);
}
void edit_cut(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.copy_selection(selection, true);
}
void edit_paste(studio::Studio& studio, const Selection& selection, const Argument&) { studio.paste(selection); }
void edit_select_all(studio::StudioUi& ui, const Argument&) { ui.select_all(); }
// Clears the interface's place lists of tracks, clips and notes; the studio's own state is not
// touched.
void edit_deselect(studio::StudioUi& ui, const Argument&) {
    ui.place.tracks.clear();
    ui.place.clips.clear();
    ui.place.notes.clear();
}
void note_quantize(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.quantize_notes(selection);
}
void note_humanize(studio::Studio& studio, const Selection& selection, const Argument&) {
    studio.humanize_notes(selection);
}

// Views and dialogs.

void view_palette(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::Palette); }
void view_shortcuts(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::Shortcuts); }
void view_divergences(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::Divergences); }
void view_settings(studio::StudioUi& ui, const Argument&) { open_overlay(ui, OverlayKind::SettingsDialog); }
// Back steps through places::go_to_usable_entry with false, while forward uses the interface's own
// go_forward.
void view_back(studio::StudioUi& ui, const Argument&) { places::go_to_usable_entry(ui, false); }
void view_forward(studio::StudioUi& ui, const Argument&) { ui.go_forward(); }
void help_licences(studio::StudioUi& ui, const Argument&) { ui.studio->open_licences(); }
void note_input_toggle(studio::StudioUi& ui, const Argument&) { ui.toggle_note_input(); }

// Processes, divergences and settings.

void process_cancel(studio::Studio& studio, const Selection&, const Argument& argument) {
    // Cancels the process whose id the Process argument carries.
    if (const auto* process = argument_of<CommandArgument::Process>(studio, "process.cancel", argument))
        studio.processes->request_cancel(process->id);
}
void divergence_keep(studio::Studio& studio, const Selection&, const Argument& argument) {
    // divergence_keep passes false and divergence_bring_back passes true to settle_divergence, for
    // the divergence named by the argument.
    if (const auto* divergence = argument_of<CommandArgument::Divergence>(studio, "divergence.keep", argument))
        studio::settle_divergence(studio, divergence->id, false);
}
void divergence_bring_back(studio::Studio& studio, const Selection&, const Argument& argument) {
    if (const auto* divergence = argument_of<CommandArgument::Divergence>(studio, "divergence.bring-back", argument))
        studio::settle_divergence(studio, divergence->id, true);
}
// Reports settings.change as given nothing, whatever the argument holds.
void settings_change(studio::StudioUi& ui, const Argument&) { ui.studio->report_nothing_given("settings.change"); }

}  // namespace morvalet::application::command_handlers
