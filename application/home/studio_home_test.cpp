/*
 * Tests the studio home against a real set of six home folders made under each fixture's own
 * folder. Most tests set up a HomeFixture, change its HomeStart, open a Studio whose home services
 * are the fixture's StudioHome, and check what the start, the open project, leaving and closing
 * leave behind in the studio and on disk. Some tests call the home's job bodies directly with a
 * Process they make themselves: bringing pasted recordings over, and the two import jobs. The
 * playback tests play through the studio's real ALSA output onto a paced test device and compare
 * the sound, sample for sample, with an offline render. The recordings tests feed a take in
 * through a named pipe and follow its peaks into the view model.
 */
#include "application/home/studio_home.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <cmath>
#include <numbers>
#include <span>

#include <fcntl.h>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "application/home/project_life.hpp"
#include "application/home/settings_file.hpp"
#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "application/studio/view_data/audio_overviews.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/unique_fd.hpp"
#include "diagnostics/crash_store.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_fixture_for_tests.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "document/home/recent_projects.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "formats/midi/write_song.hpp"
#include "hardware/alsa_configuration_for_tests.hpp"
#include "hardware/audio_device_table.hpp"
#include "hardware/paced_playback_for_tests.hpp"
#include "playback/instruments_source.hpp"
#include "playback/offline_render.hpp"
#include "playback/plan/keys.hpp"
#include "playback/render/render_project.hpp"
#include "plugins/catalogue.hpp"
#include "storage/store.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::home {
namespace studio_home_test {


using document::testing::read_text;

using document::testing::write_text;

// A project folder at `place` whose song is named `name`.
void make_project(const std::filesystem::path& place, const std::string& name) {
    // Renaming an empty history is what gives the new project its song name; the created project
    // is checked only by the assertion below.
    auto history = document::testing::empty_history();
    document::testing::perform(history, command::edit::RenameProject{name});
    auto created = document::create_project(std::make_unique<document::VersionedHistory>(std::move(history)),
                                            document::new_identity_text(), 7, place);
    // An ASSERT inside a void helper only returns from the helper, so the calling test goes on;
    // the tests that use it fail later when the project does not open.
    ASSERT_TRUE(created) << document::describe_error(created.error());
}

// The studio's fakes of the other services, with the real home over the
// six folders of `folder/home`.
struct HomeFixture {
    // The fixture's studio supplies the temporary folder, the fake services, the wall clock that
    // tests advance through `wall_ms`, and the thread names that tests search.
    studio::testing::StudioFixture base;
    // The studio's audio devices; the fixture's fake ones when not set.
    std::function<std::shared_ptr<hardware::AudioDevices>()> audio_devices;
    // Nothing here creates the six folders, so every test starts from an empty home;
    // AFreshHomeKeepsThePluginCatalogue relies on the cache folder not being there yet.
    std::filesystem::path root = base.folder / "home";
    document::HomeFolders folders{root / "projects", root / "deleted-projects", root / "settings",
                                  root / "local",    root / "cache",            root / "journal"};
    // Positional, in HomeStart's member order: the folders, then no project, no instruments folder
    // and no instruments source, no demo measure, and "en" as the offered language.
    HomeStart start{folders, std::nullopt, std::nullopt, std::nullopt, false, "en"};
    // Optional so that open() can build a new home for each studio and a test can reset it to run
    // the home's destructor, as the snapshot test does.
    std::optional<StudioHome> home;

    std::expected<std::unique_ptr<studio::Studio>, std::string> open() {
        // emplace destroys any earlier home before it builds the new one from the current `start`.
        // A studio from an earlier open must therefore be gone by then, which is why tests that
        // open twice close the first studio in an inner scope.
        home.emplace(start);
        auto environment = base.environment();
        // Not owned: the fixture outlives the studio and waits for its jobs.
        environment.home = std::shared_ptr<studio::HomeServices>(std::shared_ptr<void>(), &*home);
        // When `audio_devices` is unset, the environment keeps the base fixture's fake devices.
        if (audio_devices) environment.audio_devices = audio_devices;
        // Opened with default options. The home's prepare_home and studio_opened run inside this
        // call, so the start notes, the recent list and the opened project are already in place
        // when it returns.
        return studio::Studio::open({}, environment);
    }
    std::filesystem::path settings_file() const { return folders.settings / "settings.json"; }
};

}  // namespace studio_home_test

// An empty home: no settings file, so first_start is true, the settings are the defaults, no
// project is open and no status note is pushed.
TEST(StudioHome, AnEmptyHomeStartsWithDefaultsOnTheStartScreen) {
    studio_home_test::HomeFixture fixture;
    auto studio = fixture.open();
    ASSERT_TRUE(studio.has_value()) << studio.error();
    // Both views of the first start must agree: the home's own flag, and the free function that
    // reads it back through the studio.
    EXPECT_TRUE(fixture.home->first_start());
    EXPECT_TRUE(application::first_start(**studio));
    EXPECT_EQ((*studio)->settings, studio::Settings{});
    EXPECT_FALSE((*studio)->project_open);
    EXPECT_EQ((*studio)->song(), nullptr);
    EXPECT_TRUE(studio::testing::statuses(**studio).empty());
    // Starting with defaults is not a change, so settings.json is still absent afterwards.
    EXPECT_FALSE(std::filesystem::exists(fixture.settings_file())) << "nothing is written without a change";
    EXPECT_EQ((*studio)->theme.themes.size(), 4u);
}

TEST(StudioHome, WithoutAHomeFolderTheStartFails) {
    studio_home_test::HomeFixture fixture;
    // With no folders, prepare_home has nothing to start from and the open fails with this text
    // instead of using some other place.
    fixture.start.folders.reset();
    auto studio = fixture.open();
    ASSERT_FALSE(studio.has_value());
    EXPECT_EQ(studio.error(), "the system names no home folder for the studio");
}

TEST(StudioHome, AHomeUnderARegularFileFailsNamingTheFolder) {
    studio_home_test::HomeFixture fixture;
    studio_home_test::write_text(fixture.base.folder / "file", "not a folder");
    // `local` lies under a regular file, so no folder can be made there. The error names the
    // identity file and ends with the system's text for that failure.
    const std::filesystem::path local = fixture.base.folder / "file" / "local";
    fixture.start.folders->local = local;
    auto studio = fixture.open();
    ASSERT_FALSE(studio.has_value());
    EXPECT_EQ(studio.error(),
              "this computer's identity could not be kept in " + (local / "machine.json").native() + ": Not a directory");
}

TEST(StudioHome, ADamagedSettingsFileIsSetAsideWithANote) {
    using studio_home_test::read_text;
    studio_home_test::HomeFixture fixture;
    // The file is there and claims format 1, but the reader refuses it, so it counts as damaged
    // rather than missing.
    studio_home_test::write_text(fixture.settings_file(), R"({"format": 1, "count_in_bars": 256})");
    auto studio = fixture.open();
    ASSERT_TRUE(studio.has_value()) << studio.error();
    // The file existed, even though it was damaged, so this is not a first start.
    EXPECT_FALSE(fixture.home->first_start());
    EXPECT_FALSE(application::first_start(**studio));
    EXPECT_EQ((*studio)->settings, studio::Settings{});
    // The damaged file is moved aside under the .damaged suffix with its bytes unchanged, and
    // settings.json is left absent.
    const std::filesystem::path aside = fixture.folders.settings / "settings.json.damaged";
    EXPECT_EQ(read_text(aside), R"({"format": 1, "count_in_bars": 256})");
    EXPECT_FALSE(std::filesystem::exists(fixture.settings_file()));
    const auto notes = studio::testing::statuses(**studio);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("the settings are damaged: ")) << notes[0];
    // The single note names what was wrong, then where the old file now lies.
    EXPECT_TRUE(notes[0].ends_with("; the old file is kept as " + aside.string())) << notes[0];
}

TEST(StudioHome, ANewerSettingsFileStaysUntouchedThroughEverySave) {
    using studio_home_test::read_text;
    studio_home_test::HomeFixture fixture;
    // oldest_reader_format 2 is above what this reader handles, so the file is neither read nor
    // replaced.
    const std::string newer = R"({"format": 2, "oldest_reader_format": 2})";
    studio_home_test::write_text(fixture.settings_file(), newer);
    auto studio = fixture.open();
    ASSERT_TRUE(studio.has_value()) << studio.error();
    (*studio)->settings.technical_details = true;
    (*studio)->save_settings();
    EXPECT_EQ(read_text(fixture.settings_file()), newer);
    const auto notes = studio::testing::statuses(**studio);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0],
              "the settings were made with a newer Morvalet; this one leaves them as they are and starts with its "
              "own");
    EXPECT_EQ(notes[1], "The settings could not be saved: made with a newer Morvalet");
}

TEST(StudioHome, AnInstrumentsFolderFromTheCommandLineIsSavedOnlyWhenItDiffers) {
    using studio_home_test::read_text;
    studio_home_test::HomeFixture fixture;
    studio::Settings saved;
    saved.instruments_folder = "/srv/instruments";
    // Written before the open, so this start is not a first start and the file's modification time
    // can be compared later.
    ASSERT_TRUE(settings::write_file(saved, fixture.settings_file()).has_value());
    const auto before = std::filesystem::last_write_time(fixture.settings_file());
    // The trailing slash is the only difference from the saved folder; no write follows, as the
    // unchanged modification time shows, so the two paths are taken as the same folder.
    fixture.start.instruments = "/srv/instruments/";
    {
        auto studio = fixture.open();
        ASSERT_TRUE(studio.has_value()) << studio.error();
    }
    EXPECT_EQ(std::filesystem::last_write_time(fixture.settings_file()), before);

    // A second studio on a fresh home over the same folders. This time the command-line folder
    // differs, so the settings take it and the file is rewritten.
    fixture.start.instruments = "/srv/other";
    auto studio = fixture.open();
    ASSERT_TRUE(studio.has_value()) << studio.error();
    EXPECT_EQ((*studio)->settings.instruments_folder, std::filesystem::path("/srv/other"));
    EXPECT_NE(read_text(fixture.settings_file()).find("\"instruments_folder\": \"/srv/other\""), std::string::npos);
}

TEST(StudioHome, AProjectNamedAtTheStartOpensIsRememberedAndSavedOnLeaving) {
    studio_home_test::HomeFixture fixture;
    const std::filesystem::path folder = fixture.folders.projects / "song";
    studio_home_test::make_project(folder, "Tuesday");
    // A project folder given at the start is opened during the studio's open and enters the recent
    // list, which is also written to local/recent-projects.json.
    fixture.start.project = folder;
    auto opened = fixture.open();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    studio::Studio& studio = **opened;
    EXPECT_TRUE(studio.project_open);
    ASSERT_NE(studio.song(), nullptr);
    EXPECT_EQ(studio.song()->name, "Tuesday");
    ASSERT_EQ(studio.recent_projects.size(), 1u);
    EXPECT_EQ(studio.recent_projects[0].name, "Tuesday");
    auto [recent, note] = document::read_recent_projects(fixture.folders.local / "recent-projects.json");
    EXPECT_EQ(recent, studio.recent_projects);

    // The edit's description becomes the newest of the last changes.
    ASSERT_TRUE(studio.apply_edit(command::edit::RenameProject{"Wednesday"}));
    EXPECT_EQ(studio.last_changes.back(), "Rename project");
    // No job blocks leaving, so it returns no reason. The project's save can still be running as a
    // job, which is why the jobs are collected before the folder is read back.
    EXPECT_EQ(fixture.home->leave_project(studio), std::nullopt);
    studio::testing::collect_until_done(studio);

    // Read back from disk, the song carries the name set by the edit, so leaving saved it.
    auto read = document::read_project(folder, 9, document::load_project_history);
    ASSERT_TRUE(read) << document::describe_error(read.error());
    EXPECT_EQ(read->history->current_song().name, "Wednesday");
}

TEST(StudioHome, AProjectThatCannotBeOpenedLeavesANoteAndTheStartScreen) {
    studio_home_test::HomeFixture fixture;
    // Nothing exists at this path. The open still succeeds on the start screen, and the failure
    // becomes a single note that begins with the path.
    fixture.start.project = fixture.root / "nowhere";
    auto studio = fixture.open();
    ASSERT_TRUE(studio.has_value()) << studio.error();
    EXPECT_FALSE((*studio)->project_open);
    const auto notes = studio::testing::statuses(**studio);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with((fixture.root / "nowhere").string() + ": ")) << notes[0];
}

TEST(StudioHome, LeavingCancelsTheProjectsJobsAndWaitsForTheRestUpToItsLimit) {
    studio_home_test::HomeFixture fixture;
    const std::filesystem::path folder = fixture.folders.projects / "song";
    studio_home_test::make_project(folder, "Tuesday");
    fixture.start.project = folder;
    auto opened = fixture.open();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    studio::Studio& studio = **opened;
    // Jobs from the opening are finished first, so only the two jobs below are running when
    // leaving starts.
    studio::testing::collect_until_done(studio);
    const std::string identity = studio.project.open->identity();

    // An import that stops when asked, and a take that keeps being stored
    // until the test lets it go.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // The import polls asked_to_stop, so leaving can cancel it. The take job never looks, so it
    // only ends once `release` is set.
    studio.start_file_job(studio::FileJobStart{{"process-importing", {{"name", "Live Set"}}}, {true, true, false, true},
                                               identity, true},
                          [](processes::Process& process) {
                              while (!process.asked_to_stop())
                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                              return studio::FileJobResult{studio::job_result::Tidied{}};
                          });
    studio.start_file_job(studio::FileJobStart{{"process-saving-take", {}}, {true, false, false, true}, identity, false},
                          [release](processes::Process&) {
                              while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                              return studio::FileJobResult{studio::job_result::Tidied{}};
                          });
    // Shortened from the 120 seconds it starts with, so the wait below ends quickly while the take
    // job is still held.
    fixture.home->set_leaving_wait_limit(std::chrono::milliseconds(200));
    // The fixture's clock stands still; leaving measures its limit on a real one.
    studio.clocks.monotonic = [] { return std::chrono::steady_clock::now(); };
    // Leaving gives up after the limit with the reason the take names. The import was cancelled,
    // and its cancellation is the newest note.
    EXPECT_EQ(fixture.home->leave_project(studio), "a take is still being stored");
    const auto notes = studio::testing::statuses(studio);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), "Cancelled when the project was closed: Importing Live Set");

    // Let go, the take ends however slow the machine: leaving waits for it.
    release->store(true);
    // The hang deadline serves as the limit now, so only a real hang makes this wait fail.
    fixture.home->set_leaving_wait_limit(base::testing::hang_deadline());
    EXPECT_EQ(fixture.home->leave_project(studio), std::nullopt);
    // After a successful leave no job entry remains.
    EXPECT_TRUE(studio.jobs.entries.empty());
}

TEST(StudioHome, TheRecentListKeepsTheTwelveNewestWithTheOpenedProjectFirst) {
    studio_home_test::HomeFixture fixture;
    document::RecentList older;
    // Twelve entries already fill the list; their opened times run from 1000 to 1011.
    for (int i = 0; i < 12; ++i)
        older.push_back({fixture.root / ("old-" + std::to_string(i)), "Old", 1000 + static_cast<std::uint64_t>(i)});
    const std::filesystem::path list = fixture.folders.local / "recent-projects.json";
    ASSERT_TRUE(document::write_recent_projects(older, list));
    const std::filesystem::path folder = fixture.folders.projects / "song";
    studio_home_test::make_project(folder, "Tuesday");
    fixture.start.project = folder;
    auto opened = fixture.open();
    ASSERT_TRUE(opened.has_value()) << opened.error();

    auto [recent, note] = document::read_recent_projects(list);
    // Twelve kept out of thirteen. The opened project comes first with the fixture's time, the
    // older entries follow in their written order, and older[11], the last written, is dropped
    // even though its opened time is the largest.
    ASSERT_EQ(recent.size(), 12u);
    EXPECT_EQ(recent[0].folder, folder);
    EXPECT_EQ(recent[0].name, "Tuesday");
    EXPECT_EQ(recent[0].opened, studio::testing::fixture_now_ms);
    EXPECT_EQ(recent[1].folder, older[0].folder);
    EXPECT_EQ(recent[11].folder, older[10].folder);
}

TEST(StudioHome, ClosingLeavesNoProjectOpenAndOnlyWhenOneIsOpen) {
    studio_home_test::HomeFixture fixture;
    const std::filesystem::path folder = fixture.folders.projects / "song";
    studio_home_test::make_project(folder, "Tuesday");
    fixture.start.project = folder;
    auto opened = fixture.open();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    studio::Studio& studio = **opened;
    ASSERT_TRUE(studio.project_open);

    // Returns true only when there was a project to close. The closed project stays in the recent
    // list.
    EXPECT_TRUE(application::close_project_command(studio));
    EXPECT_FALSE(studio.project_open);
    EXPECT_EQ(studio.song(), nullptr);
    ASSERT_EQ(studio.recent_projects.size(), 1u);
    EXPECT_EQ(studio.recent_projects[0].folder, folder);

    // A second close finds nothing open, returns false and leaves the list as it was.
    EXPECT_FALSE(application::close_project_command(studio));
    EXPECT_EQ(studio.recent_projects.size(), 1u);
}

TEST(StudioHome, WithoutADemoSongTheDemoCommandSaysSo) {
    studio_home_test::HomeFixture fixture;
    auto opened = fixture.open();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    // The fixture never sets `build_demo`, so the demo cannot be made; a status says so and no
    // project opens.
    application::open_demo(**opened);
    EXPECT_EQ(studio::testing::statuses(**opened).back(),
              "The demo could not be built: the demo song is not part of this build");
    EXPECT_FALSE((*opened)->project_open);
}

TEST(StudioHome, CrashReportsOfEarlierRunsWaitForTheQuestionUnlessNeverSent) {
    // Each case pairs the settings' answer with how many reports should wait for the question: one
    // for "ask", none for "never".
    const std::pair<const char*, std::size_t> cases[] = {{"ask", 1}, {"never", 0}};
    for (const auto& [answer, waiting] : cases) {
        SCOPED_TRACE(answer);
        studio_home_test::HomeFixture fixture;
        studio::Settings settings;
        settings.crash_reports = answer;
        ASSERT_TRUE(settings::write_file(settings, fixture.settings_file()).has_value());
        auto report = diagnostics::CrashReport::create(diagnostics::Crashed::unknown(), {}, {}, 0);
        // A report stored in the journal folder stands for one left by an earlier run.
        ASSERT_TRUE(crash::store_report(fixture.folders.journal, report));
        auto studio = fixture.open();
        ASSERT_TRUE(studio.has_value()) << studio.error();
        EXPECT_EQ((*studio)->crash_reports.waiting.size(), waiting);
        // Reports that do not wait are still kept on disk; the start deletes none.
        EXPECT_EQ(crash::list_reports(fixture.folders.journal).size(), 1u) << "nothing is deleted at start";
    }
}

TEST(StudioHome, TheInstrumentsComeFromTheSettingsOrTheCatalogueOnTheWeb) {
    using Source = morvalet::settings::InstrumentSource;
    struct Case {
        std::optional<std::filesystem::path> folder;
        std::optional<std::string> source;
        std::optional<Source> expected_source;
        bool local_folder;
    };
    // In order: with nothing set, the built-in web source and the local instruments folder; a
    // folder set, with no source and that folder; a blank source, treated as none; a padded folder
    // path as source, trimmed and used as a folder source.
    const Case cases[] = {
        {std::nullopt, std::nullopt,
         Source{Source::Web{std::string(morvalet::settings::built_in_instruments_source)}}, true},
        {"/srv/instruments", std::nullopt, std::nullopt, false},
        {std::nullopt, "   ", std::nullopt, true},
        {std::nullopt, " /srv/catalogue ", Source{Source::Folder{"/srv/catalogue"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.value_or("no source"));
        studio_home_test::HomeFixture fixture;
        studio::Settings settings;
        settings.instruments_folder = c.folder;
        settings.instruments_source = c.source;
        ASSERT_TRUE(settings::write_file(settings, fixture.settings_file()).has_value());
        auto studio = fixture.open();
        ASSERT_TRUE(studio.has_value()) << studio.error();
        ASSERT_TRUE((*studio)->instruments.has_value());
        EXPECT_EQ((*studio)->instruments->source(), c.expected_source);
        // Only a folder set in the settings moves the instruments away from local/instruments.
        EXPECT_EQ((*studio)->instruments->folder(),
                  c.local_folder ? fixture.folders.local / "instruments" : *c.folder);
    }
}

TEST(StudioHome, TheSnapshotStudioHasNoHomeAndItsScratchFolderGoesWithIt) {
    studio_home_test::HomeFixture fixture;
    // The snapshot studio reads no folders, so it opens even though the start names none.
    fixture.start.folders.reset();
    fixture.start.snapshot = true;
    std::filesystem::path scratch;
    {
        auto studio = fixture.open();
        ASSERT_TRUE(studio.has_value()) << studio.error();
        EXPECT_FALSE((*studio)->home.has_value());
        // Without `build_demo` the snapshot still has an open project with a song (an untitled
        // one).
        EXPECT_TRUE((*studio)->project_open);
        ASSERT_NE((*studio)->song(), nullptr);
        EXPECT_FALSE((*studio)->theme.folder.has_value());
        // The scratch folder exists while the home lives.
        scratch = (*studio)->scratch_folder;
        EXPECT_TRUE(std::filesystem::is_directory(scratch));
        EXPECT_TRUE(studio::testing::statuses(**studio).empty());
    }
    // The studio is already gone at the closing brace above; destroying the home removes the
    // scratch folder.
    fixture.home.reset();
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

TEST(StudioHome, TheLastChangesAreTheNewestTwentyOldestFirst) {
    studio_home_test::HomeFixture fixture;
    const std::filesystem::path folder = fixture.folders.projects / "song";
    studio_home_test::make_project(folder, "Tuesday");
    fixture.start.project = folder;
    auto opened = fixture.open();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    studio::Studio& studio = **opened;
    // Five tempo changes, then twenty renames: the tempo changes fall out.
    for (int i = 0; i < 25; ++i) {
        // Each edit comes a minute after the last on the fixture's wall clock.
        fixture.base.wall_ms += 60'000;
        if (i < 5)
            ASSERT_TRUE(studio.apply_edit(command::edit::SetTempo{100.0 + i}));
        else
            ASSERT_TRUE(studio.apply_edit(command::edit::RenameProject{"Name " + std::to_string(i)}));
    }
    // Twenty-five edits, only the newest twenty kept: the five tempo changes fall out.
    EXPECT_EQ(studio.last_changes, std::vector<std::string>(20, "Rename project"));
    fixture.base.wall_ms += 60'000;
    // A twenty-first entry pushes out the oldest. The newest, the tempo change, is last, and the
    // list stays at twenty.
    ASSERT_TRUE(studio.apply_edit(command::edit::SetTempo{90.0}));
    ASSERT_EQ(studio.last_changes.size(), 20u);
    EXPECT_EQ(studio.last_changes.back(), "Set tempo");
    EXPECT_EQ(studio.last_changes.front(), "Rename project");
}

TEST(StudioHome, AProjectFileOpensItsFolderAndAnyOtherFileGoesToTheShortcutHandling) {
    {
        studio_home_test::HomeFixture fixture;
        const std::filesystem::path folder = fixture.folders.projects / "song";
        studio_home_test::make_project(folder, "Tuesday");
        std::optional<std::filesystem::path> file;
        // The project's file is the one with the .morvalet extension in its folder; giving it
        // opens the folder around it.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".morvalet") file = entry.path();
        ASSERT_TRUE(file.has_value());
        fixture.start.project = *file;
        auto studio = fixture.open();
        ASSERT_TRUE(studio.has_value()) << studio.error();
        EXPECT_TRUE((*studio)->project_open);
        EXPECT_EQ((*studio)->song()->name, "Tuesday");
    }
    studio_home_test::HomeFixture fixture;
    const std::filesystem::path midi = fixture.root / "tune.mid";
    // Four bytes are only the start of a MIDI header, so the "process-opening" job the file starts
    // ends without opening a project.
    studio_home_test::write_text(midi, "MThd");
    fixture.start.project = midi;
    auto studio = fixture.open();
    ASSERT_TRUE(studio.has_value()) << studio.error();
    EXPECT_FALSE((*studio)->project_open);
    const auto& names = *fixture.base.thread_names;
    // The thread names show that the file went to a job and was not opened during the start.
    EXPECT_NE(std::find(names.begin(), names.end(), "process-opening"), names.end());
    studio::testing::collect_until_done(**studio);
    EXPECT_FALSE((*studio)->project_open);
}

TEST(StudioHome, ThePluginScanStartsOnlyWithTheHostProgram) {
    studio_home_test::HomeFixture fixture;
    const char* before = std::getenv("MORVALET_PLUGIN_HOST");
    // The test changes the process environment and puts the old value back afterwards, so tests
    // that run later see it unchanged.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::unsetenv("MORVALET_PLUGIN_HOST");
    {
        // Without the host variable no scan thread starts at all.
        auto without = fixture.open();
        ASSERT_TRUE(without.has_value()) << without.error();
    }
    const auto& names = *fixture.base.thread_names;
    EXPECT_EQ(std::count(names.begin(), names.end(), "process-scanning-plugins"), 0);
    // The scan finds no plug-in files in an empty home, so the host never runs.
    ::setenv("MORVALET_PLUGIN_HOST", "/bin/false", 1);
    auto studio = fixture.open();
    // Restored before the assertion below, so a failed open still leaves the environment as it
    // was.
    if (kept)
        ::setenv("MORVALET_PLUGIN_HOST", kept->c_str(), 1);
    else
        ::unsetenv("MORVALET_PLUGIN_HOST");
    ASSERT_TRUE(studio.has_value()) << studio.error();
    EXPECT_EQ(std::count(names.begin(), names.end(), "process-scanning-plugins"), 1);
    studio::testing::collect_until_done(**studio);
    // The studio keeps the host path it was given once the scan job is done.
    EXPECT_EQ((*studio)->plugin_host, std::filesystem::path("/bin/false"));
}

// A home used for the first time has no cache folder: the scan at start
// makes it and keeps plugins.json there, so the next start scans nothing.
TEST(StudioHome, AFreshHomeKeepsThePluginCatalogue) {
    studio_home_test::HomeFixture fixture;
    // The cache folder does not exist yet, so the scan must create it before it can write
    // plugins.json.
    ASSERT_FALSE(std::filesystem::exists(fixture.folders.cache));
    const std::filesystem::path plugins = fixture.base.folder / "clap";
    std::filesystem::create_directories(plugins);
    studio_home_test::write_text(plugins / "a.clap", "plug-in");
    const auto kept_environment = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto host = kept_environment("MORVALET_PLUGIN_HOST");
    const auto clap_path = kept_environment("CLAP_PATH");
    ::setenv("MORVALET_PLUGIN_HOST", MORVALET_SOURCE_DIR "/plugins/testdata/fake-scan-host.sh", 1);
    ::setenv("CLAP_PATH", plugins.c_str(), 1);
    auto studio = fixture.open();
    ASSERT_TRUE(studio.has_value()) << studio.error();
    // Waiting for every job means the catalogue has been written before the environment is put
    // back.
    studio::testing::collect_until_done(**studio);
    for (const auto& [name, value] : {std::pair{"MORVALET_PLUGIN_HOST", host}, std::pair{"CLAP_PATH", clap_path}}) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // plugins.json in the new cache folder lists the one plug-in, so a later start has nothing to
    // scan.
    const auto kept = catalogue::read_catalogue((fixture.folders.cache / "plugins.json").string());
    ASSERT_EQ(kept.entries.size(), 1u);
    EXPECT_EQ(kept.entries[0].path, (plugins / "a.clap").string());
}

TEST(StudioHome, PastedRecordingsAreBroughtIntoThisProjectsStore) {
    studio_home_test::HomeFixture fixture;
    // A home used on its own, without a studio: bring_over_recordings reads only the job and the
    // process.
    StudioHome home(fixture.start);
    auto source = store::Store::open(fixture.root / "other" / "objects");
    ASSERT_TRUE(source.has_value());
    // 5000 bytes of one value, written to another project's store, make the recording to paste.
    const std::vector<std::uint8_t> bytes(5000, 7);
    const auto recording = source->write_bytes(bytes);
    ASSERT_TRUE(recording.has_value());

    studio::PastingJob job;
    job.objects = fixture.root / "song" / "objects";
    job.source = fixture.root / "other" / "objects";
    job.recordings = {*recording};
    job.position = units::Rational{};
    processes::Process process({"process-pasting", {}}, {true, true, false, true});
    // The recording is copied from the source store into the store at `objects`, which does not
    // exist yet. The result is PasteReady, and the target then holds the same bytes under the same
    // hash.
    const studio::FileJobResult result = home.bring_over_recordings(job, process);
    ASSERT_TRUE(std::holds_alternative<studio::job_result::PasteReady>(result.value));
    auto target = store::Store::open(job.objects);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->read_file(*recording).value(), bytes);

    // A recording the source does not hold fails the paste with the store's text.
    job.recordings = {units::ContentHash{}};
    const studio::FileJobResult missing = home.bring_over_recordings(job, process);
    ASSERT_TRUE(std::holds_alternative<studio::job_result::Failed>(missing.value));
}

TEST(StudioHome, APasteFromAProjectThatIsGoneSaysWhereItsRecordingsWere) {
    // The source project deleted since the copy, or only its store's layout
    // file gone: either way nothing is brought over and nothing is pasted.
    for (const bool whole_folder : {true, false}) {
        SCOPED_TRACE(whole_folder ? "folder deleted" : "layout file deleted");
        studio_home_test::HomeFixture fixture;
        StudioHome home(fixture.start);
        const std::filesystem::path source_folder = fixture.root / "other" / "objects";
        auto source = store::Store::open(source_folder);
        ASSERT_TRUE(source.has_value());
        const auto recording = source->write_bytes(std::vector<std::uint8_t>(5000, 7));
        ASSERT_TRUE(recording.has_value());
        if (whole_folder)
            std::filesystem::remove_all(fixture.root / "other");
        else
            std::filesystem::remove(source_folder / "layout");

        studio::PastingJob job;
        job.objects = fixture.root / "song" / "objects";
        job.source = source_folder;
        job.recordings = {*recording};
        processes::Process process({"process-pasting", {}}, {true, true, false, true});
        const studio::FileJobResult result = home.bring_over_recordings(job, process);
        const auto* failed = std::get_if<studio::job_result::Failed>(&result.value);
        ASSERT_NE(failed, nullptr);
        // Both cases give the same text, naming where the recordings were, and nothing reaches the
        // target store.
        EXPECT_EQ(failed->text, "the recordings of what was copied are no longer at " + source_folder.native());
        auto target = store::Store::open(job.objects);
        ASSERT_TRUE(target.has_value());
        EXPECT_FALSE(target->read_file(*recording).has_value());
    }
}

TEST(StudioHome, LeavingSilencesEveryTracksInstrument) {
    studio::testing::StudioWithOutput with_output;
    studio::Studio& studio = *with_output.studio;
    // A home with no folders is enough here: leaving only acts on the studio's song and output.
    StudioHome home(HomeStart{});
    EXPECT_EQ(home.leave_project(studio), std::nullopt);
    const auto sent = with_output.engine.taken();
    // Counts the engine messages tagged "kind 14" after leaving and expects exactly one per track
    // of the song.
    EXPECT_EQ(static_cast<std::size_t>(std::count(sent.begin(), sent.end(), "kind 14")), studio.song()->tracks.size());
}

TEST(StudioHome, ClosingFromTheInterfaceBringsUpTheStartScreen) {
    studio_home_test::HomeFixture fixture;
    const std::filesystem::path folder = fixture.folders.projects / "song";
    studio_home_test::make_project(folder, "Tuesday");
    fixture.start.project = folder;
    auto opened = fixture.open();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    // The interface takes ownership of the studio. With a project open there is no start screen
    // yet.
    studio::StudioUi ui(std::move(*opened), 1.0f, 1.0f);
    EXPECT_EQ(ui.start_screen, nullptr);
    // Two entries stand in the places history so the close can be seen to clear it.
    ui.places_history.entries.resize(2);

    // Closing through the interface also brings up the start screen and empties the places
    // history.
    EXPECT_TRUE(application::close_project_command(ui));
    EXPECT_NE(ui.start_screen, nullptr);
    EXPECT_TRUE(ui.places_history.entries.empty());
    EXPECT_FALSE(ui.studio->project_open);
}


namespace studio_home_test {

// 1.5 s of a stereo 16-bit WAV at 48000 Hz: a tone of `pitch` Hz that does
// not start at zero, the right channel at half the left's level.
std::vector<std::uint8_t> tone_wav(double pitch) {
    // 72000 frames at 48000 Hz is 1.5 s. Each frame is 2 channels of 2 bytes, so the data holds
    // 288000 bytes.
    constexpr std::uint32_t rate = 48000, frames = 72000;
    std::vector<std::uint8_t> out;
    // WAV fields are little-endian, so the low byte goes first.
    const auto u16 = [&](std::uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); };
    const auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // The RIFF size is 36 bytes of header after it plus the data. The format chunk is 16 bytes:
    // PCM (1), two channels, 48000 Hz, 192000 bytes a second, 4-byte frames, 16-bit samples.
    tag("RIFF"), u32(36 + frames * 4), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(2), u32(rate), u32(rate * 4),
        u16(4), u16(16), tag("data"), u32(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The 0.5 radian offset keeps the first sample from being zero, so a late start of
        // playback shows as a wrong first frame.
        const double phase = 0.5 + 2 * 3.14159265358979 * pitch * i / rate;
        const auto left = static_cast<std::int16_t>(12000 * std::sin(phase));
        // Integer halving of the left sample; for example, 7001 gives 3500 on the right.
        u16(static_cast<std::uint16_t>(left)), u16(static_cast<std::uint16_t>(left / 2));
    }
    return out;
}

// The song rendered offline, as the command line renders it.
offline::Rendered offline_render(const model::ProjectRecord& song, const std::filesystem::path& store_folder) {
    // Loads the song's recordings from the store so the offline render uses the same audio as
    // playback.
    auto prepared = render::prepare_song(song, store_folder);
    // EXPECT rather than ASSERT because this helper returns a value. With a failed preparation the
    // render still runs without recordings, and abort stops only a failed render.
    EXPECT_TRUE(prepared) << (prepared ? "" : prepared.error());
    offline::RenderInputs inputs;
    if (prepared)
        for (const auto& [hash, audio] : prepared->recordings)
            inputs.recordings.push_back({plan::recording_source(hash), audio});
    auto rendered = offline::render(inputs, song, 0.0, 1.0);
    if (!rendered) std::abort();
    return std::move(*rendered);
}

// One second of frames at the render's 48000 Hz.
constexpr std::size_t one_second = 48000;

// The frame, at or after `from`, where the output holds the first second of
// `reference` sample for sample.
std::optional<std::size_t> reference_start(const std::vector<float>& played, std::size_t from,
                                           const offline::Rendered& reference) {
    // `played` is interleaved stereo, so it holds half as many frames as floats.
    const std::size_t frames = played.size() / 2;
    for (std::size_t f = from; f + one_second <= frames; ++f) {
        // A cheap check on the first left sample skips most candidate frames before the full
        // one-second comparison.
        if (played[2 * f] != reference.left[0]) continue;
        bool same = true;
        for (std::size_t i = 0; i < one_second && same; ++i)
            same = played[2 * (f + i)] == reference.left[i] && played[2 * (f + i) + 1] == reference.right[i];
        if (same) return f;
    }
    return std::nullopt;
}

// Plays through the studio's real output onto a device that takes the sound
// at real time and hands it to the test.
struct PlayedAtRealTime {
    HomeFixture fixture;
    // `alsa` is built from the device's configuration, so it must be declared after `device`.
    hardware::testing::PacedPlayback device;
    hardware::testing::AlsaConfiguration alsa{device.configuration()};

    PlayedAtRealTime() {
        // The system devices make the studio open its output through ALSA, which the configuration
        // above points at the paced device.
        fixture.audio_devices = [] { return hardware::system_audio_devices(); };
    }
    // Opens a studio on `project` and plays at once; false after a failure.
    bool open_and_play(const std::filesystem::path& project) {
        fixture.start.project = project;
        auto opened = fixture.open();
        if (!opened) {
            ADD_FAILURE() << opened.error();
            return false;
        }
        studio = std::move(*opened);
        // Play is asked at once after the open; the tests rely on the first frames being right
        // even while the recording is still being decoded.
        studio->handle_transport_request({studio::TransportRequest::Play{}});
        // No output means playing never reached the device; the open error, when there is one,
        // goes into the failure.
        if (studio->output->output) return true;
        ADD_FAILURE() << studio->output->open_error.value_or("no output");
        return false;
    }
    // Whether the device received only silence from frame `from` up to `to`.
    bool silent_between(std::size_t from, std::size_t to) const {
        // Frames up to `to` must already be in `played`; callers pass a start that was found
        // there.
        for (std::size_t f = from; f < to; ++f)
            if (played[2 * f] != 0.0f || played[2 * f + 1] != 0.0f) return false;
        return true;
    }
    // Waits until the device holds the first second of `reference`, sample
    // for sample, at or after frame `from`: only the sound tells where
    // playing is. Each frame is looked at as a start once.
    std::optional<std::size_t> reference_played(std::size_t from, const offline::Rendered& reference) {
        const auto give_up = base::testing::hang_deadline_from_now();
        for (std::size_t next = from;;) {
            // A start whose full second is not yet in `played` is not checked, so it is looked at
            // again once more frames arrive.
            if (auto start = reference_start(played, next, reference)) return start;
            const std::size_t frames = played.size() / 2;
            // Every start up to frames minus one second has now been checked, so the next search
            // begins after them. For example, with 60000 frames it begins at 12001 or later.
            if (frames >= one_second) next = std::max(next, frames - one_second + 1);
            if (std::chrono::steady_clock::now() > give_up) return std::nullopt;
            // Waits up to 50 ms for more of the device's frames and adds them to `played`.
            device.take(played, std::chrono::milliseconds(50));
        }
    }
    // Waits until the device's last half second is silence; gives the
    // frames it has received.
    std::size_t silent_end() {
        const auto give_up = base::testing::hang_deadline_from_now();
        for (;;) {
            const std::size_t frames = played.size() / 2;
            // The last one_second samples are 48000 floats, which is half a second of stereo
            // frames; the frame count check ensures that many samples exist.
            if (frames >= one_second / 2 &&
                std::all_of(played.end() - one_second, played.end(), [](float sample) { return sample == 0.0f; }))
                return frames;
            if (std::chrono::steady_clock::now() > give_up) {
                ADD_FAILURE() << "the output never fell silent";
                return frames;
            }
            device.take(played, std::chrono::milliseconds(50));
        }
    }
    // Grows with each wait and is never cleared, so frame numbers stay valid across calls.
    std::vector<float> played;  // what the device was given, by the last wait
    // Last, so it goes first: its output closes before the device does.
    std::unique_ptr<studio::Studio> studio;
};

}  // namespace studio_home_test

TEST(StudioHome, TheFirstPlayAfterOpeningSoundsLikeTheOfflineRenderFromItsFirstFrame) {
    using namespace studio_home_test;
    base::testing::TemporaryFolder projects;
    const std::filesystem::path folder = projects / "song";
    // One tone recording placed at the song's start.
    document::testing::make_project(folder, {tone_wav(440)}, 0);
    auto stored = document::read_project(folder, 9, document::load_project_history);
    ASSERT_TRUE(stored) << document::describe_error(stored.error());
    // Rendered from the song as stored, before any studio has opened it.
    const offline::Rendered reference = offline_render(stored->history->current_song(), folder / "objects");
    // The clip starts at the song's first frame, with its short fade in.
    ASSERT_NE(reference.left[1], 0.0f);
    // Five runs, each with a new device and studio, because a late first frame need not happen on
    // every run.
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        PlayedAtRealTime device;
        // Played at once, while the feeder still decodes the recording.
        ASSERT_TRUE(device.open_and_play(folder));
        // The search starts at frame 0 and the gap before the match must be silence, so any other
        // sound, or a partial clip, fails the test.
        const auto start = device.reference_played(0, reference);
        ASSERT_TRUE(start) << "the output holds the song from the clip's first frame";
        EXPECT_TRUE(device.silent_between(0, *start)) << "nothing but silence comes before it";
    }
}

TEST(StudioHome, APlayRightAfterAProjectSwitchStartsTheNewSongFromItsFirstFrame) {
    using namespace studio_home_test;
    base::testing::TemporaryFolder projects;
    // Two tones of different pitch keep the songs' sounds from matching each other.
    const std::filesystem::path first = projects / "first", second = projects / "second";
    document::testing::make_project(first, {tone_wav(440)}, 0);
    document::testing::make_project(second, {tone_wav(660)}, 0);
    PlayedAtRealTime device;
    ASSERT_TRUE(device.open_and_play(first));
    studio::Studio& studio = *device.studio;
    const offline::Rendered first_song = offline_render(*studio.song(), first / "objects");
    ASSERT_TRUE(device.reference_played(0, first_song));
    // Stopped, and only once the output has fallen silent does the switch happen; `before_switch`
    // marks where the second song's sound may begin.
    studio.handle_transport_request({studio::TransportRequest::Stop{}});
    const std::size_t before_switch = device.silent_end();

    // known-projects.json lies in the temporary folder, not in the home.
    auto next = document::open_project(second, 9, projects / "known-projects.json", document::load_project_history);
    ASSERT_TRUE(next) << document::describe_error(next.error());
    ASSERT_TRUE(studio::switch_to_opened_project(studio, std::move(*next), second));
    studio.handle_transport_request({studio::TransportRequest::Play{}});
    const offline::Rendered reference = offline_render(*studio.song(), second / "objects");
    // The search starts at the frame count taken before the switch, so the first song's sound
    // cannot match, and the gap up to the found start must be silence.
    const auto found = device.reference_played(before_switch, reference);
    ASSERT_TRUE(found) << "the second song plays from its clip's first frame";
    EXPECT_TRUE(device.silent_between(before_switch, *found)) << "nothing but silence comes before it";
}
}  // namespace morvalet::home

namespace morvalet::home {

TEST(StudioHome, ImportsAMidiFileIntoANewProjectThroughItsTwoJobs) {
    studio_home_test::HomeFixture fixture;
    StudioHome home(fixture.start);
    std::filesystem::create_directories(fixture.root);
    // One piano track with two notes; the file's tempo of 100 is checked after the read.
    const auto midi = midi_file::write_song({{"Piano", {{0, 960, 60, 100}, {960, 960, 64, 90}}}}, {}, 3, 100, 4);
    ASSERT_TRUE(midi.has_value());
    const std::filesystem::path tune = fixture.root / "Tune.mid";
    studio_home_test::write_text(tune, std::string(midi->begin(), midi->end()));
    studio::ImportFailureTexts texts;
    // Each failure text gets its index as its `before` part, so the test can tell which one a
    // failure picked.
    for (std::size_t i = 0; i < texts.texts.size(); ++i) texts.texts[i].before = "failure " + std::to_string(i);
    processes::Process process({"process-importing", {}}, {true, true, false, true});

    // The first job only reads the file into memory; nothing is written yet.
    const studio::FileJobResult read = home.read_import(tune, texts, process);
    const auto* imported = std::get_if<studio::job_result::ImportRead>(&read.value);
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->read.song.tracks.size(), 1u);
    EXPECT_DOUBLE_EQ(imported->read.song.tempo, 100.0);

    // One sound choice for the file's one track.
    const std::vector<document::SoundChoice> choices{document::SoundChoice{document::SoundChoice::DrumKit{}}};
    // The second job writes a new project folder under `projects` and gives back the opened
    // project and its track ids.
    const studio::FileJobResult written = home.write_import(imported->read, choices, fixture.folders.projects, texts, process);
    const auto* made = std::get_if<studio::job_result::ImportFinished>(&written.value);
    ASSERT_NE(made, nullptr);
    // The project is named after the file's stem, "Tune.mid" giving "Tune".
    EXPECT_EQ(made->opened->history->project_name(), "Tune");
    EXPECT_EQ(made->folder.parent_path(), fixture.folders.projects);
    EXPECT_TRUE(std::filesystem::exists(made->folder));
    ASSERT_EQ(made->tracks.size(), 1u);
    EXPECT_TRUE(made->opened->history->current_song().tracks.contains(*made->tracks[0]));

    // Neither a text file nor a missing one becomes a project.
    const std::filesystem::path text = fixture.root / "notes.txt";
    studio_home_test::write_text(text, "not a song");
    const studio::FileJobResult refused = home.read_import(text, texts, process);
    ASSERT_TRUE(std::holds_alternative<studio::job_result::Failed>(refused.value));
    // Text the reader refuses gets failure 0; a file that is not there gets failure 4.
    EXPECT_EQ(std::get<studio::job_result::Failed>(refused.value).text, "failure 0");
    const studio::FileJobResult missing = home.read_import(fixture.root / "gone.mid", texts, process);
    ASSERT_TRUE(std::holds_alternative<studio::job_result::Failed>(missing.value));
    EXPECT_EQ(std::get<studio::job_result::Failed>(missing.value).text, "failure 4");
}

}  // namespace morvalet::home

// What the arrangement draws of recordings: the decoders' overviews and the
// take being recorded, reaching the view model through the real playback.
namespace morvalet::home {
namespace recordings_seen_test {

using studio_home_test::HomeFixture;
using studio_home_test::tone_wav;

// Runs the job results passes until `done` holds; false after a minute,
// which only a hang takes.
bool passes_until(studio::StudioUi& ui, const std::function<bool()>& done) {
    // The minute is measured on the real clock, independent of any studio clock.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        // Each pass runs the interface's update, which collects finished job results.
        ui.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The studio's sound over ALSA: the output to the null device, the input
// read from a pipe that the test fills. The input thread waits on the pipe,
// so the take holds exactly what the test gave, at the pace it gave it.
struct InputFromPipe {
    HomeFixture fixture;
    base::testing::TemporaryFolder device_folder;
    std::filesystem::path pipe = device_folder / "input";
    base::UniqueFd feeder;
    std::optional<hardware::testing::AlsaConfiguration> alsa;

    InputFromPipe() {
        // A named pipe, so the test decides when and how much input the capture device sees.
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // Read and write, so that the device's opening of the other end
        // never waits for a writer.
        feeder.reset(::open(pipe.c_str(), O_RDWR | O_CLOEXEC));
        EXPECT_TRUE(feeder);
        // asym splits the default device: playback goes to the null device, and capture comes from
        // the file plugin reading the pipe as raw samples.
        alsa.emplace("pcm.!default { type asym playback.pcm { type null } capture.pcm { type file slave.pcm { "
                     "type null } file \"/dev/null\" infile \"" +
                     pipe.string() + "\" format raw } }\n");
        fixture.audio_devices = [] { return hardware::system_audio_devices(); };
    }
    // `units` pieces of a 220 Hz sine at `level` on every channel, each
    // piece one write of PIPE_BUF bytes: the pipe takes such a write whole,
    // so the device, which reads a period of 512 stereo frames (as many
    // bytes) at a time, never finds half of one and pads it with silence.
    void feed(std::size_t units, float level, std::uint32_t rate, std::uint16_t channels) {
        // On Linux PIPE_BUF is 4096, so with 4-byte floats and 2 channels a unit is 512 frames.
        // The 25 units fed in a test are 12800 frames, about 0.27 s at 48000 Hz.
        const std::size_t unit_frames = PIPE_BUF / sizeof(float) / channels;
        std::vector<float> samples;
        // `fed` keeps counting across calls, so a second feed continues the sine's phase instead
        // of starting again at zero.
        for (std::size_t f = 0; f < units * unit_frames; ++f, ++fed) {
            const double t = static_cast<double>(fed) / rate;
            samples.insert(samples.end(), channels, static_cast<float>(level * std::sin(2 * std::numbers::pi * 220.0 * t)));
        }
        const auto* bytes = reinterpret_cast<const char*>(samples.data());
        for (std::size_t unit = 0; unit < units; ++unit)
            ASSERT_EQ(::write(feeder.get(), bytes + unit * PIPE_BUF, PIPE_BUF), PIPE_BUF);
    }
    // The pipe's end: a read waiting on it returns, so the input can stop.
    void end() { feeder.reset(); }
    ~InputFromPipe() { end(); }
    std::size_t fed = 0;
};

}  // namespace recordings_seen_test

TEST(RecordingsSeen, ADecodedRecordingsWaveformReachesTheViewModelLentNotCopied) {
    using namespace recordings_seen_test;
    base::testing::TemporaryFolder projects;
    // The same tone recording as the playback tests, in a project outside the home.
    const auto made = document::testing::make_project(projects / "song", {tone_wav(440)}, 0);
    HomeFixture fixture;
    fixture.start.project = made.folder;
    auto opened = fixture.open();
    ASSERT_TRUE(opened) << opened.error();
    studio::StudioUi ui(std::move(*opened), 1.0f, 1.0f);
    const units::ContentHash recording = made.recordings.front();
    // The overview appears only after the decoding job's result is collected, which the passes do.
    ASSERT_TRUE(passes_until(ui, [&] { return ui.studio->audio_overviews.contains(recording); }))
        << "the recording was never decoded";

    const studio::ViewModel model = ui.view_context(1.0);
    const studio::AudioOverview* overview = model.audio_overview(recording);
    ASSERT_NE(overview, nullptr);
    // The view model points at the analysis' own peaks, so no copy was made.
    EXPECT_EQ(overview->peaks.data(), ui.studio->analyses.at(recording).waveform.peaks.data());
    // One and a half seconds at 48000 Hz, 200 pairs a second; the left
    // channel swings to 12000 of 32768.
    EXPECT_EQ(overview->peaks.size(), 300u);
    EXPECT_EQ(overview->peaks_per_second, 200);
    EXPECT_EQ(overview->sample_rate, 48000);
    float highest = 0;
    for (const studio::Peak& peak : overview->peaks) highest = std::max(highest, peak.high);
    EXPECT_NEAR(highest, 12000.0f / 32768, 1e-3);
    EXPECT_EQ(overview->name, "Take 0");
}

TEST(RecordingsSeen, AnAudioTakeOnTheFileDeviceShowsItsPeaksWhileItRecords) {
    using namespace recordings_seen_test;
    base::testing::TemporaryFolder projects;
    const auto made = document::testing::make_project(projects / "song", {tone_wav(440)}, 0);
    InputFromPipe device;
    device.fixture.start.project = made.folder;
    auto opened = device.fixture.open();
    ASSERT_TRUE(opened) << opened.error();
    studio::StudioUi ui(std::move(*opened), 1.0f, 1.0f);
    studio::Studio& studio = *ui.studio;
    model::ObjectId track{};
    for (const auto& [id, record] : studio.song()->tracks)
        if (record.name == "Takes") track = id;
    studio.toggle_arm(track);
    studio.handle_transport_request({studio::TransportRequest::Play{}});
    // Playing with an armed track starts the take; when it does not, the newest status tells why.
    ASSERT_TRUE(studio.audio_take) << (studio.status.empty() ? "no take" : studio.status.back());
    const takes::TakeRecord record = studio.audio_take->record;
    ASSERT_GT(record.rate, 0u);

    ASSERT_EQ(record.channels, 2u);
    // A little over a quarter of a second at half scale: 53 peaks at 48000 Hz.
    device.feed(25, 0.5f, record.rate, record.channels);
    const auto peaks = [&] { return ui.view_context(1.0).recording_take->peaks.size(); };
    // At least 50 peaks while still recording shows that the overview grows during the take.
    ASSERT_TRUE(passes_until(ui, [&] { return ui.studio->take_overview && peaks() >= 50; }))
        << "no peaks while recording";
    const studio::ViewModel model = ui.view_context(1.0);
    ASSERT_TRUE(model.recording_take);
    EXPECT_EQ(model.recording_take->track, track);
    EXPECT_EQ(model.recording_take->start, units::Rational{});
    // The rate divided by the samples in one bucket.
    EXPECT_DOUBLE_EQ(model.recording_take->peaks_per_second,
                     static_cast<double>(record.rate) / studio::samples_per_bucket(record.rate));
    EXPECT_EQ(model.recording_take->peaks.data(), studio.take_overview->peaks.data()) << "lent, not copied";
    const std::vector<studio::Peak> first(model.recording_take->peaks.begin(), model.recording_take->peaks.begin() + 50);
    // The check starts at the second peak and expects each of the rest to span about ±0.5.
    for (const studio::Peak& peak : std::span(first).subspan(1)) {
        EXPECT_NEAR(peak.high, 0.5f, 0.01f);
        EXPECT_NEAR(peak.low, -0.5f, 0.01f);
    }

    // More recorded: the new peaks follow the first ones, which stay.
    device.feed(25, 0.25f, record.rate, record.channels);
    ASSERT_TRUE(passes_until(ui, [&] { return peaks() >= 100; }));
    const studio::ViewModel later = ui.view_context(2.0);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), later.recording_take->peaks.begin()));
    EXPECT_NEAR(later.recording_take->peaks[99].high, 0.25f, 0.01f);
    EXPECT_NEAR(later.recording_take->peaks[99].low, -0.25f, 0.01f);

    // The pipe is ended before the stop, so the input thread's waiting read returns and the take
    // can end.
    device.end();
    studio.handle_transport_request({studio::TransportRequest::Stop{}});
    EXPECT_FALSE(studio.audio_take);
    // The update after the stop drops the take's overview from the view model.
    ui.update();
    EXPECT_FALSE(ui.view_context(3.0).recording_take) << "the take's overview goes with the take";
}

}  // namespace morvalet::home
