/*
 * Builds what the studio needs at its start from its home folders, and answers the studio's later
 * calls about that home. prepare_home reads the settings, key bindings, this computer's identity,
 * known and recent projects, the project named at the start, instruments, playback feeder, theme
 * and earlier crash reports into a HomePrepared, collecting problems as notes in start_notes_.
 * prepare_snapshot instead makes a self-contained start in a scratch folder. studio_opened then
 * hands the notes to the studio and acts on opened_at_start_ and shortcut_at_start_ as the prepare
 * call left them, so it must come after one. The remaining methods serve leaving projects, saving
 * the settings and recent list, bringing over copied recordings and imports.
 */
#include "application/home/studio_home.hpp"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "application/home/home_lists.hpp"
#include "application/home/project_life.hpp"
#include "application/home/settings_file.hpp"
#include "application/home/sleep_inhibit.hpp"
#include "application/home/themes.hpp"
#include "application/studio/imports/import_failure_texts.hpp"
#include "application/studio/jobs/crash_reports.hpp"
#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "base/utf8.hpp"
#include "diagnostics/crash_store.hpp"
#include "document/errors.hpp"
#include "document/home/known_projects.hpp"
#include "document/home/machine_identity.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "importing/read_file_for_import.hpp"
#include "document/home/recent_projects.hpp"
#include "importing/store_imported_song.hpp"
#include "document/whole_file.hpp"
#include "importing/import_other_project.hpp"
#include "localization/language.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "platform/paths/path.hpp"
#include "playback/audio_output.hpp"
#include "playback/instruments_source.hpp"
#include "playback/plan/keys.hpp"
#include "plugins/catalogue.hpp"
#include "plugins/plugin_files.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::home {

namespace studio_home {

// The service addresses the studio talks to.
constexpr std::string_view crash_report_endpoint = "https://api.morvalet.org/crash-reports";

// The language the start notes and the bundles are made in: the settings'
// when it is offered, else the system's, else English.
std::string chosen_language(const studio::Settings& settings, const std::optional<std::string>& system) {
    // A language counts only when find_language knows it: a setting naming an unknown language
    // with a known system language gives the system's, and neither known gives "en".
    if (settings.language && localization::find_language(*settings.language)) return *settings.language;
    if (system && localization::find_language(*system)) return *system;
    return "en";
}

std::optional<std::filesystem::path> person_home() {
    const char* home = std::getenv("HOME");
    // An unset HOME and an empty one both give nullopt.
    if (!home || *home == '\0') return std::nullopt;
    return std::filesystem::path(home);
}

bool is_regular_file(const std::filesystem::path& path) {
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file counts as one; any stat failure
    // gives false.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The open project's jobs, other than those cancelled when it is left.
std::uint64_t wall_now_ms_of_system() {
    // Wall-clock time in milliseconds, used as the time stamp for the demo and for imported
    // projects.
    return studio::wall_clock_milliseconds(std::chrono::system_clock::now());
}

// True at the first entry in the studio's job list that carries this project identity, whatever
// that job's state.
bool project_jobs_running(const studio::Studio& studio, const std::string& identity) {
    for (const studio::FileJob& job : studio.jobs.entries)
        if (job.project_identity == identity) return true;
    return false;
}

}  // namespace studio_home

StudioHome::StudioHome(HomeStart start) : start_(std::move(start)) {}
// Only prepare_snapshot records a scratch folder here, so only a snapshot's scratch folder is
// removed with the home; removal errors are ignored.
StudioHome::~StudioHome() {
    if (!snapshot_scratch_) return;
    std::error_code ignored;
    std::filesystem::remove_all(*snapshot_scratch_, ignored);
}

std::expected<studio::HomePrepared, std::string> StudioHome::prepare_snapshot(
    const std::shared_ptr<hardware::AudioDevices>&) {
    studio::HomePrepared prepared;
    // The snapshot takes a fresh random replica instead of this computer's identity, and its
    // settings stay at their defaults since no file is read.
    prepared.replica = document::new_random_id();
    auto scratch = document::new_scratch_path();
    if (!scratch)
        return std::unexpected("no temporary folder for the studio: " + document::describe_io_error(scratch.error()));
    prepared.scratch_folder = std::move(*scratch);
    // Recorded before any later step can fail, so the destructor removes the folder even when this
    // call returns an error.
    snapshot_scratch_ = prepared.scratch_folder;
    // With a demo builder the snapshot opens the demo song stamped with the current wall time;
    // otherwise an untitled project in the scratch folder.
    if (build_demo) {
        auto demo = build_demo(prepared.replica, studio_home::wall_now_ms_of_system());
        if (!demo) return std::unexpected("the demo could not be built: " + demo.error());
        prepared.project.open =
            document::OpenProject::create(std::move(*demo), prepared.scratch_folder, prepared.processes);
    } else {
        auto untitled = application::untitled_project(prepared.replica, prepared.scratch_folder, prepared.processes);
        if (!untitled) return std::unexpected(std::string("an empty project could not be made"));
        prepared.project.open = std::move(*untitled);
    }
    if (default_key_bindings) prepared.key_bindings = default_key_bindings();
    prepared.localizer =
        localization::bundles_for_language(studio_home::chosen_language(prepared.settings, start_.system_language));
    // No instrument source is passed, so the library works from the folder named at the start
    // alone.
    prepared.instruments = instruments::Library::open(start_.instruments, std::nullopt, prepared.processes);
    auto feeder = feeder::start(prepared.processes);
    if (!feeder) return std::unexpected(feeder::describe(feeder.error()));
    // No device table: the snapshot plays nothing.
    prepared.output.emplace(std::move(*feeder), nullptr);
    application::list_themes(prepared.theme);
    application::load_theme(prepared.theme, prepared.settings.theme);
    // studio_opened will take the project as opened at start and run on_project_opened for it.
    opened_at_start_ = true;
    return prepared;
}

std::expected<studio::HomePrepared, std::string> StudioHome::prepare_home(
    const studio::StudioOptions&, const std::shared_ptr<hardware::AudioDevices>& devices) {
    // Every field studio_opened reads is reset first, so a second prepare call keeps nothing from
    // the first.
    start_notes_.clear();
    first_start_ = false;
    opened_at_start_ = false;
    shortcut_at_start_.reset();

    if (start_.snapshot) return prepare_snapshot(devices);
    if (!start_.folders) return std::unexpected(std::string("the system names no home folder for the studio"));
    const document::HomeFolders& folders = *start_.folders;
    studio::HomePrepared prepared;

    // Settings.
    const std::filesystem::path settings_path = folders.settings / "settings.json";
    auto read = settings::read_file(settings_path);
    // A newer file only gets the note and stays in place; any other failure goes through
    // set_aside_file, whose returned text becomes the note, and the studio starts from default
    // settings.
    if (!read) {
        const std::string note = settings::describe_read_failure(read.error());
        if (std::holds_alternative<settings::ReadFailure::Newer>(read.error().value))
            start_notes_.push_back(note);
        else
            start_notes_.push_back(document::set_aside_file(note, settings_path));
    } else if (!*read) {
        // No file at all marks a first start; the settings stay at their defaults.
        first_start_ = true;
    } else {
        prepared.settings = std::move(**read);
    }
    studio::Settings& settings = prepared.settings;

    bool settings_changed = false;
    // A folder or source given at the start overrides the settings and is saved: settings naming
    // /a with /b given at start become /b and the file is rewritten. same_path decides whether the
    // folders differ.
    if (start_.instruments &&
        (!settings.instruments_folder ||
         !paths::same_path(settings.instruments_folder->native(), start_.instruments->native()))) {
        settings.instruments_folder = *start_.instruments;
        settings_changed = true;
    }
    if (start_.instruments_source && settings.instruments_source != start_.instruments_source) {
        settings.instruments_source = start_.instruments_source;
        settings_changed = true;
    }
    // Only a change is written, and a failed save is a note rather than a failed start.
    if (settings_changed)
        if (auto saved = settings::write_file(settings, settings_path); !saved)
            start_notes_.push_back("the settings could not be saved: " + saved.error());

    // Key bindings.
    if (read_key_bindings) {
        KeyBindingsRead bindings = read_key_bindings(folders.settings / "key-bindings.json");
        prepared.key_bindings = std::move(bindings.bindings);
        if (bindings.note) start_notes_.push_back(std::move(*bindings.note));
    }

    // This computer.
    // The failure names the file: the system's words alone ("Not a
    // directory") do not say which of the home's folders is wrong.
    const std::filesystem::path identity_file = folders.local / "machine.json";
    // Unlike the other files, a failure here stops the start, since the replica comes from this
    // identity.
    auto identity = document::load_machine_identity(identity_file, document::read_machine_id());
    if (!identity)
        return std::unexpected("this computer's identity could not be kept in " +
                               base::lossy_utf8(identity_file.native()) + ": " +
                               document::describe_io_error(identity.error()));
    prepared.replica = identity->replica;
    if (identity->notice) start_notes_.push_back(*identity->notice);

    auto scratch = document::new_scratch_path();
    if (!scratch)
        return std::unexpected("no temporary folder for the studio: " + document::describe_io_error(scratch.error()));
    prepared.scratch_folder = std::move(*scratch);

    const std::string language = studio_home::chosen_language(settings, start_.system_language);
    prepared.localizer = localization::bundles_for_language(language);

    const std::filesystem::path known_projects = folders.local / "known-projects.json";
    if (auto [places, note] = document::read_project_places(known_projects); note) start_notes_.push_back(*note);

    // The project named at the start.
    if (start_.project) {
        std::optional<std::filesystem::path> folder = *start_.project;
        // A regular file given as the project is resolved by classify_location to its project
        // folder; when that finds none, the file is kept for studio_opened to open as a shortcut.
        if (studio_home::is_regular_file(*start_.project)) {
            folder = document::classify_location(*start_.project);
            if (!folder) shortcut_at_start_ = *start_.project;
        }
        if (folder) {
            auto opened =
                document::open_project(*folder, prepared.replica, known_projects, document::load_project_history);
            // A project found to be a copy still opens, with a note in the chosen language.
            if (opened) {
                if (opened->copied) start_notes_.push_back(localization::format_message(prepared.localizer, "status-project-was-a-copy"));
                prepared.project.open =
                    document::OpenProject::from_opened(std::move(*opened), *folder, prepared.processes);
                opened_at_start_ = true;
            } else {
                // Failure to open is only a note; the studio then starts with no project.
                start_notes_.push_back(folder->string() + ": " + document::describe_error(opened.error()));
            }
        }
    }
    // Without one the studio starts on its start screen, where it holds no
    // project at all: nothing there is remembered, saved or tidied.

    auto [recent, recent_note] = document::read_recent_projects(folders.local / "recent-projects.json");
    prepared.recent_projects = std::move(recent);
    if (recent_note) start_notes_.push_back(*recent_note);

    // Instruments: the settings' source, none when only a folder is set, else
    // the catalogue on the web.
    std::optional<std::string> source_text;
    // Only a folder set gives no source, so the library uses that folder alone; neither set gives
    // the built-in catalogue, with local/instruments as the folder.
    if (settings.instruments_source)
        source_text = settings.instruments_source;
    else if (!settings.instruments_folder)
        source_text = std::string(morvalet::settings::built_in_instruments_source);
    std::optional<morvalet::settings::InstrumentSource> source;
    if (source_text) source = morvalet::settings::parse_instruments_source(*source_text);
    const std::filesystem::path instruments_folder =
        settings.instruments_folder ? *settings.instruments_folder : folders.local / "instruments";
    prepared.instruments = instruments::Library::open(instruments_folder, source, prepared.processes);

    // The playback feeder; without it the studio cannot start.
    auto feeder = feeder::start(prepared.processes);
    // The scratch folder made above is removed before giving up, since no studio will use it.
    if (!feeder) {
        std::error_code ignored;
        std::filesystem::remove_all(prepared.scratch_folder, ignored);
        return std::unexpected(feeder::describe(feeder.error()));
    }
    prepared.output.emplace(std::move(*feeder), devices);

    // The theme.
    prepared.theme.folder = folders.settings / "themes";
    application::list_themes(prepared.theme);
    application::load_theme(prepared.theme, settings.theme);

    // Crash reports of earlier runs.
    prepared.crash_report_endpoint = std::string(studio_home::crash_report_endpoint);
    std::vector<diagnostics::StoredReport> reports = crash::list_reports(folders.journal);
    // With earlier reports present, "always" sends them at once, "never" leaves them, and any
    // other value hands them to the studio through prepared.crash_reports.
    if (!reports.empty()) {
        if (settings.crash_reports == "always")
            crash_reports::start_sending(prepared.crash_report_endpoint, std::move(reports));
        else if (settings.crash_reports != "never")
            prepared.crash_reports = std::move(reports);
    }

    prepared.home = folders;
    return prepared;
}

// Must follow a prepare call. std::exchange empties start_notes_ as the notes are pushed, so each
// note is shown once.
void StudioHome::studio_opened(studio::Studio& studio) {
    history_texts_.point_at(&studio);
    application::apply_theme(studio, false);
    studio.project_open = opened_at_start_;
    for (std::string& note : std::exchange(start_notes_, {})) studio.push_status(std::move(note));

    // The plug-in scan, when the host program is there.
    if (studio.home)
        if (auto host = host::find_host_program()) {
            const std::string cache = (studio.home->cache / "plugins.json").string();
            studio.start_file_job(
                studio::FileJobStart{{"process-scanning-plugins", {}}, {true, true, false, true}, std::nullopt, false},
                [host = *host, cache](processes::Process& process) {
                    catalogue::Catalogue found = catalogue::refresh_with(
                        host, cache, {}, catalogue::scan_limit,
                        [&process](const std::string&) { return !process.asked_to_stop(); });
                    return studio::FileJobResult{studio::job_result::PluginsScanned{host, std::move(found)}};
                });
        }

    // A project opened at start gets the project-opened handling; otherwise a demo opens only when
    // demo_measure is set. after_edit runs either way, syncing instruments and feeder to the open
    // song or clearing last_changes when there is none.
    if (opened_at_start_)
        on_project_opened(studio);
    else if (start_.demo_measure)
        open_demo(studio);
    after_edit(studio);
    if (shortcut_at_start_) studio.open_shortcut_file(*shortcut_at_start_);
}

void StudioHome::open_demo(studio::Studio& studio) {
    // A missing builder or a failed build is only a problem note, and the current project stays
    // open.
    if (!build_demo) {
        studio.push_problem(
            studio.format("status-demo-not-built", {{"reason", "the demo song is not part of this build"}}));
        return;
    }
    const std::uint64_t now = studio.clocks.wall_milliseconds();
    auto demo = build_demo(studio.replica, now);
    if (!demo) {
        studio.push_problem(studio.format("status-demo-not-built", {{"reason", demo.error()}}));
        return;
    }
    // When close_project returns false, the built demo is dropped and the current project stays.
    if (!studio::close_project(studio)) return;
    // With a home, the demo becomes a new project in the projects folder; without one it lives in
    // the scratch folder.
    document::OpenProject made =
        studio.home ? document::OpenProject::new_from_parts(std::move(*demo), studio.projects_folder(), studio.processes)
                    : document::OpenProject::create(std::move(*demo), studio.scratch_folder, studio.processes);
    made.mark_unsaved();
    studio.project = studio::OpenProjectState{std::move(made), studio.clocks.monotonic()};
    studio::finish_project_switch(studio);
}

void StudioHome::on_project_opened(studio::Studio& studio) {
    history_texts_.point_at(&studio);
    // project_open follows whether a project is actually open, and the recent list is updated
    // before the home services run.
    studio.project_open = studio.project.open.has_value();
    application::remember_recent_project(studio);
    // A project kept in the scratch folder is never tidied or listed.
    if (studio.project.open && studio.project.open->save_folder()) HomeServices::on_project_opened(studio);
}

void StudioHome::after_edit(studio::Studio& studio) {
    history_texts_.point_at(&studio);
    // Collects the sampled instruments the song uses, in track order without repeats: tracks using
    // 4, 2, 4 give used {2, 4} and in_order 4, 2, so loading starts in track order.
    const model::ProjectRecord* song = studio.song();
    if (!song) {
        studio.last_changes.clear();
        return;
    }

    std::set<std::uint32_t> used;
    std::vector<std::uint32_t> in_order;
    for (const auto& [id, track] : song->tracks) {
        const auto settings = model::track_instrument_settings(*song, id);
        if (!settings) continue;
        if (const auto* sampled = std::get_if<model::InstrumentSettings::Sampled>(&settings->value))
            if (used.insert(sampled->instrument).second) in_order.push_back(sampled->instrument);
    }
    // Each used instrument is loaded, reporting progress through the feeder when there is output.
    // Any other instrument the library lists gets now as its idle time unless it has one already,
    // since try_emplace keeps the older time.
    if (studio.instruments) {
        for (std::uint32_t number : in_order) {
            if (studio.output)
                studio.instruments->load_reporting(number, studio.output->feeder.sender());
            else
                studio.instruments->load(number);
        }
        const studio::Instant now = studio.clocks.monotonic();
        for (const auto& [number, state] : studio.instruments->loading_states()) {
            if (used.contains(number))
                studio.idle_instruments.erase(number);
            else
                studio.idle_instruments.try_emplace(number, now);
        }
    }
    // Repeated outside the library check, so used instruments leave the idle list even when there
    // is no library.
    for (std::uint32_t number : used) studio.idle_instruments.erase(number);

    // Each edit sends the feeder the project's objects folder first, then a copy of the whole song
    // under the output's song number.
    if (studio.output && studio.project.open) {
        studio.output->feeder.send(feeder::message::StoreFolder{studio.project.open->folder() / "objects"});
        studio.output->feeder.send(
            feeder::message::Song{std::make_unique<model::ProjectRecord>(*song), studio.output->song_number});
    }

    studio::tell_last_changes(studio);
}

// Returns nullopt when no project is open or saving succeeded, else the reason leaving failed.
// Transport stops and each track gets all notes off before any job is touched.
std::optional<std::string> StudioHome::leave_project(studio::Studio& studio) {
    if (!studio.project.open) return std::nullopt;
    studio.handle_transport_request(studio::TransportRequest{studio::TransportRequest::Stop{}});
    if (studio.output)
        if (const model::ProjectRecord* song = studio.song())
            for (const auto& [id, track] : song->tracks)
                audio::send_message(*studio.output, engine::message::AllNotesOff{plan::track_key(id)});

    // Finished results are taken first, so only jobs still running are asked to stop.
    studio.take_file_job_results();

    const std::string identity = studio.project.open->identity();
    for (studio::FileJob& job : studio.jobs.entries) {
        // Only this project's jobs marked cancel_when_left whose process is still running are
        // stopped; its other jobs are waited for below.
        if (job.project_identity != identity || !job.cancel_when_left || !job.process || job.process->ended()) continue;
        job.process->request_stop();
        studio.push_status(studio.format("job-cancelled-on-leaving", {{"name", studio.process_lines(job.label)}}));
    }
    // The cancelled ones go now; what they send is not wanted.
    studio.take_file_job_results();

    // Waits in 10 ms steps, taking results each round, until no job of this project remains or
    // leaving_wait_limit_ passes; a limit of 2 s allows about 200 rounds.
    const auto deadline = studio.clocks.monotonic() + leaving_wait_limit_;
    while (studio_home::project_jobs_running(studio, identity) && studio.clocks.monotonic() < deadline) {
        studio.clocks.sleep(std::chrono::milliseconds(10));
        studio.take_file_job_results();
    }
    // A job of this project still listed after the deadline blocks leaving with this message.
    if (studio_home::project_jobs_running(studio, identity)) return std::string("a take is still being stored");
    if (!studio.project.open) return std::nullopt;
    return studio.project.open->save_and_wait();
}

std::expected<void, std::string> StudioHome::save_settings(const studio::Settings& settings) {
    // Without home folders there is nowhere to save, and that counts as success;
    // save_recent_projects does the same.
    if (!start_.folders) return {};
    return settings::write_file(settings, start_.folders->settings / "settings.json");
}

std::expected<process::Child, std::string> StudioHome::start_sleep_inhibitor(std::string_view reason) {
    return sleep_inhibit::start(reason);
}

studio::FileJobResult StudioHome::bring_over_recordings(const studio::PastingJob& job, processes::Process& process) {
    auto target = store::Store::open(job.objects);
    if (!target) return studio::FileJobResult::failure(store::describe(target.error()));
    // A store without its layout file is a project folder that was deleted or
    // moved since the copy: what the copy named is no longer there to bring.
    struct stat layout {};
    // lstat does not follow links, so a symbolic link named layout counts as missing.
    if (::lstat((job.source / "layout").c_str(), &layout) != 0 || !S_ISREG(layout.st_mode))
        return studio::FileJobResult::failure("the recordings of what was copied are no longer at " +
                                              base::lossy_utf8(job.source.native()));
    auto source = store::Store::open_for_reading(job.source);
    if (!source) return studio::FileJobResult::failure(store::describe(source.error()));
    // Stops between files when asked, giving Tidied instead of a paste. Progress is the share of
    // files copied before each copy: the third of four reports 2/4 = 0.5.
    for (std::size_t i = 0; i < job.recordings.size(); ++i) {
        if (process.asked_to_stop()) return studio::FileJobResult{studio::job_result::Tidied{}};
        process.set_progress(static_cast<float>(i) / static_cast<float>(job.recordings.size()));
        if (auto copied = target->copy_file_from(*source, job.recordings[i]); !copied)
            return studio::FileJobResult::failure(store::describe(copied.error()));
    }
    // The paste becomes ready only once every recording is copied, with the job's clips, position
    // and track.
    return {studio::job_result::PasteReady{command::edit::PasteClips{job.clips, job.position, job.track}}};
}

std::expected<void, std::string> StudioHome::save_recent_projects(const std::vector<studio::RecentProject>& list) {
    if (!start_.folders) return {};
    if (auto written = document::write_recent_projects(list, start_.folders->local / "recent-projects.json"); !written)
        return std::unexpected(document::describe_io_error(written.error()));
    return {};
}

std::vector<studio::RecentProjectRow> StudioHome::project_rows(const studio::Studio& studio) {
    return application::project_rows(studio, studio_home::person_home());
}

void StudioHome::gather_view_state(const studio::StudioUi& ui, studio::ViewModel& model) {
    if (gather_view_state_with) gather_view_state_with(ui, model);
    // When the gatherer left no history, the home's own history texts are pointed at the model's
    // studio and offered only if the model has one.
    if (!model.history) {
        history_texts_.point_at(studio::studio_of(model));
        if (model.studio) model.history = &history_texts_;
    }
}

std::expected<std::filesystem::path, std::string> StudioHome::write_licences_file(studio::Studio& studio) {
    return application::write_licences_file(studio);
}

studio::FileJobResult StudioHome::read_import(const std::filesystem::path& path, const studio::ImportFailureTexts& texts,
                                              processes::Process&) {
    auto read = document::read_file_for_import(
        path, [](std::span<const std::uint8_t> bytes) { return formats::import_other_project(bytes); });
    if (!read) {
        // A refusal is reported as refused; any other read failure is reported as unreadable with
        // the reader's error.
        if (read.error().refusal)
            return studio::FileJobResult::failure(application::import_failure_text(
                texts, {studio::ImportFailure::Kind::refused, std::move(*read.error().refusal), {}}));
        return studio::FileJobResult::failure(application::import_failure_text(
            texts, {studio::ImportFailure::Kind::unreadable, {}, std::move(read.error().unreadable)}));
    }
    return {studio::job_result::ImportRead{std::move(*read)}};
}

studio::FileJobResult StudioHome::write_import(const document::ReadImport& read,
                                               const std::vector<document::SoundChoice>& choices,
                                               const std::filesystem::path& projects,
                                               const studio::ImportFailureTexts& texts, processes::Process&) {
    // The new project is stamped with the current wall time, and its opened state moves into a
    // shared pointer for the job result.
    auto made = document::import_into_new_project(read, choices, projects, studio_home::wall_now_ms_of_system());
    if (!made)
        return studio::FileJobResult::failure(
            application::import_failure_text(texts, {studio::ImportFailure::Kind::not_written, {}, made.error()}));
    studio::job_result::ImportFinished finished;
    finished.opened = std::make_shared<document::OpenedProject>(std::move(made->opened));
    finished.folder = std::move(made->folder);
    finished.remarks = std::move(made->remarks);
    finished.tracks = std::move(made->track_ids);
    return {std::move(finished)};
}

}  // namespace morvalet::home

namespace morvalet::application {

bool first_start(const studio::Studio& studio) {
    // False when the studio's home services are absent or are not a StudioHome.
    const auto* home = dynamic_cast<const home::StudioHome*>(studio.home_services.get());
    return home && home->first_start();
}

}  // namespace morvalet::application
