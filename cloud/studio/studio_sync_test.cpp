/*
 * Checks that a studio with a kept cloud link starts a synchronisation by itself when
 * follow_account is called again and again, and pushes the open project's tempo edit to a fake
 * service. Afterwards the link on disk must be announced, hold no pending batch and carry the
 * cursor the service gave. The home is made to open an already edited song, and the link, service
 * address and sign-in token are all set before the passes begin.
 */
#include <gtest/gtest.h>

#include "application/studio/studio_fixture_for_tests.hpp"
#include "cloud/cloud_link.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "cloud/studio/account_services.hpp"
#include "versioning/assemble_history.hpp"

namespace morvalet::cloud {
namespace studio_sync_test {

using namespace std::chrono_literals;

// Builds a history from a new project with replica 4 and one SetTempo edit, stamped with the
// fixture's time, so the journal has an edit to send; the EXPECTs only report a failure and do not
// end the test.
versioning::History edited_song() {
    model::IdAllocator allocator{1, 1};
    auto history = versioning::assemble_history(
        versioning::StoredPart{*model::new_project(allocator), 1, std::nullopt, {}}, 4, {}, {}, {}, {});
    EXPECT_TRUE(history.has_value());
    EXPECT_TRUE(versioning::perform_command(*history, command::edit::SetTempo{101}, studio::testing::fixture_now_ms));
    return std::move(*history);
}

TEST(StudioSynchronisation, SendsAKeptProjectsEditsWhenTheStudioAsksOnItsPasses) {
    studio::testing::StudioFixture fixture;
    testing::FakeService service;
    CloudAccountServices services;
    const std::filesystem::path song = fixture.folder.path() / "song";
    fixture.home_services.make = [&] {
        studio::HomePrepared made = fixture.prepared();
        made.project.open = document::OpenProject::create(
            std::make_unique<document::VersionedHistory>(edited_song()), song, made.processes);
        return made;
    };
    studio::StudioEnvironment environment = fixture.environment();
    environment.account = &services;
    auto opened = studio::Studio::open({}, environment);
    ASSERT_TRUE(opened.has_value());
    studio::Studio& studio = **opened;
    const std::string identity = studio.project.open->identity();
    CloudLink link = fresh_link(song, identity);
    link.keeping = true;
    ASSERT_TRUE(write_cloud_link(link));
    ASSERT_TRUE(studio.account);
    studio.account->sync_address = service.address();
    studio.account->sign_in.token = "token";

    bool finished = false;
    // Polls for at most 1000 passes of 10 ms. Finishing needs three things: a sync record, no job
    // still running, and at least one request seen by the service. A pass before the job has
    // started therefore does not end the loop.
    for (int pass = 0; pass < 1000 && !finished; ++pass) {
        studio.follow_account();
        finished = studio.sync && !studio.sync->job && !service.seen().empty();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(finished);
    ASSERT_TRUE(studio.sync->keeping);
    EXPECT_FALSE(studio.sync->pause);
    const auto seen = service.seen();
    EXPECT_EQ(seen.front().path, "/projects/" + identity);
    const bool posted = std::any_of(seen.begin(), seen.end(), [](const testing::SeenRequest& request) {
        return request.method == "POST" && request.body.find("set-tempo") != std::string::npos;
    });
    EXPECT_TRUE(posted);
    auto written = read_cloud_link(song, identity);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->announced);
    EXPECT_FALSE(written->pending);
    // The fake service gives cursor 1 after the first batch, as the synchronisation tests also
    // expect.
    EXPECT_EQ(written->cursor, 1U);
}

}  // namespace studio_sync_test
}  // namespace morvalet::cloud
