/*
 * Tests verify_project on a fixture project with two recordings of generated bytes, one spread
 * over several chunks and one small, followed by four renames. One test counts edits and
 * recordings on the intact project. Another deletes one recording's middle chunk and the other's
 * chunk list, then expects both to be reported in hash order, with the store's own read errors,
 * while the run goes on. The last expects a folder without a project file to fail and stay empty.
 */
#include "document/project/verify_project.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/temporary_folder_for_tests.hpp"
#include "document/project/project_fixture_for_tests.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// Each byte is the top eight bits of the seed after a multiply-and-add step, so the same size and
// seed always give the same bytes.
std::vector<std::uint8_t> noise(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

// A stored file sits under a subfolder named by the first two hex digits of its hash: a hash
// starting "ab" is at folder/ab/<full hex>.
fs::path in_fan_out(const fs::path& folder, const units::ContentHash& hash) {
    const std::string hex = units::content_hash_to_hex(hash);
    return folder / hex.substr(0, 2) / hex;
}

// The chunks a stored file's chunk list names, in order.
std::vector<std::string> chunks_of(const fs::path& store, const units::ContentHash& file) {
    // Reads the chunk list as text and keeps the 64 characters after "chunk " on each line that
    // starts with that prefix. A missing list yields no chunks.
    std::ifstream in(in_fan_out(store / "chunk-lists", file));
    std::vector<std::string> chunks;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("chunk ")) chunks.push_back(line.substr(6, 64));
    return chunks;
}

class VerifyProject : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the runtime directory variable into the temporary folder for the whole test.
        fs::create_directories(temp_ / "run");
        ::setenv("XDG_RUNTIME_DIR", (temp_ / "run").c_str(), 1);
        // One recording of several chunks and one of a single chunk; four
        // renames after the track and its two clips.
        project_ = testing::make_project(temp_ / "Song", {noise(1'500'000, 1), noise(1000, 2)}, 4);
    }
    fs::path store() const { return project_.folder / "objects"; }

    TemporaryFolder temp_;
    testing::FixtureProject project_;
};

TEST_F(VerifyProject, CountsEveryEditAndEveryRecording) {
    const auto verified = verify_project(project_.folder);
    ASSERT_TRUE(verified) << describe(verified.error());
    // The 7 edits are the track, its two clips and four renames. There are 2 recordings, and
    // nothing is unreadable.
    EXPECT_EQ(*verified, (Verification{7, 2, {}, {}}));
}

TEST_F(VerifyProject, ListsEachRecordingThatDoesNotReadInHashOrderAndGoesOn) {
    const auto& recordings = project_.recordings;
    const auto chunks = chunks_of(store(), recordings[0]);
    // At least two chunks are needed so that the removal below takes one from the middle of the
    // recording.
    ASSERT_GE(chunks.size(), 2u);
    // A chunk in the middle of the long recording gone; the short one's
    // chunk list gone.
    ASSERT_TRUE(fs::remove(store() / "chunks" / chunks[1].substr(0, 2) / chunks[1]));
    ASSERT_TRUE(fs::remove(in_fan_out(store() / "chunk-lists", recordings[1])));

    // The expected reasons come from the store's own whole-file read, so the test checks for the
    // same text without fixing its wording.
    auto opened = store::Store::open(store());
    ASSERT_TRUE(opened);
    std::vector<std::pair<units::ContentHash, std::string>> expected;
    for (const auto& recording : recordings)
        expected.emplace_back(recording, store::describe(opened->read_file(recording).error()));
    // Sorting by hash gives the order in which verify_project should report the damaged files.
    std::sort(expected.begin(), expected.end());

    std::vector<units::ContentHash> told;
    const auto verified = verify_project(project_.folder, [&](const units::ContentHash& file) { told.push_back(file); });
    ASSERT_TRUE(verified) << describe(verified.error());
    EXPECT_EQ(verified->edits_read, 7u);
    EXPECT_EQ(verified->objects, 2u);
    EXPECT_EQ(verified->unreadable_objects, expected);
    // The callback sees each recording once, before it is read, in the same hash order, including
    // the files that fail.
    EXPECT_EQ(told, (std::vector<units::ContentHash>{expected[0].first, expected[1].first}));
}

// The project record is read before any store is opened, so a failed read leaves the folder
// untouched.
TEST_F(VerifyProject, AFolderThatIsNoProjectFailsAsAWhole) {
    fs::create_directories(temp_ / "Empty");
    const auto verified = verify_project(temp_ / "Empty");
    ASSERT_FALSE(verified);
    EXPECT_EQ(describe(verified.error()), "the folder holds no project file");
    // Nothing was made there.
    EXPECT_TRUE(fs::is_empty(temp_ / "Empty"));
}

}  // namespace
}  // namespace morvalet::document
