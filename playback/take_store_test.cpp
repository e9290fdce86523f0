/*
 * Tests storing a take into the content store and placing it on its track. Each case builds a
 * TakeFixture, which writes a mono take and its record into a takes folder beside a store, as the
 * take writer leaves a finished take. The cases then check the stored bytes, which files are
 * removed or kept, the clip's name, offset and length, and each refusal. At the fixture's 120
 * beats per minute one second is two beats, so a take of 3 × 48000 frames at 48000 is 6 beats
 * long.
 */
#include "playback/take_store.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "commands/song_fixture.hpp"
#include "model/project.hpp"
#include "playback/take_record.hpp"
#include "units/content_hash.hpp"

namespace morvalet::takes {
namespace take_store_test {

namespace fs = std::filesystem;
namespace t = command::testing;

// A takes folder and a store beside it, as in a project folder.
struct TakeFixture {
    // Members are initialized in declaration order, so the folder exists before the store is
    // opened inside it.
    base::testing::TemporaryFolder folder;
    store::Store store = *store::Store::open(folder / "objects");
    model::ProjectRecord song = [] {
        auto s = t::song();  // 120 beats per minute up to beat 16
        // The loop is off, so a take's length is not cut at the loop end unless a test turns it
        // on.
        s.loop_enabled = false;
        return s;
    }();

    // A mono take of `frames` frames on track E at `start`, written as the
    // take writer leaves it once finished.
    TakeToStore write_take(std::uint64_t frames, std::uint32_t rate = 48000, units::Rational start = t::beats(0),
                           const std::string& file_name = "song-1.wav") {
        fs::create_directories(folder / "takes");
        const fs::path wav = folder / "takes" / file_name;
        // A mono float frame is 4 bytes, so the header's data size is frames × 4.
        const auto header = wav_header(1, rate, frames * 4);
        std::vector<float> samples(frames);
        // A ramp that repeats every 997 samples, so the bytes are not all alike.
        for (std::uint64_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i % 997) / 997.0f;
        std::ofstream out(wav, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(frames * 4));
        out.close();
        // The record carries the start's parts; the TakeFile below describes the same files, with
        // no note.
        const TakeRecord record{"song", t::track_e, start.parts(), rate, 1};
        std::ofstream(record_path(wav)) << write_take_record(record);

        TakeToStore take;
        take.file = TakeFile{wav, "song", t::track_e, start, rate, 1, std::nullopt, frames};
        return take;
    }

    // Counts regular files at any depth, to see whether storing again adds any.
    std::size_t files_in(const fs::path& path) const {
        std::size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file()) ++count;
        return count;
    }
};

std::vector<std::uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With --no-names b3sum prints just the hash; the trailing line break and spaces are cut off to
// leave 64 hex digits.
std::string b3sum_of(const fs::path& path) {
    std::string out = base::testing::command_output("b3sum --no-names '" + path.string() + "'");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

TEST(ReadTakeIntoStore, StoresTheWholeFileAndPlacesItOnItsTrack) {
    TakeFixture fixture;
    auto take = fixture.write_take(3 * 48000);
    take.file.note = "the take is as long as a WAV file can be";
    take.frames_dropped = 7;
    // The recording's content hash is compared with b3sum of the whole file, header included.
    const std::string outside_hash = b3sum_of(take.file.path);
    ASSERT_EQ(outside_hash.size(), 64u);
    // Kept aside to store the same file a second time.
    const auto bytes = bytes_of(take.file.path);

    const auto stored = read_take_into_store(take, fixture.store, fixture.song, std::nullopt);
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(units::content_hash_to_hex(stored->clip.audio.recording), outside_hash);
    EXPECT_EQ(fixture.store.read_file(stored->clip.audio.recording).value(), bytes);
    EXPECT_FALSE(fs::exists(take.file.path));
    EXPECT_FALSE(fs::exists(record_path(take.file.path)));
    // The name counts the audio clips already on track E plus one; with this expectation, the
    // fixture's track E holds none.
    EXPECT_EQ(stored->clip.name, "Take 1");
    EXPECT_EQ(stored->clip.track, t::track_e);
    EXPECT_EQ(stored->clip.start, t::beats(0));
    // 3 s at 2 beats a second, with nothing skipped.
    EXPECT_EQ(stored->clip.length, t::beats(6));
    EXPECT_EQ(stored->clip.audio.offset, 0);
    // The note and the frames dropped pass through unchanged.
    EXPECT_EQ(stored->message, take.file.note);
    EXPECT_EQ(stored->frames_dropped, 7u);

    // The same file again, as after a crash before its files were removed.
    const std::size_t objects = fixture.files_in(fixture.store.root() / "chunks") +
                                fixture.files_in(fixture.store.root() / "chunk-lists");
    // The same bytes are written back as a crash before removal would leave them; storing again
    // must give the same recording and add no chunk or chunk list.
    std::ofstream(take.file.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto again = read_take_into_store(take, fixture.store, fixture.song, std::nullopt);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->clip.audio.recording, stored->clip.audio.recording);
    EXPECT_EQ(fixture.files_in(fixture.store.root() / "chunks") +
                  fixture.files_in(fixture.store.root() / "chunk-lists"),
              objects);
}

TEST(ReadTakeIntoStore, SkipsTheCountInTheDelayAndTheInputLatency) {
    struct Case {
        double count_in;
        std::optional<double> extra_delay;
        std::optional<double> input_latency;
        std::int64_t offset;
        units::Rational length;  // beats at 120 per minute of the 3 s take
    };
    // The skip is max(count-in, 0) + delay + latency. A 2 s count-in is 96000 frames, leaving 1 s
    // or 2 beats. 1 + 0.25 + 0.25 = 1.5 s is 72000 frames, leaving 3 beats. 0 + 0.5 s is 24000
    // frames, leaving 5 beats. Skipping nothing leaves all 6.
    const Case cases[] = {
        {2.0, std::nullopt, std::nullopt, 96000, t::beats(2)},
        {1.0, 0.25, 0.25, 72000, t::beats(3)},
        {-1.0, std::nullopt, 0.5, 24000, t::beats(5)},  // a negative count-in counts as none
        {0.0, std::nullopt, std::nullopt, 0, t::beats(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count_in);
        TakeFixture fixture;
        auto take = fixture.write_take(3 * 48000);
        take.count_in_seconds = c.count_in;
        take.input_latency = c.input_latency;
        const auto stored = read_take_into_store(take, fixture.store, fixture.song, c.extra_delay);
        ASSERT_TRUE(stored) << stored.error();
        EXPECT_EQ(stored->clip.audio.offset, c.offset);
        EXPECT_EQ(stored->clip.length, c.length);
        EXPECT_EQ(stored->clip.start, t::beats(0));
    }
}

TEST(ReadTakeIntoStore, EndsATakeRecordedAcrossTheLoopEndAtIt) {
    for (const bool looping : {true, false}) {
        TakeFixture fixture;
        fixture.song.loop_enabled = looping;
        fixture.song.loop_range = model::LoopRangeRecord{t::beats(0), t::beats(5, 2)};
        // Starting at beat 1 with the loop ending at 5/2, a looping take is cut to 5/2 − 1 = 3/2
        // beats; without the loop it keeps all 6.
        const auto stored =
            read_take_into_store(fixture.write_take(3 * 48000, 48000, t::beats(1)), fixture.store, fixture.song, {});
        ASSERT_TRUE(stored) << stored.error();
        EXPECT_EQ(stored->clip.length, looping ? t::beats(3, 2) : t::beats(6));
    }
}

TEST(ReadTakeIntoStore, CountsOnlyTheAudioClipsOfItsTrackInItsName) {
    TakeFixture fixture;
    auto& song = fixture.song;
    // Two audio clips and one notes clip on track E; the clip on B is not counted.
    song.clips.emplace(t::id(50), t::clip(t::id(50), t::track_e, t::audio, t::beats(20), t::beats(1)));
    song.clips.emplace(t::id(51), t::clip(t::id(51), t::track_e, t::audio, t::beats(22), t::beats(1)));
    song.clips.emplace(t::id(52), t::clip(t::id(52), t::track_e, t::notes, t::beats(24), t::beats(1)));
    // Two audio clips already on track E make this "Take 3"; the notes clip does not count, and
    // 4800 frames are 0.1 s.
    const auto stored = read_take_into_store(fixture.write_take(4800), fixture.store, song, std::nullopt);
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored->clip.name, "Take 3");
}

TEST(ReadTakeIntoStore, KeepsTheTakeFilesWhenTheStoreRefusesIt) {
    TakeFixture fixture;
    const auto take = fixture.write_take(4800);
    // A file where the chunks folder belongs makes every chunk write fail.
    const fs::path chunks = fixture.store.root() / "chunks";
    // With a plain file named chunks, every chunk write fails, which drives the store's failure
    // path.
    fs::remove_all(chunks);
    std::ofstream(chunks) << "in the way";

    const auto refused = read_take_into_store(take, fixture.store, fixture.song, std::nullopt);
    ASSERT_FALSE(refused);
    // The store's own description sits between a fixed prefix and the text naming the kept file.
    EXPECT_TRUE(refused.error().starts_with("the take could not be stored: ")) << refused.error();
    EXPECT_TRUE(refused.error().ends_with("; it is kept as " + take.file.path.string())) << refused.error();
    EXPECT_TRUE(fs::exists(take.file.path));
    EXPECT_TRUE(fs::exists(record_path(take.file.path)));

    // Once the store works again, the kept files are stored.
    fs::remove(chunks);
    // Once chunks is a folder again, the same take stores from its kept files.
    fs::create_directory(chunks);
    EXPECT_TRUE(read_take_into_store(take, fixture.store, fixture.song, std::nullopt));
}

TEST(ReadTakeIntoStore, RefusesTakesThatCannotBecomeClips) {
    // Nothing recorded: both files go; a writer's message says why.
    for (const std::optional<std::string>& note : {std::optional<std::string>{}, std::optional<std::string>{"the take could not be written: No space left on device"}}) {
        TakeFixture fixture;
        // Zero frames: both files are removed before the WAV file is ever opened.
        auto take = fixture.write_take(0);
        take.file.note = note;
        const auto refused = read_take_into_store(take, fixture.store, fixture.song, std::nullopt);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), note.value_or("nothing was recorded"));
        EXPECT_FALSE(fs::exists(take.file.path));
        EXPECT_FALSE(fs::exists(record_path(take.file.path)));
    }
    {
        TakeFixture fixture;
        auto take = fixture.write_take(4800);
        // The rate is checked first and, unlike zero frames, leaves both files in place.
        take.file.rate = 0;
        const auto refused = read_take_into_store(take, fixture.store, fixture.song, std::nullopt);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "the take has no usable rate");
        EXPECT_TRUE(fs::exists(take.file.path));
        EXPECT_TRUE(fs::exists(record_path(take.file.path)));
    }
    {
        TakeFixture fixture;
        auto take = fixture.write_take(4800);
        // With the WAV file gone, open fails; the message carries the system's text for that
        // error, and the record stays.
        fs::remove(take.file.path);
        const auto refused = read_take_into_store(take, fixture.store, fixture.song, std::nullopt);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "the take could not be read back: No such file or directory; it is kept as " +
                                       take.file.path.string());
        EXPECT_TRUE(fs::exists(record_path(take.file.path)));
    }
    {
        // 0.1 s recorded after a count-in of 0.1 s: stored, but no clip.
        TakeFixture fixture;
        auto take = fixture.write_take(4800);
        // 4800 frames at 48000 are 0.1 s, all of it skipped by the count-in. Placing fails only
        // after the file was stored and removed, so the WAV file is gone though no clip is made.
        take.count_in_seconds = 0.1;
        const auto refused = read_take_into_store(take, fixture.store, fixture.song, std::nullopt);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "Take 1 is shorter than the latency");
        EXPECT_FALSE(fs::exists(take.file.path));
    }
}

}  // namespace take_store_test
}  // namespace morvalet::takes
