/*
 * Tests decode_audio and probe_audio against files made at run time by ffmpeg and opusenc from a
 * known signal, against hand-built WAV files and edited FLAC and Ogg Opus headers, and against one
 * checked-in FLAC file. Files made by the Decoding fixture live in a suite-wide temporary folder
 * and are reused by name, so tests share them. Lossless cases are checked sample by sample against
 * expected_sample, and lossy ones by length and RMS level. Other tests pin error kinds and texts,
 * memory bounds and the declared-length limit, plus describe, sample_limit and
 * equal_length_channels.
 */
#include "formats/audio/decode.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "base/temporary_folder_for_tests.hpp"
#include "formats/audio/channel_growth.hpp"

namespace morvalet::decode {

// Lets gtest print a DecodeError in a failed comparison as its describe text.
void PrintTo(const DecodeError& error, std::ostream* out) { *out << describe(error); }

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = DecodeError::Kind;

// A file that cannot be opened reads as no bytes.
Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Close-on-exec, so the shell commands the tests run inherit none of these descriptors; whatever
// open returns, -1 included, is handed to UniqueFd.
base::UniqueFd open_file(const std::filesystem::path& path) {
    return base::UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

// The test signal: a 441 Hz sine at half scale on the left and quarter scale
// on the right, one second long.
double expected_sample(std::size_t channel, std::size_t frame, std::uint32_t rate) {
    // At 44100 Hz, frame 25 is a quarter of a 441 Hz cycle, so the left sample there is 0.5 ×
    // sin(π/2) = 0.5 and the right one is 0.25.
    const double amplitude = channel == 0 ? 0.5 : 0.25;
    return amplitude * std::sin(2 * std::numbers::pi * 441.0 * static_cast<double>(frame) / rate);
}

// A sine of amplitude A gives A/√2, which the tests compare against; an empty vector gives NaN
// from 0/0.
double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Writes the low `bytes` bytes of `value`, low byte first; 0 writes nothing.
void put_le(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A PCM WAV file whose data chunk declares `declared_bytes` and holds `data`.
Bytes wav_file(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t declared_bytes,
               const Bytes& data) {
    Bytes out = {'R', 'I', 'F', 'F'};
    // 36 counts "WAVE", the 24-byte format chunk and the 8-byte data chunk header that come before
    // the samples.
    put_le(out, 36 + std::uint64_t(declared_bytes), 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(c);
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, channels, 2);
    put_le(out, rate, 4);
    // Byte rate, worked out in 64 bits: 2 channels at 44100 Hz and 16 bits give 176400.
    put_le(out, std::uint64_t(rate) * channels * bits / 8, 4);
    put_le(out, channels * bits / 8, 2);
    put_le(out, bits, 2);
    for (char c : std::string("data")) out.push_back(c);
    // The declared size and the held data are set apart, so a test can declare samples that are
    // not there.
    put_le(out, declared_bytes, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Files made by the system's ffmpeg from the test signal, once for the suite.
class Decoding : public ::testing::Test {
protected:
    // The folder is made once for the suite and removed with it, so every file `make` writes is
    // shared by all Decoding tests.
    static void SetUpTestSuite() { folder_ = new base::testing::TemporaryFolder; }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static std::filesystem::path make(const std::string& name, const std::string& options,
                                      std::uint32_t rate = 44100, int channels = 2) {
        const auto path = *folder_ / name;
        // A file already made is reused by name without a look at `options`, so one name must
        // always come with the same options.
        if (std::filesystem::exists(path)) return path;
        // These are the waves expected_sample gives: 0.5 on the left and 0.25 on the right, or
        // only the left one for mono.
        const std::string signal = channels == 2 ? "0.5*sin(2*PI*441*t)|0.25*sin(2*PI*441*t)" : "0.5*sin(2*PI*441*t)";
        const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'aevalsrc=" + signal +
                                    ":s=" + std::to_string(rate) + ":d=1' " + options + " '" + path.native() + "'";
        // EXPECT rather than ASSERT: a failed command still returns the path, and the caller then
        // reads whatever is there.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    static base::testing::TemporaryFolder* folder_;
};
base::testing::TemporaryFolder* Decoding::folder_ = nullptr;

TEST_F(Decoding, EveryFormatDecodesToThePlanarSignalAtItsRate) {
    struct Case {
        std::string file;
        std::string options;
        std::uint32_t rate;
        // Lossless formats keep every frame and every sample to within the
        // tolerance; lossy ones are judged by length and level.
        bool lossless;
        // One quantisation step of the stored format, such as 1/32768 for 16 bits, or a small
        // float margin for f32.
        double tolerance;
    };
    const Case cases[] = {
        {"s16.wav", "-c:a pcm_s16le", 44100, true, 1.0 / 32768},
        {"s24.wav", "-c:a pcm_s24le", 44100, true, 1.0 / 8388608},
        {"f32.wav", "-c:a pcm_f32le", 48000, true, 1e-7},
        {"u8.wav", "-c:a pcm_u8", 22050, true, 1.0 / 128},
        {"s16.flac", "-c:a flac -sample_fmt s16", 44100, true, 1.0 / 32768},
        {"s24.flac", "-c:a flac -sample_fmt s32", 96000, true, 1.0 / 8388608},
        {"alac.caf", "-c:a alac -sample_fmt s16p", 44100, true, 1.0 / 32768},
        {"pcm.caf", "-c:a pcm_s24be", 44100, true, 1.0 / 8388608},
        {"lame.mp3", "-c:a libmp3lame -b:a 192k", 44100, false, 0},
        {"vorbis.ogg", "-c:a libvorbis -q:a 6", 44100, false, 0},
        {"opus.opus", "-c:a libopus -b:a 128k", 48000, false, 0},
        {"aac.m4a", "-c:a aac -b:a 192k", 44100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The rate goes both to the generated signal and to -ar, so the file holds exactly one
        // second.
        const auto path = make(c.file, c.options + " -ar " + std::to_string(c.rate), c.rate);
        // The extension without its dot: "s16.wav" gives "wav".
        const std::string extension = path.extension().native().substr(1);
        auto audio = decode_audio(read_file(path), extension);
        ASSERT_TRUE(audio.has_value()) << describe(audio.error());
        EXPECT_EQ(audio->sample_rate, c.rate);
        ASSERT_EQ(audio->channels.size(), 2u);
        EXPECT_EQ(audio->channels[0].size(), audio->channels[1].size());
        const std::size_t length = audio->channels[0].size();
        if (c.lossless) {
            ASSERT_EQ(length, c.rate);
            // Only every seventh frame of each channel is compared.
            for (std::size_t ch = 0; ch < 2; ++ch)
                for (std::size_t i = 0; i < length; i += 7)
                    ASSERT_NEAR(audio->channels[ch][i], expected_sample(ch, i, c.rate), c.tolerance)
                        << "channel " << ch << " frame " << i;
        } else {
            // Ogg Opus is cut to exactly its stated length (pre-skip and
            // final granule); the other lossy formats to within a frame.
            if (c.file == "opus.opus") {
                EXPECT_EQ(length, 48000u);
            }
            // Allows up to 2048 frames either way of one second.
            EXPECT_NEAR(double(length), double(c.rate), 2048);
            // The expected levels are 0.5/√2 ≈ 0.354 on the left and 0.25/√2 ≈ 0.177 on the right.
            EXPECT_NEAR(rms(audio->channels[0]), 0.5 / std::sqrt(2.0), 0.02);
            EXPECT_NEAR(rms(audio->channels[1]), 0.25 / std::sqrt(2.0), 0.02);
        }
    }
}

TEST_F(Decoding, OggOpusIsChosenByContentWhateverTheExtension) {
    const Bytes opus = read_file(make("mono.opus", "-c:a libopus", 48000, 1));
    for (std::optional<std::string_view> extension : {std::optional<std::string_view>("mp3"),
                                                      std::optional<std::string_view>()}) {
        // A misleading extension and no extension both give the Opus decoding.
        auto audio = decode_audio(opus, extension);
        ASSERT_TRUE(audio.has_value()) << describe(audio.error());
        EXPECT_EQ(audio->sample_rate, 48000u);
        EXPECT_EQ(audio->channels.size(), 1u);
        EXPECT_EQ(audio->channels[0].size(), 48000u);
    }
    EXPECT_TRUE(is_ogg_opus(opus));
    // An Ogg file whose first packet is Vorbis starts with "OggS" but has no OpusHead.
    EXPECT_FALSE(is_ogg_opus(read_file(make("vorbis.ogg", "-c:a libvorbis"))));
}

TEST(OggOpusTest, LooksForOpusHeadOnlyInTheFirst512Bytes) {
    // Writes "OggS" at 0, and "OpusHead" at `at` when all 8 of its bytes fit in `size`.
    auto with_head_at = [](std::size_t at, std::size_t size) {
        Bytes b(size, 0);
        std::memcpy(b.data(), "OggS", 4);
        if (at + 8 <= size) std::memcpy(b.data() + at, "OpusHead", 8);
        return b;
    };
    EXPECT_TRUE(is_ogg_opus(with_head_at(28, 600)));
    EXPECT_TRUE(is_ogg_opus(with_head_at(504, 600)));   // ends at byte 512
    // 505 + 8 = 513, one byte past the window.
    EXPECT_FALSE(is_ogg_opus(with_head_at(505, 600)));  // crosses byte 512
    EXPECT_FALSE(is_ogg_opus(with_head_at(520, 600)));
    EXPECT_FALSE(is_ogg_opus(Bytes{'O', 'g', 'g', 'S', 'O', 'p', 'u'}));
    Bytes not_ogg = with_head_at(28, 100);
    not_ogg[0] = 'X';
    EXPECT_FALSE(is_ogg_opus(not_ogg));

    // Too short to be Ogg Opus, so the general layer is asked: it takes the
    // bytes for an Ogg page cut short.
    EXPECT_EQ(decode_audio(Bytes{'O', 'g', 'g', 'S', 0, 0, 0}, std::nullopt).error(),
              DecodeError::corrupt("End of file"));
}

// The Ogg page checksum, so that a test can change a header and keep its
// page valid.
void reseal_page(Bytes& file, std::size_t page_start, std::size_t page_size) {
    // The 4 checksum bytes at offset 22 are zeroed before the sum is taken over the whole page,
    // then the result is stored low byte first.
    std::memset(file.data() + page_start + 22, 0, 4);
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page_size; ++i) {
        crc ^= std::uint32_t(file[page_start + i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    put_le(file, 0, 0);
    for (int i = 0; i < 4; ++i) file[page_start + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Every offset where the four bytes "OggS" appear; the tests take these as page starts.
std::vector<std::size_t> page_starts(const Bytes& file) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 4 <= file.size(); ++i)
        if (std::memcmp(file.data() + i, "OggS", 4) == 0) starts.push_back(i);
    return starts;
}

TEST_F(Decoding, DamagedOggOpusHeadersAreReported) {
    const Bytes opus = read_file(make("mono.opus", "-c:a libopus", 48000, 1));
    const auto pages = page_starts(opus);
    ASSERT_GE(pages.size(), 3u);

    // Pages 0 and 1 hold the identification and comment headers, so cutting at page 2 leaves no
    // audio and gives Empty.
    const Bytes headers_only(opus.begin(), opus.begin() + static_cast<std::ptrdiff_t>(pages[2]));
    EXPECT_EQ(decode_audio(headers_only, "opus").error(), DecodeError::empty());

    Bytes no_channels = opus;
    // With one lacing value the first page's header is 27 + 1 bytes, so OpusHead starts at 28 and
    // its channel count is 9 bytes into it.
    const std::size_t head = 28;
    no_channels[head + 9] = 0;
    // Page 0 runs up to where page 1 starts; resealing it limits the damage to the header field
    // alone.
    reseal_page(no_channels, 0, pages[1]);
    EXPECT_EQ(decode_audio(no_channels, "opus").error(), DecodeError::corrupt("the stream has no channels"));

    // Only the OpusHead page is kept, and it is read with no extension hint.
    const Bytes head_only(opus.begin(), opus.begin() + static_cast<std::ptrdiff_t>(pages[1]));
    EXPECT_EQ(decode_audio(head_only, std::nullopt).error(),
              DecodeError::corrupt("invalid ogg stream: stream ends before OpusTags"));
}

// The last page's end only sizes the room made up front: a page that claims
// far more leaves the room bounded by the file's size, and one that claims
// less leaves the decoding to make more.
TEST_F(Decoding, TheLastOggOpusPageOnlySizesTheRoom) {
    const Bytes opus = read_file(make("opus.opus", "-c:a libopus -b:a 128k", 48000));
    const auto whole = decode_audio(opus, "opus");
    ASSERT_TRUE(whole.has_value());
    const std::size_t length = whole->channels[0].size();
    const std::size_t last_page = page_starts(opus).back();
    const std::uint64_t real_end = [&] {
        std::uint64_t g = 0;
        // The granule position: 8 bytes at offset 6 of the page header, low byte first, read here
        // from the high byte down.
        for (int i = 7; i >= 0; --i) g = g << 8 | opus[last_page + 6 + static_cast<std::size_t>(i)];
        return g;
    }();
    // One claim lies far past the real end, and one falls 2000 samples short of it.
    for (const std::uint64_t claimed : {std::uint64_t{1} << 60, real_end - 2000}) {
        Bytes lying = opus;
        for (int i = 0; i < 8; ++i) lying[last_page + 6 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(claimed >> (8 * i));
        reseal_page(lying, last_page, lying.size() - last_page);
        const auto audio = decode_audio(lying, "opus");
        ASSERT_TRUE(audio.has_value()) << claimed;
        ASSERT_EQ(audio->channels.size(), 2u);
        const auto& left = audio->channels[0];
        if (claimed > real_end) {
            // The last packet is no longer cut to the end, and nothing else changes.
            EXPECT_GE(left.size(), length);
            // 5760 is the sample count of a 120 ms packet at 48 kHz, the longest Opus allows.
            EXPECT_LE(left.size(), length + 5760);
            // The room made for the claimed end stays under 256 samples per input byte, however
            // far the claim goes.
            EXPECT_LE(left.capacity(), 256 * opus.size());
        } else {
            EXPECT_LT(left.size(), length);
            // The result is shorter by the 2000 cut samples, give or take one packet.
            EXPECT_GT(left.size(), length - 5760 - 2000);
        }
        // Every 97th sample up to the shorter length matches the untouched decoding.
        for (std::size_t i = 0; i < std::min(left.size(), length); i += 97)
            ASSERT_EQ(left[i], whole->channels[0][i]) << claimed << " at " << i;
    }
}

TEST_F(Decoding, DamagedAndEmptyFilesGiveTheirKind) {
    const Bytes wav = read_file(make("s16.wav", "-c:a pcm_s16le -ar 44100"));
    // Cut short inside the samples: the frames before the cut remain.
    Bytes cut(wav.begin(), wav.begin() + 10001);
    auto partial = decode_audio(cut, "wav");
    ASSERT_TRUE(partial.has_value()) << describe(partial.error());
    // At 4 bytes per stereo 16-bit frame, 10001 bytes hold at most 2500 frames, and fewer once the
    // header is taken off.
    EXPECT_GT(partial->channels[0].size(), 2000u);
    EXPECT_LT(partial->channels[0].size(), 2500u);

    // A data chunk that declares and holds nothing.
    EXPECT_EQ(decode_audio(wav_file(2, 44100, 16, 0, {}), "wav").error(), DecodeError::empty());

    // 2000 bytes of 'x' match no format under any hint, and the refusal says why.
    Bytes text(2000, 'x');
    for (std::optional<std::string_view> extension :
         {std::optional<std::string_view>("wav"), std::optional<std::string_view>("flac"),
          std::optional<std::string_view>()}) {
        auto unknown = decode_audio(text, extension);
        ASSERT_FALSE(unknown.has_value());
        EXPECT_EQ(unknown.error().kind, Kind::Unsupported);
        EXPECT_FALSE(unknown.error().text.empty());
    }
    // No bytes at all fail too; the error kind is not pinned.
    EXPECT_FALSE(decode_audio({}, "wav").has_value());

    // A playlist names other files; it is never followed.
    const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + (*folder_ / "s16.wav").native() +
                                 "\n#EXT-X-ENDLIST\n";
    // Its entry is the path of the real WAV file read above, so following it would have decoded.
    auto followed = decode_audio(Bytes(playlist.begin(), playlist.end()), "m3u8");
    ASSERT_FALSE(followed.has_value());
    EXPECT_EQ(followed.error().kind, Kind::Unsupported);
}

TEST_F(Decoding, OnlyTheListedCodecsAreDecoded) {
    // A WAV tag may name any codec; one outside the list is refused before
    // a decoder is made.
    for (const char* codec : {"adpcm_ms", "gsm_ms"}) {
        SCOPED_TRACE(codec);
        const auto path = make(std::string(codec) + ".wav", std::string("-ac 1 -ar 8000 -c:a ") + codec, 8000, 1);
        // The text names the refused codec, and probing refuses in the same way without decoding.
        EXPECT_EQ(decode_audio(read_file(path), "wav").error(),
                  DecodeError::unsupported(std::string("no decoder for the codec ") + codec));
        EXPECT_EQ(probe_audio(open_file(path), "wav").error(),
                  DecodeError::unsupported(std::string("no decoder for the codec ") + codec));
    }
    // A-law is on the list: its companded samples come back near the 0.354 level.
    const auto alaw = make("alaw.wav", "-ac 1 -ar 8000 -c:a pcm_alaw", 8000, 1);
    auto companded = decode_audio(read_file(alaw), "wav");
    ASSERT_TRUE(companded.has_value()) << describe(companded.error());
    EXPECT_NEAR(rms(companded->channels[0]), 0.5 / std::sqrt(2.0), 0.01);
}

TEST_F(Decoding, SurroundOggOpusKeepsTheFilesChannelOrder) {
    // Six channels told apart by their level, 0.1 to 0.6 in the source's
    // order (front left, front right, centre, LFE, back left, back right).
    const auto source = *folder_ / "six.wav";
    std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'aevalsrc=";
    for (int c = 1; c <= 6; ++c) command += (c > 1 ? "|" : "") + fmt::format("0.{}*sin(2*PI*100*t)", c);
    command += ":s=48000:d=1:c=5.1' -c:a pcm_s16le '" + source.native() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    struct Case {
        std::string name;
        std::string command;
        // The source channel of each decoded channel.
        std::array<int, 6> order;
    };
    const Case cases[] = {
        // Family 1 stores the Vorbis order: FL, FC, FR, BL, BR, LFE.
        {"family1.opus", "opusenc --quiet '{}' '{}'", {0, 2, 1, 4, 5, 3}},
        // Family 255 keeps the channels as given.
        {"family255.opus", "ffmpeg -nostdin -loglevel error -y -i '{}' -c:a libopus -mapping_family 255 '{}'",
         {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = *folder_ / c.name;
        // fmt::runtime is used because the format string is chosen at run time; the source path
        // goes first and the output path second.
        const std::string encode = fmt::format(fmt::runtime(c.command), source.native(), path.native());
        ASSERT_EQ(std::system(encode.c_str()), 0) << encode;
        const Bytes file = read_file(path);
        ASSERT_TRUE(is_ogg_opus(file));
        auto audio = decode_audio(file, std::nullopt);
        ASSERT_TRUE(audio.has_value()) << describe(audio.error());
        ASSERT_EQ(audio->channels.size(), 6u);
        for (std::size_t ch = 0; ch < 6; ++ch) {
            EXPECT_EQ(audio->channels[ch].size(), 48000u);
            // For family 1, decoded channel 1 comes from source channel 2 (the centre), so 0.3/√2
            // ≈ 0.212 is expected.
            EXPECT_NEAR(rms(audio->channels[ch]), 0.1 * (c.order[ch] + 1) / std::sqrt(2.0), 0.02) << "channel " << ch;
        }
    }
}

TEST_F(Decoding, ProbingGivesUpOnATrackWhosePacketsComeLate) {
    // The audio starts four seconds in, so the first hundred packets are
    // video: probing looks at 64 of them and finds nothing, decoding finds
    // the audio.
    const auto path = *folder_ / "late-audio.mp4";
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=d=5:s=32x32:r=25 -itsoffset 4 -f lavfi -i "
        "'aevalsrc=0.5*sin(2*PI*441*t):s=44100:d=1' -map 0:v -map 1:a -c:v mpeg4 -c:a aac '" +
        path.native() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Probing stops before the first audio packet and reports Empty; decoding reads on.
    EXPECT_EQ(probe_audio(open_file(path), "mp4").error(), DecodeError::empty());
    auto audio = decode_audio(read_file(path), "mp4");
    ASSERT_TRUE(audio.has_value()) << describe(audio.error());
    EXPECT_EQ(audio->sample_rate, 44100u);
    EXPECT_NEAR(rms(audio->channels[0]), 0.5 / std::sqrt(2.0), 0.02);
}

// The most memory the process has held since the last call, in kilobytes
// (the kernel's peak resident set, reset on each call).
std::optional<long> peak_since_last_call_kb() {
    // VmHWM is read before the reset, so the value covers the time since the previous call;
    // writing "5" to clear_refs resets it.
    long peak = -1;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) peak = std::stol(line.substr(6));
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.flush();
    // A missing VmHWM line or a refused write both mean that peaks cannot be measured here.
    if (peak < 0 || !reset) return std::nullopt;
    return peak;
}

// stol skips the spaces after the colon and stops at " kB"; the result is 0 when the line is
// absent.
long resident_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0;
}

TEST(HostileHeaders, AChunkClaimingAGigabyteIsRefusedWithoutAllocatingIt) {
    // A few kilobytes: a format chunk, then a LIST chunk of nearly 4 GiB
    // whose first INFO entry claims 1 GiB, and no samples.
    Bytes body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put_le(body, 16, 4);
    for (auto [value, size] : {std::pair{1, 2}, {2, 2}, {44100, 4}, {44100 * 4, 4}, {4, 2}, {16, 2}})
        put_le(body, value, size);
    for (char c : std::string("LIST")) body.push_back(c);
    // The LIST chunk claims 0xFFFFFFF0 bytes, while the RIFF size written below covers only the
    // bytes present.
    put_le(body, 0xFFFFFFF0u, 4);
    for (char c : std::string("INFOINAM")) body.push_back(c);
    // The INAM entry claims 1 << 30 bytes, but only 3000 follow it.
    put_le(body, 1u << 30, 4);
    body.insert(body.end(), 3000, 'x');
    Bytes file = {'R', 'I', 'F', 'F'};
    put_le(file, body.size(), 4);
    file.insert(file.end(), body.begin(), body.end());

    // This first call resets the peak, so the later call sees only what decoding used.
    const bool measured = peak_since_last_call_kb().has_value();
    const long before = resident_kb();
    auto decoded = decode_audio(file, "wav");
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error().kind, Kind::Corrupt) << describe(decoded.error());
    if (!measured) GTEST_SKIP() << "this system does not let a process reset its peak memory";
    const auto peak = peak_since_last_call_kb();
    ASSERT_TRUE(peak.has_value());
    // The rise of the peak over the resident size measured before decoding must stay under 64 MiB
    // (64 × 1024 kB).
    EXPECT_LT(*peak - before, 64 * 1024) << "kilobytes held while refusing the file";
}

TEST(HostileHeaders, ATinyFileOfLongSilenceIsTooLongInsteadOfFillingMemory) {
    // 6 kB of FLAC holding four minutes of eight-channel silence in frames
    // of 65535 constant samples: 92 million samples, far more than a file
    // this small may decode to.
    const Bytes silence = read_file(std::filesystem::path(MORVALET_TESTDATA) / "silence_eight_channels.flac");
    ASSERT_LT(silence.size(), 8000u);
    // Even at 8000 bytes, sample_limit allows 16,777,216 + 1024 × 8000 = 24,969,216 samples, well
    // under the 92 million the file holds.
    EXPECT_EQ(decode_audio(silence, "flac").error(), DecodeError::too_long());
    // The largest input is caught by sample_limit's first test, before the product could overflow.
    EXPECT_EQ(sample_limit(std::numeric_limits<std::size_t>::max()), MAX_SAMPLES);
}

TEST_F(Decoding, AFormatChangeInTheMiddleIsCorrupt) {
    // No Xing header and no ID3v2 tag, so each file is bare frames and the joined bytes read as
    // one stream.
    const std::string plain = "-c:a libmp3lame -write_xing 0 -id3v2_version 0 ";
    const Bytes stereo = read_file(make("44k.mp3", plain + "-ar 44100"));
    const Bytes other_rate = read_file(make("48k.mp3", plain + "-ar 48000", 48000));
    const Bytes mono = read_file(make("44k-mono.mp3", plain + "-ar 44100", 44100, 1));
    // A rate change and a channel-count change both give the same Corrupt text.
    for (const Bytes* second : {&other_rate, &mono}) {
        Bytes joined = stereo;
        joined.insert(joined.end(), second->begin(), second->end());
        EXPECT_EQ(decode_audio(joined, "mp3").error(),
                  DecodeError::corrupt("the format changes in the middle of the stream"));
    }
}

TEST_F(Decoding, AMalformedPacketIsSkipped) {
    Bytes flac = read_file(make("s16.flac", "-c:a flac -sample_fmt s16 -ar 44100"));
    // 200 bytes of 0x55 halfway through damage some packets, which are dropped while the rest
    // still decode.
    std::fill(flac.begin() + flac.size() / 2, flac.begin() + flac.size() / 2 + 200, 0x55);
    auto audio = decode_audio(flac, "flac");
    ASSERT_TRUE(audio.has_value()) << describe(audio.error());
    const std::size_t length = audio->channels[0].size();
    EXPECT_LT(length, 44100u);
    EXPECT_GT(length, 30000u);
    // The first 4096 frames lie before the damage and stay exact.
    for (std::size_t i = 0; i < 4096; i += 5)
        ASSERT_NEAR(audio->channels[0][i], expected_sample(0, i, 44100), 1.0 / 32768);
}

// `flac` with its stream information declaring `frames` in place of the
// frames it holds.
Bytes declaring_frames(Bytes flac, std::uint64_t frames) {
    // The 36-bit total follows "fLaC", the block header and 10 bytes of the
    // stream information; it shares its first byte with the sample size.
    const std::size_t at = 4 + 4 + 13;
    // The low nibble takes bits 32 to 35 of the count, and the high nibble keeps the sample size
    // bits.
    flac[at] = static_cast<std::uint8_t>((flac[at] & 0xF0) | ((frames >> 32) & 0x0F));
    // The low 32 bits are written high byte first: 441000 becomes 00 06 BA A8.
    for (int i = 0; i < 4; ++i) flac[at + 1 + i] = static_cast<std::uint8_t>(frames >> (8 * (3 - i)));
    return flac;
}

TEST_F(Decoding, TheDeclaredLengthIsBoundedInclusively) {
    const Bytes flac = read_file(make("s16.flac", "-c:a flac -sample_fmt s16 -ar 44100"));
    const std::uint64_t at_limit = MAX_SAMPLES / 2;  // 1,610,612,736 stereo frames
    auto passes = decode_audio(declaring_frames(flac, at_limit), "flac");
    ASSERT_TRUE(passes.has_value()) << describe(passes.error());
    // Declaring the largest allowed length still decodes only the 44100 frames held.
    EXPECT_EQ(passes->channels[0].size(), 44100u);

    const Bytes over = declaring_frames(flac, at_limit + 1);
    // One frame more is TooLong for both decoding and probing, so the bound is inclusive.
    EXPECT_EQ(decode_audio(over, "flac").error(), DecodeError::too_long());
    write_file(*folder_ / "over.flac", over);
    EXPECT_EQ(probe_audio(open_file(*folder_ / "over.flac"), "flac").error(), DecodeError::too_long());
    write_file(*folder_ / "limit.flac", declaring_frames(flac, at_limit));
    auto probed = probe_audio(open_file(*folder_ / "limit.flac"), "flac");
    ASSERT_TRUE(probed.has_value()) << describe(probed.error());
    // Probing reports the declared count unchanged.
    EXPECT_EQ(probed->frames, std::optional<std::uint64_t>(at_limit));
}

TEST_F(Decoding, ProbingReadsOnlyTheBeginning) {
    // Declares ten seconds and holds one: probing tells the declared
    // length, so it cannot have read to the end.
    write_file(*folder_ / "short.flac",
               declaring_frames(read_file(make("s16.flac", "-c:a flac -sample_fmt s16 -ar 44100")), 441000));
    auto flac = probe_audio(open_file(*folder_ / "short.flac"), "flac");
    ASSERT_TRUE(flac.has_value()) << describe(flac.error());
    EXPECT_EQ(flac->frames, std::optional<std::uint64_t>(441000));
    EXPECT_EQ(flac->sample_rate, 44100u);

    auto wav = probe_audio(open_file(make("s16.wav", "-c:a pcm_s16le -ar 44100")), "wav");
    ASSERT_TRUE(wav.has_value()) << describe(wav.error());
    EXPECT_EQ(wav->frames, std::optional<std::uint64_t>(44100));

    auto mp3 = probe_audio(open_file(make("44k.mp3", "-c:a libmp3lame -ar 44100 -write_xing 0 -id3v2_version 0")),
                           "mp3");
    ASSERT_TRUE(mp3.has_value()) << describe(mp3.error());
    EXPECT_EQ(mp3->sample_rate, 44100u);

    // Ogg Opus: 48000 and no length, even with the rest of the file damaged.
    Bytes opus = read_file(make("mono.opus", "-c:a libopus", 48000, 1));
    // Everything from byte 300 on is overwritten; the 256 bytes probe_audio reads hold "OggS" and
    // OpusHead, and it looks at nothing else.
    std::fill(opus.begin() + 300, opus.end(), 0xAB);
    write_file(*folder_ / "damaged.opus", opus);
    auto probed_opus = probe_audio(open_file(*folder_ / "damaged.opus"), std::nullopt);
    ASSERT_TRUE(probed_opus.has_value());
    EXPECT_EQ(probed_opus->frames, std::nullopt);
    EXPECT_EQ(probed_opus->sample_rate, 48000u);

    write_file(*folder_ / "text.wav", Bytes(3000, 'x'));
    base::UniqueFd text = open_file(*folder_ / "text.wav");
    // The raw descriptor is kept to check that probe_audio closed it: F_GETFD then fails with -1.
    const int raw = text.get();
    EXPECT_EQ(probe_audio(std::move(text), "wav").error().kind, Kind::Unsupported);
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1) << "the probed file is closed";

    write_file(*folder_ / "no-frames.wav", wav_file(1, 8000, 16, 0, {}));
    // A WAV that declares no samples is Empty for probing, as it is for decoding.
    EXPECT_EQ(probe_audio(open_file(*folder_ / "no-frames.wav"), "wav").error(), DecodeError::empty());
}

TEST(DecodeError, WrittenForms) {
    EXPECT_EQ(describe(DecodeError::unsupported("no audio track")), "not a supported audio format: no audio track");
    EXPECT_EQ(describe(DecodeError::corrupt("the sample rate is zero")), "the file is damaged: the sample rate is zero");
    EXPECT_EQ(describe(DecodeError::empty()), "the file contains no audio");
    EXPECT_EQ(describe(DecodeError::too_long()), "the recording is too long to hold in memory");
}

TEST(EqualLengthChannels, KeepsOnlyNonEmptyListsOfEqualLengths) {
    // An empty list, or channels of 10 and 9 samples, give no value; equal channels keep their
    // samples and rate.
    EXPECT_FALSE(formats::equal_length_channels(48000, {}).has_value());
    auto both = formats::equal_length_channels(44100, {std::vector<float>(10, 0.5f), std::vector<float>(10)});
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->sample_rate, 44100u);
    ASSERT_EQ(both->channels.size(), 2u);
    EXPECT_EQ(both->channels[0][9], 0.5f);
    EXPECT_FALSE(formats::equal_length_channels(44100, {std::vector<float>(10), std::vector<float>(9)}).has_value());
}

}  // namespace
}  // namespace morvalet::decode
