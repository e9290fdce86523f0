/*
 * Opens, runs and takes down the studio. open checks the environment and has the home prepare the
 * fields, then builds the studio around them. It then attaches the services and starts the
 * background work: MIDI input, the announcement fetch, the tidying job, presence and the account.
 * The destructor releases every field one by one in declaration order, so shared handles, child
 * processes and job channels go in a known sequence. One process list is shared by four fields,
 * and set_wake_up covers all four of them.
 */
#include "application/studio/record/studio.hpp"

#include <system_error>
#include <utility>

#include "base/panic.hpp"
#include "base/utf8.hpp"
#include "diagnostics/journal.hpp"
#include "model/project.hpp"

namespace morvalet::studio {

namespace {

// handed_over_link_line counts this limit in code points, not bytes.
constexpr std::size_t longest_link_in_journal = 128;

// Resets a field to its empty value. For an optional the overload below is chosen, because it is
// more specialised.
template <class T>
void release(T& field) {
    field = T{};
}
template <class T>
void release(std::optional<T>& field) {
    field.reset();
}

}  // namespace

std::string handed_over_link_line(std::string_view link) {
    // A link is outside input: ill-formed bytes become U+FFFD so that the
    // cut falls between whole characters, and so do control characters,
    // which would break the journal's line or reach a terminal that shows it.
    const std::string text = base::lossy_printable_utf8(link);
    std::string line = "a morvalet: link was handed over and nothing in it is acted on: ";
    const std::string_view kept = base::first_code_points(text, longest_link_in_journal);
    line += kept;
    // kept is a prefix of text, so a shorter byte size means the link was cut.
    if (kept.size() < text.size()) line += "…";
    return line;
}

// The same shared process list pointer goes to process_list, processes, jobs and dialog_processes.
Studio::Studio(HomePrepared prepared, StudioClocks clocks_)
    : settings(std::move(prepared.settings)),
      key_bindings(std::move(prepared.key_bindings)),
      localizer(std::move(prepared.localizer)),
      theme(std::move(prepared.theme)),
      project(std::move(prepared.project)),
      instruments(std::move(prepared.instruments)),
      recent_projects(std::move(prepared.recent_projects)),
      home(std::move(prepared.home)),
      scratch_folder(std::move(prepared.scratch_folder)),
      output(std::move(prepared.output)),
      process_list(prepared.processes),
      processes(prepared.processes),
      jobs{{}, prepared.processes},
      dialog_processes(prepared.processes),
      crash_reports{std::move(prepared.crash_reports), std::move(prepared.crash_report_endpoint)},
      clocks(std::move(clocks_)) {
    // Derived from the prepared project rather than handed over.
    project_open = project.open.has_value();
    replica = prepared.replica;
}

// These explicit releases run before the members' own destructors, which then find every field
// already empty.
Studio::~Studio() {
    release(settings);
    release(key_bindings);
    release(localizer);
    release(theme);
    release(desktop_appearance);
    release(project);
    release(instruments);
    release(midi_input);
    release(recent_projects);
    release(home);
    // The scratch folder is emptied after the home folders are released and before the output is.
    if (!scratch_folder.empty()) {
        // remove_all takes links away without following them, so nothing
        // outside the scratch folder is touched; a failure is ignored.
        std::error_code ignored;
        std::filesystem::remove_all(scratch_folder, ignored);
        scratch_folder.clear();
    }
    release(output);
    release(written_automation);
    release(last_changes);
    release(process_list);
    release(exports);
    release(status);
    release(processes);
    release(announcements);
    release(announcement_shown);
    release(presence);
    release(presence_activity);
    release(presence_sockets);
    release(idle_instruments);
    release(clipboard);
    release(taps);
    release(spectra);
    release(plugins);
    release(plugin_host);
    release(audio_take);
    release(note_take);
    release(played_notes);
    release(audio_overviews);
    release(analyses);
    release(take_overview);
    release(view_state);
    release(analysis_index);
    release(held_plugin_changes);
    // The receiving ends go, so jobs still running find their channel
    // closed when they send.
    release(jobs);
    release(dialog_processes);
    release(file_dialog);
    release(crash_reports);
    // The helper process is killed and then waited on, so it does not outlive the studio; both
    // results are ignored.
    if (sleep_inhibitor) {
        (void)sleep_inhibitor->kill();
        (void)sleep_inhibitor->wait();
        release(sleep_inhibitor);
    }
    release(known_projects);
    release(import);
    release(deleted_projects);
    release(account);
    release(sync);
    release(account_projects);
}

const model::ProjectRecord* Studio::song() const {
    if (!project.open) return nullptr;
    // The pointer refers into the open project, so a caller should not keep it past the project
    // being closed or replaced.
    return &const_cast<document::OpenProject&>(*project.open).history().current_song();
}

void Studio::start_file_job(FileJobStart start, FileJobBody body) {
    jobs.entries.push_back(studio::start_file_job(jobs.processes, clocks, std::move(start), std::move(body)));
}

std::expected<std::unique_ptr<Studio>, std::string> Studio::open(const StudioOptions& options,
                                                                 StudioEnvironment environment) {
    // Home, account, announcements and presence are required; window, views and import may be
    // null.
    if (!environment.home || !environment.account || !environment.announcements || !environment.presence)
        base::panic("the studio is opened with all of its services");

    auto devices = environment.audio_devices ? environment.audio_devices() : nullptr;
    if (!devices) base::panic("the audio device layer's host is made");

    auto prepared = environment.home->prepare_home(options, devices);
    if (!prepared) return std::unexpected(std::move(prepared.error()));
    // The studio is built with new because the constructor is private. A failed preparation has
    // already returned before this point, with no studio made.
    std::unique_ptr<Studio> studio(new Studio(std::move(*prepared), environment.clocks));
    studio->home_services = environment.home;
    studio->window_services = environment.window;
    studio->view_services = environment.views;
    studio->announcement_services = environment.announcements;
    studio->import_services = environment.import;
    studio->account_services = environment.account;

    auto ports = environment.midi_ports ? environment.midi_ports() : nullptr;
    // Without a MIDI port layer or without ports, midi_input stays empty.
    if (ports) studio->midi_input = midi::open_inputs(std::move(ports), studio->clocks.monotonic);

    const auto key = environment.announcements->read_master_key();
    if (!key) base::panic("the compiled-in master key is well formed");
    studio->announcements = environment.announcements->start_announcement_fetch(
        studio->processes, *key, studio->settings.check_for_updates, studio->settings.show_notices);

    if (studio->home) {
        const std::filesystem::path deleted = studio->home->deleted_projects;
        const auto wall = studio->clocks.wall;
        // The tidying job runs only with home folders. Its body copies the folder path and the
        // wall clock, since it runs on a job's thread. It stamps the purge with the wall-clock
        // milliseconds at the time it runs.
        studio->start_file_job(
            FileJobStart{{"process-tidying-store", {}}, {true, true, false, true}, std::nullopt, false},
            [deleted, wall](processes::Process&) {
                document::purge_deleted_projects(deleted, wall_clock_milliseconds(wall()));
                return FileJobResult{job_result::Tidied{}};
            });
    }

    if (auto client = environment.presence->start()) studio->presence = std::move(*client);
    studio->presence_activity.reset();
    studio->presence_sockets = PresenceSockets{
        environment.presence->candidate_socket_folders(environment.presence->runtime_folders()), std::nullopt,
        false};

    studio->account = environment.account->new_account();
    // The keeper starts only when the settings say the account was connected and an account client
    // was made.
    if (studio->settings.account_connected && studio->account)
        environment.account->start_opening_keeper(*studio->account, studio->processes);

    if (options.link) journal::write_line(journal::Level::Info, "link", handed_over_link_line(*options.link));
    // The home is told last, once every field and service is in place.
    environment.home->studio_opened(*studio);
    return studio;
}

// Null lists are skipped, and a list reached through several fields is told once for each of those
// fields.
void Studio::set_wake_up(std::function<void()> wake_up) {
    // The lists are one list today; each is told so that none is missed.
    for (const auto* list : {&processes, &process_list, &jobs.processes, &dialog_processes})
        if (*list) (*list)->set_wake_up(wake_up);
}

}  // namespace morvalet::studio
