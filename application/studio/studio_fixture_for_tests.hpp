/*
 * Builds a Studio for tests out of fakes for each service the studio calls, plus fixed clocks and
 * a temporary home. The fakes that hand out clients and jobs write to one shared ServiceLog, and
 * those objects log their own destruction, so a test can read the order of starts and drops. Other
 * fakes keep what they were given in public vectors and return failures a test sets beforehand.
 * StudioFixture wires the fakes in its constructor, and environment() hands over pointers to its
 * own members. prepared() builds what prepare_home returns from the fixture's flags as they are
 * when it is called.
 */
#pragma once
// For tests: a studio opened headless over a temporary home, a small real
// project, the English messages, fixed clocks, a thread starter that can be
// told to fail, the fake audio device table and logging fakes of the
// services above the studio.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "application/studio/action.hpp"
#include "application/studio/studio.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "commands/edit_command.hpp"
#include "document/project_fixture_for_tests.hpp"
#include "document/project_history.hpp"
#include "hardware/fake_audio_devices.hpp"
#include "hardware/midi_ports_for_tests.hpp"

namespace morvalet::studio::testing {

// What the fakes did, in order; shared with the objects they hand out,
// which note when they are dropped.
struct ServiceLog {
    // Both add and taken hold the lock, so lines may be added from more than one thread.
    std::mutex lock;
    std::vector<std::string> lines;
    void add(std::string line) {
        std::lock_guard guard(lock);
        lines.push_back(std::move(line));
    }
    std::vector<std::string> taken() {
        std::lock_guard guard(lock);
        // Returns a copy, so the caller's list does not change as lines keep arriving.
        return lines;
    }
};
using SharedLog = std::shared_ptr<ServiceLog>;

// Notes its drop, with whatever `look` says about the world then.
struct DropNote {
    SharedLog log;
    std::string name;
    std::function<std::string()> look;
    // Without a look the line is just the name and " dropped", as in "presence dropped"; a look's
    // text is appended directly, with no separator.
    void note() const { log->add(name + " dropped" + (look ? look() : std::string())); }
};

class LoggedAnnouncementJob final : public AnnouncementJob {
public:
    explicit LoggedAnnouncementJob(DropNote note) : note_(std::move(note)) {}
    // Logging from the destructor shows in the log when the studio let go of this object.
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
        // A set failure wins and make is not called, so no project or folders are created.
        if (failure) return std::unexpected(*failure);
        return make();
    }
    void after_edit(Studio&) override { log->add("after_edit"); }
    // What leaving the project gives: a failure's text or none.
    std::optional<std::string> leave_failure;
    std::optional<std::string> leave_project(Studio&) override {
        log->add("leave_project");
        // Gives the same answer every time until a test changes leave_failure; the call is logged
        // either way.
        return leave_failure;
    }
    // Every settings record written, and the failure to give instead.
    std::vector<Settings> saved_settings;
    std::optional<std::string> save_failure;
    std::expected<void, std::string> save_settings(const Settings& settings) override {
        // A failing save records nothing, so saved_settings lists only the writes that succeeded.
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
        // The reason is kept before any failure check, so failed starts appear in
        // inhibitor_reasons too.
        inhibitor_reasons.emplace_back(reason);
        if (inhibitor_failure) return std::unexpected(*inhibitor_failure);
        auto child = process::Child::start(inhibitor);
        // A child that the process layer cannot start fails with that layer's own description.
        if (!child) return std::unexpected(process::describe(child.error()));
        return std::move(*child);
    }
    // The pasting jobs run (on their threads), and the failure to give.
    std::mutex pasting_lock;
    std::vector<PastingJob> pastings;
    std::optional<std::string> pasting_failure;
    FileJobResult bring_over_recordings(const PastingJob& job, processes::Process&) override {
        // Held for the whole call, since these jobs run on their own threads and share the vector.
        std::lock_guard guard(pasting_lock);
        pastings.push_back(job);
        if (pasting_failure) return FileJobResult::failure(*pasting_failure);
        // A successful job answers with a PasteClips edit carrying the job's clips, position and
        // track unchanged.
        return {job_result::PasteReady{command::edit::PasteClips{job.clips, job.position, job.track}}};
    }
};

// The views' helpers: the armed track takes played notes, pruning drops
// tracks the song does not hold, and the dark side's theme has a background of its own.
struct FakeViews final : ViewServices {
    std::optional<model::ObjectId> note_input_track(const model::ProjectRecord&, std::optional<model::ObjectId> armed,
                                                    const InterfacePlace&) const override {
        // Whatever track is armed takes notes; the song and the place are ignored.
        return armed;
    }
    InterfacePlace prune_place(const InterfacePlace& place, const model::ProjectRecord& song) const override {
        InterfacePlace kept = place;
        // Keeps the place but drops every track id the song no longer holds.
        std::erase_if(kept.tracks, [&](model::ObjectId id) { return !song.tracks.contains(id); });
        return kept;
    }
    render::Theme apply_tokens(const ThemeState& theme, bool dark) const override {
        render::Theme resolved = theme.loaded;
        // Only the red channel of the window surface changes, 0.1 when dark and 0.9 when light, so
        // the two results differ.
        resolved.surface_window.r = dark ? 0.1f : 0.9f;
        return resolved;
    }
};

// A command table of two commands.
struct FakeWindow final : WindowServices {
    std::optional<std::string> command_message_id(std::string_view id) const override {
        // Only these two command ids have a message; any other gives none.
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
            // Studio commands come back with an empty CommandFound and are logged here, at lookup.
            // The interface command instead carries a callable that logs only when run.
            return CommandFound{};
        }
        if (id == "view.zoom-in")
            return CommandFound{[this, with](StudioUi& ui, const std::optional<CommandArgument>&) {
                calls.push_back("interface view.zoom-in" + with);
                if (on_interface_command) on_interface_command(ui);
            }};
        return std::nullopt;
    }
    void open_menu(StudioUi&, const PopupMenu&) override { calls.push_back("menu"); }
    std::optional<std::string> show_in_file_manager(const std::string& path) override {
        calls.push_back("show " + path);
        // Any path starting with "/missing" fails with "no such file"; every path is logged first.
        if (path.starts_with("/missing")) return std::string("no such file");
        return std::nullopt;
    }
    void end_pointer_drag(StudioUi&, double, bool gesture_running) override {
        calls.push_back(gesture_running ? "drag with gesture" : "drag");
    }
    void change_hover_target(StudioUi&, const std::optional<HoverTarget>& target) override {
        calls.push_back(target ? "hover" : "hover none");
    }
    // The dialogs started, with their start folders; the answering ends stay
    // here so that a test can answer.
    std::vector<std::pair<FileDialogKind, std::optional<std::filesystem::path>>> dialogs;
    std::vector<ring::Sender<std::vector<std::filesystem::path>>> answers;
    FileDialogJob start_file_dialog(const std::shared_ptr<processes::ProcessList>&, FileDialogKind kind,
                                    const std::optional<std::filesystem::path>& start) override {
        dialogs.emplace_back(kind, start);
        // The sending end stays in answers for a test to answer with; the studio gets the
        // receiving end and a null second member.
        auto [sender, receiver] = ring::make_channel<std::vector<std::filesystem::path>>();
        answers.push_back(std::move(sender));
        return FileDialogJob{std::move(receiver), nullptr};
    }
    // Key bindings kept as the studio's placeholder record keeps them; the
    // file holds one "command=keys" line per own binding.
    void bind_key(KeyBindings& bindings, std::string_view command,
                  const std::optional<std::string>& shortcut) override {
        // Without a shortcut the command keeps an empty list rather than being erased, so it is
        // still written as a line ending in "=".
        bindings.user[std::string(command)] = shortcut ? std::vector<std::string>{*shortcut} : std::vector<std::string>{};
    }
    void clear_custom_keys(KeyBindings& bindings) override { bindings.user.clear(); }
    std::vector<std::filesystem::path> bindings_written;
    std::expected<void, std::string> write_key_bindings(const KeyBindings& bindings,
                                                        const std::filesystem::path& file) override {
        bindings_written.push_back(file);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Each key is followed by a space: a command "a" bound to "b" is written as "a=b ".
        for (const auto& [command, keys] : bindings.user) {
            out << command << "=";
            for (const auto& key : keys) out << key << " ";
            out << "\n";
        }
        out.flush();
        // Any stream failure, opening included, is reported with the same text, whatever its
        // cause.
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
        // The own copy is always kept, so pasting still works with no system clipboard.
        if (!no_system_clipboard) system_clipboard = payload;
        own_copy = std::move(payload);
    }
    std::optional<ClipboardPayload> paste_from_clipboard(ClipboardState&) override {
        if (foreign_text) return std::nullopt;
        // Foreign text pastes nothing. Otherwise the system clipboard wins when it holds a
        // payload, and the own copy is the fallback.
        if (!no_system_clipboard && system_clipboard) return system_clipboard;
        return own_copy;
    }
    // Kinds 0 to 5 as the note editor has them, 6 off.
    std::optional<units::Rational> grid_step(std::uint8_t grid, units::NoteValue beat_unit,
                                             std::uint8_t beats_per_bar) const override {
        // Doubles per step of the note value: a beat_unit whose value is 2 gives 8 as the unit.
        const std::uint64_t unit = std::uint64_t{2} << static_cast<unsigned>(beat_unit);
        switch (grid) {
            // A whole bar: with 3 beats per bar and a unit of 4, the step is 12/4.
            case 0: return rational::exact(4 * beats_per_bar, unit);
            // One beat: 4/unit, so 1 when the unit is 4.
            case 1: return rational::exact(4, unit);
            case 2: return rational::exact(1, 2);
            case 3: return rational::exact(1, 4);
            case 4: return rational::exact(1, 8);
            case 5: return rational::exact(1, 3);
            // Grid 6, or any other value, has no step.
            default: return std::nullopt;
        }
    }
};

struct FakeAccount final : AccountServices {
    SharedLog log;
    std::function<std::string()> look_on_drop;
    std::unique_ptr<AccountClient> new_account() override {
        log->add("new_account");
        // Each client gets the fake's look_on_drop as it is when the client is made.
        return std::make_unique<LoggedAccountClient>(DropNote{log, "account", look_on_drop});
    }
    void start_opening_keeper(AccountClient&, const std::shared_ptr<processes::ProcessList>&) override {
        log->add("start_opening_keeper");
    }
};

struct FakeAnnouncements final : AnnouncementServices {
    SharedLog log;
    std::function<std::string()> look_on_drop;
    // A fixed key, so reading it never fails.
    std::optional<MasterKey> read_master_key() override { return MasterKey{{1, 2, 3}}; }
    std::unique_ptr<AnnouncementJob> start_announcement_fetch(const std::shared_ptr<processes::ProcessList>&,
                                                              const MasterKey&, bool check_for_updates,
                                                              bool show_notices) override {
        // The line records both flags, as in "start_announcement_fetch updates -" when only
        // updates are wanted.
        log->add(std::string("start_announcement_fetch ") + (check_for_updates ? "updates" : "-") + " " +
                 (show_notices ? "notices" : "-"));
        return std::make_unique<LoggedAnnouncementJob>(DropNote{log, "announcements", look_on_drop});
    }
    // Acting on the banner shows this folder.
    std::optional<std::filesystem::path> shown_folder;
    std::optional<std::filesystem::path> handle_announcement_action(Studio&, const AnnouncementChoice& choice) override {
        log->add(choice.dismiss ? "announcement dismissed" : "announcement acted on");
        // Dismissing shows no folder; acting shows shown_folder, which may itself be empty.
        return choice.dismiss ? std::nullopt : shown_folder;
    }
};

struct FakePresence final : PresenceServices {
    SharedLog log;
    bool fails = false;
    std::expected<std::unique_ptr<PresenceClient>, std::string> start() override {
        log->add("presence start");
        // With fails set, start is logged and then refused, so no client and no drop line follow.
        if (fails) return std::unexpected(std::string("no chat client"));
        return std::make_unique<LoggedPresenceClient>(DropNote{log, "presence", {}});
    }
    std::vector<std::filesystem::path> runtime_folders() override { return {"/run/user/1000"}; }
    std::vector<std::filesystem::path> candidate_socket_folders(
        const std::vector<std::filesystem::path>& bases) override {
        std::vector<std::filesystem::path> paths;
        // One candidate per base: "/run/user/1000" gives "/run/user/1000/chat-ipc-0".
        for (const auto& base : bases) paths.push_back(base / "chat-ipc-0");
        return paths;
    }
};

// The songs's tracks: the master, two instrument tracks and an audio track,
// with a clip on each.
inline versioning::History small_song() {
    auto history = document::testing::empty_history();
    using namespace command::edit;
    // Looks the name up in the history's current project, so it sees tracks added by the edits
    // above it; a missing name aborts the test run.
    const auto track_named = [&](const std::string& name) {
        for (const auto& [id, record] : versioning::current_project(history).tracks)
            if (record.name == name) return id;
        std::abort();
    };
    // Each track goes in last, so the song order is Keys, Drums, Voice.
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

// A feeder without its thread for a studio's output: what the studio sends
// it waits in `requests`, and the test fills the lists it shares.
struct FeederWithoutThread {
    ring::Receiver<feeder::FeederMessage> requests;
    feeder::Mailboxes mailboxes;
};
inline FeederWithoutThread attach_feeder(Studio& studio) {
    auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
    feeder::Mailboxes mailboxes;
    // The handle gets an empty std::thread, so no feeder runs; any output already in studio.output
    // is replaced.
    studio.output.emplace(feeder::FeederHandle(std::move(sender), mailboxes, std::thread{}),
                          std::make_shared<hardware::FakeAudioDevices>());
    // The receiver lets the test read what the studio sends the feeder.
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
    std::uint64_t wall_ms = fixture_now_ms;

    StudioFixture() {
        home_services.log = log;
        account_services.log = log;
        announcement_services.log = log;
        presence_services.log = log;
        // make captures this, so a copied or moved fixture would still build from the original's
        // flags.
        home_services.make = [this] { return prepared(); };
    }

    document::HomeFolders home_folders() const {
        // Six folders under the temporary one, in the order HomeFolders takes them.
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
            // Only the projects and deleted folders are created; the other four stay absent until
            // something makes them.
            for (const auto& path : {made.home->projects, made.home->deleted_projects}) std::filesystem::create_directories(path);
        }
        made.scratch_folder = scratch();
        // Creating scratch/inner makes the scratch folder too.
        std::filesystem::create_directories(made.scratch_folder / "inner");
        if (with_project)
            made.project.open = document::OpenProject::create(
                std::make_unique<document::VersionedHistory>(small_song()), folder / "song", made.processes);
        if (with_output) {
            auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
            // The receiving end is dropped when this block ends, so nothing reads what the studio
            // sends; attach_feeder keeps it.
            made.output.emplace(feeder::FeederHandle(std::move(sender), feeder::Mailboxes{}, std::thread{}), devices);
        }
        return made;
    }

    StudioEnvironment environment() {
        StudioEnvironment environment;
        environment.home = &home_services;
        environment.account = &account_services;
        environment.announcements = &announcement_services;
        environment.presence = &presence_services;
        environment.window = &window_services;
        environment.views = &view_services;
        // The devices pointer is copied in, so later replacing devices does not reach this
        // environment.
        environment.audio_devices = [devices = devices] { return devices; };
        // midi_ports is read through this, so its table is taken at each call.
        environment.midi_ports = [this] { return midi_ports.table(); };
        // The monotonic clock always reads one hour past its zero, so it never advances.
        environment.clocks.monotonic = [] { return Instant{} + std::chrono::hours(1); };
        environment.clocks.wall = [this] {
            // wall_ms is read at each call, so a test may change it after opening.
            return WallTime{} + std::chrono::milliseconds(static_cast<std::int64_t>(wall_ms));
        };
        // threads_fail is copied when environment() runs, so setting it later does not reach this
        // studio. The names list is shared and stays visible.
        environment.clocks.start_thread = [names = thread_names, fails = threads_fail](
                                              std::string_view name, std::function<void()> body) {
            names->emplace_back(name);
            // The name is recorded before the failure, so refused threads are listed too.
            if (fails) return false;
            return feeder::start_named_thread(name, std::move(body));
        };
        environment.clocks.thread_failure = [] { return std::string("Resource temporarily unavailable"); };
        return environment;
    }

    std::unique_ptr<Studio> open(const StudioOptions& options = {}) {
        auto opened = Studio::open(options, environment());
        // A studio that fails to open aborts the whole test run.
        if (!opened) std::abort();
        return std::move(*opened);
    }
};

}  // namespace morvalet::studio::testing
