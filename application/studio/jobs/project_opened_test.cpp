#include <gtest/gtest.h>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "document/home/known_projects.hpp"

namespace morvalet::studio {
namespace project_opened_test {

TEST(ProjectOpened, TheProjectsPlaceIsKnownAndItsStoreTidiedOnAJob) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    testing::collect_until_done(*studio);
    // The running program's own work, not the fake's.
    fixture.home_services.HomeServices::on_project_opened(*studio);
    ASSERT_EQ(studio->jobs.entries.size(), 1u);
    EXPECT_EQ(studio->jobs.entries.front().label.message, "process-tidying-store");
    EXPECT_FALSE(studio->jobs.entries.front().project_identity);
    testing::collect_until_done(*studio);
    EXPECT_TRUE(studio->status.empty());

    const auto [places, notice] =
        document::read_project_places(fixture.home_folders().local / "known-projects.json");
    EXPECT_FALSE(notice);
    ASSERT_TRUE(places.contains(studio->project.open->identity()));
    // Not saved yet, so the folder is named as it will be.
    EXPECT_EQ(std::filesystem::weakly_canonical(places.at(studio->project.open->identity())),
              std::filesystem::weakly_canonical(fixture.folder / "song"));
}

}  // namespace project_opened_test
}  // namespace morvalet::studio
