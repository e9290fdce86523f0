#pragma once
// What the studio calls in the parts of the program above it: the home
// folder's start-up, the account client, the announcements and the
// presence client. The studio program hands the real ones to Studio::open;
// each declares only what the studio uses of it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "announcements/announcement.hpp"
#include "application/studio/imports/import_failure_texts.hpp"
#include "application/studio/record/hover_target.hpp"
#include "application/studio/window_pass/frame_painter.hpp"
#include "document/recordings/recorded_clip.hpp"
#include "importing/song/sound_choice.hpp"
#include "layout/panes.hpp"
#include "platform/process/process.hpp"
#include "processes/process_list.hpp"
#include "units/key.hpp"
#include "units/note_value.hpp"
#include "units/rational.hpp"
#include "views/interface/events.hpp"
#include "views/view_model/account_state.hpp"
#include "views/view_model/clipboard_payload.hpp"
#include "views/view_model/file_dialog_request.hpp"
#include "views/view_model/file_job.hpp"
#include "views/view_model/plugin_identity.hpp"
#include "views/view_model/settings.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::store {
class Store;
}

namespace morvalet::hardware {
class AudioDevices;
}

namespace morvalet::versioning {
struct History;
}

namespace morvalet::views {
class Dialog;
}

namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::model {
struct ProjectRecord;
struct TrackRecord;
enum class DeviceKind : std::uint8_t;
}

namespace morvalet::studio {

struct HomePrepared;
class Studio;
class StudioUi;
struct CommandArgument;
struct InterfacePlace;
struct PopupMenu;
struct OfferCard;
struct AnnouncementChoice;
struct RecentProjectRow;
class StartScreen;
struct DialogContents;
struct PaletteEntry;
struct DivergenceRow;
struct ViewModel;
class PresenceClient;
struct PresenceInputs;

// The studio program's options as far as the studio reads them.
struct StudioOptions {
    std::optional<std::string> link;  // a link handed over on the command line
};

// What the plug-in loading job is given: the plug-in to start in a bridge
// and how, and the identity to record once its knobs are known.
struct PluginLoadJob {
    std::filesystem::path host_program;
    std::filesystem::path plugin_file;
    protocol::PluginFormat format = protocol::PluginFormat::clap;
    std::string id;
    std::uint32_t sample_rate = 48000;
    std::uint32_t block_frames = 512;
    std::uint32_t patience_seconds = 30;  // for each of the plug-in's answers
    model::PluginIdentity identity;       // format, id, name, vendor, version, instrument
    model::ObjectId track{};
};

// What the audio import job is given: the track to place on (none: a new
// one), the project's store, the files in order and where the first goes.
struct AudioImportJob {
    std::optional<model::ObjectId> track;
    std::filesystem::path store_folder;
    std::vector<std::filesystem::path> paths;
    units::Rational position;
};

class HomeServices {
public:
    virtual ~HomeServices() = default;
    // The plug-in loading job's body, on its thread: starts the plug-in,
    // makes the identity's knobs of its parameters, ends the bridge and
    // gives `PluginReady` for the track, or the failure's text. Done with the
    // plug-in bridge unless replaced.
    virtual FileJobResult load_plugin(const PluginLoadJob& job, processes::Process& process);
    // The studio record's initial state, or the start-up failure's text.
    virtual std::expected<HomePrepared, std::string> prepare_home(
        const StudioOptions& options, const std::shared_ptr<hardware::AudioDevices>& devices) = 0;
    // Once the studio stands, as the last step of its opening: what the home
    // start does with the studio itself (its notes pushed, the start
    // project's upkeep, the plug-in scan). Nothing unless replaced.
    virtual void studio_opened(Studio&) {}
    // After every change of the song.
    virtual void after_edit(Studio& studio) = 0;
    // Leaves the open project: finished jobs' results are taken, the rest of
    // its jobs cancelled and announced, the project saved and plug-ins told
    // to quit. The failure's text when it could not be saved.
    virtual std::optional<std::string> leave_project(Studio& studio) = 0;
    // Writes settings.json; the system's text on failure.
    virtual std::expected<void, std::string> save_settings(const Settings& settings) = 0;
    // Starts the child that keeps the computer awake for as long as it runs,
    // its standard input a pipe the child holds; or the failure's text.
    virtual std::expected<process::Child, std::string> start_sleep_inhibitor(std::string_view reason) = 0;
    // The pasting job's body, on its thread: copies the recordings into this
    // project's store and gives the paste back, or the failure's text.
    virtual FileJobResult bring_over_recordings(const PastingJob& job, processes::Process& process) = 0;
    // Writes recent-projects.json whole; the system's text on failure.
    virtual std::expected<void, std::string> save_recent_projects(const std::vector<RecentProject>& list) = 0;
    // The start screen's rows of the recent projects, in the list's order.
    virtual std::vector<RecentProjectRow> project_rows(const Studio& studio) = 0;
    // The state the panels draw from for one frame, gathered into `model`
    // (which already holds the song, the place, the theme and the clock).
    virtual void gather_view_state(const StudioUi& ui, ViewModel& model) = 0;
    // Writes the licence notices file; its path, or the system's text.
    virtual std::expected<std::filesystem::path, std::string> write_licences_file(Studio& studio) = 0;
    // After a project became the open one: records it among the known
    // projects, recovers its unsaved takes and tidies its store, each on a
    // job, unless replaced.
    virtual void on_project_opened(Studio& studio);
    // The projects lists' reading body, on its thread: a summary, or the
    // problem, of every folder in `projects` and then of every deleted
    // project. Reads the folders itself unless replaced.
    virtual FileJobResult read_projects(const std::filesystem::path& projects,
                                        const std::optional<std::filesystem::path>& deleted,
                                        processes::Process& process);
    // The bodies of the jobs that file dialog answers and opening start, each
    // on its job's thread with copies of what it needs, each giving its one
    // result or the failure's text: a copy of the open project packed into
    // one file, the song's notes as a MIDI file, a listed project packed,
    // every kept project packed into one folder, audio files stored as
    // recordings, a project folder opened, a packed project unpacked. Done
    // with the project folders, the store and the decoders unless replaced.
    virtual FileJobResult save_copy_of_open_project(const versioning::History& history,
                                                    const std::filesystem::path& store_folder,
                                                    const std::filesystem::path& target,
                                                    processes::Process& process);
    virtual FileJobResult write_midi_file(const model::ProjectRecord& song, const std::filesystem::path& target,
                                          processes::Process& process);
    virtual FileJobResult save_copy_of_listed_project(const std::filesystem::path& folder,
                                                      const std::filesystem::path& target,
                                                      processes::Process& process);
    virtual FileJobResult export_all_projects(const std::filesystem::path& projects,
                                              const std::filesystem::path& destination,
                                              processes::Process& process);
    virtual FileJobResult import_audio_files(const AudioImportJob& job, processes::Process& process);
    virtual FileJobResult open_project_folder(const std::filesystem::path& folder, const std::string& name,
                                              const std::optional<std::filesystem::path>& known_projects,
                                              std::uint64_t replica, processes::Process& process);
    virtual FileJobResult unpack_project_file(const std::filesystem::path& file,
                                              const std::filesystem::path& projects, std::uint64_t now_ms,
                                              processes::Process& process);
    // The import jobs' bodies, on their threads: another program's file read
    // with its recordings looked for, or the new project made in `projects`
    // from the read song with a sound per part. A failure's text is one of
    // the prepared texts.
    virtual FileJobResult read_import(const std::filesystem::path& path, const ImportFailureTexts& texts,
                                      processes::Process& process) = 0;
    virtual FileJobResult write_import(const document::ReadImport& read,
                                       const std::vector<document::SoundChoice>& choices,
                                       const std::filesystem::path& projects, const ImportFailureTexts& texts,
                                       processes::Process& process) = 0;
};

// What the studio asks of the views and the drawing layer.
class ViewServices {
public:
    virtual ~ViewServices() = default;
    // The track that receives played notes: the armed track when it has an
    // instrument, else the first selected track that has one.
    virtual std::optional<model::ObjectId> note_input_track(const model::ProjectRecord& song,
                                                            std::optional<model::ObjectId> armed,
                                                            const InterfacePlace& place) const = 0;
    // The chosen theme's tokens resolved for the dark or the light side.
    virtual render::Theme apply_tokens(const ThemeState& theme, bool dark) const = 0;
    // The name of the first built-in synth preset whose settings these are;
    // none when they match no preset.
    virtual std::optional<std::string> matching_synth_preset(const model::InstrumentSettings::Synth& settings) const = 0;
    // The dialog the panels make from its data, in its starting state.
    virtual std::unique_ptr<views::Dialog> make_dialog(const DialogContents& contents) const = 0;
    // The start screen over the recent projects' rows with the row that has
    // the focus, if any.
    virtual std::unique_ptr<StartScreen> make_start_screen(std::vector<RecentProjectRow> rows,
                                                           std::optional<std::size_t> focused) const = 0;

    // The window's share of drawing a frame. Without a window nothing is
    // laid out, drawn or due: each of these does nothing and gives nothing.
    // The panes as the views host arranged them; a pane floating against an
    // edge is drawn raised over the others.
    virtual std::vector<layout::PlacedPane> laid_out_panes(const StudioUi& ui) const;
    // The strips of the side and bottom panels the layout does not show.
    virtual std::vector<PanelStrip> layout_panels(const StudioUi& ui) const;
    // Where the pane divider being dragged would drop; none without one.
    virtual std::optional<render::Rect> divider_drop_rect(const StudioUi& ui) const;
    // The drop target under the pointer for the item being dragged.
    virtual std::optional<views::DropTarget> pane_under_pointer(const StudioUi& ui, const ViewModel& model, float x,
                                                                float y) const;
    virtual void transport_draw(const ViewModel& model, FramePainter& painter, render::Rect band);
    virtual void status_bar_draw(const ViewModel& model, FramePainter& painter, render::Rect band);
    virtual void offer_draw(const OfferCard& card, const ViewModel& model, FramePainter& painter, render::Rect rect);
    // The width of one line of the text in the interface face at `size`.
    virtual float text_measure(FramePainter& painter, std::string_view text, float size) const;
    // The width the menu's entries need; its height at `width`, its scroll
    // kept in range; the menu drawn at its placement.
    virtual float menu_measure(const PopupMenu& menu, FramePainter& painter, const render::Theme& theme) const;
    virtual float menu_scroll_to(PopupMenu& menu, float width);
    virtual void menu_draw(const PopupMenu& menu, FramePainter& painter, const render::Theme& theme,
                           render::Rect placement);
    // The tooltip to show at the frame time, or none; drawn at its anchor
    // with its help link labelled `learn_more` when `link_shown`.
    virtual std::optional<views::HoverHelp> tooltip_due(StudioUi& ui, double frame_time);
    virtual ShownTooltip tooltip_draw(const views::HoverHelp& tooltip, FramePainter& painter,
                                      const render::Theme& theme, render::Rect window, std::string_view learn_more,
                                      bool link_shown);
};

// What proposing a sound for an imported part may ask of the studio's lists:
// whether a sampled instrument with the number is listed, and which usable
// plug-in an imported one names.
struct ImportChoiceLookups {
    std::function<bool(std::uint32_t)> instrument_listed;
    std::function<std::optional<application::FoundPlugin>(const document::ImportedPlugin&)> find_plugin;
};

// What the studio uses of the import of other programs' projects.
class ImportServices {
public:
    virtual ~ImportServices() = default;
    // The sound proposed for the part; nothing for a part that asks for none.
    virtual document::SoundChoice instrument_for_program_name(const document::ImportedPart& part,
                                                              const ImportChoiceLookups& lookups) = 0;
    // Stores the audio file's bytes in the store as a recording with its
    // analysis, ready to be placed as a clip of this name; or the failure's
    // text. `extension` hints at the file's kind ("wav").
    virtual std::expected<document::StoredRecording, std::string> store_recording_as_clip(
        store::Store& store, std::span<const std::uint8_t> bytes, std::string_view extension,
        std::string_view name) = 0;
};

// What the studio asks of the window and its command table.
class WindowServices {
public:
    virtual ~WindowServices() = default;
    // The message id of the command with this id; none when the table does
    // not hold it.
    virtual std::optional<std::string> command_message_id(std::string_view command_id) const = 0;
    using InterfaceHandler = std::function<void(StudioUi& ui, const std::optional<CommandArgument>& argument)>;
    // Whether the command table holds the id and runs it on the start screen.
    virtual bool runs_on_start_screen(std::string_view command_id) const = 0;
    // A command the table holds: a studio handler was called at once with the
    // studio, the place and the argument (no handler comes back), or the
    // interface handler to call.
    struct CommandFound {
        std::optional<InterfaceHandler> interface_handler;
    };
    // None for an id the table does not hold.
    virtual std::optional<CommandFound> find_command(Studio& studio, std::string_view command_id,
                                                     const InterfacePlace& place,
                                                     const std::optional<CommandArgument>& argument) = 0;
    // Opens the menu (replacing an open one) and hides the tooltip.
    virtual void open_menu(StudioUi& ui, const PopupMenu& menu) = 0;
    // Asks the desktop to show a file, folder or link; the system's error
    // on failure.
    virtual std::optional<std::string> show_in_file_manager(const std::string& path) = 0;
    // Cancels the pointer drag under way (a content capture, a divider drag,
    // a dragged item) as Escape does.
    virtual void end_pointer_drag(StudioUi& ui, double frame_time, bool gesture_running) = 0;
    // Whether a pane divider is being dragged; the window keeps that drag
    // beside the interface, out of `StudioUi::pointer_drag`.
    virtual bool divider_drag_under_way(const StudioUi&) const { return false; }
    // Instantiates the view of every pane of `ui.panes` into `ui.views`.
    virtual void build_views(StudioUi& ui) = 0;
    // The name of the pane that has the keyboard focus, if a pane has it.
    virtual std::optional<std::string> focused_pane(const StudioUi& ui) const = 0;
    // Tells the old and the new hover target and queues their actions; none
    // means nothing is hovered.
    virtual void change_hover_target(StudioUi& ui, const std::optional<HoverTarget>& target) = 0;
    // Starts the thread that shows the system file dialog of the request's
    // kind, proposing the request's name.
    virtual FileDialogJob start_file_dialog(const std::shared_ptr<processes::ProcessList>& processes,
                                            const FileDialogRequest& request,
                                            const std::optional<std::filesystem::path>& start_folder) = 0;
    // The key bindings as the shortcuts dialog changes them: the person's
    // own binding of a command (none: no shortcut), every own binding
    // dropped, and the own bindings written whole to the file (the system's
    // text on failure).
    virtual void bind_key(KeyBindings& bindings, std::string_view command_id,
                          const std::optional<std::string>& shortcut) = 0;
    virtual void clear_custom_keys(KeyBindings& bindings) = 0;
    virtual std::expected<void, std::string> write_key_bindings(const KeyBindings& bindings,
                                                                const std::filesystem::path& file) = 0;
    // A copy is kept as the studio's own and written to the system
    // clipboard when there is one; a paste prefers what the system clipboard
    // holds, and gives nothing for text that is no payload.
    virtual void copy_to_clipboard(ClipboardState& clipboard, ClipboardPayload payload) = 0;
    virtual std::optional<ClipboardPayload> paste_from_clipboard(ClipboardState& clipboard) = 0;
    // One step of the note editor's grid kind in beats; none with the grid off.
    virtual std::optional<units::Rational> grid_step(std::uint8_t grid, units::NoteValue beat_unit,
                                                     std::uint8_t beats_per_bar) const = 0;
    // Hands the chat client the activity the inputs call for when it differs
    // from the last one handed over; nothing without a client.
    virtual void update_presence(PresenceClient* client, const PresenceInputs& inputs) = 0;
    // The palette's entries: each command of the table that takes no
    // argument, with its label and the name of its group.
    virtual std::vector<PaletteEntry> palette_entries(const localization::Localizer& localizer) const = 0;
    // Input handed to the window as if the person gave it: a key press with
    // its text (menus, the focused view, shortcuts) and a pointer input in
    // logical pixels (menus, tooltips, pane dividers, views). Without a
    // window they do nothing.
    virtual void key_event(StudioUi&, const views::KeyEvent&, std::string_view /*text*/) {}
    virtual void pointer_event(StudioUi&, const views::PointerEvent&) {}
};

// The account and synchronisation client held by the studio: its two
// service addresses, the HTTP transport and pause its requests share, and
// the sign-in state. The account side keeps its jobs in what it derives.
class AccountClient {
public:
    virtual ~AccountClient() = default;
    std::string account_address;  // sign-in, the summary, forgetting this computer
    std::string sync_address;     // the account's projects and synchronisation runs
    std::shared_ptr<network::Transport> transport;
    std::shared_ptr<cloud::Pause> pause;
    SignInState sign_in;
};

// What asking for a project's download did.
enum class DownloadStart : std::uint8_t {
    started = 0,
    another_running = 1,  // one download at a time: nothing started
    unavailable = 2,      // this studio downloads nothing
};

class AccountServices {
public:
    virtual ~AccountServices() = default;
    // A fresh client over a new shared HTTP client, signed out.
    virtual std::unique_ptr<AccountClient> new_account() = 0;
    // Starts "process-opening-keeper", which reads the device token from the
    // system keyring.
    virtual void start_opening_keeper(AccountClient& account,
                                      const std::shared_ptr<processes::ProcessList>& processes) = 0;
    // The events of the account jobs that finished, in order.
    virtual std::vector<AccountEvent> handle_account_results(
        AccountClient& account, const std::shared_ptr<processes::ProcessList>& processes) = 0;
    // Connected: "status-account-connected", and the next synchronisation
    // may run at once; disconnected and changed clear the sign-in state and
    // the synchronisation schedule.
    virtual void apply_account_event(Studio& studio, AccountEvent event) = 0;
    // Starts reading the account summary ("process-asking-account") when
    // one is due, or at once when forced.
    virtual void start_asking_account(AccountClient& account,
                                      const std::shared_ptr<processes::ProcessList>& processes, bool forced) = 0;
    // Signs this computer out and starts "process-forgetting-token": the
    // token leaves the keyring, and the service is told to forget this
    // device when `token_to_tell` is given (not when the service has just
    // refused the token). The events it produced.
    virtual std::vector<AccountEvent> start_forgetting_token(
        AccountClient& account, const std::shared_ptr<processes::ProcessList>& processes,
        std::optional<std::string> token_to_tell) = 0;
    // The sign-in steps, each giving the events to apply in order. Sending a
    // code checks the typed address and starts "process-sending-code" unless
    // a code just went to that same address; connecting checks the typed
    // code and starts "process-connecting" with this computer's name;
    // stopping abandons whichever of the two runs.
    virtual std::vector<AccountEvent> start_sending_code(AccountClient& account, std::string_view typed_address,
                                                         std::string_view language,
                                                         const std::shared_ptr<processes::ProcessList>& processes) = 0;
    virtual std::vector<AccountEvent> start_connecting(AccountClient& account, std::string_view typed_code,
                                                       std::string_view device_name,
                                                       const std::shared_ptr<processes::ProcessList>& processes) = 0;
    virtual std::vector<AccountEvent> stop_signing_in(AccountClient& account) = 0;
    // Starts downloading the listed project into `destination`
    // ("process-downloading-project"), or says why nothing started.
    virtual DownloadStart start_project_download(AccountProjectsSlot& slot, const CloudClient& client,
                                        const RemoteProject& project, const std::filesystem::path& destination,
                                        std::uint64_t replica,
                                        const std::shared_ptr<processes::ProcessList>& processes) = 0;
    // "project.keep-in-sync" and "project.sync-now" on the open project,
    // each with its status message.
    virtual void toggle_keep_in_sync(Studio& studio) = 0;
    virtual void sync_now(Studio& studio) = 0;
    // Answers the running synchronisation's requests; true when it merged
    // received changes into the song. Nothing is merged while a gesture runs.
    virtual bool take_sync_results(std::optional<SyncState>& sync, Studio& studio, bool gesture_running) = 0;
    // Starts "process-synchronising" when a run is due (only with a client),
    // or collects the end of the running one: its report.
    virtual std::optional<SyncReport> start_sync_when_due(std::optional<SyncState>& sync,
                                                          const std::optional<CloudClient>& client,
                                                          const std::shared_ptr<processes::ProcessList>& processes,
                                                          std::string_view project_name) = 0;
    // Starts asking for the account's list of projects ("process-asking-account")
    // when no ask runs and the last one is more than 59 seconds old.
    virtual void ask_account_if_due(AccountProjectsSlot& slot, const CloudClient& client,
                                    const std::shared_ptr<processes::ProcessList>& processes) = 0;
    // True when a project list arrived in the slot.
    virtual bool receive_job_results(AccountProjectsSlot& slot) = 0;
    // The outcome of the slot's download, once it ended; a download whose
    // thread ended without one fails as an unexpected answer with the text
    // "it stopped unexpectedly".
    virtual std::optional<DownloadOutcome> receive_job_result(AccountProjectsSlot& slot) = 0;
    // The open project's divergences with their texts, as the divergences
    // dialog lists them.
    virtual std::vector<DivergenceRow> describe_divergences(const Studio& studio,
                                                            const localization::Localizer& localizer) = 0;
};

struct MasterKey {
    std::vector<std::uint8_t> bytes;
};

// The announcements job and its results.
class AnnouncementJob {
public:
    virtual ~AnnouncementJob() = default;
};

class AnnouncementServices {
public:
    virtual ~AnnouncementServices() = default;
    // The compiled-in master public key, or none when it does not decode.
    virtual std::optional<MasterKey> read_master_key() = 0;
    // Starts "job-announcements".
    virtual std::unique_ptr<AnnouncementJob> start_announcement_fetch(
        const std::shared_ptr<processes::ProcessList>& processes, const MasterKey& key, bool check_for_updates,
        bool show_notices) = 0;
    // Acts on the person's choice on the banner; a folder to show, if any.
    virtual std::optional<std::filesystem::path> handle_announcement_action(Studio& studio,
                                                                            const AnnouncementChoice& choice) = 0;
    // Takes the fetch job's and a running replacement's results, without
    // waiting.
    virtual void take_announcement_results(AnnouncementJob& announcements) = 0;
    // The announcement to show under the two settings, or none; what is
    // shown is recorded in announcements.json.
    virtual std::optional<announcements::Announcement> update_announcement_state(AnnouncementJob& announcements,
                                                                                  bool check_for_updates,
                                                                                  bool show_notices) = 0;
};

class PresenceClient {
public:
    virtual ~PresenceClient() = default;
};

// What the chat client may show of the open project, once per pass; the
// name is the song's own, valid for the call.
struct PresenceInputs {
    std::string_view name;
    double tempo = 0;
    std::optional<units::KeyRecord> key;
    bool show_activity = false;  // the setting show_activity_in_discord
    bool show_project = false;   // the setting show_project_in_discord
    bool project_open = false;
};

class PresenceServices {
public:
    virtual ~PresenceServices() = default;
    virtual std::expected<std::unique_ptr<PresenceClient>, std::string> start() = 0;
    // The base folders in which the chat client's socket is sought.
    virtual std::vector<std::filesystem::path> runtime_folders() = 0;
    // The candidate socket paths under those folders.
    virtual std::vector<std::filesystem::path> candidate_socket_folders(
        const std::vector<std::filesystem::path>& bases) = 0;
};

}  // namespace morvalet::studio
