#include "storage/file_batch_reader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/blake3/blake3.hpp"
#include "storage/test_support.hpp"

namespace morvalet::store {
namespace file_batch_reader_test {

namespace fs = std::filesystem;

// One file of the batch and what is done to it in the store.
struct Case {
    std::string what;
    units::ContentHash file;
    bool sound = true;                // reads back as written
    std::vector<std::uint8_t> bytes;  // as written, when sound
};

std::string outcome(const Result<std::vector<std::uint8_t>>& read) {
    if (!read) return "error: " + describe(read.error());
    return "bytes: " + std::string(read->begin(), read->end());
}

class FileBatchReading : public testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_.emplace(*Store::open(dir("store")));
    }
    const Store& store() const { return *store_; }

    // Laid into the store's folders by hand as a one-chunk file (or no
    // chunk, when empty): the store's own writer syncs every file, which
    // makes a hundred of them slow on a disk.
    Case written(std::string what, const std::vector<std::uint8_t>& bytes) {
        units::ContentHash file;
        file.bytes = blake3::hash(bytes);
        ChunkList listed{file, bytes.size(), {}};
        if (!bytes.empty()) {
            listed.chunks.push_back({file, bytes.size()});
            fs::create_directories(store().chunk_path(file).parent_path());
            testing::write_file_bytes(store().chunk_path(file), bytes);
        }
        fs::create_directories(store().chunk_list_path(file).parent_path());
        testing::write_file_bytes(store().chunk_list_path(file), format_chunk_list(listed));
        return Case{std::move(what), file, true, bytes};
    }
    Case damaged(std::string what, unsigned seed) {
        Case c = written(std::move(what), testing::seeded_bytes(300, seed));
        c.sound = false;
        return c;
    }
    fs::path chunk(const Case& c) const { return store().chunk_path(c.file); }
    fs::path list(const Case& c) const { return store().chunk_list_path(c.file); }

    std::optional<Store> store_;
};

// Damage of every kind sits among sound files, at the ends and in the
// middle of the groups the kernel is handed; each file must come back as
// reading it alone gives it, and the sound ones as they were written.
TEST_F(FileBatchReading, GivesWhatReadingEachFileAloneGives) {
    std::vector<Case> cases;
    for (unsigned i = 0; i < 70; ++i)
        cases.push_back(written("small " + std::to_string(i), testing::seeded_bytes(100 + 37 * i, i)));
    cases.push_back(written("empty", {}));
    cases.push_back(written("one chunk larger than a small file", testing::seeded_bytes(200000, 7001)));
    // Either side of the room a group gives a chunk, and a history segment's size.
    for (const std::size_t size : {16383, 16384, 17300})
        cases.push_back(written("chunk of " + std::to_string(size), testing::seeded_bytes(size, static_cast<unsigned>(7002 + size))));

    Case list_gone = damaged("chunk list removed", 8001);
    fs::remove(list(list_gone));
    Case chunk_gone = damaged("chunk removed", 8002);
    fs::remove(chunk(chunk_gone));
    Case changed = damaged("chunk changed, same length", 8003);
    {
        auto bytes = testing::seeded_bytes(300, 8003);
        bytes[150] ^= 1;
        testing::write_file_bytes(chunk(changed), bytes);
    }
    Case longer = damaged("chunk longer than listed", 8004);
    {
        auto bytes = testing::seeded_bytes(301, 8004);
        testing::write_file_bytes(chunk(longer), bytes);
    }
    Case shorter = damaged("chunk shorter than listed", 8005);
    {
        auto bytes = testing::seeded_bytes(299, 8005);
        testing::write_file_bytes(chunk(shorter), bytes);
    }
    Case other_list = damaged("chunk list of another file", 8006);
    fs::copy_file(list(cases[0]), list(other_list), fs::copy_options::overwrite_existing);
    Case not_text = damaged("chunk list not text", 8007);
    testing::write_file_bytes(list(not_text), std::string("\xff\xfe morvalet chunk list 1\n"));
    Case folder_chunk = damaged("chunk is a folder", 8008);
    fs::remove(chunk(folder_chunk));
    fs::create_directory(chunk(folder_chunk));
    Case pipe_list = damaged("chunk list is a pipe", 8009);
    fs::remove(list(pipe_list));
    ASSERT_EQ(::mkfifo(list(pipe_list).c_str(), 0600), 0);
    // Lists in forms the store never writes but reads as sound.
    Case crlf = written("chunk list with carriage returns", testing::seeded_bytes(300, 8010));
    Case plus = written("chunk list with a signed length", testing::seeded_bytes(300, 8011));
    for (Case* c : {&crlf, &plus}) {
        std::string text = format_chunk_list({c->file, 300, {{c->file, 300}}});
        if (c == &plus) text.insert(text.find("\nlength ") + 8, "+");
        for (std::size_t at = 0; c == &crlf && (at = text.find('\n', at)) != std::string::npos; at += 2)
            text.insert(at, "\r");
        testing::write_file_bytes(list(*c), text);
    }
    Case never{"never written", testing::hash_of_hex(std::string(64, 'e')), false, {}};
    for (Case* c : {&list_gone, &chunk_gone, &changed, &longer, &shorter, &other_list, &not_text, &folder_chunk,
                    &pipe_list, &crlf, &plus, &never})
        cases.push_back(*c);

    std::mt19937 random(26);
    std::shuffle(cases.begin(), cases.end(), random);
    std::vector<units::ContentHash> files;
    for (const Case& c : cases) files.push_back(c.file);
    // A file asked twice in one group comes back twice.
    files.push_back(cases[3].file);
    cases.push_back(cases[3]);

    FileBatchReader reader(store());
    const auto read = reader.read(files);
    ASSERT_EQ(read.size(), files.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(outcome(read[i]), outcome(store().read_file(files[i])));
        if (cases[i].sound) {
            ASSERT_TRUE(read[i]);
            EXPECT_EQ(*read[i], cases[i].bytes);
        } else {
            EXPECT_FALSE(read[i]);
        }
    }
    // The same reader serves the next batch.
    const auto again = reader.read(std::span(files).first(40));
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(outcome(again[i]), outcome(read[i])) << cases[i].what;
}

TEST_F(FileBatchReading, AStoreWithoutItsFoldersHasNoneOfTheFiles) {
    const Case c = written("small", testing::seeded_bytes(100, 1));
    fs::create_directories(dir("bare"));
    const auto bare = Store::open_for_reading(dir("bare"));
    ASSERT_TRUE(bare);
    FileBatchReader reader(*bare);
    const auto read = reader.read(std::span(&c.file, 1));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(outcome(read[0]), outcome(bare->read_file(c.file)));
    EXPECT_FALSE(read[0]);
}

}  // namespace file_batch_reader_test
}  // namespace morvalet::store
