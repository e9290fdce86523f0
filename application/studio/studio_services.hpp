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
#include <string>
#include <string_view>
#include <vector>

#include "application/processes/process_list.hpp"
#include "application/studio/file_dialog_request.hpp"
#include "application/studio/hover_target.hpp"
#include "application/studio/clipboard_payload.hpp"
#include "application/studio/file_job.hpp"
#include "application/studio/settings.hpp"
#include "application/studio/studio_fields.hpp"
#include "units/note_value.hpp"
#include "units/rational.hpp"
#include "platform/process/process.hpp"

namespace morvalet::hardware {
class AudioDevices;
}

namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::studio {

struct HomePrepared;
class Studio;
class StudioUi;
struct CommandArgument;
struct InterfacePlace;
struct PopupMenu;
struct AnnouncementChoice;

// The studio program's options as far as the studio reads them.
struct StudioOptions {
    std::optional<std::string> link;  // a link handed over on the command line
};

class HomeServices {
public:
    virtual ~HomeServices() = default;
    // The studio record's initial state, or the start-up failure's text.
    virtual std::expected<HomePrepared, std::string> prepare_home(
        const StudioOptions& options, const std::shared_ptr<hardware::AudioDevices>& devices) = 0;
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
    // The place without the objects the song no longer holds.
    virtual InterfacePlace prune_place(const InterfacePlace& place, const model::ProjectRecord& song) const = 0;
    // The chosen theme's tokens resolved for the dark or the light side.
    virtual render::Theme apply_tokens(const ThemeState& theme, bool dark) const = 0;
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
    // Lets the running pointer drag act on the frame time.
    virtual void end_pointer_drag(StudioUi& ui, double frame_time, bool gesture_running) = 0;
    // Tells the old and the new hover target and queues their actions; none
    // means nothing is hovered.
    virtual void change_hover_target(StudioUi& ui, const std::optional<HoverTarget>& target) = 0;
    // Starts the thread that shows the system file dialog of this kind.
    virtual FileDialogJob start_file_dialog(const std::shared_ptr<processes::ProcessList>& processes,
                                            FileDialogKind kind,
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
};

// The account and synchronisation client (its endpoints, HTTP transport,
// pause and sign-in state), held by the studio.
class AccountClient {
public:
    virtual ~AccountClient() = default;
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
};

class PresenceClient {
public:
    virtual ~PresenceClient() = default;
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
