#include "document/recordings/stored_recording.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "document/recordings/analysis_record.hpp"
#include "storage/store.hpp"

namespace morvalet::document {
namespace stored_recording_test {

namespace fs = std::filesystem;

void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A mono 16-bit WAV at 48 kHz of `frames` frames of a 440 Hz tone.
std::vector<std::uint8_t> tone_wav(std::uint32_t frames) {
    std::vector<std::uint8_t> out;
    for (const char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    put_le(out, 36 + frames * 2, 4);
    for (const char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, 1, 2);
    put_le(out, 48000, 4);
    put_le(out, 96000, 4);
    put_le(out, 2, 2);
    put_le(out, 16, 2);
    for (const char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    put_le(out, frames * 2, 4);
    for (std::uint32_t n = 0; n < frames; ++n) {
        const double value = 0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * n / 48000.0);
        put_le(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))), 2);
    }
    return out;
}

struct StoreFolder {
    base::testing::TemporaryFolder temporary;
    store::Store store = store::Store::open(temporary / "objects").value();
};

TEST(StoredRecording, KeepsTheBytesMeasuresTheFirstChannelAndCachesTheAnalysis) {
    StoreFolder folder;
    const std::vector<std::uint8_t> wav = tone_wav(24000);
    auto stored = store_recording_as_clip(folder.store, wav, "wav", "  Take 2 ");
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored->name, "Take 2");
    EXPECT_DOUBLE_EQ(stored->seconds, 0.5);
    EXPECT_EQ(folder.store.read_file(stored->recording).value(), wav);
    ASSERT_TRUE(stored->analysis.has_value());
    EXPECT_EQ(analysis::read_record(folder.store.root(), stored->recording), stored->analysis);

    // The cached record is what a later storing of the same bytes gives.
    analysis::Record planted = *stored->analysis;
    planted.seconds = 0.25;
    ASSERT_TRUE(analysis::write_record(folder.store.root(), stored->recording, planted));
    auto again = store_recording_as_clip(folder.store, wav, std::nullopt, " \t");
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->name, "Audio");
    EXPECT_EQ(again->analysis, analysis::read_record(folder.store.root(), stored->recording));
}

TEST(StoredRecording, SaysWhatIsWrongWithTheBytesOrTheStore) {
    StoreFolder folder;
    const std::string text = "not a sound at all";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto refused = store_recording_as_clip(folder.store, bytes, "wav", " notes ");
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with(" notes  is not audio this studio can read: ")) << refused.error();
    // Stored before it was found to be no audio.
    EXPECT_EQ(folder.store.read_file(folder.store.write_bytes(bytes).value()).value(), bytes);

    auto silent = store_recording_as_clip(folder.store, tone_wav(0), "wav", "quiet");
    ASSERT_FALSE(silent);
    EXPECT_TRUE(silent.error().starts_with("quiet")) << silent.error();

    for (const char* inner : {"chunks", "chunk-lists", "temporary"}) {
        fs::remove_all(folder.store.root() / inner);
        std::ofstream(folder.store.root() / inner) << "in the way";
    }
    auto unstored = store_recording_as_clip(folder.store, tone_wav(4800), "wav", "Take");
    ASSERT_FALSE(unstored);
    EXPECT_TRUE(unstored.error().starts_with("the recording could not be stored: ")) << unstored.error();
}

TEST(StoredRecording, AnAudioFileIsNamedAfterItsFileWithoutTheExtension) {
    StoreFolder folder;
    const std::vector<std::uint8_t> wav = tone_wav(4800);
    const std::pair<const char*, const char*> cases[] = {
        {"Loop 3.WAV", "Loop 3"}, {"mix.take.wav", "mix.take"}, {"noext", "noext"}, {".hidden", ".hidden"}};
    for (const auto& [file, name] : cases) {
        SCOPED_TRACE(file);
        const fs::path path = folder.temporary / file;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        auto stored = audio_files_to_tracks(folder.store, path);
        ASSERT_TRUE(stored) << stored.error();
        EXPECT_EQ(stored->name, name);
        EXPECT_DOUBLE_EQ(stored->seconds, 0.1);
    }
    const fs::path missing = folder.temporary / "gone.wav";
    auto unread = audio_files_to_tracks(folder.store, missing);
    ASSERT_FALSE(unread);
    EXPECT_TRUE(unread.error().starts_with(missing.string() + " could not be read: ")) << unread.error();
}

}  // namespace stored_recording_test
}  // namespace morvalet::document
