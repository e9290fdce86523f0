/*
 * Tests load_recording against a store in a temporary folder: channel trimming and float scaling
 * of generated WAV data, a store folder that was removed or replaced by a file, store errors in
 * their diagnostic text, and bytes that decode to nothing. Each test writes its recordings through
 * stored(), then reads them back through the function under test.
 */
#include "playback/load_recording.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "base/temporary_folder_for_tests.hpp"
#include "storage/store.hpp"

namespace morvalet::playback {
namespace {

namespace fs = std::filesystem;

// A 16-bit WAV file whose channel c holds the value (c + 1) * 1000 in every
// frame.
std::vector<std::uint8_t> wav(std::uint16_t channels, std::uint32_t frames, std::uint32_t rate = 44100) {
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // Byte by byte: g++ 12 misreads a range insert here as an overflow.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // Two bytes per sample, so 2 channels of 10 frames give 40 data bytes. The RIFF size field is
    // 36 plus that: the header bytes after its first eight.
    const std::uint32_t data = frames * channels * 2;
    tag("RIFF"), u32(36 + data), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(channels), u32(rate),
        u32(rate * channels * 2), u16(channels * 2), u16(16), tag("data"), u32(data);
    for (std::uint32_t f = 0; f < frames; ++f)
        for (std::uint16_t c = 0; c < channels; ++c) u16((c + 1) * 1000);
    return out;
}

class LoadRecording : public ::testing::Test {
protected:
    // A subfolder of the temporary folder, so a test can remove it or put a file in its place.
    fs::path root() const { return folder_.path() / "objects"; }
    // Opening the store here creates root() on first use. The hash returned is what the test later
    // loads.
    units::ContentHash stored(const std::vector<std::uint8_t>& bytes) {
        auto store = store::Store::open(root());
        EXPECT_TRUE(store.has_value());
        return store->write_bytes(bytes).value();
    }
    base::testing::TemporaryFolder folder_;
};

TEST_F(LoadRecording, KeepsAtMostTwoChannelsAndWritesNoAnalysis) {
    struct Case {
        std::uint16_t channels;
        std::size_t kept;
    };
    // Six channels exercise the trimming. Kept channel ch reads (ch + 1) × 1000 / 32768 at any
    // frame: about 0.0305 for the first and 0.0610 for the second.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{6, 2}}) {
        const auto hash = stored(wav(c.channels, 300));
        auto loaded = load_recording(root(), hash);
        ASSERT_TRUE(loaded.has_value()) << loaded.error();
        EXPECT_EQ(loaded->format, devices::SampleFormat::float32);
        ASSERT_EQ(loaded->float_channels.size(), c.kept);
        EXPECT_EQ(loaded->frames, 300u);
        EXPECT_EQ(loaded->rate, 44100u);
        for (std::size_t ch = 0; ch < c.kept; ++ch)
            EXPECT_NEAR(loaded->float_channels[ch][17], (ch + 1) * 1000.0 / 32768.0, 1e-6);
    }
    // Loading must add nothing to the store, such as an analysis folder.
    EXPECT_FALSE(fs::exists(root() / "analysis"));
}

TEST_F(LoadRecording, AStoreFolderThatIsGoneIsNotMadeAgain) {
    const auto hash = stored(wav(2, 10));
    // With the folder removed, the error must come back and the folder must stay absent. A plain
    // file at the same path must then give the same error.
    fs::remove_all(root());
    EXPECT_EQ(load_recording(root(), hash).error(), "the store: its folder is gone");
    EXPECT_FALSE(fs::exists(root()));
    std::ofstream(root()) << "a file, not a folder";
    EXPECT_EQ(load_recording(root(), hash).error(), "the store: its folder is gone");
}

TEST_F(LoadRecording, StoreFailuresAreWrittenInTheirDiagnosticForm) {
    const auto hash = stored(wav(2, 1000));
    auto store = store::Store::open(root()).value();
    // Deletes the file of the recording's last chunk, so the chunk list still reads but one of its
    // chunks is gone.
    const auto list = store.read_chunk_list(hash).value();
    ASSERT_FALSE(list.chunks.empty());
    const units::ContentHash lost = list.chunks.back().hash;
    fs::remove(store.chunk_path(lost));
    EXPECT_EQ(load_recording(root(), hash).error(),
              "reading it: Corrupted { file: ContentHash(" + units::content_hash_to_hex(hash) +
                  "), corruption: ChunkMissing(ContentHash(" + units::content_hash_to_hex(lost) + ")) }");

    // A hash that was never written gives Missing rather than Corrupted.
    units::ContentHash absent;
    absent.bytes.fill(0xab);
    EXPECT_EQ(load_recording(root(), absent).error(),
              "reading it: Missing(ContentHash(abababababababababababababababababababababababababababababababab))");

    // A layout version above the known one, and then unparsable layout text, both make Store::open
    // fail, so these errors carry the store prefix instead of the reading prefix.
    std::ofstream(root() / "layout", std::ios::trunc) << "morvalet store 9\n";
    EXPECT_EQ(load_recording(root(), hash).error(), "the store: NewerLayout { found: 9, known: 1 }");
    std::ofstream(root() / "layout", std::ios::trunc) << "a \"layout\"\n";
    EXPECT_EQ(load_recording(root(), hash).error(),
              "the store: DamagedLayout(\"" + (root() / "layout").string() + "\")");
}

TEST_F(LoadRecording, BytesThatAreNoAudioFailToDecode) {
    // Only the prefix, and that some decoder text follows it, are checked, not the decoder's
    // wording.
    const std::string text = "plain text, not a sound";
    const auto hash = stored(std::vector<std::uint8_t>(text.begin(), text.end()));
    const auto failed = load_recording(root(), hash);
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().starts_with("decoding it: ")) << failed.error();
    EXPECT_GT(failed.error().size(), std::string("decoding it: ").size());
}

}  // namespace
}  // namespace morvalet::playback
