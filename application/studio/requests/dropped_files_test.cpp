/*
 * Drives the studio's drop handling with real files in temporary folders and checks two things
 * that can be seen: the file jobs started, read through jobs_started, and the status lines. The
 * first test pins the kind checks of file_drop on names and folders. The Dropping fixture opens a
 * project and waits out its jobs before and after each test, since the jobs' threads hold fakes.
 * The other tests cover the order of projects and imports, the start screen's filter, an open
 * dialog, and instrument bundles taken from a prepared instruments folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/requests/file_drop.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "model/device.hpp"
#include "playback/instrument_fixture_for_tests.hpp"

namespace morvalet::studio {
namespace dropped_files_test {

namespace fs = std::filesystem;

// The file jobs started, oldest first: the label's message and arguments,
// and whose project they belong to.
std::vector<std::string> jobs_started(const Studio& studio) {
    std::vector<std::string> lines;
    for (const FileJob& job : studio.jobs.entries) {
        std::string line = job.label.message;
        // Only argument values are appended, in the label's argument order: {"count", "2"} gives
        // "process-importing-files 2".
        for (const auto& [name, value] : job.label.arguments) line += " " + value;
        // Jobs without a project identity get no suffix; the others are compared with the open
        // project's identity, so a test can tell that an import stays with the project open at the
        // drop.
        if (job.project_identity)
            line += job.project_identity == studio.project.open->identity() ? " for this project" : " for another";
        lines.push_back(std::move(line));
    }
    return lines;
}

// The jobs' threads hold the fakes: none may outlive the test.
void finish_jobs(Studio& studio) { testing::collect_until_done(studio); }

// A real project called "Song" in `folder`; its project file.
fs::path project_file_in(const fs::path& folder) {
    // An empty history renamed to "Song", so opening the file gives the label "process-opening
    // Song" that the cases expect.
    auto history = document::testing::empty_history();
    document::testing::perform(history, command::edit::RenameProject{"Song"});
    // Wrapped in EXPECT_TRUE so a failed creation is reported; value() then fails the test by
    // throwing if no project file is found.
    EXPECT_TRUE(document::create_project(std::make_unique<document::VersionedHistory>(std::move(history)),
                                         document::new_identity_text(), 7, folder));
    return document::find_project_file(folder).value();
}

fs::path file_in(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    // The content does not matter: as the first test shows, kinds come from the name or the
    // folder's projects.
    std::ofstream(folder / name) << "bytes";
    return folder / name;
}

TEST(FileDrop, KindsComeFromTheNameAndAFolderWithOneProjectIsAProject) {
    base::testing::TemporaryFolder temporary;
    // one holds a single project; two holds a project in a subfolder plus two copies of its file
    // at the top, so it has several project files and is no project.
    const fs::path one = temporary / "one";
    project_file_in(one);
    const fs::path two = temporary / "two";
    project_file_in(two / "a");
    fs::copy_file(document::find_project_file(two / "a").value(), two / "b.morvalet");
    fs::copy_file(document::find_project_file(two / "a").value(), two / "c.morvalet");
    fs::create_directories(temporary / "empty");

    struct Case {
        fs::path path;
        bool project, other_program, bundle, audio;
    };
    // Extensions match without regard to case (SONG.WAV, a.MID, Kit.TAR.ZST) and need a stem, so
    // "wav" and ".wav" are not audio; only the last extension counts, so mix.wav.txt is not audio;
    // a bundle needs the two-part .tar.zst, not .zst alone; empty, missing and multi-project
    // folders are nothing.
    const std::vector<Case> cases{
        {"/x/SONG.WAV", false, false, false, true},
        {"/x/wav", false, false, false, false},
        {"/x/.wav", false, false, false, false},
        {"/x/take.Opus", false, false, false, true},
        {"/x/mix.wav.txt", false, false, false, false},
        {"/x/a.MID", false, true, false, false},
        {"/x/set.als", false, true, false, false},
        {"/x/Kit.TAR.ZST", false, false, true, false},
        {"/x/kit.zst", false, false, false, false},
        {"/x/Song.MORVALET", true, false, false, false},
        {"/x/..", false, false, false, false},
        {"/x/", false, false, false, false},
        {fs::path("/x") / std::string("\xff.wav"), false, false, false, false},
        {one, true, false, false, false},
        {two, false, false, false, false},
        {temporary / "empty", false, false, false, false},
        {temporary / "missing", false, false, false, false},
    };
    for (const Case& c : cases) {
        // Names the failing path, since all cases share one test.
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(file_drop::is_project_file(c.path), c.project);
        EXPECT_EQ(file_drop::is_other_program_project(c.path), c.other_program);
        EXPECT_EQ(file_drop::is_instrument_bundle(c.path), c.bundle);
        EXPECT_EQ(file_drop::is_audio_file(c.path), c.audio);
    }
}

// An open project whose opening's own jobs have ended.
struct Dropping : testing::InterfaceFixture {
    base::testing::TemporaryFolder files;
    // The opening's own jobs are finished first, so jobs_started sees only what a drop starts.
    Dropping() { finish_jobs(studio()); }
    Studio& studio() { return *ui->studio; }
    // Goes through handle_file_drop, so the UI's start screen and its place selection apply as in
    // the window.
    void drop(const std::vector<fs::path>& paths) { Studio::handle_file_drop(*ui, paths); }
    // Finishes the jobs the drop started before the fixture's fakes go away.
    ~Dropping() { finish_jobs(studio()); }
};

TEST(DroppedFiles, OpenTheFirstProjectOrElseImportTheFirstOtherAndImportAllAudioIntoTheOpenProject) {
    struct Case {
        const char* name;
        std::vector<std::string> dropped;  // "project", "folder", or a file name
        std::vector<std::string> jobs;
        std::vector<std::size_t> unsupported;  // the dropped paths that are said to be so
    };
    // Two projects open only the first; a project with audio opens it and still imports the audio
    // "for this project", the one open at the drop; of two MIDI files only the first is imported;
    // an unsupported file is reported while the audio beside it is imported.
    const std::vector<Case> cases{
        {"two projects", {"project", "project"}, {"process-opening Song"}, {}},
        {"a project, a MIDI file and two audio files",
         {"project", "tune.mid", "a.wav", "b.flac"},
         {"process-opening Song", "process-importing-files 2 for this project"},
         {}},
        {"a folder holding one project", {"folder"}, {"process-opening Song"}, {}},
        {"two MIDI files", {"tune.mid", "other.midi"}, {"process-importing tune.mid"}, {}},
        {"a text and an audio file",
         {"notes.txt", "SONG.WAV"},
         {"process-importing SONG.WAV for this project"},
         {0}},
        {"a file called wav", {"wav"}, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dropping dropping;
        std::vector<fs::path> paths;
        std::vector<std::string> statuses;
        for (std::size_t i = 0; i < c.dropped.size(); ++i) {
            // Each dropped item gets its own numbered subfolder, so projects and files never
            // collide.
            const fs::path place = dropping.files / std::to_string(i);
            if (c.dropped[i] == "project")
                paths.push_back(project_file_in(place));
            else if (c.dropped[i] == "folder")
                paths.push_back((project_file_in(place), place));
            else
                paths.push_back(file_in(place, c.dropped[i]));
        }
        // The expected problem text is built from the path's plain string, e.g.
        // "<files>/0/notes.txt is not audio or a project."
        for (const std::size_t i : c.unsupported) statuses.push_back(paths[i].string() + " is not audio or a project.");
        dropping.drop(paths);
        // Compared in order: jobs are listed oldest first.
        EXPECT_EQ(jobs_started(dropping.studio()), c.jobs);
        EXPECT_EQ(testing::statuses(dropping.studio()), statuses);
    }
}

TEST(DroppedFiles, OnTheStartScreenOnlyProjectsAndOtherProgramsProjectsAreTaken) {
    testing::StudioFixture fixture;
    // No project is opened, so the drops below meet the start screen set on the UI.
    fixture.with_project = false;
    StudioUi ui(fixture.open(), 1.0f, 1.0f);
    base::testing::TemporaryFolder files;
    const auto log = std::make_shared<std::vector<std::string>>();
    finish_jobs(*ui.studio);

    ui.start_screen = std::make_unique<testing::FakeStartScreen>(log);
    // Only audio: everything is filtered out, giving one status line and no job.
    Studio::handle_file_drop(ui, {file_in(files.path(), "a.wav"), file_in(files.path(), "b.wav")});
    EXPECT_EQ(testing::statuses(*ui.studio),
              std::vector<std::string>{"Open or create a project first, then drop audio onto it."});
    EXPECT_TRUE(ui.studio->jobs.entries.empty());

    ui.studio->status.clear();
    // The start screen may be gone after a drop; it is put back so each drop starts from it.
    if (!ui.start_screen) ui.start_screen = std::make_unique<testing::FakeStartScreen>(log);
    // Audio and the bundle are filtered out under a single status, while the MIDI file, another
    // program's project, is imported.
    Studio::handle_file_drop(ui, {file_in(files.path(), "c.wav"), file_in(files.path(), "a.MID"),
                                  file_in(files.path(), "kit.tar.zst")});
    EXPECT_EQ(testing::statuses(*ui.studio),
              std::vector<std::string>{"Open or create a project first, then drop audio onto it."});
    ASSERT_EQ(ui.studio->jobs.entries.size(), 1u);
    EXPECT_EQ(ui.studio->jobs.entries.front().label,
              (processes::ProcessLabel{"process-importing", {{"name", "a.MID"}}}));
    // Finishing clears the jobs, so the next check counts only the next drop's job.
    finish_jobs(*ui.studio);

    ui.studio->status.clear();
    if (!ui.start_screen) ui.start_screen = std::make_unique<testing::FakeStartScreen>(log);
    // A project alone passes the filter with no status and starts opening.
    Studio::handle_file_drop(ui, {project_file_in(files / "Song")});
    EXPECT_TRUE(testing::statuses(*ui.studio).empty());
    ASSERT_EQ(ui.studio->jobs.entries.size(), 1u);
    EXPECT_EQ(ui.studio->jobs.entries.front().label, (processes::ProcessLabel{"process-opening", {{"name", "Song"}}}));
    finish_jobs(*ui.studio);
}

TEST(DroppedFiles, AnOpenDialogDoesNotFilterTheDrop) {
    Dropping dropping;
    const auto log = std::make_shared<std::vector<std::string>>();
    // A dialog over the project does not change what a drop takes: the audio is still imported
    // into the open project.
    dropping.ui->dialog = std::make_unique<testing::FakeView>(log, "settings", false, false);
    dropping.drop({file_in(dropping.files.path(), "a.wav")});
    EXPECT_TRUE(testing::statuses(dropping.studio()).empty());
    EXPECT_EQ(jobs_started(dropping.studio()), std::vector<std::string>{"process-importing a.wav for this project"});
}

// An instruments folder whose catalogue lists " Felt Piano " as "felt",
// installed already, so that dropping its bundle gives its number at once.
struct Shelf {
    base::testing::TemporaryFolder temporary;
    fs::path folder() const { return temporary / "instruments"; }
    instruments::Library open(const std::shared_ptr<processes::ProcessList>& processes) {
        // Number 3 under "felt"; its name text is swapped for " Felt Piano " so that a new track
        // shows the name trimmed.
        std::string catalogue = instruments::testing::catalogue_text({{3, "felt", std::nullopt}});
        const std::string name = R"("name": "N")";
        catalogue.replace(catalogue.find(name), name.size(), R"("name": " Felt Piano ")");
        instruments::testing::write_file(folder() / "catalog.json", catalogue);
        // A manifest and one sample put the instrument in the folder already.
        instruments::testing::write_file(folder() / "felt" / "manifest.json", instruments::testing::manifest_of("felt", 1));
        instruments::testing::write_file(folder() / "felt" / "n0.wav", instruments::testing::wav());
        // The source points at a folder the test never creates.
        return instruments::Library::open(
            folder(), instruments::InstrumentSource{instruments::InstrumentSource::Folder{(temporary / "gone").string()}},
            processes);
    }
};

TEST(DroppedFiles, ABundlePlaysOnTheOneSelectedInstrumentTrackOrOnANewTrackNamedAfterIt) {
    Dropping dropping;
    Studio& studio = dropping.studio();
    Shelf shelf;
    studio.instruments = shelf.open(studio.processes);
    const model::ObjectId keys = dropping.track_named("Keys");
    const model::ObjectId drums = dropping.track_named("Drums");
    const model::ObjectId voice = dropping.track_named("Voice");
    // The bundle file is never written; as the Shelf is set up, dropping it gives number 3 at
    // once.
    const fs::path bundle = dropping.files / "felt.tar.zst";
    const model::InstrumentSettings felt{model::InstrumentSettings::Sampled{3}};

    // One selected track with an instrument (Keys): its instrument is changed and no track is
    // added, so there are still four.
    dropping.ui->place.tracks = {keys};
    dropping.drop({bundle});
    EXPECT_EQ(model::track_instrument_settings(*studio.song(), keys), felt);
    EXPECT_EQ(studio.song()->tracks.size(), 4u) << "the master and the three tracks";

    // Two selected tracks, or one (Voice) without an instrument: each drop adds a new track
    // instead and leaves Drums and Voice as they were.
    for (const IdSet& selected : {IdSet{drums, voice}, IdSet{voice}}) {
        dropping.ui->place.tracks = selected;
        const std::size_t before = studio.song()->tracks.size();
        dropping.drop({bundle});
        ASSERT_EQ(studio.song()->tracks.size(), before + 1);
        EXPECT_NE(model::track_instrument_settings(*studio.song(), drums), felt);
        EXPECT_EQ(model::track_instrument_settings(*studio.song(), voice), std::nullopt);
    }
    // The two added tracks both carry the trimmed catalogue name and play number 3.
    int named = 0;
    for (const auto& [id, track] : studio.song()->tracks)
        if (track.name == "Felt Piano") {
            ++named;
            EXPECT_EQ(model::track_instrument_settings(*studio.song(), id), felt);
        }
    EXPECT_EQ(named, 2);

    // One the catalogue does not know: its text, and the rest still handled.
    dropping.drop({dropping.files / "strange.tar.zst", file_in(dropping.files.path(), "x.txt")});
    EXPECT_EQ(testing::statuses(studio),
              (std::vector<std::string>{"strange.tar.zst is not an instrument this studio knows",
                                        (dropping.files / "x.txt").string() + " is not audio or a project."}));
}

}  // namespace dropped_files_test
}  // namespace morvalet::studio
