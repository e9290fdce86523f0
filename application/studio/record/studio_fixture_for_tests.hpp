#pragma once
// For tests: a studio opened headless over a temporary home, a small real
// project, the English messages, fixed clocks, a thread starter that can be
// told to fail, the fake audio device table and logging fakes of the
// services above the studio.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "commands/edit_command.hpp"
#include "document/project/project_fixture_for_tests.hpp"
#include "document/project/project_history.hpp"
#include "hardware/fake_audio_devices.hpp"
#include "hardware/midi_ports_for_tests.hpp"
#include "model/project.hpp"
#include "versioning/line_of_work.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "views/view_model/start_screen.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::studio::testing {

// What the fakes did, in order; shared with the objects they hand out,
// which note when they are dropped.
struct ServiceLog {
    std::mutex lock;
    std::vector<std::string> lines;
    void add(std::string line) {
        std::lock_guard guard(lock);
        lines.push_back(std::move(line));
    }
    std::vector<std::string> taken() {
        std::lock_guard guard(lock);
        return lines;
    }
};
using SharedLog = std::shared_ptr<ServiceLog>;

// Notes its drop, with whatever `look` says about the world then.
struct DropNote {
    SharedLog log;
    std::string name;
    std::function<std::string()> look;
    void note() const { log->add(name + " dropped" + (look ? look() : std::string())); }
};

class LoggedAnnouncementJob final : public AnnouncementJob {
public:
    explicit LoggedAnnouncementJob(DropNote note) : note_(std::move(note)) {}
    ~LoggedAnnouncementJob() override { note_.note(); }

private:
    DropNote note_;
};

class LoggedPresenceClient final : public PresenceClient {
public:
    explicit LoggedPresenceClient(DropNote note) : note_(std::move(note)) {}
    ~LoggedPresenceClient() override { note_.note(); }

private:
    DropNote note_;
};

class LoggedAccountClient final : public AccountClient {
public:
    explicit LoggedAccountClient(DropNote note) : note_(std::move(note)) {}
    ~LoggedAccountClient() override { note_.note(); }

private:
    DropNote note_;
};

struct FakeHome final : HomeServices {
    SharedLog log;
    std::optional<std::string> failure;
    std::function<HomePrepared()> make;
    std::expected<HomePrepared, std::string> prepare_home(
        const StudioOptions&, const std::shared_ptr<hardware::AudioDevices>& devices) override {
        log->add(devices ? "prepare_home with devices" : "prepare_home without devices");
        if (failure) return std::unexpected(*failure);
        return make();
    }
    void after_edit(Studio&) override { log->add("after_edit"); }
    // What leaving the project gives: a failure's text or none.
    std::optional<std::string> leave_failure;
    std::optional<std::string> leave_project(Studio&) override {
        log->add("leave_project");
        return leave_failure;
    }
    // Every settings record written, and the failure to give instead.
    std::vector<Settings> saved_settings;
    std::optional<std::string> save_failure;
    std::expected<void, std::string> save_settings(const Settings& settings) override {
        if (save_failure) return std::unexpected(*save_failure);
        saved_settings.push_back(settings);
        return {};
    }
    // What keeping awake runs: a real child, or the failure's text; and
    // every reason it was started with.
    process::StartOptions inhibitor{"/bin/sleep", {"600"}, process::Input::piped};
    std::optional<std::string> inhibitor_failure;
    std::vector<std::string> inhibitor_reasons;
    std::expected<process::Child, std::string> start_sleep_inhibitor(std::string_view reason) override {
        inhibitor_reasons.emplace_back(reason);
        if (inhibitor_failure) return std::unexpected(*inhibitor_failure);
        auto child = process::Child::start(inhibitor);
        if (!child) return std::unexpected(process::describe(child.error()));
        return std::move(*child);
    }
    // The pasting jobs run (on their threads), and the failure to give.
    std::mutex pasting_lock;
    std::vector<PastingJob> pastings;
    std::optional<std::string> pasting_failure;
    FileJobResult bring_over_recordings(const PastingJob& job, processes::Process&) override {
        std::lock_guard guard(pasting_lock);
        pastings.push_back(job);
        if (pasting_failure) return FileJobResult::failure(*pasting_failure);
        return {job_result::PasteReady{command::edit::PasteClips{job.clips, job.position, job.track}}};
    }
    // The plug-in loading jobs run (on their threads), and the failure to
    // give; a success gives the identity with two knobs.
    std::mutex plugin_lock;
    std::vector<PluginLoadJob> plugin_loads;
    std::optional<std::string> plugin_failure;
    FileJobResult load_plugin(const PluginLoadJob& job, processes::Process&) override {
        std::lock_guard guard(plugin_lock);
        plugin_loads.push_back(job);
        if (plugin_failure) return FileJobResult::failure(*plugin_failure);
        model::PluginIdentity identity = job.identity;
        identity.knobs = {{"Drive", 0, 1, 0.5, false, 1}, {"Tone", 0, 1, 0.5, false, 2}};
        return {job_result::PluginReady{job.track, std::move(identity)}};
    }
    // The licence file written (in the scratch folder unless `licences_file`
    // names one), or the failure to give instead.
    std::optional<std::string> licences_failure;
    std::optional<std::filesystem::path> licences_file;
    std::expected<std::filesystem::path, std::string> write_licences_file(Studio& studio) override {
        if (licences_failure) return std::unexpected(*licences_failure);
        if (licences_file) return *licences_file;
        const std::filesystem::path file = studio.scratch_folder / "licences.txt";
        std::ofstream(file) << "licences\n";
        return file;
    }
    void on_project_opened(Studio&) override { log->add("on_project_opened"); }
    // The file job bodies run, one line each naming its inputs, and what
    // they give (`Tidied` unless `body_result` says otherwise).
    std::mutex bodies_lock;
    std::vector<std::string> bodies;
    std::function<FileJobResult(const std::string& line)> body_result;
    std::vector<std::string> bodies_run() {
        std::lock_guard guard(bodies_lock);
        return bodies;
    }
    FileJobResult ran(std::string line) {
        std::function<FileJobResult(const std::string&)> answer;
        {
            std::lock_guard guard(bodies_lock);
            bodies.push_back(line);
            answer = body_result;
        }
        return answer ? answer(line) : FileJobResult{job_result::Tidied{}};
    }
    FileJobResult save_copy_of_open_project(const versioning::History& history, const std::filesystem::path& store,
                                            const std::filesystem::path& target, processes::Process&) override {
        return ran("save copy of " + versioning::current_project(history).name + " from " + store.string() + " to " +
                   target.string());
    }
    FileJobResult write_midi_file(const model::ProjectRecord& song, const std::filesystem::path& target,
                                  processes::Process&) override {
        return ran("midi of " + song.name + " to " + target.string());
    }
    FileJobResult save_copy_of_listed_project(const std::filesystem::path& folder,
                                              const std::filesystem::path& target, processes::Process&) override {
        return ran("save copy of " + folder.string() + " to " + target.string());
    }
    // When set, the export of all projects does this on its thread instead.
    std::function<FileJobResult(processes::Process&)> export_all_work;
    FileJobResult export_all_projects(const std::filesystem::path& projects, const std::filesystem::path& destination,
                                      processes::Process& process) override {
        if (export_all_work) return export_all_work(process);
        return ran("export all of " + projects.string() + " to " + destination.string());
    }
    FileJobResult import_audio_files(const AudioImportJob& job, processes::Process&) override {
        std::string line = "import";
        for (const auto& path : job.paths) {
            // Appended in two steps: g++ 12 at -O2 warns falsely about " " + string.
            line += ' ';
            line += path.string();
        }
        line += job.track ? " on a track" : " on a new track";
        line += " from " + store_line(job.store_folder);
        return ran(line);
    }
    FileJobResult open_project_folder(const std::filesystem::path& folder, const std::string& name,
                                      const std::optional<std::filesystem::path>& known, std::uint64_t replica,
                                      processes::Process&) override {
        return ran("open " + folder.string() + " as " + name + (known ? " with the list" : " without a list") +
                   " for " + std::to_string(replica));
    }
    FileJobResult unpack_project_file(const std::filesystem::path& file, const std::filesystem::path& projects,
                                      std::uint64_t now_ms, processes::Process&) override {
        return ran("unpack " + file.string() + " into " + projects.string() + " at " + std::to_string(now_ms));
    }
    // The store folder as the lines name it: its last two components.
    static std::string store_line(const std::filesystem::path& store) {
        return (store.parent_path().filename() / store.filename()).string();
    }
    // Every recent list written, and the failure to give instead; the rows
    // name each entry's folder, "missing" once the folder is gone.
    std::vector<std::vector<RecentProject>> recent_written;
    std::optional<std::string> recent_failure;
    std::expected<void, std::string> save_recent_projects(const std::vector<RecentProject>& list) override {
        if (recent_failure) return std::unexpected(*recent_failure);
        recent_written.push_back(list);
        return {};
    }
    std::vector<RecentProjectRow> project_rows(const Studio& studio) override {
        std::vector<RecentProjectRow> rows;
        for (const auto& entry : studio.recent_projects)
            rows.push_back({entry.name, entry.folder.string(), "", "", !std::filesystem::exists(entry.folder)});
        return rows;
    }
    // The panels' state: the number of the gathering, as the divergences.
    std::uint64_t gathered = 0;
    void gather_view_state(const StudioUi&, ViewModel& model) override { model.divergence_count = ++gathered; }
    // The import jobs run (on their threads): reading gives `imported_song`
    // from the path; writing notes what it was given and makes nothing.
    std::mutex import_lock;
    std::vector<std::string> import_jobs;
    document::ImportedSong imported_song;
    FileJobResult read_import(const std::filesystem::path& path, const ImportFailureTexts&,
                              processes::Process&) override {
        std::lock_guard guard(import_lock);
        import_jobs.push_back("read " + path.string());
        return {job_result::ImportRead{document::ReadImport{imported_song, path, {}}}};
    }
    FileJobResult write_import(const document::ReadImport& read, const std::vector<document::SoundChoice>& choices,
                               const std::filesystem::path& projects, const ImportFailureTexts& texts,
                               processes::Process&) override {
        std::lock_guard guard(import_lock);
        import_jobs.push_back("write " + read.path.string() + " with " + std::to_string(choices.size()) +
                              " choices into " + projects.string());
        return FileJobResult::failure(application::import_failure_text(
            texts, {ImportFailure::Kind::not_written, {}, "the fake writes nothing"}));
    }
};

// A dialog as the panels would make it: it keeps what it was made from.
struct BuiltDialog final : views::Dialog {
    explicit BuiltDialog(DialogContents contents_) : contents(std::move(contents_)) {}
    DialogContents contents;
    void draw(const ViewModel&, render::Painter&, render::Rect) override {}
    void pointer(const ViewModel&, const views::PointerEvent&, render::Rect, views::Actions&) override {}
    render::Rect place(render::Rect content) override { return content; }
};

// A start screen as the panels would make it: its rows, every replacement
// of them, and the row focused when it was made.
struct BuiltStartScreen final : StartScreen {
    BuiltStartScreen(std::vector<RecentProjectRow> rows_, std::optional<std::size_t> focused_)
        : rows(std::move(rows_)), focused(focused_) {}
    std::vector<RecentProjectRow> rows;
    std::optional<std::size_t> focused;
    void draw(const ViewModel&, render::Painter&, render::Rect) override {}
    void pointer(const ViewModel&, const views::PointerEvent&, render::Rect, views::Actions&) override {}
    void replace_recent(std::vector<RecentProjectRow> given) override { rows = std::move(given); }
};

// The views' helpers: the armed track takes played notes and the dark side's
// theme has a background of its own.
struct FakeViews : ViewServices {
    std::optional<model::ObjectId> note_input_track(const model::ProjectRecord&, std::optional<model::ObjectId> armed,
                                                    const InterfacePlace&) const override {
        return armed;
    }
    render::Theme apply_tokens(const ThemeState& theme, bool dark) const override {
        render::Theme resolved = theme.loaded;
        resolved.surface_window.r = dark ? 0.1f : 0.9f;
        return resolved;
    }
    // The first built-in preset whose settings these are, within 1e-9.
    std::optional<std::string> matching_synth_preset(const model::InstrumentSettings::Synth& settings) const override {
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        for (const model::SynthPreset& preset : model::synth_presets())
            if (preset.waveform == settings.waveform && near(preset.cutoff, settings.cutoff) &&
                near(preset.resonance, settings.resonance) &&
                near(preset.filter_envelope_octaves, settings.filter_envelope_octaves) &&
                near(preset.attack, settings.attack) && near(preset.decay, settings.decay) &&
                near(preset.sustain, settings.sustain) && near(preset.release, settings.release) &&
                preset.detune == settings.detune)
                return std::string(preset.title);
        return std::nullopt;
    }
    // Every dialog made, by what it was made from; none is made while
    // `refuse_dialogs` is set.
    mutable std::vector<DialogContents> dialogs_made;
    bool refuse_dialogs = false;
    std::unique_ptr<views::Dialog> make_dialog(const DialogContents& contents) const override {
        if (refuse_dialogs) return nullptr;
        dialogs_made.push_back(contents);
        return std::make_unique<BuiltDialog>(contents);
    }
    mutable int start_screens_made = 0;
    std::unique_ptr<StartScreen> make_start_screen(std::vector<RecentProjectRow> rows,
                                                   std::optional<std::size_t> focused) const override {
        ++start_screens_made;
        return std::make_unique<BuiltStartScreen>(std::move(rows), focused);
    }
};

// A command table of two commands.
struct FakeWindow final : WindowServices {
    std::optional<std::string> command_message_id(std::string_view id) const override {
        if (id == "device.add-plugin") return "command-device-add-plugin";
        if (id == "transport.seek") return "command-transport-seek";
        return std::nullopt;
    }
    // Commands: "project.new" runs on the start screen, it and
    // "transport.toggle" on the studio; "view.zoom-in" on the interface.
    std::vector<std::string> calls;
    std::function<void(StudioUi&)> on_interface_command;
    bool runs_on_start_screen(std::string_view id) const override { return id == "project.new"; }
    std::optional<CommandFound> find_command(Studio&, std::string_view id, const InterfacePlace&,
                                             const std::optional<CommandArgument>& argument) override {
        const std::string with = argument ? " with an argument" : "";
        if (id == "project.new" || id == "transport.toggle") {
            calls.push_back("studio " + std::string(id) + with);
            return CommandFound{};
        }
        if (id == "view.zoom-in")
            return CommandFound{[this, with](StudioUi& ui, const std::optional<CommandArgument>&) {
                calls.push_back("interface view.zoom-in" + with);
                if (on_interface_command) on_interface_command(ui);
            }};
        return std::nullopt;
    }
    std::vector<PopupMenu> menus;  // every menu opened
    void open_menu(StudioUi&, const PopupMenu& menu) override {
        calls.push_back("menu");
        menus.push_back(menu);
    }
    std::optional<std::string> show_in_file_manager(const std::string& path) override {
        calls.push_back("show " + path);
        if (path.starts_with("/missing")) return std::string("no such file");
        return std::nullopt;
    }
    void end_pointer_drag(StudioUi&, double, bool gesture_running) override {
        calls.push_back(gesture_running ? "drag with gesture" : "drag");
    }
    // Building the views calls this; the pane with the keyboard focus.
    std::function<void(StudioUi&)> on_build_views;
    std::optional<std::string> focus;
    void build_views(StudioUi& ui) override {
        calls.push_back("build views");
        if (on_build_views) on_build_views(ui);
    }
    std::optional<std::string> focused_pane(const StudioUi&) const override { return focus; }
    void change_hover_target(StudioUi&, const std::optional<HoverTarget>& target) override {
        calls.push_back(target ? "hover" : "hover none");
    }
    // The dialogs started, with their start folders and proposed names; the
    // answering ends stay here so that a test can answer.
    std::vector<std::pair<FileDialogKind, std::optional<std::filesystem::path>>> dialogs;
    std::vector<std::optional<std::string>> proposed_names;
    std::vector<ring::Sender<FileDialogAnswer>> answers;
    FileDialogJob start_file_dialog(const std::shared_ptr<processes::ProcessList>&, const FileDialogRequest& request,
                                    const std::optional<std::filesystem::path>& start) override {
        dialogs.emplace_back(request.kind, start);
        proposed_names.push_back(request.proposed_name);
        auto [sender, receiver] = ring::make_channel<FileDialogAnswer>();
        answers.push_back(std::move(sender));
        return FileDialogJob{std::move(receiver), nullptr};
    }
    // Key bindings kept as the studio's placeholder record keeps them; the
    // file holds one "command=keys" line per own binding.
    void bind_key(KeyBindings& bindings, std::string_view command,
                  const std::optional<std::string>& shortcut) override {
        bindings.user[std::string(command)] = shortcut ? std::vector<std::string>{*shortcut} : std::vector<std::string>{};
    }
    void clear_custom_keys(KeyBindings& bindings) override { bindings.user.clear(); }
    std::vector<std::filesystem::path> bindings_written;
    std::expected<void, std::string> write_key_bindings(const KeyBindings& bindings,
                                                        const std::filesystem::path& file) override {
        bindings_written.push_back(file);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (const auto& [command, keys] : bindings.user) {
            out << command << "=";
            for (const auto& key : keys) out << key << " ";
            out << "\n";
        }
        out.flush();
        if (!out) return std::unexpected(std::string("Not a directory"));
        return {};
    }
    // The system clipboard: none when `no_system_clipboard`; a text that is
    // no payload is `foreign_text`.
    std::optional<ClipboardPayload> system_clipboard;
    std::optional<ClipboardPayload> own_copy;
    bool no_system_clipboard = false;
    bool foreign_text = false;
    void copy_to_clipboard(ClipboardState&, ClipboardPayload payload) override {
        if (!no_system_clipboard) system_clipboard = payload;
        own_copy = std::move(payload);
    }
    std::optional<ClipboardPayload> paste_from_clipboard(ClipboardState&) override {
        if (foreign_text) return std::nullopt;
        if (!no_system_clipboard && system_clipboard) return system_clipboard;
        return own_copy;
    }
    // Kinds 0 to 5 as the note editor has them, 6 off.
    std::optional<units::Rational> grid_step(std::uint8_t grid, units::NoteValue beat_unit,
                                             std::uint8_t beats_per_bar) const override {
        const std::uint64_t unit = std::uint64_t{2} << static_cast<unsigned>(beat_unit);
        switch (grid) {
            case 0: return rational::exact(4 * beats_per_bar, unit);
            case 1: return rational::exact(4, unit);
            case 2: return rational::exact(1, 2);
            case 3: return rational::exact(1, 4);
            case 4: return rational::exact(1, 8);
            case 5: return rational::exact(1, 3);
            default: return std::nullopt;
        }
    }
    // Every presence update, with whether a client was there and the name.
    struct PresenceUpdate {
        bool with_client = false;
        PresenceInputs inputs;
        std::string name;
    };
    std::vector<PresenceUpdate> presence_updates;
    bool record_presence = true;  // off where a pass must not allocate
    void update_presence(PresenceClient* client, const PresenceInputs& inputs) override {
        if (record_presence) presence_updates.push_back({client != nullptr, inputs, std::string(inputs.name)});
    }
    // The palette lists the commands that take no argument.
    std::vector<PaletteEntry> palette_entries(const localization::Localizer&) const override {
        return {{"project.new", "New project", "Project"}, {"transport.toggle", "Play or stop", "Transport"}};
    }
    // Every key press and pointer input handed to the window, in order.
    std::vector<views::KeyEvent> keys;
    std::vector<views::PointerEvent> pointers;
    void key_event(StudioUi&, const views::KeyEvent& key, std::string_view) override { keys.push_back(key); }
    void pointer_event(StudioUi&, const views::PointerEvent& event) override { pointers.push_back(event); }
};

struct FakeAccount : AccountServices {
    SharedLog log;
    std::function<std::string()> look_on_drop;
    std::unique_ptr<AccountClient> new_account() override {
        log->add("new_account");
        return std::make_unique<LoggedAccountClient>(DropNote{log, "account", look_on_drop});
    }
    void start_opening_keeper(AccountClient&, const std::shared_ptr<processes::ProcessList>&) override {
        log->add("start_opening_keeper");
    }

    // The account side as a script: each pass takes the next entry of each
    // queue (nothing when it is empty), and every call is logged.
    std::deque<std::vector<AccountEvent>> account_results;
    std::vector<AccountEvent> forgetting_events;
    std::deque<bool> merges;
    std::deque<SyncReport> sync_reports;
    std::deque<std::vector<RemoteProject>> project_lists;
    std::deque<DownloadOutcome> downloads;
    template <class T>
    static std::optional<T> next_of(std::deque<T>& queue) {
        if (queue.empty()) return std::nullopt;
        T next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
    static std::string client_text(const CloudClient& client) {
        return client.address + " " + client.token.value_or("no token");
    }
    std::vector<AccountEvent> handle_account_results(AccountClient&,
                                                     const std::shared_ptr<processes::ProcessList>&) override {
        log->add("handle_account_results");
        return next_of(account_results).value_or(std::vector<AccountEvent>{});
    }
    void apply_account_event(Studio&, AccountEvent event) override {
        log->add("apply_account_event " + std::to_string(static_cast<int>(event)));
    }
    void start_asking_account(AccountClient&, const std::shared_ptr<processes::ProcessList>&, bool forced) override {
        log->add(forced ? "start_asking_account forced" : "start_asking_account");
    }
    std::vector<AccountEvent> start_forgetting_token(AccountClient& account,
                                                     const std::shared_ptr<processes::ProcessList>&,
                                                     std::optional<std::string> token_to_tell) override {
        log->add("start_forgetting_token" + std::string(account.sign_in.token ? " with a token" : "") +
                 (token_to_tell ? " telling the service" : ""));
        return forgetting_events;
    }
    // The sign-in steps and the download are logged with their arguments;
    // each gives `sign_in_events`, a download starts unless `download_runs`.
    std::vector<AccountEvent> sign_in_events;
    bool download_runs = false;
    std::vector<AccountEvent> start_sending_code(AccountClient&, std::string_view address, std::string_view language,
                                                 const std::shared_ptr<processes::ProcessList>&) override {
        log->add("start_sending_code " + std::string(address) + " " + std::string(language));
        return sign_in_events;
    }
    std::vector<AccountEvent> start_connecting(AccountClient&, std::string_view code, std::string_view device_name,
                                               const std::shared_ptr<processes::ProcessList>&) override {
        log->add("start_connecting " + std::string(code) + " " + std::string(device_name));
        return sign_in_events;
    }
    std::vector<AccountEvent> stop_signing_in(AccountClient&) override {
        log->add("stop_signing_in");
        return sign_in_events;
    }
    DownloadStart start_project_download(AccountProjectsSlot&, const CloudClient& client, const RemoteProject& project,
                                const std::filesystem::path& destination, std::uint64_t,
                                const std::shared_ptr<processes::ProcessList>&) override {
        log->add("start_project_download " + project.id + " " + client_text(client) + " " + destination.string());
        return download_runs ? DownloadStart::another_running : DownloadStart::started;
    }
    void toggle_keep_in_sync(Studio&) override { log->add("toggle_keep_in_sync"); }
    void sync_now(Studio&) override { log->add("sync_now"); }
    bool take_sync_results(std::optional<SyncState>&, Studio&, bool gesture_running) override {
        log->add(gesture_running ? "take_sync_results during a gesture" : "take_sync_results");
        return next_of(merges).value_or(false);
    }
    std::optional<SyncReport> start_sync_when_due(std::optional<SyncState>&, const std::optional<CloudClient>& client,
                                                  const std::shared_ptr<processes::ProcessList>&,
                                                  std::string_view name) override {
        log->add("start_sync_when_due " + std::string(name) + " " + (client ? client_text(*client) : "no client"));
        return next_of(sync_reports);
    }
    void ask_account_if_due(AccountProjectsSlot&, const CloudClient& client,
                            const std::shared_ptr<processes::ProcessList>&) override {
        log->add("ask_account_if_due " + client_text(client));
    }
    bool receive_job_results(AccountProjectsSlot& slot) override {
        log->add("receive_job_results");
        auto list = next_of(project_lists);
        if (!list) return false;
        slot.projects = std::move(*list);
        return true;
    }
    std::optional<DownloadOutcome> receive_job_result(AccountProjectsSlot&) override {
        log->add("receive_job_result");
        return next_of(downloads);
    }
    // What the divergences dialog lists.
    std::vector<DivergenceRow> divergence_rows;
    std::vector<DivergenceRow> describe_divergences(const Studio&, const localization::Localizer&) override {
        return divergence_rows;
    }
};

struct FakeAnnouncements final : AnnouncementServices {
    SharedLog log;
    std::function<std::string()> look_on_drop;
    std::optional<MasterKey> read_master_key() override { return MasterKey{{1, 2, 3}}; }
    std::unique_ptr<AnnouncementJob> start_announcement_fetch(const std::shared_ptr<processes::ProcessList>&,
                                                              const MasterKey&, bool check_for_updates,
                                                              bool show_notices) override {
        log->add(std::string("start_announcement_fetch ") + (check_for_updates ? "updates" : "-") + " " +
                 (show_notices ? "notices" : "-"));
        return std::make_unique<LoggedAnnouncementJob>(DropNote{log, "announcements", look_on_drop});
    }
    // Acting on the banner shows this folder.
    std::optional<std::filesystem::path> shown_folder;
    std::optional<std::filesystem::path> handle_announcement_action(Studio&, const AnnouncementChoice& choice) override {
        log->add(choice.dismiss ? "announcement dismissed" : "announcement acted on");
        return choice.dismiss ? std::nullopt : shown_folder;
    }
    // How often results were taken, and the announcement the state gives.
    int results_taken = 0;
    std::optional<announcements::Announcement> to_show;
    void take_announcement_results(AnnouncementJob&) override { ++results_taken; }
    std::optional<announcements::Announcement> update_announcement_state(AnnouncementJob&, bool check_for_updates,
                                                                          bool show_notices) override {
        if (!check_for_updates && !show_notices) return std::nullopt;
        return to_show;
    }
};

struct FakePresence final : PresenceServices {
    SharedLog log;
    bool fails = false;
    std::expected<std::unique_ptr<PresenceClient>, std::string> start() override {
        log->add("presence start");
        if (fails) return std::unexpected(std::string("no chat client"));
        return std::make_unique<LoggedPresenceClient>(DropNote{log, "presence", {}});
    }
    std::vector<std::filesystem::path> runtime_folders() override { return {"/run/user/1000"}; }
    std::vector<std::filesystem::path> candidate_socket_folders(
        const std::vector<std::filesystem::path>& bases) override {
        std::vector<std::filesystem::path> paths;
        for (const auto& base : bases) paths.push_back(base / "chat-ipc-0");
        return paths;
    }
};

// The songs's tracks: the master, two instrument tracks and an audio track,
// with a clip on each.
inline versioning::History small_song() {
    auto history = document::testing::empty_history();
    using namespace command::edit;
    const auto track_named = [&](const std::string& name) {
        for (const auto& [id, record] : versioning::current_project(history).tracks)
            if (record.name == name) return id;
        std::abort();
    };
    document::testing::perform(
        history, AddTrack{std::nullopt, command::Placement::last(), "Keys",
                          model::InstrumentSettings{model::InstrumentSettings::Synth{}}});
    document::testing::perform(
        history, AddTrack{std::nullopt, command::Placement::last(), "Drums",
                          model::InstrumentSettings{model::InstrumentSettings::Drums{}}});
    document::testing::perform(history, AddTrack{std::nullopt, command::Placement::last(), "Voice", std::nullopt});
    document::testing::perform(
        history, CreateNotesClip{track_named("Keys"), rational::exact(0, 1), rational::exact(4, 1), "Chords", {}});
    document::testing::perform(
        history, CreateNotesClip{track_named("Drums"), rational::exact(4, 1), rational::exact(4, 1), "Beat", {}});
    model::AudioReferenceRecord audio;
    audio.recording.bytes.fill(7);
    document::testing::perform(
        history, CreateAudioClip{track_named("Voice"), rational::exact(0, 1), rational::exact(8, 1), "Take", audio});
    return history;
}

// 2026-12-16T08:00:00Z.
inline constexpr std::uint64_t fixture_now_ms = 1'797'408'000'000;

// The status list's texts, oldest first.
inline std::vector<std::string> statuses(const Studio& studio) { return {studio.status.begin(), studio.status.end()}; }

// The id of the song's track of that name; a test failure when there is none.
// A crash report waiting to be sent, stored nowhere, with `text` as its file.
inline diagnostics::StoredReport stored_crash_report(diagnostics::Crashed crashed, std::string text) {
    diagnostics::StoredReport report;
    report.path = "/nowhere/" + text + ".json";
    report.report.crashed = std::move(crashed);
    report.text = std::move(text);
    return report;
}

inline model::ObjectId track_named(const Studio& studio, const std::string& name) {
    for (const auto& [id, record] : studio.song()->tracks)
        if (record.name == name) return id;
    ADD_FAILURE() << "no track " << name;
    return {};
}

// Runs `pass` (the file job results unless given) until every job of the
// studio has answered; a test failure when one still runs at the hang
// deadline.
inline void collect_until_done(Studio& studio, const std::function<void()>& pass = {}) {
    const auto deadline = base::testing::hang_deadline_from_now();
    while (!studio.jobs.entries.empty() && std::chrono::steady_clock::now() < deadline) {
        if (pass)
            pass();
        else
            studio.take_file_job_results();
        if (!studio.jobs.entries.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(studio.jobs.entries.empty()) << "a job still runs";
}

// A feeder without its thread for a studio's output: what the studio sends
// it waits in `requests`, and the test fills the lists it shares.
struct FeederWithoutThread {
    ring::Receiver<feeder::FeederMessage> requests;
    feeder::Mailboxes mailboxes;
};
inline FeederWithoutThread attach_feeder(Studio& studio) {
    auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
    feeder::Mailboxes mailboxes;
    studio.output.emplace(feeder::FeederHandle(std::move(sender), mailboxes, std::thread{}),
                          std::make_shared<hardware::FakeAudioDevices>());
    return {std::move(receiver), std::move(mailboxes)};
}

struct StudioFixture {
    base::testing::TemporaryFolder folder;
    SharedLog log = std::make_shared<ServiceLog>();
    FakeHome home_services;
    FakeAccount account_services;
    FakeAnnouncements announcement_services;
    FakePresence presence_services;
    FakeWindow window_services;
    FakeViews view_services;
    std::shared_ptr<hardware::FakeAudioDevices> devices = std::make_shared<hardware::FakeAudioDevices>();
    hardware::FakeMidiPorts midi_ports;

    // What prepare_home gives.
    bool with_home = true;
    bool with_project = true;
    // An audio output over `devices` with a feeder that runs no thread; the
    // stream opens only when the studio asks.
    bool with_output = false;
    Settings settings;
    // Thread starting: names asked for, and whether it fails.
    std::shared_ptr<std::vector<std::string>> thread_names = std::make_shared<std::vector<std::string>>();
    bool threads_fail = false;
    // The threads started and not yet ended. A job's thread calls into the
    // fake services, so the fixture waits for them before they go: a test
    // may end while a job it started (an opening's tidying) is still running.
    struct ThreadsInFlight {
        std::mutex lock;
        std::condition_variable ended;
        int running = 0;
    };
    std::shared_ptr<ThreadsInFlight> threads_in_flight = std::make_shared<ThreadsInFlight>();
    std::uint64_t wall_ms = fixture_now_ms;

    StudioFixture() {
        home_services.log = log;
        account_services.log = log;
        announcement_services.log = log;
        presence_services.log = log;
        home_services.make = [this] { return prepared(); };
    }

    document::HomeFolders home_folders() const {
        return {folder / "projects", folder / "deleted", folder / "settings",
                folder / "local",    folder / "cache",   folder / "journal"};
    }
    std::filesystem::path scratch() const { return folder / "scratch"; }

    HomePrepared prepared() {
        HomePrepared made;
        made.settings = settings;
        made.localizer = localization::bundles_for_language("en");
        if (with_home) {
            made.home = home_folders();
            for (const auto& path : {made.home->projects, made.home->deleted_projects}) std::filesystem::create_directories(path);
        }
        made.scratch_folder = scratch();
        std::filesystem::create_directories(made.scratch_folder / "inner");
        if (with_project)
            made.project.open = document::OpenProject::create(
                std::make_unique<document::VersionedHistory>(small_song()), folder / "song", made.processes);
        if (with_output) {
            auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
            made.output.emplace(feeder::FeederHandle(std::move(sender), feeder::Mailboxes{}, std::thread{}), devices);
        }
        return made;
    }

    StudioEnvironment environment() {
        StudioEnvironment environment;
        // Not owned: the fixture outlives the studio and waits for its jobs.
        environment.home = std::shared_ptr<HomeServices>(std::shared_ptr<void>(), &home_services);
        environment.account = &account_services;
        environment.announcements = &announcement_services;
        environment.presence = &presence_services;
        environment.window = &window_services;
        environment.views = &view_services;
        environment.audio_devices = [devices = devices] { return devices; };
        environment.midi_ports = [this] { return midi_ports.table(); };
        environment.clocks.monotonic = [] { return Instant{} + std::chrono::hours(1); };
        environment.clocks.wall = [this] {
            return WallTime{} + std::chrono::milliseconds(static_cast<std::int64_t>(wall_ms));
        };
        environment.clocks.start_thread = [names = thread_names, fails = threads_fail, in_flight = threads_in_flight](
                                              std::string_view name, std::function<void()> body) {
            names->emplace_back(name);
            if (fails) return false;
            {
                std::lock_guard guard(in_flight->lock);
                ++in_flight->running;
            }
            const bool started = feeder::start_named_thread(name, [in_flight, body = std::move(body)]() mutable {
                body();
                // What the job captured goes before the fixture may.
                body = nullptr;
                std::lock_guard guard(in_flight->lock);
                --in_flight->running;
                in_flight->ended.notify_all();
            });
            if (!started) {
                std::lock_guard guard(in_flight->lock);
                --in_flight->running;
            }
            return started;
        };
        environment.clocks.thread_failure = [] { return std::string("Resource temporarily unavailable"); };
        return environment;
    }

    ~StudioFixture() {
        // A thread that never ends is the test's own fault; it is not waited
        // for past the hang deadline.
        std::unique_lock guard(threads_in_flight->lock);
        threads_in_flight->ended.wait_for(guard, base::testing::hang_deadline(),
                                          [&] { return threads_in_flight->running == 0; });
    }
    StudioFixture(const StudioFixture&) = delete;
    StudioFixture& operator=(const StudioFixture&) = delete;

    std::unique_ptr<Studio> open(const StudioOptions& options = {}) {
        auto opened = Studio::open(options, environment());
        if (!opened) std::abort();
        return std::move(*opened);
    }
};

}  // namespace morvalet::studio::testing
