/*
 * Tests that a `VersionedHistory` survives a full round trip through a real project folder: edits
 * performed directly on the history, saved by an `OpenProject`, read back and reopened. The same
 * head must come out of an unchanged save and out of a rewrite from the empty state. A later save
 * of the reopened project must keep the earlier journal entries and add the new one. A head
 * missing from the store must fail to load with a store error.
 */
#include "document/project/project_history.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "document/project/open_project.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_file.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "model/project.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {
namespace project_history_test {

namespace fs = std::filesystem;
namespace edit = command::edit;
using testing::TemporaryFolder;

// The replica used for creating, reading and opening; the saved file therefore records replica 7.
constexpr std::uint64_t here = 7;

std::unique_ptr<VersionedHistory> new_history() {
    model::IdAllocator ids{here, 1};
    auto song = model::new_project(ids);
    EXPECT_TRUE(song);
    auto assembled = versioning::assemble_history(versioning::StoredPart{*song, here, std::nullopt, {}}, here, {},
                                                  {}, {}, {});
    EXPECT_TRUE(assembled);
    return std::make_unique<VersionedHistory>(std::move(*assembled));
}

// The edit goes straight into the history, bypassing the project, so `mark_unsaved` is needed or
// `save_and_wait` would have nothing to save.
void perform(OpenProject& project, const command::EditCommand& command, std::uint64_t now) {
    auto& history = dynamic_cast<VersionedHistory&>(project.history()).history();
    const auto performed = versioning::perform_command(history, command, now);
    ASSERT_TRUE(performed && *performed) << "the edit recorded nothing";
    project.mark_unsaved();
}

class ProjectHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // `XDG_RUNTIME_DIR` is pointed into the temporary folder, which is where opening and
        // saving keep runtime files such as the project lock.
        fs::create_directories(temp_ / "run");
        ::setenv("XDG_RUNTIME_DIR", (temp_ / "run").c_str(), 1);
    }

    // Reads the head back from the file on disk, not from the project in memory.
    units::ContentHash saved_head(const fs::path& folder) {
        auto read = read_project(folder, here, load_project_history);
        EXPECT_TRUE(read) << (read ? "" : describe(read.error()));
        return read ? read->head : units::ContentHash{};
    }

    TemporaryFolder temp_;
    std::shared_ptr<processes::ProcessList> processes_ = std::make_shared<processes::ProcessList>();
};

TEST_F(ProjectHistoryTest, AnEditSavedIsThereWhenTheProjectOpensAgain) {
    fs::path folder;
    model::ProjectRecord saved_song;
    units::ContentHash head;
    {
        // A new project has no folder yet; the first save chooses one under `projects`, and
        // `save_folder` reports it.
        OpenProject project = OpenProject::new_from_parts(new_history(), temp_ / "projects", processes_);
        perform(project, edit::RenameProject{"Nightline"}, 1'000);
        perform(project, edit::SetSwing{20}, 1'001);
        EXPECT_EQ(project.history().project_name(), "Nightline");
        ASSERT_EQ(project.save_and_wait(), std::nullopt);
        ASSERT_TRUE(project.save_folder());
        folder = *project.save_folder();
        saved_song = versioning::current_project(dynamic_cast<VersionedHistory&>(project.history()).history());
        head = saved_head(folder);

        // A save with nothing new writes the same head, and so does one
        // writing everything anew from the empty state.
        project.mark_unsaved();
        ASSERT_EQ(project.save_and_wait(), std::nullopt);
        EXPECT_EQ(saved_head(folder), head);
        auto store = store::Store::open(folder / "objects");
        ASSERT_TRUE(store);
        const auto reference = store::ReferenceName::create(project_reference_name);
        ASSERT_TRUE(reference);
        SavedStatePtr fresh;
        // Passing a null saved state prepares everything from the empty state. Getting the same
        // head back shows that the head depends only on the content.
        const auto rewritten = project.history().prepare_save(nullptr)->write(*store, *reference, fresh);
        ASSERT_TRUE(rewritten) << describe(rewritten.error());
        EXPECT_EQ(*rewritten, head);
    }
    // The save named the project file after the renamed project.
    EXPECT_NE(find_project_file(folder).value().filename().string().find("Nightline"), std::string::npos);

    auto opened = open_project(folder, here, temp_ / "known-projects.json", load_project_history);
    ASSERT_TRUE(opened) << describe(opened.error());
    EXPECT_EQ(opened->head, head);
    const auto& reopened = dynamic_cast<VersionedHistory&>(*opened->history).history();
    EXPECT_EQ(versioning::current_project(reopened), saved_song);
    EXPECT_EQ(versioning::current_project(reopened).swing, 20);
    EXPECT_EQ(opened->history->project_name(), "Nightline");
    // One journal entry for each of the two edits.
    EXPECT_EQ(reopened.stored.journal.size(), 2u);

    // The reopened project's next save, from the empty state, keeps both
    // edits and adds the new one.
    OpenProject project = OpenProject::from_opened(std::move(*opened), folder, processes_);
    perform(project, edit::SetSwing{30}, 2'000);
    ASSERT_EQ(project.save_and_wait(), std::nullopt);
    auto again = read_project(folder, here, load_project_history);
    ASSERT_TRUE(again) << describe(again.error());
    const auto& latest = dynamic_cast<VersionedHistory&>(*again->history).history();
    EXPECT_EQ(versioning::current_project(latest).swing, 30);
    // The two edits reloaded from the store plus the new `SetSwing{30}` make three entries.
    EXPECT_EQ(latest.stored.journal.size(), 3u);
}

TEST_F(ProjectHistoryTest, AHeadTheStoreLacksFailsToLoad) {
    auto store = store::Store::open(temp_ / "objects");
    ASSERT_TRUE(store);
    // An all-zero hash in a store that was just opened; only the error's variant is checked.
    const auto loaded = load_project_history(*store, units::ContentHash{}, here, 0);
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(std::holds_alternative<versioning::HistoryError::Store>(loaded.error().value));
}

}  // namespace
}  // namespace morvalet::document
