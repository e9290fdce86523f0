/*
 * Tests the info command in two ways: song_description on songs built in memory, and the real
 * program run on fixture projects. The Song helper builds a ProjectRecord record by record, taking
 * every id from one IdAllocator. Its methods return the ids that later calls need: a track id from
 * track goes to clip, and a content id from notes or recording goes to clip as well. InfoProgram
 * makes one fixture project, as both a folder and a packed file, for the whole suite, and runs the
 * command in each test with a home inside a fresh folder.
 */
#include "cli/info.hpp"

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "cli/command_line.hpp"
#include "cli/program_for_tests.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;
using model::ObjectId;
using units::Rational;

// An exact rational number of beats, n/d; beats(33, 4) is 8.25 beats.
Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// A song put together record by record, with ids of one replica.
class Song {
public:
    Song() {
        auto made = model::new_project(ids_);
        // If a new project cannot be made, the test binary ends at once.
        if (!made) std::abort();
        song = std::move(*made);
    }

    // With settings, the track gets a device built from them, which kind_word reads. With none,
    // the track has no instrument and is reported as audio.
    ObjectId track(const std::string& name, std::optional<model::InstrumentSettings> instrument) {
        const ObjectId id = next();
        model::TrackRecord track;
        track.id = id;
        track.parent = song.master;
        track.order = model::OrderKey::middle();
        track.name = name;
        song.tracks.emplace(id, track);
        if (instrument) {
            const ObjectId device = next();
            song.devices.emplace(device, device::new_with_settings(device, id, model::OrderKey::middle(), *instrument));
        }
        return id;
    }
    // A track whose only device is an instrument plug-in; info reports it as "audio", as the
    // Plugged line expects.
    ObjectId plugin_instrument_track(const std::string& name) {
        const ObjectId id = track(name, std::nullopt);
        model::PluginIdentity identity;
        identity.name = "Example Keys";
        identity.vendor = "Example Audio";
        identity.version = "1.0.0";
        identity.id = "org.example.keys";
        identity.instrument = true;
        const ObjectId device = next();
        auto plugin = device::new_plugin(device, id, model::OrderKey::middle(), identity);
        if (!plugin) std::abort();
        song.devices.emplace(device, *plugin);
        return id;
    }
    // Makes one content of `count` notes, where the i-th note starts at beat i, and returns the
    // content's id, not a clip's. Clips that pass the same id share these notes.
    ObjectId notes(std::size_t count) {
        model::NoteMap notes;
        for (std::size_t i = 0; i < count; ++i) {
            const ObjectId id = next();
            notes.emplace(id, model::NoteRecord{id, 6000, beats(static_cast<std::int64_t>(i)), beats(1), 100});
        }
        const ObjectId id = next();
        song.contents.emplace(id, model::ContentRecord{std::move(notes)});
        return id;
    }
    // Recordings made with different byte values differ in their bytes, so recording(1) and
    // recording(2) are two recordings, while two clips of one id are one.
    ObjectId recording(std::uint8_t byte) {
        model::AudioReferenceRecord audio;
        audio.recording.bytes.fill(byte);
        const ObjectId id = next();
        song.contents.emplace(id, model::ContentRecord{audio});
        return id;
    }
    void clip(ObjectId track, ObjectId content, Rational start, Rational length) {
        const ObjectId id = next();
        auto clip = model::clip_new("Clip", id, track, content, start, length);
        // A clip that clip_new refuses ends the test binary.
        if (!clip) std::abort();
        song.clips.emplace(id, *clip);
    }

    model::ProjectRecord song;

private:
    ObjectId next() { return *ids_.allocate(); }
    model::IdAllocator ids_{7, 1};
};

TEST(Info, DescribesTheSongLineByLine) {
    Song s;
    s.song.name = "Sketch";
    s.song.tempo_map.tempo = 97.5;
    // The change at beat 8.25 is added before the one at beat 2, so the expected order shows that
    // the report sorts the changes.
    ASSERT_TRUE(tempo_map::add_change(s.song.tempo_map, {{7, 900}, beats(33, 4), 0.25}));
    ASSERT_TRUE(tempo_map::add_change(s.song.tempo_map, {{7, 901}, beats(2), 140}));
    tempo_map::rebuild(s.song.tempo_map);
    // Six beats with an eighth-note beat unit are printed as 6/8.
    s.song.time_signature = {6, units::NoteValue::eighth};

    const ObjectId keys = s.track("Keys", model::InstrumentSettings{model::InstrumentSettings::Synth{}});
    const ObjectId shared = s.notes(8);
    s.clip(keys, shared, beats(0), beats(4));
    // The second Keys clip ends at 8 + 5/2 = 10.5 beats, the latest end in the song, and that is
    // the expected length.
    s.clip(keys, shared, beats(8), beats(5, 2));
    // Kit has no clips but still gets its own line, with zero counts.
    s.track("Kit", model::InstrumentSettings{model::InstrumentSettings::Drums{}});
    const ObjectId piano = s.track("Piano", model::InstrumentSettings{model::InstrumentSettings::Sampled{42}});
    s.clip(piano, s.notes(3), beats(1), beats(1));
    s.plugin_instrument_track("Plugged");
    const ObjectId voice = s.track("Voice", std::nullopt);
    // Two clips of one recording and one of another: two recordings.
    const ObjectId take = s.recording(1);
    s.clip(voice, take, beats(0), beats(1));
    s.clip(voice, take, beats(2), beats(1));
    s.clip(voice, s.recording(2), beats(4), beats(1));

    // Only the Piano clip's three notes and the Keys clips' 2 × 8 notes are counted. The voice
    // clips hold audio, so they add clips but no notes.
    EXPECT_EQ(song_description(s.song, std::vector<std::string>{"the song was made by a newer version"}),
              "name: Sketch\n"
              "tempo: 97.5 bpm\n"
              "tempo change: 140 bpm from beat 2\n"
              "tempo change: 0.25 bpm from beat 8.25\n"
              "time signature: 6/8\n"
              "length: 10.5 beats\n"
              "track: Keys (synth), 2 clips, 16 notes\n"
              "track: Kit (drums), 0 clips, 0 notes\n"
              "track: Piano (instrument 42), 1 clips, 3 notes\n"
              "track: Plugged (audio), 0 clips, 0 notes\n"
              "track: Voice (audio), 3 clips, 0 notes\n"
              "recordings: 2\n"
              "note: the song was made by a newer version\n");
}

// Names from the file can neither clear the terminal nor forge a line.
TEST(Info, NamesFromTheFileAreShownWithTheirControlsEscaped) {
    Song s;
    // The escape sequences, the newline in the track name, the carriage return and the U+202E
    // character all come out as visible escapes, so the forged "recordings: 99" stays inside the
    // track line.
    s.song.name = "\x1b[2J\x1b[HSketch";
    s.track("Keys\nrecordings: 99", std::nullopt);
    EXPECT_EQ(song_description(s.song, std::vector<std::string>{"Take\r\u202eevil"}),
              "name: \\u{1b}[2J\\u{1b}[HSketch\n"
              "tempo: 120 bpm\n"
              "time signature: 4/4\n"
              "length: 0 beats\n"
              "track: Keys\\nrecordings: 99 (audio), 0 clips, 0 notes\n"
              "recordings: 0\n"
              "note: Take\\r\\u{202e}evil\n");
}

// A new project has only the master, which gets no track line: the defaults Untitled, 120 bpm and
// 4/4 with zero length and no tempo change lines.
TEST(Info, ASongOfOnlyTheMasterHasNoTrackLines) {
    Song s;
    EXPECT_EQ(song_description(s.song, {}),
              "name: Untitled\n"
              "tempo: 120 bpm\n"
              "time signature: 4/4\n"
              "length: 0 beats\n"
              "recordings: 0\n");
}

class InfoProgram : public ::testing::Test {
protected:
    // The fixture is made once per suite, so it is held through a static pointer that
    // TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        fixtures_ = new TemporaryFolder;
        testing::make_project(fixtures_->path() / "Demo",
                              {"--audio", "--sampled", "42", "--packed", (fixtures_->path() / "Demo.morvalet").string()});
    }
    static void TearDownTestSuite() { delete fixtures_; }
    static fs::path fixture(const std::string& name) { return fixtures_->path() / name; }

    Answer cli(const std::string& project) const {
        const std::vector<std::string> arguments{"info", project, "--home", (work_.path() / "home").string()};
        return answer(arguments);
    }

    TemporaryFolder work_;
    static inline TemporaryFolder* fixtures_ = nullptr;
};

TEST_F(InfoProgram, AFolderAndItsPackedFileDescribeOneSong) {
    const Answer folder = cli(fixture("Demo").string());
    ASSERT_EQ(folder.status, 0) << folder.err;
    EXPECT_EQ(folder.err, "");
    EXPECT_EQ(folder.out,
              "name: Demo\n"
              "tempo: 120 bpm\n"
              "time signature: 4/4\n"
              "length: 4 beats\n"
              "track: Chords (synth), 1 clips, 3 notes\n"
              "track: Drums (drums), 1 clips, 12 notes\n"
              "track: Reverb (audio), 0 clips, 0 notes\n"
              "track: Audio (audio), 1 clips, 0 notes\n"
              "track: Piano (instrument 42), 1 clips, 1 notes\n"
              "recordings: 1\n");
    // The packed file must give the same status, output and error as its folder.
    EXPECT_EQ(cli(fixture("Demo.morvalet").string()), folder);

    // A packed file is read into a store of the run's own, which leaves no
    // hold file in the runtime folder.
    const fs::path runtime = work_.path() / "runtime";
    fs::create_directories(runtime);
    auto environment = testing::sanitizer_environment();
    // The runtime folder starts empty, so any regular file found in it afterwards was left by the
    // run.
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    const testing::Ran ran = testing::run(MORVALET_CLI, {"info", fixture("Demo.morvalet").string()}, environment);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, folder.out);
    for (const auto& entry : fs::recursive_directory_iterator(runtime))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

// A folder is opened under this computer's identity, which a read-only
// home cannot take: the failure names the file it could not make.
TEST_F(InfoProgram, AReadOnlyHomeIsNamedByTheFileItCouldNotTake) {
    const fs::path home = work_.path() / "home";
    fs::create_directories(home);
    // The home is mounted read-only in a private mount namespace. Exit status 200 means the mount
    // itself failed, and the test is skipped instead of failing.
    const std::string script = "mount -t tmpfs -o ro tmpfs '" + home.string() + "' || exit 200; exec '" +
                               MORVALET_CLI + "' info '" + fixture("Demo").string() + "' --home '" + home.string() + "'";
    const testing::Ran ran = testing::run("/usr/bin/unshare", {"-m", "--propagation", "private", "/bin/sh", "-c", script},
                                          testing::sanitizer_environment());
    if (ran.status == 200 || ran.err.starts_with("unshare:")) GTEST_SKIP() << "no file system of its own: " << ran.err;
    EXPECT_EQ(ran.status, 1);
    // The message names the machine identity file under home/local that opening a folder has to
    // create.
    EXPECT_EQ(ran.err, "this computer's identity: " + (home / "local" / "machine.json").string() +
                           ": Read-only file system\n");
    EXPECT_EQ(ran.out, "");
}

TEST_F(InfoProgram, AMissingProjectFailsAsOpeningDoes) {
    const Answer missing = cli(fixture("Nothing").string());
    EXPECT_EQ(missing.status, 1);
    // Only the path prefix is checked; the rest of the message is whatever opening reports.
    EXPECT_TRUE(missing.err.starts_with(fixture("Nothing").string() + ": ")) << missing.err;
    EXPECT_EQ(missing.out, "");
}

}  // namespace
}  // namespace morvalet::cli
