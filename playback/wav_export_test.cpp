/*
 * Checks write_wav and its helpers by writing files into a temporary folder and reading them back
 * three ways: as raw bytes, through the stream fields ffprobe reports, and as interleaved floats
 * decoded by ffmpeg. Fixed inputs are pinned by BLAKE3 digests of the whole file. The failure
 * cases each plant one obstacle: unequal channels, a NUL in the name, a missing folder, a link at
 * the partial name, a folder at the target, or a file-size limit in a forked child. Each then
 * checks the text from describe(), that an old target keeps its bytes, and that no ".partial" file
 * remains.
 */
#include "playback/wav_export.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/files/leftovers.hpp"
#include "units/content_hash.hpp"

namespace morvalet::exporting {
namespace wav_export_test {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// Inputs the writer must turn into silence: exact zero in float files, and at most one dither step
// in integer files.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Whether a partial file of any name is still in `folder`.
bool partial_left(const fs::path& folder) {
    // Looks only at the folder's direct entries, not at subfolders.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().native().ends_with(".partial")) return true;
    return false;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& path, std::string_view bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// What ffprobe makes of the file's one stream.
std::map<std::string, std::string> probe(const fs::path& path) {
    // The path is put between single quotes for the shell; with noprint_wrappers each field comes
    // out as one key=value line.
    std::istringstream lines(
        base::testing::command_output("ffprobe -v error -show_streams -of default=noprint_wrappers=1 '" + path.native() + "'"));
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so a value may itself contain '='; a key seen twice keeps its
        // last value.
        if (const auto eq = line.find('='); eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

// The interleaved samples as ffmpeg decodes them.
std::vector<float> decode(const fs::path& path) {
    // ffmpeg writes raw little-endian 32-bit floats to standard output, left at even indices and
    // right at odd ones.
    const std::string bytes = base::testing::command_output("ffmpeg -v error -i '" + path.native() + "' -f f32le -");
    // Whole floats only: a trailing part of a float is dropped.
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    return samples;
}

std::uint32_t u32_at(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Little-endian: the highest byte goes in first, e.g. bytes 10 00 00 00 give 16.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

std::int32_t s24_at(const std::string& bytes, std::size_t offset) {
    const std::uint32_t raw = static_cast<std::uint8_t>(bytes[offset]) | static_cast<std::uint8_t>(bytes[offset + 1]) << 8 |
                              static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + 2])) << 16;
    // Moves bit 23 up to the sign bit, and the arithmetic shift carries it back down, e.g. ff ff
    // ff → 0xFFFFFF00 → -1.
    return static_cast<std::int32_t>(raw << 8) >> 8;
}

// With no frames each file is its header alone: 44 bytes for integer samples, 58 for float, the
// float file carrying a fact chunk as well.
TEST(WavExport, EmptyChannelsGiveJustTheHeaderByteForByte) {
    const TemporaryFolder folder;
    ASSERT_TRUE(write_wav(folder / "int.wav", std::vector<float>{}, std::vector<float>{}, WavSamples::integer_24));
    ASSERT_TRUE(write_wav(folder / "float.wav", std::vector<float>{}, std::vector<float>{}, WavSamples::float_32));
    const std::string integer_header(
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x80\xbb\0\0\x00\x65\x04\0\x06\0\x18\0data\0\0\0\0", 44);
    const std::string float_header(
        "RIFF\x32\0\0\0WAVEfmt \x12\0\0\0\x03\0\x02\0\x80\xbb\0\0\x00\xdc\x05\0\x08\0\x20\0\0\0"
        "fact\x04\0\0\0\0\0\0\0data\0\0\0\0",
        58);
    EXPECT_EQ(read_bytes(folder / "int.wav"), integer_header);
    EXPECT_EQ(read_bytes(folder / "float.wav"), float_header);
    EXPECT_FALSE(partial_left(folder.path()));
}

TEST(WavExport, FloatFileIsReadBackExactlyWithNonFiniteAsZero) {
    const TemporaryFolder folder;
    std::vector<float> left(3000), right(3000);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.9f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / 48000.0));
        right[i] = static_cast<float>(i) * 1e-4f - 0.15f;
    }
    left[7] = nan;
    right[8] = -inf;
    left[9] = 1.5f;  // floats are not clipped
    right[10] = 1e-40f;
    const fs::path path = folder / "mix.wav";
    ASSERT_TRUE(write_wav(path, left, right, WavSamples::float_32));

    auto fields = probe(path);
    EXPECT_EQ(fields["codec_name"], "pcm_f32le");
    EXPECT_EQ(fields["sample_rate"], "48000");
    EXPECT_EQ(fields["channels"], "2");
    EXPECT_EQ(fields["bits_per_sample"], "32");

    const std::string bytes = read_bytes(path);
    // 8 bytes a frame: two 4-byte floats.
    ASSERT_EQ(bytes.size(), 58u + 3000u * 8u);
    // The RIFF size counts all but its first 8 bytes: 58 + 24000 − 8.
    EXPECT_EQ(u32_at(bytes, 4), 50u + 24000u);
    // The frame count is at 46 and the data size at 54, both in the float layout.
    EXPECT_EQ(u32_at(bytes, 46), 3000u);
    EXPECT_EQ(u32_at(bytes, 54), 24000u);

    const std::vector<float> decoded = decode(path);
    ASSERT_EQ(decoded.size(), 6000u);
    // Non-finite samples are expected back as zero. memcmp compares bit patterns, so 1.5 must come
    // back unclipped and the subnormal 1e-40 unflushed.
    left[7] = 0.0f;
    right[8] = 0.0f;
    for (std::size_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(std::memcmp(&decoded[2 * i], &left[i], 4), 0) << i;
        ASSERT_EQ(std::memcmp(&decoded[2 * i + 1], &right[i], 4), 0) << i;
    }
}

TEST(WavExport, IntegerFileIsReadBackWithinTheDitherAndClipsAtFullScale) {
    const TemporaryFolder folder;
    std::vector<float> left(4800), right(4800);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 48000.0));
        right[i] = -0.5f * left[i];
    }
    left[100] = 1.5f;
    right[100] = -1.0f;
    left[101] = -7.0f;
    right[101] = 1.0f;
    left[102] = nan;
    right[102] = inf;
    const std::vector<float> original_left = left, original_right = right;
    const fs::path path = folder / "mix.wav";
    ASSERT_TRUE(write_wav(path, left, right, WavSamples::integer_24));

    auto fields = probe(path);
    EXPECT_EQ(fields["codec_name"], "pcm_s24le");
    EXPECT_EQ(fields["sample_rate"], "48000");
    EXPECT_EQ(fields["channels"], "2");
    EXPECT_EQ(fields["bits_per_sample"], "24");

    const std::string bytes = read_bytes(path);
    // 6 bytes a frame: two 3-byte samples.
    ASSERT_EQ(bytes.size(), 44u + 4800u * 6u);
    EXPECT_EQ(u32_at(bytes, 4), 36u + 28800u);
    EXPECT_EQ(u32_at(bytes, 40), 28800u);
    // At frame 100, 1.5 clips to the largest 24-bit value and −1.0 gives the smallest.
    EXPECT_EQ(bytes.substr(44 + 100 * 6, 6), std::string("\xff\xff\x7f\x00\x00\x80", 6));
    // −7 clips to the smallest value. +1.0 scaled by 8388608 is one past the largest, so it clips
    // to the largest.
    EXPECT_EQ(bytes.substr(44 + 101 * 6, 6), std::string("\x00\x00\x80\xff\xff\x7f", 6));
    // NaN and infinity become zero before dithering, so only the dither's one step can remain.
    for (std::size_t at : {44u + 102u * 6u, 44u + 102u * 6u + 3u}) EXPECT_LE(std::abs(s24_at(bytes, at)), 1);

    const std::vector<float> decoded = decode(path);
    ASSERT_EQ(decoded.size(), 9600u);
    // Rounding adds half a step to the dither's one.
    const float tolerance = 1.5001f / 8388608.0f;
    for (std::size_t i = 0; i < 4800; ++i) {
        // The clipped and silenced frames differ from their inputs by design and are checked byte
        // by byte above.
        if (i >= 100 && i <= 102) continue;
        ASSERT_NEAR(decoded[2 * i], original_left[i], tolerance) << i;
        ASSERT_NEAR(decoded[2 * i + 1], original_right[i], tolerance) << i;
    }
}

TEST(WavExport, SilenceIsDitheredToOneStepAtMost) {
    const TemporaryFolder folder;
    const fs::path path = folder / "silence.wav";
    ASSERT_TRUE(write_wav(path, std::vector<float>(2000), std::vector<float>(2000), WavSamples::integer_24));
    const std::string bytes = read_bytes(path);
    // 2000 frames × 6 bytes after the 44-byte header.
    ASSERT_EQ(bytes.size(), 44u + 12000u);
    // The generator's first pair puts −0.559 of a step on the first sample.
    EXPECT_EQ(bytes.substr(44, 3), "\xff\xff\xff");
    std::map<int, int> seen;
    for (std::size_t at = 44; at < bytes.size(); at += 3) ++seen[s24_at(bytes, at)];
    // Triangular dither of silence reaches one step at most, so exactly the values −1, 0 and 1
    // appear.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen.contains(-1) && seen.contains(0) && seen.contains(1));
}

// The bytes of both kinds of file are fixed: the dither's sequence, the
// rounding of each sample (halves away from zero), the clipping and the
// silencing of what is not finite, at every position of a run longer than
// any batch the writer works in and of no round length.
TEST(WavExport, FilesKeepTheirBytes) {
    constexpr std::size_t frames = 70013;
    std::vector<float> left(frames), right(frames);
    std::uint32_t x = 12345;
    // xorshift32 from a fixed seed, so the input and with it both digests are the same on every
    // run.
    auto next = [&] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (std::size_t i = 0; i < frames; ++i) {
        // Wide noise that clips now and then, and quiet noise a few steps
        // high whose rounding the dither decides.
        left[i] = (static_cast<float>(next()) / 4294967296.0f - 0.5f) * 2.5f;
        // Values (k − 32) × 2⁻²⁵ for k in 0..63: quarter steps of a 24-bit step (2⁻²³), from −8 to
        // 7.75 steps.
        right[i] = static_cast<float>(static_cast<std::int32_t>(next() % 64) - 32) * 0x1p-25f;
    }
    // Exact full scale, the floats just below and just above 1, a subnormal and negative zero
    // exercise the clipping and rounding edges.
    const float specials[] = {nan, inf, -inf, 1.0f, -1.0f, 0x1.fffffep-1f, 1e-40f, -0.0f, 0x1.000002p0f, -1.5f};
    for (std::size_t k = 0; k < std::size(specials); ++k) {
        // The strides put each special value at a different frame in each channel. For k = 0 the
        // left one lands at frame 0 and the right one at frame 3.
        left[k * 997 % frames] = specials[k];
        right[(k * 7919 + 3) % frames] = specials[k];
    }
    struct Case {
        WavSamples samples;
        std::string digest;
    };
    const Case cases[] = {
        {WavSamples::integer_24, "24616831df42504d9fb81965e73676245ffbbad0beee3ea230f9bebf397362f8"},
        {WavSamples::float_32, "e8c9c634c1bd012cbd6832e12467502845ca2f773ef16c1c9d3c2ba73bb6e0c1"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each kind, so no earlier file can be replaced.
        const TemporaryFolder folder;
        std::vector<float> l = left, r = right;
        ASSERT_TRUE(write_wav(folder / "mix.wav", std::span<float>(l), std::span<float>(r), c.samples));
        const std::string bytes = read_bytes(folder / "mix.wav");
        // The digest covers header and samples alike, so any change in dither, rounding, clipping
        // or layout changes it.
        EXPECT_EQ(units::content_hash_to_hex(units::ContentHash{blake3::hash(std::string_view(bytes))}), c.digest)
            << static_cast<int>(c.samples);
    }
}

// The levelling's factor is taken as the frames are written: the bytes are
// those of the samples multiplied first, dither and all, over batches and
// their remainders, for a factor that turns a loud sample infinite too.
TEST(WavExport, AGainWritesWhatTheScaledSamplesWould) {
    constexpr std::size_t frames = 9001;
    std::vector<float> left(frames), right(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = 0.6f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
        right[i] = static_cast<float>(static_cast<int>(i % 64) - 32) * 0x1p-26f;
    }
    left[5] = nan;
    right[6] = -inf;
    // With a gain of 100 this becomes 3e39, beyond float range, so the gained path must treat the
    // product as infinite and silence it.
    left[7] = 3e37f;
    for (const WavSamples kind : {WavSamples::integer_24, WavSamples::float_32})
        for (const float gain : {1.0f, 1.5310874f, 0.25f, 100.0f}) {
            const TemporaryFolder folder;
            std::vector<float> l = left, r = right;
            // The reference multiplies in float, one sample at a time. The gained file must match
            // it byte for byte, dither sequence included.
            for (float& s : l) s *= gain;
            for (float& s : r) s *= gain;
            ASSERT_TRUE(write_wav(folder / "scaled.wav", l, r, kind));
            ASSERT_TRUE(write_wav(folder / "gained.wav", std::span<const float>(left), std::span<const float>(right),
                                  kind, gain));
            EXPECT_EQ(read_bytes(folder / "gained.wav"), read_bytes(folder / "scaled.wav"))
                << static_cast<int>(kind) << " " << gain;
        }
}

TEST(WavExport, FrameLimitsKeepEverySizeFieldWithin32Bits) {
    // 36 + 715827876 × 6 = 4294967292 fits in 32 bits; one more frame gives 4294967298.
    EXPECT_EQ(max_wav_frames(WavSamples::integer_24), 715827876u);  // about 4 h 8 min
    // 50 + 536870905 × 8 = 4294967290; one more frame gives 4294967298.
    EXPECT_EQ(max_wav_frames(WavSamples::float_32), 536870905u);    // about 3 h 6 min
    // max_wav_frames returns 64 bits, so these sums cannot wrap before they are compared.
    EXPECT_LE(36u + max_wav_frames(WavSamples::integer_24) * 6u, 0xFFFFFFFFu);
    EXPECT_GT(36u + (max_wav_frames(WavSamples::integer_24) + 1) * 6u, 0xFFFFFFFFu);
    EXPECT_LE(50u + max_wav_frames(WavSamples::float_32) * 8u, 0xFFFFFFFFu);
    EXPECT_GT(50u + (max_wav_frames(WavSamples::float_32) + 1) * 8u, 0xFFFFFFFFu);
}

TEST(WavExport, RefusalsBeforeWritingCreateNothing) {
    const TemporaryFolder folder;
    struct Case {
        fs::path target;
        std::size_t left, right;
        std::string text;
    };
    // The NUL name is built with an explicit length of 8 so the NUL is kept. The missing-folder
    // text carries the target path and the system's text.
    const Case cases[] = {
        {folder / "mix.wav", 10, 11, "channels of different lengths"},
        {folder / std::string("mi\0x.wav", 8), 4, 4, "file name contained an unexpected NUL byte"},
        {folder / "missing" / "mix.wav", 4, 4, (folder / "missing" / "mix.wav").string() + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        for (const WavSamples kind : {WavSamples::integer_24, WavSamples::float_32}) {
            auto written = write_wav(c.target, std::vector<float>(c.left), std::vector<float>(c.right), kind);
            ASSERT_FALSE(written);
            EXPECT_EQ(describe(written.error()), c.text);
        }
    }
    // Six refused calls in all, and not even a partial file was made.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(WavExport, ALinkPlantedAtThePartialNameIsRefusedNotFollowed) {
    const TemporaryFolder folder;
    write_bytes(folder / "victim", "precious");
    // Whatever a partial file of this target would be opened as is already a link to another file.
    fs::create_symlink(folder / "victim", files::owned_partial_path(folder / "mix.wav"));
    auto written = write_wav(folder / "mix.wav", std::vector<float>(8), std::vector<float>(8), WavSamples::float_32);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().failure, WavExportFailure::cannot_create);
    EXPECT_EQ(describe(written.error()), (folder / "mix.wav").string() + ": Too many levels of symbolic links");
    // The victim keeps its bytes: the writer neither followed the link nor truncated it.
    EXPECT_EQ(read_bytes(folder / "victim"), "precious");
    EXPECT_FALSE(fs::exists(folder / "mix.wav"));
}

TEST(WavExport, AFailedMoveLeavesNoPartialFile) {
    const TemporaryFolder folder;
    // The move is the step that fails, after the whole partial file was written, so the partial
    // file must be removed on this path too.
    fs::create_directory(folder / "mix.wav");  // a folder cannot be replaced by a file
    auto written = write_wav(folder / "mix.wav", std::vector<float>(8), std::vector<float>(8), WavSamples::float_32);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().failure, WavExportFailure::cannot_move);
    EXPECT_EQ(describe(written.error()), (folder / "mix.wav").string() + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(folder / "mix.wav"));
    EXPECT_FALSE(partial_left(folder.path()));
}

// Runs write_wav in a child whose files may not grow past `limit` bytes, so
// the disk seems to fill up; gives the failure text ("" for success).
std::string write_with_size_limit(const fs::path& target, std::size_t frames, rlim_t limit) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "no pipe";
    // A child process, so the size limit and the ignored signal stay out of the test runner.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        // RLIMIT_FSIZE caps the size of any file the child writes, which makes the disk seem full
        // at `limit` bytes.
        const rlimit size_limit{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size_limit);
        auto written =
            write_wav(target, std::vector<float>(frames, 0.25f), std::vector<float>(frames), WavSamples::float_32);
        // Success sends nothing, which the parent reads as "".
        const std::string text = written ? "" : describe(written.error());
        [[maybe_unused]] const auto sent = ::write(pipe_ends[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string text;
    char buffer[256];
    // Reads until end of file, which comes once the child's write end is closed by its exit.
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal reports no text; a distinct answer keeps that from passing as
    // success.
    return WIFEXITED(status) ? text : "child crashed";
}

TEST(WavExport, AFullDiskKeepsTheOldFileAndLeavesNoPartialOne) {
    struct Case {
        std::size_t frames;
        rlim_t limit;
        std::string text;
    };
    // 300000 frames × 8 bytes is about 2.4 MB against a 10000-byte limit. 10 frames make a
    // 138-byte file (58 + 80) against a 100-byte limit.
    const Case cases[] = {
        // More than the write buffer holds: a write of frames fails.
        {300000, 10000, "File too large"},
        // Everything fits in the buffer: the last flush fails.
        {10, 100, "File too large"},
    };
    for (const Case& c : cases) {
        const TemporaryFolder folder;
        const fs::path target = folder / "mix.wav";
        // The bytes this target held before, which each failed write must leave as they were.
        write_bytes(target, "old");
        EXPECT_EQ(write_with_size_limit(target, c.frames, c.limit), target.string() + ": " + c.text);
        EXPECT_EQ(read_bytes(target), "old");
        EXPECT_FALSE(partial_left(folder.path()));
    }
}

TEST(WavExport, ReplacesAnOldFileWhole) {
    const TemporaryFolder folder;
    const fs::path target = folder / "mix.wav";
    // An old file far longer than the new one: a new size of 98 bytes (58 + 40) shows the file was
    // replaced whole rather than overwritten in place.
    write_bytes(target, std::string(100000, 'x'));
    ASSERT_TRUE(write_wav(target, std::vector<float>(5, 0.5f), std::vector<float>(5, -0.5f), WavSamples::float_32));
    EXPECT_EQ(read_bytes(target).size(), 58u + 40u);
    // Interleaved left, right for each of the five frames, and exact, since float samples are
    // written unchanged.
    EXPECT_EQ(decode(target), std::vector<float>({0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f}));
    EXPECT_FALSE(partial_left(folder.path()));
}

}  // namespace
}  // namespace morvalet::exporting
