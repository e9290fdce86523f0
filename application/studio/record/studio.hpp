#pragma once
// The studio's whole working state for as long as its window exists: the
// open project, the audio output, the instruments, the inputs, the
// background jobs, the status list, the home folder's settings and lists,
// and the clients of the outside services. It lives on the main thread;
// other threads reach it only through channels, the shared process list and
// the shared handles below.
#include <cstdint>
#include <deque>
#include <expected>
#include <string_view>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "application/studio/record/bookmarks.hpp"
#include "application/studio/record/equalizer_curve_cache.hpp"
#include "application/studio/record/studio_services.hpp"
#include "application/studio/requests/clip_requests.hpp"
#include "application/studio/requests/clipboard_requests.hpp"
#include "application/studio/transport/recording_progress.hpp"
#include "application/studio/transport/transport_request.hpp"
#include "commands/edit_command.hpp"
#include "commands/edit_kind.hpp"
#include "diagnostics/crash_store.hpp"
#include "document/recordings/analysis_record.hpp"
#include "document/home/deleted_projects.hpp"
#include "document/home/home_folders.hpp"
#include "document/project/open_project.hpp"
#include "hardware/audio_device_table.hpp"
#include "hardware/midi_ports.hpp"
#include "localization/localizer.hpp"
#include "model/content_hash.hpp"
#include "model/object_id.hpp"
#include "platform/process/process.hpp"
#include "playback/audio_playback.hpp"
#include "playback/instrument_library.hpp"
#include "playback/midi_inputs.hpp"
#include "playback/note_take.hpp"
#include "playback/played_history.hpp"
#include "playback/recording_decoder.hpp"
#include "playback/take_writer.hpp"
#include "plugins/catalogue.hpp"
#include "processes/process_list.hpp"
#include "render/theme.hpp"
#include "units/rational.hpp"
#include "views/view_model/crash_reports.hpp"
#include "views/view_model/export_asks.hpp"
#include "views/view_model/file_job.hpp"
#include "views/view_model/kept_data.hpp"
#include "views/view_model/key_binding_change.hpp"
#include "views/view_model/note_event.hpp"
#include "views/view_model/recording_analysis.hpp"
#include "views/view_model/selection.hpp"
#include "views/view_model/settings.hpp"
#include "views/view_model/studio_fields.hpp"
#include "views/view_model/studio_readings.hpp"
#include "views/view_model/view_model.hpp"
#include "views/view_model/wall_clock.hpp"

namespace morvalet::model {
struct ProjectRecord;
}
namespace morvalet::versioning {
struct VersioningError;
struct History;
}

namespace morvalet::studio {

// The open project: empty on the start screen.
struct OpenProjectState {
    std::optional<document::OpenProject> open;
    std::optional<Instant> last_edit;
};

// What the home preparation hands the studio: every field it fills, the
// rest start empty.
struct HomePrepared {
    Settings settings;
    KeyBindings key_bindings;
    localization::Localizer localizer;
    ThemeState theme;
    OpenProjectState project;
    std::optional<instruments::Library> instruments;
    std::vector<RecentProject> recent_projects;
    std::optional<document::HomeFolders> home;
    std::filesystem::path scratch_folder;
    std::optional<audio::Playback> output;
    std::vector<diagnostics::StoredReport> crash_reports;
    std::string crash_report_endpoint;
    std::uint64_t replica = 0;
    std::shared_ptr<processes::ProcessList> processes = std::make_shared<processes::ProcessList>();
};

// What Studio::open uses to reach the world: the services above the
// studio, the device layers, the clocks and the thread starter.
struct StudioEnvironment {
    // Shared: the file jobs' bodies call it on their own threads, which may
    // outlive the window that opened the studio.
    std::shared_ptr<HomeServices> home;
    WindowServices* window = nullptr;  // none: commands are named by their ids
    ViewServices* views = nullptr;
    AccountServices* account = nullptr;
    AnnouncementServices* announcements = nullptr;
    ImportServices* import = nullptr;  // none: every part is proposed no sound
    PresenceServices* presence = nullptr;
    std::function<std::shared_ptr<hardware::AudioDevices>()> audio_devices = hardware::system_audio_devices;
    std::function<std::unique_ptr<hardware::MidiPorts>()> midi_ports = hardware::system_midi_ports;
    StudioClocks clocks;
};

// The crash reports found at start that wait for the person's answer, each
// with its file and its text as stored, and where they are sent.
struct CrashReports {
    std::vector<diagnostics::StoredReport> waiting;
    std::string endpoint;
};

struct JobList {
    std::vector<FileJob> entries;
    std::shared_ptr<processes::ProcessList> processes;
};

struct GestureStep;
struct DevicesViewData;
struct TransportViewData;
struct HistoryViewData;
struct ImportAction;
struct ImportDialogData;
struct DeviceEntry;
struct AccountViewData;
struct InstrumentChoice;
struct PluginChoice;
struct PaletteRow;
struct ProcessRow;
struct ProjectRow;

class Studio final : public StudioReadings {
public:
    // The studio ready for its window, or the start-up failure's text
    // unchanged from the home preparation (then nothing was started).
    static std::expected<std::unique_ptr<Studio>, std::string> open(const StudioOptions& options,
                                                                    StudioEnvironment environment);

    // Releases the fields in the order they are declared, not the reverse.
    ~Studio();
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    // The song of the line of work in use, read afresh; null on the start
    // screen.
    const model::ProjectRecord* song() const;

    // A message in the person's language; an id no bundle holds gives the id.
    std::string format(std::string_view id, std::initializer_list<localization::MessageArgument> arguments = {}) const;
    // Writes the text to the journal (target "studio") and keeps it as the
    // newest status message.
    void push_status(std::string text);
    // A status message that tells of a failure or a refusal: its row shows
    // no success mark.
    void push_problem(std::string text);
    // "status-refused" with the refusal's diagnostic rendering.
    void report_refusal(const versioning::VersioningError& refusal);
    // "status-needs-telling" for a command that needs an argument and got
    // none, naming the command by its message, or by the id when the command
    // table does not hold it.
    void report_nothing_given(std::string_view command_id);

    // Every change of the song goes through these. Each first closes a held
    // tap, stamps the change with the wall-clock milliseconds and hands it to
    // the line of work in use; refusals become status messages.
    // True when the song changed.
    bool apply_edit(const command::EditCommand& edit);
    void apply_gesture_edit(const GestureStep& step);
    void undo();
    void redo();
    // Empties the taps and finishes a tap-tempo gesture still open.
    void close_held_tap();
    // The song position the listener hears now, on a grid of 1/960 beat;
    // none without an open output or when the estimate is unusable.
    std::optional<units::Rational> position_now(Instant now) const;
    // The history of the open project; null on the start screen.
    versioning::History* history();

    // True when the window may close now. A project that cannot be saved
    // keeps the window open once, with "status-close-refused"; closing again
    // leaves without saving.
    bool request_close();
    // Background work (file jobs, the announcement fetch, the account's
    // jobs) calls `wake_up` from its thread once it has left a result, so
    // the window loop takes it at once instead of at the next input.
    void set_wake_up(std::function<void()> wake_up);
    // After a save's outcome was collected: a save that succeeded since a
    // refused close makes the next failure refuse the close again.
    void note_save_collected();
    // Opens the system file dialog, unless one is open already.
    void ask_for_file(FileDialogKind kind, FilePurpose purpose);
    // The export dialog closed: an export file still being chosen is not
    // exported.
    void forget_export_answer();
    // An ask for the export's file that started no export, with the
    // chooser's failure when it had one.
    void note_export_not_started(std::optional<std::string> failure);

    // Starts a file job and keeps it in `jobs`.
    void start_file_job(FileJobStart start, FileJobBody body);

    // The transport: playing, stopping, moving the cursor, starting takes on
    // the armed track, the count-in setting and tap tempo.
    void handle_transport_request(const TransportRequest& request);
    // Opens the audio output when it is not open, as every first sound does:
    // the new engine starts at the playhead, with the armed input and the
    // mono check as they stand. False when the output cannot be opened (its
    // failure stays in the output for the panels), or while a slow device
    // is still opening: the job results pass then takes it once it is open.
    bool open_output_at_playhead();
    // What a newly opened output is told: the playhead, the mono check, and
    // the armed input.
    void prepare_opened_output();
    void cycle_count_in();
    void seek_adjacent_marker(bool forward);
    void tap_tempo();
    // Arming a track, the input it records and hears, and the record command.
    void arm_selected_track(const Selection& selection);
    // Disarms `track` when it is armed, else arms it when it is in the song;
    // then refreshes the armed input ("track.arm" with a track).
    void toggle_arm(model::ObjectId track);
    void refresh_armed_input();
    void refresh_input_devices(InputStep step);
    void record(const Selection& selection);
    // Ends the running take: a note take becomes a clip at once, an audio
    // take's file goes to the job "process-saving-take", whose result places
    // it. Leaves the studio with no take, whatever the outcome.
    void finish_takes();
    // What was played outside a take on the track that receives played notes
    // becomes a clip; the played notes are forgotten once it is made.
    void capture_played_notes(const Selection& selection);
    // The message's word and one more than the track's note clips: "Take 3".
    std::string numbered_clip_name(std::string_view message_id, model::ObjectId track) const;
    // Live note input: MIDI events for `track` are played in order; true
    // when any arrived or the inputs' names or failure changed. A played
    // event sounds (opening the output when needed) and is kept by the
    // running note take or in the played notes.
    bool poll_midi_input(std::optional<model::ObjectId> track);
    void play_note_event(const NoteEvent& event);
    // Keeps the latest spectrum of the watched device and moves the watch to
    // the next device of the shown track that shows one: on every window
    // pass, and from the job results pass at most every 0.25 s.
    void watch_spectrum(bool window_pass);
    // Writes settings.json through the home; a failure is pushed as
    // "status-settings-not-saved".
    void save_settings();
    // Writes recent-projects.json through the home; a failure is pushed as
    // "status-recent-not-saved".
    void save_recent_projects();

    // Steps of the job results pass that keep the output, the takes and the
    // sleep inhibitor in step with time; each gives whether to redraw.
    bool open_requested_output();
    bool follow_loop_wrap();
    bool follow_note_take();
    bool follow_take_overview();
    bool notice_lost_input();
    bool look_after_output();

    // The playback side's results in the job results pass: decoded
    // recordings, plug-in changes, knob texts and the texts the views want,
    // then its notices; true when any list held something.
    bool take_playback_results();
    // One status message per finished export; true when any arrived.
    bool take_export_results();

    // The job results pass: every step below once, in this order, without
    // waiting; true when anything a view shows may have changed.
    bool handle_job_results();
    bool update_presence_step();
    bool update_announcements();
    bool keep_instruments_moving();
    bool take_file_dialog_answer();
    bool add_import_plugin();
    bool offer_presence();
    bool release_idle_instruments();
    bool close_quiet_tap();
    bool take_file_job_results();
    bool expire_status();
    bool keep_project_saved();
    bool follow_account();
    bool prune_exports();
    // Called with each step's number (1 to 22) as the pass reaches it.
    std::function<void(int)> on_job_step;

    // The account section's data for one frame: the sign-in, the plan and
    // space, the open project's synchronisation and the account's projects
    // that are not on this computer.
    AccountViewData account_view_data() const override;

    // The live readings of the device panels and the mixer for one frame.
    DevicesViewData devices_view_data() const override;
    // The transport bar's data, the history texts and every bridged plug-in's
    // state, for one frame.
    TransportViewData transport_view_data() const;
    HistoryViewData history_view_data() const;
    std::map<model::ObjectId, feeder::PluginStatus> output_view_data() const override;
    // The catalogue's sampled instruments with their states, in catalogue
    // order.
    std::vector<InstrumentChoice> list_instruments() const override;
    // The usable plug-ins, by name without regard to case, each once.
    std::vector<PluginChoice> list_plugins() const override;
    const DecodedEntry* decoded(const model::ContentHash& recording) const override {
        const auto found = analyses.find(recording);
        return found == analyses.end() ? nullptr : &found->second;
    }
    const Settings& settings_in_force() const override { return settings; }
    const ThemeState& themes() const override { return theme; }
    // Loads the plug-in on a job to learn its knobs; the job's answer adds
    // the device to the track.
    void add_plugin_device(model::ObjectId track, protocol::PluginFormat format, const std::string& id);
    // Asks the feeder to show the plug-in device's own window.
    void open_plugin_window(model::ObjectId device);
    // The knob finder's rows for a plug-in device; empty for any other.
    std::vector<PaletteRow> plugin_knob_choices(model::ObjectId device) const;
    // The status bar's rows: the processes, then the standing conditions.
    std::vector<ProcessRow> list_processes() const;
    // A process label in words, instrument numbers given their names.
    std::string process_lines(const processes::ProcessLabel& label) const;
    // The name the instrument catalogue gives a sampled instrument, else its
    // number.
    std::string instrument_name(std::uint32_t number) const;
    // A sampled instrument as the person knows it in this song: the tracks
    // that play it, with the catalogue's name beside them when it has one
    // that differs; without such a track, its catalogue name or number.
    std::string instrument_in_song(std::uint32_t number) const;
    // The row of the next shown process from `next` on, which it moves past
    // that process; none when no shown process is left.
    std::optional<ProcessRow> next_process_row(const std::vector<processes::ProcessList::Row>& rows,
                                               std::size_t& next) const;

    // Clip requests on the selection: one edit per clip where each clip's
    // own value decides, one edit naming every clip where one value serves
    // all. The song is read afresh before each clip, and a refused clip never
    // stops the others.
    void set_clips_follow_tempo(const Selection& selection, model::AudioFollowing mode);
    void scale_clip_tempo(const Selection& selection, double factor);
    void clip_tempo_from_song(const Selection& selection);
    void transpose_clips(const Selection& selection, std::int8_t step);
    void change_clip_level(const Selection& selection, float step);
    void reverse_clips(const Selection& selection);
    void fade_clips(const Selection& selection, FadeEnd end);
    void split_clips(const Selection& selection);
    void consolidate_clips(const Selection& selection);
    // The duplicates, each with its own copy of its content, become the
    // selection's clips.
    void duplicate_clips(Selection& selection);
    void loop_selection(const Selection& selection);
    // Track and marker requests; what they create is named from a message.
    void add_track(std::optional<model::InstrumentSettings> instrument, std::string_view base_name_id);
    void remove_tracks(const Selection& selection);
    void duplicate_tracks(const Selection& selection);
    void group_tracks(const Selection& selection);
    void add_shared_reverb(const Selection& selection);
    void add_marker();

    // Copy, cut, delete and paste of the selected notes (first) or clips; a
    // paste of recordings from another project's store waits for the
    // pasting job to bring them over.
    void copy_selection(const Selection& selection, bool cut);
    void delete_selection(const Selection& selection);
    void paste(const Selection& selection);
    void humanize_notes(const Selection& selection);
    void quantize_notes(const Selection& selection);
    // Placing a recording the song already uses as a new clip.
    std::optional<SampleClip> find_sample_clip(const units::ContentHash& recording) const;
    std::optional<units::Rational> preview_sample_placement(const units::ContentHash& recording) const;
    void place_sample_at(const units::ContentHash& recording, std::optional<model::ObjectId> track,
                         units::Rational position);
    void place_sample(const Selection& selection, const units::ContentHash& recording);
    // Bookmarks: marking the song as it is, trying again from one as an
    // idea, and the list newest first.
    void set_bookmark();
    void try_again_from_bookmark(std::size_t index);
    std::vector<BookmarkRow> bookmark_rows();
    void change_key_binding(const KeyBindingChange& change);
    // The snapshot scene "take": an example recording stored and placed at
    // the start of the first audio track, the track armed, and the passes
    // run for up to 5 s until its analysis arrives. Nothing or the failure's
    // text.
    std::expected<void, std::string> prepare_take_scene();

    // Importing another program's project: the job that reads the file, the
    // dialog's choice of what plays each part, the job that writes the new
    // project, and the new project opened with its report and the plug-ins
    // its tracks still need.
    void start_import(const std::filesystem::path& path);
    void prepare_import_choice(document::ReadImport read);
    std::string sound_choice_label(const document::SoundChoice& choice) const;
    void handle_import_action(const ImportAction& action);
    void finish_import(job_result::ImportFinished made);
    // The import dialog's texts, made afresh; none without an import.
    std::optional<ImportDialogData> import_view_data() const;
    // "project.import-report": the report of the import made in this run
    // opens at the interface's next refresh; without one,
    // "status-no-import-report".
    void show_import_report();
    // The devices dialog's lines: per listed audio device an output line
    // and then an input line, each only with channels that way, then one
    // line per connected MIDI input. A listing that fails is pushed as
    // "status-devices-not-listed" and gives no audio lines.
    std::vector<DeviceEntry> devices_dialog_data();

    // A finished file job's result, with the identity of the project its job
    // was started for; a result for another project only says so.
    void handle_file_job_result(const std::optional<std::string>& project_identity, FileJobResult result);
    void place_finished_take(const job_result::TakeSaved& take);
    // The projects lists: read on a job, shown as rows without touching the
    // disk; the name the studio gives a project folder; a version's time.
    std::filesystem::path projects_folder() const;
    void start_reading_projects();
    std::optional<std::vector<ProjectRow>> projects_view_data() const;
    std::string listed_project_name(const std::filesystem::path& folder) const;
    std::string describe_version_time(std::uint64_t milliseconds, bool made_here) const;
    // A file dialog's answer, acted on by what the dialog was opened for;
    // `identity` is that of the project open when it was opened.
    void handle_file_dialog_answer(const FilePurpose& purpose, const std::string& identity,
                                   const std::vector<std::filesystem::path>& paths);
    // Stores the files as recordings on a job, whose answer places them from
    // the cursor on the least selected track (none selected: a new one).
    void import_audio_files(const std::vector<std::filesystem::path>& paths, const Selection& selection);
    // Checks the song's sampled instruments and has the feeder export it.
    void start_export(const std::filesystem::path& path, std::uint32_t choices);
    // Opening projects: a new one made at once; a folder on a job, whose
    // answer switches to it; and whatever a path names (a shortcut, a
    // folder, a project file or a packed project).
    void new_project();
    void open_project_folder(const std::filesystem::path& folder);
    void open_shortcut_file(const std::filesystem::path& path);
    // Paths dropped on the window, in drop order: on the start screen only
    // projects and other programs' projects are taken ("start-drop-needs-project"
    // once for the rest); then they are acted on by kind with the selection
    // as it was at the drop, and the overlay brought in step.
    static void handle_file_drop(StudioUi& ui, const std::vector<std::filesystem::path>& paths);
    // Bundles installed and played first; then "status-file-not-supported"
    // for each path of no kind, the first project opened or else the first
    // other program's project imported, and every audio file imported.
    void open_dropped_paths(const std::vector<std::filesystem::path>& paths, const Selection& selection);

    // Kept data: the seven kinds in order with their sizes, read afresh;
    // clearing a kind that can be cleared (failures show in the next sizes).
    std::vector<KeptDataSize> kept_data_sizes() const;
    void clear_kept_data(KeptDataKind kind);
    // Writes the licence notices file and has the desktop show it.
    void open_licences();
    // The waiting crash reports are sent or deleted by the answer; the list
    // is empty afterwards, whatever the answer.
    void answer_crash_reports(CrashReportAnswer answer);
    // The question's data when reports wait and it was not asked yet in this
    // run; asking it marks it asked.
    std::optional<CrashReportQuestion> crash_report_question();

    // Requests on listed projects by their folder. Deleting and exporting act
    // only on a folder directly in the projects folder, restoring on one in
    // the deleted projects folder; any other folder is left alone silently.
    void show_project_on_disk(const std::filesystem::path& folder);
    void show_projects_folder();
    void delete_listed_project(const std::filesystem::path& folder);
    // The open project is renamed by an edit, any other on a file job.
    void rename_listed_project(const std::filesystem::path& folder, std::string_view new_name);
    void restore_listed_project(const std::filesystem::path& folder);
    void export_listed_project(const std::filesystem::path& folder);
    void create_project_shortcut();
    // Saves the open project and waits; false after "status-project-not-saved-first".
    bool save_first();

    // Fields that are released, in this order.
    Settings settings;
    KeyBindings key_bindings;
    localization::Localizer localizer;
    ThemeState theme;
    SharedAppearance desktop_appearance = std::make_shared<std::atomic<DesktopAppearance>>(DesktopAppearance::unknown);
    OpenProjectState project;
    std::optional<instruments::Library> instruments;
    std::optional<midi::MidiInputs> midi_input;
    std::vector<RecentProject> recent_projects;
    std::optional<document::HomeFolders> home;
    std::filesystem::path scratch_folder;
    std::optional<audio::Playback> output;
    std::optional<WrittenAutomation> written_automation;
    std::vector<std::string> last_changes;
    std::shared_ptr<processes::ProcessList> process_list;
    std::vector<ExportEntry> exports;
    std::deque<std::string> status;  // oldest first, at most `most_status_messages`
    bool last_status_problem = false;  // the newest status tells of a failure
    std::shared_ptr<processes::ProcessList> processes;
    std::unique_ptr<AnnouncementJob> announcements;
    std::optional<announcements::Announcement> announcement_shown;
    std::unique_ptr<PresenceClient> presence;
    std::optional<std::string> presence_activity;
    PresenceSockets presence_sockets;
    std::map<std::uint32_t, Instant> idle_instruments;
    ClipboardState clipboard;
    std::vector<Instant> taps;
    // While the window hands an input in: when the person made it, which
    // may lie well before now on a busy machine. Taps count by it.
    std::optional<Instant> input_made_at;
    std::map<model::ObjectId, Spectrum> spectra;
    // Remembered between frames only to spare working the curves out again.
    mutable EqualizerCurveCache equalizer_curves_drawn;
    std::vector<catalogue::Entry> plugins;
    std::optional<std::filesystem::path> plugin_host;
    std::optional<takes::Take> audio_take;
    // The running note take: its track, when it started, its notes and the
    // last position it was given (none until the engine reports one).
    std::optional<note_take::NoteTakeRecording> note_take;
    note_take::PlayedHistory played_notes;
    // Released before `analyses`, whose peaks they lend to the views.
    AudioOverviews audio_overviews;
    std::map<model::ContentHash, DecodedEntry> analyses;
    std::optional<TakeOverview> take_overview;
    ViewState view_state;
    std::map<model::ContentHash, analysis::Record> analysis_index;
    // Plug-in changes that arrived while a gesture was open, oldest first.
    std::vector<feeder::CapturedState> held_plugin_changes;
    JobList jobs;
    std::shared_ptr<processes::ProcessList> dialog_processes;
    std::optional<PendingFileDialog> file_dialog;
    ExportAsks export_asks;
    CrashReports crash_reports;
    std::optional<process::Child> sleep_inhibitor;
    std::optional<std::vector<ListedProject>> known_projects;
    std::optional<ImportState> import;  // none: no import dialog and no report
    std::vector<DeletedProject> deleted_projects;
    ProjectsReadings projects_readings;
    // File job results that edit the song, held while a gesture was open,
    // oldest first, each with its job's project identity.
    std::vector<std::pair<std::optional<std::string>, FileJobResult>> held_job_results;
    std::unique_ptr<AccountClient> account;
    std::optional<SyncState> sync;
    AccountProjectsSlot account_projects;

    // Plain values.
    std::optional<model::ObjectId> armed_track;
    std::optional<model::ObjectId> shown_track;
    std::optional<model::ObjectId> watched_device;
    Instant watched_since{};
    std::optional<Instant> last_status_at;
    render::Theme resolved_theme;
    units::Rational cursor{};
    bool dark = false;
    bool close_refused_once = false;
    std::string close_refused_project;  // the identity of the project it was refused for
    // A close was refused because awaited work ran (see FileJobStart); the
    // next close cancels that work.
    bool close_refused_for_work = false;
    bool redo_available = false;
    bool gesture_running = false;
    bool mono = false;
    bool project_open = false;
    // Set when a project became the open one; the interface's next pass
    // runs its follow-up (the place against the new song, the overlay) and
    // clears it. The loop counts it as busy meanwhile.
    bool project_just_opened = false;
    bool audio_open_requested = false;
    // Play was asked for while a slow device was still opening: it starts
    // once the output is open, unless stopped meanwhile.
    bool play_once_open = false;
    bool presence_offer_visible = false;
    std::optional<units::Rational> previous_position;
    bool playhead_wrapped = false;
    Instant last_catalogue_poll{};
    std::uint32_t runaway_seen = 0;
    bool sleep_inhibitor_failed = false;
    bool tap_gesture_open = false;
    bool crash_question_asked = false;  // never cleared: asked at most once a run
    std::uint64_t replica = 0;  // this computer in object identities and clock stamps
    std::optional<std::uint64_t> window_id;
    double window_scale = 1.0;

    StudioClocks clocks;
    // The services above the studio that its operations call back; the
    // home's is shared with the file jobs that call it.
    std::shared_ptr<HomeServices> home_services;
    WindowServices* window_services = nullptr;
    ViewServices* view_services = nullptr;
    AnnouncementServices* announcement_services = nullptr;
    ImportServices* import_services = nullptr;
    AccountServices* account_services = nullptr;

private:
    explicit Studio(HomePrepared prepared, StudioClocks clocks);
};

inline constexpr std::size_t most_status_messages = 50;
inline constexpr std::size_t most_last_changes = 20;

// Once the song changed: the home's upkeep of what depends on the song
// (instruments in use, saving the changed objects, the last changes).
void after_edit(Studio& studio);

// The localised name of an edit kind: the message "edit-" and its stored name.
std::string edit_kind_text(const Studio& studio, command::EditKind kind);
// Names the history's latest edits again in the language now chosen, newest
// last, for the status bar's last edit and its list.
void tell_last_changes(Studio& studio);
// Pushes `id` with the argument `edit` = the kind's localised name.
void push_edit_status(Studio& studio, std::string_view id, command::EditKind kind);

// The journal line for a link handed over on the command line: the link
// is cut to its first 128 characters, with "…" after a longer one.
std::string handed_over_link_line(std::string_view link);

// The studio behind a view model it built; null for a model without one.
inline const Studio* studio_of(const ViewModel& model) { return dynamic_cast<const Studio*>(model.studio); }

}  // namespace morvalet::studio
