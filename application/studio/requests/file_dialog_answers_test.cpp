/*
 * Tests how the studio answers a file dialog. Each purpose must start one job with its label,
 * project identity and the body the home services record. Answers for another project, or from a
 * closed dialog, must do nothing, and shortcuts are written at once. The export tests build an
 * instrument library with one installed, one missing and one still-loading instrument. They then
 * check the warnings start_export gives, the Export message it sends the feeder, how a rendered
 * report comes back as a status and process row, and how tracks name an instrument.
 */
#include "application/studio/requests/file_dialog_answers.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "application/studio/jobs/export_results.hpp"
#include "application/studio/jobs/finished_exports.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "document/home/shortcut.hpp"
#include "model/project.hpp"
#include "playback/instrument_fixture_for_tests.hpp"
#include "views/view_model/processes_view_data.hpp"

namespace morvalet::studio {
namespace file_dialog_answers_test {

using testing::statuses;
using testing::track_named;
using testing::collect_until_done;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Opens a studio with a home folder, runs the start's own job to the end and clears the recorded
// service bodies, so that bodies_run() afterwards lists only what the test itself started.
struct Answered {
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio;
    Answered() {
        fixture.with_home = true;
        studio = fixture.open();
        collect_until_done(*studio);  // the tidying job of the start
        fixture.home_services.bodies.clear();
    }
    // The open project's identity, which an answer must carry for work on the open project to go
    // ahead.
    std::string identity() const { return studio->project.open->identity(); }
    // Flattens a job's label into one line for comparison: the message, then " name=value" for
    // each argument in order, e.g. "process-importing-files count=2".
    std::string label_line(const FileJob& job) const {
        std::string line = job.label.message;
        for (const auto& [name, value] : job.label.arguments) line += " " + name + "=" + value;
        return line;
    }
};

// Each purpose is answered with the same two chosen paths on a fresh studio; only the audio import
// uses both, and the rest act on the first.
TEST(FileDialogAnswers, EachPurposeStartsItsJobWithItsLabelAndInputs) {
    struct Case {
        const char* name;
        std::function<FilePurpose(Studio&)> purpose;
        std::string label;
        // Whether the job carries the open project's identity; of these cases only the audio
        // import does.
        bool with_identity;
        std::function<std::string(const Answered&)> body;
    };
    const std::vector<fs::path> chosen = {"/music/mix.final.wav", "/music/second.wav"};
    const Case cases[] = {
        {"save a copy", [](Studio&) { return FilePurpose{FilePurpose::SaveCopy{}}; }, "process-saving-copy name=Untitled",
         false,
         [](const Answered& a) {
             // The copy is taken from the fixture's song/objects folder and its label names the
             // song "Untitled", while the MIDI export's label below names the chosen file with its
             // whole extension.
             return "save copy of Untitled from " + (a.fixture.folder / "song" / "objects").string() +
                    " to /music/mix.final.wav";
         }},
        {"export MIDI", [](Studio&) { return FilePurpose{FilePurpose::ExportMidi{}}; },
         "process-writing name=mix.final.wav", false,
         [](const Answered&) { return std::string("midi of Untitled to /music/mix.final.wav"); }},
        {"export a listed project",
         [](Studio&) { return FilePurpose{FilePurpose::ExportListedProject{"/p/Listed Song"}}; },
         "process-saving-copy name=Listed Song", false,
         [](const Answered&) { return std::string("save copy of /p/Listed Song to /music/mix.final.wav"); }},
        {"export all projects", [](Studio&) { return FilePurpose{FilePurpose::ExportAllProjects{}}; },
         "process-exporting-projects", false,
         [](const Answered& a) {
             // Exporting all projects works on the home's projects folder, not on the open
             // project.
             return "export all of " + a.fixture.home_folders().projects.string() + " to /music/mix.final.wav";
         }},
        {"import audio",
         [](Studio& studio) {
             // With tracks in the place, the audio lands "on a track"; in the single-file test
             // below, an empty place leaves a new track to the result.
             InterfacePlace place;
             place.tracks = {track_named(studio, "Voice"), track_named(studio, "Keys")};
             return FilePurpose{FilePurpose::ImportAudio{place}};
         },
         "process-importing-files count=2", true,
         [](const Answered&) {
             return std::string("import /music/mix.final.wav /music/second.wav on a track from song/objects");
         }},
    };
    // A new Answered for each case keeps jobs, statuses and recorded bodies from carrying over
    // between purposes.
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        Answered answered;
        Studio& studio = *answered.studio;
        studio.handle_file_dialog_answer(one.purpose(studio), answered.identity(), chosen);
        // The job is listed as soon as the answer is handled, before any result is collected.
        ASSERT_EQ(studio.jobs.entries.size(), 1u);
        const FileJob& job = studio.jobs.entries.front();
        EXPECT_EQ(answered.label_line(job), one.label);
        EXPECT_EQ(job.project_identity.has_value(), one.with_identity);
        if (one.with_identity) {
            EXPECT_EQ(*job.project_identity, answered.identity());
        }
        // Every purpose here marks its job to be cancelled when the project is left.
        EXPECT_TRUE(job.cancel_when_left);
        collect_until_done(studio);
        // Once the job is done, the services have run exactly the one expected body and nothing
        // was said in the status.
        EXPECT_EQ(answered.fixture.home_services.bodies_run(), std::vector<std::string>{one.body(answered)});
        EXPECT_TRUE(studio.status.empty());
    }
}

// Save copy and shortcut act on the open project, so an answer carrying another identity is
// refused with one status each and starts no job.
TEST(FileDialogAnswers, OnlyProjectWorkChecksTheProjectItWasAskedFor) {
    Answered answered;
    Studio& studio = *answered.studio;
    const std::vector<fs::path> chosen = {"/music/a.morvalet"};
    studio.handle_file_dialog_answer(FilePurpose{FilePurpose::SaveCopy{}}, "another project", chosen);
    studio.handle_file_dialog_answer(FilePurpose{FilePurpose::CreateShortcut{}}, "another project", chosen);
    EXPECT_EQ(statuses(studio),
              (std::vector<std::string>(2, "That was chosen for another project, which is no longer open. Nothing was done")));
    EXPECT_TRUE(studio.jobs.entries.empty());

    // Folders are not the open project's: they go ahead whatever is open.
    studio.handle_file_dialog_answer(FilePurpose{FilePurpose::ExportAllProjects{}}, "another project", chosen);
    // ExportAllProjects started its one job despite the other identity; collect_until_done then
    // runs it to the end.
    EXPECT_EQ(studio.jobs.entries.size(), 1u);
    collect_until_done(studio);
}

// An empty chosen list means the dialog was closed: neither a job nor a status follows, whatever
// the purpose or identity, even an empty identity.
TEST(FileDialogAnswers, AClosedDialogDoesNothing) {
    Answered answered;
    Studio& studio = *answered.studio;
    studio.handle_file_dialog_answer(FilePurpose{FilePurpose::SaveCopy{}}, answered.identity(), {});
    studio.handle_file_dialog_answer(FilePurpose{FilePurpose::OpenFile{}}, "", {});
    EXPECT_TRUE(studio.jobs.entries.empty());
    EXPECT_TRUE(studio.status.empty());
}

// A single file gives "process-importing" with the file's name rather than a count, and with no
// tracks in the default place the body asks for a new track.
TEST(FileDialogAnswers, OneAudioFileIsNamedAndANewTrackIsLeftToTheResult) {
    Answered answered;
    Studio& studio = *answered.studio;
    studio.cursor = rational::exact(6, 1);
    studio.handle_file_dialog_answer(FilePurpose{FilePurpose::ImportAudio{}}, answered.identity(),
                                     {"/music/Kick drum.wav"});
    ASSERT_EQ(studio.jobs.entries.size(), 1u);
    EXPECT_EQ(answered.label_line(studio.jobs.entries.front()), "process-importing name=Kick drum.wav");
    collect_until_done(studio);
    EXPECT_EQ(answered.fixture.home_services.bodies_run(),
              std::vector<std::string>{"import /music/Kick drum.wav on a new track from song/objects"});
}

// The shortcut is written while the answer is handled: it can be read back at once, with no job to
// collect, and it holds the open project's identity.
TEST(FileDialogAnswers, AShortcutIsWrittenOrSaysWhyNot) {
    Answered answered;
    Studio& studio = *answered.studio;
    const fs::path shortcut = answered.fixture.folder / "Song.morvalet-shortcut";
    studio.handle_file_dialog_answer(FilePurpose{FilePurpose::CreateShortcut{}}, answered.identity(), {shortcut});
    auto read = document::read_shortcut(shortcut);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->identity, answered.identity());

    // A file where its folder should be: no permission lets that be written.
    const fs::path not_a_folder = answered.fixture.folder / "not a folder";
    // Makes a regular file where the shortcut's parent folder should be, so writing beneath it
    // must fail.
    std::ofstream(not_a_folder) << "x";
    studio.handle_file_dialog_answer(FilePurpose{FilePurpose::CreateShortcut{}}, answered.identity(),
                                     {not_a_folder / "Song.morvalet-shortcut"});
    const auto texts = statuses(studio);
    // Two statuses in order: the first shortcut's success, then the failure, whose reason after
    // the prefix is left unchecked.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "A shortcut to the project was saved as " + shortcut.string() +
                            ". Double-click it to open the project.");
    EXPECT_TRUE(texts[1].starts_with("The shortcut was not created: ")) << texts[1];
}

// Traced: "mix.final.wav" is cut at its last dot to "mix.final"; ".wav" has its only dot first and
// stays whole; "plain" has no dot; the trailing slash, the root and the last path all fall back to
// the song's name "Song".
TEST(FileDialogAnswers, TheExportNameIsTheFilesNameBeforeItsLastDot) {
    const std::pair<fs::path, std::string> cases[] = {
        {"/music/mix.final.wav", "mix.final"}, {"/music/.wav", ".wav"},  {"/music/plain", "plain"},
        {"/music/folder/", "Song"},            {"/", "Song"},            {"/music/\xff\xfe.wav", "Song"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(export_name(path, "Song"), name) << path;
    // 0x01000100 holds, lowest byte first, 00, 01, 00, 01: loop range off, float samples on,
    // streaming off, stems on.
    const feeder::ExportOptions options = export_options(0x01000100u);
    EXPECT_FALSE(options.loop_range);
    EXPECT_TRUE(options.float_samples);
    EXPECT_FALSE(options.streaming);
    EXPECT_TRUE(options.stems);
}

// An instruments folder with a catalogue of three: one installed, one
// missing and one that is made to be still loading.
struct ExportShelf {
    base::testing::TemporaryFolder temporary;
    fs::path folder() const { return temporary / "instruments"; }
    // A playback channel; only its sending end is handed to load_reporting, and the receiving end
    // is kept but not read in these tests.
    std::pair<instruments::PlaybackSender, ring::Receiver<feeder::FeederMessage>> playback =
        ring::make_channel<feeder::FeederMessage>();

    // Builds the library from a catalogue numbering piano, cello and harp 1 to 3. Piano is loaded
    // to the end, and harp is asked for last so that it is still pending when the library is
    // returned.
    instruments::Library library(const std::shared_ptr<processes::ProcessList>& processes) {
        using instruments::testing::write_file;
        // Each entry named apart from its folder, so that the messages show
        // the catalogue's name.
        const std::pair<std::string, std::string> names[] = {{"piano", "Piano"}, {"cello", "Cello"}, {"harp", "Harp"}};
        std::string catalogue = instruments::testing::catalogue_text(
            {{1, "piano", std::nullopt}, {2, "cello", std::nullopt}, {3, "harp", std::nullopt}});
        for (const auto& [folder_name, name] : names) {
            // catalogue_text gives each entry the name "N"; this exact text is found and replaced
            // with the entry's own name.
            const std::string unnamed = "\"folder\": \"" + folder_name + "\", \"name\": \"N\"";
            catalogue.replace(catalogue.find(unnamed), unnamed.size(),
                              "\"folder\": \"" + folder_name + "\", \"name\": \"" + name + "\"");
        }
        write_file(folder() / "catalog.json", catalogue);
        // Only piano and harp get a manifest and forty sample files; cello gets none, which leaves
        // it missing.
        for (const std::string name : {"piano", "harp"}) {
            write_file(folder() / name / "manifest.json", instruments::testing::manifest_of(name, 40));
            for (int i = 0; i < 40; ++i)
                write_file(folder() / name / ("n" + std::to_string(i) + ".wav"), instruments::testing::wav());
        }
        auto made = instruments::Library::open(
            folder(), instruments::InstrumentSource{instruments::InstrumentSource::Folder{(temporary / "gone").string()}},
            processes);
        made.load_reporting(1, playback.first);
        // Polls until piano's load is no longer pending or the hang deadline passes, then
        // refreshes once more to take its last result.
        const auto deadline = base::testing::hang_deadline_from_now();
        while (made.has_pending() && std::chrono::steady_clock::now() < deadline) {
            made.refresh();
            std::this_thread::sleep_for(2ms);
        }
        made.refresh();
        // Asked for now: its job has not counted its files yet.
        made.load_reporting(3, playback.first);
        return made;
    }
};

// Appends a track called name whose instrument is catalogue entry number; when the edit fails, the
// ASSERT ends only this helper, not the calling test.
void add_sampled_track(Studio& studio, std::uint32_t number, const std::string& name) {
    ASSERT_TRUE(studio.apply_edit(command::edit::AddTrack{
        std::nullopt, command::Placement::last(), name,
        model::InstrumentSettings{model::InstrumentSettings::Sampled{number}}}));
}

// Cello is missing and harp is still loading: both are reported, and the loading one stops the
// export, so nothing joins exports.
TEST(StartingTheExport, AMissingInstrumentIsToldAndALoadingOneStopsIt) {
    ExportShelf shelf;
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    auto feeder = testing::attach_feeder(*studio);
    studio->instruments.emplace(shelf.library(studio->processes));
    add_sampled_track(*studio, 2, "Cello track");
    add_sampled_track(*studio, 3, "Harp track");
    studio->status.clear();
    // Choices 0: every export option off.
    studio->start_export("/music/mix.final.wav", 0);
    EXPECT_EQ(statuses(*studio),
              (std::vector<std::string>{"Cello track (Cello) is not on this computer and is missing from the exported file",
                                        "Harp track (Harp) is still loading; export again when it has finished"}));
    EXPECT_TRUE(studio->exports.empty());
}

// Piano is installed and cello is missing: the missing one only draws a warning, and the export
// starts under the name export_name gives the chosen path.
TEST(StartingTheExport, AMissingInstrumentAloneLetsItGoOn) {
    ExportShelf shelf;
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    auto feeder = testing::attach_feeder(*studio);
    studio->instruments.emplace(shelf.library(studio->processes));
    add_sampled_track(*studio, 1, "Piano track");
    add_sampled_track(*studio, 2, "Cello track");
    studio->status.clear();
    // Choice byte 0 is set, turning the loop range on; the sent message is checked for it below.
    studio->start_export("/music/mix.final.wav", 0x00000001u);
    EXPECT_EQ(statuses(*studio),
              (std::vector<std::string>{"Cello track (Cello) is not on this computer and is missing from the exported file"}));
    ASSERT_EQ(studio->exports.size(), 1u);
    const auto& label = studio->exports.front().process->label();
    EXPECT_EQ(label.message, "process-exporting");
    EXPECT_EQ(label.arguments, (std::vector<std::pair<std::string, std::string>>{
                                   {"name", "mix.final"}, {"path", "/music/mix.final.wav"}}));
    std::optional<feeder::message::Export> sent;
    // Drains the feeder's request queue, keeping the last Export message among whatever else was
    // sent.
    while (auto message = feeder.requests.try_receive())
        if (auto* request = std::get_if<feeder::message::Export>(&*message)) sent = std::move(*request);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->destination, "/music/mix.final.wav");
    // The sent message shares the process that the exports entry holds.
    EXPECT_EQ(sent->process, studio->exports.front().process);
    EXPECT_TRUE(sent->options.loop_range);
    // The song sent has as many tracks as the studio's song, both piano and cello.
    EXPECT_EQ(sent->song->tracks.size(), studio->song()->tracks.size());
}

// Only cello plays, and it is missing; the export goes on, and its finished report comes back as a
// status that carries the remark.
TEST(StartingTheExport, AnExportWithoutAnInstrumentFinishesWithARemark) {
    // The feeder's part is played by the test: it renders what the studio
    // sent, as the export thread does, and hands the report back.
    ExportShelf shelf;
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    auto feeder = testing::attach_feeder(*studio);
    studio->instruments.emplace(shelf.library(studio->processes));
    add_sampled_track(*studio, 2, "Cello track");
    const fs::path path = shelf.temporary / "mix.wav";
    studio->start_export(path, 0x00000001u);
    ASSERT_EQ(studio->exports.size(), 1u);
    std::optional<feeder::message::Export> sent;
    while (auto message = feeder.requests.try_receive())
        if (auto* request = std::get_if<feeder::message::Export>(&*message)) sent = std::move(*request);
    ASSERT_TRUE(sent);
    // Rebuilds the export thread's request from what was sent: the song, path and process, with
    // the loop range on as in the choices.
    exporting::ExportRequest request;
    request.song = *sent->song;
    // Without the recordings the feeder would hand over: the loop renders
    // the instruments alone.
    request.song.clips.clear();
    request.path = sent->destination;
    request.process = sent->process;
    request.loop_range = true;
    auto report = exporting::render_song(std::move(request));
    ASSERT_TRUE(report) << report.error().text;
    // The report is posted to the export results mailbox, which take_export_results reads next.
    feeder.mailboxes.export_results->append(std::move(*report));

    const std::string remark = "Cello track (Cello) is silent in the file: it is not on this computer.";
    studio->status.clear();
    // Taking the results returns true here and gives exactly one status: the export line followed
    // by the remark.
    EXPECT_TRUE(studio->take_export_results());
    ASSERT_EQ(statuses(*studio).size(), 1u);
    const std::string said = statuses(*studio).front();
    EXPECT_TRUE(said.starts_with("Exported mix.wav")) << said;
    EXPECT_TRUE(said.ends_with(". " + remark)) << said;
    EXPECT_TRUE(studio->last_status_problem) << "no plain success";

    // The export's line says it too, and stays after a success would go.
    const auto row = [&]() -> std::optional<ProcessRow> {
        for (const ProcessRow& listed : studio->list_processes())
            if (listed.id == studio->exports.front().process_id) return listed;
        return std::nullopt;
    };
    ASSERT_TRUE(row());
    // The row's state is a success carrying the remark, and its text names the path the file was
    // saved to.
    EXPECT_EQ(row()->state, (ProcessRowState{ProcessRowState::Succeeded{remark}}));
    EXPECT_EQ(row()->text, "Saved as " + path.string());
    const Instant now = studio->clocks.monotonic();
    // Pruning at once and again an hour later still keeps the single entry, and its row stays
    // listed.
    prune_finished_exports(studio->exports, *studio->processes, now);
    prune_finished_exports(studio->exports, *studio->processes, now + 1h);
    EXPECT_EQ(studio->exports.size(), 1u);
    EXPECT_TRUE(row());
}

// Each case builds a fresh library and song and asks instrument_in_song for one number. A track's
// name is followed by the catalogue name in brackets only when the two differ, and tracks sharing
// the number are joined with ", " in song order. With no track, the catalogue name is given, or
// else the bare number.
TEST(StartingTheExport, AnInstrumentIsNamedByTheTracksThatPlayIt) {
    // Cello is number 2 of the catalogue; number 9 is in no catalogue, as
    // when the library cannot be reached.
    const struct {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::string>> tracks;
        std::uint32_t asked;
        std::string expected;
    } cases[] = {
        {"a track with its own name", {{2, "Cello track"}}, 2, "Cello track (Cello)"},
        {"a track named as the catalogue names it", {{2, "Cello"}}, 2, "Cello"},
        {"not in the catalogue", {{9, "Piano"}}, 9, "Piano"},
        {"two tracks, in song order", {{9, "Left hand"}, {2, "Cello"}, {9, "Right hand"}}, 9, "Left hand, Right hand"},
        {"on no track", {{9, "Piano"}}, 2, "Cello"},
        {"on no track and not in the catalogue", {}, 9, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportShelf shelf;
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        studio->instruments.emplace(shelf.library(studio->processes));
        for (const auto& [number, name] : c.tracks) add_sampled_track(*studio, number, name);
        EXPECT_EQ(studio->instrument_in_song(c.asked), c.expected);
    }
}

// No feeder is attached, so the export's process has ended, with an outcome, as soon as
// start_export returns.
TEST(StartingTheExport, WithoutAnOutputTheProcessDoesNotHang) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    studio->start_export("/music/song.wav", 0);
    ASSERT_EQ(studio->exports.size(), 1u);
    EXPECT_TRUE(studio->exports.front().process->ended());
    EXPECT_TRUE(studio->exports.front().process->outcome());
}

}  // namespace file_dialog_answers_test
}  // namespace morvalet::studio
