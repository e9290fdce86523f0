/*
 * Exercises the take writer against real files. Each test fills a fresh capture ring from another
 * thread and polls frames_written or take_peaks until the writer catches up, then finishes the
 * take and reads the WAV bytes back. The cases cover a second of stereo and its peaks, peak blocks
 * starting from zero, unique naming and the data limit. They also cover refused project text,
 * start and finish through a fake input device, and a process killed mid-take, run by forking and
 * re-executing this same test binary.
 */
#include "playback/take_writer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/command_output_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "hardware/fake_audio_devices.hpp"
#include "playback/audio_input.hpp"
#include "playback/audio_output.hpp"

namespace morvalet::takes {
namespace take_writer_test {

using namespace std::chrono_literals;

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a 32-bit field in machine order; in the WAV header, offset 4 holds the RIFF size (data +
// 36) and offset 40 the data size.
std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Project, track, start, rate and channels, in the order start_take builds its record, so the two
// can be compared.
const TakeRecord stereo_record{"song", {1, 4}, {2, 1}, 48000, 2};

// Frame f of the test signal: left rises from 0 to nearly 1 every 240
// frames, right holds `right`.
float left_of(std::size_t f) { return static_cast<float>(f % 240) / 240.0f; }

// Pushes `frames` frames into the capture ring from a thread of its own,
// in chunks of 480, as the input stream would.
void capture_from_a_thread(capture::Producer& producer, std::size_t frames, float right) {
    // Joined before returning, so every chunk is pushed when the caller goes on; each 480-frame
    // chunk is two 240-frame peak blocks, and left_of restarts every 240 frames, so each block
    // spans one full rise.
    std::thread([&producer, frames, right] {
        std::vector<float> left(480), other(480, right);
        for (std::size_t done = 0; done < frames; done += 480) {
            for (std::size_t i = 0; i < 480; ++i) left[i] = left_of(done + i);
            const std::span<const float> channels[] = {left, other};
            capture::push_input_chunk(producer, channels);
        }
    }).join();
}

// A take around a writer made by `create_take`, with no input stream.
Take take_of(TakeWriter writer, const TakeRecord& record) {
    // Dropped-at-start and count-in are 0, and the default input has no stream, so no latency is
    // reported.
    return Take{std::move(writer), record, audio::AudioInput{}, 0, 0.0};
}

bool eventually(auto done) { return base::testing::eventually(done, 10ms); }

TEST(TakeWriter, WritesOneSecondOfStereoWithItsPeaks) {
    base::testing::TemporaryFolder folder;
    // The test pushes 48000 frames, one second at 48000 Hz.
    auto [producer, consumer] = hardware::new_input_buffer(96000, 2);
    auto writer = create_take(folder / "takes", stereo_record, std::move(consumer));
    ASSERT_TRUE(writer) << writer.error().text;
    capture_from_a_thread(producer, 48000, -0.5f);
    ASSERT_TRUE(eventually([&] { return frames_written(*writer) == 48000; }));
    const auto path = writer->path;
    // The writer's shared parts outlive the take, so its peaks can still be read.
    auto finished = finish_take(take_of(*writer, stereo_record));
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_EQ(finished->file.frames, 48000u);
    EXPECT_FALSE(finished->file.note);
    EXPECT_FALSE(finished->input_latency);
    EXPECT_TRUE(finished->input.capture) << "the capture end comes back";

    const std::string bytes = read_bytes(path);
    // 48000 frames * 2 channels * 4 bytes = 384000 data bytes after the 44-byte header, and a RIFF
    // size of 384000 + 36.
    ASSERT_EQ(bytes.size(), 44u + 384000u);
    EXPECT_EQ(u32_at(bytes, 4), 384036u);
    EXPECT_EQ(u32_at(bytes, 40), 384000u);
    // ffprobe must read the file as 32-bit little-endian float PCM of 48000 frames.
    EXPECT_EQ(base::testing::command_output("ffprobe -v error -count_packets -show_entries "
                                            "stream=codec_name,sample_rate,channels,duration_ts -of default=nw=1 '" +
                                            path.string() + "'"),
              "codec_name=pcm_f32le\nsample_rate=48000\nchannels=2\nduration_ts=48000\n");

    const auto peaks = take_peaks(*writer, 0);
    // 48000 frames in blocks of 240 give 200 peaks, each from -0.5 on the right channel to 239/240
    // on the left.
    ASSERT_EQ(peaks.size(), 200u);
    for (const Peak& peak : peaks) EXPECT_EQ(peak, (Peak{-0.5f, left_of(239)}));
    // From index 198 only the last two remain; past the end nothing does.
    EXPECT_EQ(take_peaks(*writer, 198).size(), 2u);
    EXPECT_TRUE(take_peaks(*writer, 500).empty());
    EXPECT_EQ(read_bytes(record_path(path)), write_take_record(stereo_record));
}

TEST(TakeWriter, PeaksOfSilenceAndOfAPositiveSignalStartFromZero) {
    // A mono chunk of 2400 frames makes ten 240-frame blocks; silence gives {0, 0} and 0.5 gives
    // {0, 0.5}, so each low includes 0.
    for (float level : {0.0f, 0.5f}) {
        base::testing::TemporaryFolder folder;
        auto [producer, consumer] = hardware::new_input_buffer(4800, 1);
        const TakeRecord mono{"song", {1, 4}, {0, 1}, 48000, 1};
        auto writer = create_take(folder.path(), mono, std::move(consumer));
        ASSERT_TRUE(writer);
        std::thread([&producer = producer, level] {
            const std::vector<float> samples(2400, level);
            const std::span<const float> channels[] = {samples};
            capture::push_input_chunk(producer, channels);
        }).join();
        ASSERT_TRUE(eventually([&] { return frames_written(*writer) == 2400; }));
        ASSERT_TRUE(eventually([&] { return take_peaks(*writer, 0).size() == 10; }));
        for (const Peak& peak : take_peaks(*writer, 0)) EXPECT_EQ(peak, (Peak{0.0f, level}));
        ASSERT_TRUE(finish_take(take_of(std::move(*writer), mono)));
    }
}

TEST(TakeWriter, NamesATakeOfTheSameMillisecondWithACounterAndTouchesNothingThere) {
    base::testing::TemporaryFolder folder;
    // Something of the person's already has the third name.
    { std::ofstream(folder / "song-1234-2.wav") << "keep me"; }
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        auto [producer, consumer] = hardware::new_input_buffer(100, 2);
        // A fixed millisecond makes all three takes compete for the same name.
        auto writer = create_take(folder.path(), stereo_record, std::move(consumer), {.milliseconds = 1234});
        ASSERT_TRUE(writer) << writer.error().text;
        names.push_back(writer->path.filename().string());
        auto finished = finish_take(take_of(std::move(*writer), stereo_record));
        ASSERT_TRUE(finished);
        // Each take finishes at once, with no frames pushed.
        EXPECT_EQ(finished->file.frames, 0u);
    }
    // The counter skips the name already taken, and the file there keeps its bytes.
    EXPECT_EQ(names, (std::vector<std::string>{"song-1234.wav", "song-1234-1.wav", "song-1234-3.wav"}));
    EXPECT_EQ(read_bytes(folder / "song-1234-2.wav"), "keep me");
    // Finished at once: a whole WAV file of no samples.
    const std::string empty = read_bytes(folder / "song-1234.wav");
    // An empty take still has a complete header: RIFF size 36, data size 0.
    ASSERT_EQ(empty.size(), 44u);
    EXPECT_EQ(u32_at(empty, 4), 36u);
    EXPECT_EQ(u32_at(empty, 40), 0u);
    // The record sits beside each WAV file under the same stem.
    EXPECT_TRUE(std::filesystem::exists(folder / "song-1234-1.json"));
}

TEST(TakeWriter, StopsWritingAtTheLimitWithWholeFrames) {
    base::testing::TemporaryFolder folder;
    auto [producer, consumer] = hardware::new_input_buffer(4800, 2);
    // 1004 bytes hold 250 stereo samples as whole frames: 1000 bytes, 125 frames, with 4 bytes
    // left unused.
    auto writer = create_take(folder.path(), stereo_record, std::move(consumer), {.data_limit = 1004});
    ASSERT_TRUE(writer);
    capture_from_a_thread(producer, 960, 0.25f);
    // 960 frames make four peak blocks, though only 125 frames reach the file.
    ASSERT_TRUE(eventually([&] { return take_peaks(*writer, 0).size() == 4; })) << "peaks go on past the limit";
    const auto path = writer->path;
    auto finished = finish_take(take_of(std::move(*writer), stereo_record));
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->file.note, "the take is as long as a WAV file can be");
    EXPECT_EQ(finished->file.frames, 125u);
    const std::string bytes = read_bytes(path);
    ASSERT_EQ(bytes.size(), 44u + 1000u);
    EXPECT_EQ(u32_at(bytes, 40), 1000u);
    EXPECT_EQ(u32_at(bytes, 4), 1036u);
}

TEST(TakeWriter, RefusesAProjectTextThatIsNoFileName) {
    base::testing::TemporaryFolder folder;
    // Empty text, a slash, two forms of leading dot and an embedded NUL each fail the name check.
    for (std::string project : {std::string(), std::string("a/b"), std::string(".hidden"), std::string("..x"),
                                std::string("a\0b", 3)}) {
        auto [producer, consumer] = hardware::new_input_buffer(100, 2);
        TakeRecord record = stereo_record;
        record.project = project;
        auto writer = create_take(folder / "takes", record, std::move(consumer));
        ASSERT_FALSE(writer) << project;
        EXPECT_EQ(writer.error().text,
                  "the take has nowhere to be written: the project's name cannot be part of a file name");
        EXPECT_TRUE(writer.error().capture) << "the capture end comes back";
    }
    // The check comes before any folder is made, so nothing appears on disk.
    EXPECT_FALSE(std::filesystem::exists(folder / "takes"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(Takes, StartAndFinishOnAnInputOfTheDeviceTable) {
    auto devices = std::make_shared<hardware::FakeAudioDevices>();
    devices->devices = {{{"default", "Default Audio Device"}, 2, true}};
    auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
    audio::Playback playback(feeder::FeederHandle(std::move(sender), feeder::Mailboxes{}, std::thread()), devices);
    ASSERT_TRUE(audio::open_output(playback));
    ASSERT_TRUE(audio::arm_input(playback, {true, {1, 4}}, nullptr, std::nullopt).empty());
    auto& stream = *devices->open_input_stream();
    // 5000000 ns should come back from finish_take as 0.005 s.
    stream.status->latency_ns = 5'000'000;
    const std::vector<float> before(100, 0.75f);
    const std::span<const float> old_chunk[] = {before, before};
    stream.capture_chunk(old_chunk);  // not captured: no take runs

    base::testing::TemporaryFolder folder;
    audio::AudioInput input = std::move(*playback.input);
    playback.input.reset();
    // The count-in of 0.5 s must reach the finished take unchanged.
    auto take = start_take(std::move(input), folder.path(), "song", {1, 4}, {2, 1}, 0.5);
    ASSERT_TRUE(take) << take.error().text;
    EXPECT_TRUE(take->input.capturing->load());
    EXPECT_EQ(take->record, stereo_record);
    // The first take holds the capture end, so a second start on this input fails and hands the
    // input back, which goes back into the take.
    auto again = start_take(std::move(take->input), folder.path(), "song", {1, 4}, {2, 1}, 0.0);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().text, "a take is already being recorded from this input");
    take->input = std::move(again.error().input);

    const std::vector<float> samples(480, 0.5f);
    const std::span<const float> chunk[] = {samples, samples};
    // Ten chunks of 480 frames: 4800 frames in all.
    for (int i = 0; i < 10; ++i) stream.capture_chunk(chunk);
    ASSERT_TRUE(eventually([&] { return frames_written(take->writer) == 4800; }));
    auto finished = finish_take(std::move(*take));
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_EQ(finished->file.frames, 4800u);
    EXPECT_EQ(finished->input_latency, 0.005);
    EXPECT_EQ(finished->count_in_seconds, 0.5);
    EXPECT_EQ(finished->frames_dropped, 0u);
    EXPECT_FALSE(finished->input.capturing->load());
    ASSERT_TRUE(finished->input.capture);
    // A chunk after finishing is not captured, since capturing was turned off.
    stream.capture_chunk(chunk);
    std::vector<float> captured;
    EXPECT_EQ(capture::copy_input(*finished->input.capture, captured), 0u) << "capturing stopped";
}

// Run as a child of the next test: records until killed.
TEST(TakeChild, RecordsUntilKilled) {
    const char* folder = std::getenv("MORVALET_TAKE_CHILD_FOLDER");
    // Skipped in a normal run; only the fork in SurvivesAKill sets this variable.
    if (!folder) GTEST_SKIP() << "run by TakeWriter.SurvivesAKill";
    auto [producer, consumer] = hardware::new_input_buffer(96000, 2);
    auto writer = create_take(folder, stereo_record, std::move(consumer));
    ASSERT_TRUE(writer);
    capture_from_a_thread(producer, 48000, -0.5f);
    // The frame count runs ahead of the file: 384000 bytes fill 46 buffers of 8192, leaving 7168
    // bytes buffered until the once-a-second sync.
    ASSERT_TRUE(eventually([&] { return frames_written(*writer) == 48000; }));
    // Until the writer's next sync has flushed its buffer, then tell the parent.
    ASSERT_TRUE(eventually([&] { return std::filesystem::file_size(writer->path) == 44u + 384000u; }));
    std::ofstream(std::filesystem::path(folder) / "ready") << "ready";
    // Keeps the process alive, so the parent's SIGKILL, not a finish, ends the take.
    std::this_thread::sleep_for(60s);
}

TEST(TakeWriter, SurvivesAKill) {
    base::testing::TemporaryFolder folder;
    // The child re-executes this binary filtered to TakeChild.RecordsUntilKilled, so the writer
    // runs in a process that can be killed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child the folder goes through the environment, and _exit(127) ends it if exec fails.
    if (child == 0) {
        ::setenv("MORVALET_TAKE_CHILD_FOLDER", folder.path().c_str(), 1);
        // The child's own report would only clutter this one.
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
        ::execl("/proc/self/exe", "take child", "--gtest_filter=TakeChild.RecordsUntilKilled", nullptr);
        ::_exit(127);
    }
    // The child is killed whether or not it got ready, so none is left running; the assertion
    // waits until it is reaped.
    const bool ready = eventually([&] { return std::filesystem::exists(folder / "ready"); });
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(ready);
    // Removing the marker leaves only the take's own files in the folder.
    std::filesystem::remove(folder / "ready");

    std::filesystem::path wav;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".wav") wav = entry.path();
    ASSERT_FALSE(wav.empty());
    const std::string bytes = read_bytes(wav);
    // All samples reached the disk, but the header still holds the sizes written at creation, 36
    // and 0.
    ASSERT_EQ(bytes.size(), 44u + 384000u);
    EXPECT_EQ(u32_at(bytes, 4), 36u);
    EXPECT_EQ(u32_at(bytes, 40), 0u);
    EXPECT_TRUE(std::filesystem::exists(record_path(wav)));

    // find_unsaved_takes reports 48000 frames and leaves a data size of 384000 with the sample
    // bytes unchanged.
    const auto found = find_unsaved_takes(folder.path(), "song");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].frames, 48000u);
    const std::string repaired = read_bytes(wav);
    EXPECT_EQ(u32_at(repaired, 40), 384000u);
    EXPECT_EQ(repaired.substr(44), bytes.substr(44));
}

}  // namespace
}  // namespace morvalet::takes
