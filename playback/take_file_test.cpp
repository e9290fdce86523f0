/*
 * Tests the take record's JSON layout and strict reading, the search for unsaved takes, and the
 * removal of take files. `leave_take` lays each take down as a crash would leave it: the
 * provisional header with a data size of 0, then samples. `find_unsaved_takes` is then checked for
 * which takes it repairs and how it sorts them. It is also checked for which files it leaves byte
 * for byte unchanged, and for sizes past 32 bits. Header fields are read back at fixed offsets of
 * the 44-byte header.
 */
#include "playback/take_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "playback/take_record.hpp"

namespace morvalet::takes {
namespace {

// Reads the whole file as bytes, so headers and samples can be compared before and after a search.
std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes in the host's byte order; the header's fields are little-endian, so these
// checks read them right on a little-endian host.
std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::uint16_t u16_at(const std::string& bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// The quotes in the project name test escaping, and -5/4 is already reduced, so the record read
// back can equal it field for field.
const TakeRecord some_record{"song \"one\"", {3, 17}, {-5, 4}, 48000, 2};

TEST(TakeRecord, IsWrittenInItsOwnLayoutAndReadsBack) {
    const std::string text = write_take_record(some_record);
    EXPECT_EQ(text,
              "{\n"
              "  \"project\": \"song \\\"one\\\"\",\n"
              "  \"track\": {\n"
              "    \"replica\": 3,\n"
              "    \"sequence\": 17\n"
              "  },\n"
              "  \"start\": {\n"
              "    \"numerator\": -5,\n"
              "    \"denominator\": 4\n"
              "  },\n"
              "  \"rate\": 48000,\n"
              "  \"channels\": 2\n"
              "}");
    auto read = read_take_record(text);
    ASSERT_TRUE(read) << read.error().text;
    EXPECT_EQ(*read, some_record);

    base::testing::TemporaryFolder folder;
    write_bytes(folder / "take.json", text);
    // json.tool exits with failure on text that is not JSON, and the && prints ok only after it
    // succeeds, so an outside parser accepts the layout.
    EXPECT_EQ(base::testing::command_output("python3 -m json.tool '" + (folder / "take.json").string() +
                                            "' >/dev/null && echo ok"),
              "ok\n");
}

TEST(TakeRecord, ReadsStrictlyButSkipsUnknownMembers) {
    const std::string base_members =
        R"("project":"p","track":{"replica":1,"sequence":2},"rate":44100,"channels":1)";
    struct Case {
        std::string text;
        bool readable;
    };
    // The readable cases are an unknown member with nested values, which is skipped, and white
    // space after the record, which is allowed. A missing start, a zero denominator, a doubled
    // rate, a second value after the record and 70000 channels (past the u16 limit of 65535) are
    // each refused.
    const Case cases[] = {
        {"{" + base_members + R"(,"start":{"numerator":6,"denominator":4},"extra":[1,{"a":null}]})", true},
        {"{" + base_members + R"(,"start":{"numerator":6,"denominator":4}} )", true},
        {"{" + base_members + R"(})", false},
        {"{" + base_members + R"(,"start":{"numerator":1,"denominator":0}})", false},
        {"{" + base_members + R"(,"start":{"numerator":1,"denominator":1},"rate":1})", false},
        {"{" + base_members + R"(,"start":{"numerator":1,"denominator":1}} {})", false},
        {R"({"project":"p","track":{"replica":1,"sequence":2},"rate":1,"channels":70000,)"
         R"("start":{"numerator":1,"denominator":1}})",
         false},
    };
    for (const Case& c : cases) {
        auto read = read_take_record(c.text);
        EXPECT_EQ(read.has_value(), c.readable) << c.text;
        // Both readable cases carry a start of 6/4, which must come back as 3/2.
        if (read && c.readable) {
            EXPECT_EQ(read->start, (units::RationalParts{3, 2})) << "reduced";
            EXPECT_EQ(read->channels, 1);
        }
    }
}

// A take's two files as a crash would leave them: the provisional header
// followed by `sample_bytes` bytes.
std::filesystem::path leave_take(const std::filesystem::path& folder, const std::string& name, TakeRecord record,
                                 std::size_t sample_bytes, bool with_record = true) {
    const auto path = folder / name;
    // Data size 0 is the header of a take being recorded; the search must rewrite it from the
    // file's length.
    const WavHeader header = wav_header(record.channels, record.rate, 0);
    std::string bytes(header.begin(), header.end());
    // Sample bytes run 1, 2, 3 and so on, wrapping past the range of a char, so cut or shifted
    // bytes show up.
    for (std::size_t i = 0; i < sample_bytes; ++i) bytes.push_back(static_cast<char>(i + 1));
    write_bytes(path, bytes);
    if (with_record) write_bytes(record_path(path), write_take_record(record));
    return path;
}

TEST(FindUnsavedTakes, RepairsTheProjectsTakesAndLeavesEverythingElse) {
    base::testing::TemporaryFolder folder;
    const TakeRecord stereo{"p", {1, 5}, {3, 1}, 48000, 2};
    auto with = [](TakeRecord record, auto change) {
        change(record);
        return record;
    };
    // A stereo float frame is 2 × 4 = 8 bytes: 20 bytes hold 2 whole frames and a part of 4 bytes,
    // and the 8 bytes of the next take hold 1.
    const auto repaired = leave_take(folder.path(), "p-20.wav", stereo, 20);
    const auto counter = leave_take(folder.path(), "p-20-1.wav", stereo, 8);
    // 16384 channels make a frame of 65536 bytes, one more than the 16-bit block align holds;
    // 65536 sample bytes are exactly one frame.
    const auto wide = leave_take(folder.path(), "p-30.wav", with(stereo, [](auto& r) { r.channels = 16384; }), 65536);
    // Each of these is left out: no samples, another project, zero channels, zero rate, no record,
    // an upper-case extension, and a zero denominator written below.
    std::vector<std::filesystem::path> untouched{
        leave_take(folder.path(), "p-10.wav", stereo, 0),
        leave_take(folder.path(), "other-11.wav", with(stereo, [](auto& r) { r.project = "other"; }), 16),
        leave_take(folder.path(), "p-12.wav", with(stereo, [](auto& r) { r.channels = 0; }), 16),
        leave_take(folder.path(), "p-13.wav", with(stereo, [](auto& r) { r.rate = 0; }), 16),
        leave_take(folder.path(), "p-14.wav", stereo, 16, false),
        leave_take(folder.path(), "p-15.WAV", stereo, 16),
        leave_take(folder.path(), "p-16.wav", stereo, 16),
    };
    // A zero denominator, written by hand.
    std::string zero = write_take_record(stereo);
    // The 16 characters replaced are the whole `"denominator": 1` member, since the start 3/1 has
    // denominator 1.
    zero.replace(zero.find("\"denominator\": 1"), 16, "\"denominator\": 0");
    write_bytes(record_path(untouched.back()), zero);
    // A link to a file of the person's, with a record beside it.
    const auto outside = folder / "letter.txt";
    write_bytes(outside, std::string(100, 'x'));
    // p-17.wav is a link with a valid record beside it; following it would rewrite letter.txt, so
    // both must stay as they were.
    std::filesystem::create_symlink(outside, folder / "p-17.wav");
    write_bytes(folder / "p-17.json", write_take_record(stereo));
    untouched.push_back(outside);
    untouched.push_back(folder / "p-17.json");

    std::map<std::filesystem::path, std::string> before;
    for (const auto& path : untouched) before[path] = read_bytes(path);

    const auto found = find_unsaved_takes(folder.path(), "p");
    ASSERT_EQ(found.size(), 3u);
    // '-' sorts before '.', so p-20-1.wav comes before p-20.wav.
    EXPECT_EQ(found[0].path, counter) << "a counter sorts before the name without one";
    EXPECT_EQ(found[1].path, repaired);
    EXPECT_EQ(found[2].path, wide);
    EXPECT_EQ(found[1].frames, 2u);
    EXPECT_EQ(found[1].start, rational::exact(3, 1));
    EXPECT_EQ(found[1].track, (model::ObjectId{1, 5}));
    EXPECT_FALSE(found[1].note);

    const std::string bytes = read_bytes(repaired);
    // 44 header bytes plus 2 × 8 sample bytes; the RIFF size is then 16 + 36 = 52.
    ASSERT_EQ(bytes.size(), 44u + 16u) << "the part frame is cut off";
    EXPECT_EQ(u32_at(bytes, 4), 52u);
    EXPECT_EQ(u32_at(bytes, 40), 16u);
    // The wide take's block align is held to 65535.
    EXPECT_EQ(u16_at(read_bytes(wide), 32), 65535);
    EXPECT_EQ(u16_at(bytes, 32), 8) << "block align of stereo";
    // ffprobe reading the repaired file as 32-bit little-endian float PCM checks the format code
    // and bits per sample from outside.
    EXPECT_EQ(base::testing::command_output("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels "
                                            "-of default=nw=1 '" +
                                            repaired.string() + "'"),
              "codec_name=pcm_f32le\nsample_rate=48000\nchannels=2\n");

    for (const auto& path : untouched) EXPECT_EQ(read_bytes(path), before[path]) << path;
    // A folder that does not exist gives no takes rather than a failure.
    EXPECT_TRUE(find_unsaved_takes(folder / "missing", "p").empty());
}

TEST(FindUnsavedTakes, HoldsTheSizesOfATakeBeyondFourGibibytes) {
    base::testing::TemporaryFolder folder;
    const TakeRecord stereo{"p", {1, 5}, {0, 1}, 48000, 2};
    const auto path = leave_take(folder.path(), "p-1.wav", stereo, 0);
    // 2^32 + 8 sample bytes are 536870913 stereo frames with no part frame, so the file's size
    // must not change.
    const std::uint64_t size = 44 + (std::uint64_t{1} << 32) + 8;
    // truncate grows the file to that size without writing the bytes.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    const auto found = find_unsaved_takes(folder.path(), "p");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].frames, ((std::uint64_t{1} << 32) + 8) / 8);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    std::string header(44, '\0');
    std::ifstream(path, std::ios::binary).read(header.data(), 44);
    // Both sizes are held to the limit: data 4294967251 and RIFF 4294967251 + 36 = 4294967287. The
    // frames returned still count the whole file.
    EXPECT_EQ(u32_at(header, 40), 4294967251u);
    EXPECT_EQ(u32_at(header, 4), 4294967287u);
}

TEST(RemoveTakeFiles, RemovesBothAndIgnoresWhatIsMissing) {
    base::testing::TemporaryFolder folder;
    const auto path = leave_take(folder.path(), "p-1.wav", {"p", {1, 1}, {0, 1}, 48000, 1}, 4);
    remove_take_files(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(record_path(path)));
    // A record left alone after its WAV file is gone must still be removed.
    write_bytes(record_path(path), "{}");
    remove_take_files(path);
    EXPECT_FALSE(std::filesystem::exists(record_path(path))) << "the record goes though the WAV file was gone";
}

}  // namespace
}  // namespace morvalet::takes
