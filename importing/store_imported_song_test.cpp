/*
 * Tests importing into a new project inside a temporary folder. One test covers a song with
 * tracks, clips, curves and levels, checking what was made and which remarks name what stayed
 * behind. Another stores a recording once and leaves out clips that cannot be played. Two more
 * cover failure, when the projects folder cannot be made and when the final place is already
 * taken. The last derives the project's name from its file path. remark_lines flattens each remark
 * into "kind track/clip/name" so whole lists can be compared.
 */
#include "importing/store_imported_song.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/temporary_folder_for_tests.hpp"
#include "document/project/history_seam.hpp"
#include "document/random_id.hpp"
#include "document/project/new_project_folder.hpp"
#include "model/project.hpp"
#include "storage/store.hpp"

namespace morvalet::document {
namespace store_imported_song_test {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using units::Rational;

Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// A notes clip four beats long, starting at `start` beats.
ImportedClip notes_clip(std::string name, std::int64_t start, std::vector<ImportedNote> notes) {
    return {ImportedNotes(std::move(notes)), std::move(name), beats(start), beats(4)};
}

// Every audio clip here is offset by 0.5, fades in over a quarter beat, and lasts two beats.
ImportedClip audio_clip(std::string name, std::int64_t start, std::size_t recording, std::int8_t transposition = 0) {
    ImportedAudio audio;
    audio.recording = recording;
    audio.offset = 0.5;
    audio.transposition = transposition;
    audio.fade_in = beats(1, 4);
    return {audio, std::move(name), beats(start), beats(2)};
}

ImportedTrack part_named(std::string name) {
    ImportedTrack part;
    part.name = std::move(name);
    return part;
}

std::vector<std::string> remark_lines(const std::vector<ImportRemark>& remarks) {
    std::vector<std::string> lines;
    for (const ImportRemark& r : remarks)
        lines.push_back(std::to_string(static_cast<int>(r.kind)) + " " + r.track + "/" + r.clip + "/" + r.name);
    return lines;
}

class StoreImportedSongTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(temp_ / "run");
        ::setenv("XDG_RUNTIME_DIR", (temp_ / "run").c_str(), 1);
        fs::create_directories(temp_ / "projects");
    }
    base::Result<ImportedProject, std::string> import(const ImportedFile& file, const std::vector<SoundChoice>& choices) {
        return import_into_new_project(file, choices, temp_ / "projects", 1'700'000'000'000);
    }
    std::vector<std::string> project_folder_names() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp_ / "projects")) names.push_back(entry.path().filename());
        return names;
    }
    base::testing::TemporaryFolder temp_;
};

TEST_F(StoreImportedSongTest, BuildsTracksClipsAndCurvesAndNamesWhatStayedBehind) {
    ImportedFile file;
    file.path = "/music/Song.final.mid";
    ImportedSong& song = file.song;
    song.tempo = 97.5;
    song.signature = {3, units::NoteValue::quarter};
    song.tempo_changes = {{beats(8), 140}};
    song.markers = {{"  Chorus ", beats(4)}, {"   ", beats(6)}};
    // Below -60, so the master is expected at -60 with no remark.
    song.main_volume = -75.0f;

    ImportedTrack lead = part_named(" Lead ");
    lead.pan = 0.25f;
    lead.muted = true;
    // When lead is made no track exists yet, so the group gives no parent and the track goes under
    // the master.
    lead.group = 2;  // a later part: the top level
    lead.clips = {notes_clip("", 0, {{beats(0), beats(1), 6000, 100}}),
                  notes_clip("Broken", 4, {{beats(0), beats(1), 6200, 0}})};
    lead.curves = {{{{beats(0), -6.0}, {beats(2), -12.0}}, ImportedCurve::Target::Volume}};
    ImportedTrack loud = part_named("");
    // Above 12, so the level is not kept. A remark follows, and the track keeps the level of an
    // untouched part.
    loud.volume = 15.0f;
    // With both names blank, the first clip is skipped. "Named" ends at 28 + 4 = 32, which becomes
    // the loop end.
    loud.clips = {notes_clip("", 0, {}), notes_clip("Named", 28, {})};
    ImportedTrack kit = part_named("Kit");
    // With the DrumKit choice below, the note at 4000 is moved to 38 × 100 = 3800.
    kit.fixed_key = 38;
    kit.volume = -80.0f;
    kit.clips = {notes_clip("Hits", 0, {{beats(0), beats(1, 4), 4000, 90}})};
    song.tracks = {lead, loud, kit};
    // Thirteen parts in all, so part 12 wraps to the same colour as part 0: (12 + 1) % 12 = 1.
    for (int i = 0; i < 10; ++i) song.tracks.push_back(part_named("P" + std::to_string(i)));

    const SoundChoice kit_choice{SoundChoice::DrumKit{}};
    // Only three choices for thirteen parts; the other ten get Nothing.
    const auto made = import(file, {SoundChoice{SoundChoice::Nothing{}}, SoundChoice{SoundChoice::Nothing{}}, kit_choice});
    ASSERT_TRUE(made.has_value()) << made.error();
    EXPECT_THAT(project_folder_names(), ElementsAre(made->folder.filename().native()));
    EXPECT_THAT(remark_lines(made->remarks), ElementsAre("10  Lead /Broken/", "12 //"));
    ASSERT_EQ(made->track_ids.size(), 13u);

    const model::ProjectRecord& built = made->opened.history->current_song();
    EXPECT_EQ(built.name, "Song.final");
    EXPECT_EQ(built.time_signature, song.signature);
    EXPECT_EQ(built.tracks.at(built.master).mixer.volume, -60.0f);
    ASSERT_EQ(built.markers.size(), 1u);
    EXPECT_EQ(built.markers.begin()->second.name, "Chorus");
    // No loop in the file: one from 0 to the latest clip end, switched off.
    EXPECT_EQ(built.loop_range, (model::LoopRangeRecord{beats(0), beats(32)}));
    EXPECT_FALSE(built.loop_enabled);

    const model::TrackRecord& lead_track = built.tracks.at(*made->track_ids[0]);
    EXPECT_EQ(lead_track.name, "Lead");
    EXPECT_EQ(lead_track.parent, built.master);
    EXPECT_EQ(lead_track.color, model::TrackColor::brick);
    EXPECT_EQ(lead_track.mixer.pan, 0.25f);
    EXPECT_TRUE(lead_track.mixer.muted);
    const auto lead_clips = model::clips_on_track(built, lead_track.id);
    ASSERT_EQ(lead_clips.size(), 1u);
    EXPECT_EQ(lead_clips[0]->name, "Lead");  // the unnamed clip takes the part's name
    EXPECT_EQ(built.automation.at({lead_track.id, model::ParameterName::builtin("volume")}).size(), 2u);

    const model::TrackRecord& unnamed = built.tracks.at(*made->track_ids[1]);
    EXPECT_EQ(unnamed.name, "Track");
    EXPECT_EQ(unnamed.mixer.volume, built.tracks.at(*made->track_ids[3]).mixer.volume);  // the usual level
    const auto unnamed_clips = model::clips_on_track(built, unnamed.id);
    ASSERT_EQ(unnamed_clips.size(), 1u);  // its nameless clip is not made
    EXPECT_EQ(unnamed_clips[0]->name, "Named");

    EXPECT_EQ(built.tracks.at(*made->track_ids[2]).mixer.volume, -60.0f);
    const auto kit_clips = model::clips_on_track(built, *made->track_ids[2]);
    ASSERT_EQ(kit_clips.size(), 1u);
    const auto& hits = *built.contents.at(kit_clips[0]->content).notes();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.begin()->second.pitch, 3800u);  // moved onto the kit's key
    EXPECT_EQ(built.tracks.at(*made->track_ids[12]).color, model::TrackColor::brick);  // the thirteenth
}

// "take.wav" is stored once for both clips, which share a hash. "gone.wav" was not found, so
// "Missing" is dropped without a remark. The folder cannot be stored, so it is remarked once for
// two clips. "Shifted" has a transposition of 25, which leaves it out. The remarks come in the
// order the clips are met.
TEST_F(StoreImportedSongTest, StoresEachRecordingOnceAndLeavesOutClipsItCannotPlay) {
    const fs::path take = temp_ / "take.wav";
    std::ofstream(take) << std::string(5000, 'x');
    fs::create_directories(temp_ / "not-a-file.wav");
    ImportedFile file;
    file.path = "/music/.mid";
    file.song.recordings = {{"take.wav", {}}, {"gone.wav", {}}, {"folder.wav", {}}};
    // Each entry gives found, path and sample rate; with no descriptor held open, the files are
    // opened by their paths.
    file.found = {{true, take, 48000}, {false, {}, 0}, {true, temp_ / "not-a-file.wav", 44100}};
    ImportedTrack audio = part_named("Audio");
    audio.clips = {audio_clip("One", 0, 0), audio_clip("Two", 4, 0), audio_clip("Missing", 8, 1),
                   audio_clip("Folder A", 12, 2), audio_clip("Folder B", 16, 2), audio_clip("Shifted", 20, 0, 25)};
    file.song.tracks = {audio};

    const auto made = import(file, {});
    ASSERT_TRUE(made.has_value()) << made.error();
    EXPECT_THAT(remark_lines(made->remarks), ElementsAre("27 //folder.wav", "10 Audio/Shifted/"));
    const model::ProjectRecord& built = made->opened.history->current_song();
    // The leading dot belongs to the stem, so the whole ".mid" is the name.
    EXPECT_EQ(built.name, ".mid");
    const auto clips = model::clips_on_track(built, *made->track_ids[0]);
    ASSERT_EQ(clips.size(), 2u);
    const model::AudioReferenceRecord* first = built.contents.at(clips[0]->content).audio();
    const model::AudioReferenceRecord* second = built.contents.at(clips[1]->content).audio();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->recording, second->recording);
    // 0.5 × 48000 frames.
    EXPECT_EQ(first->offset, 24000);
    EXPECT_EQ(clips[0]->fade_in, beats(1, 4));
    auto store = store::Store::open(made->folder / "objects");
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->read_file(first->recording).value_or(std::vector<std::uint8_t>{}).size(), 5000u);
}

TEST_F(StoreImportedSongTest, AFolderThatCannotBeMadeFailsAndLeavesNothing) {
    fs::remove(temp_ / "projects");
    // The 42-byte file blocks the projects folder, so the scratch folder cannot be created.
    std::ofstream(temp_ / "projects") << "a file where the projects folder should be";
    ImportedFile file;
    file.song.tracks = {part_named("Piano")};
    const auto made = import(file, {});
    ASSERT_FALSE(made.has_value());
    EXPECT_THAT(made.error(), ::testing::HasSubstr("projects"));
    EXPECT_EQ(fs::file_size(temp_ / "projects"), 42u);
}

// The final place already holds a file, so the move fails after the project was built and its
// recording stored. The scratch work is gone once `folder` leaves scope, and the other file is
// untouched.
TEST_F(StoreImportedSongTest, AFailureAfterTheWorkFolderWasFilledLeavesNoWorkFolder) {
    const fs::path take = temp_ / "take.wav";
    std::ofstream(take) << std::string(5000, 'x');
    ImportedFile file;
    file.path = "/music/song.mid";
    file.song.recordings = {{"take.wav", {}}};
    file.found = {{true, take, 48000}};
    ImportedTrack audio = part_named("Audio");
    audio.clips = {audio_clip("One", 0, 0)};
    file.song.tracks = {audio};
    // Something is already where the finished project is to be moved.
    const fs::path place = temp_ / "projects" / "taken";
    fs::create_directories(place);
    std::ofstream(place / "mine.txt") << "mine";
    {
        ScratchProjectFolder folder(place);
        const auto made = store_imported_song(new_identity_text(), folder, 1'700'000'000'000, file, {});
        ASSERT_FALSE(made.has_value());
        // The project was built, its recording stored, before the move.
        auto store = store::Store::open(folder.scratch() / "objects");
        ASSERT_TRUE(store.has_value());
        // A second store gives the hash of the same 5000 bytes, which the scratch store must hold.
        EXPECT_TRUE(store->has_file(*store::Store::open(temp_ / "elsewhere")->write_bytes(
            std::vector<std::uint8_t>(5000, 'x'))));
    }
    EXPECT_THAT(project_folder_names(), ElementsAre("taken"));
    std::ifstream kept(place / "mine.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
}

TEST(ImportedProjectName, IsTheFileNameWithoutItsLastExtension) {
    EXPECT_EQ(imported_project_name("/a/Song.final.mid"), "Song.final");
    EXPECT_EQ(imported_project_name("/a/.mid"), ".mid");
    // Blanks trim to nothing, so there is no name.
    EXPECT_EQ(imported_project_name("/a/   .mid"), std::nullopt);
    EXPECT_EQ(imported_project_name("/a/"), "Imported song");
    EXPECT_EQ(imported_project_name("/a/\xFF\xFE.mid"), "Imported song");
}

}  // namespace store_imported_song_test
}  // namespace morvalet::document
