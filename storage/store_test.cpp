/*
 * Tests for opening a store and for the holds that keep its writers and collectors apart. The
 * StoreOpen tests check the folders and layout file a new store gets, which layout texts are
 * refused and how, that a lost layout file is written again, that opening for reading creates
 * nothing, and that every handle on one folder shares one state. The StoreHolds tests check where
 * hold files are placed: the runtime folder first, then a private per-user folder under TMPDIR,
 * then the cache folder. They also check that links are never followed, and that shared and
 * exclusive holds exclude each other across threads and processes.
 */
#include "storage/store.hpp"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/blake3/blake3.hpp"
#include "storage/test_support.hpp"

namespace morvalet::store {
namespace {

using namespace testing;

// The exact text a new store writes; its size is asserted below, so any change to the format fails
// a test.
const std::string good_layout =
    "morvalet store 1\nhash blake3\nchunking fastcdc-2020 262144 1048576 4194304\n";

class StoreOpen : public StoreTest {};

TEST_F(StoreOpen, CreatesTheFoldersAndTheLayoutFile) {
    const fs::path root = dir("a") / "b" / "store";
    const auto store = Store::open(root);
    ASSERT_TRUE(store) << describe_error(store.error());
    for (const char* folder : {"chunks", "chunk-lists", "references", "temporary"})
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
    EXPECT_EQ(read_file_text(root / "layout"), good_layout);
    EXPECT_EQ(good_layout.size(), 74u);
    EXPECT_TRUE(fs::is_empty(root / "temporary"));
    EXPECT_EQ(store->root(), root);

    // Opening again checks the file it wrote.
    EXPECT_TRUE(Store::open(root));
}

// Each case either names a newer layout version, reported as NewerLayout with the number found, or
// is reported as saying nothing usable.
TEST_F(StoreOpen, LayoutFilesThatSayNothingUsableAreRefused) {
    std::string crlf;
    for (char c : good_layout) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Among the damaged cases: CRLF line ends, an empty file, version 0, a missing version, a
    // version past the largest std::uint32_t, a missing final newline, a chunking line with other
    // sizes, and a byte that is not UTF-8. "+2" is still read as version 2.
    const struct {
        std::string text;
        std::optional<std::uint32_t> newer;  // else damaged
    } cases[] = {
        {"morvalet store 2\nanything at all", 2},
        {"morvalet store +2\n", 2},
        {"morvalet store 4294967295", 4294967295u},
        {crlf, std::nullopt},
        {"", std::nullopt},
        {"morvalet store 0\nhash blake3\nchunking fastcdc-2020 262144 1048576 4194304\n",
         std::nullopt},
        {"morvalet store \nhash blake3\n", std::nullopt},
        {"morvalet store 4294967296\n", std::nullopt},
        {"morvalet store 1\nhash blake3\nchunking fastcdc-2020 262144 1048576 4194304",
         std::nullopt},
        {"morvalet store 1\nhash blake3\nchunking fastcdc-2020 65536 1048576 4194304\n",
         std::nullopt},
        {"morvalet store 1\xff\n", std::nullopt},
    };
    // Each case gets its own folder, so a refusal cannot depend on what an earlier case left
    // behind.
    int n = 0;
    for (const auto& c : cases) {
        const fs::path root = dir("s" + std::to_string(n++));
        fs::create_directories(root);
        write_file_bytes(root / "layout", c.text);
        const auto store = Store::open(root);
        ASSERT_FALSE(store) << c.text;
        if (c.newer) {
            const auto* newer = std::get_if<StoreError::NewerLayout>(&store.error().kind);
            ASSERT_NE(newer, nullptr) << describe_error(store.error());
            EXPECT_EQ(newer->found, *c.newer);
            EXPECT_EQ(newer->known, 1u);
        } else {
            EXPECT_EQ(describe_error(store.error()),
                      (root / "layout").string() + " does not say how the store is laid out")
                << c.text;
        }
        // Refusing never rewrites the layout file, so a newer program's store is not damaged by an
        // older one.
        EXPECT_EQ(read_file_text(root / "layout"), c.text)
            << "a refused layout file is left as it is";
    }
}

// Only the layout file is removed; the chunks and chunk lists must still read back after
// reopening.
TEST_F(StoreOpen, ALostLayoutFileIsWrittenAgainAndTheContentStays) {
    const fs::path root = dir("store");
    const auto store = Store::open(root);
    ASSERT_TRUE(store);
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    const auto file = store->write_bytes(bytes);
    ASSERT_TRUE(file);
    fs::remove(root / "layout");
    const auto again = Store::open(root);
    ASSERT_TRUE(again) << describe_error(again.error());
    EXPECT_EQ(read_file_text(root / "layout"), good_layout);
    EXPECT_EQ(again->read_file(*file), bytes);
}

// The layout, temporary and references folders are removed before opening for reading, to show
// that reading needs none of them and makes none of them.
TEST_F(StoreOpen, OpeningForReadingWritesNothing) {
    const fs::path root = dir("store");
    const auto store = Store::open(root);
    ASSERT_TRUE(store);
    const std::vector<std::uint8_t> bytes = {4, 5, 6};
    const auto file = store->write_bytes(bytes);
    ASSERT_TRUE(file);
    fs::remove(root / "layout");
    fs::remove_all(root / "temporary");
    fs::remove_all(root / "references");

    const auto reading = Store::open_for_reading(root);
    ASSERT_TRUE(reading) << describe_error(reading.error());
    EXPECT_EQ(reading->read_file(*file), bytes);
    EXPECT_FALSE(fs::exists(root / "layout"));
    EXPECT_FALSE(fs::exists(root / "temporary"));
    EXPECT_FALSE(fs::exists(root / "references"));

    // With the chunks folder gone, opening still works but reading fails, and the folder is not
    // made again.
    fs::remove_all(root / "chunks");
    const auto emptied = Store::open_for_reading(root);
    ASSERT_TRUE(emptied);
    EXPECT_FALSE(emptied->read_file(*file)) << "nothing is found in a missing folder";
    EXPECT_FALSE(fs::exists(root / "chunks"));

    write_file_bytes(root / "layout", std::string("morvalet store 2\n"));
    EXPECT_FALSE(Store::open_for_reading(root)) << "a layout file present is still checked";
    // A root that does not exist is refused, and reading never creates it.
    EXPECT_FALSE(Store::open_for_reading(dir("missing")));
    EXPECT_FALSE(fs::exists(dir("missing")));
}

// Putting a plain file where the chunk-lists folder goes makes that folder impossible to create,
// so the error must name it.
TEST_F(StoreOpen, AFolderThatCannotBeMadeIsNamed) {
    const fs::path root = dir("store");
    fs::create_directories(root);
    write_file_bytes(root / "chunk-lists", std::string("a file, not a folder"));
    const auto store = Store::open(root);
    ASSERT_FALSE(store);
    const auto* io = std::get_if<StoreError::Io>(&store.error().kind);
    ASSERT_NE(io, nullptr) << describe_error(store.error());
    EXPECT_EQ(io->path, root / "chunk-lists");
    // This only holds because chunks is made before chunk-lists, and folders already made are not
    // undone.
    EXPECT_TRUE(fs::is_directory(root / "chunks")) << "folders made before it stay";
}

// A symlinked path and one with trailing slashes name the same folder, so all three handles must
// resolve to one shared state object.
TEST_F(StoreOpen, HandlesOfOneFolderShareOneStateWhateverThePathLooksLike) {
    const fs::path root = dir("real");
    const auto a = Store::open(root);
    ASSERT_TRUE(a);
    fs::create_directory_symlink(root, dir("link"));
    const auto b = Store::open(dir("link"));
    const auto c = Store::open(root.string() + "//");
    ASSERT_TRUE(b);
    ASSERT_TRUE(c);
    EXPECT_EQ(a->shared().get(), b->shared().get());
    EXPECT_EQ(a->shared().get(), c->shared().get());
    EXPECT_EQ(b->root(), dir("link")) << "the root stays as it was passed";

    const auto other = Store::open(dir("other"));
    ASSERT_TRUE(other);
    EXPECT_NE(a->shared().get(), other->shared().get());
    // Paths that cannot be made canonical are compared by their components.
    EXPECT_EQ(shared_state_for(dir("gone") / "x").get(),
              shared_state_for(dir("gone").string() + "//x/").get());
}

class StoreHolds : public StoreTest {};

// The suffix expected in a hold file's name: the hex BLAKE3 hash of the root's canonical path, so
// that every spelling of the path gives the same hold file.
std::string digits_of(const fs::path& path) {
    units::ContentHash h;
    h.bytes = blake3::hash(fs::canonical(path).native());
    return hex(h);
}

TEST_F(StoreHolds, HoldFilesLiveInTheRuntimeFolder) {
    const fs::path root = dir("store");
    ASSERT_TRUE(Store::open(root));
    const auto path = holds_file_path(root, "store");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, runtime_ / "org.morvalet.Morvalet" / "holds" / ("store-" + digits_of(root)));
    const auto project = holds_file_path(root, "project");
    ASSERT_TRUE(project);
    EXPECT_EQ(project->filename(), "project-" + digits_of(root));

    // A root that does not exist gives ENOENT instead of a hold file name.
    const auto missing = holds_file_path(dir("nowhere"), "store");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
}

// An empty XDG_RUNTIME_DIR counts as absent, so holds fall back to a per-user folder under TMPDIR,
// named with the effective user id.
TEST_F(StoreHolds, WithoutARuntimeFolderHoldsGoToAPrivateFolderOfTheUser) {
    const fs::path tmp = dir("tmp");
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    const fs::path root = dir("store");
    ASSERT_TRUE(Store::open(root));

    const fs::path own = tmp / ("org.morvalet.Morvalet-" + std::to_string(::geteuid()));
    const auto path = holds_file_path(root, "store");
    ASSERT_TRUE(path) << describe_io_failure(path.error());
    EXPECT_EQ(*path, own / "holds" / ("store-" + digits_of(root)));
    struct stat st {};
    // lstat checks the folder itself rather than a link's target; it must be a real folder with
    // mode 0700.
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(Store::open(root)->hold(false));
    ::unsetenv("TMPDIR");
}

// A link planted at the per-user folder's name must not be followed; holds go under XDG_CACHE_HOME
// instead, and the link's target stays empty.
TEST_F(StoreHolds, AFolderNamePlantedByAnotherUserIsNotFollowed) {
    const fs::path tmp = dir("tmp");
    const fs::path elsewhere = dir("elsewhere");
    fs::create_directories(tmp);
    fs::create_directories(elsewhere);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", dir("cache").c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    const fs::path own = tmp / ("org.morvalet.Morvalet-" + std::to_string(::geteuid()));
    fs::create_directory_symlink(elsewhere, own);

    const fs::path root = dir("store");
    const auto store = Store::open(root);
    ASSERT_TRUE(store);
    const auto path = holds_file_path(root, "store");
    ASSERT_TRUE(path) << describe_io_failure(path.error());
    EXPECT_EQ(*path, dir("cache") / "org.morvalet.Morvalet" / "runtime" / "holds" /
                         ("store-" + digits_of(root)));
    EXPECT_TRUE(store->hold(true));
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // Only root can chown the folder to another owner, so this part runs only as root.
    if (::geteuid() == 0) {
        // A real folder of another owner is not used either.
        fs::remove(own);
        fs::create_directory(own);
        ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
        EXPECT_EQ(holds_file_path(root, "store")->parent_path().parent_path(),
                  dir("cache") / "org.morvalet.Morvalet" / "runtime");
    }
    ::unsetenv("TMPDIR");
    ::unsetenv("XDG_CACHE_HOME");
}

// A symlink placed where the hold file goes makes hold fail with an Io error naming that path, and
// the link's target is never created.
TEST_F(StoreHolds, AHoldFileReplacedByALinkIsRefused) {
    const fs::path root = dir("store");
    const auto store = Store::open(root);
    ASSERT_TRUE(store);
    const fs::path hold = *holds_file_path(root, "store");
    fs::create_directories(hold.parent_path());
    fs::create_symlink(dir("target"), hold);
    const auto held = store->hold(false);
    ASSERT_FALSE(held);
    EXPECT_EQ(std::get<StoreError::Io>(held.error().kind).path, hold);
    EXPECT_FALSE(fs::exists(dir("target")));
}

// Two shared holds are taken together; the exclusive hold on another thread must still be waiting
// after the first is released and be granted only after the second is.
TEST_F(StoreHolds, SharedHoldsGoTogetherAndAnExclusiveOneWaitsForThem) {
    const auto store = Store::open(dir("store"));
    ASSERT_TRUE(store);
    auto first_hold = store->hold(false);
    auto second_hold = store->hold(false);
    ASSERT_TRUE(first_hold);
    ASSERT_TRUE(second_hold);
    std::optional<StoreHold> first(std::move(*first_hold)), second(std::move(*second_hold));

    std::atomic<bool> granted{false};
    std::thread exclusive([&] {
        auto hold = store->hold(true);
        EXPECT_TRUE(hold);
        granted = true;
    });
    // The sleeps give the thread time to try; granted still false afterwards means it is blocked,
    // not merely slow.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(granted);
    first.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(granted);
    second.reset();
    exclusive.join();
    EXPECT_TRUE(granted);
}

// The child takes the exclusive hold and reports the outcome over the ready pipe. It then blocks
// reading the release pipe until the parent closes its write end, which gives end of file.
TEST_F(StoreHolds, AnExclusiveHoldOfAnotherProcessKeepsWritersOut) {
    const fs::path root = dir("store");
    const auto store = Store::open(root);
    ASSERT_TRUE(store);
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        auto hold = store->hold(true);
        char c = hold ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    // A fresh descriptor on the same hold file cannot get even a shared flock while the child
    // holds it, showing that holds are flock locks on that file.
    const auto hold_file = open_hold_file(*holds_file_path(root, "store"));
    ASSERT_TRUE(hold_file);
    EXPECT_EQ(::flock(hold_file->get(), LOCK_SH | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(release[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Once the child has exited, its lock is gone and a shared hold succeeds.
    EXPECT_TRUE(store->hold(false));
    ::close(ready[0]);
}

// With the whole root removed, hold fails, and the message names the root with the operating
// system's ENOENT text.
TEST_F(StoreHolds, AStoreWhoseFolderIsGoneCannotBeHeld) {
    const fs::path root = dir("store");
    const auto store = Store::open(root);
    ASSERT_TRUE(store);
    fs::remove_all(root);
    const auto held = store->hold(false);
    ASSERT_FALSE(held);
    EXPECT_EQ(describe_error(held.error()),
              root.string() + ": No such file or directory (os error 2)");
}

}  // namespace
}  // namespace morvalet::store
