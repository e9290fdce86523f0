/*
 * Checks that the account client NoAccountServices makes fails every request, both through its
 * transport directly and through the cloud client that account jobs use, and that the failure
 * keeps the transport's text. It also checks that asking for a download starts no process and
 * leaves the slot without a download.
 */
#include "application/startup/null_services.hpp"

#include <gtest/gtest.h>

#include "cloud/account_requests.hpp"
#include "cloud/cloud_error.hpp"
#include "processes/process_list.hpp"

namespace morvalet::application {
namespace null_services_test {

TEST(OfflineTransport, EveryRequestOfTheSnapshotStudiosAccountFailsWithItsText) {
    NoAccountServices services;
    const auto account = services.new_account();
    ASSERT_NE(account, nullptr);
    ASSERT_NE(account->transport, nullptr);
    // The address is never contacted; any exchange gets the same failure.
    const auto sent = account->transport->send({"https://sync.example/projects", {}, {}, network::no_limit,
                                                network::Method::Get});
    ASSERT_FALSE(sent.has_value());
    EXPECT_EQ(sent.error().text, "this studio does not reach the cloud");

    // Through the cloud client as the account jobs use it: a service that
    // cannot be reached, with the transport's words.
    const cloud::CloudClient client{"https://sync.example", std::string("token"), account->transport, account->pause,
                                    false};
    // A process made from empty arguments is enough, since the request fails before anything can
    // run.
    const processes::Process process({}, {});
    const auto listed = cloud::list_projects(client, process);
    ASSERT_FALSE(listed.has_value());
    // NetworkError::unreachable from the transport is seen as the cloud error kind Unreachable.
    EXPECT_EQ(listed.error().kind, cloud::CloudError::Kind::Unreachable);
    EXPECT_EQ(cloud::describe_error(listed.error()), "the cloud cannot be reached: this studio does not reach the cloud");
}

TEST(NoAccountServices, ADownloadAskedForAnswersThatNothingStarted) {
    NoAccountServices services;
    studio::AccountProjectsSlot slot;
    const auto account = services.new_account();
    // Made without the trailing flag that the first test passes as false.
    const studio::CloudClient client{"https://sync.example", std::string("token"), account->transport, account->pause};
    const auto processes = std::make_shared<processes::ProcessList>();
    // The project, folder and number are arbitrary; the answer is the same for any of them.
    EXPECT_EQ(services.start_project_download(slot, client, studio::RemoteProject{"f3c", "Harbour"}, "/nowhere", 7,
                                              processes),
              studio::DownloadStart::unavailable);
    // No process row means no background job was registered.
    EXPECT_TRUE(processes->rows().empty());
    EXPECT_FALSE(slot.download);
}

}  // namespace null_services_test
}  // namespace morvalet::application
