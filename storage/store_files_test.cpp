/*
 * Exercises the content store end to end on real directories. It writes bytes, sources and batches
 * of files, checks the chunk lists and chunk files left on disk, and reads the data back whole,
 * through readers, and through a batch reader. It also checks how refusals, damage and failed
 * writes are reported. The StoreFiles fixture opens a fresh durable store before each test. The
 * helpers hash with BLAKE3, count files, move modification times back and read a reader to its
 * end. Several tests compare results with the b3sum program, or with a second scratch store, to
 * show that the outcome does not depend on the path taken.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <set>
#include <thread>

#include "platform/blake3/blake3.hpp"
#include "storage/file_batch_reader.hpp"
#include "storage/file_reader.hpp"
#include "storage/store.hpp"
#include "storage/test_support.hpp"

namespace morvalet::store {
namespace {

using namespace testing;

// Builds a ContentHash straight from the BLAKE3 digest, the same naming the store uses for its
// files, as the b3sum comparison below shows.
units::ContentHash blake3_of(std::span<const std::uint8_t> bytes) {
    units::ContentHash h;
    h.bytes = blake3::hash(bytes);
    return h;
}

// A view over the string's bytes, without copying; it is valid only while `s` lives.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Counts regular files only, so fan-out folders never add to the count.
std::size_t files_under(const fs::path& folder) {
    std::size_t n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) n += entry.is_regular_file();
    return n;
}

// The result of stat is not checked; a failed call leaves the zeroed struct.
struct stat stat_of(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// Sets a file's modification time an hour back, so a refresh shows.
void age(const fs::path& path) {
    const struct stat st = stat_of(path);
    // Keeps the access time and moves the modification time back 3600 s with nanoseconds cleared,
    // so a later refresh to now shows as a larger second count.
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec - 3600, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The text of the failure that reading the file to its end ends with, or
// none when it reads whole.
std::optional<std::string> failure_reading_to_end(FileReader& reader) {
    // Reads in 1 MiB pieces until the first failure or a zero-length read, which marks the end.
    std::vector<std::uint8_t> buffer(1 << 20);
    for (;;) {
        const auto got = reader.read(buffer);
        if (!got) return describe_io_failure(got.error());
        if (*got == 0) return std::nullopt;
    }
}

class StoreFiles : public StoreTest {
protected:
    // The store is held in an optional so it can be emplaced only after opening has succeeded. The
    // ASSERT stops the test when opening fails.
    void SetUp() override {
        StoreTest::SetUp();
        auto opened = Store::open(dir("store"));
        ASSERT_TRUE(opened) << describe_error(opened.error());
        store_.emplace(std::move(*opened));
    }
    const Store& store() const { return *store_; }
    // Writes the bytes and reads back the chunk list that the write left on disk.
    ChunkList write_and_list(const std::vector<std::uint8_t>& bytes) {
        const auto file = store().write_bytes(bytes);
        EXPECT_TRUE(file) << describe_error(file.error());
        const auto list = store().read_chunk_list(*file);
        EXPECT_TRUE(list) << describe_error(list.error());
        return *list;
    }

    std::optional<Store> store_;
};

TEST_F(StoreFiles, AnEmptyFileHasNoChunksAndReadsBackEmpty) {
    const auto file = store().write_bytes({});
    ASSERT_TRUE(file);
    EXPECT_EQ(hex(*file), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    // An empty file writes no chunk file, only a chunk list with length 0 and no chunk lines.
    EXPECT_EQ(files_under(store().root() / "chunks"), 0u);
    EXPECT_EQ(read_file_text(store().chunk_list_path(*file)),
              "morvalet chunk list 1\nfile " + hex(*file) + "\nlength 0\n");
    auto reader = store().open_file(*file);
    ASSERT_TRUE(reader);
    std::uint8_t buffer[16];
    EXPECT_EQ(reader->read(buffer), 0u);
    EXPECT_EQ(store().read_file(*file), std::vector<std::uint8_t>{});
    EXPECT_TRUE(fs::is_empty(store().root() / "temporary"));
}

TEST_F(StoreFiles, ASmallFileIsOneChunkOfItsLength) {
    // Checks 1 byte and 262144 bytes, each seeded by its own length; both are stored as a single
    // chunk.
    for (std::size_t n : {std::size_t{1}, std::size_t{262144}}) {
        const auto bytes = seeded_bytes(n, static_cast<unsigned>(n));
        const ChunkList list = write_and_list(bytes);
        ASSERT_EQ(list.chunks.size(), 1u);
        EXPECT_EQ(list.chunks[0].length, n);
        EXPECT_EQ(list.chunks[0].hash, list.file) << "a one-chunk file hashes as its chunk";
        EXPECT_EQ(store().read_file(list.file), bytes);
    }
}

TEST_F(StoreFiles, ZerosCutAtTheMaximumAndARepeatedChunkIsStoredOnce) {
    // 10 MiB of zeros has no cut point of its own, so chunks are cut at the 4194304-byte maximum:
    // 10485760 = 2 × 4194304 + 2097152. The two full chunks are identical, so only two chunk files
    // exist.
    const ChunkList list = write_and_list(std::vector<std::uint8_t>(10 << 20, 0));
    ASSERT_EQ(list.chunks.size(), 3u);
    EXPECT_EQ(list.chunks[0].length, 4194304u);
    EXPECT_EQ(list.chunks[1].length, 4194304u);
    EXPECT_EQ(list.chunks[2].length, 2097152u);
    EXPECT_EQ(list.chunks[0].hash, list.chunks[1].hash);
    EXPECT_EQ(files_under(store().root() / "chunks"), 2u);
    EXPECT_EQ(list.length, 10u << 20);
}

TEST_F(StoreFiles, ASeededFileAgreesWithB3sumWholeAndChunkByChunk) {
    const auto bytes = seeded_bytes(20 << 20, 2026);
    const fs::path source_path = dir("recording.raw");
    write_file_bytes(source_path, bytes);
    const int fd = ::open(source_path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileDescriptorSource source(fd);
    const auto file = store().write_file(source);
    ::close(fd);
    ASSERT_TRUE(file) << describe_error(file.error());

    const std::string text = read_file_text(store().chunk_list_path(*file));
    // 22 is the length of the first line with its newline, 5 is "file ", and 64 is the hex hash.
    // So the list's header and file hash must match b3sum of the source file.
    EXPECT_EQ(text.substr(0, 22 + 5 + 64), "morvalet chunk list 1\nfile " + b3sum(source_path));
    const auto list = parse_chunk_list(text);
    ASSERT_TRUE(list) << list.error();
    EXPECT_GT(list->chunks.size(), 5u);
    std::uint64_t sum = 0;
    for (const ChunkEntry& chunk : list->chunks) {
        const fs::path path = store().chunk_path(chunk.hash);
        // Each chunk file is named by the b3sum of its own bytes and sits in a folder named by the
        // name's first two hex digits.
        EXPECT_EQ(path.filename().string(), b3sum(path));
        EXPECT_EQ(path.parent_path().filename().string(), path.filename().string().substr(0, 2));
        EXPECT_EQ(fs::file_size(path), chunk.length);
        sum += chunk.length;
    }
    EXPECT_EQ(sum, bytes.size());

    // Streamed back in small, odd pieces it is the same file.
    auto reader = store().open_file(*file);
    ASSERT_TRUE(reader);
    std::vector<std::uint8_t> back;
    // 100003 is an odd piece size, so the reads do not line up with chunk edges.
    std::vector<std::uint8_t> piece(100003);
    for (;;) {
        const auto n = reader->read(piece);
        ASSERT_TRUE(n) << describe_io_failure(n.error());
        if (*n == 0) break;
        back.insert(back.end(), piece.begin(), piece.begin() + static_cast<long>(*n));
    }
    EXPECT_TRUE(back == bytes);
}

// However a reader checks, it gives the file's bytes in order, through
// either kind of read, each piece within one chunk, and reports the end.
TEST_F(StoreFiles, EveryKindOfCheckingReadsTheSameBytesWithinChunks) {
    // 13 MiB plus 12345 bytes, so the file does not end on a round size.
    const auto bytes = seeded_bytes((13 << 20) + 12345, 2027);
    const ChunkList list = write_and_list(bytes);
    ASSERT_GT(list.chunks.size(), 5u);
    std::vector<std::uint64_t> chunk_ends;
    std::uint64_t end = 0;
    // Running ends of the chunks; for example, lengths 3 and 5 give ends 3 and 8.
    for (const ChunkEntry& chunk : list.chunks) chunk_ends.push_back(end += chunk.length);
    for (const ReadChecks checks : {ReadChecks::chunks_and_file, ReadChecks::file_only, ReadChecks::lengths_only}) {
        for (const bool in_place : {true, false}) {
            auto reader = store().open_file(list.file, checks);
            ASSERT_TRUE(reader);
            std::vector<std::uint8_t> back, piece(70001);
            for (;;) {
                std::span<const std::uint8_t> got;
                if (in_place) {
                    const auto read = reader->read_in_place();
                    ASSERT_TRUE(read) << describe_io_failure(read.error());
                    got = *read;
                } else {
                    const auto read = reader->read(piece);
                    ASSERT_TRUE(read) << describe_io_failure(read.error());
                    got = std::span<const std::uint8_t>(piece).first(*read);
                }
                if (got.empty()) break;
                const std::uint64_t from = back.size(), to = from + got.size();
                // upper_bound finds the first end past `from`, which is the end of the chunk
                // holding byte `from`. A piece that runs beyond it crosses into the next chunk.
                const auto chunk_end = std::upper_bound(chunk_ends.begin(), chunk_ends.end(), from);
                ASSERT_NE(chunk_end, chunk_ends.end());
                EXPECT_LE(to, *chunk_end) << "a piece spans two chunks";
                back.insert(back.end(), got.begin(), got.end());
            }
            // The message names the checks and the kind of read, so a failure points at one of the
            // six combinations.
            EXPECT_TRUE(back == bytes) << static_cast<int>(checks) << (in_place ? " in place" : " copied");
        }
    }
}

// More chunks than the writer keeps on their way to the disk at once, into
// a durable store and into a scratch one: the same chunks and list, every
// chunk in place under its name, nothing left in the temporary folder, and
// the same bytes read back.
TEST_F(StoreFiles, ManyChunksLandTheSameInADurableAndAScratchStore) {
    const auto bytes = seeded_bytes(48 << 20, 77);
    auto scratch = Store::open_scratch(dir("scratch"));
    ASSERT_TRUE(scratch) << describe_error(scratch.error());
    const auto list = write_and_list(bytes);
    // 48 MiB must give more than 33 chunks for the test to mean what its comment says.
    EXPECT_GT(list.chunks.size(), 33u);
    const auto file = scratch->write_bytes(bytes);
    ASSERT_TRUE(file) << describe_error(file.error());
    EXPECT_EQ(*file, list.file);
    const auto scratch_list = scratch->read_chunk_list(*file);
    ASSERT_TRUE(scratch_list);
    // The formatted texts are compared, so both stores must write exactly the same chunk list.
    EXPECT_EQ(format_chunk_list(*scratch_list), format_chunk_list(list));
    for (const Store* s : {&store(), static_cast<const Store*>(&*scratch)}) {
        for (const ChunkEntry& chunk : list.chunks) EXPECT_TRUE(s->has_chunk(chunk.hash));
        EXPECT_TRUE(fs::is_empty(s->root() / "temporary"));
        const auto back = s->read_file(list.file);
        ASSERT_TRUE(back) << describe_error(back.error());
        EXPECT_TRUE(*back == bytes);
    }
}

// Files stored together land as each alone would: the same chunk lists and
// chunks, whether empty, of several chunks, given twice or already stored
// (which is only refreshed), with nothing left in the temporary folder.
TEST_F(StoreFiles, FilesStoredTogetherLandAsEachAloneWould) {
    const auto earlier = seeded_bytes(3000, 1);
    const ChunkList stored_before = write_and_list(earlier);
    // Aged so that storing the same bytes again shows as a refresh.
    age(store().chunk_list_path(stored_before.file));
    const std::vector<std::vector<std::uint8_t>> contents{
        seeded_bytes(200, 2), {}, seeded_bytes(6 << 20, 3), seeded_bytes(200, 2), earlier};
    std::vector<std::span<const std::uint8_t>> files(contents.begin(), contents.end());
    std::vector<units::ContentHash> hashes;
    const auto written = store().write_files(files, hashes);
    ASSERT_TRUE(written) << describe_error(written.error());
    ASSERT_EQ(hashes.size(), contents.size());

    auto alone = Store::open_scratch(dir("alone"));
    ASSERT_TRUE(alone) << describe_error(alone.error());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const auto expected = alone->write_bytes(contents[i]);
        ASSERT_TRUE(expected);
        EXPECT_EQ(hashes[i], *expected) << "file " << i;
        const auto list = store().read_chunk_list(hashes[i]);
        ASSERT_TRUE(list) << "file " << i << ": " << describe_error(list.error());
        EXPECT_EQ(format_chunk_list(*list), format_chunk_list(*alone->read_chunk_list(*expected))) << "file " << i;
        const auto back = store().read_file(hashes[i]);
        ASSERT_TRUE(back) << describe_error(back.error());
        EXPECT_TRUE(*back == contents[i]) << "file " << i;
    }
    EXPECT_GT(store().read_chunk_list(hashes[2])->chunks.size(), 1u);
    // Aged by an hour, so a modification time within the last half hour proves the list was
    // refreshed.
    EXPECT_GT(stat_of(store().chunk_list_path(stored_before.file)).st_mtim.tv_sec + 1800, std::time(nullptr));
    EXPECT_TRUE(fs::is_empty(store().root() / "temporary"));
}

TEST_F(StoreFiles, WritingTheSameBytesAgainOnlyRefreshesTimes) {
    const auto bytes = seeded_bytes(700000, 5);
    const ChunkList list = write_and_list(bytes);
    const fs::path chunk = store().chunk_path(list.chunks[0].hash);
    const fs::path chunk_list = store().chunk_list_path(list.file);
    age(chunk);
    age(chunk_list);
    // Read-only files of one's own are refreshed all the same.
    ASSERT_EQ(::chmod(chunk.c_str(), 0444), 0);
    const struct stat before = stat_of(chunk);

    const auto again = store().write_bytes(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, list.file);
    const struct stat after = stat_of(chunk);
    // The same inode shows the chunk file was kept, and only its times changed.
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
    EXPECT_GT(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_GT(stat_of(chunk_list).st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST_F(StoreFiles, ADamagedChunkIsRepairedWhenItsContentIsWrittenAgain) {
    const auto bytes = seeded_bytes(300000, 6);
    const ChunkList list = write_and_list(bytes);
    const fs::path chunk = store().chunk_path(list.chunks[0].hash);
    auto damaged = bytes;
    damaged[1000] ^= 1;
    // The whole file's bytes, with one bit flipped, are written in place of its first chunk, so
    // that chunk no longer matches its name.
    write_file_bytes(chunk, damaged);
    ASSERT_FALSE(store().read_file(list.file));

    ASSERT_TRUE(store().write_bytes(bytes));
    // Writing the same content again replaces the damaged chunk, and the file reads back whole.
    EXPECT_EQ(store().read_file(list.file), bytes);
}

// Gives `good` bytes, then fails.
class FailingSource final : public ByteSource {
public:
    // Each read fills the buffer with the count given so far, cast to a byte. Once `good` bytes
    // have been given, every further read fails with EIO.
    explicit FailingSource(std::size_t good) : good_(good) {}
    base::Result<std::size_t, IoFailure> read(std::span<std::uint8_t> buffer) override {
        if (given_ == good_) return base::fail(io_failure_from_errno(EIO));
        const std::size_t n = std::min(buffer.size(), good_ - given_);
        std::fill_n(buffer.data(), n, static_cast<std::uint8_t>(given_));
        given_ += n;
        return n;
    }

private:
    std::size_t good_;
    std::size_t given_ = 0;
};

TEST_F(StoreFiles, AFailingSourceStopsTheWriteAndLeavesNoChunkList) {
    // 9 MiB is more than two maximum chunks, so some chunks are written before the source fails.
    FailingSource source(9 << 20);
    const auto file = store().write_file(source);
    ASSERT_FALSE(file);
    EXPECT_EQ(describe_error(file.error()),
              "the content could not be read: Input/output error (os error 5)");
    EXPECT_GT(files_under(store().root() / "chunks"), 0u)
        << "chunks written before the failure stay";
    // Without all its content there is no chunk list, so the file cannot be named.
    EXPECT_EQ(files_under(store().root() / "chunk-lists"), 0u);
}

// A chunk that cannot be written, well into a long file, fails the write
// with the place that failed, and nothing names the file.
TEST_F(StoreFiles, AChunkThatCannotBeWrittenStopsALongWrite) {
    const auto bytes = seeded_bytes(40 << 20, 31);
    auto scratch = Store::open_scratch(dir("scratch"));
    ASSERT_TRUE(scratch);
    const auto file = scratch->write_bytes(bytes);
    ASSERT_TRUE(file);
    const auto list = scratch->read_chunk_list(*file);
    ASSERT_TRUE(list);
    // The fan-out folder of a late chunk, whose first digits no earlier
    // chunk shares, is a plain file here.
    std::set<fs::path> earlier;
    std::optional<fs::path> blocked;
    // Picks the first chunk in the second half whose fan-out folder no earlier chunk used. Earlier
    // chunks can then still be written before the blocked one is reached.
    for (std::size_t i = 0; i < list->chunks.size() && !blocked; ++i) {
        const fs::path folder = store().chunk_path(list->chunks[i].hash).parent_path();
        if (i >= list->chunks.size() / 2 && !earlier.contains(folder)) blocked = folder;
        earlier.insert(folder);
    }
    ASSERT_TRUE(blocked);
    fs::create_directories(blocked->parent_path());
    // A plain file stands where the folder should be, so creating any chunk inside it fails.
    write_file_bytes(*blocked, "in the way");

    const auto written = store().write_bytes(bytes);
    ASSERT_FALSE(written);
    // The Io error names a path inside the blocked folder, i.e. the chunk that could not be
    // written.
    EXPECT_EQ(std::get<StoreError::Io>(written.error().kind).path.parent_path(), *blocked);
    EXPECT_FALSE(store().has_file(*file));
    EXPECT_TRUE(fs::is_empty(store().root() / "temporary"));
}

TEST_F(StoreFiles, OfferedChunksAreCheckedBeforeAnythingIsWritten) {
    const auto good = seeded_bytes(1000, 7);
    const auto good_hash = blake3_of(good);
    // One byte more than the largest chunk cut, seen as 4194304 above.
    const std::vector<std::uint8_t> too_long(4194305, 1);
    const struct {
        units::ContentHash hash;
        std::span<const std::uint8_t> bytes;
        std::string reason;
    } refusals[] = {
        {blake3_of({}), {}, "a chunk is never empty"},
        {good_hash, too_long, "it is longer than any chunk this store cuts"},
        {good_hash, std::span(good).first(999), "its bytes do not hash to that"},
    };
    for (const auto& r : refusals) {
        const auto put = store().put_chunk(r.hash, r.bytes);
        ASSERT_FALSE(put);
        EXPECT_EQ(describe_error(put.error()),
                  "the bytes offered as chunk " + hex(r.hash) + " were refused: " + r.reason);
    }
    // None of the refused offers left a chunk file.
    EXPECT_EQ(files_under(store().root() / "chunks"), 0u);
    ASSERT_TRUE(store().put_chunk(good_hash, good));
    EXPECT_TRUE(store().has_chunk(good_hash));
}

TEST_F(StoreFiles, AnOfferedChunkListIsStoredOnlyWhenItsChunksMakeTheFile) {
    const auto a = seeded_bytes(300000, 8), b = seeded_bytes(5000, 9);
    std::vector<std::uint8_t> whole = a;
    whole.insert(whole.end(), b.begin(), b.end());
    // File hash, total length, and the chunks in order with their lengths.
    const ChunkList list{
        blake3_of(whole), whole.size(), {{blake3_of(a), a.size()}, {blake3_of(b), b.size()}}};

    ASSERT_TRUE(store().put_chunk(blake3_of(a), a));
    // Chunk b is not in the store yet, so the list is refused as naming a missing chunk.
    const auto without_b = store().put_chunk_list(list);
    ASSERT_FALSE(without_b);
    EXPECT_EQ(describe_error(without_b.error()),
              hex(list.file) + " is damaged: chunk " + hex(blake3_of(b)) + " is missing");
    EXPECT_FALSE(store().has_file(list.file));

    ASSERT_TRUE(store().put_chunk(blake3_of(b), b));
    ChunkList wrong_length = list;
    // With the length off by one, the parse fails first, before any hashing.
    wrong_length.length += 1;
    const auto refused = store().put_chunk_list(wrong_length);
    ASSERT_FALSE(refused);
    EXPECT_EQ(describe_error(refused.error()),
              hex(list.file) + " is damaged: its chunk list cannot be read: the chunks add up to " +
                  std::to_string(whole.size()) + " bytes, not " + std::to_string(whole.size() + 1));
    ChunkList reordered = list;
    // The lengths still add up, but hashing the chunks in the swapped order gives another file
    // hash.
    std::swap(reordered.chunks[0], reordered.chunks[1]);
    const auto changed = store().put_chunk_list(reordered);
    ASSERT_FALSE(changed);
    EXPECT_EQ(describe_error(changed.error()),
              hex(list.file) + " is damaged: its chunks do not add up to the file");
    EXPECT_FALSE(store().has_file(list.file));

    ASSERT_TRUE(store().put_chunk_list(list));
    EXPECT_EQ(store().read_file(list.file), whole);
}

TEST_F(StoreFiles, CopyingFromAnotherStoreCutsTheFileAgain) {
    const auto other = Store::open(dir("other"));
    ASSERT_TRUE(other);
    const auto bytes = seeded_bytes(3 << 20, 10);
    const auto file = other->write_bytes(bytes);
    ASSERT_TRUE(file);

    // The copy rebuilds the same chunk list as in the source store.
    ASSERT_TRUE(store().copy_file_from(*other, *file));
    EXPECT_EQ(store().read_file(*file), bytes);
    EXPECT_EQ(*store().read_chunk_list(*file), *other->read_chunk_list(*file));

    // Present here already: nothing to do, even when the other store lacks it.
    const auto empty = Store::open(dir("empty"));
    ASSERT_TRUE(empty);
    // The file is already here, so the empty store is never read.
    EXPECT_TRUE(store().copy_file_from(*empty, *file));

    const auto absent = blake3_of(as_bytes("never stored"));
    EXPECT_EQ(describe_error(store().copy_file_from(*empty, absent).error()),
              hex(absent) + " is not in the store");

    const auto other_file = other->write_bytes(seeded_bytes(600000, 11));
    ASSERT_TRUE(other_file);
    const auto list = other->read_chunk_list(*other_file);
    // With the other store's last chunk removed, the copy fails as damage and leaves no chunk list
    // here.
    fs::remove(other->chunk_path(list->chunks.back().hash));
    const auto copied = store().copy_file_from(*other, *other_file);
    ASSERT_FALSE(copied);
    EXPECT_EQ(describe_error(copied.error()), hex(*other_file) + " is damaged: chunk " +
                                                  hex(list->chunks.back().hash) + " is missing");
    EXPECT_FALSE(store().has_file(*other_file));
}

TEST_F(StoreFiles, DamagedChunkListsGiveTheirReasons) {
    const ChunkList list = write_and_list(seeded_bytes(1000, 12));
    const auto other_name = blake3_of(as_bytes("another file"));
    const fs::path other_path = store().chunk_list_path(other_name);
    fs::create_directories(other_path.parent_path());
    const struct {
        std::string content;
        std::string reason;
    } cases[] = {
        {read_file_text(store().chunk_list_path(list.file)), "it describes another file"},
        {"morvalet chunk list 1\n\xff\n", "it is not text"},
        {"morvalet chunk list 1\nfile " + hex(other_name) + "\nlength 1\nchunk " + hex(list.file) +
             " 0\n",
         "a chunk cannot be empty"},
    };
    for (const auto& c : cases) {
        write_file_bytes(other_path, c.content);
        const auto read = store().read_file(other_name);
        ASSERT_FALSE(read);
        EXPECT_EQ(describe_error(read.error()),
                  hex(other_name) + " is damaged: its chunk list cannot be read: " + c.reason);
    }
}

// A file read whole is refused by the length its chunk list gives, before
// any chunk is read, and a chunk list longer than any this store writes is
// refused before it is read.
TEST_F(StoreFiles, WhatIsLongerThanTheReaderTakesIsRefusedUnread) {
    const ChunkList list = write_and_list(seeded_bytes(700000, 21));
    // A limit equal to the length is accepted, and one byte less is refused.
    EXPECT_EQ(store().read_file(list.file, 700000)->size(), 700000u);
    const auto over = store().read_file(list.file, 699999);
    ASSERT_FALSE(over);
    EXPECT_EQ(describe_error(over.error()), hex(list.file) + " is 700000 bytes long, more than the 699999 bytes it may be");

    // One chunk of 4 MiB named 500 times, the chunk itself not even there:
    // the length alone refuses it, whether read alone or in a batch.
    const auto repeated = blake3_of(as_bytes("a list that repeats one chunk"));
    const std::string chunk = hex(blake3_of(as_bytes("some chunk")));
    // 500 × 4194304 = 2097152000, far above the 16 << 20 = 16777216 limit.
    std::string text = "morvalet chunk list 1\nfile " + hex(repeated) + "\nlength 2097152000\n";
    for (int i = 0; i < 500; ++i) text += "chunk " + chunk + " 4194304\n";
    const fs::path path = store().chunk_list_path(repeated);
    fs::create_directories(path.parent_path());
    write_file_bytes(path, text);
    const std::string refusal = hex(repeated) + " is 2097152000 bytes long, more than the 16777216 bytes it may be";
    const auto alone = store().read_file(repeated, 16 << 20);
    ASSERT_FALSE(alone);
    EXPECT_EQ(describe_error(alone.error()), refusal);
    // The batch reader refuses the same entry with the same text.
    const auto batch = FileBatchReader(store(), 16 << 20).read(std::vector{repeated});
    ASSERT_FALSE(batch.at(0));
    EXPECT_EQ(describe_error(batch.at(0).error()), refusal);

    // Header plus max_chunk_list_bytes spaces, which is longer than any list this store writes.
    write_file_bytes(path, "morvalet chunk list 1\n" + std::string(max_chunk_list_bytes, ' '));
    const auto long_list = store().read_chunk_list(repeated);
    ASSERT_FALSE(long_list);
    EXPECT_EQ(describe_error(long_list.error()),
              hex(repeated) + " is damaged: its chunk list cannot be read: it is longer than any chunk list this store "
                              "writes");
}

TEST_F(StoreFiles, DamagedChunksAreReportedAsDamageOfTheFile) {
    const auto bytes = seeded_bytes(6 << 20, 13);
    const ChunkList list = write_and_list(bytes);
    ASSERT_GE(list.chunks.size(), 3u);
    const units::ContentHash second = list.chunks[1].hash;
    const fs::path second_path = store().chunk_path(second);
    const std::string original = read_file_text(second_path);
    const std::string F = hex(list.file), C = hex(second);

    std::string changed = original;
    // Flipping a bit keeps the length but breaks the hash. Dropping the first byte gives the wrong
    // length. Removing the file makes the chunk missing.
    changed[0] ^= 0x40;
    const struct {
        std::optional<std::string> content;  // none: the chunk file is removed
        std::string text;
    } cases[] = {
        {changed, F + " is damaged: chunk " + C + " does not match its hash"},
        {original.substr(1), F + " is damaged: chunk " + C + " has the wrong length"},
        {std::nullopt, F + " is damaged: chunk " + C + " is missing"},
    };
    for (const auto& c : cases) {
        if (c.content)
            write_file_bytes(second_path, *c.content);
        else
            fs::remove(second_path);
        const auto read = store().read_file(list.file);
        ASSERT_FALSE(read);
        EXPECT_EQ(describe_error(read.error()), c.text);

        // Through a reader, the first chunk is given out before the damage
        // shows.
        auto reader = store().open_file(list.file);
        ASSERT_TRUE(reader);
        // 8 MiB is more than any chunk, so the first read gives exactly chunk 0, since no read
        // crosses a chunk edge.
        std::vector<std::uint8_t> buffer(8 << 20);
        const auto first = reader->read(buffer);
        ASSERT_TRUE(first);
        EXPECT_EQ(*first, list.chunks[0].length);
        const auto failed = reader->read(buffer);
        ASSERT_FALSE(failed);
        // Damage reaches a reader as invalid_data carrying the store error, with the same text.
        EXPECT_EQ(failed.error().kind, IoFailure::Kind::invalid_data);
        EXPECT_EQ(describe_io_failure(failed.error()), c.text);
        EXPECT_EQ(describe_error(store().read_chunk(list.file, list.chunks[1]).error()), c.text);

        // Hashing only the whole file, the same damage is named at the end.
        auto whole_only = store().open_file(list.file, ReadChecks::file_only);
        ASSERT_TRUE(whole_only);
        EXPECT_EQ(failure_reading_to_end(*whole_only), c.text);
    }
    write_file_bytes(second_path, original);
    EXPECT_EQ(store().read_file(list.file), bytes);
}

TEST_F(StoreFiles, SoundChunksThatDoNotMakeTheListedFileAreCaught) {
    const auto a = seeded_bytes(1000, 14);
    const ChunkList real = write_and_list(a);
    // A list that names real chunks under a hash they do not make.
    const auto claimed = blake3_of(as_bytes("something else"));
    // Sound chunks under a claimed hash they do not make: only the whole-file check can catch
    // this.
    const ChunkList forged{claimed, real.length, real.chunks};
    const fs::path path = store().chunk_list_path(claimed);
    fs::create_directories(path.parent_path());
    write_file_bytes(path, format_chunk_list(forged));
    const auto read = store().read_file(claimed);
    ASSERT_FALSE(read);
    EXPECT_EQ(describe_error(read.error()),
              hex(claimed) + " is damaged: its chunks do not add up to the file");
    for (const ReadChecks checks : {ReadChecks::chunks_and_file, ReadChecks::file_only}) {
        auto reader = store().open_file(claimed, checks);
        ASSERT_TRUE(reader);
        EXPECT_EQ(failure_reading_to_end(*reader), hex(claimed) + " is damaged: its chunks do not add up to the file");
    }
}

TEST_F(StoreFiles, PresenceTestsSeeOnlyRegularFiles) {
    const ChunkList list = write_and_list(seeded_bytes(1000, 15));
    EXPECT_TRUE(store().has_file(list.file));
    EXPECT_TRUE(store().has_chunk(list.chunks[0].hash));
    const auto absent = blake3_of(as_bytes("absent"));
    EXPECT_FALSE(store().has_file(absent));
    EXPECT_FALSE(store().has_chunk(absent));
    // A directory at the list's path is not counted as a file, and reading it fails with EISDIR
    // (21).
    fs::create_directories(store().chunk_list_path(absent));
    EXPECT_FALSE(store().has_file(absent));
    const auto read = store().read_chunk_list(absent);
    ASSERT_FALSE(read);
    EXPECT_EQ(describe_error(read.error()),
              store().chunk_list_path(absent).string() + ": Is a directory (os error 21)");
}

TEST_F(StoreFiles, APlantedPipeIsRefusedInsteadOfWaitedOn) {
    const ChunkList list = write_and_list(seeded_bytes(1000, 16));
    const fs::path chunk = store().chunk_path(list.chunks[0].hash);
    fs::remove(chunk);
    // A FIFO in the chunk's place must be refused as not a regular file, not opened and waited on.
    ASSERT_EQ(::mkfifo(chunk.c_str(), 0600), 0);
    const auto read = store().read_file(list.file);
    ASSERT_FALSE(read);
    EXPECT_EQ(describe_error(read.error()), hex(list.file) + ": not a regular file");
}

TEST_F(StoreFiles, WritersOfTheSameContentAtOnceAllSucceed) {
    const auto bytes = seeded_bytes(2 << 20, 17);
    std::vector<units::ContentHash> hashes(4);
    std::vector<std::thread> writers;
    for (std::size_t i = 0; i < hashes.size(); ++i)
        writers.emplace_back([&, i] {
            const auto file = store().write_bytes(bytes);
            EXPECT_TRUE(file);
            if (file) hashes[i] = *file;
        });
    for (auto& w : writers) w.join();
    for (const auto& h : hashes) EXPECT_EQ(h, hashes[0]);
    EXPECT_EQ(store().read_file(hashes[0]), bytes);
    EXPECT_TRUE(fs::is_empty(store().root() / "temporary"));
}

TEST_F(StoreFiles, AFailedRenameNamesTheTargetAndLeavesNoTemporaryFile) {
    const fs::path target = store().root() / "references" / "project";
    // A nonempty directory at the target makes the final rename fail. The error names the target,
    // not the temporary file.
    fs::create_directories(target / "in-the-way");
    const auto written = store().write_through_temporary(target, as_bytes("x"));
    ASSERT_FALSE(written);
    EXPECT_EQ(std::get<StoreError::Io>(written.error().kind).path, target);
    EXPECT_TRUE(fs::is_empty(store().root() / "temporary"));

    const fs::path fine = store().root() / "references" / "other";
    // Where nothing is in the way, the same call writes the file and leaves the temporary folder
    // empty.
    ASSERT_TRUE(store().write_through_temporary(fine, as_bytes("hash lines\n")));
    EXPECT_EQ(read_file_text(fine), "hash lines\n");
    EXPECT_TRUE(fs::is_empty(store().root() / "temporary"));
}

}  // namespace
}  // namespace morvalet::store
