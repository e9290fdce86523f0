// Packing real projects, unpacking them into new folders and recovering
// damaged ones; the zstd, tar and b3sum programs judge the packed file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "base/unique_fd.hpp"
#include "document/packed/packed_test_support.hpp"
#include "document/packed/pack_project.hpp"
#include "document/packed/packed_store.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_fixture_for_tests.hpp"
#include "document/packed/read_project_file.hpp"
#include "document/project/recover_project.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "document/packed/unpack_project.hpp"
#include "document/whole_file.hpp"
#include "platform/files/leftovers.hpp"
#include "versioning/load_history.hpp"
#include "versioning/write_history.hpp"

namespace morvalet::document {
namespace {

namespace fs = std::filesystem;
using testing::expect_outside_programs_accept;
using testing::lines_of;
using testing::quoted;
using testing::read_text;
using testing::run;
using testing::TemporaryFolder;
using testing::write_text;

// Fills `size` bytes from a 64-bit Mersenne twister seeded with `seed`, keeping the low byte of
// each draw, so the same seed always gives the same bytes.
std::vector<std::uint8_t> random_bytes(std::size_t size, unsigned seed) {
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> out(size);
    for (auto& byte : out) byte = static_cast<std::uint8_t>(random());
    return out;
}


// Every file below `folder` with its bytes.
std::map<fs::path, std::string> snapshot(const fs::path& folder) {
    // Keyed by full path; folders map to a marker text, so an added or removed empty folder also
    // changes the snapshot.
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path()] = entry.is_regular_file() ? read_text(entry.path()) : "<folder>";
    return files;
}

std::vector<fs::path> entries_of(const fs::path& folder) {
    std::vector<fs::path> entries;
    // The error_code swallows failures, so a missing folder gives an empty list, which the tests
    // use to show that nothing was made.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) entries.push_back(entry.path());
    return entries;
}

// Lists every stored file that the history at `head` needs, from the project's objects folder; a
// failure is recorded as a test failure and gives an empty set.
std::set<units::ContentHash> stored_files(const fs::path& project, const units::ContentHash& head) {
    auto store = store::Store::open(project / "objects");
    EXPECT_TRUE(store);
    auto files = versioning::files_of_stored_history(*store, head);
    EXPECT_TRUE(files) << versioning::describe(files.error());
    return files ? *files : std::set<units::ContentHash>{};
}

// Reads the folder's project with replica 99 and returns a copy of its versioned history; the
// reference dynamic_cast throws std::bad_cast if the loaded history is of another kind.
versioning::History read_history(const fs::path& folder) {
    auto read = read_project(folder, 99, load_project_history);
    EXPECT_TRUE(read) << describe(read.error());
    if (!read) return {};
    return dynamic_cast<VersionedHistory&>(*read->history).history();
}

class PackProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // XDG_RUNTIME_DIR points into the temporary folder, so anything the code under test places
        // there stays inside it.
        fs::create_directories(temp_ / "run");
        ::setenv("XDG_RUNTIME_DIR", (temp_ / "run").c_str(), 1);
        // Recordings of several chunks, of one, and a tiny one.
        project_ = testing::make_project(temp_ / "projects" / "Song",
                                         {random_bytes(1'500'000, 1), random_bytes(300'000, 2), {1, 2, 3}}, 4);
    }

    // Declared before project_, so the folder exists before the project is made in it and is
    // destroyed after it.
    TemporaryFolder temp_;
    testing::FixtureProject project_;
};

TEST_F(PackProjectTest, PackThenUnpackGivesTheSameObjectsAndHistory) {
    const auto target = temp_ / "sent" / "Song.morvaletpack";
    // The folder is snapshotted before packing so the test can show that packing only reads it.
    const auto before = snapshot(project_.folder);
    auto packed = pack_project_folder(project_.folder, target);
    ASSERT_TRUE(packed) << packed.error();
    EXPECT_TRUE(fs::is_regular_file(target));
    // After a success, no partial file may remain beside the target.
    EXPECT_FALSE(fs::exists(files::owned_partial_path(target)));
    EXPECT_EQ(snapshot(project_.folder), before);

    const auto destination = temp_ / "unpacked";
    // Unpacking the same file twice into one destination, with different replicas, must give two
    // separate folders and identities.
    auto first = unpack_project_file(target, destination, 5'000'000);
    ASSERT_TRUE(first) << first.error();
    auto second = unpack_project_file(target, destination, 5'000'001);
    ASSERT_TRUE(second) << second.error();
    EXPECT_NE(first->folder, second->folder);
    EXPECT_NE(first->opened.identity, second->opened.identity);
    // The destination then holds exactly those two folders.
    EXPECT_EQ(entries_of(destination).size(), 2u);
    EXPECT_TRUE(first->opened.lock);

    // The history written anew in the new folder is the same history: the
    // same head, the same stored files byte for byte, the same song.
    EXPECT_EQ(first->opened.head, project_.head);
    const auto expected = stored_files(project_.folder, project_.head);
    EXPECT_EQ(stored_files(first->folder, first->opened.head), expected);
    auto original_store = store::Store::open(project_.folder / "objects");
    auto unpacked_store = store::Store::open(first->folder / "objects");
    // Each stored file is compared byte for byte between the original store and the unpacked one.
    for (const auto& file : expected) {
        auto copy = unpacked_store->read_file(file);
        ASSERT_TRUE(copy) << store::describe(copy.error());
        EXPECT_EQ(*copy, original_store->read_file(file).value());
    }
    // Every recording, the tiny one included, must be among the stored files.
    for (const auto& recording : project_.recordings) EXPECT_TRUE(expected.contains(recording));

    // The lock is released so that read_history can open the folder.
    first->opened.lock.reset();
    const auto unpacked = read_history(first->folder);
    EXPECT_EQ(versioning::current_project(unpacked), versioning::current_project(project_.history));
    EXPECT_EQ(unpacked.stored.journal.size(), project_.history.stored.journal.size());
    EXPECT_EQ(unpacked.stored.initial, project_.history.stored.initial);
}

TEST_F(PackProjectTest, PackingTheOpenProjectTakesItsUnsavedEdits) {
    // The copy stands for the open project; only it gets the rename, which is never saved to the
    // folder.
    auto open_copy = project_.history;
    testing::perform(open_copy, command::edit::RenameProject{"Not saved yet"});
    const auto target = temp_ / "Song.pack";
    auto packed = pack_open_project(open_copy, project_.folder / "objects", target);
    ASSERT_TRUE(packed) << packed.error();

    auto unpacked = unpack_project_file(target, temp_ / "unpacked", 1);
    ASSERT_TRUE(unpacked) << unpacked.error();
    EXPECT_EQ(unpacked->opened.history->project_name(), "Not saved yet");
    // The project's own folder still opens at the head its file names.
    EXPECT_EQ(versioning::current_project(read_history(project_.folder)).name, "Song");
}

TEST_F(PackProjectTest, OutsidePrograms) {
    const auto target = temp_ / "Song.pack";
    ASSERT_TRUE(pack_project_folder(project_.folder, target));
    const auto stored = stored_files(project_.folder, project_.head);
    const auto extracted = temp_ / "x";
    fs::create_directory(extracted);
    // The outside programs get the packed file, a folder to extract into, and the hashes it should
    // hold.
    expect_outside_programs_accept(target, extracted, {stored.begin(), stored.end()});
}

TEST_F(PackProjectTest, ADamagedPackedFileIsRefusedByItsClassAndLeavesNothing) {
    const auto target = temp_ / "Song.pack";
    ASSERT_TRUE(pack_project_folder(project_.folder, target));
    const std::string good = read_text(target);
    // The header length is the little-endian 16-bit number in bytes 4 and 5, and the frame starts
    // 8 bytes plus that length in: bytes 0x20 and 0x00 would give 8 + 32 = 40.
    const std::size_t frame_start =
        8 + (static_cast<unsigned char>(good[4]) | static_cast<unsigned char>(good[5]) << 8);

    // A well-made packed file that lacks the newest transaction.
    const auto lacking = temp_ / "Lacking.pack";
    auto store = store::Store::open(project_.folder / "objects");
    auto head = versioning::read_head(*store, project_.head);
    ASSERT_TRUE(head);
    // The newest transaction is the last in the head's list.
    const auto newest = head->transactions.back();
    const ListStoredFiles all_but_newest = [&]() -> base::Result<std::vector<units::ContentHash>, std::string> {
        std::vector<units::ContentHash> files;
        for (const auto& file : stored_files(project_.folder, project_.head))
            if (file != newest) files.push_back(file);
        return files;
    };
    // write_packed_file_from packs whatever list it is given, so leaving one hash out makes a file
    // that is well made yet lacks what its head needs.
    ASSERT_TRUE(write_packed_file_from(*store, project_.head, all_but_newest, lacking));

    // Returns a copy of the good bytes with the one byte at `at` replaced.
    auto changed = [&](std::size_t at, char to) {
        auto bytes = good;
        bytes[at] = to;
        return bytes;
    };
    const std::string damaged = "The project file is damaged: ";
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;  // the whole text, or what it starts with when it ends in ": "
    };
    // The cases go from the outside in: not a packed file at all, damage to the header, then to
    // the frame, the archive and the object bytes, then a well-made file whose history is
    // incomplete. Each expects its own message.
    const Case cases[] = {
        {"a JSON file", "{\"format\": 1}", "This is not a Morvalet project file."},
        {"three bytes", "P*M", "This is not a Morvalet project file."},
        {"the letters", changed(9, 'X'), "This is not a Morvalet project file."},
        {"the header's length", good.substr(0, 40), damaged + "it ends inside its header."},
        {"a newer format", changed(20, 2), "This project was made with a newer Morvalet (0.5.1). Update Morvalet to open it."},
        {"the head's hash", changed(40, static_cast<char>(good[40] ^ 1)), damaged},
        {"the frame's magic", changed(frame_start, 0), "The project file could not be read: "},
        {"the archive", changed(frame_start + 100, static_cast<char>(good[frame_start + 100] ^ 0x40)),
         "The project file could not be read: "},
        {"object bytes", changed(good.size() / 2, static_cast<char>(good[good.size() / 2] ^ 0x40)), damaged},
        {"cut short", good.substr(0, good.size() - 100),
         "The project file could not be read: the file is damaged: it ends inside its compressed data."},
        {"a missing transaction", read_text(lacking),
         damaged + units::content_hash_to_hex(newest) + " is not in the store."},
    };
    // Every case writes the same file and unpacks into the same destination, so each must also
    // leave the destination empty for the next.
    for (const auto& c : cases) {
        const auto file = temp_ / "damaged.pack";
        write_text(file, c.bytes);
        const auto destination = temp_ / "unpacked";
        auto unpacked = unpack_project_file(file, destination, 1);
        ASSERT_FALSE(unpacked) << c.what;
        // A text ending in ": " is only a prefix, used for messages whose tail comes from a lower
        // layer.
        if (c.text.ends_with(": "))
            EXPECT_TRUE(unpacked.error().starts_with(c.text)) << c.what << ": " << unpacked.error();
        else
            EXPECT_EQ(unpacked.error(), c.text) << c.what;
        // Every refusal must be one line of text.
        EXPECT_EQ(unpacked.error().find('\n'), std::string::npos) << c.what;
        EXPECT_TRUE(entries_of(destination).empty()) << c.what;
    }

    // A missing file gives the system's text alone and still leaves nothing behind.
    auto missing = unpack_project_file(temp_ / "nothing here.pack", temp_ / "unpacked", 1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory");
    EXPECT_TRUE(entries_of(temp_ / "unpacked").empty());
}

// Reading back a file just packed answers each entry with the hash packed at
// its place; what does not match the packing still fails.
TEST_F(PackProjectTest, AFileReadBackAfterPackingMustHoldWhatWasPacked) {
    auto store = store::Store::open(project_.folder / "objects");
    ASSERT_TRUE(store);
    const auto target = temp_ / "Song.pack";
    std::vector<units::ContentHash> packed;
    {
        // O_EXCL makes the open fail if the target already exists, and the writer is flushed
        // before the block ends and the descriptor goes.
        base::UniqueFd made(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        ASSERT_TRUE(made);
        BufferedFileWriter out(made.get());
        auto written = write_packed_project_contents(*store, project_.head, out);
        ASSERT_TRUE(written) << written.error();
        ASSERT_TRUE(out.flush());
        packed = *written;
    }
    ASSERT_GE(packed.size(), 3u);
    const std::string good = read_text(target);

    auto reversed = packed;
    std::reverse(reversed.begin(), reversed.end());
    auto one_more = packed;
    // one_more repeats the first hash at the end, so the file holds one entry fewer than the list.
    one_more.push_back(packed.front());
    const std::vector<units::ContentHash> one_fewer(packed.begin(), packed.end() - 1);
    std::string changed = good;
    // Flipping one bit in the middle must still fail, even though entries are not hashed again on
    // the way back.
    changed[good.size() / 2] = static_cast<char>(changed[good.size() / 2] ^ 0x40);
    struct Case {
        const char* what;
        // Case holds references, so the strings and vectors above must outlive the array, which
        // they do as locals of the test.
        const std::string& bytes;
        const std::vector<units::ContentHash>& packed;
        bool opens;
    };
    const Case cases[] = {
        {"as packed", good, packed, true},
        {"another order", good, reversed, false},
        {"one more packed than it holds", good, one_more, false},
        {"one fewer packed than it holds", good, one_fewer, false},
        {"a changed byte", changed, packed, false},
    };
    for (const auto& c : cases) {
        write_text(target, c.bytes);
        base::UniqueFd file(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(file);
        // The replica number 7 is only passed through to the loaded history.
        auto history = read_back_packed_project(file.get(), *store, project_.head, c.packed, 7);
        EXPECT_EQ(bool(history), c.opens) << c.what << (history ? "" : ": " + describe(history.error()));
        if (history) {
            EXPECT_EQ(versioning::current_project(*history), versioning::current_project(project_.history));
        }
    }
}

// A packed file is told apart by its first bytes and then read whole, also
// from a pipe that cannot be read again from its start.
TEST_F(PackProjectTest, APackedFileReadsFromAPipe) {
    const auto target = temp_ / "Song.pack";
    ASSERT_TRUE(pack_project_folder(project_.folder, target));
    // A fresh store in a new folder shows that the recordings come from the packed file, not from
    // the project's store.
    auto store = store::Store::open(temp_ / "new" / "objects");
    ASSERT_TRUE(store);
    // The target is quoted for the shell that popen runs the command in.
    FILE* pipe = ::popen(("cat " + quoted(target)).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    auto history = read_project_file(::fileno(pipe), *store, 42, 1);
    ::pclose(pipe);
    ASSERT_TRUE(history) << describe(history.error());
    // The loaded history carries the replica number it was read with.
    EXPECT_EQ(history->replica, 42u);
    EXPECT_EQ(versioning::current_project(*history), versioning::current_project(project_.history));
    for (const auto& recording : project_.recordings) EXPECT_TRUE(store->has_file(recording));
}

// A file system that refuses to let the file grow past 64 KiB, as a nearly
// full disk would, in a child process so that the limit touches nothing
// else. The child has half a minute; a hang kills it and fails the test.
TEST_F(PackProjectTest, PackingIntoAFullFileSystemFailsCleanlyWithoutAHang) {
    const auto target = temp_ / "full" / "Song.pack";
    // The child reports its result through the pipe, since it shares no memory with the test
    // process.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(30);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // 64 << 10 is 65536 bytes; only the soft limit is lowered.
        limit.rlim_cur = 64 << 10;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto packed = pack_project_folder(project_.folder, target);
        const std::string text = packed ? "packed" : packed.error();
        (void)!::write(ends[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[512];
    // Reads until end of file, which comes once the child exits and its write end is closed.
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit means the alarm did not fire.
    ASSERT_TRUE(WIFEXITED(status)) << "the packing child was killed, signal " << WTERMSIG(status);
    // The full disk is the new file's, which the text names.
    EXPECT_EQ(text, target.string() + ": File too large");
    // Neither the target nor its partial file may remain after the failure.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(files::owned_partial_path(target)));
}

TEST_F(PackProjectTest, RecoveringCopiesWhatCanStillBeRead) {
    auto store = store::Store::open(project_.folder / "objects");
    auto head = versioning::read_head(*store, project_.head);
    ASSERT_TRUE(head);
    const auto& journal = head->transactions;
    ASSERT_EQ(journal.size(), project_.history.stored.journal.size());
    // The two newest renames: one list gone, one overwritten; and the
    // second recording lost.
    fs::remove(store->chunk_list_path(journal[journal.size() - 1]));
    write_text(store->chunk_list_path(journal[journal.size() - 2]), "not a chunk list");
    fs::remove(store->chunk_list_path(project_.recordings[1]));
    // Lost store files that opening a store for work would write back.
    fs::remove(project_.folder / "objects" / "layout");
    fs::remove_all(project_.folder / "objects" / "temporary");
    const auto before = snapshot(project_.folder);

    // Given with a final "/", the new folder still goes beside the damaged one.
    auto recovered = recover_project(project_.folder.native() + "/");
    ASSERT_TRUE(recovered) << recovered.error();
    // The two edits left out are the two newest renames, whose lists were removed or overwritten;
    // the one file not copied is the lost second recording.
    EXPECT_EQ(recovered->edits_left_out, 2u);
    EXPECT_EQ(recovered->files_not_copied, 1u);
    EXPECT_EQ(recovered->folder.parent_path().lexically_normal(), project_.folder.parent_path().lexically_normal());
    EXPECT_EQ(entries_of(project_.folder.parent_path()).size(), 2u);  // no ".partial" left
    EXPECT_EQ(snapshot(project_.folder), before);

    recovered->opened.lock.reset();
    const auto history = read_history(recovered->folder);
    // The recovered journal stops short of the two newest transactions.
    EXPECT_EQ(history.stored.journal.size(), journal.size() - 2);
    EXPECT_EQ(versioning::current_project(history).name, "Draft 1");
    EXPECT_EQ(versioning::current_project(history).clips.size(), 3u);
    auto new_store = store::Store::open(recovered->folder / "objects");
    EXPECT_TRUE(new_store->read_file(project_.recordings[0]));
    EXPECT_TRUE(new_store->read_file(project_.recordings[2]));
    EXPECT_FALSE(new_store->has_file(project_.recordings[1]));
}

TEST_F(PackProjectTest, RecoveringFailsWithoutLeavingAnythingBeside) {
    const auto parent = project_.folder.parent_path();
    const auto before = snapshot(parent);

    auto store = store::Store::open(project_.folder / "objects");
    // With the head's chunk list removed, there is no history left to recover.
    fs::remove(store->chunk_list_path(project_.head));
    auto no_head = recover_project(project_.folder);
    ASSERT_FALSE(no_head);
    EXPECT_EQ(no_head.error(), "the history could not be used: " + units::content_hash_to_hex(project_.head) +
                                   " is not in the store");

    // An empty folder holds no project file at all.
    const auto empty = parent / "Empty";
    fs::create_directory(empty);
    auto not_a_project = recover_project(empty);
    ASSERT_FALSE(not_a_project);
    EXPECT_EQ(not_a_project.error(), "the folder holds no project file");
    fs::remove(empty);

    // A project file whose store folder is gone: nothing is made anew in it.
    fs::rename(project_.folder / "objects", temp_ / "objects elsewhere");
    auto no_store = recover_project(project_.folder);
    ASSERT_FALSE(no_store);
    EXPECT_TRUE(no_store.error().starts_with("this is only the project's file")) << no_store.error();
    EXPECT_FALSE(fs::exists(project_.folder / "objects"));
    fs::rename(temp_ / "objects elsewhere", project_.folder / "objects");

    // The head's chunk list was removed on purpose, so it is dropped from both sides before
    // comparing; everything else beside the project must be unchanged.
    auto after = snapshot(parent);
    after.erase(store->chunk_list_path(project_.head));
    auto expected = before;
    expected.erase(store->chunk_list_path(project_.head));
    EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace morvalet::document
