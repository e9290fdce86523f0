#include "document/project/open_project.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <map>
#include <random>

#include "document/home/known_projects.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_garbage.hpp"
#include "document/random_id.hpp"
#include "document/project/stand_in_history_for_tests.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::document {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using namespace std::chrono_literals;

class OpenProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own runtime folder under the temporary one, so nothing the project
        // code keeps under `XDG_RUNTIME_DIR` carries from one test to the next.
        fs::create_directories(temp_ / "run");
        ::setenv("XDG_RUNTIME_DIR", (temp_ / "run").c_str(), 1);
    }

    // Replica 7 everywhere: create, open and read agree on it, so a project only gets another
    // replica when it is taken for a copy.
    OpenedProject create(const fs::path& folder, StandInSong song) {
        auto created = create_project(std::make_unique<StandInHistory>(std::move(song)), new_identity_text(), 7, folder);
        EXPECT_TRUE(created) << (created ? "" : describe(created.error()));
        return std::move(*created);
    }
    base::Result<OpenedProject, DocumentError> open(const fs::path& folder) {
        return open_project(folder, 7, temp_ / "known-projects.json", load_stand_in);
    }
    // On failure the expectation is recorded and an empty song returned, so the caller's
    // comparison fails instead of reading a missing value.
    StandInSong read_song(const fs::path& folder) {
        auto read = read_project(folder, 7, load_stand_in);
        EXPECT_TRUE(read) << (read ? "" : describe(read.error()));
        return read ? song_of(*read->history) : StandInSong{};
    }

    TemporaryFolder temp_;
    std::shared_ptr<processes::ProcessList> processes_ = std::make_shared<processes::ProcessList>();
};

TEST_F(OpenProjectTest, CreateEditSaveOpenGivesTheSameSong) {
    const fs::path folder = temp_ / "new" / "song";
    OpenedProject created = create(folder, {"Nightline", {"add track"}});
    EXPECT_TRUE(fs::is_directory(folder / "objects" / "chunk-lists"));
    EXPECT_TRUE(fs::exists(find_project_file(folder).value()));
    EXPECT_NE(find_project_file(folder)->filename().string().find("Nightline"), std::string::npos);
    const std::string identity = created.identity;

    {
        // In its own scope so the project, and with it the lock, is gone before the folder is
        // opened again below.
        OpenProject project = OpenProject::from_opened(std::move(created), folder, processes_);
        EXPECT_FALSE(open(folder)) << "the created project holds its lock";
        song_of(project.history()).edits.push_back("add clip");
        project.mark_unsaved();
        song_of(project.history()).name = "Nightline 2";
        song_of(project.history()).edits.push_back("rename");
        project.mark_unsaved();
        // Two edits, one forced save; the second call finds nothing running and nothing unsaved,
        // and reports no failure.
        EXPECT_EQ(project.save_and_wait(), std::nullopt);
        EXPECT_FALSE(project.unsaved_since());
        EXPECT_EQ(project.save_and_wait(), std::nullopt);
    }
    auto opened = open(folder);
    ASSERT_TRUE(opened) << describe(opened.error());
    EXPECT_EQ(song_of(*opened->history), (StandInSong{"Nightline 2", {"add track", "add clip", "rename"}}));
    EXPECT_EQ(opened->identity, identity);
    EXPECT_EQ(opened->replica, 7u);
    // Opened in the folder it was created in, so not taken for a copy, and at the head its project
    // record names.
    EXPECT_FALSE(opened->copied);
    EXPECT_EQ(opened->head, read_project_record(folder)->head);
    // The project file follows the song's new name.
    EXPECT_NE(find_project_file(folder)->filename().string().find("Nightline 2"), std::string::npos);

    // A second open from this studio is refused by the hold.
    const auto again = open(folder);
    ASSERT_FALSE(again);
    // The lock is held by this same studio, so the refusal says it is not held elsewhere.
    const auto* refused = std::get_if<DocumentError::AlreadyOpen>(&again.error().value);
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->elsewhere);
}

TEST_F(OpenProjectTest, ACopiedFolderGetsANewIdentityAndAMovedOneKeepsIts) {
    const fs::path first = temp_ / "first";
    const std::string identity = create(first, {"Song", {"a"}}).identity;
    // The opened project is a temporary, so its lock goes at the end of the statement; what stays
    // is the identity's place in the known projects.
    ASSERT_TRUE(open(first));  // records the place, then releases the lock

    const fs::path copy = temp_ / "copy";
    fs::copy(first, copy, fs::copy_options::recursive);
    auto opened = open(copy);
    ASSERT_TRUE(opened) << describe(opened.error());
    // The copy carries the first folder's identity while the known place still holds that project,
    // so it gets a new identity and replica, written into its record beside the unchanged head.
    EXPECT_TRUE(opened->copied);
    EXPECT_NE(opened->identity, identity);
    ASSERT_TRUE(opened->replica);
    EXPECT_NE(*opened->replica, 7u);
    const auto written = read_project_record(copy).value();
    EXPECT_EQ(written.identity, opened->identity);
    EXPECT_EQ(written.replica, opened->replica);
    EXPECT_EQ(written.head, read_project_record(first)->head);
    EXPECT_EQ(song_of(*opened->history).edits, std::vector<std::string>{"a"});
    const auto places = read_project_places(temp_ / "known-projects.json").first;
    EXPECT_EQ(places.at(identity), fs::canonical(first));
    EXPECT_EQ(places.at(opened->identity), fs::canonical(copy));
    // Released so the first folder can be renamed while nothing holds it.
    opened->lock.reset();

    // Moved: the recorded folder no longer holds the project.
    const fs::path moved = temp_ / "moved";
    // Now the recorded place is gone, so the same identity at a new folder is a move: the identity
    // stays and its place is updated.
    fs::rename(first, moved);
    auto reopened = open(moved);
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->copied);
    EXPECT_EQ(reopened->identity, identity);
    EXPECT_EQ(read_project_places(temp_ / "known-projects.json").first.at(identity), fs::canonical(moved));
}

// A copy whose store files are read-only, and (where the test may change
// users) another user's, is saved all the same: the files already there are
// the right ones, so they are kept as they are rather than written.
TEST_F(OpenProjectTest, AReadOnlyCopyOfAnotherUsersProjectIsSaved) {
    const fs::path first = temp_ / "first";
    {
        OpenProject project = OpenProject::from_opened(create(first, {"Song", {"a", "b"}}), first, processes_);
        song_of(project.history()).edits.push_back("c");
        project.mark_unsaved();
        ASSERT_EQ(project.save_and_wait(), std::nullopt);
    }
    const fs::path copy = temp_ / "copy";
    fs::copy(first, copy, fs::copy_options::recursive);
    // As root the files stay root's and the save runs as a user who owns
    // only the folders; otherwise the files are merely read-only.
    constexpr uid_t stranger = 54321;
    // Only root can give the files away and become another user; otherwise the child runs as the
    // same user on read-only files.
    const bool as_stranger = ::geteuid() == 0;
    const fs::path own = temp_ / "own";
    fs::create_directories(own / "run");
    std::map<fs::path, std::pair<timespec, uid_t>> kept;
    const auto give = [&](const fs::path& path) {
        if (as_stranger) {
            ASSERT_EQ(::chown(path.c_str(), stranger, stranger), 0) << path;
        }
    };
    if (as_stranger) {
        // Lets the stranger pass through the temporary folder to reach its own folders.
        ASSERT_EQ(::chmod(temp_.path().c_str(), 0711), 0);
    }
    give(copy);
    give(own);
    give(own / "run");
    // Folders go to the stranger; files three levels below `objects` are made read-only, with
    // their time and owner kept to compare after the save.
    for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        if (entry.is_directory()) {
            give(entry.path());
        } else if (entry.path().parent_path().parent_path().parent_path() == copy / "objects") {
            ASSERT_EQ(::chmod(entry.path().c_str(), 0444), 0);
            struct stat st {};
            ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
            kept[entry.path()] = {st.st_mtim, st.st_uid};
        }
    }
    ASSERT_FALSE(kept.empty());

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The child opens and saves the copy with its own runtime folder and known projects, and
    // writes "saved" or the error text on the pipe; forking keeps a changed user out of the test
    // process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        if (as_stranger && (::setgid(stranger) != 0 || ::setuid(stranger) != 0)) ::_exit(126);
        ::setenv("XDG_RUNTIME_DIR", (own / "run").c_str(), 1);
        std::string outcome = "saved";
        auto opened = open_project(copy, 7, own / "known-projects.json", load_stand_in);
        if (!opened) {
            outcome = describe(opened.error());
        } else {
            OpenProject project = OpenProject::from_opened(std::move(*opened), copy, processes_);
            song_of(project.history()).edits.push_back("d");
            project.mark_unsaved();
            if (auto failed = project.save_and_wait()) outcome = *failed;
        }
        (void)!::write(report[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string outcome;
    char buffer[512];
    // Reads until the child's end of the pipe closes at its exit.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(outcome, "saved");

    // The child's edit landed on top of the copied song.
    EXPECT_EQ(read_song(copy), (StandInSong{"Song", {"a", "b", "c", "d"}}));
    for (const auto& [path, was] : kept) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        // Mode and owner are unchanged, so the files already there were kept, not rewritten.
        EXPECT_EQ(st.st_mode & 0777, 0444u) << path;
        EXPECT_EQ(st.st_uid, was.second) << path;
        // Another user's files cannot have their time set; the owner's own
        // read-only ones are refreshed as any other.
        if (as_stranger) {
            EXPECT_EQ(st.st_mtim.tv_sec, was.first.tv_sec) << path;
            EXPECT_EQ(st.st_mtim.tv_nsec, was.first.tv_nsec) << path;
        }
    }
}

TEST_F(OpenProjectTest, SavesWaitForTwoQuietSecondsAndNeverRunTwice) {
    auto clock_now = std::chrono::steady_clock::now();
    OpenProject project = OpenProject::new_from_parts(stand_in("Song"), temp_ / "projects", processes_);
    // The replaced clock lets the test step time exactly; `now` reads it on each call.
    project.set_monotonic_clock([&] { return clock_now; });
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Holds the job inside its write until `release` is set, so the save stays running.
    dynamic_cast<StandInHistory&>(project.history()).before_write = [released] { released.wait(); };

    EXPECT_FALSE(project.save(false)) << "nothing is unsaved";
    project.mark_unsaved();
    // 1999 ms truncates to 1 whole second, not quiet yet; at 2000 ms the save is due.
    clock_now += 1999ms;
    EXPECT_FALSE(project.save(false));
    clock_now += 1ms;
    EXPECT_TRUE(project.save(false));
    EXPECT_TRUE(project.holds_lock());
    // The saving process is listed while it runs.
    EXPECT_EQ(processes_->rows().size(), 1u);
    EXPECT_EQ(processes_->rows()[0].process->label().message, "process-saving");

    project.mark_unsaved();  // an edit while saving
    clock_now += 5s;
    // A forced save still cannot start while one runs, and the new edit's mark stays.
    EXPECT_FALSE(project.save(true));
    EXPECT_TRUE(project.unsaved_since());
    // The job is still held, so there is nothing to collect.
    EXPECT_FALSE(project.tick());
    release.set_value();
    EXPECT_EQ(project.wait_for_saving(), std::nullopt);
    EXPECT_EQ(project.last_failure(), std::nullopt);
    // The edit made during the save is still unsaved after collecting; 5 s have passed since it,
    // so an unforced save is due.
    EXPECT_TRUE(project.unsaved_since());
    EXPECT_TRUE(project.save(false));
    EXPECT_EQ(project.wait_for_saving(), std::nullopt);
    EXPECT_TRUE(fs::exists(find_project_file(project.folder()).value()));
}

TEST_F(OpenProjectTest, SteadyEditingIsSavedOnceItsOldestEditIsTenSecondsOld) {
    const auto start = std::chrono::steady_clock::now();
    auto clock_now = start;
    OpenProject project = OpenProject::new_from_parts(stand_in("Song"), temp_ / "projects", processes_);
    project.set_monotonic_clock([&] { return clock_now; });
    // An edit every 1.5 s for 30 s, with the studio's loop passing every
    // 100 ms; a save that starts takes every edit made so far.
    std::vector<std::chrono::steady_clock::duration> unsaved_edits, waits, save_starts;
    // Worked through: edits at 0, 1.5, 3 … s never leave 2 quiet seconds, so the save at 10 s
    // comes from the edit at 0 being 10 s old; the next unsaved edit is at 10.5 s, giving 20.5 s;
    // the one at 21 s would be due at 31 s, past the loop.
    for (auto at = 0ms; at <= 30s; at += 100ms) {
        clock_now = start + at;
        if (at % 1500ms == 0ms) {
            project.mark_unsaved();
            unsaved_edits.push_back(at);
        }
        // Each pass collects a finished outcome before deciding on a save, as the studio loop
        // would.
        project.tick();
        if (!project.save(false)) continue;
        save_starts.push_back(at);
        for (auto edit : unsaved_edits) waits.push_back(at - edit);
        unsaved_edits.clear();
        EXPECT_EQ(project.wait_for_saving(), std::nullopt);
    }
    // No two quiet seconds ever come: each save starts when the oldest edit
    // it takes is 10 s old.
    EXPECT_EQ(save_starts, (std::vector<std::chrono::steady_clock::duration>{10s, 20500ms}));
    // No edit waited longer than 10 s for its save to start.
    EXPECT_LE(*std::max_element(waits.begin(), waits.end()), 10s);
    EXPECT_TRUE(fs::exists(find_project_file(project.folder()).value()));
    // Saves the edits from 21 s on that the loop left.
    EXPECT_EQ(project.save_and_wait(), std::nullopt);

    // A burst followed by quiet still gives one save, 2 s after its end.
    clock_now += 20s;
    // Edits at +0 s and +1 s; quiet counts from the second, and the oldest is only 3 s old when
    // the save comes due.
    project.mark_unsaved();
    clock_now += 1s;
    project.mark_unsaved();
    clock_now += 1999ms;
    EXPECT_FALSE(project.save(false));
    clock_now += 1ms;
    EXPECT_TRUE(project.save(false));
    EXPECT_EQ(project.wait_for_saving(), std::nullopt);
}

TEST_F(OpenProjectTest, AProjectLockedElsewhereKeepsItsEditsUnsaved) {
    const fs::path parent = temp_ / "projects";
    OpenProject project = OpenProject::new_from_parts(stand_in("Song", {"a"}), parent, processes_);
    std::optional<ProjectLock> other;
    // A new project holds no lock yet, so the test takes it first and stands for another holder.
    auto taken = acquire_project_lock(project.folder());
    ASSERT_TRUE(taken);
    other.emplace(std::move(*taken));
    project.mark_unsaved();
    const auto since = project.unsaved_since();
    // The forced save cannot take the lock; the refusal becomes the failure, and the unsaved mark
    // keeps its time because it is only cleared once the lock is held.
    EXPECT_EQ(project.save_and_wait(), describe_lock_refusal(false));
    EXPECT_EQ(project.last_failure(), describe_lock_refusal(false));
    EXPECT_EQ(project.unsaved_since(), since);
    EXPECT_FALSE(project.save(true));

    other.reset();
    // With the other holder gone, the save takes the lock and writes.
    EXPECT_EQ(project.save_and_wait(), std::nullopt);
    EXPECT_EQ(read_song(project.folder()), (StandInSong{"Song", {"a"}}));
}

// A save given up as stopped while its job still writes must not write the
// project file after the next save: that would point it back at an older
// head, losing the newer edits to the next garbage collection.
TEST_F(OpenProjectTest, AStoppedSaveFinishesBeforeTheNextOneWrites) {
    OpenProject project = OpenProject::new_from_parts(stand_in("Song", {"a"}), temp_ / "projects", processes_);
    auto& history = dynamic_cast<StandInHistory&>(project.history());
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    // Signals that the job reached its write, then holds it there; cleared afterwards so the next
    // save does not wait.
    history.before_write = [&entered, released] {
        entered.set_value();
        released.wait();
    };
    project.mark_unsaved();
    ASSERT_TRUE(project.save(true));
    entered.get_future().wait();
    history.before_write = nullptr;

    const auto stopped = project.saving_process();
    stopped->request_stop();
    // `tick` collects the stop at once, while the stopped job is still held in its write.
    EXPECT_TRUE(project.tick());
    EXPECT_EQ(project.last_failure(), saving_was_stopped_text);
    EXPECT_TRUE(project.unsaved_since());

    history.song.edits.push_back("b");
    project.mark_unsaved();
    ASSERT_TRUE(project.save(true));
    // Give the newer save every chance to run ahead of the stopped one.
    const auto newer = project.saving_process();
    // Up to about a second for the newer save to end on its own; it stays behind the stopped one's
    // turn.
    for (int i = 0; i < 1000 && !newer->ended(); ++i) std::this_thread::sleep_for(1ms);
    release.set_value();
    EXPECT_EQ(project.wait_for_saving(), std::nullopt);
    while (!stopped->ended()) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(project.last_failure(), std::nullopt);
    // The newer save's head is the one on disk.
    EXPECT_EQ(read_song(project.folder()), (StandInSong{"Song", {"a", "b"}}));
}

TEST_F(OpenProjectTest, TickRenewsTheLockEveryThirtySeconds) {
    auto clock_now = std::chrono::steady_clock::now();
    const fs::path folder = temp_ / "song";
    OpenProject project = OpenProject::from_opened(create(folder, {"Song", {}}), folder, processes_);
    project.set_monotonic_clock([&] { return clock_now; });
    // The renewal time written into the lock file, read back.
    const auto written = [&] { return read_holder(read_text(folder / "lock")).value().renewed; };
    const auto first = written();
    // Real time passes so that a renewal's wall-clock time differs from the last one.
    std::this_thread::sleep_for(5ms);
    clock_now += 29999ms;
    // 29999 ms after opening is short of 30 s, so no renewal.
    EXPECT_FALSE(project.tick());
    EXPECT_EQ(written(), first);
    clock_now += 1ms;
    project.tick();
    const auto second = written();
    EXPECT_GT(second, first);
    std::this_thread::sleep_for(5ms);
    // 10 s after the renewal is not another 30 s.
    clock_now += 10s;
    project.tick();
    EXPECT_EQ(written(), second);
}

TEST_F(OpenProjectTest, ProjectGarbageKeepsWhatTheProjectNeeds) {
    // A missing folder gives nothing collected and is not created.
    EXPECT_EQ(collect_project_garbage(temp_ / "nothing").value(), 0u);
    EXPECT_FALSE(fs::exists(temp_ / "nothing"));
    const fs::path folder = temp_ / "song";
    create(folder, {"Song", {"a", "b"}});
    // A freshly created project has nothing to collect, and still reads back whole.
    EXPECT_EQ(collect_project_garbage(folder).value(), 0u);
    EXPECT_EQ(read_song(folder), (StandInSong{"Song", {"a", "b"}}));
}

TEST_F(OpenProjectTest, MovingAProjectFolderLocksItAtItsNewPlace) {
    OpenedProject opened = create(temp_ / "scratch", {"Song", {}});
    // The lock moves with the folder, so the new place cannot be locked again.
    ASSERT_TRUE(move_project_folder(opened, temp_ / "scratch", temp_ / "placed"));
    EXPECT_TRUE(opened.lock);
    EXPECT_FALSE(acquire_project_lock(temp_ / "placed"));
    EXPECT_TRUE(acquire_project_lock(temp_ / "scratch-free"));
    // Moving from a folder that does not exist fails with an I/O error and drops the lock.
    const auto failed = move_project_folder(opened, temp_ / "gone", temp_ / "other");
    ASSERT_FALSE(failed);
    EXPECT_TRUE(std::holds_alternative<DocumentError::Io>(failed.error().value));
    EXPECT_FALSE(opened.lock);
}

// A child saving a growing project is killed at random points; every time,
// the project reads back at a saved head with every file it names.
TEST_F(OpenProjectTest, KillingASaveNeverLosesTheSavedProject) {
    const fs::path folder = temp_ / "song";
    // Released so the children can open the project.
    create(folder, {"Song", {"edit 0"}}).lock.reset();
    // A fixed seed makes the kill delays repeat from run to run.
    std::mt19937 random(20261215);
    std::size_t longest = 1;
    for (int round = 0; round < 20; ++round) {
        // The child reports each step on a pipe, so that the kills land
        // inside saves however slow the machine is.
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(report[0]);
            auto opened = open(folder);
            if (!opened) ::_exit(3);
            OpenProject project = OpenProject::from_opened(std::move(*opened), folder, processes_);
            auto& song = song_of(project.history());
            for (;;) {
                (void)!::write(report[1], "s", 1);
                // Each edit is named by its index and padded, so every save is larger and a gap or
                // reordering shows.
                song.edits.push_back("edit " + std::to_string(song.edits.size()) + std::string(2000, 'x'));
                project.mark_unsaved();
                // The child only exits by itself on an open or save failure; otherwise it saves
                // until killed.
                if (project.save_and_wait()) ::_exit(4);
            }
        }
        ::close(report[1]);
        // Every other round lets at least one save finish first.
        char step = 0;
        // Two reports mean the first `save_and_wait` returned; one may land mid-save.
        for (int steps = round % 2 == 0 ? 2 : 1; steps > 0; --steps) ASSERT_EQ(::read(report[0], &step, 1), 1);
        ::close(report[0]);
        // A random delay of 0 to 299 ms before the kill.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit 3 or 4 would mean an open or save failure in the child.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
        const StandInSong song = read_song(folder);
        // The saved project never goes back to fewer edits than a previous round read.
        ASSERT_GE(song.edits.size(), longest) << "round " << round;
        longest = song.edits.size();
        for (std::size_t i = 0; i < song.edits.size(); ++i)
            ASSERT_EQ(song.edits[i].rfind("edit " + std::to_string(i), 0), 0u);
    }
    // At least one save reached disk across the rounds.
    EXPECT_GT(longest, 1u);
}

}  // namespace
}  // namespace morvalet::document
