/*
 * Drives the ways Studio opens projects, using a fixture whose home services log each job body as
 * a line of text. Opening builds a studio with replica 5, runs the startup jobs to completion and
 * clears the logged bodies, so each test sees only its own jobs. The tests cover shortcuts to
 * kept, deleted or missing projects; shortcuts that are newer or damaged; folders, project files
 * and packed files; running without home folders; the job's answer switching the project; and
 * making new projects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "document/home/shortcut.hpp"

namespace morvalet::studio {
namespace opening_projects_test {

using testing::statuses;
using testing::collect_until_done;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// with_home is set before open() because the fixture reads it when it opens. The replica is set
// afterwards, which is why every logged body ends in "for 5".
struct Opening {
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio;
    explicit Opening(bool with_home = true) {
        fixture.with_home = with_home;
        studio = fixture.open();
        studio->replica = 5;
        collect_until_done(*studio);
        fixture.home_services.bodies.clear();
    }
    fs::path projects() const { return studio->projects_folder(); }
    fs::path deleted() const { return fixture.home_folders().deleted_projects; }
    // A real project named "Song" with this identity.
    fs::path project_at(const fs::path& folder, const std::string& identity) {
        // Builds a project renamed "Song" with the given identity, so opening it logs that name.
        auto history = document::testing::empty_history();
        document::testing::perform(history, command::edit::RenameProject{"Song"});
        auto created = document::create_project(std::make_unique<document::VersionedHistory>(std::move(history)),
                                                identity, 7, folder);
        EXPECT_TRUE(created);
        return folder;
    }
    fs::path shortcut_to(const std::string& identity) {
        const fs::path path = fixture.folder / "Song.morvalet-shortcut";
        EXPECT_TRUE(document::write_shortcut(path, identity, "Song"));
        return path;
    }
    std::vector<std::string> bodies() { return fixture.home_services.bodies_run(); }
};

// The shortcut is opened three times: first with no project anywhere, then with one only in
// deleted projects, and last with a kept one. The two statuses are expected in that order.
TEST(OpeningProjects, AShortcutOpensTheKeptProjectOrSaysWhereItWent) {
    Opening opening;
    Studio& studio = *opening.studio;
    const std::string identity = document::new_identity_text();
    const fs::path shortcut = opening.shortcut_to(identity);

    studio.open_shortcut_file(shortcut);
    const fs::path gone = opening.project_at(opening.deleted() / "Song", identity);
    studio.open_shortcut_file(shortcut);
    const fs::path kept = opening.project_at(opening.projects() / "Song", identity);
    studio.open_shortcut_file(shortcut);
    EXPECT_EQ(statuses(studio),
              (std::vector<std::string>{
                  "Song is only a shortcut: the project itself is not on this computer. To take a project to another "
                  "computer, export it from Morvalet (Projects, Export…) and open that file there.",
                  "Song was deleted from this computer. Restore it from Projects to open it."}));
    // Only the third attempt starts a job.
    ASSERT_EQ(studio.jobs.entries.size(), 1u);
    EXPECT_EQ(studio.jobs.entries.front().label,
              (processes::ProcessLabel{"process-opening", {{"name", "Song"}}}));
    EXPECT_FALSE(studio.jobs.entries.front().project_identity);
    collect_until_done(studio);
    const std::string known = (opening.fixture.home_folders().local / "known-projects.json").string();
    // The body names the kept folder and says "with the list", because home folders exist.
    EXPECT_EQ(opening.bodies(), std::vector<std::string>{"open " + kept.string() + " as Song with the list for 5"});
}

TEST(OpeningProjects, AShortcutFromANewerWriterOrDamagedSaysSo) {
    Opening opening;
    Studio& studio = *opening.studio;
    const fs::path newer = opening.fixture.folder / "newer.morvalet-shortcut";
    // This shortcut has no version field, so version is empty and the message shows empty
    // parentheses.
    std::ofstream(newer) << R"({"format": 9, "oldest_reader_format": 9, "kind": "shortcut"})";
    studio.open_shortcut_file(newer);
    const fs::path damaged = opening.fixture.folder / "damaged.morvalet-shortcut";
    // A numeric identity makes the shortcut damaged rather than unreadable from disk, so it stops
    // with a problem instead of going on to the folder checks.
    std::ofstream(damaged) << R"({"format": 1, "oldest_reader_format": 1, "kind": "shortcut", "identity": 5})";
    studio.open_shortcut_file(damaged);
    const auto texts = statuses(studio);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "This shortcut was made with a newer Morvalet (). Update Morvalet to open it.");
    EXPECT_TRUE(texts[1].starts_with("This shortcut could not be read: ")) << texts[1];
    // Neither file starts a job.
    EXPECT_TRUE(studio.jobs.entries.empty());
}

TEST(OpeningProjects, FoldersAndProjectFilesOpenTheirFolderAndAnythingElseIsUnpacked) {
    Opening opening;
    Studio& studio = *opening.studio;
    // The folder lies outside the projects folder and still opens.
    const fs::path folder = opening.project_at(opening.fixture.folder / "elsewhere" / "Tune", document::new_identity_text());
    const fs::path file = document::find_project_file(folder).value();
    const fs::path packed = opening.fixture.folder / "sent.morvalet";
    std::ofstream(packed) << "not a project at all";
    // The folder and its project file open the same folder, and the packed file is neither, so it
    // is unpacked.
    studio.open_shortcut_file(folder);
    studio.open_shortcut_file(file);
    studio.open_shortcut_file(packed);
    collect_until_done(studio);
    // The three jobs run side by side, so their bodies log in any order.
    std::vector<std::string> bodies = opening.bodies();
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies,
              (std::vector<std::string>{
                  "open " + folder.string() + " as Song with the list for 5",
                  "open " + folder.string() + " as Song with the list for 5",
                  "unpack " + packed.string() + " into " + opening.projects().string() + " at " +
                      std::to_string(testing::fixture_now_ms)}));
    // None of the three pushes a status.
    EXPECT_TRUE(studio.status.empty());
}

TEST(OpeningProjects, WithoutHomeTheFolderIsReadWithoutTheList) {
    // Without home folders there is no known-projects list, so the body says "without a list".
    Opening opening(false);
    Studio& studio = *opening.studio;
    const std::string identity = document::new_identity_text();
    const fs::path kept = opening.project_at(opening.projects() / "Song", identity);
    studio.open_shortcut_file(opening.shortcut_to(identity));
    collect_until_done(studio);
    EXPECT_EQ(opening.bodies(), std::vector<std::string>{"open " + kept.string() + " as Song without a list for 5"});
}

TEST(OpeningProjects, TheOpeningJobsAnswerSwitchesTheProject) {
    Opening opening;
    Studio& studio = *opening.studio;
    const fs::path folder = opening.project_at(opening.projects() / "Song", document::new_identity_text());
    // The job body now reads the real project and answers with a FolderOpened result. Collecting
    // the jobs applies that answer and switches the studio to the project.
    opening.fixture.home_services.body_result = [folder](const std::string&) {
        auto opened = document::read_project(folder, 7, document::load_project_history);
        if (!opened) return FileJobResult::failure("unreadable");
        return FileJobResult{job_result::FolderOpened{
            false, false, 0, 0, std::make_shared<document::OpenedProject>(std::move(*opened)), folder}};
    };
    studio.open_project_folder(folder);
    collect_until_done(studio);
    ASSERT_TRUE(studio.project.open);
    EXPECT_EQ(studio.project.open->save_folder(), std::optional<fs::path>(folder));
    EXPECT_EQ(studio.song()->name, "Song");
}

TEST(OpeningProjects, ANewProjectIsKeptInTheProjectsFolderOrTheScratchFolder) {
    // Runs once with home folders and once without; SCOPED_TRACE marks which run failed.
    for (const bool with_home : {true, false}) {
        SCOPED_TRACE(with_home);
        Opening opening(with_home);
        Studio& studio = *opening.studio;
        const std::string before = studio.project.open->identity();
        // A non-zero cursor shows that making a new project resets it.
        studio.cursor = rational::exact(3, 1);
        studio.new_project();
        ASSERT_TRUE(studio.project.open);
        const document::OpenProject& made = *studio.project.open;
        EXPECT_NE(made.identity(), before);
        EXPECT_EQ(made.identity().size(), 32u);
        // Set by mark_unsaved, so the periodic save will write the new project.
        EXPECT_TRUE(made.unsaved_since());
        EXPECT_EQ(studio.cursor, units::Rational{});
        if (with_home) {
            EXPECT_EQ(made.save_folder(), std::optional<fs::path>(opening.projects() / made.identity()));
        } else {
            EXPECT_FALSE(made.save_folder());
            EXPECT_EQ(made.folder(), opening.fixture.scratch());
        }
        // Its own identities come from this computer's replica, after the new song's.
        EXPECT_TRUE(studio.apply_edit(command::edit::AddTrack{std::nullopt, command::Placement::last(), "First", std::nullopt}));
        for (const auto& [id, track] : studio.song()->tracks) EXPECT_EQ(id.replica, 5u);
        EXPECT_EQ(studio.song()->tracks.size(), 2u);
    }
}

TEST(OpeningProjects, ARefusedLeaveMakesNoNewProject) {
    Opening opening;
    Studio& studio = *opening.studio;
    const std::string before = studio.project.open->identity();
    // Making the leave fail makes close_project refuse, so the old project stays open and the
    // status gives the reason.
    opening.fixture.home_services.leave_failure = "the disk is full";
    studio.new_project();
    EXPECT_EQ(studio.project.open->identity(), before);
    EXPECT_EQ(statuses(studio),
              (std::vector<std::string>{"The project stays open, it could not be saved: the disk is full"}));
}

}  // namespace opening_projects_test
}  // namespace morvalet::studio
