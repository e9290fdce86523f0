/*
 * Tests packing between two real stores: a round trip from one store through a packed file into
 * another, a fixed digest for the archive inside the frame, and how packing fails when a stored
 * file is damaged or missing. The fixture fills a source store with three files of fixed seeds, so
 * every run packs the same bytes. The archive digest is checked with the system's `tail`, `zstd`
 * and `b3sum`.
 */
#include "document/packed/packed_store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "document/packed/packed_test_support.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "document/whole_file.hpp"
#include "platform/files/leftovers.hpp"
#include "storage/chunk_list.hpp"

namespace morvalet::document {
namespace packed_store_test {

using testing::TemporaryFolder;

// The same seed always gives the same bytes; each byte is the low eight bits of one 64-bit draw.
std::vector<std::uint8_t> random_bytes(std::size_t size, unsigned seed) {
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

class PackedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = *store::Store::open(folder_ / "source");
        // A file of several chunks, a small one and an empty one.
        for (auto bytes :
             {random_bytes(9 << 20, 3), random_bytes(1000, 4), std::vector<std::uint8_t>{}}) {
            auto hash = source_->write_bytes(bytes);
            ASSERT_TRUE(hash);
            contents_[*hash] = bytes;
            files_.push_back(*hash);
        }
        std::sort(files_.begin(), files_.end());
        // Any stored file can serve as the head here; the smallest hash is picked so that the head
        // is the same on every run.
        head_ = files_.front();
    }

    ListStoredFiles list_files() const {
        // The returned function captures `this`, so it may only be called while the fixture lives.
        return [this]() -> base::Result<std::vector<units::ContentHash>, std::string> {
            return files_;
        };
    }

    TemporaryFolder folder_;
    std::optional<store::Store> source_;
    std::map<units::ContentHash, std::vector<std::uint8_t>> contents_;
    std::vector<units::ContentHash> files_;
    units::ContentHash head_;
};

TEST_F(PackedStoreTest, StoredFilesTravelFromStoreToStore) {
    auto target = folder_ / "out" / "Song.pack";
    auto packed = write_packed_file_from(*source_, head_, list_files(), target);
    ASSERT_TRUE(packed) << packed.error();

    auto destination = *store::Store::open(folder_ / "destination");
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A second, empty store proves that the bytes come from the packed file and not from the
    // source store.
    auto read = read_packed_file_into(fd, destination);
    ::close(fd);
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->head, head_);
    // All three files are stored, including the empty one.
    EXPECT_EQ(read->objects, files_.size());
    for (const auto& [hash, bytes] : contents_) {
        auto stored = destination.read_file(hash);
        ASSERT_TRUE(stored) << store::describe(stored.error());
        EXPECT_TRUE(*stored == bytes);
    }
}

// The archive inside the frame is fixed by its format, whatever the reading
// and the compressing do on the way.
TEST_F(PackedStoreTest, TheArchiveInsideIsTheSameBytesEveryTime) {
    auto target = folder_ / "Song.pack";
    ASSERT_TRUE(write_packed_file_from(*source_, head_, list_files(), target));
    const std::string bytes = testing::read_text(target);
    ASSERT_GE(bytes.size(), 8u);
    std::size_t header = 0;
    // The four bytes after the first four give the header's length, little-endian.
    for (int i = 0; i < 4; ++i) header |= std::size_t{static_cast<unsigned char>(bytes[4 + i])} << (8 * i);
    // `tail -c +N` counts from one, so `8 + header + 1` skips the eight leading bytes and the
    // header. For a 40-byte header that is `+49`, starting at offset 48.
    const auto sum = testing::run("tail -c +" + std::to_string(8 + header + 1) + " " + testing::quoted(target) +
                                  " | zstd -q -dc | b3sum --no-names");
    ASSERT_EQ(sum.status, 0);
    EXPECT_EQ(sum.output, "0e48f814b460b4b83a7a95086d9c75e62e3ba4a7c091d88b581eba000b424352\n");
}

TEST_F(PackedStoreTest, AMissingOrDamagedStoredFileStopsPackingAndLeavesNoFile) {
    auto target = folder_ / "Song.pack";
    // The largest file is the 9 MiB one, the only one certain to have a second chunk.
    auto big =
        std::max_element(contents_.begin(), contents_.end(), [](const auto& a, const auto& b) {
            return a.second.size() < b.second.size();
        })->first;
    auto hex = units::content_hash_to_hex(big);

    // A chunk with other bytes of the same length.
    auto list = *source_->read_chunk_list(big);
    auto chunk_path = source_->chunk_path(list.chunks[1].hash);
    // Write permission is added so that the chunk can be overwritten.
    std::filesystem::permissions(chunk_path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // The junk has the chunk's exact length, so the length check passes and only the hash check
    // can find the damage.
    auto junk = random_bytes(list.chunks[1].length, 99);
    testing::write_text(chunk_path, std::string(junk.begin(), junk.end()));
    auto packed = write_packed_file_from(*source_, head_, list_files(), target);
    ASSERT_FALSE(packed);
    // An `rfind` at position 0 that returns 0 means the error starts with this text.
    EXPECT_EQ(packed.error().rfind("the project could not be packed: " + hex + " is damaged: ", 0),
              0u)
        << packed.error();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(files::owned_partial_path(target)));

    // Without its chunk list the file cannot be opened. The writer puts the hex and `: ` before
    // the store's own text, which again names the hash.
    std::filesystem::remove(source_->chunk_list_path(big));
    packed = write_packed_file_from(*source_, head_, list_files(), target);
    ASSERT_FALSE(packed);
    EXPECT_EQ(packed.error(),
              "the project could not be packed: " + hex + ": " + hex + " is not in the store");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(files::owned_partial_path(target)));
}

}  // namespace
}  // namespace morvalet::document
