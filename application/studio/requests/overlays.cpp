/*
 * Builds the data behind each overlay dialog from the studio's state and opens it through the view
 * services. open_overlay asks contents_for for the requested kind. When that yields nothing, or no
 * dialog is made, the interface is left as it was. Otherwise held keys, the menu, the hover target
 * and the old dialog are let go before the new dialog is stored. show_import_report only sets a
 * flag that refresh_overlay turns into the report dialog, and devices_dialog_data lists audio
 * entries per device followed by the MIDI inputs.
 */
#include "views/view_model/overlay_dialogs.hpp"

#include <utility>

#include "application/studio/record/device_error_text.hpp"
#include "application/studio/requests/clip_requests.hpp"
#include "application/studio/view_data/status_view_data.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "hardware/device_error.hpp"
#include "model/project.hpp"
#include "model/tempo_map.hpp"

namespace morvalet::studio {

namespace overlays {

// These are message keys for the palette's placeholder, empty result, two count forms and run
// label, handed to the dialog as they are.
PaletteTexts palette_texts() {
    return {"palette-placeholder", "palette-no-match", "palette-count", "palette-count-more", "palette-run"};
}

// Uses the same five slots as the palette, keyed for the plug-in knob finder.
PaletteTexts knob_finder_texts() {
    return {"plugin-knobs-placeholder", "plugin-knobs-no-match", "plugin-knobs-count", "plugin-knobs-count-more",
            "plugin-knobs-run"};
}

// Without window services, the palette and shortcuts dialogs open with no entries.
std::vector<PaletteEntry> palette_entries(const Studio& studio) {
    if (!studio.window_services) return {};
    return studio.window_services->palette_entries(studio.localizer);
}

TempoDialogData tempo_dialog(decltype(TempoDialogData::target) target, double tempo) {
    return {std::move(target), tempo, tempo_text(tempo)};
}

// The tempo dialog for the selected recordings: from the first one's own
// tempo, else from the song's tempo where that clip starts. None when the
// first selected clip is gone or plays notes.
std::optional<DialogContents> clip_tempo_contents(const Studio& studio, const InterfacePlace& place) {
    const model::ProjectRecord* song = studio.song();
    if (!song) return std::nullopt;
    // Whatever selected_clips returns becomes the dialog's target, but only the first clip's tempo
    // seeds the dialog.
    std::vector<model::ObjectId> clips = selected_clips(studio, place);
    if (clips.empty()) return std::nullopt;
    const model::ClipRecord* clip = model::find_clip(*song, clips.front());
    const model::ContentRecord* content = clip ? model::find_content(*song, clip->content) : nullptr;
    const model::AudioReferenceRecord* audio = content ? content->audio() : nullptr;
    // A missing clip, missing content or content without an audio reference all end here with
    // nothing to show.
    if (!audio) return std::nullopt;
    // A tempo stored on the recording wins. Otherwise the tempo map is read at the clip's start,
    // so a song set to 96.5 gives 96.5.
    const double tempo = audio->tempo.value_or(tempo_map::tempo_at(song->tempo_map, clip->start));
    return DialogContents{tempo_dialog(TempoDialogData::Recordings{std::move(clips)}, tempo)};
}

// Reads the request's payload as the wanted type. When the request carries another alternative, it
// falls back to a default-constructed value.
template <class Payload>
Payload payload_or(const OverlayRequest& request) {
    if (const auto* given = std::get_if<Payload>(&request.payload)) return *given;
    return Payload{};
}

// Turns a request into dialog data. nullopt means there is nothing to show, and open_overlay then
// leaves every overlay untouched.
std::optional<DialogContents> contents_for(StudioUi& ui, const OverlayRequest& request) {
    Studio& studio = *ui.studio;
    const model::ProjectRecord* song = studio.song();
    switch (request.kind) {
        case OverlayKind::Palette:
            return DialogContents{CommandPaletteData{overlays::palette_entries(studio), overlays::palette_texts()}};
        case OverlayKind::SettingsDialog:
            return DialogContents{SettingsDialogData{studio.kept_data_sizes(), SettingsCategory::interface, false}};
        case OverlayKind::AccountSettings:
            return DialogContents{SettingsDialogData{studio.kept_data_sizes(), SettingsCategory::account, true}};
        case OverlayKind::Shortcuts:
            return DialogContents{ShortcutsDialogData{overlays::palette_entries(studio)}};
        case OverlayKind::ExportDialog: {
            ExportDialogData data;
            if (!studio.exports.empty()) data.last_export = studio.exports.back().process_id;
            return DialogContents{data};
        }
        case OverlayKind::OpenProjectDialog:
            // The dialog lists what this reading finds.
            studio.start_reading_projects();
            return DialogContents{OpenProjectDialogData{}};
        case OverlayKind::Divergences: {
            DivergencesDialogData data;
            if (studio.account_services) data.rows = studio.account_services->describe_divergences(studio, studio.localizer);
            return DialogContents{std::move(data)};
        }
        case OverlayKind::NoteToSelf:
            // Without a song or a note, the dialog opens with an empty note rather than being
            // refused.
            return DialogContents{NoteDialogData{song && song->note ? *song->note : std::string()}};
        case OverlayKind::PluginKnobs: {
            // A device that is no plug-in still opens the finder, just with no knob rows.
            const auto device = overlays::payload_or<model::ObjectId>(request);
            return DialogContents{KnobFinderData{device, studio.plugin_knob_choices(device), overlays::knob_finder_texts()}};
        }
        case OverlayKind::ClipTempo:
            return overlays::clip_tempo_contents(studio, ui.place);
        case OverlayKind::TempoAt: {
            const auto position = overlays::payload_or<units::Rational>(request);
            // Without a song, the tempo of a default-constructed tempo map is used.
            const double tempo = song ? tempo_map::tempo_at(song->tempo_map, position) : model::TempoMap{}.tempo;
            return DialogContents{overlays::tempo_dialog(TempoDialogData::NewChange{position}, tempo)};
        }
        case OverlayKind::TempoOfChange: {
            const auto id = overlays::payload_or<model::ObjectId>(request);
            const model::TempoChange* change = song ? tempo_map::find_change(song->tempo_map, id) : nullptr;
            // A change removed since the request was made opens nothing.
            if (!change) return std::nullopt;
            return DialogContents{overlays::tempo_dialog(TempoDialogData::Change{id}, change->tempo)};
        }
        case OverlayKind::CrashReports: {
            auto question = studio.crash_report_question();
            // When crash_report_question has nothing to ask, the request opens nothing.
            if (!question) return std::nullopt;
            return DialogContents{CrashReportDialogData{std::move(*question)}};
        }
        case OverlayKind::Devices:
            return DialogContents{DevicesDialogData{studio.devices_dialog_data()}};
        case OverlayKind::ImportReport:
            // Without import view data, the report opens with default data.
            return DialogContents{ImportReportData{studio.import_view_data().value_or(ImportDialogData{})}};
    }
    // Reached only for a kind value that no case above handles.
    return std::nullopt;
}

}  // namespace overlays

void StudioUi::open_overlay(const OverlayRequest& request) {
    std::optional<DialogContents> contents = overlays::contents_for(*this, request);
    // On either early return, the keys, menu, hover target and old dialog are left as they were.
    if (!contents || !studio->view_services) return;
    std::unique_ptr<views::Dialog> made = studio->view_services->make_dialog(*contents);
    if (!made) return;
    // The dialog takes the keys, so what they hold is let go now.
    release_held_keys();
    menu.reset();
    // The dialog takes the keyboard: the pane that had it settles what was
    // being typed there (a track name is renamed) before the dialog shows.
    if (studio->window_services) {
        // Actions queued before the hover change stay queued. Only the ones the hover change
        // appends are taken out and performed at once, so they land before the dialog takes the
        // keyboard.
        const std::size_t waiting = actions.size();
        studio->window_services->change_hover_target(*this, std::nullopt);
        // Performing from a separate vector keeps the loop valid even if perform queues further
        // actions.
        std::vector<Action> settled(std::make_move_iterator(actions.begin() + static_cast<std::ptrdiff_t>(waiting)),
                                    std::make_move_iterator(actions.end()));
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(waiting), actions.end());
        for (auto& action : settled) perform(action);
    }
    // The old dialog goes before the new one takes its place.
    dialog.reset();
    // Runs on every dialog change, just as when the start screen gives way.
    studio->forget_export_answer();
    dialog = std::move(made);
}

void Studio::show_import_report() {
    // Having no import at all, or an import still choosing, leaves no report to show.
    if (!import || import->stage != ImportStage::report) {
        push_status(format("status-no-import-report"));
        return;
    }
    // The interface opens the report at its next refresh.
    import->show_requested = true;
}

// Entries come in listing order, each device giving its output entry before its input entry, then
// one entry per MIDI input.
std::vector<DeviceEntry> Studio::devices_dialog_data() {
    const TransportViewData transport = transport_view_data();
    // Null unless the transport reports the audio output open. When open, its device name marks
    // the playing output.
    const auto* open = std::get_if<AudioStatus::Open>(&transport.audio.value);
    std::vector<DeviceEntry> entries;
    // Formats a localized channel count; in the tests 2 gives 2 channels and 1 gives 1 channel.
    const auto channels = [this](std::uint16_t count) { return format("devices-channels", {{"number", count}}); };
    if (output && output->devices) {
        auto listed = output->devices->list();
        if (!listed) {
            // A failed listing becomes a problem line and the audio entries are skipped, but the
            // MIDI inputs still follow.
            push_problem(format("status-devices-not-listed", {{"reason", device_error_text(localizer, listed.error())}}));
        } else {
            for (const hardware::ListedDevice& device : *listed) {
                // The entry carries the device's name as its identifier and its display name for
                // showing.
                const std::string& identifier = device.description.name;
                const std::string& name = device.description.display_name;
                // The device this studio plays on may refuse a second opening
                // to count its channels; it is listed all the same.
                const bool playing_here = open && open->device == name;
                // An output with no counted channels is listed only when it is the one playing,
                // and then with an empty channel text.
                if (device.output_channels > 0 || playing_here)
                    entries.push_back({identifier, name,
                                       device.output_channels > 0 ? channels(device.output_channels) : std::string(),
                                       playing_here, DeviceEntry::audio_output});
                // An input is current when the settings' input device has the same identifier;
                // display names play no part here.
                if (device.input_channels > 0)
                    entries.push_back({identifier, name, channels(device.input_channels),
                                       settings.input_device && settings.input_device->identifier == identifier,
                                       DeviceEntry::audio_input});
            }
        }
    }
    // A MIDI failure drops all MIDI rows. Each listed MIDI input is shown current, with its name
    // used as both identifier and display name.
    if (!transport.midi_inputs.failure)
        for (const std::string& input : transport.midi_inputs.names)
            entries.push_back({input, input, std::string(), true, DeviceEntry::midi_input});
    return entries;
}

}  // namespace morvalet::studio
