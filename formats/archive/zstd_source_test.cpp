/*
 * Tests ZstdSource on frames written by the zstd program from a file of 20000 numbers made in
 * SetUp. A whole frame decompresses back to the file; cut, altered, foreign and over-large-window
 * input each fails as Damaged.
 */
#include "formats/archive/zstd_source.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/archive/archive_test_support.hpp"

namespace morvalet::archive {
namespace {

using testing::read_bytes;
using testing::run;
using testing::TemporaryFolder;
using testing::write_bytes;

// Reads the frame through a 777-byte buffer until read gives 0, and the first error from read
// becomes the result. The default window limit matches default_window_log_max.
base::Result<std::string, ArchiveError> decompress(std::string_view compressed,
                                                   int window_log_max = 27) {
    MemorySource source(compressed);
    ZstdSource zstd(source, window_log_max);
    std::string out;
    std::byte buffer[777];
    for (;;) {
        auto got = MORVALET_TRY(zstd.read(buffer));
        if (got == 0) return out;
        out.append(reinterpret_cast<const char*>(buffer), got);
    }
}

class ZstdSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 20000; ++i) content_ += std::to_string(i * 7919 % 10007) + ",";
        write_bytes(folder_ / "plain", content_);
    }
    // The file compressed by the zstd program with `options`.
    std::string compressed(const std::string& options) {
        auto out = folder_ / "plain.zst";
        // A non-zero exit status is recorded as a failure, but whatever is at the output path is
        // still read back.
        EXPECT_EQ(run("zstd -q -f " + options + " -o '" + out.native() + "' '" +
                      (folder_ / "plain").native() + "'")
                      .status,
                  0);
        return read_bytes(out);
    }
    TemporaryFolder folder_;
    std::string content_;
};

TEST_F(ZstdSourceTest, DecompressesWhatTheZstdProgramWrites) {
    auto frame = compressed("-3 --check");
    auto out = decompress(frame);
    ASSERT_TRUE(out) << out.error().text;
    EXPECT_TRUE(*out == content_);
}

TEST_F(ZstdSourceTest, RefusesDamagedCutAndGreedyFrames) {
    auto frame = compressed("-3 --check");
    auto wrong_checksum = frame;
    // With --check the frame ends with its content checksum, so flipping the last byte damages
    // only the checksum.
    wrong_checksum.back() ^= 0x01;
    auto wrong_data = frame;
    wrong_data[frame.size() / 2] ^= 0x55;

    for (const auto& bad :
         {frame.substr(0, frame.size() - 1), frame.substr(0, frame.size() / 2), frame.substr(0, 3),
          wrong_checksum, wrong_data, std::string("not zstd at all")}) {
        auto out = decompress(bad);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.error().kind, ArchiveError::Kind::Damaged);
    }
    EXPECT_EQ(decompress(frame.substr(0, frame.size() - 1)).error().text,
              "it ends inside its compressed data");

    // A frame written from a pipe keeps its whole 1 GiB window.
    auto greedy = run("zstd -q --long=30 -c < '" + (folder_ / "plain").native() + "'");
    ASSERT_EQ(greedy.status, 0);
    EXPECT_EQ(decompress(greedy.output).error().text,
              "its compressed data asks for more memory than is allowed");
    // The same frame decodes once window_log_max is raised to 30, so only the window limit refused
    // it.
    EXPECT_TRUE(decompress(greedy.output, 30));
}

}  // namespace
}  // namespace morvalet::archive
