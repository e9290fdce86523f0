/*
 * Tests the import's reading step on real files in a temporary folder. A reader lambda returns a
 * prepared song, and the tests check several things: how each recording's candidates resolve on
 * the disk, which remarks result, that a probed recording stays readable through its held
 * descriptor, and which failures stop the import before the reader is called. write_wave makes
 * small valid WAV files so that probing succeeds.
 */
#include "importing/read_file_for_import.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "base/temporary_folder_for_tests.hpp"
#include "base/unique_fd.hpp"

namespace morvalet::document {
namespace read_file_for_import_test {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Writes a 52-byte mono 16-bit PCM WAV: a 12-byte RIFF header whose size field is 36 + 8 = 44 (the
// file less its first 8 bytes), a 24-byte fmt chunk, and an 8-byte data chunk of four silent
// samples.
void write_wave(const fs::path& path, std::uint32_t rate) {
    std::vector<std::uint8_t> wave;
    // Appends v little-endian, lowest byte first, in the given number of bytes.
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wave.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto text = [&](std::string_view s) { wave.insert(wave.end(), s.begin(), s.end()); };
    text("RIFF");
    put(36 + 8, 4);
    text("WAVEfmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    // Byte rate is two bytes per mono frame, so 44100 gives 88200.
    put(rate * 2, 4);
    // Block align of 2 bytes, then 16 bits per sample.
    put(2, 2);
    put(16, 2);
    text("data");
    put(8, 4);
    put(0, 4);
    put(0, 4);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()),
                                                static_cast<std::streamsize>(wave.size()));
}

// An audio clip named "clip", starting at zero and one beat long, that plays the recording at this
// index.
ImportedClip playing(std::size_t recording) {
    ImportedAudio audio;
    audio.recording = recording;
    return {audio, "clip", {}, units::Rational::whole(1)};
}

TEST(ReadFileForImport, LooksForRecordingsBesideTheFileAndRemarksOnTheRest) {
    base::testing::TemporaryFolder temp;
    fs::create_directories(temp / "songs" / "set");
    fs::create_directories(temp / "Samples");
    write_wave(temp / "Samples" / "kick.wav", 44100);
    write_wave(temp / "absolute.wav", 48000);
    // This file exists but is not audio, so its recording is found on the disk yet refused by the
    // probe.
    std::ofstream(temp / "songs" / "set" / "notes.wav") << "not audio";
    // Larger than a recording may be, without taking the disk's room.
    std::ofstream(temp / "songs" / "set" / "huge.wav") << "";
    // 4 GiB + 1 is past most_recording_bytes, so the size check refuses it before any probe.
    fs::resize_file(temp / "songs" / "set" / "huge.wav", most_recording_bytes + 1);
    const fs::path imported = temp / "songs" / "set" / "song.flp";
    std::ofstream(imported) << "bytes";

    ImportedSong song;
    // Index order matters: found entries and remarks come out in this order, and index 3 is
    // "gone".
    song.recordings = {
        {"kick", {"//server/kick.wav", "http://x/kick.wav", "Samples/kick.wav"}},  // two folders up
        {"absolute", {(temp / "absolute.wav").native()}},
        {"notes", {"notes.wav", "Samples/kick.wav"}},  // the first that exists decides
        {"gone", {"nowhere.wav"}},
        {"huge", {"huge.wav", "Samples/kick.wav"}},
    };
    ImportedTrack part;
    // Two clips play recording 3, so its missing remark counts 2; recording 0 is found, so its
    // clip adds no remark.
    part.clips = {playing(3), playing(3), playing(0)};
    song.tracks = {part};
    std::vector<std::uint8_t> seen;
    // The reader keeps the bytes it was given, so the test can confirm it saw the whole file.
    const auto read = read_file_for_import(imported, [&](std::span<const std::uint8_t> bytes) {
        seen.assign(bytes.begin(), bytes.end());
        return base::Result<ImportedSong, ImportError>(song);
    });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "bytes");
    EXPECT_EQ(read->path, imported);
    // FoundRecording equality ignores the held descriptor, so only found, path and rate are
    // compared; the three failures are default entries.
    EXPECT_THAT(read->found, ElementsAre(FoundRecording{true, temp / "Samples" / "kick.wav", 44100},
                                         FoundRecording{true, temp / "absolute.wav", 48000}, FoundRecording{},
                                         FoundRecording{}, FoundRecording{}));
    // Three remarks in recording order: notes is not audio, gone is missing, huge is too large.
    ASSERT_EQ(read->song.remarks.size(), 3u);
    EXPECT_EQ(read->song.remarks[0].kind, ImportRemarkKind::recording_not_audio);
    EXPECT_EQ(read->song.remarks[0].name, "notes");
    EXPECT_EQ(read->song.remarks[1].kind, ImportRemarkKind::recording_missing);
    EXPECT_EQ(read->song.remarks[1].count, 2u);
    EXPECT_EQ(read->song.remarks[2].kind, ImportRemarkKind::recording_too_large);
    EXPECT_EQ(read->song.remarks[2].name, "huge");
}

// Reads the whole of an open file from its start.
std::string contents_of(int fd) {
    std::string out;
    char buffer[256];
    // pread reads at an explicit offset, so the descriptor's own position does not matter; the
    // loop stops at end of file or on error.
    for (ssize_t n; (n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(out.size()))) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

TEST(ReadFileForImport, CandidatePathsAsAnotherProgramSpellsThem) {
    base::testing::TemporaryFolder temp;
    const fs::path deep = temp / "a" / "b" / "c" / "d";
    fs::create_directories(deep);
    // From d, the search reaches only c and b, so a file in a is not found.
    write_wave(temp / "a" / "three-up.wav", 44100);              // above d, c and b: too far
    write_wave(temp / "a" / "b" / "two-up.wav", 44100);          // the grandparent of the base folder
    // On POSIX the backslashes are ordinary characters, so this is one relative file name, found
    // in c, the parent of d.
    write_wave(temp / "a" / "b" / "c" / "C:\\Samples\\kick.wav", 22050);  // a Windows path, not absolute here
    // The file exists in d, but its name starts with two backslashes, so the candidate is skipped
    // as a share.
    write_wave(deep / "\\\\server\\share.wav", 44100);           // a share: never opened
    write_wave(deep / "\xEF\xBF\xBD.wav", 32000);                  // U+FFFD, as a non-UTF-8 name reads
    const fs::path imported = deep / "song.als";
    std::ofstream(imported) << "bytes";

    ImportedSong song;
    song.recordings = {
        {"three", {"three-up.wav"}},
        {"two", {"two-up.wav"}},
        {"windows", {"C:\\Samples\\kick.wav"}},
        {"share", {"\\\\server\\share.wav"}},
        {"latin", {"\xE9.wav"}},
    };
    const auto read = read_file_for_import(
        imported, [&](std::span<const std::uint8_t>) { return base::Result<ImportedSong, ImportError>(song); });
    ASSERT_TRUE(read.has_value());
    // The expected entries are: three missing, two-up in b, the backslash name in c, share
    // missing, and the non-UTF-8 name found under its replacement-character spelling in d.
    EXPECT_THAT(read->found,
                ElementsAre(FoundRecording{}, FoundRecording{true, deep.parent_path().parent_path() / "two-up.wav", 44100},
                            FoundRecording{true, deep.parent_path() / "C:\\Samples\\kick.wav", 22050}, FoundRecording{},
                            FoundRecording{true, deep / "\xEF\xBF\xBD.wav", 32000}));
    std::vector<std::pair<ImportRemarkKind, std::string>> remarks;
    for (const ImportRemark& remark : read->song.remarks) remarks.emplace_back(remark.kind, remark.name);
    // Only kind and name are compared; three and share have no clips playing them.
    EXPECT_THAT(remarks, ElementsAre(std::pair{ImportRemarkKind::recording_missing, std::string("three")},
                                     std::pair{ImportRemarkKind::recording_missing, std::string("share")}));
}

TEST(ReadFileForImport, AProbedRecordingStaysOpenWhateverTakesItsPlace) {
    base::testing::TemporaryFolder temp;
    write_wave(temp / "kick.wav", 44100);
    // The original bytes are read before the import, so they can be compared after the path is
    // replaced.
    const std::string probed = contents_of(base::UniqueFd(::open((temp / "kick.wav").c_str(), O_RDONLY)).get());
    std::ofstream(temp / "song.flp") << "bytes";
    ImportedSong song;
    song.recordings = {{"kick", {"kick.wav"}}};
    const auto read = read_file_for_import(
        temp / "song.flp", [&](std::span<const std::uint8_t>) { return base::Result<ImportedSong, ImportError>(song); });
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->found.size(), 1u);
    // The entry must carry an open descriptor for the rest of the test to mean anything.
    ASSERT_TRUE(read->found[0].file && *read->found[0].file);

    // Another file moved over the path between the two steps.
    std::ofstream(temp / "other") << "not what was probed";
    // The rename swaps only the directory entry; the held descriptor still refers to the file that
    // was probed.
    fs::rename(temp / "other", temp / "kick.wav");
    EXPECT_EQ(contents_of(read->found[0].file->get()), probed);
}

TEST(ReadFileForImport, RefusesWhatCannotBeReadOrIsTooLarge) {
    base::testing::TemporaryFolder temp;
    // Any call to this reader fails the test, so each case below shows the import stopped before
    // reading.
    const auto never = [](std::span<const std::uint8_t>) -> base::Result<ImportedSong, ImportError> {
        ADD_FAILURE() << "the reader is not reached";
        return ImportedSong{};
    };
    const auto missing = read_file_for_import(temp / "missing.mid", never);
    ASSERT_FALSE(missing.has_value());
    EXPECT_FALSE(missing.error().refusal.has_value());
    EXPECT_THAT(missing.error().unreadable, ::testing::HasSubstr("No such file"));

    const fs::path huge = temp / "huge.mid";
    std::ofstream(huge).close();
    // The file is sparse, so it takes no room, but its size is past the 1 GiB limit and the stat
    // check refuses it.
    fs::resize_file(huge, most_imported_file_bytes + 1);  // sparse: nothing is written
    const auto too_large = read_file_for_import(huge, never);
    ASSERT_FALSE(too_large.has_value());
    ASSERT_TRUE(too_large.error().refusal.has_value());
    EXPECT_TRUE(std::holds_alternative<ImportError::TooLarge>(too_large.error().refusal->value));

    const fs::path small = temp / "small.mid";
    std::ofstream(small) << "x";
    // A small readable file reaches the reader, and the reader's refusal comes back in refusal.
    const auto refused = read_file_for_import(small, [](std::span<const std::uint8_t>) {
        return base::Result<ImportedSong, ImportError>(base::fail(ImportError{ImportError::NotRecognised{}}));
    });
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(std::holds_alternative<ImportError::NotRecognised>(refused.error().refusal->value));
}

}  // namespace read_file_for_import_test
}  // namespace morvalet::document
