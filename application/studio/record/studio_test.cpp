/*
 * Tests what opening and dropping a studio do, using a fixture that supplies the environment and
 * records service calls as log lines read back with taken(). Opening prepares the home folder
 * first; if that fails nothing else starts, and otherwise the services start and, with a home, a
 * tidying job runs on its own thread. The journal file is read back to check how a handed-over
 * link is cut before it is logged. Dropping the studio is checked for the order its services are
 * released in and for what each finds already gone.
 */
#include "application/studio/record/studio.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "diagnostics/journal.hpp"
#include "model/project.hpp"

namespace morvalet::studio {
namespace studio_test {

using namespace std::chrono_literals;
using testing::StudioFixture;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string, so the
// later find simply fails.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts lines equal to the whole of `line`, so a test can require that a start was logged exactly
// once.
std::size_t count_of(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// 127 ASCII characters and one of three bytes make 128 characters.
const std::string link_of_128 = "morvalet://open/" + std::string(111, 'a') + "€";
// One more character, two bytes long, so the logged link must be cut back to 128 characters and
// the é must never reach the journal.
const std::string link_of_129 = link_of_128 + "é";
const std::string link_prefix = "a morvalet: link was handed over and nothing in it is acted on: ";

// Runs every combination of home or none, connected or not, and a link of 128 or 129 characters:
// eight openings, each with a fresh fixture and journal.
TEST(StudioOpening, StartsWhatTheHomeAndSettingsAskFor) {
    for (const bool with_home : {true, false})
        for (const bool connected : {true, false})
            for (const std::string* link : {&link_of_128, &link_of_129}) {
                SCOPED_TRACE(std::string(with_home ? "home " : "no home ") + (connected ? "connected " : "") +
                             std::to_string(link->size()));
                StudioFixture fixture;
                // The journal is opened before the studio so that the link message written while
                // opening lands in journal.log.
                ASSERT_TRUE(journal::open(fixture.folder / "journal", 1 << 20, 2));
                fixture.with_home = with_home;
                fixture.settings.account_connected = connected;
                fixture.settings.show_notices = false;
                auto studio = fixture.open(StudioOptions{*link});

                const auto log = fixture.log->taken();
                // Whatever the home and the account, these four starts happen exactly once per
                // opening.
                EXPECT_EQ(count_of(log, "prepare_home with devices"), 1u);
                EXPECT_EQ(count_of(log, "start_announcement_fetch updates -"), 1u);
                EXPECT_EQ(count_of(log, "presence start"), 1u);
                EXPECT_EQ(count_of(log, "new_account"), 1u);
                // The opening keeper starts only for a connected account.
                EXPECT_EQ(count_of(log, "start_opening_keeper"), connected ? 1u : 0u);
                EXPECT_NE(studio->presence, nullptr);
                EXPECT_EQ(studio->presence_sockets.paths,
                          std::vector<std::filesystem::path>{"/run/user/1000/chat-ipc-0"});
                EXPECT_FALSE(studio->presence_sockets.found);
                EXPECT_TRUE(studio->midi_input.has_value());

                // Only an opening with a home gets the tidying job and its named thread.
                ASSERT_EQ(studio->jobs.entries.size(), with_home ? 1u : 0u);
                EXPECT_EQ(*fixture.thread_names,
                          with_home ? std::vector<std::string>{"process-tidying-store"} : std::vector<std::string>{});
                if (with_home) {
                    const FileJob& job = studio->jobs.entries[0];
                    EXPECT_EQ(job.label.message, "process-tidying-store");
                    EXPECT_EQ(job.project_identity, std::nullopt);
                    // The tidying process stays listed when it fails and goes when it succeeds,
                    // which the thread-failure test below relies on.
                    EXPECT_TRUE(job.process->flags().kept_after_failure);
                    EXPECT_FALSE(job.process->flags().kept_after_success);
                }

                const std::string expected =
                    link == &link_of_128 ? link_prefix + link_of_128 : link_prefix + link_of_128 + "…";
                const std::string journal = read_file(fixture.folder / "journal" / "journal.log");
                EXPECT_NE(journal.find(" I link: " + expected + "\n"), std::string::npos) << journal;
                // The cut falls on a character boundary before the two-byte é, not part way
                // through it.
                EXPECT_EQ(journal.find("é"), std::string::npos);

                ASSERT_NE(studio->song(), nullptr);
                std::vector<std::string> names;
                for (const auto& [id, track] : studio->song()->tracks) names.push_back(track.name);
                // Track order is not fixed, so the three names are counted rather than compared in
                // sequence.
                EXPECT_EQ(count_of(names, "Keys") + count_of(names, "Drums") + count_of(names, "Voice"), 3u);
            }
}

// The home preparation error becomes the opening's error, the log holds only that one call, and no
// thread was started.
TEST(StudioOpening, AFailedHomePreparationStartsNothing) {
    StudioFixture fixture;
    fixture.home_services.failure = "The home folder cannot be used: it is full";
    auto opened = Studio::open({}, fixture.environment());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "The home folder cannot be used: it is full");
    EXPECT_EQ(fixture.log->taken(), std::vector<std::string>{"prepare_home with devices"});
    EXPECT_TRUE(fixture.thread_names->empty());
}

TEST(StudioOpening, TidyingRemovesProjectsDeletedOver30DaysAgo) {
    StudioFixture fixture;
    const auto deleted = fixture.home_folders().deleted_projects;
    // One day in milliseconds, subtracted from fixture_now_ms to date each deletion.
    const std::uint64_t day = 24 * 60 * 60 * 1000;
    // Deletions 31 and 29 days ago sit on either side of the 30-day limit; each project gets an
    // objects folder, a song file and a dated deleted record.
    for (const auto& [name, age] : {std::pair{"old", 31 * day}, std::pair{"recent", 29 * day}}) {
        std::filesystem::create_directories(deleted / name / "objects");
        std::ofstream(deleted / name / "Song.morvalet") << "{}";
        std::ofstream(*document::deleted_record_path(deleted / name)) << document::deleted_record_text(
            testing::fixture_now_ms - age);
    }
    auto studio = fixture.open();
    ASSERT_EQ(studio->jobs.entries.size(), 1u);
    // Waits with a bounded deadline, so a job that never reports fails the test instead of hanging
    // it.
    auto received = studio->jobs.entries[0].receiver.receive_within(base::testing::hang_deadline());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->kind(), FileJobResult::Kind::Tidied);
    EXPECT_FALSE(std::filesystem::exists(deleted / "old"));
    EXPECT_TRUE(std::filesystem::exists(deleted / "recent" / "objects"));
}

TEST(StudioOpening, WithoutAThreadTheTidyingFailsAndStaysInTheJobs) {
    StudioFixture fixture;
    fixture.threads_fail = true;
    auto studio = fixture.open();
    ASSERT_EQ(studio->jobs.entries.size(), 1u);
    const FileJob& job = studio->jobs.entries[0];
    // The job's outcome carries the thread failure together with the system's error text.
    const std::string text = "no thread to run it on: Resource temporarily unavailable";
    EXPECT_EQ(job.process->outcome(), text);
    // The failed job is also the one row of the studio's process list.
    const auto rows = studio->processes->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].process->outcome(), text);
}

TEST(StudioDropping, ReleasesInFieldOrderAndLeavesNoChild) {
    StudioFixture fixture;
    pid_t inhibitor = -1;
    // A /proc entry stays until its process has ended and been reaped, so its absence shows no
    // zombie child is left.
    const auto proc_entry = [&] { return std::filesystem::path("/proc") / std::to_string(inhibitor); };
    // Each callback's text is appended to that service's drop line, telling whether the scratch
    // folder, or later the inhibitor process, was already gone.
    fixture.announcement_services.look_on_drop = [&] {
        return std::filesystem::exists(fixture.scratch()) ? ", scratch kept" : ", scratch gone";
    };
    fixture.account_services.look_on_drop = [&] {
        return std::filesystem::exists(proc_entry()) ? ", inhibitor kept" : ", inhibitor gone";
    };
    auto studio = fixture.open();
    auto child = process::Child::start({"/bin/sleep", {"60"}});
    ASSERT_TRUE(child);
    inhibitor = child->pid();
    // The studio now owns the child and must end it when dropped.
    studio->sleep_inhibitor = std::move(*child);
    // A link out of the scratch folder is removed, not followed.
    std::filesystem::create_directories(fixture.folder / "outside");
    std::filesystem::create_directory_symlink(fixture.folder / "outside", fixture.scratch() / "inner" / "link");

    studio.reset();
    const auto log = fixture.log->taken();
    // Only the last three lines are compared; lines from opening come earlier.
    const std::vector<std::string> drops(log.end() - 3, log.end());
    EXPECT_EQ(drops, (std::vector<std::string>{"announcements dropped, scratch gone", "presence dropped",
                                               "account dropped, inhibitor gone"}));
    EXPECT_FALSE(std::filesystem::exists(proc_entry()));
    // The folder the link pointed at survives the scratch folder's removal.
    EXPECT_TRUE(std::filesystem::exists(fixture.folder / "outside"));
}

}  // namespace studio_test
}  // namespace morvalet::studio
