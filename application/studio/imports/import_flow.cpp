/*
 * Drives a file import from reading to the opened project. start_import reads the file in a
 * background job; prepare_import_choice turns the read song into the shared import state with one
 * sound choice per track; handle_import_action changes a choice, closes the dialog, or starts the
 * writing job; finish_import moves the state to its report and queues plugin loads for the new
 * tracks. The import state advances from choosing to importing to report, and its number ties a
 * writing job's result to the import it came from. Each job gets failure texts prepared here, on
 * the calling thread.
 */
#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include "application/studio/imports/import_failure_texts.hpp"
#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/record/file_name_text.hpp"
#include "application/studio/record/studio.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/overlay_request.hpp"
#include "views/view_model/plugin_choices.hpp"
#include "views/view_model/plugin_identity.hpp"
#include "views/view_model/project_import.hpp"

namespace morvalet::studio {

namespace import_flow {

// Both import jobs are listed and cancellable, dropped once done and kept
// with their failure; they belong to no project but end when it is left.
FileJobStart import_job_start(const std::string& name) {
    return FileJobStart{{"process-importing", {{"name", name}}}, {true, true, false, true}, std::nullopt, true};
}

// The first lookup holds the studio by reference, so the lookups are used only while it lives; the
// plugin list is taken once, when they are made.
project_import::ImportLookups lookups_of(const Studio& studio) {
    return {
        [&studio](const document::SoundChoice& choice) { return studio.sound_choice_label(choice); },
        [plugins = studio.list_plugins()](const document::ImportedPlugin& plugin) {
            return application::find_plugin_by_identity(plugins, plugin.name, plugin.id);
        },
    };
}

// Each import gets its own number for the whole run.
std::uint64_t next_import_number() {
    // Atomic, so numbers stay distinct across threads; the first call returns 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace import_flow

void Studio::start_import(const std::filesystem::path& path) {
    if (!home_services) return;
    const std::string name = application::file_name_text(path);
    // The job holds its own copy of the shared pointer to the home services, and the path and
    // texts by value, so it needs nothing from the studio while it runs.
    std::shared_ptr<HomeServices> home_side = home_services;
    start_file_job(import_flow::import_job_start(name),
                   [home_side, path, texts = prepare_import_failure_texts(localizer, name)](processes::Process& process) {
                       return home_side->read_import(path, texts, process);
                   });
}

void Studio::prepare_import_choice(document::ReadImport read) {
    const std::vector<InstrumentChoice> instruments = list_instruments();
    const std::vector<PluginChoice> usable = list_plugins();
    const ImportChoiceLookups lookups{
        [&instruments](std::uint32_t number) {
            return std::ranges::any_of(instruments, [number](const InstrumentChoice& i) { return i.number == number; });
        },
        [&usable](const document::ImportedPlugin& plugin) {
            return application::find_plugin_by_identity(usable, plugin.name, plugin.id);
        },
    };
    ImportState state;
    for (const document::ImportedTrack& part : read.song.tracks) {
        // Choices stay aligned with the song's tracks by index, one per track; without import
        // services every track starts with no sound.
        state.choices.push_back(import_services ? import_services->instrument_for_program_name(part, lookups)
                                                : document::SoundChoice{document::SoundChoice::Nothing{}});
        state.off_kit_notes.push_back(project_import::off_kit_notes(part));
    }
    state.read = std::move(read);
    state.show_requested = true;
    state.stage = ImportStage::choosing;
    // A new state with a new number replaces any earlier import, so a writing job of that earlier
    // import no longer matches.
    state.number = import_flow::next_import_number();
    import = std::move(state);
}

std::string Studio::sound_choice_label(const document::SoundChoice& choice) const {
    using document::SoundChoice;
    if (std::holds_alternative<SoundChoice::Nothing>(choice.value)) return format("project-import-sound-none");
    if (std::holds_alternative<SoundChoice::DrumKit>(choice.value)) return format("instrument-synth-drums");
    // Names come from what is installed now: a sampled number missing from the library shows as
    // the number, a synth as its matching preset or as custom, an unmatched plug-in as its
    // identifier.
    if (const auto* sampled = std::get_if<SoundChoice::Sampled>(&choice.value)) {
        for (const InstrumentChoice& instrument : list_instruments())
            if (instrument.number == sampled->number) return instrument.name;
        return std::to_string(sampled->number);
    }
    if (const auto* synth = std::get_if<SoundChoice::Synth>(&choice.value)) {
        if (view_services)
            if (auto preset = view_services->matching_synth_preset(synth->settings)) return *preset;
        return format("instrument-custom-synth");
    }
    const auto& plugin = std::get<SoundChoice::Plugin>(choice.value);
    for (const PluginChoice& usable : list_plugins())
        if (application::as_song_format(usable.format) == plugin.format && usable.id == plugin.identifier) return usable.name;
    return plugin.identifier;
}

void Studio::handle_import_action(const ImportAction& action) {
    if (const auto* choose = std::get_if<ImportAction::Choose>(&action.value)) {
        if (!import) return;
        // Rows count only the parts with notes.
        std::size_t row = 0;
        const auto& parts = import->read.song.tracks;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (document::note_count(parts[i]) == 0) continue;
            // Example: with note counts 0, 5 and 3, row 0 picks part 1 and row 1 picks part 2; a
            // row past the last counted part changes nothing.
            if (row++ != choose->row) continue;
            if (i < import->choices.size()) import->choices[i] = choose->sound;
            return;
        }
        return;
    }
    if (std::holds_alternative<ImportAction::Close>(action.value)) {
        // A writing job still running goes on; its result opens the project.
        import.reset();
        return;
    }
    if (!import || import->stage != ImportStage::choosing || !home_services) return;
    import->stage = ImportStage::importing;
    const std::string name = application::file_name_text(import->read.path);
    std::shared_ptr<HomeServices> home_side = home_services;
    start_file_job(import_flow::import_job_start(name),
                   [home_side, read = import->read, choices = import->choices, destination = projects_folder(),
                    texts = prepare_import_failure_texts(localizer, name),
                    number = import->number](processes::Process& process) {
                       FileJobResult result = home_side->write_import(read, choices, destination, texts, process);
                       // The number is stamped on the result so that finish_import can tell
                       // whether the state it finds is still this import.
                       if (auto* made = std::get_if<job_result::ImportFinished>(&result.value))
                           made->import_number = number;
                       return result;
                   });
}

void Studio::finish_import(job_result::ImportFinished made) {
    // The name is empty when nothing was opened or it has no history; the status is pushed even
    // then.
    const std::string name = made.opened && made.opened->history ? made.opened->history->project_name() : std::string();
    // A file read while this one was written replaced its import: the
    // project still opens, but that file's choices are neither its report nor
    // what its tracks need.
    const auto own_import = [&] { return import && import->number == made.import_number; };
    if (own_import()) {
        import->stage = ImportStage::report;
        import->remarks = std::move(made.remarks);
        import->show_requested = !import->remarks.empty();
    }
    // The status mentions remarks only when this is the import's own result and its dialog data
    // has lines.
    const std::optional<ImportDialogData> data = own_import() ? import_view_data() : std::nullopt;
    push_status(format(data && !data->lines.empty() ? "status-project-imported-with-remarks" : "status-project-imported",
                       {{"name", name}}));
    if (!made.opened) return;
    // A refused leave drops the new project here; its folder stays on disk.
    if (!switch_to_opened_project(*this, std::move(*made.opened), made.folder)) return;
    // The number is checked again after the switch, which is handed the whole studio.
    if (!own_import()) return;
    const std::vector<PluginChoice> usable = list_plugins();
    std::deque<PluginLoadRequest> loads;
    const auto& parts = import->read.song.tracks;
    // The shortest of the three lists bounds the loop, so a result with fewer tracks than choices
    // loads nothing past its end.
    const std::size_t shown = std::min({parts.size(), import->choices.size(), made.tracks.size()});
    for (std::size_t i = 0; i < shown; ++i) {
        if (!made.tracks[i]) continue;
        const model::ObjectId track = *made.tracks[i];
        // A track gets a load for a plug-in chosen as its sound and one for each imported plug-in
        // device found among the usable plug-ins.
        if (const auto* plugin = std::get_if<document::SoundChoice::Plugin>(&import->choices[i].value))
            loads.push_back({track, plugin->format, plugin->identifier});
        for (const document::ImportedDevice& device : parts[i].devices) {
            const auto* plugin = std::get_if<document::ImportedPlugin>(&device.value);
            if (!plugin) continue;
            if (auto found = application::find_plugin_by_identity(usable, plugin->name, plugin->id))
                loads.push_back({track, found->format, std::move(found->id)});
        }
    }
    import->plugin_loads = std::move(loads);
}

std::optional<ImportDialogData> Studio::import_view_data() const {
    if (!import) return std::nullopt;
    return project_import::dialog_data(localizer, *import, application::file_name_text(import->read.path),
                                       import_flow::lookups_of(*this));
}

}  // namespace morvalet::studio
