/*
 * Tests for the web studio's project file. Archives are built in memory with tar_of and zstd_frame
 * and read through read_web_archive, read_web_project_bundle, unpack_project_file and
 * read_project_file. The tests pin the header's place and versions, the refusals of member kinds
 * and paths, the declared-size limit, which samples become recordings or remarks and in what
 * order, and the exact error sentences. One archive made by the system's own tools is also read.
 */
#include "document/imports/web_project_file.hpp"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include <fcntl.h>

#include "base/unique_fd.hpp"
#include "document/packed/packed_test_support.hpp"
#include "document/packed/read_project_file.hpp"
#include "document/packed/unpack_project.hpp"
#include "model/project.hpp"
#include "storage/store.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {
namespace web_project_file_test {

using testing::TarMember;
using testing::tar_of;
using testing::zstd_frame;

// Names two samples, but no test here supplies samples/gone.wav, so Gone is reported missing
// wherever this header is used.
const std::string good_header = R"({"format":"morvalet-project","version":1,
    "samples":[{"id":"s1","name":"Kick","file":"samples/kick.wav"},{"id":"s2","name":"Gone","file":"samples/gone.wav"}]})";

// A short mono 16-bit WAV file at 44,100 frames per second.
std::string wav_bytes() {
    std::string out;
    const auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    // 4410 frames is a tenth of a second. The RIFF size counts the 36 header bytes that follow it
    // plus two data bytes per frame.
    const std::uint32_t frames = 4410;
    out += "RIFF";
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    // A repeating ramp whose largest value, 99 × 300 = 29700, fits in 16 bits.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 100) * 300));
    return out;
}

// Wraps the members in a tar archive inside one zstd frame, the studio file's layout, and reads
// that.
base::Result<WebBundle, ProjectFileError> read(const std::vector<TarMember>& members) {
    const std::string file = zstd_frame(tar_of(members));
    archive::MemorySource source(file);
    return read_web_archive(source);
}

std::string outcome(const base::Result<WebBundle, ProjectFileError>& read) {
    // Either "read" or the error's sentence, so every case compares against one string.
    return read ? std::string("read") : describe(read.error());
}

TEST(WebProjectFile, TheHeaderComesFirstAndNamesAKnownForm) {
    const auto header = [](std::string_view version) {
        return TarMember{"morvalet.json", R"({"format":"morvalet-project","version":)" + std::string(version) + "}"};
    };
    struct Case {
        std::vector<TarMember> members;
        std::string outcome;
    };
    const std::string not_a_project = "This is not a Morvalet project file.";
    // The '5' members are folders, skipped even before the header; '2' is a link, refused as not a
    // plain file. A header padded past most_web_header_bytes is read cut short and fails as JSON.
    // A sample without "file" lacks a required field. In the path case, the folder a/./b is
    // skipped before paths are checked, so /abs is the one named.
    const Case cases[] = {
        {{{"samples", "", '5'}, header("1"), {"project.json", "{}"}}, "read"},
        {{{"project.json", "{}"}, header("1")}, not_a_project},
        {{header("2")}, not_a_project},
        {{header("0")}, "This project was made with a newer Morvalet. Update Morvalet to open it."},
        {{header("3")}, "This project was made with a newer Morvalet. Update Morvalet to open it."},
        {{{"morvalet.json", R"({"format":"other","version":1})"}}, not_a_project},
        {{{"morvalet.json", R"({"format":"morvalet-project","version":1,"samples":[{"id":"a","name":"b"}]})"}}, not_a_project},
        {{{"morvalet.json", R"({"format":"morvalet-project","version":1,"pad":")" + std::string(2 << 20, 'x') + "\"}"}}, not_a_project},
        {{{"samples", "", '5'}}, not_a_project},
        {{header("1"), {"link", "", '2'}}, "The project file could not be read: link is not a plain file."},
        {{header("1"), {"a/../b", "x"}}, "The project file could not be read: a/../b leaves the archive."},
        {{header("1"), {"a/./b", "", '5'}, {"/abs", "x"}}, "The project file could not be read: /abs leaves the archive."},
        {{header("1"), {"bad\xff", "x"}}, "The project file could not be read: a file name that is not text."},
    };
    // Each failure is labelled with the case's last member name.
    for (const Case& c : cases) EXPECT_EQ(outcome(read(c.members)), c.outcome) << c.members.back().name;

    const TarMember naming{"morvalet.json",
                           R"({"format":"morvalet-project","version":1,"samples":[{"id":"a","name":"A","file":"a.wav"}]})"};
    // a.wav appears twice and notes.txt is named by no sample: the second a.wav replaces the
    // first, and notes.txt is never held.
    auto bundle = read({naming, {"a.wav", "first"}, {"notes.txt", "not read"}, {"a.wav", "second"}});
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->header.samples.size(), 1u);
    EXPECT_EQ(bundle->members.at("a.wav"), (std::vector<std::uint8_t>{'s', 'e', 'c', 'o', 'n', 'd'}));
    // What the project does not read is passed over, not held.
    EXPECT_FALSE(bundle->members.contains("notes.txt"));
}

TEST(WebProjectFile, RefusesMoreThanAProjectCanHoldBeforeReadingIt) {
    // A member that declares more than the limit fails on its header alone.
    const auto declared = [](std::uint64_t size) {
        std::string tar = tar_of({{"morvalet.json", R"({"format":"morvalet-project","version":1})"}, {"a", "xyz"}});
        // The end marker is cut off so the oversized member's header can be appended with no data
        // behind it.
        tar.resize(tar.size() - archive::tar_end_marker_size);
        const auto block = *archive::ustar_file_header("big", size);
        tar.append(block.data(), block.size());
        return zstd_frame(tar);
    };
    // Together with the 3-byte member "a", this declared size brings the sum one byte over
    // most_web_member_bytes.
    const std::string over = declared(most_web_member_bytes - 2);
    archive::MemorySource source(over);
    EXPECT_EQ(outcome(read_web_archive(source)), "The project file is damaged: it holds more than a web studio's project can.");
    // Exactly at the limit the member is passed over, and the archive found
    // cut short.
    const std::string at = declared(most_web_member_bytes - 3);
    archive::MemorySource at_source(at);
    const auto read_at = read_web_archive(at_source);
    ASSERT_FALSE(read_at);
    EXPECT_EQ(read_at.error().kind, ProjectFileError::Kind::Unreadable);
    EXPECT_NE(describe(read_at.error()), "The project file is damaged: it holds more than a web studio's project can.");
}

TEST(WebProjectFile, UnpackingKeepsTheRemarksAndStoresOnlyWhatDecodes) {
    base::testing::TemporaryFolder folder;
    // Twice shares kick.wav with Kick, so it decodes and adds no remark; Gone has no member and
    // Noise is not a WAV file.
    const std::string header = R"({"format":"morvalet-project","version":1,"samples":[
        {"id":"s1","name":"Kick","file":"samples/kick.wav"},{"id":"s2","name":"Gone","file":"samples/gone.wav"},
        {"id":"s3","name":"Noise","file":"samples/noise.wav"},{"id":"s4","name":"Twice","file":"samples/kick.wav"}]})";
    const std::string project = R"({"name":"Beat","tempo":90,"beatsPerBar":4,"loop":{"enabled":false,"start":0,"end":0},
        "metronome":false,"masterVolumeDecibels":0,"tracks":[]})";
    const std::string noise = "not a recording at all";
    const std::string file = zstd_frame(tar_of({{"morvalet.json", header},
                                                {"project.json", project},
                                                {"samples/kick.wav", wav_bytes()},
                                                {"samples/noise.wav", noise},
                                                {"unused.bin", std::string(100000, '\0')}}));
    std::ofstream(folder / "Beat.morvalet", std::ios::binary) << file;

    // The expected remarks are exactly the two about samples, in the header's order.
    auto unpacked = unpack_project_file(folder / "Beat.morvalet", folder / "projects", 5'000);
    ASSERT_TRUE(unpacked) << unpacked.error();
    EXPECT_EQ(unpacked->remarks, (std::vector<ImportRemark>{{.kind = ImportRemarkKind::sample_missing, .name = "Gone"},
                                                            {.kind = ImportRemarkKind::recording_not_audio, .name = "Noise"}}));
    auto store = store::Store::open(unpacked->folder / "objects");
    ASSERT_TRUE(store);
    // The undecodable file is looked up by its hash: decoding comes before storing, so no chunk
    // list exists for it.
    EXPECT_FALSE(std::filesystem::exists(store->chunk_list_path(testing::hash_of(noise))));
}

TEST(WebProjectFile, StoresTheSamplesAndBuildsTheProject) {
    base::testing::TemporaryFolder folder;
    auto store = store::Store::open(folder / "objects");
    ASSERT_TRUE(store);
    const std::string project = R"({"name":"Beat","tempo":90,"beatsPerBar":4,"loop":{"enabled":false,"start":0,"end":0},
        "metronome":false,"masterVolumeDecibels":0,"tracks":[{"kind":"audio","name":"Drums","color":"teal",
        "volumeDecibels":0,"pan":0,"muted":false,"soloed":false,"clips":[
        {"name":"kick","start":0,"length":960,"sampleId":"s1","offsetSeconds":0.5,"gainDecibels":0},
        {"name":"gone","start":0,"length":960,"sampleId":"s2","offsetSeconds":0,"gainDecibels":0}]}]})";
    // good_header names s2, but the archive holds no samples/gone.wav.
    auto bundle = read({{"morvalet.json", good_header}, {"project.json", project}, {"samples/kick.wav", wav_bytes()}});
    ASSERT_TRUE(bundle) << describe(bundle.error());
    auto made = read_web_project_bundle(std::move(*bundle), *store, 3, 5'000);
    ASSERT_TRUE(made) << made.error();
    // Sample remarks come first, then the project's: the clip "gone" names s2, which got no
    // recording, so it is left out with clip_recording_missing.
    EXPECT_EQ(made->remarks,
              (std::vector<ImportRemark>{{.kind = ImportRemarkKind::sample_missing, .name = "Gone"},
                                         {.kind = ImportRemarkKind::clip_recording_missing, .track = "Drums", .clip = "gone"}}));
    const model::ProjectRecord& song = versioning::current_project(made->history);
    EXPECT_EQ(song.name, "Beat");
    const auto tracks = model::tracks_in_order(song);
    // Only "kick" remains on the track; the clip naming s2 was not created.
    const auto clips = model::clips_on_track(song, tracks.back()->id);
    ASSERT_EQ(clips.size(), 1u);
    const model::AudioReferenceRecord& audio = *song.contents.at(clips[0]->content).audio();
    EXPECT_EQ(audio.offset, 22050);  // half a second at the file's own rate
    EXPECT_TRUE(std::filesystem::exists(store->chunk_list_path(audio.recording)));

    auto no_project = read({{"morvalet.json", good_header}});
    ASSERT_TRUE(no_project);
    EXPECT_EQ(read_web_project_bundle(std::move(*no_project), *store, 3, 0).error(), "The project file holds no project.");
    // An empty JSON object reaches the project builder, and its error is wrapped in the bundle's
    // sentence.
    auto unreadable = read({{"morvalet.json", good_header}, {"project.json", "{}"}});
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(read_web_project_bundle(std::move(*unreadable), *store, 3, 0).error(),
              "The project inside cannot be opened: the project inside is not readable: missing field `name` at line 1 column 2.");
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(WebProjectFile, TheRecordingsRemarksAndFailures) {
    base::testing::TemporaryFolder folder;
    auto store = store::Store::open(folder / "objects");
    ASSERT_TRUE(store);
    const std::string project = R"({"name":"Beat","tempo":90,"beatsPerBar":4,"loop":{"enabled":false,"start":0,"end":0},
        "metronome":false,"masterVolumeDecibels":0,"tracks":[{"kind":"audio","name":"Drums","color":"teal",
        "volumeDecibels":0,"pan":0,"muted":false,"soloed":false,"clips":[
        {"name":"one","start":0,"length":960,"sampleId":"kick","offsetSeconds":0,"gainDecibels":0},
        {"name":"two","start":960,"length":960,"sampleId":"again","offsetSeconds":0,"gainDecibels":0}]}]})";
    // Builds the bundle directly, bypassing the archive, so too_large can hold big.wav without a
    // real oversized member.
    const auto bundle_of = [&](std::vector<WebSample> samples) {
        WebBundle bundle;
        bundle.header.samples = std::move(samples);
        bundle.members = {{"project.json", bytes_of(project)}, {"kick.wav", bytes_of(wav_bytes())}};
        bundle.too_large = {"big.wav"};
        return bundle;
    };

    // Two samples sharing one member both get it; a member passed over
    // for its size is unreadable.
    auto made = read_web_project_bundle(
        bundle_of({{"big", "Big", "big.wav"}, {"kick", "Kick", "kick.wav"}, {"again", "Again", "kick.wav"}}), *store, 3,
        5'000);
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(made->remarks, (std::vector<ImportRemark>{{.kind = ImportRemarkKind::recording_too_large, .name = "Big"}}));
    const model::ProjectRecord& song = versioning::current_project(made->history);
    // Both clips are made because sample ids kick and again each got a recording from the one
    // kick.wav.
    EXPECT_EQ(model::clips_on_track(song, model::tracks_in_order(song).back()->id).size(), 2u);

    // A sample whose file is the project description takes it as its
    // recording, which leaves no project.
    auto taken = read_web_project_bundle(bundle_of({{"doc", "Doc", "project.json"}}), *store, 3, 5'000);
    // project.json does not decode as WAV, so the sample gets a remark, but document_taken is
    // already set and the import fails.
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error(), "The project file holds no project.");

    // A store that cannot write ends the whole import.
    auto refusing = store::Store::open(folder / "refusing");
    ASSERT_TRUE(refusing);
    // Plain files put where the store's temporary and chunks folders were make the write below
    // fail after the store has opened.
    for (const char* name : {"temporary", "chunks"}) {
        std::filesystem::remove_all(folder / "refusing" / name);
        std::ofstream(folder / "refusing" / name) << "in the way";
    }
    // big is too large and never reaches the store, so kick is the first sample written, and its
    // failure ends the import.
    auto refused = read_web_project_bundle(bundle_of({{"big", "Big", "big.wav"}, {"kick", "Kick", "kick.wav"}}),
                                           *refusing, 3, 5'000);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("The store refused a recording: Io { path: \"")) << refused.error();
}

TEST(WebProjectFile, ReadsAnArchiveTheSystemsTarAndZstdMade) {
    // An archive produced by the system's tar and zstd tools rather than the test helpers; its
    // project has four tracks.
    std::ifstream in(std::string(MORVALET_SOURCE_DIR) + "/document/imports/testdata/web_project_file_fuzz/project.zst", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    archive::MemorySource source(file);
    auto bundle = read_web_archive(source);
    ASSERT_TRUE(bundle) << describe(bundle.error());
    EXPECT_EQ(bundle->header.samples.size(), 1u);
    EXPECT_TRUE(bundle->members.contains("project.json"));
    EXPECT_TRUE(bundle->members.contains("samples/kick.wav"));
    base::testing::TemporaryFolder folder;
    auto store = store::Store::open(folder / "objects");
    ASSERT_TRUE(store);
    auto made = read_web_project_bundle(std::move(*bundle), *store, 3, 0);
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(model::tracks_in_order(versioning::current_project(made->history)).size(), 4u);
}

TEST(WebProjectFile, TheProjectFileReaderTellsItFromAPackedProject) {
    base::testing::TemporaryFolder folder;
    // Writes the bytes to one file, opens it read-only and gives read_project_file a fresh store
    // each time, so no recording from an earlier call remains.
    const auto open_with = [&](const std::string& bytes, std::vector<ImportRemark>* remarks) {
        std::ofstream(folder / "file", std::ios::binary | std::ios::trunc) << bytes;
        base::UniqueFd fd(::open((folder / "file").c_str(), O_RDONLY | O_CLOEXEC));
        std::filesystem::remove_all(folder / "objects");
        auto store = store::Store::open(folder / "objects");
        EXPECT_TRUE(store);
        return read_project_file(fd.get(), *store, 3, 1'000, remarks);
    };
    // A tempo of 500 gives a tempo_out_of_range remark, which follows the two missing-sample
    // remarks.
    const std::string project = R"({"name":"Web","tempo":500,"beatsPerBar":4,"loop":{"enabled":false,"start":0,"end":0},
        "metronome":false,"masterVolumeDecibels":0,"tracks":[]})";
    std::vector<ImportRemark> remarks;
    auto read = open_with(zstd_frame(tar_of({{"morvalet.json", good_header}, {"project.json", project}})), &remarks);
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(versioning::current_project(*read).name, "Web");
    EXPECT_EQ(remarks, (std::vector<ImportRemark>{{.kind = ImportRemarkKind::sample_missing, .name = "Kick"},
                                                  {.kind = ImportRemarkKind::sample_missing, .name = "Gone"},
                                                  {.kind = ImportRemarkKind::tempo_out_of_range, .tempo = 500}}));

    auto empty = open_with(zstd_frame(tar_of({{"morvalet.json", good_header}})), nullptr);
    EXPECT_EQ(describe(empty.error()), "The project file holds no project.");
    // These bytes are reported as compressed data cut short, an unreadable project file, whereas
    // plain text below is not a project file at all.
    auto cut = open_with(std::string("\x28\xb5\x2f\xfd\x00\x00\x00\x00", 8), nullptr);
    ASSERT_FALSE(cut);
    EXPECT_EQ(describe(cut.error()), "The project file could not be read: the file is damaged: it ends inside its compressed data.");
    EXPECT_EQ(describe(open_with("plain text", nullptr).error()), "This is not a Morvalet project file.");
}

}  // namespace web_project_file_test
}  // namespace morvalet::document
