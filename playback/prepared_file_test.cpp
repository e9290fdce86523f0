/*
 * Tests the variant cache file. They check the name against the b3sum tool, the exact header bytes
 * and planar layout of mono, stereo, empty and 16-bit variants, and that damaged files, a FIFO,
 * NUL paths and missing folders read as none. They also check that the trim removes the variant
 * with the oldest modification time. One fixed key is reused, so each write replaces the previous
 * file.
 */
#include "playback/prepared_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::prepared {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;
using plan::StretchMode;
using plan::testing::hash_of;

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Lowercase, two digits per byte, to compare headers as text.
std::string hex(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

// frames comes from the first channel; with no channels it is 0.
devices::SampleData variant_of(std::vector<std::vector<float>> channels, std::uint32_t rate) {
    devices::SampleData data;
    data.frames = channels.empty() ? 0 : channels[0].size();
    data.rate = rate;
    data.float_channels = std::move(channels);
    return data;
}

const PreparedKey key{hash_of(1), 2'000'000, -3, StretchMode::Tonal, false};

TEST(PreparedFile, IsNamedByTheDigestOfTheKeysText) {
    const std::string text = plan::prepared_key_text(key);
    // printf %s passes the text unchanged to b3sum, whose output starts with the 64-character hex
    // digest.
    FILE* pipe = popen(("printf %s '" + text + "' | b3sum --no-names").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Zeroed and one longer than the digest, so the 64 characters read form a terminated string.
    char digest[65] = {};
    ASSERT_EQ(std::fread(digest, 1, 64, pipe), 64u);
    pclose(pipe);
    const std::string name(digest);
    EXPECT_EQ(path("/store/objects", key),
              fs::path("/store/objects/prepared") / name.substr(0, 2) / (name + ".pcm"));
}

TEST(PreparedFile, WritesAndReadsMonoStereoAndEmptyVariants) {
    TemporaryFolder root;
    struct Case {
        const char* name;
        devices::SampleData variant;
        std::string header;  // hex
    };
    // Each header is the 24 bytes as hex: magic, rate, channels, frames. "no frames" is two empty
    // channels, a file of the header alone.
    const Case cases[] = {
        {"mono", variant_of({{0.5f, -1.0f}}, 48000),
         "6d72767072657031"
         "80bb0000"
         "01000000"
         "0200000000000000"},
        {"stereo", variant_of({{0.25f}, {1.0f}}, 44100),
         "6d72767072657031"
         "44ac0000"
         "02000000"
         "0100000000000000"},
        {"no frames", variant_of({{}, {}}, 96000),
         "6d72767072657031"
         "00770100"
         "02000000"
         "0000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write(root.path(), key, c.variant));
        const std::string bytes = bytes_of(path(root.path(), key));
        const std::size_t channels = c.variant.float_channels.size();
        // Example: mono with 2 frames is 24 + 4 × 1 × 2 = 32 bytes.
        ASSERT_EQ(bytes.size(), 24 + 4 * channels * c.variant.frames);
        EXPECT_EQ(hex(bytes.substr(0, 24)), c.header);
        // Planar: all of channel 0, then channel 1.
        std::vector<float> stored((bytes.size() - 24) / 4);
        std::memcpy(stored.data(), bytes.data() + 24, bytes.size() - 24);
        std::vector<float> planar;
        for (const auto& channel : c.variant.float_channels)
            planar.insert(planar.end(), channel.begin(), channel.end());
        EXPECT_EQ(stored, planar);

        const auto back = read(root.path(), key);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->format, devices::SampleFormat::float32);
        EXPECT_EQ(back->rate, c.variant.rate);
        EXPECT_EQ(back->frames, c.variant.frames);
        EXPECT_EQ(back->float_channels, c.variant.float_channels);
        // After the commit no ".partial" sibling is left behind.
        EXPECT_FALSE(fs::exists(fs::path(path(root.path(), key)).replace_extension("partial")));
    }

    // 16-bit variants are stored as floats; frames the channels lack as 0.
    devices::SampleData int16;
    int16.format = devices::SampleFormat::int16;
    int16.frames = 3;
    int16.rate = 8000;
    int16.int16_channels = {{-32768, 16384}};
    ASSERT_TRUE(write(root.path(), key, int16));
    EXPECT_EQ(read(root.path(), key)->float_channels,
              (std::vector<std::vector<float>>{{-1.0f, 0.5f, 0.0f}}));
}

TEST(PreparedFile, ReadsAnythingButAWholePreparedFileAsNone) {
    TemporaryFolder root;
    ASSERT_TRUE(write(root.path(), key, variant_of({{1, 2, 3}, {4, 5, 6}}, 48000)));
    const fs::path file = path(root.path(), key);
    const std::string good = bytes_of(file);
    // Overwrites part.size() bytes of the good file at offset at, damaging one header field.
    auto with = [&](std::size_t at, std::string part) {
        std::string bytes = good;
        bytes.replace(at, part.size(), part);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte long", good + '\0'},
        {"three channels", with(12, std::string("\3\0\0\0", 4))},
        {"no rate", with(8, std::string(4, '\0'))},
        {"foreign magic", with(0, "mrvprep2")},
        {"more frames than the format holds", with(16, std::string(8, '\xff'))},
        {"a short header", good.substr(0, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_bytes(file, c.bytes);
        EXPECT_FALSE(read(root.path(), key));
    }
    // The good bytes read again, so each case failed for its own damage and not because the file
    // became unreadable.
    put_bytes(file, good);
    EXPECT_TRUE(read(root.path(), key));
    // A FIFO in the variant's place neither blocks nor reads.
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(read(root.path(), key));
    fs::remove(file);
    EXPECT_FALSE(read(root.path(), key));
    // A NUL inside the root makes both read and write fail before any file is touched.
    EXPECT_FALSE(read(root.path() / std::string("a\0b", 3), key));
    EXPECT_FALSE(write(root.path() / std::string("a\0b", 3), key, variant_of({{1}}, 48000)));
    EXPECT_FALSE(read(root.path() / "elsewhere", key));
    // Neither zero nor three channels make a prepared file.
    EXPECT_FALSE(write(root.path(), key, variant_of({}, 48000)));
    EXPECT_FALSE(write(root.path(), key, variant_of({{1}, {1}, {1}}, 48000)));
}

// Sets access and modification time alike; the trim order follows the modification time, which
// read bumps.
void set_modified(const fs::path& file, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST(PreparedFile, ReadingMarksAVariantUsedAndTheTrimRemovesTheLeastRecentlyUsedFirst) {
    TemporaryFolder root;
    const PreparedKey a{hash_of(1), 1'000'000, 0, StretchMode::Tonal, true};
    const PreparedKey b{hash_of(2), 1'000'000, 0, StretchMode::Tonal, true};
    const PreparedKey c{hash_of(3), 1'000'000, 0, StretchMode::Tonal, true};
    // One channel of 100 frames: each file is 24 + 400 = 424 bytes.
    const auto small = variant_of({std::vector<float>(100, 0.5f)}, 48000);
    const std::uint64_t file_size = 24 + 4 * 100;
    ASSERT_TRUE(write(root.path(), a, small));
    ASSERT_TRUE(write(root.path(), b, small));
    set_modified(path(root.path(), a), 1000);
    set_modified(path(root.path(), b), 2000);

    // Reading a makes it the most recently used.
    ASSERT_TRUE(read(root.path(), a));
    struct stat st {};
    ASSERT_EQ(::stat(path(root.path(), a).c_str(), &st), 0);
    // Reading a moved its modification time from 1000 to now, past b's 2000.
    EXPECT_GT(st.st_mtim.tv_sec, 2000);

    // A sparse filler brings the folder to just under its limit with c.
    const fs::path filler = root / "prepared" / "zz" / "filler";
    fs::create_directories(filler.parent_path());
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // With a, b and this filler the folder is 10 bytes under the limit less 424. Writing c puts it
    // 414 bytes over; removing b, oldest at 2000, brings it to 10 under, so a, c and the newer
    // filler stay.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(cache_limit - 2 * file_size - 10)), 0);
    ::close(fd);
    set_modified(filler, 3000);

    ASSERT_TRUE(write(root.path(), c, small));
    EXPECT_TRUE(fs::exists(path(root.path(), a)));
    EXPECT_FALSE(fs::exists(path(root.path(), b)));
    EXPECT_TRUE(fs::exists(path(root.path(), c)));
    EXPECT_TRUE(fs::exists(filler));
}

}  // namespace
}  // namespace morvalet::prepared
