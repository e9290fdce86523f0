#pragma once
// The studio's home services as the program runs them: the start from the
// six home folders (settings, key bindings, this computer's identity, the
// lists, the start project, instruments, theme, crash reports of earlier
// runs), the open project's upkeep and leaving, the lists and settings
// written back, keeping the computer awake, and the jobs whose bodies are
// the home's.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "application/home/field_history.hpp"
#include "application/studio/record/studio_services.hpp"
#include "document/project/history_seam.hpp"
#include "document/home/home_folders.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::home {

// What the command line gives the home start.
struct HomeStart {
    // The six folders as the start settled them (--home or the standard
    // ones); none when the system names no home folder.
    std::optional<document::HomeFolders> folders;
    std::optional<std::filesystem::path> project;      // a project folder or file, or any file
    std::optional<std::filesystem::path> instruments;  // --instruments
    std::optional<std::string> instruments_source;     // --instruments-source
    bool demo_measure = false;                         // --measure without a project: the demo opens
    std::optional<std::string> system_language;        // an offered code, from the environment
    // The snapshot studio: no home folders at all (`folders` is not read), the
    // demo song in a scratch folder of its own that goes when the home goes,
    // default settings and bindings, no audio device, no themes folder, only
    // the instruments folder given.
    bool snapshot = false;
};

// key-bindings.json as read: the bindings to start with and the start note
// of a failed read.
struct KeyBindingsRead {
    studio::KeyBindings bindings;
    std::optional<std::string> note;
};

class StudioHome : public studio::HomeServices {
public:
    explicit StudioHome(HomeStart start);
    ~StudioHome() override;

    // Set by the program from the parts above the home. Unset, the panels
    // get no state of their own, the bindings start empty with no note, the
    // demo is not built.
    std::function<void(const studio::StudioUi&, studio::ViewModel&)> gather_view_state_with;
    std::function<KeyBindingsRead(const std::filesystem::path& file)> read_key_bindings;
    // The bindings a studio without a home starts with.
    std::function<studio::KeyBindings()> default_key_bindings;
    std::function<std::expected<std::unique_ptr<document::ProjectHistory>, std::string>(std::uint64_t replica,
                                                                                         std::uint64_t now_ms)>
        build_demo;

    // True when settings.json was not there at this start: the window picks
    // the first interface scale from it.
    bool first_start() const { return first_start_; }
    // The notes the start collected, in order; pushed as status messages
    // once the studio stands.
    const std::vector<std::string>& start_notes() const { return start_notes_; }

    std::expected<studio::HomePrepared, std::string> prepare_home(
        const studio::StudioOptions& options, const std::shared_ptr<hardware::AudioDevices>& devices) override;
    void studio_opened(studio::Studio& studio) override;
    void after_edit(studio::Studio& studio) override;
    std::optional<std::string> leave_project(studio::Studio& studio) override;
    std::expected<void, std::string> save_settings(const studio::Settings& settings) override;
    std::expected<process::Child, std::string> start_sleep_inhibitor(std::string_view reason) override;
    studio::FileJobResult bring_over_recordings(const studio::PastingJob& job, processes::Process& process) override;
    std::expected<void, std::string> save_recent_projects(const std::vector<studio::RecentProject>& list) override;
    std::vector<studio::RecentProjectRow> project_rows(const studio::Studio& studio) override;
    void gather_view_state(const studio::StudioUi& ui, studio::ViewModel& model) override;
    std::expected<std::filesystem::path, std::string> write_licences_file(studio::Studio& studio) override;
    void on_project_opened(studio::Studio& studio) override;
    studio::FileJobResult read_import(const std::filesystem::path& path, const studio::ImportFailureTexts& texts,
                                      processes::Process& process) override;
    studio::FileJobResult write_import(const document::ReadImport& read,
                                       const std::vector<document::SoundChoice>& choices,
                                       const std::filesystem::path& projects,
                                       const studio::ImportFailureTexts& texts, processes::Process& process) override;

    // How long leaving waits for the project's jobs (120 seconds).
    void set_leaving_wait_limit(std::chrono::steady_clock::duration limit) { leaving_wait_limit_ = limit; }

    // Without `build_demo` the snapshot studio shows an untitled song.
    // The demo made the open project, after the one open was left; nothing
    // without `build_demo`, "status-demo-not-built" when it fails.
    void open_demo(studio::Studio& studio);

private:
    std::expected<studio::HomePrepared, std::string> prepare_snapshot(
        const std::shared_ptr<hardware::AudioDevices>& devices);

    HomeStart start_;
    std::optional<std::filesystem::path> snapshot_scratch_;
    bool first_start_ = false;
    bool opened_at_start_ = false;
    std::optional<std::filesystem::path> shortcut_at_start_;
    std::vector<std::string> start_notes_;
    std::chrono::steady_clock::duration leaving_wait_limit_ = std::chrono::seconds(120);
    FieldHistoryTexts history_texts_;
};

}  // namespace morvalet::home

namespace morvalet::application {

// Whether settings.json was not there when this studio started (false for a
// studio whose home is not the program's own).
bool first_start(const studio::Studio& studio);

}  // namespace morvalet::application
