/*
 * Tests the project lock against real files and processes. The fixture points XDG_RUNTIME_DIR at a
 * folder of its own and restores the old value afterwards. `outcome` turns one take into "held",
 * "here", "elsewhere" or "io" plus the error text. The lock it takes is dropped when it returns,
 * so the next take starts from a released project. The tests cover the freshness window, the text
 * forms of the lock record, a holder on another computer, unreadable lock files, a second take in
 * one process, a forked child, a lock file that cannot be written, a move, renewal and the clock.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "document/project/project_lock.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::document {
namespace project_lock_test {

using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

// Two distinct 64-character places standing for this computer and another one.
const std::string here(64, 'a');
const std::string there(64, 'b');
// A fixed time in milliseconds, so the freshness checks do not depend on the clock.
constexpr std::uint64_t now = 1'800'000'000'000;

// Hold files of these tests go to a runtime folder of their own.
class ProjectLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembered so that TearDown can put back, or unset, whatever the environment held
        // before.
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old) old_runtime_ = old;
        setenv("XDG_RUNTIME_DIR", (runtime_ / "run").c_str(), 1);
        std::filesystem::create_directories(runtime_ / "run");
    }
    void TearDown() override {
        if (old_runtime_) {
            setenv("XDG_RUNTIME_DIR", old_runtime_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }

    // The lock is released when `lock` goes out of scope at return, so successive calls do not
    // block each other.
    std::string outcome(const std::filesystem::path& folder, const std::optional<std::string>& place,
                        std::uint64_t time) {
        auto lock = lock_project(folder, place, time);
        if (lock) return "held";
        if (auto* refused = std::get_if<LockRefused>(&lock.error().value)) {
            return refused->elsewhere ? "elsewhere" : "here";
        }
        return "io " + std::get<IoError>(lock.error().value).text;
    }

    TemporaryFolder runtime_;
    TemporaryFolder projects_;
    std::optional<std::string> old_runtime_;
};

TEST_F(ProjectLockTest, FreshnessWindow) {
    struct Case {
        std::optional<std::string> place;
        Holder holder;
        bool refuses;
    };
    // 119,999 ms old is still fresh and 120,000 ms old is stale. A future renewal is fresh. A lock
    // file from this computer, or with an unknown place on either side, never refuses.
    const Case cases[] = {
        {here, {there, 1, now - 119999}, true},
        {here, {there, 1, now - 120000}, false},
        {here, {there, 1, now + 5000}, true},  // renewed "in the future" counts as fresh
        {here, {here, 1, now}, false},         // this computer: the hold alone decides
        {here, {std::nullopt, 1, now}, false},
        {std::nullopt, {there, 1, now}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(holder_refuses(c.place, c.holder, now), c.refuses) << holder_text(c.holder);
    }
}

TEST_F(ProjectLockTest, LockFileRecordForms) {
    EXPECT_EQ(holder_text({here, 42, now}), "{\"place\":\"" + here + "\",\"process\":42,\"renewed\":" +
                                                std::to_string(now) + "}");
    EXPECT_EQ(holder_text({std::nullopt, 1, 2}), "{\"place\":null,\"process\":1,\"renewed\":2}");
    // An array of place, process and renewed is read the same as the object form.
    EXPECT_EQ(read_holder("[\"" + there + "\", 7, 9]"), (Holder{there, 7, 9}));
    EXPECT_EQ(read_holder("{\"process\": 7, \"renewed\": 9}"), (Holder{std::nullopt, 7, 9}));
    // These are refused: empty text, a process of 2^32 (one past the 32-bit range), a missing
    // "renewed", an unknown field and a repeated key.
    for (const std::string bad : {"", "{\"process\": 4294967296, \"renewed\": 1}", "{\"process\": 1}",
                                  "{\"process\": 1, \"renewed\": 1, \"extra\": 0}",
                                  "{\"process\": 1, \"process\": 1, \"renewed\": 1}"}) {
        EXPECT_EQ(read_holder(bad), std::nullopt) << bad;
    }
}

TEST_F(ProjectLockTest, AnotherComputerKeepsItUntilStale) {
    const auto folder = projects_ / "song";
    const auto lock_file = folder / "lock";
    write_text(lock_file, holder_text({there, 1, now - 119999}));
    EXPECT_EQ(outcome(folder, here, now), "elsewhere");
    // The refusal leaves the other computer's record exactly as it was.
    EXPECT_EQ(read_text(lock_file), holder_text({there, 1, now - 119999}));  // a refusal changes nothing

    // The refusal let go of the hold, so a later take succeeds.
    write_text(lock_file, holder_text({there, 1, now - 120000}));
    {
        auto lock = lock_project(folder, here, now);
        ASSERT_TRUE(lock);
        // After the take, the file holds this place, this process's id and the time of the take.
        EXPECT_EQ(read_holder(read_text(lock_file)), (Holder{here, static_cast<std::uint32_t>(getpid()), now}));
        // The atomic write's ".partial" sibling is gone once the write is done.
        EXPECT_FALSE(std::filesystem::exists(folder / "lock.partial"));
    }
    // Leaving the scope releases the lock, which empties the file rather than deleting it.
    EXPECT_EQ(read_text(lock_file), "");  // released
    EXPECT_EQ(outcome(folder, here, now), "held");
}

TEST_F(ProjectLockTest, UnreadableLockFilesAreOverwritten) {
    // Empty text, an extra field, a process beyond 32 bits and broken JSON are all not records, so
    // each lock file is overwritten and the take succeeds.
    for (const std::string& text : {std::string(), "{\"place\":\"" + there + "\",\"process\":1,\"renewed\":1,\"x\":1}",
                                   "{\"place\":\"" + there + "\",\"process\":4294967296,\"renewed\":1}", std::string("{{")}) {
        TemporaryFolder tmp;
        write_text(tmp / "lock", text);
        EXPECT_EQ(outcome(tmp.path(), here, now), "held") << text;
    }
}

TEST_F(ProjectLockTest, OneProcessCannotTakeItTwice) {
    const auto folder = projects_ / "made/on/the/way";
    auto first = lock_project(folder, here, now);
    ASSERT_TRUE(first);
    // flock locks belong to each open file, so a second open in the same process is refused.
    EXPECT_EQ(outcome(folder, here, now), "here");
    // With no place, the lock file decides nothing, and the holds alone refuse.
    EXPECT_EQ(outcome(folder, std::nullopt, now), "here");
}

TEST_F(ProjectLockTest, AChildHoldingTheProjectKeepsTheParentOutWhateverItsRuntimeFolder) {
    // The child's runtime folder decides where its hold file lies; the hold on
    // the project folder itself keeps the parent out all the same.
    for (const bool own_runtime : {false, true}) {
        SCOPED_TRACE(own_runtime ? "the child's own runtime folder" : "one runtime folder");
        TemporaryFolder child_runtime;
        const auto folder = projects_ / (own_runtime ? "apart" : "shared");
        // `ready` carries the child's result to the parent, and `done` tells the child when to
        // release and exit.
        int ready[2];
        int done[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With its own runtime folder the child's hold file lies elsewhere, so only the flock
            // on the project folder can refuse the parent.
            if (own_runtime) setenv("XDG_RUNTIME_DIR", child_runtime.path().c_str(), 1);
            auto lock = acquire_project_lock(folder);
            const char status = lock ? 'y' : 'n';
            (void)!write(ready[1], &status, 1);
            char go;
            (void)!read(done[0], &go, 1);
            if (lock) release_project_lock(*lock);
            _exit(0);
        }
        char status = 0;
        ASSERT_EQ(read(ready[0], &status, 1), 1);
        ASSERT_EQ(status, 'y');

        // Refused as on this computer, because the child's hold is a flock, not the lock file.
        auto refused = acquire_project_lock(folder);
        ASSERT_FALSE(refused);
        EXPECT_EQ(describe(refused.error()),
                  "this project is already open in another Morvalet on this computer; work on it there, or close it "
                  "there first");

        (void)!write(done[1], "x", 1);
        int wstatus = 0;
        ASSERT_EQ(waitpid(child, &wstatus, 0), child);
        EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
        // Once the child has released and exited, the parent can take the lock.
        EXPECT_TRUE(acquire_project_lock(folder));
        for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    }
}

TEST_F(ProjectLockTest, ALockFileThatCannotBeWrittenIsAnError) {
    const auto folder = projects_ / "unwritable";
    std::filesystem::create_directories(folder);
    // A link in place of the ".partial" sibling makes the atomic write fail; the test expects the
    // text for ELOOP.
    ASSERT_EQ(symlink("/dev/null", (folder / "lock.partial").c_str()), 0);
    EXPECT_EQ(outcome(folder, here, now), "io Too many levels of symbolic links");
    std::filesystem::remove(folder / "lock.partial");
    // Once the link is removed the take succeeds, so the failed take left no hold behind.
    EXPECT_EQ(outcome(folder, here, now), "held");  // the failed take held nothing
}

TEST_F(ProjectLockTest, AMovedLockStaysHeldAtTheNewPlace) {
    const auto from = projects_ / "scratch";
    const auto to = projects_ / "final";
    auto lock = lock_project(from, here, now).value();
    // The folder is renamed while the lock is held.
    ASSERT_EQ(std::rename(from.c_str(), to.c_str()), 0);
    ASSERT_TRUE(move_project_lock(lock, to));
    // The new path is refused, from both the runtime hold taken for it and the folder hold that
    // moved with the folder.
    EXPECT_EQ(outcome(to, here, now), "here");
    // Moving closed the old runtime hold, so a new folder at the old name can be taken.
    EXPECT_EQ(outcome(from, here, now), "held");  // a new folder at the old name is free
    EXPECT_EQ(lock.lock_file(), to / "lock");
    release_project_lock(lock);
    EXPECT_EQ(read_text(to / "lock"), "");
    EXPECT_EQ(outcome(to, here, now), "held");
}

TEST_F(ProjectLockTest, RenewsOnlyWhenDue) {
    const auto folder = projects_ / "renew";
    auto lock = lock_project(folder, here, now).value();
    // 29,999 ms after the take is not yet due, so the record still shows the time of the take.
    lock.renew_if_due(now + 29999);
    EXPECT_EQ(read_holder(read_text(folder / "lock"))->renewed, now);
    lock.renew_if_due(now + 30000);
    EXPECT_EQ(read_holder(read_text(folder / "lock"))->renewed, now + 30000);
}

TEST_F(ProjectLockTest, NowIsMilliseconds) {
    const std::uint64_t ms = now_milliseconds();
    // These are only sanity bounds: the value must be in milliseconds and after 2020.
    EXPECT_GT(ms, 1'600'000'000'000u);
    EXPECT_LT(ms, 4'000'000'000'000u);
}

}  // namespace
}  // namespace morvalet::document
