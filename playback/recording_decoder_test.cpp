/*
 * Exercises the recording decoder against a real store in a temporary folder. Audio made by ffmpeg
 * is written to the store and decoded through run_recording_decoder on the test's own thread, so
 * its one message can be read back at once. The fixture's process list, overview list and channel
 * are shared by every decode in a test, so overviews pile up until taken. Cases cover trimming to
 * two channels, peak counts, the analysis cache (written, read back, or unwritable), one-line
 * failures, an ended feeder and a thread that cannot start.
 */
#include "playback/recording_decoder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "formats/audio/decode_error.hpp"
#include "processes/process_list.hpp"
#include "storage/store.hpp"

namespace morvalet::feeder {
namespace {

namespace fs = std::filesystem;

class RecordingDecoder : public ::testing::Test {
protected:
    // The sender goes into every job, while the receiver stays here: decodes can be checked right
    // away, and a test can drop the receiver to stand for an ended feeder.
    RecordingDecoder() {
        auto [sender, receiver] = ring::make_channel<FeederMessage>();
        sender_ = std::move(sender);
        receiver_ = std::move(receiver);
    }

    // The store sits in a subfolder, so ffmpeg's files stay beside it and a test can remove the
    // store alone.
    fs::path root() const { return folder_.path() / "objects"; }

    // An audio file made by ffmpeg from a lavfi source, kept in the store.
    units::ContentHash stored_audio(const std::string& source, int channels, const std::string& extension) {
        const fs::path file = folder_.path() / ("made." + extension);
        // The echo prints only when ffmpeg succeeds, so the expected output doubles as its exit
        // check. The path is single-quoted for the shell.
        const std::string command = "ffmpeg -v error -y -f lavfi -i \"" + source + "\" -ac " +
                                    std::to_string(channels) + " '" + file.native() + "' && echo made";
        EXPECT_EQ(base::testing::command_output(command), "made\n") << command;
        std::ifstream in(file, std::ios::binary);
        return stored(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    units::ContentHash stored(const std::vector<std::uint8_t>& bytes) {
        auto store = store::Store::open(root());
        EXPECT_TRUE(store.has_value());
        // value() aborts the test if the write fails. The returned hash is what later decodes ask
        // for.
        return store->write_bytes(bytes).value();
    }

    DecoderJob job_for(const units::ContentHash& recording) {
        // Aggregate order: shared process list, store folder, recording, a copy of the sender, the
        // overview list.
        return DecoderJob{processes_, root(), recording, sender_, overviews_};
    }
    FeederMessage decode(const units::ContentHash& recording) {
        run_recording_decoder(job_for(recording));
        auto received = receiver_.try_receive();
        EXPECT_TRUE(received.has_value());
        // This check also takes a stray second message, so it cannot pass for the next decode's
        // result.
        EXPECT_EQ(receiver_.try_receive().has_value(), false) << "one message per decode";
        // Stop is only a placeholder, so a missing message, already reported above, still gives
        // the caller a value.
        return received ? std::move(*received) : FeederMessage{message::Stop{}};
    }
    std::string failure_of(const units::ContentHash& recording) {
        auto received = decode(recording);
        auto* failed = std::get_if<message::RecordingFailed>(&received);
        // A successful decode yields this text, which then fails the caller's comparison with a
        // readable value.
        if (failed == nullptr) return "(no failure)";
        EXPECT_EQ(failed->recording, recording);
        return failed->failure;
    }
    std::string cache_text(const units::ContentHash& recording) const {
        std::ifstream in(analysis::record_path(root(), recording), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    base::testing::TemporaryFolder folder_;
    std::shared_ptr<processes::ProcessList> processes_ = std::make_shared<processes::ProcessList>();
    SharedListHandle<RecordingOverview> overviews_ = std::make_shared<SharedList<RecordingOverview>>();
    FeederSender sender_;
    ring::Receiver<FeederMessage> receiver_;
};

TEST_F(RecordingDecoder, DecodesAtMostTwoChannelsWithPeaksAndAnalysis) {
    // Clicks every quarter second are sharply peaked; a held tone is not.
    const std::string clicks = "aevalsrc='if(lt(mod(t,0.25),0.005),0.8*sin(2*PI*3000*t),0)':s=48000:d=2";
    const std::string tone = "sine=frequency=440:sample_rate=44100:duration=1";
    struct Case {
        std::string source;
        int channels;
        std::string extension;
        std::size_t kept;
        std::size_t frames;
        std::uint32_t rate;
        bool rhythmic;
    };
    // The six-channel FLAC must come back as two. The clicks give 2 s × 48000 = 96000 frames.
    for (const Case& c : {Case{clicks, 2, "wav", 2, 2 * 48000, 48000, true},
                          Case{tone, 6, "flac", 2, 44100, 44100, false},
                          Case{tone, 1, "wav", 1, 44100, 44100, false}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels of " + c.source);
        const auto hash = stored_audio(c.source, c.channels, c.extension);
        auto received = decode(hash);
        auto* decoded = std::get_if<message::RecordingDecoded>(&received);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->recording, hash);
        ASSERT_TRUE(decoded->audio);
        const devices::SampleData& audio = *decoded->audio;
        EXPECT_EQ(audio.format, devices::SampleFormat::float32);
        ASSERT_EQ(audio.float_channels.size(), c.kept);
        EXPECT_EQ(audio.frames, c.frames);
        EXPECT_EQ(audio.rate, c.rate);
        for (const auto& channel : audio.float_channels) EXPECT_EQ(channel.size(), c.frames);

        const auto overviews = overviews_->take();
        ASSERT_EQ(overviews.size(), 1u);
        EXPECT_EQ(overviews[0].recording, hash);
        // One pair per 1/200 second (220 frames at 44100 Hz), the last one short.
        const std::size_t step = c.rate / 200;
        // Rounded up: 44100 frames in steps of 220 give 200 full pairs plus one of 100 frames, so
        // 201. 96000 frames in steps of 240 give exactly 400.
        EXPECT_EQ(overviews[0].waveform.peaks.size(), (c.frames + step - 1) / step);
        EXPECT_EQ(overviews[0].analysis.rhythmic, c.rhythmic);
        EXPECT_EQ(decoded->rhythmic, c.rhythmic);
        // Nothing was kept before this decode, so this record was worked out and written.
        EXPECT_EQ(analysis::read_record(root(), hash), overviews[0].analysis) << "kept in the store";
    }
}

TEST_F(RecordingDecoder, KeepsTheAnalysisOfChannelsThatMakeNoRecording) {
    struct Case {
        std::vector<std::vector<float>> channels;
        std::string failure;
    };
    // finish_decoding keeps the analysis only when the store folder exists, and nothing has made
    // it yet here.
    fs::create_directories(root());
    std::uint8_t n = 0;
    for (Case& c : std::vector<Case>{{{}, "it has no channels"},
                                               {{{0.5f, 0.25f, 0.0f}, {0.5f, 0.25f}}, "its channels are of different lengths"}}) {
        units::ContentHash hash{};
        // Distinct made-up hashes keep the two cases' records apart. No recording is stored under
        // them.
        hash.bytes[0] = ++n;
        // Analysis runs before the layout check, so each case must leave a record even though its
        // channels fail: no channels at all, then lengths 3 and 2.
        auto finished = finish_decoding(root(), hash, decode::DecodedAudio{std::move(c.channels), 48000});
        ASSERT_FALSE(finished);
        EXPECT_EQ(finished.error(), c.failure);
        EXPECT_TRUE(analysis::read_record(root(), hash)) << c.failure;
    }
}

TEST_F(RecordingDecoder, ASecondDecodeReadsTheKeptAnalysis) {
    const auto hash = stored_audio("sine=frequency=440:sample_rate=48000:duration=1", 2, "wav");
    ASSERT_TRUE(std::holds_alternative<message::RecordingDecoded>(decode(hash)));
    // Values the analysis of this tone would never give.
    const analysis::Record planted{.version = 1, .seconds = 99.0, .tempo = {}, .key = {}, .rhythmic = true};
    // Overwrites what the first decode kept. The second decode must return it rather than work out
    // a new one.
    ASSERT_TRUE(analysis::write_record(root(), hash, planted));
    const std::string kept = cache_text(hash);

    auto received = decode(hash);
    auto* decoded = std::get_if<message::RecordingDecoded>(&received);
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(decoded->rhythmic);
    EXPECT_EQ(overviews_->take().back().analysis, planted);
    // Identical bytes show the record was read, not written again.
    EXPECT_EQ(cache_text(hash), kept);
}

TEST_F(RecordingDecoder, DecodesWhenTheAnalysisCannotBeKept) {
    const auto hash = stored_audio("sine=frequency=440:sample_rate=48000:duration=1", 1, "wav");
    // A plain file holds the name where the cache folder is expected, so keeping fails.
    // analysis_of ignores that failure and the decode succeeds.
    std::ofstream(root() / "analysis") << "in the way of the cache folder";
    EXPECT_TRUE(std::holds_alternative<message::RecordingDecoded>(decode(hash)));
}

TEST_F(RecordingDecoder, ReportsWhatWentWrongInOneLine) {
    const auto hash = stored_audio("sine=frequency=440:sample_rate=48000:duration=6", 2, "wav");
    auto store = store::Store::open(root()).value();
    const units::ContentHash lost = store.read_chunk_list(hash).value().chunks.back().hash;
    // The store still lists the chunk but its bytes are gone, which gives the reading failure
    // quoted below.
    fs::remove(store.chunk_path(lost));
    EXPECT_EQ(failure_of(hash), "reading it: Corrupted { file: ContentHash(" + units::content_hash_to_hex(hash) +
                                    "), corruption: ChunkMissing(ContentHash(" + units::content_hash_to_hex(lost) +
                                    ")) }");

    const auto text = stored(std::vector<std::uint8_t>(4096, 'x'));
    // Not audio, so the failure comes from decoding. rfind at position 0 tests only that the text
    // starts with the prefix.
    EXPECT_EQ(failure_of(text).rfind("decoding it: ", 0), 0u) << failure_of(text);

    // With the store gone, the decoder must report it and must not make the folder again while
    // keeping the analysis. The shell check confirms the folder stays absent.
    fs::remove_all(root());
    EXPECT_EQ(failure_of(hash), "the store: its folder is gone");
    EXPECT_EQ(base::testing::command_output("test ! -e '" + root().native() + "' && echo absent"), "absent\n");
    EXPECT_TRUE(overviews_->take().empty()) << "failures leave no overview";
}

TEST_F(RecordingDecoder, DropsItsResultWhenTheFeederHasEnded) {
    const auto hash = stored_audio("sine=frequency=440:sample_rate=48000:duration=1", 1, "wav");
    // Replacing the receiver drops the original, so the decoder's send reaches no one.
    receiver_ = ring::Receiver<FeederMessage>{};
    auto process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-decoding-recording", {}},
                                                        processes::ProcessFlags{});
    recording_decoder_main(job_for(hash), process);
    EXPECT_TRUE(process->ended());
    EXPECT_FALSE(process->outcome());
}

TEST_F(RecordingDecoder, ItsProcessIsNeverShownAndAThreadThatCannotStartIsReported) {
    const auto hash = stored_audio("sine=frequency=440:sample_rate=48000:duration=1", 1, "wav");
    std::function<void()> body;
    // The starter keeps the body instead of running it and reports success, so the test decides
    // when the thread's work happens.
    spawn_recording_decoder(job_for(hash), [&](std::string_view name, std::function<void()> given) {
        EXPECT_EQ(name, "recording decoder");
        body = std::move(given);
        return true;
    });
    EXPECT_TRUE(processes_->rows().empty()) << "while it runs";
    ASSERT_TRUE(body);
    body();
    EXPECT_TRUE(std::holds_alternative<message::RecordingDecoded>(receiver_.try_receive().value()));
    EXPECT_TRUE(processes_->rows().empty());

    // The refused body is dropped. The sender and hash kept aside before the start still carry the
    // failure.
    spawn_recording_decoder(job_for(hash), [](std::string_view, std::function<void()>) { return false; });
    auto received = receiver_.try_receive();
    ASSERT_TRUE(received);
    auto* failed = std::get_if<message::RecordingFailed>(&*received);
    ASSERT_NE(failed, nullptr);
    // The fixed prefix joined to the thread failure reason, expected here to be the message of
    // resource_unavailable_try_again.
    EXPECT_EQ(failed->failure, "no thread to run it on: " + std::make_error_code(std::errc::resource_unavailable_try_again).message());
    EXPECT_TRUE(processes_->rows().empty());
}

}  // namespace
}  // namespace morvalet::feeder
