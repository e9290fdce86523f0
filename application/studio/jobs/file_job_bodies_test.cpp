/*
 * Exercises the file-job bodies against real folders in a temporary directory. Projects are built
 * with make_project, then packed and unpacked, exported together, opened with and without a
 * known-projects file, damaged and recovered. The audio, MIDI and plug-in bodies are checked on
 * good and on failing input. Bodies gives each test its folder, a process to pass to the export,
 * and a path below a regular file that no body can create, used wherever a target must fail.
 * failure_of turns a result into its failure text, so assertions can print why a body gave another
 * variant.
 */
#include "application/studio/jobs/file_job_bodies.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/record/studio_services.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "document/project/opened_project.hpp"
#include "document/packed/packed_test_support.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "playback/instrument_fixture_for_tests.hpp"
#include "storage/store.hpp"
#include "storage/store_error.hpp"
#include "versioning/history_error.hpp"
#include "versioning/line_of_work.hpp"
#include "versioning/load_history.hpp"

namespace morvalet::studio {
namespace file_job_bodies_test {

namespace fs = std::filesystem;

// A project folder at `place` whose song is named `name`, with a track and
// a clip of notes.
void make_project(const fs::path& place, const std::string& name) {
    // The history is built from edits. The Keys track's id is then found by name so that the notes
    // clip can go on it, which lets the packing test expect one clip after unpacking.
    auto history = document::testing::empty_history();
    document::testing::perform(history, command::edit::RenameProject{name});
    document::testing::perform(history, command::edit::AddTrack{std::nullopt, command::Placement::last(), "Keys",
                                                                model::InstrumentSettings{model::InstrumentSettings::Synth{}}});
    model::ObjectId keys{};
    for (const auto& [id, track] : versioning::current_project(history).tracks)
        if (track.name == "Keys") keys = id;
    document::testing::perform(history, command::edit::CreateNotesClip{keys, rational::exact(0, 1),
                                                                       rational::exact(4, 1), "Chords", {}});
    // The folder is written at `place` with replica 7. Under gtest, ASSERT_TRUE in a void helper
    // returns only from the helper, so the calling test carries on.
    auto created = document::create_project(std::make_unique<document::VersionedHistory>(std::move(history)),
                                            document::new_identity_text(), 7, place);
    ASSERT_TRUE(created) << document::describe_error(created.error());
}

void write_file(const fs::path& path, const std::string& text) {
    // Parent folders are made first, so a test can write anywhere under its temporary folder.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads at most `bytes` and shrinks to what was actually read, so a short file gives a short
// string, not trailing zeros.
std::string head_of(const fs::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string text(bytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(bytes));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string failure_of(const FileJobResult& result) {
    // When the result did not fail, a marker text is returned, so a failed assertion still prints
    // something readable.
    const auto* failed = std::get_if<job_result::Failed>(&result.value);
    return failed ? failed->text : std::string("(no failure)");
}

struct Bodies {
    base::testing::TemporaryFolder folder;
    // export_all_projects needs a process to report to. Taking one from a list of its own keeps
    // the tests apart, and the stop test can ask this one to stop.
    std::shared_ptr<processes::ProcessList> list = std::make_shared<processes::ProcessList>();
    std::shared_ptr<processes::Process> process =
        processes::ProcessList::start(list, {"process-test", {}}, {true, true, false, true}).process;
    // A regular file, so that nothing can be made below it.
    fs::path blocked() const {
        // Writing "a file" first makes "a file/below" a path whose parent is a regular file, so
        // creating it, or anything under it, fails.
        write_file(folder / "a file", "x");
        return folder / "a file" / "below";
    }
};

// Packing, then unpacking what was packed, gives back the song, whether the
// project was open (its history) or only listed (its folder).
TEST(FileJobBodies, ACopyPackedAndUnpackedIsTheSameSong) {
    Bodies bodies;
    make_project(bodies.folder / "kept" / "a", "Packed Song");
    auto read = document::read_project(bodies.folder / "kept" / "a", 7, document::load_project_history);
    ASSERT_TRUE(read);
    // The open copy packs the history held by the VersionedHistory that read_project gave, reading
    // objects from the project's objects folder. The listed copy gets only the folder.
    const auto& history = dynamic_cast<document::VersionedHistory&>(*read->history).history();

    const fs::path listed = bodies.folder / "copies" / "listed.morvalet";
    const fs::path open = bodies.folder / "copies" / "open.morvalet";
    const FileJobResult copies[] = {
        file_jobs::save_copy_of_listed_project(bodies.folder / "kept" / "a", listed),
        file_jobs::save_copy_of_open_project(history, bodies.folder / "kept" / "a" / "objects", open),
    };
    const fs::path targets[] = {listed, open};
    // Both copies must unpack into a new folder under projects that holds the song's name and its
    // one clip.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(targets[i]);
        const auto* saved = std::get_if<job_result::CopySaved>(&copies[i].value);
        ASSERT_NE(saved, nullptr) << failure_of(copies[i]);
        EXPECT_EQ(saved->path, targets[i]);

        const FileJobResult unpacked =
            file_jobs::unpack_project_file(targets[i], bodies.folder / "projects", testing::fixture_now_ms);
        const auto* opened = std::get_if<job_result::ProjectOpened>(&unpacked.value);
        ASSERT_NE(opened, nullptr) << failure_of(unpacked);
        EXPECT_EQ(opened->folder.parent_path(), bodies.folder / "projects");
        EXPECT_EQ(opened->opened->history->current_song().name, "Packed Song");
        EXPECT_EQ(opened->opened->history->current_song().clips.size(), 1u);
    }

    // A blocked target makes packing fail, and a file that is not a packed project makes unpacking
    // fail.
    const FileJobResult nowhere = file_jobs::save_copy_of_listed_project(bodies.folder / "kept" / "a", bodies.blocked());
    EXPECT_EQ(nowhere.kind(), FileJobResult::Kind::Failed);
    const FileJobResult not_packed =
        file_jobs::unpack_project_file(bodies.folder / "a file", bodies.folder / "projects", testing::fixture_now_ms);
    EXPECT_EQ(not_packed.kind(), FileJobResult::Kind::Failed);
}

TEST(FileJobBodies, AWebStudioFilesLossesComeWithTheOpenedProject) {
    Bodies bodies;
    // A hand-made packed file: a tar holding a header that names two samples, whose files are
    // absent, and a project, compressed as one zstd frame. Unpacking must still open it, with one
    // sample_missing remark per absent sample in the header's order, and report the file it came
    // from.
    const std::string header = R"({"format":"morvalet-project","version":1,"samples":[
        {"id":"s1","name":"Gone","file":"samples/gone.wav"},{"id":"s2","name":"Lost","file":"samples/lost.wav"}]})";
    const std::string project = R"({"name":"Beat","tempo":90,"beatsPerBar":4,"loop":{"enabled":false,"start":0,"end":0},
        "metronome":false,"masterVolumeDecibels":0,"tracks":[]})";
    const fs::path file = bodies.folder / "Beat.morvalet";
    std::ofstream(file, std::ios::binary) << document::testing::zstd_frame(
        document::testing::tar_of({{"morvalet.json", header}, {"project.json", project}}));
    const FileJobResult unpacked = file_jobs::unpack_project_file(file, bodies.folder / "projects", testing::fixture_now_ms);
    const auto* opened = std::get_if<job_result::ProjectOpened>(&unpacked.value);
    ASSERT_NE(opened, nullptr) << failure_of(unpacked);
    EXPECT_EQ(opened->remarks,
              (std::vector<document::ImportRemark>{{.kind = document::ImportRemarkKind::sample_missing, .name = "Gone"},
                                                   {.kind = document::ImportRemarkKind::sample_missing, .name = "Lost"}}));
    EXPECT_EQ(opened->file, file);
}

TEST(FileJobBodies, EveryKeptProjectIsExportedUnderItsNameAndTheUnreadableOnesAreTold) {
    Bodies bodies;
    const fs::path projects = bodies.folder / "projects";
    // Three kept projects, two of them named Alpha, and a folder d holding only a broken project
    // file.
    make_project(projects / "b", "Beta");
    make_project(projects / "a", "Alpha");
    make_project(projects / "c", "Alpha");
    write_file(projects / "d" / "Broken.morvalet", "{}");

    const FileJobResult result = file_jobs::export_all_projects(projects, bodies.folder / "out" / "all", *bodies.process);
    const auto* exported = std::get_if<job_result::ProjectsExported>(&result.value);
    ASSERT_NE(exported, nullptr) << failure_of(result);
    const fs::path out = bodies.folder / "out" / "all";
    // The written files follow folder order a, b, c. Folder a's Alpha takes the plain name and c's
    // a numbered one. Folder d cannot be read and is the single failure, named by its folder.
    EXPECT_EQ(exported->written,
              (std::vector<fs::path>{out / "Alpha.morvalet", out / "Beta.morvalet", out / "Alpha 2.morvalet"}));
    ASSERT_EQ(exported->failures.size(), 1u);
    EXPECT_EQ(exported->failures.front().first, projects / "d");
    for (const fs::path& file : exported->written) EXPECT_TRUE(fs::is_regular_file(file)) << file;

    // Asked to stop before the first: nothing more is written.
    bodies.process->request_stop();
    // The second run writes nothing and reports no failures, yet its result is still
    // ProjectsExported, not Failed.
    const FileJobResult stopped = file_jobs::export_all_projects(projects, bodies.folder / "again", *bodies.process);
    const auto* none = std::get_if<job_result::ProjectsExported>(&stopped.value);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->written.empty());
    EXPECT_TRUE(none->failures.empty());

    // The process is still stopped here. The job fails all the same, with the path first, because
    // the destination folder is made before the first stop check.
    const fs::path blocked = bodies.blocked();
    EXPECT_TRUE(failure_of(file_jobs::export_all_projects(projects, blocked, *bodies.process))
                    .starts_with(blocked.string() + ": "));
}

TEST(FileJobBodies, TheSongsNotesBecomeAMidiFile) {
    Bodies bodies;
    // A MIDI file begins with the MThd chunk, so its first four bytes are enough to show the file
    // was written.
    auto history = testing::small_song();
    const model::ProjectRecord& song = versioning::current_project(history);
    const fs::path target = bodies.folder / "notes" / "song.mid";
    const FileJobResult result = file_jobs::write_midi_file(song, target);
    ASSERT_EQ(result.kind(), FileJobResult::Kind::CopySaved) << failure_of(result);
    EXPECT_EQ(head_of(target, 4), "MThd");
    EXPECT_EQ(file_jobs::write_midi_file(song, bodies.blocked()).kind(), FileJobResult::Kind::Failed);
}

TEST(FileJobBodies, AudioFilesAreStoredWithTheirAnalysisAndTheOthersTold) {
    Bodies bodies;
    // Three inputs: text that is not audio, a real WAV and a path that does not exist. The
    // failures keep that order, notes first and gone.wav second.
    write_file(bodies.folder / "in" / "Kick.wav", instruments::testing::wav());
    write_file(bodies.folder / "in" / "notes.txt", "not a sound");
    AudioImportJob job;
    job.store_folder = bodies.folder / "song" / "objects";
    job.paths = {bodies.folder / "in" / "notes.txt", bodies.folder / "in" / "Kick.wav", bodies.folder / "in" / "gone.wav"};
    job.position = rational::exact(4, 1);

    const FileJobResult result = file_jobs::import_audio_files(job);
    const auto* imported = std::get_if<job_result::AudioImported>(&result.value);
    ASSERT_NE(imported, nullptr) << failure_of(result);
    ASSERT_EQ(imported->entries.size(), 1u);
    // The stored entry is named after the file's stem, and both its own length and its analysis
    // give 0.1 seconds for the fixture's WAV.
    const document::StoredRecording& kick = imported->entries.front();
    EXPECT_EQ(kick.name, "Kick");
    EXPECT_NEAR(kick.seconds, 0.1, 1e-9);
    ASSERT_TRUE(kick.analysis);
    EXPECT_NEAR(kick.analysis->seconds, 0.1, 1e-9);
    EXPECT_EQ(imported->position, rational::exact(4, 1));
    // The job named no track, so none comes back, while the position is passed through unchanged.
    EXPECT_FALSE(imported->track);
    ASSERT_EQ(imported->failures.size(), 2u);
    EXPECT_TRUE(imported->failures[0].starts_with("notes is not audio this studio can read: "))
        << imported->failures[0];
    EXPECT_NE(imported->failures[1].find("gone.wav could not be read: "), std::string::npos) << imported->failures[1];

    // What was stored is the file itself.
    auto store = store::Store::open(job.store_folder);
    ASSERT_TRUE(store);
    auto bytes = store->read_file(kick.recording);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), instruments::testing::wav());

    // With no readable file the job fails, and the failures are joined, gone.wav's text following
    // the notes text after "; ".
    job.paths = {bodies.folder / "in" / "notes.txt", bodies.folder / "in" / "gone.wav"};
    const std::string failure = failure_of(file_jobs::import_audio_files(job));
    EXPECT_NE(failure.find("; " + (bodies.folder / "in" / "gone.wav").string() + " could not be read: "),
              std::string::npos)
        << failure;
}

TEST(FileJobBodies, AFolderOpensWithItsLockOnlyOnce) {
    Bodies bodies;
    const fs::path place = bodies.folder / "projects" / "a";
    make_project(place, "Locked Song");
    const fs::path known = bodies.folder / "local" / "known-projects.json";
    // With a known-projects file, opening takes the lock and writes that file. While the first
    // result holds the lock, a second such opening fails with the name first.
    FileJobResult first = file_jobs::open_project_folder(place, "Locked Song", known, 5);
    const auto* opened = std::get_if<job_result::FolderOpened>(&first.value);
    ASSERT_NE(opened, nullptr) << failure_of(first);
    EXPECT_TRUE(opened->opened->lock);
    EXPECT_FALSE(opened->was_copy);
    EXPECT_EQ(opened->folder, place);
    EXPECT_TRUE(fs::exists(known));

    EXPECT_TRUE(failure_of(file_jobs::open_project_folder(place, "Locked Song", known, 5)).starts_with("Locked Song: "));
    // Without a known-projects file it is only read, lock or none.
    const FileJobResult read = file_jobs::open_project_folder(place, "Locked Song", std::nullopt, 5);
    ASSERT_EQ(read.kind(), FileJobResult::Kind::FolderOpened) << failure_of(read);
    // The read-only opening carries no lock.
    EXPECT_FALSE(std::get<job_result::FolderOpened>(read.value).opened->lock);

    fs::create_directories(bodies.folder / "empty");
    // An empty folder is no project and fails under the name it was given.
    EXPECT_TRUE(failure_of(file_jobs::open_project_folder(bodies.folder / "empty", "empty", known, 5))
                    .starts_with("empty: "));
}

TEST(FileJobBodies, ADamagedHistoryOpensWhatCanStillBeReadBesideIt) {
    Bodies bodies;
    const fs::path place = bodies.folder / "projects" / "a";
    make_project(place, "Draft");
    {
        auto read = document::read_project(place, 7, document::load_project_history);
        ASSERT_TRUE(read);
        auto store = store::Store::open(place / "objects");
        ASSERT_TRUE(store);
        auto head = versioning::read_head(*store, read->head);
        ASSERT_TRUE(head);
        // The newest edit's record is lost.
        fs::remove(store->chunk_list_path(head->transactions.back()));
    }
    // Opening with a home recovers: one edit lost, no recordings lost, and a new folder beside the
    // old one. The song's name survives because it came from an earlier edit.
    const FileJobResult result =
        file_jobs::open_project_folder(place, "Draft", bodies.folder / "local" / "known-projects.json", 5);
    const auto* opened = std::get_if<job_result::FolderOpened>(&result.value);
    ASSERT_NE(opened, nullptr) << failure_of(result);
    EXPECT_TRUE(opened->recovered);
    EXPECT_EQ(opened->edits_lost, 1u);
    EXPECT_EQ(opened->recordings_lost, 0u);
    EXPECT_NE(opened->folder, place);
    EXPECT_EQ(opened->folder.parent_path(), place.parent_path());
    EXPECT_EQ(opened->opened->history->current_song().name, "Draft");
    // Without a home nothing is written: the damage is only told.
    EXPECT_TRUE(failure_of(file_jobs::open_project_folder(place, "Draft", std::nullopt, 5)).starts_with("Draft: "));
}

TEST(FileJobBodies, OnlyADamagedHistoryIsRecovered) {
    using document::DocumentError;
    using versioning::HistoryError;
    // Wraps a store error the way a failed history load carries it: inside HistoryError::Store,
    // inside DocumentError::History.
    const auto stored = [](store::StoreError error) {
        return DocumentError{DocumentError::History{HistoryError{HistoryError::Store{std::move(error)}}}};
    };
    const struct {
        const char* name;
        DocumentError error;
        bool damaged;
    } cases[] = {
        {"an object missing", stored(store::StoreError{store::StoreError::Missing{}}), true},
        {"an object corrupted", stored(store::StoreError{store::StoreError::Corrupted{}}), true},
        {"malformed", DocumentError{DocumentError::History{versioning::malformed("no")}}, true},
        // A read that failed says nothing of the project: it may be intact.
        {"a read failing", stored(store::io_error("/p/objects", EACCES)), false},
        {"a newer program's history", DocumentError{DocumentError::History{HistoryError{HistoryError::NewerFormat{}}}},
         false},
        {"not a project", DocumentError{DocumentError::NotAProject{}}, false},
    };
    // Each case names itself, so a mismatch says which error kind was judged wrongly.
    for (const auto& c : cases) EXPECT_EQ(file_jobs::history_is_damaged(c.error), c.damaged) << c.name;
}

TEST(FileJobBodies, APluginsShownParametersBecomeItsKnobs) {
    PluginLoadJob job;
    // The host is a test script from the source tree. With plain.clap the job loads; with
    // fail-load.clap it fails.
    job.host_program = std::string(MORVALET_SOURCE_DIR) + "/plugins/testdata/fake-run-host.py";
    job.id = "fake.synth";
    job.patience_seconds = 10;
    job.identity.name = "Fake Synth";
    // A stale knob is set beforehand, which shows that the knobs are replaced, not added to.
    job.identity.knobs = {{"Stale", 0, 1, 0, false, 77}};
    job.track = model::ObjectId{3, 4};

    job.plugin_file = "/fake/plain.clap";
    const FileJobResult ready = file_jobs::load_plugin(job);
    const auto* plugin = std::get_if<job_result::PluginReady>(&ready.value);
    ASSERT_NE(plugin, nullptr) << failure_of(ready);
    EXPECT_EQ(plugin->track, job.track);
    EXPECT_EQ(plugin->plugin.name, "Fake Synth");
    // The result keeps the job's track and identity name, and its knobs are exactly Gain and Tone,
    // with Stale gone.
    EXPECT_EQ(plugin->plugin.knobs, (std::vector<model::PluginKnob>{{"Gain", -60.0, 6.0, 0.0, false, 9},
                                                                    {"Tone", 0.0, 1.0, 0.5, false, 2}}));

    job.plugin_file = "/fake/fail-load.clap";
    EXPECT_EQ(file_jobs::load_plugin(job).kind(), FileJobResult::Kind::Failed);
}

}  // namespace file_job_bodies_test
}  // namespace morvalet::studio
