/*
 * Tests for the single-instance claim, the hand-over notes a second start leaves for the running
 * studio, the folder watch that wakes the window loop, and launching xdg-open. The helpers at the
 * top list, read and write files; WakeCounter counts the wake-ups that a Waker built by waker_of
 * delivers, and lets a test wait for the next one or for silence. SearchPath swaps PATH for one
 * test's scope. The watch tests hand start_watching such a waker and then read the counter, so
 * every wake-up the watch sends shows up as a counted increment.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "application/instance/claim.hpp"
#include "application/instance/folder_watch.hpp"
#include "application/instance/handed_over_notes.hpp"
#include "application/instance/places.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "diagnostics/journal.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace instance_test {

// Sorted so that tests compare the folder's entries independent of the order the directory
// iterator yields them.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Pulls the whole file into a string through its stream buffer.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any existing file; the temporary stream closes at the end of the statement, so the file
// is complete before the next line reads or watches it.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Counts the wake-ups the watch sends and lets a test wait for the next one.
struct WakeCounter {
    // Guards count; the waker increments it under this lock and then notifies changed, so a waiter
    // cannot miss an increment.
    std::mutex lock;
    std::condition_variable changed;
    int count = 0;
    // True as soon as count exceeds seen; false when limit passes with count still at or below it.
    // Example: with seen 0, one wake-up within the limit makes count 1 and returns true.
    bool wait_for_more_than(int seen, std::chrono::milliseconds limit) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, limit, [&] { return count > seen; });
    }
    // Waits until the watch has sent no wake-up for `quiet` (a look under
    // way when the note went may still wake the loop once, however late);
    // false when it kept waking the loop until the hang deadline.
    bool falls_quiet(std::chrono::milliseconds quiet) {
        // Each try takes the count afresh through now(), so wake-ups already counted cannot fail
        // it; the first try that sees no new one within `quiet` ends the wait with true.
        return morvalet::base::testing::eventually([&] { return !wait_for_more_than(now(), quiet); },
                                         std::chrono::milliseconds(0));
    }
    // Reads count under the lock, since the waker may be incrementing it on the watch's thread.
    int now() {
        std::lock_guard guard(lock);
        return count;
    }
};

// The callback captures the counter's shared_ptr, so the counter stays alive as long as the watch
// holds the callback, even after the test's own pointer goes.
morvalet::window_shell::Waker waker_of(const std::shared_ptr<WakeCounter>& counter) {
    return morvalet::window_shell::Waker(std::make_shared<std::function<void()>>([counter] {
        std::lock_guard guard(counter->lock);
        ++counter->count;
        counter->changed.notify_all();
    }));
}

// Sets PATH for one test and puts it back.
class SearchPath {
public:
    // Saves the old value only when PATH was set, so the destructor can tell an unset PATH from an
    // empty one.
    explicit SearchPath(const std::string& value) {
        if (const char* old = std::getenv("PATH")) old_ = old;
        ::setenv("PATH", value.c_str(), 1);
    }
    // Puts the saved value back, or removes PATH when there was none before.
    ~SearchPath() {
        if (old_)
            ::setenv("PATH", old_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    // Empty when PATH was unset before the test.
    std::optional<std::string> old_;
};

}  // namespace instance_test

namespace morvalet::instance {

// The first claim makes the folder and its "claim" file; a second claim from this same process is
// refused with the folder named; closing the first claim's descriptor frees the lock for a third
// claim.
TEST(InstanceClaim, OneHolderAtATimeAndTheLockGoesWithTheDescriptor) {
    base::testing::TemporaryFolder home;
    const auto folder = instance_folder(home / "local");
    EXPECT_EQ(folder, home / "local" / "instance");

    auto first = claim(folder);
    ASSERT_TRUE(std::holds_alternative<Claimed>(first));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "claim"));
    // flock belongs to the open file, so a second open in this very process
    // meets the lock as another start would.
    auto second = claim(folder);
    ASSERT_TRUE(std::holds_alternative<HeldElsewhere>(second));
    EXPECT_EQ(std::get<HeldElsewhere>(second).folder, folder);

    // Resetting the holder drops the descriptor, and the lock with it, without ending the process.
    std::get<Claimed>(first).descriptor.reset();
    EXPECT_TRUE(std::holds_alternative<Claimed>(claim(folder)));
}

// A regular file at "local" blocks making "local/instance", so claim cannot make its folder and
// reports ClaimFailed with a non-empty description.
TEST(InstanceClaim, AFolderThatCannotBeMadeFails) {
    base::testing::TemporaryFolder home;
    instance_test::write(home / "local", "a file where the folder would go");
    auto outcome = claim(instance_folder(home / "local"));
    ASSERT_TRUE(std::holds_alternative<ClaimFailed>(outcome));
    EXPECT_FALSE(describe(std::get<ClaimFailed>(outcome).error).empty());
}

// Each hand_over writes exactly one note. A relative project is joined to the working folder, an
// absolute one is kept as given (".." is not collapsed), quotes in the link are escaped, "link" is
// present only when given, and an empty path stays empty.
TEST(InstanceHandOver, NotesAreCompactJsonWithTheProjectMadeAbsolute) {
    struct Case {
        std::optional<std::filesystem::path> project;
        std::optional<std::string> link;
        std::string json;
    };
    const std::string here = std::filesystem::current_path().native();
    const Case cases[] = {
        {std::nullopt, std::nullopt, R"({"project":null})"},
        {std::filesystem::path("Song.morvalet"), std::nullopt, R"({"project":")" + here + R"(/Song.morvalet"})"},
        {std::filesystem::path("/home/a/../b/Demo.morvalet"), std::nullopt,
         R"({"project":"/home/a/../b/Demo.morvalet"})"},
        {std::nullopt, std::string("morvalet:open?x=\"1\""), R"({"project":null,"link":"morvalet:open?x=\"1\""})"},
        {std::filesystem::path(""), std::nullopt, R"({"project":""})"},
    };
    for (const Case& c : cases) {
        base::testing::TemporaryFolder folder;
        ASSERT_TRUE(hand_over(folder.path(), c.project, c.link));
        const auto names = instance_test::names_in(folder.path());
        ASSERT_EQ(names.size(), 1u);
        // The name is 32 digits, a dash, this process's id and ".note".
        EXPECT_TRUE(std::regex_match(names[0], std::regex("[0-9]{32}-" + std::to_string(::getpid()) + "\\.note")))
            << names[0];
        EXPECT_EQ(instance_test::contents(folder / names[0]), c.json);
    }
}

// Bytes that are not UTF-8 (a stray 0xff, a lead byte 0xc3 with nothing after it) are refused, and
// the folder stays empty, so a refused hand-over leaves no partial file.
TEST(InstanceHandOver, APathOrLinkThatIsNotTextCannotBeHandedOver) {
    base::testing::TemporaryFolder folder;
    auto project = hand_over(folder.path(), std::filesystem::path("/tmp/bad\xff.morvalet"), std::nullopt);
    ASSERT_FALSE(project);
    EXPECT_EQ(describe(project.error()), "the project path or link is not UTF-8 text");
    EXPECT_FALSE(hand_over(folder.path(), std::nullopt, std::string("morvalet:\xc3")));
    EXPECT_TRUE(instance_test::names_in(folder.path()).empty());
}

// The time is zero-padded to 32 digits, and a negative one is written as zero, so text order
// follows numeric order. Example: "…0999-99999" sorts before "…1000-1", because the digits before
// the dash decide before the process id is reached.
TEST(InstanceHandOver, NoteNamesSortInWritingOrder) {
    EXPECT_EQ(note_base_name(0, 7), std::string(32, '0') + "-7");
    EXPECT_EQ(note_base_name(-5, 7), std::string(32, '0') + "-7");
    EXPECT_EQ(note_base_name(1'700'000'000'123'456'789, 42), "00000000000001700000000123456789-42");
    EXPECT_LT(note_base_name(999, 99999), note_base_name(1000, 1));
}

// A ".partial" file neither wakes the loop nor counts as a note. A ".note" file counts at once,
// wakes the loop, and keeps waking it while it stays; once it is removed, the wake-ups stop.
TEST(InstanceWatch, ANoteWakesTheLoopAndKeepsWakingItUntilTaken) {
    base::testing::TemporaryFolder folder;
    auto counter = std::make_shared<instance_test::WakeCounter>();
    ASSERT_TRUE(start_watching(folder.path(), instance_test::waker_of(counter), std::make_shared<link::UndeletableNotes>()));

    instance_test::write(folder / "1-2.partial", "{}");
    // 700 ms without a wake-up is taken as proof that the partial file was ignored.
    EXPECT_FALSE(counter->wait_for_more_than(0, std::chrono::milliseconds(700)));
    EXPECT_FALSE(folder_holds_note(folder.path(), link::UndeletableNotes{}));

    instance_test::write(folder / "1-2.note", "{}");
    EXPECT_TRUE(folder_holds_note(folder.path(), link::UndeletableNotes{}));
    ASSERT_TRUE(counter->wait_for_more_than(0, base::testing::hang_deadline()));
    const int after_first = counter->now();
    // A second wake-up after the first shows that the watch repeats while the note is still there,
    // not only on its arrival.
    ASSERT_TRUE(counter->wait_for_more_than(after_first, base::testing::hang_deadline()));

    std::filesystem::remove(folder / "1-2.note");
    EXPECT_TRUE(counter->falls_quiet(std::chrono::milliseconds(700)));
}

// A folder that does not exist answers false rather than failing.
TEST(InstanceWatch, AFolderThatCannotBeListedHoldsNoNote) {
    EXPECT_FALSE(folder_holds_note("/nonexistent/morvalet/instance", link::UndeletableNotes{}));
}

}  // namespace morvalet::instance

namespace morvalet::link {

// parse_note accepts an object whose "project" and "link" may each be null or absent, with spaces
// allowed, or a two-element array [project, link]. It refuses an unknown member, a repeated key, a
// non-string project, text after the value, empty input and an array of any other length.
TEST(HandedOverNotes, TheNoteForms) {
    struct Case {
        std::string bytes;
        std::optional<Note> note;
    };
    const Case cases[] = {
        {R"({"project":null})", Note{}},
        {R"({})", Note{}},
        {R"({"project":"/a/Song.morvalet","link":"morvalet:x"})", Note{"/a/Song.morvalet", "morvalet:x"}},
        {R"( { "link" : "morvalet:x" } )", Note{std::nullopt, "morvalet:x"}},
        {R"(["/a",null])", Note{"/a", std::nullopt}},
        {R"({"project":"/a","third":1})", std::nullopt},
        {R"({"project":"/a","project":"/b"})", std::nullopt},
        {R"({"project":1})", std::nullopt},
        {R"({"project":"/a"} x)", std::nullopt},
        {"", std::nullopt},
        {"[\"/a\",null,null]", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_note(c.bytes), c.note) << c.bytes;
}

// Only ".note" files are taken, in name order, and every one is deleted, the unreadable ones
// (empty, extra member) included; only good notes are returned. The ".partial" file is left alone,
// a second read finds nothing, and a missing folder gives an empty list.
TEST(HandedOverNotes, EachNoteIsTakenOnceInNameOrderAndBadOnesAreDropped) {
    base::testing::TemporaryFolder folder;
    instance_test::write(folder / "0003-1.note", R"({"project":"/third"})");
    instance_test::write(folder / "0001-1.note", R"({"project":"/first","link":"morvalet:a"})");
    instance_test::write(folder / "0002-1.note", R"({"project":"/x","extra":true})");
    instance_test::write(folder / "0000-1.note", "");
    instance_test::write(folder / "0004-1.partial", R"({"project":"/partial"})");

    UndeletableNotes undeletable;
    const auto notes = read_handed_over_notes(folder.path(), undeletable);
    EXPECT_EQ(notes, (std::vector<Note>{{"/first", "morvalet:a"}, {"/third", std::nullopt}}));
    EXPECT_EQ(instance_test::names_in(folder.path()), std::vector<std::string>{"0004-1.partial"});
    EXPECT_TRUE(read_handed_over_notes(folder.path(), undeletable).empty());
    EXPECT_TRUE(read_handed_over_notes(folder / "missing", undeletable).empty());
}

// What hand_over writes, read_handed_over_notes reads back in writing order; the non-ASCII path
// survives, and a note with neither project nor link reads as an empty Note.
TEST(HandedOverNotes, WhatOneStartHandsOverTheRunningStudioReads) {
    base::testing::TemporaryFolder folder;
    ASSERT_TRUE(instance::hand_over(folder.path(), std::filesystem::path("/songs/Démo.morvalet"), "morvalet:open"));
    ASSERT_TRUE(instance::hand_over(folder.path(), std::nullopt, std::nullopt));
    UndeletableNotes undeletable;
    EXPECT_EQ(read_handed_over_notes(folder.path(), undeletable),
              (std::vector<Note>{{"/songs/Démo.morvalet", "morvalet:open"}, {}}));
}

// The undeletable "note" is skipped and its name recorded, and exactly one journal line reports
// it. After that, reads and folder_holds_note pass it over, and the watch stops waking the loop
// for it.
TEST(HandedOverNotes, ANoteThatCannotBeDeletedIsPassedOverWithOneJournalLine) {
    base::testing::TemporaryFolder folder;
    base::testing::TemporaryFolder journal_folder;
    // The journal gets its own folder so that its files can be searched for the line below.
    ASSERT_TRUE(journal::open(journal_folder.path(), 1 << 20, 1));
    // A folder under a note's name: no one, root included, can unlink it.
    std::filesystem::create_directories(folder / "0001-1.note" / "inside");
    instance_test::write(folder / "0002-1.note", R"({"project":"/second"})");
    const auto undeletable = std::make_shared<UndeletableNotes>();
    auto counter = std::make_shared<instance_test::WakeCounter>();
    ASSERT_TRUE(instance::start_watching(folder.path(), instance_test::waker_of(counter), undeletable));

    EXPECT_EQ(read_handed_over_notes(folder.path(), *undeletable), (std::vector<Note>{{"/second", std::nullopt}}));
    EXPECT_TRUE(undeletable->contains("0001-1.note"));
    EXPECT_TRUE(read_handed_over_notes(folder.path(), *undeletable).empty());
    EXPECT_FALSE(instance::folder_holds_note(folder.path(), *undeletable));
    EXPECT_TRUE(counter->falls_quiet(std::chrono::milliseconds(700)))
        << "the note left behind no longer wakes the loop";

    std::string lines;
    // Every journal file is joined, so the line is found whichever file it landed in.
    for (const auto& file : journal::existing_files(journal_folder.path())) lines += instance_test::contents(file);
    const std::string line = "the hand-over note " + (folder / "0001-1.note").native() + " cannot be deleted (";
    const auto first = lines.find(line);
    ASSERT_NE(first, std::string::npos) << lines;
    // A search starting one byte past the first match must find no second copy.
    EXPECT_EQ(lines.find(line, first + 1), std::string::npos) << "one line only: " << lines;
    EXPECT_NE(lines.find("it is passed over from now on"), std::string::npos);
}

// The prefix is followed by the link, cut after 256 characters with "…" added. "morvalet:" plus
// 247 letters is exactly 256 characters and is kept whole; one more character is cut. Each control
// character becomes one U+FFFD, so 256 tabs make 256 replacement characters and the "b" is cut
// off. U+00A0 is not a control character and stays. "é" takes two bytes, so 256 characters are 512
// bytes: the cut counts characters, not bytes.
TEST(HandedOverNotes, TheLinkLineCutsAfter256Characters) {
    const std::string prefix = "a morvalet: link was handed over and nothing in it is acted on: ";
    const std::string of_256 = "morvalet:" + std::string(247, 'a');
    EXPECT_EQ(describe_handed_over_link(of_256), prefix + of_256);
    EXPECT_EQ(describe_handed_over_link(of_256 + "b"), prefix + of_256 + "…");
    // Control characters (C0, DEL, C1) are replaced before the cut.
    EXPECT_EQ(describe_handed_over_link("morvalet:a\nb\x1b[2J\x7f\xc2\x85\xc2\xa0"),
              prefix + "morvalet:a\uFFFDb\uFFFD[2J\uFFFD\uFFFD\u00a0");
    EXPECT_EQ(describe_handed_over_link(std::string(256, '\t') + "b"), prefix + [] {
        std::string replaced;
        for (int i = 0; i < 256; ++i) replaced += "\uFFFD";
        return replaced;
    }() + "…");
    std::string accents;
    for (int i = 0; i < 300; ++i) accents += "é";
    EXPECT_EQ(describe_handed_over_link(accents), prefix + accents.substr(0, 512) + "…");
}

}  // namespace morvalet::link

namespace morvalet::places {

// With PATH holding only an empty folder, xdg-open is not found and the error reads as ENOENT.
TEST(ShowInFileManager, WithoutXdgOpenTheSystemSaysNotFound) {
    base::testing::TemporaryFolder empty;
    instance_test::SearchPath path(empty.path().native());
    auto shown = show_in_file_manager("/home/a/Songs");
    ASSERT_FALSE(shown);
    EXPECT_EQ(describe(shown.error()), "No such file or directory");
}

// PATH ":.:bin" has an empty entry, "." and a relative "bin", all of which lead to a copy of
// xdg-open here; none of them is used, so the result is ENOENT. The working folder is restored
// before the assertions, so a failing assertion's early return cannot leave it changed.
TEST(ShowInFileManager, TheWorkingFolderIsNeverSearched) {
    base::testing::TemporaryFolder here;
    std::filesystem::create_directories(here / "bin");
    for (const auto& program : {here / "xdg-open", here / "bin" / "xdg-open"}) {
        // The script would leave a "ran" file if it were ever started.
        instance_test::write(program, "#!/bin/sh\ntouch " + (here / "ran").native() + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(here.path());
    instance_test::SearchPath path(":.:bin");
    auto shown = show_in_file_manager("/home/a/Songs");
    std::filesystem::current_path(before);
    ASSERT_FALSE(shown);
    EXPECT_EQ(shown.error().code, ENOENT);
}

// The fake xdg-open logs each argument in brackets. It writes a ".partial" file first and then
// renames it, so the log appears only once it is complete. Shell characters arrive inside one
// argument and are not run by a shell, a leading "-" gets "./" in front, and a URL passes through
// unchanged.
TEST(ShowInFileManager, TheTextIsXdgOpensOneArgument) {
    base::testing::TemporaryFolder bin;
    const auto log = bin / "arguments";
    instance_test::write(bin / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > " +
                                               log.native() + ".partial\nmv " + log.native() + ".partial " +
                                               log.native() + "\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // The missing first entry must be passed over; /usr/bin and /bin let the script find mv.
    instance_test::SearchPath path("/nonexistent:" + bin.path().native() + ":/usr/bin:/bin");
    const struct {
        std::string text;
        std::string seen;
    } cases[] = {
        {"/home/a/My Songs; rm -rf ~", "[/home/a/My Songs; rm -rf ~]"},
        {"--help", "[./--help]"},
        {"https://example.org/download?a=1&b=2", "[https://example.org/download?a=1&b=2]"},
    };
    for (const auto& c : cases) {
        // Removed first, so the wait below sees only this case's log.
        std::filesystem::remove(log);
        ASSERT_TRUE(show_in_file_manager(c.text));
        // show_in_file_manager does not wait for the program, so the test polls for the log.
        base::testing::eventually([&] { return std::filesystem::exists(log); });
        EXPECT_EQ(instance_test::contents(log), c.seen);
    }
}

}  // namespace morvalet::places
